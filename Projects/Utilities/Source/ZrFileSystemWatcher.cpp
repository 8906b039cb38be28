/*
 * Turns the bare "directory changed" signal of Qt into lists of added, removed and changed file
 * names. A signal starts the settle timer, whose timeout lists the directory, compares the result
 * with `m_snapshot`, stores it as the new snapshot and emits the differences. `setDirectory()`
 * takes the first snapshot and so sets what counts as already known. While `m_haltCounter` is
 * above zero the timeouts do nothing, and the end of the last halt brings the update on. Changed
 * filters are only stored and take effect with the next listing.
 */
#include "ZrFileSystemWatcher.h"

#include "ZrLogger.h"
#include "ZrRestartManagerSession.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

#include <exception>

static const ZrLogger s_logger = ZrLogger::create("ZrUtilities", __FILE__);

namespace {

// In milliseconds.
constexpr int kSettleTime = 500;

} // namespace

// Both helpers are children of the watcher, so Qt deletes them with it.
ZrFileSystemWatcher::ZrFileSystemWatcher()
    : m_systemWatcher(new QFileSystemWatcher(this))
    , m_settleTimer(new QTimer(this))
{
    connect(m_systemWatcher, &QFileSystemWatcher::directoryChanged, this,
            &ZrFileSystemWatcher::onDirectoryChanged);
    connect(m_systemWatcher, &QFileSystemWatcher::fileChanged, this,
            &ZrFileSystemWatcher::onFileChanged);
    connect(m_settleTimer, &QTimer::timeout, this, &ZrFileSystemWatcher::onTimeout);
}

ZrFileSystemWatcher::~ZrFileSystemWatcher() = default;

std::shared_ptr<ZrFileSystemWatcher> ZrFileSystemWatcher::Create()
{
    // `deleteLater` lets the last shared pointer be dropped even inside a slot called by the
    // watcher's own signal; a plain delete would destroy the object while it is still emitting.
    return std::shared_ptr<ZrFileSystemWatcher>(
        new ZrFileSystemWatcher(), [](ZrFileSystemWatcher *watcher) { watcher->deleteLater(); });
}

std::shared_ptr<ZrFileSystemWatcher> ZrFileSystemWatcher::getPtr()
{
    return shared_from_this();
}

ZrFileSystemWatcherHalt ZrFileSystemWatcher::halt()
{
    // The halt lasts as long as the returned object. If the caller discards it, the halt ends at
    // once.
    return ZrFileSystemWatcherHalt(this);
}

void ZrFileSystemWatcher::setDirectory(const QDir &directory)
{
    // A pending update belongs to the old directory and must not run against the new one.
    m_settleTimer->stop();
    const QStringList watched = m_systemWatcher->directories();
    // Qt prints a warning when asked to remove an empty list.
    if (!watched.isEmpty())
        m_systemWatcher->removePaths(watched);
    // Made absolute now, so that a later change of the process's working directory does not move
    // the watch.
    QDir absolute(directory);
    absolute.makeAbsolute();
    if (!absolute.exists())
        return;
    m_directory = absolute;
    // Watching starts before the snapshot is taken. A change in between then costs at most an
    // update without differences; in the other order it could be missed.
    m_systemWatcher->addPath(QDir::toNativeSeparators(m_directory.absolutePath()));
    m_snapshot = GetFileNamesAndModificationDates(m_directory, m_fileFilters, m_ignoreBlockedFiles);
}

bool ZrFileSystemWatcher::setFileFilters(const QStringList &filters)
{
    // The lists are compared with their order, so the same filters rearranged count as a change.
    // The snapshot stays as it is: after going from *.txt to *.log, the next update reports the
    // text files as removed and the log files as added.
    if (filters == m_fileFilters)
        return false;
    m_fileFilters = filters;
    return true;
}

bool ZrFileSystemWatcher::setIgnoreBlockedFiles(bool ignoreBlockedFiles)
{
    if (ignoreBlockedFiles == m_ignoreBlockedFiles)
        return false;
    m_ignoreBlockedFiles = ignoreBlockedFiles;
    return true;
}

void ZrFileSystemWatcher::triggerOnExistingFilesInDirectory()
{
    // Call this after `setDirectory()`, which would fill the snapshot again. The update runs from
    // the event loop, not within this call. If a halt stops it, the snapshot stays empty and the
    // update after the halt reports the files.
    m_snapshot.clear();
    QTimer::singleShot(0, this, &ZrFileSystemWatcher::onTimeout);
}

ZrFileSystemWatcher::FileTimes ZrFileSystemWatcher::GetFileNamesAndModificationDates(
    const QDir &directory, const QStringList &nameFilters, bool ignoreBlockedFiles)
{
    static const char *const function = "ZrFileSystemWatcher::GetFileNamesAndModificationDates";
    FileTimes files;
    // Hidden files are not asked for and so are left out. An empty filter list lets all other
    // files through.
    const QFileInfoList entries
        = directory.entryInfoList(nameFilters, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        if (ignoreBlockedFiles) {
            const QString path = entry.absoluteFilePath();
            try {
                // One session for each file, so that a blocked file or a failed check affects that
                // file alone.
                const ZrRestartManagerSession session(QStringList{path});
                if (!session.getBlockingProcesses().isEmpty()) {
                    ZR_LOG(s_logger, ZrLogger::Debug, function,
                           QStringLiteral("Ignoring file blocked by processes, File: %1"), path);
                    continue;
                }
            } catch (const std::exception &error) {
                ZR_LOG(s_logger, ZrLogger::Warning, function,
                       QStringLiteral(
                           "Failed to check file for blocking processes, File: %1, Error: %2"),
                       path, QString::fromLocal8Bit(error.what()));
                // A file that cannot be checked is treated like a blocked one. If the previous
                // snapshot had it, the update reports it as removed, and as added once a check
                // succeeds.
                continue;
            } catch (...) {
                ZR_LOG(s_logger, ZrLogger::Warning, function,
                       QStringLiteral(
                           "Failed to check file for blocking processes, File: %1, Error: Unknown"),
                       path);
                continue;
            }
        }
        const QString name = entry.fileName();
        if (!files.contains(name))
            files.insert(name, entry.lastModified());
    }
    return files;
}

void ZrFileSystemWatcher::CompareFileNamesAndModificationDates(const FileTimes &previous,
                                                               const FileTimes &current,
                                                               QStringList &added,
                                                               QStringList &removed,
                                                               QStringList &changed)
{
    // With a and b at 10:00 before, and b at 10:05 and c now, this loop yields c as added; the
    // next one yields a as removed and b as changed. A renamed file appears as one removed and one
    // added. The order within the lists is that of the hash, not alphabetical.
    for (auto it = current.cbegin(); it != current.cend(); ++it) {
        if (!previous.contains(it.key()))
            added.append(it.key());
    }
    for (auto it = previous.cbegin(); it != previous.cend(); ++it) {
        const auto found = current.constFind(it.key());
        if (found == current.cend())
            removed.append(it.key());
        else if (found.value() != it.value())
            changed.append(it.key());
    }
}

// A running timer is not restarted, as steady changes could then put off the update forever.
// Changes at 0, 200 and 450 ms share the update at 500 ms; one at 600 ms leads to another at 1100
// ms.
void ZrFileSystemWatcher::onDirectoryChanged(const QString &path)
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrFileSystemWatcher::onDirectoryChanged",
           QStringLiteral("onDirectoryChanged: %1"), path);
    // A burst of changes makes one update, at most the settle time after its first change.
    if (!m_settleTimer->isActive())
        startSettleTimer();
}

void ZrFileSystemWatcher::onFileChanged(const QString &path)
{
    // Only logged: `setDirectory()` registers directories alone, and updates come from
    // `onDirectoryChanged()`.
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrFileSystemWatcher::onFileChanged",
           QStringLiteral("onFileChanged: %1"), path);
}

void ZrFileSystemWatcher::onTimeout()
{
    // The snapshot is left untouched, so changes made during a halt add up and come out together
    // afterwards. A file both created and deleted within the halt never shows.
    if (m_haltCounter > 0)
        return;
    FileTimes current
        = GetFileNamesAndModificationDates(m_directory, m_fileFilters, m_ignoreBlockedFiles);
    QStringList added;
    QStringList removed;
    QStringList changed;
    CompareFileNamesAndModificationDates(m_snapshot, current, added, removed, changed);
    // Stored before the signal goes out, so a slot that triggers another update compares with the
    // new state and does not get the same changes again.
    m_snapshot = std::move(current);
    if (added.isEmpty() && removed.isEmpty() && changed.isEmpty())
        return;
    if (s_logger.canLog(ZrLogger::Debug)) {
        for (const QString &name : qAsConst(added))
            ZR_LOG(s_logger, ZrLogger::Debug, "ZrFileSystemWatcher::onTimeout",
                   QStringLiteral("fileAdded: %1"), name);
        for (const QString &name : qAsConst(removed))
            ZR_LOG(s_logger, ZrLogger::Debug, "ZrFileSystemWatcher::onTimeout",
                   QStringLiteral("fileRemoved: %1"), name);
        for (const QString &name : qAsConst(changed))
            ZR_LOG(s_logger, ZrLogger::Debug, "ZrFileSystemWatcher::onTimeout",
                   QStringLiteral("fileChanged: %1"), name);
    }
    emit notifyFilesAddedRemovedOrChanged(added, removed, changed);
}

void ZrFileSystemWatcher::incrementHalt()
{
    ++m_haltCounter;
}

void ZrFileSystemWatcher::decrementHalt(bool updateNow)
{
    // With two halts, ending the first takes the counter from 2 to 1 and nothing happens. The halt
    // that ends last decides with its own flag whether the update is immediate.
    if (--m_haltCounter != 0)
        return;
    if (updateNow) {
        // The update done here covers the pending one.
        m_settleTimer->stop();
        onTimeout();
    } else if (!m_settleTimer->isActive()) {
        // An update follows the halt even when no change arrives.
        startSettleTimer();
    }
}

void ZrFileSystemWatcher::startSettleTimer()
{
    // Without single shot the timer would go on listing the directory every 500 ms.
    m_settleTimer->setSingleShot(true);
    m_settleTimer->start(kSettleTime);
}
