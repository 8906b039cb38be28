/*
 * Puts an installation's two databases into a known state and runs small statements against them.
 * Both setups keep one order: log out, copy the samples over the live files, log in, run the
 * scripts. The logout has to come first because a database file that is still open cannot be
 * locked for replacement, and the scripts come after the login because they take user and password
 * from its connection. The class holds no state of its own; the session belongs to the application
 * object and the connection pool. The statement helpers open a transaction of their own on the
 * database handed in.
 */
#include "ZrUnitTestHelper.h"

#include "ZrApplication.h"
#include "ZrIEnvironment.h"
#include "ZrNeoSqlDatabaseConnection.h"
#include "ZrSqlConnections.h"
#include "ZrSqlDatabase.h"
#include "ZrSqlPerfTrace.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <stdexcept>

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char *const s_notUpdated = "Datebase could not be updated. Maybe he is in use!";
const char *const s_notReverted = "Datebase could not be reverted. Maybe he is in use!";
// The limit holds for a single script, not for the whole list.
const int s_scriptTimeoutMs = 60000;

// Null when there is no application object or when it does not implement the interface, so callers
// test the result before use.
ZrICoreApplication *coreApplication()
{
    return dynamic_cast<ZrICoreApplication *>(ZrApplicationImpl::instance());
}

// Without an application object the value stays default-constructed.
QString environmentAttribute(ZrEnvironmentInfo key)
{
    ZrString value;
    if (ZrApplicationImpl *application = ZrApplicationImpl::instance())
        application->environment()->attribute(key, value);
    return value;
}

// The local file of a database on this machine's default server.
QString localPath(QString connection)
{
    // "localhost/3052:/srv/Data/a.fdb" becomes "/srv/Data/a.fdb"; a connection written with
    // another server or port keeps its prefix.
    connection.remove(QStringLiteral("localhost/3052:"));
    return connection;
}

// The sample twin of a live database: the folder "Data" becomes "Demo", with either separator.
QString samplePath(QString path)
{
    // The match is case-sensitive and needs a separator on both sides: "/srv/Data/a.fdb" gives
    // "/srv/Demo/a.fdb", while a path without such a folder comes back unchanged.
    path.replace(QStringLiteral("\\Data\\"), QStringLiteral("\\Demo\\"));
    path.replace(QStringLiteral("/Data/"), QStringLiteral("/Demo/"));
    return path;
}

// Closes its descriptor at the end of the scope, which also gives up the lock taken on it, whether
// replaceWithSample returns or throws. Copying is deleted because two owners would close the same
// number twice.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd)
        : m_fd(fd)
    {
    }
    ~FileDescriptor()
    {
        // A negative number is a failed open and leaves nothing to close.
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Puts the sample over the database file. A server that has the database open holds a flock on
// it, so a file that cannot be locked is in use and stays as it is; so does the file when the
// sample cannot be copied. The copy is made beside the target and renamed over it.
void replaceWithSample(const QString &target, const QString &sample)
{
    const FileDescriptor locked(::open(QFile::encodeName(target).constData(), O_RDONLY | O_CLOEXEC));
    struct stat status {};
    // LOCK_NB makes a file in use fail at once instead of waiting for the server. The mode is read
    // from the locked descriptor, so it belongs to the very file that is about to be replaced.
    if (locked.get() < 0 || ::flock(locked.get(), LOCK_EX | LOCK_NB) != 0 || ::fstat(locked.get(), &status) != 0)
        throw std::runtime_error(s_notReverted);

    QFile source(sample);
    // The copy lies in the target's folder and so on the same file system, which rename needs.
    // Until the rename has succeeded, each throw lets the destructor delete the unfinished copy.
    QTemporaryFile copy(target + QStringLiteral(".XXXXXX"));
    if (!source.open(QIODevice::ReadOnly) || !copy.open())
        throw std::runtime_error(s_notReverted);
    // Copies in pieces of up to 1 MiB. An empty piece before the end is a read error and a short
    // write may be a full disk; both give up while the target is still untouched.
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 20);
        if (chunk.isEmpty() || copy.write(chunk) != chunk.size())
            throw std::runtime_error(s_notReverted);
    }
    // The order matters: flush hands Qt's buffered bytes to the system, fchmod gives the copy the
    // target's permissions in place of the temporary file's own, and only then does rename switch
    // the name over in one step.
    if (!copy.flush() || ::fchmod(copy.handle(), status.st_mode & 07777) != 0
        || ::rename(QFile::encodeName(copy.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
        throw std::runtime_error(s_notReverted);
    // The copy now lives under the target's name, so the destructor has no temporary file left to
    // delete.
    copy.setAutoRemove(false);
}

// Names cannot be bound as parameters and go into the SQL text, so they are checked here.
// "sys_users" passes; "1a", "a b" and an empty name throw. The anchors cover the whole string, so
// a trailing line break is refused too.
void requireIdentifier(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("\\A[A-Za-z][A-Za-z0-9_$]*\\z"));
    if (!plain.match(name).hasMatch())
        throw std::invalid_argument("Not a plain identifier: " + name.toStdString());
}

void requireDatabase(const ZrSqlDatabase *database)
{
    if (!database)
        throw std::invalid_argument("No database");
}

// Fetches at most one row and ignores its contents. Parameters are bound by position, the first
// question mark being index 0. The transaction only reads, so there is nothing to commit.
bool givesRow(ZrSqlDatabase &database, const QString &sql, const ZrSqlVariantList &parameters)
{
    ZrSqlTransaction transaction(database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    transaction.startWaiting();
    ZrSqlStatement statement(database, transaction);
    statement.prepareWaiting(sql);
    for (unsigned int i = 0; i < parameters.count(); ++i)
        statement.setParam(static_cast<int>(i), parameters.at(i));
    statement.executeWaiting();
    ZrSqlVariantList row;
    return statement.fetchRow(row);
}

} // namespace

// Scripts run only together with a revert; without one they are ignored and the databases stay as
// they are. The returned database is the one of the new login.
ZrSqlDatabase *ZrUnitTestHelper::setup(int userId, bool revert, const QStringList &scripts)
{
    logout();
    if (revert) {
        revertDatabase(QStringList());
        login(userId);
        setupScripts(scripts);
    } else {
        login(userId);
    }
    return GetDatabaseData();
}

// Takes the same steps as setup, but leaves the choice of user to the application's own login.
ZrSqlDatabase *ZrUnitTestHelper::setupWithLogin(bool revert, const QStringList &scripts)
{
    logout();
    if (revert) {
        revertDatabase(QStringList());
        loginWithLogin();
        setupScripts(scripts);
    } else {
        loginWithLogin();
    }
    return GetDatabaseData();
}

void ZrUnitTestHelper::cleanup()
{
    logout();
}

// When the statement throws, the commit is not reached.
void ZrUnitTestHelper::executeInDb(ZrSqlDatabase *database, const QString &sql)
{
    requireDatabase(database);
    ZrSqlTransaction transaction(*database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    transaction.startWaiting();
    ZrSqlStatement statement(*database, transaction);
    statement.executeWaiting(sql);
    transaction.commitWaiting();
}

// No parameters are bound here, so the condition must not contain question marks.
bool ZrUnitTestHelper::existsInDb(ZrSqlDatabase *database, const QString &table, const QString &condition)
{
    return existsInDb(database, table, condition, ZrSqlVariantList());
}

// The value is bound, not written into the text, so it needs no quoting. A null value finds
// nothing, because in SQL a comparison with null is not true.
bool ZrUnitTestHelper::existsInDb(ZrSqlDatabase *database, const QString &table, const QString &column,
                                  const ZrSqlVariant &value)
{
    requireDatabase(database);
    requireIdentifier(table);
    requireIdentifier(column);
    return givesRow(*database, QStringLiteral("select id from %1 where %2=?").arg(table, column),
                    ZrSqlVariantList {value});
}

// Both texts are filled in by one arg call, which does not look for place markers inside inserted
// text, so a "%1" within the condition survives. The parameters must follow the order of its
// question marks.
bool ZrUnitTestHelper::existsInDb(ZrSqlDatabase *database, const QString &table, const QString &condition,
                                  const ZrSqlVariantList &parameters)
{
    requireDatabase(database);
    requireIdentifier(table);
    return givesRow(*database, QStringLiteral("select id from %1 where %2").arg(table, condition), parameters);
}

// A result of 0 from the application counts as a failed login, as does a missing application
// object.
void ZrUnitTestHelper::login(int userId)
{
    ZrICoreApplication *application = coreApplication();
    if (!application || application->connectDatabase(userId, 1) == 0)
        throw std::runtime_error(s_notUpdated);
}

void ZrUnitTestHelper::loginWithLogin()
{
    ZrICoreApplication *application = coreApplication();
    if (!application || application->login(0) == 0)
        throw std::runtime_error(s_notUpdated);
}

void ZrUnitTestHelper::logout()
{
    if (ZrICoreApplication *application = coreApplication())
        application->logout();
    // Idle pooled attachments outlive the logout and would keep the databases in use for a revert.
    ZrNeoSqlDatabaseConnection::ShutdownPooledConnections(true);
    // The pool is set up again right away, since both setups log in after this.
    ZrNeoSqlDatabaseConnection::InitPooledConnections();
}

// The files are replaced one after the other: when the second is in use, the first already holds
// its sample.
void ZrUnitTestHelper::revertDatabase(const QStringList &)
{
    const QString data = localPath(environmentAttribute(eiMainDatabase));
    const QString files = localPath(environmentAttribute(eiFilesDatabase));
    replaceWithSample(data, samplePath(data));
    replaceWithSample(files, samplePath(files));
}

// Runs the scripts in list order, each in a process of its own that ends before the next starts,
// so a later script can build on an earlier one.
void ZrUnitTestHelper::setupScripts(const QStringList &scripts)
{
    ZrSqlDatabase *database = GetDatabaseData();
    const QString user = database ? database->user() : QString();
    const QString password = database ? database->password() : QString();
    const QString connection = environmentAttribute(eiMainDatabase);
    // The password reaches the tool only through its environment.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ISC_PASSWORD"), password);
    for (const QString &script : scripts) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(QStringLiteral("/usr/bin/isql-fb"),
                      {QStringLiteral("-q"), QStringLiteral("-user"), user, QStringLiteral("-input"), script, connection});
        // waitForFinished also returns false for a process that never started or had already
        // ended. The state check leaves only one that is still running after the time limit, which
        // is killed and waited for before its QProcess goes away.
        if (!process.waitForFinished(s_scriptTimeoutMs) && process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
}
