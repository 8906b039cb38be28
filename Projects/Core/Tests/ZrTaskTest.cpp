/*
 * Checks that a ZrTask<int> hands its value or its exception to the steps given to then(), and
 * that they run on the main thread through its event loop. The fixture owns the application object
 * and a Seen record; attach() connects both steps to that record, a test completes the task, and
 * processUntil() or processFor() runs the loop so that queued deliveries can arrive.
 */
#include "ZrTask.h"
#include "ZrTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <stdexcept>
#include <thread>

namespace TaskTests {

class TaskContinuation : public ::testing::Test
{
protected:
    static bool processUntil(const std::function<bool()> &condition)
    {
        return ZrTest::waitUntil(condition, 5000);
    }

    // Lets the main loop run its queued steps for a while (for steps that must not run).
    static void processFor(int ms)
    {
        ZrTest::processEventsFor(ms);
    }

    // Filled by the two steps of attach(). A value whose onValue throws leaves two entries in
    // threads, one from each step.
    struct Seen
    {
        QList<int> values;
        QStringList failures;
        QList<QThread *> threads;
    };

    // The value is recorded before onValue runs, so a callback that throws still leaves its value
    // in seen.values.
    void attach(ZrTask<int> &task, const std::function<void(int)> &onValue = {})
    {
        task.then(
            [this, onValue](int value) {
                seen.values << value;
                seen.threads << QThread::currentThread();
                if (onValue)
                    onValue(value);
            },
            [this](std::exception_ptr exception) {
                seen.threads << QThread::currentThread();
                try {
                    std::rethrow_exception(exception);
                } catch (const std::exception &error) {
                    seen.failures << error.what();
                }
                // Thrown after the failure is recorded: the tests keep running the loop
                // afterwards, so an exception leaving this step must not reach them.
                throw std::logic_error("escapes the failure step");
            });
    }

    Seen seen;
    // QCoreApplication refers to argc and argv for its whole life, so these members have to stay
    // declared before m_application.
    int m_argc = 1;
    char m_name[5] = "test";
    char *m_argv[2] = {m_name, nullptr};
    QCoreApplication m_application {m_argc, m_argv};
};

TEST_F(TaskContinuation, AValueFromAWorkerArrivesOnTheMainThreadOnce)
{
    ZrTask<int> task;
    attach(task);
    std::thread worker([task]() mutable {
        EXPECT_TRUE(task.setValue(7));
        EXPECT_FALSE(task.setValue(8));
        EXPECT_FALSE(task.setException(std::make_exception_ptr(std::runtime_error("late"))));
    });
    worker.join();
    // The worker has finished but the loop has not run yet, so a value seen here would have been
    // delivered on the wrong thread.
    EXPECT_TRUE(seen.values.isEmpty());
    ASSERT_TRUE(processUntil([&] { return !seen.values.isEmpty(); }));
    // Gives a wrong second delivery of 8 or "late" time to show up.
    processFor(30);
    EXPECT_EQ(seen.values, QList<int>({7}));
    EXPECT_TRUE(seen.failures.isEmpty());
    EXPECT_EQ(seen.threads.value(0), m_application.thread());
}

TEST_F(TaskContinuation, FailuresAndThrowingArrivalsReachTheFailureStep)
{
    {
        // Completed before the steps are attached; the task value itself goes away.
        ZrTask<int> task;
        task.setException(std::make_exception_ptr(std::runtime_error("store offline")));
        attach(task);
    }
    ASSERT_TRUE(processUntil([&] { return seen.failures.size() == 1; }));
    EXPECT_EQ(seen.failures.value(0), "store offline");

    ZrTask<int> throwing;
    attach(throwing, [](int) { throw std::runtime_error("cannot show"); });
    throwing.setValue(1);
    ASSERT_TRUE(processUntil([&] { return seen.failures.size() == 2; }));
    EXPECT_EQ(seen.failures.value(1), "cannot show");
    EXPECT_EQ(seen.values, QList<int>({1}));
}

TEST_F(TaskContinuation, ACancelledTokenDropsEveryDelivery)
{
    ZrTask<int> task;
    attach(task);
    task.token()->cancel();
    task.setValue(3);

    // The arrival cancels the token: its failure is dropped too.
    ZrTask<int> second;
    attach(second, [&second](int) {
        second.token()->cancel();
        throw std::runtime_error("dropped");
    });
    second.setValue(4);
    // 3 was set before 4, so it would have had its turn in the loop too.
    ASSERT_TRUE(processUntil([&] { return seen.values.size() == 1; }));
    processFor(50);
    EXPECT_EQ(seen.values, QList<int>({4}));
    EXPECT_TRUE(seen.failures.isEmpty());
}

} // namespace TaskTests
