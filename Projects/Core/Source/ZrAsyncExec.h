#pragma once

#include "ZrCoreExport.h"

#include <QThread>

#include <exception>
#include <type_traits>
#include <utility>

// Starts the thread and returns when it has finished; meanwhile the calling thread keeps
// processing its events in a nested event loop.
ZRCORE_EXPORT void ZrAsyncExecImpl(QThread &thread);

// Runs the callable on a thread of its own while the calling thread keeps handling events, and
// throws what the callable threw again on the calling thread once that thread has finished.
template <typename Callable>
void ZrAsyncExec(Callable &&callable)
{
    class Thread : public QThread
    {
    public:
        explicit Thread(std::decay_t<Callable> &&work)
            : callable(std::move(work))
        {
        }

        std::decay_t<Callable> callable;
        std::exception_ptr exception;

    protected:
        void run() override
        {
            try {
                callable();
            } catch (...) {
                exception = std::current_exception();
            }
        }
    };

    Thread thread(std::decay_t<Callable>(std::forward<Callable>(callable)));
    ZrAsyncExecImpl(thread);
    if (thread.exception)
        std::rethrow_exception(thread.exception);
}
