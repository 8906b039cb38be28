/*
 * Backs up or restores two databases one after the other through a single service connection.
 * execute fills in a missing login, connects and calls backup or restore for Data1 and then Files;
 * both start a server task and let readOutput follow it to its closing line. Output is gathered in
 * m_outputBuffer and sent in batches through logMessage. An existing backup is replaced only by a
 * completed one, and an existing database is moved aside until its restore has succeeded. Paths,
 * mode and login must be set before execute and left alone while it runs.
 */
#include "ZrBackupWorker.h"

#include "ZrCoreApplication.h"
#include "ZrDatabaseEnvironment.h"
#include "ZrFileHelpers.h"
#include "ZrFormatHelpers.h"
#include "ZrLogger.h"
#include "ZrSqlException.h"
#include "ZrSqlService.h"
#include "ZrSystemHelpers.h"
#include "ZrVolumes.h"
#include "ZrWindowsError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <cstring>
#include <exception>
#include <stdexcept>

#include <sys/stat.h>

static const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);

namespace {

// Sending lines in groups keeps a long verbose run from flooding the receiver with signals.
const int s_outputBatch = 10;
// gbak's last lines of a backup and a restore that ran to their end.
const QString s_backupClosed = QStringLiteral("closing file, committing, and finishing");
const QString s_restoreClosed = QStringLiteral("finishing, closing, and going home");

QString red(const QString &text)
{
    return QStringLiteral("<font color='red'>%1</font>").arg(text);
}

QString green(const QString &text)
{
    return QStringLiteral("<font color='green'>%1</font>").arg(text);
}

QString driveLetterText(const QString &database)
{
    return ZrBackupWorker::tr("The drive letter of the database could not be determined.<br/>Database path: %1")
        .arg(database);
}

// Exception texts are read as Latin-1, which matches the encoding readOutput uses for its own;
// characters outside it do not survive.
QString exceptionText(const std::exception &exception, const QString &database)
{
    return QStringLiteral("%1\n\ndatabase: %2").arg(QString::fromLatin1(exception.what()), database);
}

// The mode of a database on this machine, or the owner's alone when it is not there to ask.
mode_t databaseMode(const QString &database)
{
    struct stat status {};
    // The mask drops the file type and keeps the permission bits: 0100660 becomes 0660.
    return ::stat(QFile::encodeName(database).constData(), &status) == 0 ? status.st_mode & 07777 : 0600;
}

// True when the file has the mode now (or is gone); logs why not.
bool setFileMode(const QString &path, mode_t mode, const char *function)
{
    // A file that cannot be found here has no mode to set, so ENOENT is no failure.
    if (::chmod(QFile::encodeName(path).constData(), mode) == 0 || errno == ENOENT)
        return true;
    ZR_LOG(s_logger, ZrLogger::Warning, function, QStringLiteral("Could not set the mode of %1: %2"), path,
           QString::fromLocal8Bit(strerror(errno)));
    return false;
}

} // namespace

ZrBackupWorker::ZrBackupWorker(ZrBackupMode mode, const QString &server, bool unloadClientLibrary)
    : m_mode(mode), m_server(server), m_unloadClientLibrary(unloadClientLibrary)
{
}

ZrBackupWorker::~ZrBackupWorker() = default;

void ZrBackupWorker::setMode(ZrBackupMode mode)
{
    m_mode = mode;
}

ZrBackupMode ZrBackupWorker::mode() const
{
    return m_mode;
}

void ZrBackupWorker::setServer(const QString &server)
{
    m_server = server;
}

const QString &ZrBackupWorker::server() const
{
    return m_server;
}

// What source and destination mean depends on the mode: a backup reads the database and writes the
// backup file, a restore the other way round.
void ZrBackupWorker::setDataDbInformation(const QString &source, const QString &destination)
{
    m_dataSource = source;
    m_dataDestination = destination;
}

void ZrBackupWorker::setFilesDbInformation(const QString &source, const QString &destination)
{
    m_filesSource = source;
    m_filesDestination = destination;
}

// If one of the three is empty, execute replaces all of them from the application's environment.
void ZrBackupWorker::setLoginData(const ZrString &user, const ZrString &password, const ZrString &characterSet)
{
    m_user = user;
    m_password = password;
    m_characterSet = characterSet;
}

void ZrBackupWorker::setValidateBackup(bool validate)
{
    m_validateBackup = validate;
}

QString ZrBackupWorker::temporaryDatabaseName(const QString &path)
{
    const QFileInfo info(path);
    // Puts the name beside the given path: "Data1.old.fdb" becomes "Data1-", day, month and year,
    // "-", the time and ".fdb", as baseName stops at the first dot. The time has a resolution of
    // one second, so the name is not certain to be unused.
    return QDir::toNativeSeparators(
        QStringLiteral("%1/%2-%3.fdb")
            .arg(info.absolutePath(), info.baseName(),
                 QDateTime::currentDateTime().toString(QStringLiteral("ddMMyyyy-hhmmss"))));
}

// Fails with the text (drive root, needed and available size) unless the drive of the database
// has more than needed bytes free; a path without a drive root fails with the drive-letter text.
bool ZrBackupWorker::hasSpaceFor(const QString &database, qint64 needed, const QString &text)
{
    const QString root = driveRoot(database);
    if (root.isEmpty()) {
        fail(driveLetterText(database));
        return false;
    }
    const qint64 available = ZrGetAvailableSizeFromDeviceQ(root);
    // Exactly as much free space as needed is not enough.
    if (needed < available)
        return true;
    fail(text.arg(root, BytesToReadableFormat(needed, 2), BytesToReadableFormat(available, 2)));
    return false;
}

QString ZrBackupWorker::driveRoot(const QString &path)
{
    // Network paths have no local mount point; the empty result makes hasSpaceFor fail with the
    // drive-letter text.
    if (path.startsWith(QLatin1String("\\\\")) || path.startsWith(QLatin1String("//")))
        return QString();
    const auto mount = ZrVolumes::mountOf(path);
    return mount ? mount->mountPoint : QString();
}

// Emits finished with 0 when both databases are done, 1 without a connection, 2 when Data1 failed,
// 3 when Files failed and 4 after an exception that reached this method. Files is not tried once
// Data1 has failed, and a completed Data1 is kept even if Files then fails.
void ZrBackupWorker::execute()
{
    int result = 4;
    // One missing part is enough to take server, user, password and character set together from
    // the environment, in place of a server set before.
    if (m_user.isEmpty() || m_password.isEmpty() || m_characterSet.isEmpty()) {
        if (auto *application = qobject_cast<ZrCoreApplication *>(QCoreApplication::instance())) {
            ZrDatabaseEnvironment environment(application->environment(), QString(), QString());
            ZrDatabaseConnectionSettings settings = environment.dataConnectionSettings();
            m_server = settings.hostAndPort();
            m_user = settings.user();
            m_password = settings.password();
            m_characterSet = settings.characterSet();
        }
    }
    {
        // The surrounding block ends the service's lifetime before finished is emitted, so a run
        // started in response does not overlap with this connection.
        ZrSqlService service(m_server, m_user, m_password, m_unloadClientLibrary);
        try {
            if (!service.connect()) {
                emit failed(QString());
                result = 1;
            } else if (m_mode == bmBackup) {
                if (!backup(&service, m_dataSource, m_dataDestination))
                    result = 2;
                else
                    result = backup(&service, m_filesSource, m_filesDestination) ? 0 : 3;
            } else {
                if (!restore(&service, m_dataSource, m_dataDestination))
                    result = 2;
                else
                    result = restore(&service, m_filesSource, m_filesDestination) ? 0 : 3;
            }
        } catch (const std::exception &exception) {
            // Catches what backup and restore do not handle themselves, such as restartDatabase
            // failing after a failed shutdown.
            const QString text = QString::fromLatin1(exception.what());
            emit logMessage(text);
            emit failed(text);
            result = 4;
        }
    }
    emit finished(result);
}

// The log gets the text in red, while failed carries it without the colour tag.
void ZrBackupWorker::fail(const QString &text)
{
    emit logMessage(red(text));
    emit failed(text);
}

// Passes the server's lines on until poll reports the end, then throws unless one of them
// contained closingLine. Callers can therefore treat a normal return as a completed task. The
// match is on the exact wording, so a server that words its last line differently makes each task
// count as failed.
void ZrBackupWorker::readOutput(ZrSqlService *service, const QString &closingLine)
{
    // The services manager reports no error of a failed task: only gbak's closing line in the
    // verbose output tells that the task ran to its end.
    QString line;
    bool closed = false;
    QString last;
    while (service->poll(line)) {
        // Once seen, the closing line stays noted even if more lines follow.
        closed = closed || line.contains(closingLine);
        last = line.trimmed();
        writeToOutput(line);
    }
    // Sent before the throw, so the output stands in the log ahead of the error it explains.
    writeLastToOutput();
    if (!closed)
        throw std::runtime_error(
            QStringLiteral("The server ended the task before it was complete. Last output: %1").arg(last).toLatin1().toStdString());
}

// Writes to a name such as "Data1.fbk.part-3f9a0c1b72de", optionally restores that file as a test,
// and then moves it to backupFile. Each failure on the way deletes the part file, leaves an
// earlier backup in place and emits failed before returning false.
bool ZrBackupWorker::backup(ZrSqlService *service, const QString &database, const QString &backupFile)
{
    if (m_validateBackup) {
        qint64 size = 0;
        ZrGetFileSizeQ(database, size);
        if (!hasSpaceFor(database, size,
                         tr("On the drive '%1' is not enough space available to perform a database validation after "
                            "create a backup.<br/>Database size: %2<br/>Available space: %3")))
            return false;
    }

    // The server writes beside the destination; only a finished backup replaces it.
    const QString partFile =
        backupFile + QStringLiteral(".part-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    try {
        service->startBackup(database, partFile, ZrSqlService::Verbose);
        // The mode is set below while the file still has its part name, so the backup does not
        // first appear under its final name with the server's mode. If that fails, the backup
        // still goes on.
        readOutput(service, s_backupClosed);
        // The server writes backups readable by everyone; a backup is as private as its database.
        if (!setFileMode(partFile, databaseMode(database), "ZrBackupWorker::backup"))
            emit logMessage(red(tr("The permissions of the backup '%1' could not be set.").arg(backupFile)));
    } catch (const std::exception &exception) {
        // When poll threw, lines are still waiting and belong before the error. After a missing
        // closing line the buffer is already empty and this does nothing.
        writeLastToOutput();
        ZrDeleteFileQ(partFile);
        const QString text = exceptionText(exception, database);
        emit logMessage(text);
        emit failed(text);
        return false;
    }

    if (m_validateBackup) {
        const QString temporary = temporaryDatabaseName(backupFile);
        // A failed check restore may leave a half-written database; only ours is removed.
        const bool temporaryExisted = QFileInfo::exists(temporary);
        const auto dropTemporary = [&] {
            if (!temporaryExisted)
                ZrDeleteFileQ(temporary);
        };
        emit logMessage(tr("Validate created backup..."));
        try {
            // Restores the part file, not backupFile, so a backup that cannot be read never
            // replaces the previous one. Replace is not passed, unlike in restore, as the
            // temporary name is meant to be new.
            service->startRestore(partFile, temporary, ZrSqlService::Verbose | ZrSqlService::NoShadow);
            readOutput(service, s_restoreClosed);
        } catch (const ZrSqlException &exception) {
            // This handler stands before the general one so that the server's detailed message
            // reaches the user.
            writeLastToOutput();
            ZrDeleteFileQ(partFile);
            dropTemporary();
            fail(tr("When validating the backup '%1', an error has occurred!<br/>Please contact our hotline.<br/>"
                    "SQL-Server error message: %2")
                     .arg(backupFile, exception.detailedMessage()));
            return false;
        } catch (const std::exception &exception) {
            writeLastToOutput();
            ZrDeleteFileQ(partFile);
            dropTemporary();
            const QString text = exceptionText(exception, database);
            emit logMessage(text);
            emit failed(text);
            return false;
        }
        // The backup has proved itself by now; a temporary database that cannot be deleted is only
        // reported.
        if (ZrDeleteFileQ(temporary))
            emit logMessage(green(tr("Validating the backup was successful.")));
        else
            emit logMessage(red(tr("The temporary database '%1' could not be deleted! After a successful restore "
                                   "this is no longer needed and you should delete them manually.")
                                    .arg(temporary)));
    }

    if (!ZrMoveFileQ(partFile, backupFile, true)) {
        // The error is read before the part file is deleted, since that call could overwrite it.
        const QString error = SysErrorMessage(static_cast<int>(ZrWindowsError::getLastError()));
        ZrDeleteFileQ(partFile);
        fail(tr("The backup could not be saved as '%1'! Error message: %2").arg(backupFile, error));
        return false;
    }
    return true;
}

// Moves an existing database aside, restores under its name, and then either deletes the old one
// or puts it back. movedAside tells whether there is something to put back, onlineAside whether it
// can already be used.
bool ZrBackupWorker::restore(ZrSqlService *service, const QString &backupFile, const QString &database)
{
    qint64 size = 0;
    ZrGetFileSizeQ(database, size);
    // The old database stays on the drive during the restore, so the new one must fit beside it
    // with a margin: 1000 MB ask for more than 1300 MB free.
    const qint64 needed = static_cast<qint64>(static_cast<double>(size) * 1.3);
    if (!hasSpaceFor(database, needed,
                     tr("On the drive '%1' is not enough space available to perform a database restore.<br/>Database "
                        "size: %2<br/>Available space: %3")))
        return false;

    const QString temporary = temporaryDatabaseName(database);
    bool movedAside = false;
    bool onlineAside = false;
    // The server gives a database it creates a mode of its own (0660): the restored one gets the
    // mode of the one it replaces, or is the server's alone.
    const mode_t mode = databaseMode(database);
    // The mode had to be read before this block: after the move the path is gone and databaseMode
    // would answer 0600.
    if (QFileInfo::exists(database)) {
        try {
            // Connections must be gone before the file is moved, or they would go on working in
            // the moved copy.
            service->shutdownDatabase(database, ZrSqlService::ForceShutdown, 0);
        } catch (const std::exception &exception) {
            // A failed shutdown may have taken partial effect, so the database is brought online
            // again. If this throws too, execute catches it and reports 4.
            service->restartDatabase(database);
            const QString text = exceptionText(exception, database);
            emit logMessage(text);
            emit failed(text);
            return false;
        }
        if (!ZrMoveFileQ(database, temporary, true)) {
            fail(tr("An error occured by create a temporary backup of the '%1' database! Error message: %2")
                     .arg(database, SysErrorMessage(static_cast<int>(ZrWindowsError::getLastError()))));
            return false;
        }
        movedAside = true;
        emit logMessage(green(tr("A temporary backup of the '%1' database was successful created.").arg(database)));
        try {
            // The shutdown state is kept in the database file and moves along with it, so the copy
            // has to be brought online under its new name. Failing here does not stop the restore.
            service->restartDatabase(temporary);
            onlineAside = true;
        } catch (const std::exception &) {
            emit logMessage(red(tr("The temporary backup of the database '%1' could not go online! Please bring back "
                                   "the database with gfix.exe online, if you want to attach it in error.")
                                    .arg(database)));
        }
    }

    try {
        service->startRestore(backupFile, database,
                              ZrSqlService::Verbose | ZrSqlService::Replace | ZrSqlService::NoShadow);
        readOutput(service, s_restoreClosed);
    } catch (const std::exception &exception) {
        writeLastToOutput();
        const QString text = exceptionText(exception, database);
        emit logMessage(text);
        if (movedAside) {
            // The incomplete database gives way to the original again.
            if (ZrMoveFileQ(temporary, database, true)) {
                bool online = onlineAside;
                // A copy that went online earlier still is after moving back; otherwise this is
                // the second attempt, now under the original name.
                if (!online) {
                    try {
                        service->restartDatabase(database);
                        online = true;
                    } catch (const std::exception &restartError) {
                        ZR_LOG(s_logger, ZrLogger::Warning, "ZrBackupWorker::restore",
                               QStringLiteral("Could not bring %1 online: %2"), database,
                               QString::fromLatin1(restartError.what()));
                    }
                }
                if (online)
                    emit logMessage(green(tr("The original database '%1' was put back.").arg(database)));
                else
                    emit logMessage(red(tr("The original database '%1' was put back but could not go online! Please "
                                           "bring it online with gfix.")
                                            .arg(database)));
            } else {
                emit logMessage(red(tr("The original database could not be put back from '%1' to '%2'! Error "
                                       "message: %3")
                                        .arg(temporary, database,
                                             SysErrorMessage(static_cast<int>(ZrWindowsError::getLastError())))));
            }
        }
        // Carries the restore's error, whether or not the original could be put back; that outcome
        // appears only in the log.
        emit failed(text);
        return false;
    }

    // Reached only after the closing line was seen, so the original set aside is deleted below
    // only when its replacement is complete.
    if (!setFileMode(database, mode, "ZrBackupWorker::restore"))
        emit logMessage(red(tr("The permissions of the restored database '%1' could not be set.").arg(database)));
    if (ZrDeleteFileQ(temporary))
        emit logMessage(green(tr("The temporary backup was successful deleted after successful restore.")));
    else
        emit logMessage(red(tr("The temporary database backup '%1' could not be deleted! After a successful restore "
                               "this is no longer needed and you can delete them manually.")
                                .arg(temporary)));
    return true;
}

// Sends the full batch before adding a line: of 23 lines, the 11th and the 21st each send ten, and
// the last three wait for writeLastToOutput.
void ZrBackupWorker::writeToOutput(const QString &line)
{
    if (m_outputBuffer.size() >= s_outputBatch)
        writeLastToOutput();
    m_outputBuffer << line;
}

void ZrBackupWorker::writeLastToOutput()
{
    // Nothing is sent for an empty buffer, so the error paths can call this without checking.
    if (m_outputBuffer.isEmpty())
        return;
    const QString text = m_outputBuffer.join(QLatin1Char('\n'));
    m_outputBuffer.clear();
    emit logMessage(text);
}
