/*
 * Restores gbak backups into the format of the new Firebird server and puts each result in place
 * of the old database. convertDatabases first has the server folder completed, then calls
 * convertDatabase for the data and the files database. There the backup is restored into a
 * neighbouring ".converting" file, which must answer a query and take over owner and mode before
 * it is renamed over the original. Until that rename the original is only read, so an earlier
 * failure costs no more than the new file. Errors travel as texts, and an empty text means
 * success.
 */
#include "ZrDatabaseConversion.h"
#include "ZrUpgradeInstallPage.h"

#include "SetupZrSettings.h"
#include "ZrDatabaseLogin.h"
#include "ZrDatabaseUsers.h"
#include "ZrFirebirdFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString s_gbak = QStringLiteral("/usr/bin/gbak");
const QString s_isql = QStringLiteral("/usr/bin/isql-fb");
constexpr int s_keptLines = 12;

// The login travels in ISC_USER and ISC_PASSWORD, so it does not show up in the argument lists of
// gbak and isql-fb. The lock folder named here is created by convertDatabase before a tool starts.
QProcessEnvironment embeddedEnvironment(const QString &serverFolder, const QString &user,
                                        const QString &password)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FIREBIRD"), serverFolder);
    environment.insert(QStringLiteral("FIREBIRD_LOCK"), serverFolder + QStringLiteral("/lock"));
    environment.insert(QStringLiteral("ISC_USER"), user);
    environment.insert(QStringLiteral("ISC_PASSWORD"), password);
    return environment;
}

// Splits what the process wrote into lines, hands each on and keeps the last ones.
class LineCollector
{
public:
    explicit LineCollector(const ZrDatabaseConversion::OutputSink &sink)
        : m_sink(sink)
    { }

    // Output arrives in arbitrary pieces. With "ab" and then "c\nd" the first call passes on
    // nothing, the second passes on "abc" and keeps "d" pending.
    void feed(const QByteArray &bytes)
    {
        m_pending += bytes;
        int end;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            take(m_pending.left(end));
            m_pending.remove(0, end + 1);
        }
    }
    // Passes on a last line that came without a line feed; without this call it would be missing
    // from lastLines().
    void finish()
    {
        take(m_pending);
        m_pending.clear();
    }
    QString lastLines() const { return m_last.join(QLatin1Char('\n')); }

private:
    // Blank lines are dropped before both the sink and the kept list, so they do not use up any of
    // the s_keptLines places.
    void take(const QByteArray &raw)
    {
        const QString line = QString::fromLocal8Bit(raw).trimmed();
        if (line.isEmpty())
            return;
        if (m_sink)
            m_sink(line);
        m_last.append(line);
        if (m_last.size() > s_keptLines)
            m_last.removeFirst();
    }

    // A reference, not a copy: the sink has to outlive the collector.
    const ZrDatabaseConversion::OutputSink &m_sink;
    QByteArray m_pending;
    QStringList m_last;
};

// Runs gbak to its end, no time limit; true when it ended with 0.
bool runGbak(const QStringList &arguments, const QProcessEnvironment &environment,
             LineCollector &lines)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    // gbak's error output joins its normal output, so error lines reach the sink and lastLines()
    // in the same stream.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(s_gbak, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(-1)) {
        // The text ends in a line feed so that feed() passes it on at once; this path returns
        // without finish().
        lines.feed(QStringLiteral("%1 did not start: %2\n")
                       .arg(s_gbak, process.errorString())
                       .toLocal8Bit());
        return false;
    }
    // Reading goes on while gbak runs, which gives live progress. The read after the loop fetches
    // what arrived between the last read and the end of the process.
    while (process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(-1);
        lines.feed(process.readAll());
    }
    process.waitForFinished(-1);
    lines.feed(process.readAll());
    lines.finish();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// An empty text when the database opens and answers a query, otherwise isql-fb's output.
QString queryAnswer(const QString &database, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(s_isql, {QStringLiteral("-q"), QStringLiteral("-b"), database});
    if (!process.waitForStarted(-1))
        return QStringLiteral("%1 did not start: %2").arg(s_isql, process.errorString());
    // The marker is joined from two parts by the server. An echo of the statement holds no
    // "zr-converted", so finding that text proves that the query was really executed. Counting
    // rdb$relations makes the server read the system tables.
    process.write("SELECT 'zr-' || 'converted', COUNT(*) FROM rdb$relations;\n");
    process.closeWriteChannel();
    // The limit is five minutes; after it the process is killed and waited for, so that it no
    // longer holds the new file when convertDatabase removes it.
    if (!process.waitForFinished(300000)) {
        process.kill();
        process.waitForFinished();
        return QStringLiteral("%1 did not finish").arg(s_isql);
    }
    const QString output = QString::fromLocal8Bit(process.readAll());
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0
        && output.contains(QStringLiteral("zr-converted")))
        return QString();
    return output.trimmed().isEmpty() ? QStringLiteral("no answer") : output.trimmed();
}

// Reads errno, so it has to be called before any other system call can overwrite it.
QString systemError(const QString &what, const QString &path)
{
    return QStringLiteral("%1 %2: %3").arg(what, path, QString::fromLocal8Bit(strerror(errno)));
}

// Gives the new file the original's owner, group and mode and writes it to the disk.
QString takeOver(const QString &newFile, const struct stat &original)
{
    const QByteArray path = QFile::encodeName(newFile);
    struct stat made
    {
    };
    if (::stat(path.constData(), &made) != 0)
        return systemError(QStringLiteral("cannot read"), newFile);
    // chown runs only where owner or group differ, so a process without the right to change them
    // still succeeds when they already match.
    if ((made.st_uid != original.st_uid || made.st_gid != original.st_gid)
        && ::chown(path.constData(), original.st_uid, original.st_gid) != 0)
        return systemError(QStringLiteral("cannot give the owner and group of the database to"),
                           newFile);
    // Follows chown because a change of owner can clear the set-id bits. The mask drops the file
    // type: 0100660 becomes 0660.
    if (::chmod(path.constData(), original.st_mode & 07777) != 0)
        return systemError(QStringLiteral("cannot give the mode of the database to"), newFile);
    // The data must be on the disk before the rename; otherwise a power failure could leave the
    // database name on an incomplete file.
    const int fd = ::open(path.constData(), O_RDONLY);
    if (fd < 0 || ::fsync(fd) != 0) {
        // The error text is built before close, which may change errno.
        const QString error = systemError(QStringLiteral("cannot write to the disk"), newFile);
        if (fd >= 0)
            ::close(fd);
        return error;
    }
    ::close(fd);
    return QString();
}

// Makes the rename itself durable. Failures are ignored, because the new database is already in
// place by then.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

namespace ZrDatabaseConversion {

// Same folder as the database, hence the same file system, which rename needs to swap the file in
// one step: Data.fdb gives Data.fdb.converting.
QString convertingFileName(const QString &database)
{
    return database + QStringLiteral(".converting");
}

QString convertDatabase(const QString &backup, const QString &database, const QString &serverFolder,
                        const QString &user, const QString &password, const OutputSink &output)
{
    if (!QDir::isAbsolutePath(database))
        return QStringLiteral("the database %1 is no local absolute path").arg(database);
    // Taken before the restore, because takeOver needs the owner and mode of the original.
    struct stat original
    {
    };
    if (::stat(QFile::encodeName(database).constData(), &original) != 0
        || !S_ISREG(original.st_mode))
        return systemError(QStringLiteral("cannot read the database"), database);
    if (!QFileInfo(backup).isFile())
        return QStringLiteral("the backup %1 does not exist").arg(backup);

    const QString newFile = convertingFileName(database);
    // What an interrupted run left behind.
    if ((QFileInfo::exists(newFile) || QFileInfo(newFile).isSymLink()) && !QFile::remove(newFile))
        return systemError(QStringLiteral("cannot remove"), newFile);
    QDir().mkpath(serverFolder + QStringLiteral("/lock"));

    const QProcessEnvironment environment = embeddedEnvironment(serverFolder, user, password);
    LineCollector lines(output);
    QString error;
    if (!runGbak({QStringLiteral("-c"), QStringLiteral("-v"), backup, newFile}, environment, lines))
        error = QStringLiteral("gbak could not restore %1:\n%2").arg(backup, lines.lastLines());
    if (error.isEmpty()) {
        const QString answer = queryAnswer(newFile, environment);
        if (!answer.isEmpty())
            error = QStringLiteral("the restored database does not answer:\n%1\n%2")
                        .arg(answer, lines.lastLines());
    }
    // Each step runs only while error is still empty, so the first failure is the one reported and
    // the rename comes last.
    if (error.isEmpty())
        error = takeOver(newFile, original);
    if (error.isEmpty()
        && ::rename(QFile::encodeName(newFile).constData(), QFile::encodeName(database).constData())
            != 0)
        error = systemError(QStringLiteral("cannot rename the restored database over"), database);
    if (!error.isEmpty()) {
        // Reached only when the rename did not happen, so the file removed here is never the live
        // database.
        QFile::remove(newFile);
        return error;
    }
    syncFolder(QFileInfo(database).absolutePath());
    return QString();
}

} // namespace ZrDatabaseConversion

bool ZrUpgradeInstallPage::convertDatabases()
{
    const QString folder = m_settings->firebirdPath();
    const QString password = ZrDatabaseLogin::password(m_settings->programPath());
    const QString completion = ZrFirebirdFolder::completeFirebirdFolder(folder, password);
    if (!completion.isEmpty()) {
        asyncError(
            tr("The databases cannot be converted: the Firebird server in '%1' is incomplete.\n%2")
                .arg(folder, completion),
            elError);
        return false;
    }
    // Pairs of backup and target. They are converted in this order and the first failure ends the
    // loop.
    const QList<QPair<QString, QString>> conversions{
        {m_settings->data1BackupFile(), m_settings->data1DatabaseFile()},
        {m_settings->filesBackupFile(), m_settings->filesDatabaseFile()}};
    for (const auto &conversion : conversions) {
        QString database = conversion.second;
        // convertDatabase accepts only a local absolute path, so a host in front of it has to go
        // first.
        SplitDatabaseHost(database); // the path part stays
        asyncDisplayInfo(tr("convert database \"%1\" to firebird 3.0 format").arg(database),
                         omtPlain);
        const QString error = ZrDatabaseConversion::convertDatabase(
            conversion.first, database, folder, QStringLiteral("SYSDBA"), password,
            [this](const QString &line) {
                asyncDetailAppend(QStringLiteral("gbak: ") + line, false);
            });
        if (!error.isEmpty()) {
            asyncError(tr("The database \"%1\" could not be converted to the format of the new "
                          "Firebird server. "
                          "It is left as it was.\n%2")
                           .arg(database, error),
                       elError);
            return false;
        }
    }
    return true;
}
