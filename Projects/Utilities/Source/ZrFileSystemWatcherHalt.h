#pragma once

#include "ZrUtilitiesExport.h"

#include <memory>

class ZrFileSystemWatcher;

// Suspends a watcher's reports while it lives; each halt holds one count of the watcher's halt
// counter. Holds the watcher only weakly: a halt that outlives its watcher does nothing.
class ZRUTILITIES_EXPORT ZrFileSystemWatcherHalt
{
public:
    // With null, a halt of no watcher. Throws std::bad_weak_ptr for a watcher no shared pointer
    // owns.
    explicit ZrFileSystemWatcherHalt(ZrFileSystemWatcher *watcher);
    ZrFileSystemWatcherHalt(ZrFileSystemWatcherHalt &&other) noexcept;
    ZrFileSystemWatcherHalt &operator=(ZrFileSystemWatcherHalt &&other);
    ~ZrFileSystemWatcherHalt();
    ZrFileSystemWatcherHalt(const ZrFileSystemWatcherHalt &) = delete;
    ZrFileSystemWatcherHalt &operator=(const ZrFileSystemWatcherHalt &) = delete;

    std::shared_ptr<ZrFileSystemWatcher> getFileWatcher() const;
    // True: the watcher updates at once when its last halt ends, within that call.
    void setUpdateNow(bool updateNow) { m_updateNow = updateNow; }

private:
    void release();

    std::weak_ptr<ZrFileSystemWatcher> m_watcher;
    bool m_updateNow = false;
};
