/*
 * Hides a callable of any type behind a small virtual interface owned by a unique_ptr, so moving a
 * task hands over the pointer and leaves the source empty.
 */
#pragma once

#include <memory>
#include <type_traits>
#include <utility>

// A move-only callable without arguments or result; unlike std::function it also holds
// callables that cannot be copied (lambdas owning a unique_ptr or a promise).
class ZrUniqueTask
{
public:
    ZrUniqueTask() = default;

    // The condition keeps this template from taking another ZrUniqueTask, which would wrap a task
    // inside a task instead of moving it.
    template <typename Callable,
              typename = std::enable_if_t<!std::is_same_v<std::decay_t<Callable>, ZrUniqueTask>>>
    ZrUniqueTask(Callable &&callable)
        : m_callable(std::make_unique<Holder<std::decay_t<Callable>>>(
              std::forward<Callable>(callable)))
    {
    }

    ZrUniqueTask(ZrUniqueTask &&) noexcept = default;
    ZrUniqueTask &operator=(ZrUniqueTask &&) noexcept = default;
    ZrUniqueTask(const ZrUniqueTask &) = delete;
    ZrUniqueTask &operator=(const ZrUniqueTask &) = delete;

    explicit operator bool() const { return m_callable != nullptr; }
    // The task must not be empty; test it with operator bool first. The callable stays, so it can
    // be called again.
    void operator()() { m_callable->call(); }

private:
    struct Callable
    {
        virtual ~Callable() = default;
        virtual void call() = 0;
    };

    template <typename Function>
    struct Holder : Callable
    {
        explicit Holder(Function &&function) : function(std::move(function)) {}
        explicit Holder(const Function &function) : function(function) {}
        void call() override { function(); }
        Function function;
    };

    std::unique_ptr<Callable> m_callable;
};
