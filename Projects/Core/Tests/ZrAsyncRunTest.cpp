/*
 * Checks how queued tasks run on a worker thread while the thread that called exec goes on
 * handling its events, and how time-outs, exceptions and a missing application object change that.
 * Tasks and handlers are lambdas that capture locals by reference, which holds because exec comes
 * back, or throws, only after the worker has ended. Flags that one thread polls while another sets
 * them are atomic; plain variables written by a task are read after the run. Several tasks wait
 * for a flag set on the calling thread, so the order of steps does not rest on sleeping times
 * alone.
 */
#include "ZrAsyncAttributePagedContainerSignalToDelegate.h"
#include "ZrTestSupport.h"
#include "ZrAsyncExec.h"
#include "ZrAsyncRun.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

void sleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Blocks a task until the flag is set (bounded), so that a run under load cannot end before
// its first time-out check.
void waitFor(const std::atomic<bool> &flag)
{
    QElapsedTimer clock;
    clock.start();
    // The bound keeps a failing test from hanging: after 5000 ms the task goes on and the
    // expectations report the missing flag.
    while (!flag && clock.elapsed() < 5000)
        sleepMs(5);
}

// Gives each test its own QCoreApplication, destroyed again when the test ends, so that the plain
// TEST cases in this file can run without any application object.
class ZrAsyncTest : public ::testing::Test
{
protected:
    // QCoreApplication keeps references to argc and argv, so these three members must stay
    // declared before m_application: they are then built before it and destroyed after it.
    int m_argc = 1;
    char m_name[16] = "asynctest";
    char *m_argv[2] = {m_name, nullptr};
    QCoreApplication m_application {m_argc, m_argv};
};

// Carries a number, so a test can tell that the exception that arrives has both the type and the
// value of the one thrown, not just a common base class.
struct MarkedError : std::runtime_error
{
    explicit MarkedError(int value)
        : std::runtime_error("marked")
        , mark(value)
    {
    }
    int mark;
};

} // namespace

TEST_F(ZrAsyncTest, RunExecutesTasksInOrderOffThreadAndProcessesEvents)
{
    const auto caller = std::this_thread::get_id();
    std::vector<int> order;
    std::atomic<bool> offThread {true};
    std::atomic<bool> timerFired {false};
    bool handlerCalled = false;

    ZrAsyncRun run;
    // The default of -1 means no time-out, which is why the handler added below must stay silent.
    EXPECT_EQ(run.timeout(), -1);
    for (int i = 1; i <= 3; ++i)
        run.addTask([&, i] {
            if (std::this_thread::get_id() == caller)
                offThread = false;
            // The run lasts until the calling thread has handled the timer.
            if (i == 1)
                waitFor(timerFired);
            sleepMs(20);
            // The vector needs no lock: the tasks run one after another, and the test reads it
            // only after exec has returned.
            order.push_back(i);
        });
    run.addTimeout([&] { handlerCalled = true; });
    // Queued before exec, so it can fire only if exec processes the events of this thread; the
    // first task keeps the run open until it has.
    QTimer::singleShot(0, [&] { timerFired = true; });

    run.exec();

    EXPECT_EQ(order, (std::vector<int> {1, 2, 3}));
    EXPECT_TRUE(offThread);
    EXPECT_TRUE(timerFired) << "events of the calling thread are processed while waiting";
    EXPECT_FALSE(handlerCalled) << "no time-out, no handler";
}

// Where a time-out is expected, the task waits for the second handler, so both handlers must run
// while the task is still busy. That taskEnded is true after exec then shows that a time-out does
// not cut the wait for the task short.
TEST_F(ZrAsyncTest, TimeoutCallsHandlersOnceInOrderAndStillWaitsForTasks)
{
    struct Case
    {
        int timeout;
        bool handlersCalled;
    } cases[] = {
        {0, true},     // noticed at the first check
        {-5, true},    // any negative value except -1 has passed at once
        {60, true},
        {-1, false},
        {5000, false},
    };
    for (const Case &c : cases) {
        std::atomic<bool> handlerRan {false};
        std::atomic<bool> taskEnded {false};
        std::vector<std::string> calls;
        ZrAsyncRun run;
        run.setTimeout(c.timeout);
        run.addTask([&] {
            // Where no handler is expected nothing sets handlerRan. Waiting for it would take the
            // full 5000 ms, and with the 40 ms below the last row would pass its own time-out of
            // 5000.
            if (c.handlersCalled)
                waitFor(handlerRan);
            sleepMs(40);
            taskEnded = true;
        });
        run.addTimeout([&] {
            // Only the second handler sets handlerRan, so the task is still held while this first
            // one runs.
            EXPECT_FALSE(taskEnded);
            calls.push_back("first");
        });
        run.addTimeout([&] {
            calls.push_back("second");
            handlerRan = true;
        });

        run.exec();

        EXPECT_TRUE(taskEnded) << "timeout " << c.timeout;
        const std::vector<std::string> expected =
            c.handlersCalled ? std::vector<std::string> {"first", "second"} : std::vector<std::string> {};
        EXPECT_EQ(calls, expected) << "timeout " << c.timeout;
    }
}

// The timer is queued by the handler itself, so it becomes due only after the time-out. The task
// then lasts another 100 ms, which is ample time for a wait that still processed events to fire
// it.
TEST_F(ZrAsyncTest, AfterTimeoutNoEventsAreProcessed)
{
    bool timerFired = false;
    std::atomic<bool> handlerRan {false};
    ZrAsyncRun run;
    run.setTimeout(0);
    run.addTask([&] {
        waitFor(handlerRan);
        sleepMs(100);
    });
    run.addTimeout([&] {
        QTimer::singleShot(0, [&] { timerFired = true; });
        handlerRan = true;
    });

    run.exec();

    EXPECT_FALSE(timerFired);
    // The timer was held back, not lost: the next processing of events delivers it.
    QCoreApplication::processEvents();
    EXPECT_TRUE(timerFired);
}

// The run starts without a time-out, and an event sets it to 0 after 30 ms. The handler can be
// called only if the wait reads the value again while it is running.
TEST_F(ZrAsyncTest, TimeoutChangedByAnEventHandlerTakesEffect)
{
    bool handlerCalled = false;
    std::atomic<bool> release {false};
    ZrAsyncRun run;
    run.addTask([&] {
        QElapsedTimer clock;
        clock.start();
        while (!release && clock.elapsed() < 5000)
            sleepMs(5);
    });
    run.addTimeout([&] {
        handlerCalled = true;
        release = true;
    });
    QTimer::singleShot(30, [&] { run.setTimeout(0); });

    QElapsedTimer clock;
    clock.start();
    run.exec();

    EXPECT_TRUE(handlerCalled);
    // The task gives up by itself after 5000 ms, so a run shorter than 4000 ms was ended by the
    // handler's release.
    EXPECT_LT(clock.elapsed(), 4000);
}

// The time-out of 10000 ms lies well above the limit of 5000 ms checked below, so a run that sat
// out its time-out for lack of tasks would fail here.
TEST_F(ZrAsyncTest, RunWithoutTasksReturnsWithoutCallingHandlers)
{
    bool handlerCalled = false;
    ZrAsyncRun run;
    run.setTimeout(10000);
    run.addTimeout([&] { handlerCalled = true; });
    QElapsedTimer clock;
    clock.start();
    run.exec();
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_FALSE(handlerCalled);
}

// A throwing task ends the run and its exception reaches the caller of exec, with its type,
// after the worker has ended; the tasks after it do not run.
TEST_F(ZrAsyncTest, TaskExceptionEndsRunAndIsThrownByExec)
{
    struct Case
    {
        const char *name;
        std::function<void()> failing;
        std::function<void(std::exception_ptr)> check;
    } cases[] = {
        {"typed exception",
         [] { throw MarkedError(42); },
         [](std::exception_ptr e) {
             try {
                 std::rethrow_exception(e);
             } catch (const MarkedError &error) {
                 EXPECT_EQ(error.mark, 42);
             } catch (...) {
                 ADD_FAILURE() << "wrong exception type";
             }
         }},
        {"empty task",
         std::function<void()>(),
         [](std::exception_ptr e) {
             // Calling an empty std::function throws this type, so a task without a target fails
             // in the same way as one that throws by itself.
             EXPECT_THROW(std::rethrow_exception(e), std::bad_function_call);
         }},
    };
    for (Case &c : cases) {
        std::vector<int> ran;
        ZrAsyncRun run;
        run.addTask([&] { ran.push_back(1); });
        run.addTask(c.failing);
        run.addTask([&] { ran.push_back(3); });

        std::exception_ptr caught;
        try {
            run.exec();
        } catch (...) {
            caught = std::current_exception();
        }
        // Must stop the test when nothing was caught, as rethrowing a null exception_ptr in check
        // is undefined behaviour.
        ASSERT_TRUE(caught) << c.name;
        c.check(caught);
        // A 3 in the list would mean that the worker went on after the failed task.
        EXPECT_EQ(ran, std::vector<int> {1}) << c.name;
    }
}

// The first handler releases the task and throws at once, while the task still has 100 ms to
// sleep. If exec let the exception out before the worker ended, taskEnded would still be false,
// and the task would go on using locals of a test that may be over.
TEST_F(ZrAsyncTest, ThrowingHandlerLeavesExecAfterWorkerEnded)
{
    std::atomic<bool> taskEnded {false};
    std::atomic<bool> handlerRan {false};
    bool laterHandlerCalled = false;
    ZrAsyncRun run;
    run.setTimeout(0);
    run.addTask([&] {
        waitFor(handlerRan);
        sleepMs(100);
        taskEnded = true;
    });
    run.addTimeout([&] {
        handlerRan = true;
        throw MarkedError(7);
    });
    run.addTimeout([&] { laterHandlerCalled = true; });

    EXPECT_THROW(run.exec(), MarkedError);
    EXPECT_TRUE(taskEnded);
    EXPECT_FALSE(laterHandlerCalled);
}

// Both callables stay stored after a run, so each exec adds 1 + 10 to the counter: 11 after the
// first, 22 after the second.
TEST_F(ZrAsyncTest, DoAsyncStartsNothingAndExecCanRepeat)
{
    std::atomic<int> runs {0};
    QSharedPointer<ZrAsyncRun> run = ZrAsyncRun::doAsync([&] { ++runs; });
    ASSERT_TRUE(run);
    // Gives a thread that was started too early time to show itself in the counter.
    sleepMs(30);
    EXPECT_EQ(runs, 0);
    run->addTask([&] { runs += 10; });
    run->exec();
    EXPECT_EQ(runs, 11);
    run->exec();
    EXPECT_EQ(runs, 22);
}

// Uses TEST instead of the fixture, because the wait must notice the time-out and call the handler
// without an application object too.
TEST(ZrAsyncRunWithoutApplication, WaitsForTasksAndCallsHandlers)
{
    // Stops at once if an application object is still alive, since the run would then not exercise
    // the case meant here.
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    std::atomic<bool> taskEnded {false};
    std::atomic<bool> handlerRan {false};
    int handlerCalls = 0;
    ZrAsyncRun run;
    run.setTimeout(0);
    run.addTask([&] {
        waitFor(handlerRan);
        sleepMs(60);
        taskEnded = true;
    });
    run.addTimeout([&] {
        ++handlerCalls;
        handlerRan = true;
    });
    run.exec();
    EXPECT_TRUE(taskEnded);
    EXPECT_EQ(handlerCalls, 1);
}

TEST_F(ZrAsyncTest, ExecRunsCallableOnOwnThreadWhileEventsGoOn)
{
    QThread *const caller = QThread::currentThread();
    // Needs no atomic, as it is read only after ZrAsyncExec has returned and the callable's thread
    // is done with it.
    QThread *worker = nullptr;
    std::atomic<bool> timerFired {false};
    // Stays false when the loop below gives up after 5000 ms, which is how a caller that processes
    // no events would show up.
    std::atomic<bool> timerSeenByWorker {false};
    QTimer::singleShot(0, [&] { timerFired = true; });

    ZrAsyncExec([&] {
        worker = QThread::currentThread();
        // Ends only once the calling thread has processed the timer.
        QElapsedTimer clock;
        clock.start();
        while (!timerSeenByWorker && clock.elapsed() < 5000) {
            sleepMs(5);
            timerSeenByWorker = timerFired.load();
        }
    });

    EXPECT_NE(worker, caller);
    EXPECT_TRUE(timerSeenByWorker);
}

TEST_F(ZrAsyncTest, ExecThrowsTheCallablesExceptionAfterItsThreadFinished)
{
    std::atomic<bool> reachedEnd {false};
    try {
        ZrAsyncExec([&] {
            sleepMs(30);
            // Set directly before the throw, so the catch block also shows that the callable ran
            // up to that point.
            reachedEnd = true;
            throw MarkedError(5);
        });
        ADD_FAILURE() << "no exception";
    } catch (const MarkedError &error) {
        EXPECT_EQ(error.mark, 5);
        EXPECT_TRUE(reachedEnd);
    }

    // A thread that finishes before the nested loop runs still ends it; an lvalue callable is
    // copied.
    int calls = 0;
    auto quick = [&calls] { ++calls; };
    ZrAsyncExec(quick);
    EXPECT_EQ(calls, 1);
    // The exception need not derive from std::exception: a thrown int arrives as an int.
    EXPECT_THROW(ZrAsyncExec([] { throw 3; }), int);
}

TEST(ZrAsyncExecWithoutApplication, RunsAndRethrows)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    bool ran = false;
    // The result is read straight after the call, so the call must block until the callable has
    // ended even where no application object exists.
    ZrAsyncExec([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_THROW(ZrAsyncExec([] { throw std::logic_error("x"); }), std::logic_error);
}

TEST_F(ZrAsyncTest, DelegateRunsInOwningThreadForSignalsOfOtherThreads)
{
    QThread *calledIn = nullptr;
    ZrAsyncAttributePagedContainerSignalToDelegate forwarder([&] { calledIn = QThread::currentThread(); },
                                                            nullptr);
    QThread other;
    // started is emitted in the new thread: the call reaches the forwarder queued.
    QObject::connect(&other, SIGNAL(started()), &forwarder, SLOT(forwardArrivedData()));
    // The forwarder belongs to this thread, so a direct call would record the other thread
    // instead. The queued call is delivered only once this thread processes events, hence the wait
    // before the check.
    other.start();
    ZrTest::waitUntil([&] { return calledIn != nullptr; }, 5000);
    // Ends the event loop of the thread; the wait that follows is needed because destroying a
    // QThread that is still running aborts the program.
    other.quit();
    other.wait();
    EXPECT_EQ(calledIn, QThread::currentThread());

    // An empty delegate is allowed: the slot can be invoked without std::bad_function_call coming
    // out of it.
    ZrAsyncAttributePagedContainerSignalToDelegate empty(std::function<void()>(), nullptr);
    EXPECT_TRUE(QMetaObject::invokeMethod(&empty, "forwardArrivedData"));
}
