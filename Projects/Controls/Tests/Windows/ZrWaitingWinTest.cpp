/*
 * Exercises the waiting window both as a plain widget and through its static call that runs a
 * function on another thread. The widget tests check size, modality and centring. The concurrent
 * tests keep the GUI event loop turning while the function works, and they check how long the call
 * lasts and what it hands back, be it a result or an exception.
 */
#include "ZrControlsTestSupport.h"
#include "ZrWaitingWin.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QException>
#include <QTest>
#include <QTimer>
#include <QtConcurrent>

#include <atomic>
#include <stdexcept>

namespace {

using ZrWaitingWinTest = ZrWidgetTest;

// Qt Concurrent carries an exception to the waiting thread by clone() and raise(), so both are
// overridden with the concrete type; without them the caller would not catch a WaitFailed.
class WaitFailed : public QException
{
public:
    void raise() const override { throw *this; }
    WaitFailed *clone() const override { return new WaitFailed(*this); }
};

} // namespace

TEST_F(ZrWaitingWinTest, TakesTheAnimationSizeScaledForTheScreen)
{
    struct Case
    {
        bool doubleDpi;
        QSize size;
    } cases[] = {{false, {240, 55}}, {true, {480, 110}}};
    for (const Case &c : cases) {
        // The scaling has to be switched on before the window is constructed, because the size is
        // checked right after construction.
        if (c.doubleDpi)
            useDoubleDpi();
        ZrWaitingWin window;
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.size(), c.size);
        EXPECT_EQ(window.minimumSize(), c.size);
        EXPECT_EQ(window.maximumSize(), c.size);
        EXPECT_EQ(window.getScaledSize(), c.size);
        EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_EQ(window.windowModality(), Qt::NonModal);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The animation covers the window once it draws: some pixels differ from the plain background.
        const QColor background = window.palette().color(QPalette::Window);
        const auto paintedPixels = [&](const QImage &image) {
            // Only every third pixel in both directions is sampled: at 240 x 55 that is 80 x 19 =
            // 1520 samples, of which more than 20 must differ.
            int painted = 0;
            for (int y = 0; y < image.height(); y += 3)
                for (int x = 0; x < image.width(); x += 3)
                    painted += image.pixelColor(x, y) != background;
            return painted;
        };
        const bool drawn = QTest::qWaitFor([&] { return paintedPixels(window.grab().toImage()) > 20; }, 10000);
        const QImage image = grab(window, c.doubleDpi ? "WaitingWindow-2x" : "WaitingWindow");
        EXPECT_GT(paintedPixels(image), 20) << (drawn ? "" : "the animation drew nothing within 10 s");
        window.stop();
        // A repeated stop() must do no harm, and stopping leaves the window visible.
        window.stop();
        EXPECT_TRUE(window.isVisible());
        ZrHighDpi::setDpiCorrectionEnabled(false, 0, 0);
    }
}

TEST_F(ZrWaitingWinTest, WindowWithParentIsCentredOnTheParentWindow)
{
    QWidget parent;
    parent.setGeometry(100, 100, 600, 400);
    auto *inner = new QWidget(&parent);
    inner->setGeometry(0, 0, 50, 50);
    // The parent passed in is a small child in the corner, yet the expected centre is that of its
    // top-level window: (399, 299) for 600 x 400 at (100, 100).
    ZrWaitingWin window(ZrBackgroundAnimationLoad, Qt::ApplicationModal, inner);
    EXPECT_TRUE(window.isWindow());
    EXPECT_EQ(window.windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(window.frameGeometry().center(), parent.geometry().center());
}

TEST_F(ZrWaitingWinTest, ConcurrentRunShowsTheWindowAtLeast750Milliseconds)
{
    // The GUI thread's timer counts while the function runs and records the window it sees; the
    // function waits until the GUI has ticked a few times, so a live event loop is proven
    // without relying on how fast a loaded machine schedules either thread.
    std::atomic<int> ticks {0};
    QPointer<ZrWaitingWin> shown;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *window = dynamic_cast<ZrWaitingWin *>(widget); window && window->isVisible())
                shown = window;
        }
        ++ticks;
    });
    ticker.start(20);
    QElapsedTimer clock;
    clock.start();
    // The deadline turns a blocked event loop into a false result after 60 s instead of an endless
    // wait.
    EXPECT_TRUE(ZrWaitingWin::StartConcurrentWaitingWin([&ticks] {
        QDeadlineTimer deadline(60000);
        while (ticks < 3 && !deadline.hasExpired())
            QThread::msleep(5);
        return ticks >= 3;
    }));
    EXPECT_GE(clock.elapsed(), 750);
    // The window was modal and has been closed.
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->windowModality(), Qt::ApplicationModal);
    EXPECT_FALSE(shown->isVisible());
    // The closed window is still alive here, which is why its properties could be read above;
    // running the deferred deletes destroys it and thereby clears the QPointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(shown);

    // A function that takes longer than the minimum: its result, after it ended.
    std::atomic<bool> ran {false};
    clock.restart();
    EXPECT_FALSE(ZrWaitingWin::StartConcurrentWaitingWin([&ran] {
        QThread::msleep(900);
        ran = true;
        return false;
    }));
    EXPECT_TRUE(ran);
    EXPECT_GE(clock.elapsed(), 900);
}

TEST_F(ZrWaitingWinTest, ExceptionOfTheFunctionReachesTheCaller)
{
    // A QException subclass arrives with its own type, while a foreign exception such as
    // std::runtime_error arrives as QUnhandledException.
    EXPECT_THROW(ZrWaitingWin::StartConcurrentWaitingWin([]() -> bool { throw WaitFailed(); }), WaitFailed);
    EXPECT_THROW(ZrWaitingWin::StartConcurrentWaitingWin([]() -> bool { throw std::runtime_error("failed"); }),
                 QUnhandledException);
    for (QWidget *widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(dynamic_cast<ZrWaitingWin *>(widget) && widget->isVisible());
}
