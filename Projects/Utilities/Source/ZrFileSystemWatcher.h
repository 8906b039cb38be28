#pragma once

#include "ZrUtilitiesExport.h"

#include "ZrFileSystemWatcherHalt.h"

#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QFileSystemWatcher;
class QTimer;

// Watches one directory, not recursively, and reports in batches which files appeared,
// disappeared or got a new modification time. QFileSystemWatcher only says that the directory
// changed; 500 ms after the first change the directory is listed again and compared with the
// previous listing by name and modification time. inotify's directory watch hears files created,
// removed, renamed and touched, not a write alone: that shows with the next update. With blocked
// files ignored, a file that another process holds open is left out of the listing; each update
// then scans /proc once per listed file. Made only by Create, owned by shared pointers, destroyed
// with deleteLater; runs on its thread's event loop.
class ZRUTILITIES_EXPORT ZrFileSystemWatcher
    : public QObject,
      public std::enable_shared_from_this<ZrFileSystemWatcher>
{
    Q_OBJECT

public:
    using FileTimes = QHash<QString, QDateTime>;

    static std::shared_ptr<ZrFileSystemWatcher> Create();
    ~ZrFileSystemWatcher() override;

    // Throws std::bad_weak_ptr once no shared pointer owns the watcher.
    std::shared_ptr<ZrFileSystemWatcher> getPtr();
    ZrFileSystemWatcherHalt halt();

    const QDir &getDirectory() const { return m_directory; }
    // A directory that does not exist leaves the watcher watching nothing, with its old
    // directory and snapshot.
    void setDirectory(const QDir &directory);

    const QStringList &getFileFilters() const { return m_fileFilters; }
    bool setFileFilters(const QStringList &filters);
    bool getIgnoreBlockedFiles() const { return m_ignoreBlockedFiles; }
    bool setIgnoreBlockedFiles(bool ignoreBlockedFiles);

    // The next update reports every listed file as added.
    void triggerOnExistingFilesInDirectory();

    static FileTimes GetFileNamesAndModificationDates(const QDir &directory,
                                                      const QStringList &nameFilters,
                                                      bool ignoreBlockedFiles);
    // Appends to the three lists; they are not cleared first.
    static void CompareFileNamesAndModificationDates(const FileTimes &previous,
                                                     const FileTimes &current, QStringList &added,
                                                     QStringList &removed, QStringList &changed);

signals:
    void notifyFilesAddedRemovedOrChanged(const QStringList &filesAdded,
                                          const QStringList &filesRemoved,
                                          const QStringList &filesChanged);

private slots:
    void onDirectoryChanged(const QString &path);
    void onFileChanged(const QString &path);
    void onTimeout();

private:
    friend class ZrFileSystemWatcherHalt;

    ZrFileSystemWatcher();
    void incrementHalt();
    void decrementHalt(bool updateNow);
    void startSettleTimer();

    QFileSystemWatcher *m_systemWatcher;
    QTimer *m_settleTimer;
    QDir m_directory;
    QStringList m_fileFilters;
    FileTimes m_snapshot;
    bool m_ignoreBlockedFiles = false;
    int m_haltCounter = 0;
};
