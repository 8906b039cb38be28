#include "ZrAsyncRun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <chrono>
#include <forward_list>
#include <future>

class ZrAsyncRun::Private
{
public:
    std::forward_list<std::function<void()>> tasks;
    std::forward_list<std::function<void()>> timeoutHandlers;
    int timeout = -1;
};

namespace {

void append(std::forward_list<std::function<void()>> &list, std::function<void()> &&function)
{
    auto last = list.before_begin();
    for (auto it = list.begin(); it != list.end(); ++it)
        last = it;
    list.insert_after(last, std::move(function));
}

} // namespace

ZrAsyncRun::ZrAsyncRun()
    : d(std::make_unique<Private>())
{
}

ZrAsyncRun::~ZrAsyncRun() = default;

void ZrAsyncRun::addTask(std::function<void()> task)
{
    append(d->tasks, std::move(task));
}

void ZrAsyncRun::addTimeout(std::function<void()> handler)
{
    append(d->timeoutHandlers, std::move(handler));
}

void ZrAsyncRun::setTimeout(int milliseconds)
{
    d->timeout = milliseconds;
}

int ZrAsyncRun::timeout() const
{
    return d->timeout;
}

void ZrAsyncRun::exec()
{
    constexpr std::chrono::milliseconds pollInterval(10);

    // A monotonic clock, so that a change of the system time neither fires nor delays the
    // time-out.
    QElapsedTimer elapsed;
    elapsed.start();

    const auto &tasks = d->tasks;
    // The future of std::async waits for the worker when it is destroyed, so the worker has
    // ended whenever this function is left, also by an exception of a time-out handler.
    std::future<void> worker = std::async(std::launch::async, [&tasks] {
        for (const std::function<void()> &task : tasks)
            task();
    });

    while (worker.wait_for(pollInterval) == std::future_status::timeout) {
        // Read anew in every pass: an event handler may change the time-out meanwhile.
        const int timeout = d->timeout;
        if (timeout != -1 && qint64(elapsed.elapsed()) >= qint64(timeout)) {
            for (const std::function<void()> &handler : d->timeoutHandlers)
                handler();
            break;
        }
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

    // Waits for the worker and throws again what a task threw.
    worker.get();
}

QSharedPointer<ZrAsyncRun> ZrAsyncRun::doAsync(std::function<void()> task)
{
    QSharedPointer<ZrAsyncRun> runner(new ZrAsyncRun);
    runner->addTask(std::move(task));
    return runner;
}
