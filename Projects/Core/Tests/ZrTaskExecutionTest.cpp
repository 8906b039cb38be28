/*
 * Checks how tasks travel from a calling thread to the main thread, how a shared token stops them,
 * and how progress signals pass from a notifying object to the one bound to it. The fixture
 * creates a QCoreApplication in the test's own thread, which makes that the main thread. No event
 * loop runs there, so posted work is carried out only while processUntil() is waiting. Tasks
 * report through a shared Outcome, and a weak pointer shows when the task object itself has been
 * destroyed.
 */
#include "ZrTaskCancelationToken.h"
#include "ZrTestSupport.h"
#include "ZrTaskMainThreadExecutor.h"
#include "ZrTaskNotifiableProgress.h"
#include "ZrTaskNotifyingProgress.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>

#include <functional>
#include <memory>
#include <thread>

namespace {

class TaskExecution : public ::testing::Test
{
protected:
    // Runs the main thread's posted calls and deferred deletions until the condition holds.
    static bool processUntil(const std::function<bool()> &condition)
    {
        // Gives up after 5000 ms and returns false, so a lost task fails the test instead of
        // hanging it.
        return ZrTest::waitUntil(
            [&] {
                // Deferred deletions have to be requested explicitly, because ordinary event
                // processing outside an event loop leaves them pending.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return condition();
            },
            5000);
    }

    // QCoreApplication keeps references to argc and argv, so these members are declared before it
    // and thus outlive it.
    int m_argc = 1;
    char m_name[5] = "test";
    char *m_argv[2] = {m_name, nullptr};
    QCoreApplication m_application {m_argc, m_argv};
};

// Shared between task and test, so it can still be read after the task object is gone. The thread
// stays null until the task runs.
struct Outcome
{
    bool ran = false;
    QThread *thread = nullptr;
};

// A move-only task that records where it ran; the sentinel dies with the task object.
auto recordingTask(const std::shared_ptr<Outcome> &outcome, std::weak_ptr<int> &sentinelWatch)
{
    // The unique_ptr makes the lambda impossible to copy, so an executor that needs a copy of its
    // task would not compile.
    auto sentinel = std::make_unique<std::shared_ptr<int>>(std::make_shared<int>(0));
    // The weak pointer does not keep the sentinel alive; it expires when the lambda, the last
    // owner, is destroyed.
    sentinelWatch = *sentinel;
    return [outcome, sentinel = std::move(sentinel)] {
        outcome->ran = true;
        outcome->thread = QThread::currentThread();
    };
}

} // namespace

TEST(ZrTaskCancelationToken, StartsUncancelledAndCancelIsIdempotent)
{
    ZrTaskCancelationToken token;
    EXPECT_FALSE(token.isCanceled());
    token.cancel();
    token.cancel();
    EXPECT_TRUE(token.isCanceled());
}

TEST_F(TaskExecution, TaskScheduledFromAWorkerThreadRunsOnTheMainThreadAndItsCarrierGoes)
{
    const ZrTaskMainThreadExecutor executor(std::make_shared<ZrTaskCancelationToken>());
    auto outcome = std::make_shared<Outcome>();
    std::weak_ptr<int> sentinel;
    std::thread worker([&] { executor.execute(recordingTask(outcome, sentinel)); });
    worker.join();

    // The worker has finished, so execute() has returned, yet the task has only been posted.
    EXPECT_FALSE(outcome->ran);
    // Waiting for the sentinel rather than for ran also proves that the task object is freed after
    // its run.
    EXPECT_TRUE(processUntil([&] { return sentinel.expired(); }));
    EXPECT_TRUE(outcome->ran);
    EXPECT_EQ(outcome->thread, m_application.thread());
}

TEST_F(TaskExecution, CancelledTokenSkipsTheTaskForEveryExecutorSharingItButStillFreesIt)
{
    auto token = std::make_shared<ZrTaskCancelationToken>();
    const ZrTaskMainThreadExecutor first(token);
    const ZrTaskMainThreadExecutor second(token);
    // Calling the executor returns the very token it was given, or null if it had none.
    EXPECT_EQ(first(), token);
    EXPECT_EQ(second(), token);

    auto outcome = std::make_shared<Outcome>();
    std::weak_ptr<int> firstSentinel;
    std::weak_ptr<int> secondSentinel;
    first.execute(recordingTask(outcome, firstSentinel));
    second.execute(recordingTask(outcome, secondSentinel));
    // Cancelling after both tasks were posted shows that the token is looked at when a task is
    // due, not just when it is scheduled.
    first()->cancel();

    EXPECT_TRUE(second()->isCanceled());
    // A skipped task leaves ran at false, so its destruction is the only event to wait for.
    EXPECT_TRUE(processUntil([&] { return firstSentinel.expired() && secondSentinel.expired(); }));
    EXPECT_FALSE(outcome->ran);
}

TEST_F(TaskExecution, ExecutorWithoutTokenNeverCancels)
{
    const ZrTaskMainThreadExecutor executor(nullptr);
    EXPECT_EQ(executor(), nullptr);
    auto outcome = std::make_shared<Outcome>();
    std::weak_ptr<int> sentinel;
    executor.execute(recordingTask(outcome, sentinel));
    EXPECT_TRUE(processUntil([&] { return sentinel.expired(); }));
    EXPECT_TRUE(outcome->ran);
}

TEST(ZrTaskMainThreadExecutor, WithoutApplicationTheTaskIsDroppedAtOnce)
{
    // This test does without the fixture because it needs a process with no application object.
    if (QCoreApplication::instance())
        GTEST_SKIP() << "an application object outlives another test";
    const ZrTaskMainThreadExecutor executor(std::make_shared<ZrTaskCancelationToken>());
    auto outcome = std::make_shared<Outcome>();
    std::weak_ptr<int> sentinel;
    executor.execute(recordingTask(outcome, sentinel));
    // Expired straight after the call: with no main thread to post to, nothing is kept back for
    // later.
    EXPECT_TRUE(sentinel.expired());
    EXPECT_FALSE(outcome->ran);
}

TEST_F(TaskExecution, BoundProgressRepeatsEverySignalOncePerBinding)
{
    ZrTaskNotifyingProgress notifying;
    ZrTaskNotifiableProgress notifiable;
    notifiable.bindTo(&notifying);

    // The spies must exist before the first signal, since they record only what is emitted after
    // their creation.
    QSignalSpy notified(&notifiable, &ZrTaskNotifiableProgress::notified);
    QSignalSpy totalSteps(&notifiable, &ZrTaskNotifiableProgress::totalStepsChanged);
    QSignalSpy nextStep(&notifiable, &ZrTaskNotifiableProgress::movedToNextStep);
    QSignalSpy notifiedMinor(&notifiable, &ZrTaskNotifiableProgress::notifiedMinor);
    QSignalSpy totalMinorSteps(&notifiable, &ZrTaskNotifiableProgress::totalMinorStepsChanged);
    QSignalSpy nextMinorStep(&notifiable, &ZrTaskNotifiableProgress::movedToNextMinorStep);
    QSignalSpy finished(&notifiable, &ZrTaskNotifiableProgress::finished);

    notifying.notify("major");
    notifying.setTotalSteps(4);
    notifying.nextStep();
    notifying.notifyMinor("minor");
    notifying.setTotalMinorSteps(9);
    notifying.nextMinorStep();
    notifying.finish();

    // The first value(0) picks the first emission, the second its first argument. Both give a
    // default when out of range, so a lost signal fails the comparison instead of crashing.
    EXPECT_EQ(notified.value(0).value(0).toString(), "major");
    EXPECT_EQ(totalSteps.value(0).value(0).toInt(), 4);
    EXPECT_EQ(nextStep.count(), 1);
    EXPECT_EQ(notifiedMinor.value(0).value(0).toString(), "minor");
    EXPECT_EQ(totalMinorSteps.value(0).value(0).toInt(), 9);
    EXPECT_EQ(nextMinorStep.count(), 1);
    EXPECT_EQ(finished.count(), 1);

    // A second binding adds to the first instead of replacing it, so one finish() now arrives
    // twice: 1 + 2 = 3.
    notifiable.bindTo(&notifying);
    notifying.finish();
    EXPECT_EQ(finished.count(), 3);
}

TEST_F(TaskExecution, ProgressFromAWorkerThreadArrivesQueuedInTheMainThread)
{
    ZrTaskNotifyingProgress notifying;
    ZrTaskNotifiableProgress notifiable;
    notifiable.bindTo(&notifying);
    QThread *receivedIn = nullptr;
    QObject::connect(&notifiable, &ZrTaskNotifiableProgress::notified, &notifiable,
                     [&] { receivedIn = QThread::currentThread(); });
    QSignalSpy finished(&notifiable, &ZrTaskNotifiableProgress::finished);

    std::thread worker([&] {
        notifying.notify("from worker");
        notifying.finish();
    });
    worker.join();
    // Nothing may arrive before the main thread processes its events, even though the worker has
    // ended.
    EXPECT_EQ(finished.count(), 0);

    // Queued calls arrive in the order they were posted, so once finished is counted the earlier
    // notification has set receivedIn.
    EXPECT_TRUE(processUntil([&] { return finished.count() == 1; }));
    EXPECT_EQ(receivedIn, m_application.thread());
}
