#pragma once

#include "ZrCoreExport.h"

#include <QSharedPointer>

#include <functional>
#include <memory>

// Runs its tasks one after another on another thread while the calling thread keeps processing
// its events every 10 ms; an optional time-out calls the time-out handlers once (the tasks
// still run to their end).
class ZRCORE_EXPORT ZrAsyncRun
{
public:
    ZrAsyncRun();
    virtual ~ZrAsyncRun();

    ZrAsyncRun(const ZrAsyncRun &) = delete;
    ZrAsyncRun &operator=(const ZrAsyncRun &) = delete;

    void addTask(std::function<void()> task);
    void addTimeout(std::function<void()> handler);

    // Milliseconds; -1 for none.
    void setTimeout(int milliseconds);
    int timeout() const;

    // Runs every task and returns when the last one has returned. An exception of a task ends
    // the run (later tasks do not run) and is thrown again here once the worker has ended; an
    // exception of a time-out handler leaves at once, after the worker has ended.
    void exec();

    // A new runner holding the task; nothing is started before exec.
    static QSharedPointer<ZrAsyncRun> doAsync(std::function<void()> task);

private:
    class Private;
    std::unique_ptr<Private> d;
};
