#include "ZrBaseTestSupport.h"

#include "ZrAboutProgramWin.h"
#include "ZrApplication.h"
#include "ZrProcessWindows.h"
#include "ZrWindow.h"

#include <QTest>
#include <QTimer>

#include <functional>

namespace {

struct AboutShown
{
    int count = 0;
    QString title;
    // The top-level window the about window was modal over; null without parent.
    QWidget *over = nullptr;
};

// Runs the call; every about window that comes up is recorded, pictured and closed.
AboutShown runAbout(const std::function<void()> &call, const char *picture = nullptr)
{
    AboutShown shown;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *about = qobject_cast<ZrAboutProgramWin *>(widget);
            if (!about || !about->isVisible())
                continue;
            ++shown.count;
            shown.title = about->windowTitle();
            shown.over = about->parentWidget() ? about->parentWidget()->window() : nullptr;
            if (picture)
                ZrBaseTest::screenshot(*about, picture);
            about->accept();
        }
    });
    timer.start(50);
    call();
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
    shown = runAbout([&] { ASSERT_TRUE(QMetaObject::invokeMethod(&window, "showAboutProgram")); });
    EXPECT_EQ(shown.count, 1);
    EXPECT_EQ(shown.over, &window);

    // No CAD window: nothing comes up.
    shown = runAbout([] { ShowAboutProgramWinFromCad(); });
    EXPECT_EQ(shown.count, 0);
    QWidget cad;
    cad.setObjectName(QStringLiteral("CorvellaCadMainWindow"));
    cad.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cad, 10000));
    shown = runAbout([] { ShowAboutProgramWinFromCad(); });
    EXPECT_EQ(shown.count, 1);
    EXPECT_EQ(shown.over, &cad);
}
