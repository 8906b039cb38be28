/*
 * Runs an indexed job on a fixed set of threads, coordinated by one bit per worker in a busy mask.
 * The calling thread sets all the bits and wakes the workers; each worker clears its own bit when
 * it has nothing left to do, and the one that brings the mask to zero wakes the caller. Starting,
 * running a job and stopping all use this same handshake, and the control mutex lets only one of
 * them proceed at a time. A job needs a successful start first.
 */
#include "ZrParallelTaskExecutor.h"

#include <QThread>

#include <algorithm>
#include <utility>

// Initialisation of a local static is thread-safe, so concurrent first calls get the same object.
// The caller does not own it.
ZrParallelTaskExecutor *ZrParallelTaskExecutor::instance()
{
    static ZrParallelTaskExecutor executor;
    return &executor;
}

ZrParallelTaskExecutor::ZrParallelTaskExecutor() = default;

// Destroying a std::thread that is still joinable terminates the program, so the workers are
// joined here first.
ZrParallelTaskExecutor::~ZrParallelTaskExecutor()
{
    stop();
}

// Returns false if the pool is not stopped. A count of 0 asks for the machine's ideal thread
// count.
bool ZrParallelTaskExecutor::start(unsigned int threadCount)
{
    if (threadCount == 0)
        threadCount = static_cast<unsigned int>(QThread::idealThreadCount());
    // 32 is the limit because each worker needs its own bit in the 32-bit busy mask.
    threadCount = std::clamp(threadCount, 1u, 32u);

    std::lock_guard<std::mutex> control(m_controlMutex);
    if (m_state.load() != Stopped)
        return false;

    m_state.store(Starting);
    // Four workers give (1 << 4) - 1 = 0xF. 32 is handled apart because shifting a 32-bit value by
    // 32 is undefined.
    m_allWorkersMask = threadCount == 32 ? 0xFFFFFFFFu : (1u << threadCount) - 1u;
    m_busyMask.store(m_allWorkersMask);
    m_workers.reserve(threadCount);
    try {
        for (unsigned int worker = 0; worker < threadCount; ++worker)
            m_workers.emplace_back(&ZrParallelTaskExecutor::threadRun, this, worker);
    } catch (...) {
        // Workers already running leave once they see the stop; nothing stays joinable.
        m_state.store(Stopping);
        m_busyMask.store(m_allWorkersMask);
        signalThreadsNotIdle();
        joinWorkers();
        m_state.store(Stopped);
        throw;
    }
    m_threadCount.store(threadCount);
    // Each new worker clears its bit once on entry. Without this wait, a late starter could clear
    // the bit that the first job had just set, and so miss that job.
    waitForThreadsIdle();
    m_state.store(Started);
    return true;
}

bool ZrParallelTaskExecutor::stop()
{
    std::lock_guard<std::mutex> control(m_controlMutex);
    if (m_state.load() != Started)
        return false;

    // The state changes before the mask. The other way round, a worker could wake, clear its bit,
    // still see Started and go back to waiting, and the join would never end.
    m_state.store(Stopping);
    m_busyMask.store(m_allWorkersMask);
    signalThreadsNotIdle();
    joinWorkers();
    m_state.store(Stopped);
    return true;
}

// Returns false only when the job is refused; a job that a task ended early still returns true.
// The control mutex is held until the job is over, so a task must not call execute, start or stop:
// it would wait for itself.
bool ZrParallelTaskExecutor::execute(unsigned int count, unsigned int chunkSize, const Task &task)
{
    std::lock_guard<std::mutex> control(m_controlMutex);
    if (count == 0 || chunkSize == 0 || !task || m_state.load() != Started)
        return false;

    // The job is in place before any worker can see its busy bit set.
    m_nextIndex.store(0);
    // Only the pointer is kept. That is enough because this call does not return before the last
    // worker has finished with the task.
    m_task = &task;
    m_itemCount = count;
    m_chunkSize = chunkSize;
    m_busyMask.store(m_allWorkersMask);

    signalThreadsNotIdle();
    waitForThreadsIdle();

    m_nextIndex.store(0);
    // A null task makes the wake-up sent by stop pass through threadRun without running anything.
    m_task = nullptr;
    m_itemCount = 0;
    m_chunkSize = 0;

    std::exception_ptr failure;
    {
        std::lock_guard<std::mutex> idle(m_idleMutex);
        failure = std::exchange(m_firstException, nullptr);
    }
    if (failure)
        std::rethrow_exception(failure);
    return true;
}

unsigned int ZrParallelTaskExecutor::getThreadCount() const
{
    return m_threadCount.load();
}

bool ZrParallelTaskExecutor::started() const
{
    const int state = m_state.load();
    return state == Starting || state == Started;
}

bool ZrParallelTaskExecutor::stopped() const
{
    const int state = m_state.load();
    return state == Stopped || state == Stopping;
}

void ZrParallelTaskExecutor::threadRun(unsigned int worker)
{
    // Each round reports idle first, then checks for a stop, then sleeps until the worker's bit is
    // set again.
    for (;;) {
        signalThreadIdle(worker);
        if (stopped())
            return;
        waitForThreadNotIdle(worker);
        if (m_task)
            runChunks(worker);
    }
}

void ZrParallelTaskExecutor::runChunks(unsigned int worker)
{
    const Task &task = *m_task;
    const uint64_t count = m_itemCount;
    const uint64_t chunkSize = m_chunkSize;
    try {
        for (;;) {
            // The atomic add hands out each range once. With count 10 and chunkSize 4 the workers
            // get 0-3, 4-7 and 8-9, and the next add returns 12, which ends the loop.
            const uint64_t first = m_nextIndex.fetch_add(chunkSize, std::memory_order_relaxed);
            if (first >= count)
                return;
            const uint64_t last = std::min(first + chunkSize, count);
            for (uint64_t index = first; index < last; ++index) {
                if (!task(static_cast<unsigned int>(index), worker)) {
                    // Moving the counter to the end stops new chunks only; other workers still
                    // finish the chunk they hold.
                    m_nextIndex.store(count, std::memory_order_relaxed);
                    return;
                }
            }
        }
    } catch (...) {
        // An exception must not leave the thread: the job ends as if the task returned false.
        m_nextIndex.store(count, std::memory_order_relaxed);
        std::lock_guard<std::mutex> idle(m_idleMutex);
        if (!m_firstException)
            m_firstException = std::current_exception();
    }
}

uint32_t ZrParallelTaskExecutor::setThreadIdle(unsigned int worker)
{
    const uint32_t bit = 1u << (worker % 32u);
    uint32_t mask = m_busyMask.load();
    // A failed exchange reloads mask, so the result is based on the value actually replaced. From
    // 0b101, worker 2 leaves 0b001 and worker 0 then leaves 0, so exactly one worker sees zero.
    while (!m_busyMask.compare_exchange_weak(mask, mask & ~bit)) { }
    return mask & ~bit;
}

void ZrParallelTaskExecutor::signalThreadIdle(unsigned int worker)
{
    // The caller waits for all workers: only the last one to go idle wakes it.
    if (setThreadIdle(worker) != 0)
        return;
    // Passing through the mutex orders the change before a waiter's test of it; notifying
    // after leaving it spares the woken thread from blocking on it at once.
    {
        std::lock_guard<std::mutex> idle(m_idleMutex);
    }
    m_idleCondition.notify_one();
}

void ZrParallelTaskExecutor::signalThreadsNotIdle()
{
    {
        std::lock_guard<std::mutex> idle(m_idleMutex);
    }
    m_wakeCondition.notify_all();
}

void ZrParallelTaskExecutor::waitForThreadNotIdle(unsigned int worker)
{
    std::unique_lock<std::mutex> idle(m_idleMutex);
    // The test covers spurious wake-ups and a bit that was set before the wait began.
    m_wakeCondition.wait(idle, [this, worker] { return isThreadActive(worker); });
}

void ZrParallelTaskExecutor::waitForThreadsIdle()
{
    std::unique_lock<std::mutex> idle(m_idleMutex);
    m_idleCondition.wait(idle, [this] { return m_busyMask.load() == 0; });
}

bool ZrParallelTaskExecutor::isThreadActive(unsigned int worker) const
{
    return (m_busyMask.load() >> (worker % 32u)) & 1u;
}

// The workers must already have been told to stop and been woken, otherwise join blocks.
void ZrParallelTaskExecutor::joinWorkers()
{
    for (std::thread &worker : m_workers)
        worker.join();
    m_workers.clear();
    m_allWorkersMask = 0;
    m_threadCount.store(0);
}
