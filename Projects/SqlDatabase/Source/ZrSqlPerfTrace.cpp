#include "ZrSqlPerfTrace.h"

#include "ZrComposableCsv.h"
#include "ZrLogger.h"
#include "ZrSqlPasswordMask.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

static const ZrLogger s_logger = ZrLogger::create("ZrSqlDatabase", __FILE__);

namespace {

// The trace file; null while the trace is off. Read without the lock by GetEnabled, replaced
// and written only under s_traceMutex.
std::atomic<QFile *> s_traceFile{nullptr};
QBasicMutex s_traceMutex;

// High-resolution counter in nanoseconds: its frequency is 1e9 per second.
constexpr double s_counterFrequency = 1e9;

qint64 readCounter()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Makes aPath and every missing parent, each readable by the owner alone; the trace holds
// statement texts.
bool makeOwnerOnlyDirectory(const QString &aPath)
{
    if (QFileInfo(aPath).isDir())
        return true;
    const QString parent = QFileInfo(aPath).absolutePath();
    if (parent != aPath && !makeOwnerOnlyDirectory(parent))
        return false;
    const QByteArray native = QFile::encodeName(aPath);
    if (::mkdir(native.constData(), 0700) == 0 || errno == EEXIST)
        return QFileInfo(aPath).isDir();
    return false;
}

// Opens the trace folder without following a link in its last step. Others must not be able to
// replace the trace file, so the folder must be the user's own and writable by the user alone.
int openPrivateFolder(const QString &aPath)
{
    const QByteArray native = QFile::encodeName(aPath);
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_uid != ::geteuid()
        || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Opens aName in the folder aFolderFd for appending; a file made here is readable and writable by
// the owner alone. A link, anything but a regular file, or a file of another user is refused.
std::unique_ptr<QFile> openOwnerOnlyForAppend(int aFolderFd, const QString &aPath)
{
    const QByteArray name = QFile::encodeName(QFileInfo(aPath).fileName());
    // O_NONBLOCK keeps a FIFO planted at the path from blocking the open.
    const int fd
        = ::openat(aFolderFd, name.constData(),
                   O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0)
        return nullptr;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()
        || ::fcntl(fd, F_SETFL, O_APPEND) != 0) {
        ::close(fd);
        return nullptr;
    }
    auto file = std::make_unique<QFile>(aPath);
    if (!file->open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return nullptr;
    }
    return file;
}

} // namespace

void ZrSqlTraceEventTime::start()
{
    startMSecsSinceEpoch = QDateTime::currentMSecsSinceEpoch();
    startCounter = readCounter();
}

void ZrSqlTraceEventTime::stop()
{
    const qint64 elapsedTicks = readCounter() - startCounter;
    elapsedMSecs = double(elapsedTicks) * 1000.0 / s_counterFrequency;
}

void startTraceEventTime(ZrSqlTraceEventTime &aTime)
{
    aTime.start();
}

void stopTraceEventTime(ZrSqlTraceEventTime &aTime)
{
    aTime.stop();
}

namespace ZrSqlPerfTrace {

bool SetEnabled(const QString &aPath)
{
    const QString absolutePath = QFileInfo(aPath).absoluteFilePath();
    if (!makeOwnerOnlyDirectory(QFileInfo(absolutePath).absolutePath())) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrSqlPerfTrace::SetEnabled",
               "Cannot create the trace directory of %1", absolutePath);
        return false;
    }
    const QString folder = QFileInfo(absolutePath).absolutePath();
    const int folderFd = openPrivateFolder(folder);
    if (folderFd < 0) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrSqlPerfTrace::SetEnabled",
               "Refused the trace directory %1: a link, another user's or writable by others",
               folder);
        return false;
    }
    std::unique_ptr<QFile> file = openOwnerOnlyForAppend(folderFd, absolutePath);
    ::close(folderFd);
    if (!file) {
        ZR_LOG(
            s_logger, ZrLogger::Warning, "ZrSqlPerfTrace::SetEnabled",
            "Cannot open the trace file %1, or it is a link, not a regular file or another user's",
            absolutePath);
        return false;
    }
    QMutexLocker locker(&s_traceMutex);
    std::unique_ptr<QFile> previous(s_traceFile.exchange(file.release(), std::memory_order_acq_rel));
    return true;
}

bool GetEnabled() noexcept
{
    return s_traceFile.load(std::memory_order_acquire) != nullptr;
}

void Trace(ZrSqlTraceEvent aEvent, const ZrSqlTraceEventTime &aTime, quintptr aConnectionId,
           quintptr aTransactionId, quintptr aStatementId, const ZrSqlTraceLocation &aLocation,
           const QString &aSql, const std::vector<quintptr> &aConnectionIds) noexcept
{
    try {
        QString connections = QString::number(aConnectionId);
        for (quintptr id : aConnectionIds) {
            connections += QLatin1Char(',');
            connections += QString::number(id);
        }
        const QStringList row{
            QString::number(QDateTime::currentMSecsSinceEpoch()),
            QString::number(qint64(::syscall(SYS_gettid))),
            QString::number(qint64(::getpid())),
            QString::number(int(aEvent)),
            QString::number(aTime.startMSecsSinceEpoch),
            QString::number(aTime.elapsedMSecs, 'g', 6),
            connections,
            QString::number(aTransactionId),
            QString::number(aStatementId),
            QString::fromLatin1(aLocation.file),
            QString::fromLatin1(aLocation.function),
            QString::number(aLocation.line),
            zrMaskSqlPasswords(aSql),
        };
        const QByteArray record = ZrComposableCsv(QList<QStringList>{row}).asString().toUtf8();

        QMutexLocker locker(&s_traceMutex);
        QFile *file = s_traceFile.load(std::memory_order_acquire);
        if (file && file->isOpen()) {
            file->write(record);
            file->flush();
        }
    } catch (...) {
        // A record that cannot be built is lost, like one that cannot be written.
    }
}

} // namespace ZrSqlPerfTrace
