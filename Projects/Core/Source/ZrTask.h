#pragma once

#include "ZrTaskCancelationToken.h"
#include "ZrTaskMainThreadExecutor.h"

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>

// An asynchronous result of T: a producer completes it once, from any thread, with a value or an
// exception; the consumer attaches an arrival and a failure step that run through a main-thread
// executor and are dropped when the task's token is cancelled by then. Copies share one state;
// dropping them does not cancel the task (only the token does).
template <typename T>
class ZrTask
{
public:
    using Arrival = std::function<void(T)>;
    using Failure = std::function<void(std::exception_ptr)>;

    explicit ZrTask(std::shared_ptr<ZrTaskCancelationToken> token = std::make_shared<ZrTaskCancelationToken>())
        : m_state(std::make_shared<State>())
    {
        m_state->token = token ? std::move(token) : std::make_shared<ZrTaskCancelationToken>();
    }

    std::shared_ptr<ZrTaskCancelationToken> token() const { return m_state->token; }

    // The first completion wins; later ones return false.
    bool setValue(T value)
    {
        std::unique_lock<std::mutex> lock(m_state->mutex);
        if (m_state->completed)
            return false;
        m_state->value.emplace(std::move(value));
        m_state->completed = true;
        deliver(lock);
        return true;
    }

    bool setException(std::exception_ptr exception)
    {
        std::unique_lock<std::mutex> lock(m_state->mutex);
        if (m_state->completed)
            return false;
        m_state->exception = exception ? exception : std::make_exception_ptr(std::runtime_error("Task failed"));
        m_state->completed = true;
        deliver(lock);
        return true;
    }

    // An exception escaping the arrival step is handed to the failure step, queued again under the
    // same token; one escaping the failure step is discarded. Attach once.
    void then(Arrival arrival, Failure failure)
    {
        std::unique_lock<std::mutex> lock(m_state->mutex);
        m_state->arrival = std::move(arrival);
        m_state->failure = std::move(failure);
        m_state->attached = true;
        deliver(lock);
    }

private:
    struct State
    {
        std::mutex mutex;
        std::shared_ptr<ZrTaskCancelationToken> token;
        std::optional<T> value;
        std::exception_ptr exception;
        bool completed = false;
        bool attached = false;
        bool delivered = false;
        Arrival arrival;
        Failure failure;
    };

    static void runFailure(const Failure &failure, std::exception_ptr exception)
    {
        try {
            if (failure)
                failure(exception);
        } catch (...) {
        }
    }

    // Queues the step once both the result and the steps are there.
    void deliver(std::unique_lock<std::mutex> &lock)
    {
        State &state = *m_state;
        if (!state.completed || !state.attached || state.delivered)
            return;
        state.delivered = true;
        const ZrTaskMainThreadExecutor executor(state.token);
        Failure failure = state.failure;
        if (state.exception) {
            std::exception_ptr exception = state.exception;
            lock.unlock();
            executor.execute([failure, exception] { runFailure(failure, exception); });
            return;
        }
        Arrival arrival = state.arrival;
        auto value = std::make_shared<T>(std::move(*state.value));
        state.value.reset();
        lock.unlock();
        executor.execute([executor, arrival, failure, value] {
            try {
                arrival(std::move(*value));
            } catch (...) {
                std::exception_ptr exception = std::current_exception();
                executor.execute([failure, exception] { runFailure(failure, exception); });
            }
        });
    }

    std::shared_ptr<State> m_state;
};
