/*
 * Ties one count of a watcher's halt counter to the life of an object. The constructor raises the
 * counter, moving hands the count over without touching the counter, and `release()` gives it back
 * at most once.
 */
#include "ZrFileSystemWatcherHalt.h"

#include "ZrFileSystemWatcher.h"

ZrFileSystemWatcherHalt::ZrFileSystemWatcherHalt(ZrFileSystemWatcher *watcher)
{
    if (!watcher)
        return;
    // `getPtr()` may throw, so it comes before the increment; otherwise a count would be left that
    // no destructor gives back.
    m_watcher = watcher->getPtr();
    watcher->incrementHalt();
}

// The source is left without a watcher, so its destructor lowers nothing.
ZrFileSystemWatcherHalt::ZrFileSystemWatcherHalt(ZrFileSystemWatcherHalt &&other) noexcept
    : m_watcher(std::move(other.m_watcher))
    , m_updateNow(other.m_updateNow)
{
    other.m_watcher.reset();
    other.m_updateNow = false;
}

ZrFileSystemWatcherHalt &ZrFileSystemWatcherHalt::operator=(ZrFileSystemWatcherHalt &&other)
{
    if (this == &other)
        return *this;
    // The target's own count goes first, also when both halt the same watcher: the source's
    // count is the one that lives on.
    release();
    m_watcher = std::move(other.m_watcher);
    m_updateNow = other.m_updateNow;
    other.m_watcher.reset();
    other.m_updateNow = false;
    return *this;
}

ZrFileSystemWatcherHalt::~ZrFileSystemWatcherHalt()
{
    release();
}

std::shared_ptr<ZrFileSystemWatcher> ZrFileSystemWatcherHalt::getFileWatcher() const
{
    return m_watcher.lock();
}

void ZrFileSystemWatcherHalt::release()
{
    // The strong pointer keeps the watcher alive through `decrementHalt()`, whose update may run
    // slots that drop the last other owner.
    const std::shared_ptr<ZrFileSystemWatcher> watcher = m_watcher.lock();
    m_watcher.reset();
    if (watcher)
        watcher->decrementHalt(m_updateNow);
}
