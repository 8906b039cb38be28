#pragma once

#include "ZrUtilitiesExport.h"

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A process-wide pool of up to 32 worker threads that runs one indexed job at a time. Workers
// take chunks of indices from a shared counter; the caller of execute() blocks until every
// worker is idle again. Made on first use, destroyed (and stopped) at process exit.
class ZRUTILITIES_EXPORT ZrParallelTaskExecutor : public QObject
{
    Q_OBJECT

public:
    // (index, worker number); false ends the handing-out of further chunks.
    using Task = std::function<bool(unsigned int, unsigned int)>;

    static ZrParallelTaskExecutor *instance();

    bool start(unsigned int threadCount);
    bool stop();
    // Rethrows the first exception a task threw, once every worker is idle again.
    bool execute(unsigned int count, unsigned int chunkSize, const Task &task);

    unsigned int getThreadCount() const;
    bool started() const;
    bool stopped() const;

private:
    enum State : int { Stopped = 0, Starting = 1, Started = 2, Stopping = 3 };

    ZrParallelTaskExecutor();
    ~ZrParallelTaskExecutor() override;

    void threadRun(unsigned int worker);
    void runChunks(unsigned int worker);
    uint32_t setThreadIdle(unsigned int worker); // the busy mask left
    void signalThreadIdle(unsigned int worker);
    void signalThreadsNotIdle();
    void waitForThreadNotIdle(unsigned int worker);
    void waitForThreadsIdle();
    bool isThreadActive(unsigned int worker) const;
    void joinWorkers();

    std::vector<std::thread> m_workers;
    std::atomic<uint32_t> m_busyMask{0};
    // 64 bits wide: it grows past the item count by up to one chunk per worker.
    std::atomic<uint64_t> m_nextIndex{0};
    std::mutex m_controlMutex;
    std::mutex m_idleMutex;
    std::condition_variable m_idleCondition;
    std::condition_variable m_wakeCondition;
    const Task *m_task = nullptr;
    unsigned int m_itemCount = 0;
    unsigned int m_chunkSize = 0;
    uint32_t m_allWorkersMask = 0;
    std::atomic<int> m_state{Stopped};
    std::atomic<unsigned int> m_threadCount{0};
    std::exception_ptr m_firstException; // guarded by m_idleMutex
};
