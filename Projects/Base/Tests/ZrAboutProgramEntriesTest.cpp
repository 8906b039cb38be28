/*
 * Checks that the about window opens exactly once, over the right parent, from each way of asking
 * for it: a native handle, a widget, a method invoked by name and a search for the CAD window.
 * Each call goes through runAbout, which installs a modal driver, makes the call, and returns what
 * the driver saw once the window has been accepted. The test then compares the count and the
 * top-level window underneath.
 */
#include "ZrBaseTestSupport.h"

#include "ZrAboutProgramWin.h"
#include "ZrApplication.h"
#include "ZrProcessWindows.h"
#include "ZrWindow.h"

#include <QTest>

#include <functional>

namespace {

struct AboutShown
{
    // Taken from the driver's notices, so an unexpected extra window also breaks an expected count
    // of 1.
    int count = 0;
    QString title;
    // The top-level window the about window was modal over; null without parent.
    QWidget *over = nullptr;
};

// Runs the call; every window that comes up is counted, the about window recorded, pictured and
// closed.
AboutShown runAbout(const std::function<void()> &call, const char *picture = nullptr)
{
    AboutShown shown;
    bool seen = false;
    {
        ZrTest::ModalDriver driver({ZrTest::ModalDriver::Step(
            [&](QWidget *modal) {
                auto *about = qobject_cast<ZrAboutProgramWin *>(modal);
                if (!about)
                    return false;
                // Title, parent and picture are recorded on the first pass only; accept() is
                // repeated if the step runs again.
                if (!seen) {
                    seen = true;
                    shown.title = about->windowTitle();
                    // window() climbs to the top-level widget, so a parent nested inside host
                    // would still be reported as host.
                    shown.over = about->parentWidget() ? about->parentWidget()->window() : nullptr;
                    if (picture)
                        ZrBaseTest::screenshot(*about, picture);
                }
                about->accept();
                return true;
            },
            QStringLiteral("the about window"))});
        call();
        shown.count = driver.notices.size();
    }
    return shown;
}

} // namespace

TEST(ZrAboutProgramEntries, OverAWindowHandleAZrWindowAndTheCadWindowFoundByName)
{
    ZrBaseTest::application();
    QWidget host;
    host.setWindowTitle(QStringLiteral("host"));
    host.resize(400, 300);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host, 10000));

    AboutShown shown = runAbout([&] { ShowAboutProgramWin(GetHWNDForWidget(&host)); }, "Service/ZrAboutProgramWin");
    EXPECT_EQ(shown.count, 1);
    EXPECT_EQ(shown.title, QStringLiteral("About Corvella Roradi"));
    EXPECT_EQ(shown.over, &host);

    shown = runAbout([] { ShowAboutProgramWin(nullptr); });
    EXPECT_EQ(shown.count, 1);
    EXPECT_EQ(shown.over, nullptr);

    shown = runAbout([&] { ShowAboutProgram(&host); });
    EXPECT_EQ(shown.count, 1);
    EXPECT_EQ(shown.over, &host);

    ZrWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
    // invokeMethod returns false when the name cannot be invoked. ASSERT_TRUE leaves only the
    // lambda, and the count check below then fails too.
    shown = runAbout([&] { ASSERT_TRUE(QMetaObject::invokeMethod(&window, "showAboutProgram")); });
    EXPECT_EQ(shown.count, 1);
    EXPECT_EQ(shown.over, &window);

    // No CAD window: nothing comes up.
    shown = runAbout([] { ShowAboutProgramWinFromCad(); });
    EXPECT_EQ(shown.count, 0);
    QWidget cad;
    // Named only after the call that found nothing, so the second call must search again to
    // succeed.
    cad.setObjectName(QStringLiteral("CorvellaCadMainWindow"));
    cad.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cad, 10000));
    shown = runAbout([] { ShowAboutProgramWinFromCad(); });
    EXPECT_EQ(shown.count, 1);
    EXPECT_EQ(shown.over, &cad);
}
