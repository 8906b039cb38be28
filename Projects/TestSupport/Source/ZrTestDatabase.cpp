/*
 * Gives tests Firebird databases to work on, by finding or starting a server and by driving the
 * command-line tools as child processes. The server's address and password come from a small
 * key=value file, and an environment variable decides which file that is. Functions that run isql
 * first point the process environment at a test configuration, which the child then inherits.
 * Databases built from a set of scripts are kept as template files, shared between processes under
 * a lock, and copied for each caller.
 */
#include "ZrTestDatabase.h"

#include "ZrTestSupport.h"

#include <QDir>
#include <QFile>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdlib>
#include <memory>

namespace ZrTest {

namespace {

QString fixtureFile()
{
    // PrivateFirebirdServer sets this variable while its server runs, which is how later calls of
    // firebirdServer() find that server instead of the default one.
    const QByteArray fromEnvironment = qgetenv("ZR_TEST_FIREBIRD_SERVER");
    return fromEnvironment.isEmpty() ? QString::fromUtf8(ZR_FIREBIRD_FIXTURE_FILE)
                                     : QString::fromLocal8Bit(fromEnvironment);
}

// A configuration folder of this process when the fixture did not run: links to the client's
// plugins, character sets and messages, and a configuration without a server.
QString ownConfiguration()
{
    // Made on the first call and kept for the whole process, so later calls return the same path;
    // the folder is deleted when the static is destroyed at exit.
    static std::unique_ptr<QTemporaryDir> folder;
    if (!folder) {
        folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/zr-firebird-XXXXXX"));
        const QString home = QStringLiteral(ZR_FIREBIRD_HOME);
        QDir dir(folder->path());
        // The intl folder must exist before the loop and the copy below, since neither a link nor
        // a copy creates its parent folder.
        dir.mkpath(QStringLiteral("conf/intl"));
        dir.mkpath(QStringLiteral("lock"));
        for (const char *name : {"plugins", "UDF", "firebird.msg", "plugins.conf", "intl/fbintl.conf"})
            QFile::link(home + QLatin1Char('/') + QLatin1String(name),
                        folder->path() + QStringLiteral("/conf/") + QLatin1String(name));
        // The character-set module is not found through a link: copy it.
        QFile::copy(home + QStringLiteral("/intl/libfbintl.so"), folder->path() + QStringLiteral("/conf/intl/libfbintl.so"));
        QFile conf(folder->path() + QStringLiteral("/conf/firebird.conf"));
        if (conf.open(QIODevice::WriteOnly))
            conf.write("ServerMode = Super\nDatabaseAccess = Full\nUdfAccess = None\n");
        // Opening the file for writing is enough to create it, and it stays empty.
        QFile(folder->path() + QStringLiteral("/conf/databases.conf")).open(QIODevice::WriteOnly);
    }
    return folder->path();
}

} // namespace

bool firebirdServer(FirebirdServer &server, QString *error)
{
    const QString path = fixtureFile();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("The test Firebird server is not running (no file %1); run the tests with "
                                    "ctest, or start it with scripts/test-firebird-server.sh start %2")
                         .arg(path, QFileInfo(path).path());
        return false;
    }
    // Filled apart from the caller's object, so that server is left untouched when the file turns
    // out to be incomplete.
    FirebirdServer result;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        // Only the first equals sign splits the line: "password=a=b" gives the key "password" and
        // the value "a=b". Lines without one and unknown keys are skipped.
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString key = line.left(equals);
        const QString value = line.mid(equals + 1);
        if (key == QLatin1String("host"))
            result.host = value;
        else if (key == QLatin1String("port"))
            result.port = value.toUShort();
        else if (key == QLatin1String("user"))
            result.user = value;
        else if (key == QLatin1String("password"))
            result.password = value;
        else if (key == QLatin1String("firebird"))
            result.configFolder = value;
    }
    // A port that is no number or exceeds 65535 was read as 0 and is caught here. The user and the
    // configuration folder may be empty; callers that need the folder check it themselves.
    if (result.host.isEmpty() || result.port == 0 || result.password.isEmpty()) {
        if (error)
            *error = QStringLiteral("The file %1 of the test Firebird server is incomplete").arg(path);
        return false;
    }
    server = result;
    return true;
}

PrivateFirebirdServer::PrivateFirebirdServer(const QString &folder)
    : m_folder(folder)
{
    if (m_folder.isEmpty()) {
        m_temporary = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/zrfb-XXXXXX"));
        m_folder = m_temporary->path();
    }
    QProcess script;
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(QString::fromUtf8(ZR_FIREBIRD_SERVER_SCRIPT), {QStringLiteral("start"), m_folder});
    // The script waits for the server itself; a start that takes minutes is a failure.
    const bool finished = script.waitForFinished(180000);
    const QString output = QString::fromLocal8Bit(script.readAll());
    if (!finished) {
        // The output was read before this, so the message holds what the script had printed up to
        // the deadline. The second wait lets the killed process end before its QProcess is
        // destroyed.
        script.kill();
        script.waitForFinished(10000);
        m_error = QStringLiteral("The private Firebird server did not start in %1 within 180 s: %2")
                      .arg(m_folder, output);
        return;
    }
    if (script.exitStatus() != QProcess::NormalExit || script.exitCode() != 0) {
        m_error = QStringLiteral("The private Firebird server did not start in %1: %2").arg(m_folder, output);
        return;
    }
    // Reached only after a clean exit of the script. After a failed start the variable is not
    // touched, and firebirdServer() goes on reading the file it read before.
    m_running = true;
    m_serverFile = std::make_unique<ScopedEnvironment>(
        "ZR_TEST_FIREBIRD_SERVER", QFile::encodeName(m_folder + QStringLiteral("/server.conf")));
}

// The body runs before the members are destroyed, so the server is stopped while a temporary
// folder of its own still exists. The variable is let go first, so that firebirdServer() no longer
// names a server that is about to stop.
PrivateFirebirdServer::~PrivateFirebirdServer()
{
    m_serverFile.reset();
    // Also after a failed start: the script may have left a server behind.
    QProcess::execute(QString::fromUtf8(ZR_FIREBIRD_SERVER_SCRIPT), {QStringLiteral("stop"), m_folder});
}

// Changes the environment of the whole process, replacing values already set, and may be called
// repeatedly. With a configuration folder /tmp/a/conf, the lock folder becomes /tmp/a/client-lock.
QString useFirebirdTestConfiguration()
{
    FirebirdServer server;
    QString configFolder;
    QString lockFolder;
    if (firebirdServer(server) && QFileInfo(server.configFolder).isDir()) {
        configFolder = server.configFolder;
        // Client and embedded processes share a lock folder apart from the server's.
        lockFolder = QFileInfo(server.configFolder).path() + QStringLiteral("/client-lock");
    } else {
        const QString own = ownConfiguration();
        configFolder = own + QStringLiteral("/conf");
        lockFolder = own + QStringLiteral("/lock");
    }
    QDir().mkpath(lockFolder);
    setenv("FIREBIRD", QFile::encodeName(configFolder).constData(), 1);
    setenv("FIREBIRD_LOCK", QFile::encodeName(lockFolder).constData(), 1);
    // The client library takes its default user and password from these two, so values from the
    // developer's shell would otherwise reach the tests' connections.
    unsetenv("ISC_USER");
    unsetenv("ISC_PASSWORD");
    return configFolder;
}

QString isqlProgram()
{
    return QStringLiteral(ZR_FIREBIRD_ISQL);
}

QString gbakProgram()
{
    return QStringLiteral(ZR_FIREBIRD_GBAK);
}

QString testSchemaScript()
{
    return QString::fromUtf8(ZR_TEST_SCHEMA);
}

QString productSchemaScript()
{
    return QString::fromUtf8(ZR_PRODUCT_SCHEMA);
}

QString productFilesSchemaScript()
{
    return QString::fromUtf8(ZR_PRODUCT_FILES_SCHEMA);
}

int runFirebirdTool(const QString &program, const QStringList &arguments, const QByteArray &input, QString *output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // A program that cannot be started gives -1 with QProcess's own error text, since there is no
    // tool output to return.
    if (!process.waitForStarted(30000)) {
        if (output)
            *output = process.errorString();
        return -1;
    }
    process.write(input);
    // Closing standard input marks the end of the script; without it isql would keep waiting for
    // further statements.
    process.closeWriteChannel();
    process.waitForFinished(300000);
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// Doubles each quote inside the text and puts quotes around it: O'Brien becomes 'O''Brien', and an
// empty text becomes ''.
QString sqlLiteral(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

bool createTestDatabase(const QString &path, const FirebirdServer *server, QString *error)
{
    useFirebirdTestConfiguration();
    QString script;
    QTextStream out(&script);
    out << "SET SQL DIALECT 3;\n";
    if (server) {
        // The password goes through standard input, not the command line.
        out << "CREATE DATABASE " << sqlLiteral(server->connectionString(path)) << " USER "
            << sqlLiteral(server->user) << " PASSWORD " << sqlLiteral(server->password);
    } else {
        out << "CREATE DATABASE " << sqlLiteral(path) << " USER 'SYSDBA'";
    }
    out << " PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8;\n";
    out << "INPUT " << sqlLiteral(testSchemaScript()) << ";\n";
    out << "COMMIT;\n";
    out.flush();
    QString output;
    // With -b isql stops at the first error and exits with a nonzero code, so a schema that fails
    // halfway is not taken for a success.
    const int code = runFirebirdTool(isqlProgram(), {QStringLiteral("-q"), QStringLiteral("-b")}, script.toUtf8(),
                                     &output);
    // The file is looked for on this machine even when the server made it, so the server must
    // share the file system with the test.
    if (code != 0 || !QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("isql-fb could not create %1: %2").arg(path, output);
        return false;
    }
    return true;
}

bool runSqlScript(const QString &path, const FirebirdServer &server, const QString &script, QString *error)
{
    useFirebirdTestConfiguration();
    QString input;
    QTextStream out(&input);
    out << "SET SQL DIALECT 3;\n";
    out << "CONNECT " << sqlLiteral(server.connectionString(path)) << " USER " << sqlLiteral(server.user)
        << " PASSWORD " << sqlLiteral(server.password) << ";\n";
    out << "INPUT " << sqlLiteral(script) << ";\n";
    out << "COMMIT;\n";
    out.flush();
    QString output;
    const int code = runFirebirdTool(isqlProgram(), {QStringLiteral("-q"), QStringLiteral("-b")}, input.toUtf8(),
                                     &output);
    if (code != 0) {
        if (error)
            *error = QStringLiteral("isql-fb could not run %1 on %2: %3").arg(script, path, output);
        return false;
    }
    return true;
}

namespace {

// Stops at the first script that fails and leaves the file at path as it then is.
bool createUncached(const QString &path, const FirebirdServer &server, const QStringList &scripts, QString *error)
{
    if (!createTestDatabase(path, &server, error))
        return false;
    for (const QString &script : scripts) {
        if (!runSqlScript(path, server, script, error))
            return false;
    }
    return true;
}

// Where the templates lie: the fixture's folder while it exists, so that a private server's tests
// copy what the fixture's tests made (a database file does not depend on the server that made it);
// else beside the server's own configuration.
QString templatesFolder(const FirebirdServer &server)
{
    const QFileInfo fixture(QFileInfo(QString::fromUtf8(ZR_FIREBIRD_FIXTURE_FILE)).path());
    const QString folder = fixture.isDir() ? fixture.filePath() : QFileInfo(server.configFolder).path();
    return folder + QStringLiteral("/templates");
}

// The name of a set of scripts: a hash of the test schema and of each script's text.
QString templateName(const QStringList &scripts, QString *error)
{
    // The name follows from the content: editing a script or changing the order gives another
    // name, so a template made from older text is not picked up.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString &script : QStringList{testSchemaScript()} + scripts) {
        QFile file(script);
        if (!file.open(QIODevice::ReadOnly)) {
            if (error)
                *error = QStringLiteral("cannot read %1").arg(script);
            return QString();
        }
        hash.addData(file.readAll());
        // The zero byte marks where a script ends, so that the texts "ab" and "c" do not hash like
        // "a" and "bc".
        hash.addData(QByteArray(1, '\0'));
    }
    return QString::fromLatin1(hash.result().toHex()) + QStringLiteral(".fdb");
}

} // namespace

bool createDatabaseFromScripts(const QString &path, const FirebirdServer &server, const QStringList &scripts,
                               QString *error)
{
    // Without the fixture's folder (a server of the test's own) there is nowhere to share from.
    if (server.configFolder.isEmpty() || !QFileInfo(server.configFolder).isDir())
        return createUncached(path, server, scripts, error);
    const QString name = templateName(scripts, error);
    // An empty name can only mean an unreadable script, as a real one ends in ".fdb"; the error
    // text is already set.
    if (name.isEmpty())
        return false;
    const QDir folder(templatesFolder(server));
    if (!folder.mkpath(QStringLiteral("."))) {
        if (error)
            *error = QStringLiteral("cannot make %1").arg(folder.path());
        return false;
    }
    const QString templatePath = folder.filePath(name);
    {
        // One process makes a template while the others wait for it.
        QLockFile lock(templatePath + QStringLiteral(".lock"));
        // By default a lock older than 30 seconds counts as stale. Building a template may take
        // longer, and a second process would then work on the same partial file.
        lock.setStaleLockTime(0);
        if (!lock.tryLock(15 * 60 * 1000)) {
            if (error)
                *error = QStringLiteral("cannot lock %1.lock").arg(templatePath);
            return false;
        }
        // Looked up only once the lock is held, because another process may have finished the
        // template during the wait.
        if (!QFileInfo::exists(templatePath)) {
            const QString partial = templatePath + QStringLiteral(".part");
            // A build that was cut short may have left this file, and CREATE DATABASE fails on an
            // existing one.
            QFile::remove(partial);
            if (!createUncached(partial, server, scripts, error))
                return false;
            // The template gets its final name only when every script has run, so a file under
            // that name is complete. A failed build keeps the partial name and the next caller
            // starts afresh.
            if (!QFile::rename(partial, templatePath)) {
                if (error)
                    *error = QStringLiteral("cannot rename %1").arg(partial);
                return false;
            }
        }
    }
    // Copying needs no lock, since this code does not write to a template once it has its final
    // name. A file already at path is an error and is not overwritten.
    if (QFileInfo::exists(path) || !QFile::copy(templatePath, path)) {
        if (error)
            *error = QStringLiteral("cannot copy %1 to %2").arg(templatePath, path);
        return false;
    }
    return true;
}

} // namespace ZrTest
