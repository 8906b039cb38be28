#include "ZrTestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <ctime>

namespace {

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "ZrTestSupportTests";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QApplication(argc, argv);
}

// CPU time of this thread in milliseconds.
qint64 threadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

} // namespace

TEST(ZrWaitTest, EndsOnTheConditionWhetherAnEventOrAnotherThreadMakesIt)
{
    ensureApplication();
    bool timerFired = false;
    QTimer::singleShot(50, [&] { timerFired = true; });
    EXPECT_TRUE(ZrTest::waitUntil([&] { return timerFired; }, 10000));

    // Set without an event: the wait still looks again on its own.
    std::atomic<bool> flag {false};
    std::unique_ptr<QThread> setter(QThread::create([&] {
        QThread::msleep(50);
        flag = true;
    }));
    setter->start();
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_TRUE(ZrTest::waitUntil([&] { return flag.load(); }, 10000));
    EXPECT_LT(elapsed.elapsed(), 5000);
    setter->wait();
}

TEST(ZrWaitTest, AWaitThatRunsOutSleepsInsteadOfSpinning)
{
    ensureApplication();
    const qint64 cpuBefore = threadCpuMs();
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_FALSE(ZrTest::waitUntil([] { return false; }, 600));
    ZrTest::processEventsFor(600);
    const qint64 wall = elapsed.elapsed();
    const qint64 cpu = threadCpuMs() - cpuBefore;
    EXPECT_GE(wall, 1200);
    // A spinning wait burns about its whole time; a sleeping one a small part of it.
    EXPECT_LT(cpu, wall / 3) << "CPU " << cpu << " ms in " << wall << " ms of waiting";
}
