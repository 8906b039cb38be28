/*
 * Checks that runInGuiThreadAndWait runs its callable in the GUI thread and returns after it has
 * ended. Called in the GUI thread it runs directly, without handling queued events; called from a
 * worker it hands the callable over while the worker keeps serving its own queue. Results come
 * back through captured locals, and an exception thrown by the callable is rethrown to the caller.
 */
#include "ZrGuiThread.h"

#include "ZrToolsTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(ZrGuiThread, InTheGuiThreadRunsAtOnceWithoutAnEventLoop)
{
    ZrToolsTest::application();
    bool queuedRan = false;
    QTimer::singleShot(0, [&] { queuedRan = true; });
    bool ran = false;
    // Starts as true so that the check below fails if the callable never overwrites it.
    bool queuedRanDuringCall = true;
    runInGuiThreadAndWait([&] {
        ran = true;
        queuedRanDuringCall = queuedRan;
    });
    EXPECT_TRUE(ran);
    EXPECT_FALSE(queuedRanDuringCall);
    EXPECT_THROW(runInGuiThreadAndWait([] { throw std::logic_error("direct"); }), std::logic_error);
    // Lets the zero timer fire while queuedRan still exists, because its lambda refers to that
    // local.
    QCoreApplication::processEvents();
}

TEST(ZrGuiThread, FromAWorkerRunsInTheGuiThreadAndCarriesExceptionsBack)
{
    QApplication &app = ZrToolsTest::application();
    QThread *ranIn = nullptr;
    std::string caught;
    bool workerQueuedRan = false;
    ZrToolsTest::runOnWorker([&] {
        QObject context;
        // An event queued for the worker is handled while it waits.
        QMetaObject::invokeMethod(&context, [&] { workerQueuedRan = true; }, Qt::QueuedConnection);
        runInGuiThreadAndWait([&] { ranIn = QThread::currentThread(); });
        try {
            runInGuiThreadAndWait([] { throw std::runtime_error("from the GUI thread"); });
        } catch (const std::runtime_error &error) {
            caught = error.what();
        }
    });
    EXPECT_EQ(ranIn, app.thread());
    EXPECT_EQ(caught, "from the GUI thread");
    EXPECT_TRUE(workerQueuedRan);
}

TEST(ZrGuiThread, WorkerSeesTheAnswerOfAModalBox)
{
    ZrToolsTest::application();
    QList<ZrToolsTest::SeenBox> seen;
    ZrTest::ModalDriver driver(ZrToolsTest::answerBoxes({QMessageBox::No}, seen));
    int answer = -1;
    ZrToolsTest::runOnWorker([&] {
        runInGuiThreadAndWait([&] {
            answer = QMessageBox::question(nullptr, QStringLiteral("Question"), QStringLiteral("Go on?"));
        });
    });
    EXPECT_EQ(answer, QMessageBox::No);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].text, QStringLiteral("Go on?"));
}
