/*
 * Checks where windows are placed: the points for preferred positions, the choice of a second
 * screen, frame margins, lookup by object name and bringing a window to the front. The fixture
 * tests run in this process on one screen. For several screens a helper starts an Xvfb server,
 * runs this same program again with a filter and an environment variable, and judges the child by
 * its exit code and output. The child test skips itself when that variable is unset.
 */
#include "ZrProcessWindows.h"
#include "ZrScreenPlacement.h"
#include "ZrTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace {

// Set in the child that runs under an X server with several screens: the number of screens.
constexpr char kScreensChild[] = "ZR_TEST_SCREEN_PLACEMENT_SCREENS";

// QApplication keeps references to argc and argv, so they are members declared in front of it:
// built earlier and destroyed later. Each test gets a fresh application.
class ZrScreenPlacementTest : public ::testing::Test
{
protected:
    int m_argc = 1;
    char m_name[5] = "test";
    char *m_argv[2] = {m_name, nullptr};
    QApplication m_application {m_argc, m_argv};
};

// Runs this test program's child suite on an Xvfb server with screens of the given sizes.
void runUnderScreens(const QStringList &sizes)
{
    int argc = 1;
    char name[] = "test";
    char *argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    const QString xvfbProgram = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    ASSERT_FALSE(xvfbProgram.isEmpty()) << "Xvfb comes with the install script";
    // With -displayfd the server picks a free display number itself and writes it to descriptor 1,
    // its standard output, once it is ready.
    QStringList arguments {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                           QStringLiteral("tcp")};
    for (int i = 0; i < sizes.size(); ++i)
        arguments << QStringLiteral("-screen") << QString::number(i) << sizes[i];
    QProcess xvfb;
    xvfb.start(xvfbProgram, arguments);
    QByteArray number;
    // The number may arrive in pieces, so read until the newline. A timeout or the end of the
    // server stops the loop too, which the assertion below then catches.
    while (!number.contains('\n') && xvfb.waitForReadyRead(30000))
        number += xvfb.readAllStandardOutput();
    ASSERT_TRUE(number.contains('\n')) << xvfb.readAllStandardError().constData();

    QProcess child;
    // A server that prints 5 and a newline gives the display name :5.
    QProcessEnvironment environment =
        ZrTest::xcbChildEnvironment(QLatin1Char(':') + QString::fromLatin1(number.trimmed()));
    environment.insert(QString::fromLatin1(kScreensChild), QString::number(sizes.size()));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=ZrScreenPlacementChild.*")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.constData();
    // Exit code 0 also comes from a run whose test was skipped, so the output must show that one
    // test really passed.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.constData();
    EXPECT_FALSE(output.contains("[  SKIPPED ]")) << output.constData();
    xvfb.terminate();
    xvfb.waitForFinished(30000);
}

} // namespace

TEST_F(ZrScreenPlacementTest, PreferredLocationIsAPointOfTheWidenedRectangle)
{
    // Each side moves out by 0.2 of the size: 1000 gives 200, 500 gives 100. QRect's right edge is
    // left + width - 1, so Right is 999 + 200 = 1199, and the centre is 999 / 2 = 499 in whole
    // numbers.
    const QRect rectangle(0, 0, 1000, 500); // widened: (-200, -100) .. (1199, 599)
    const struct
    {
        int position;
        QPoint point;
    } cases[] = {
        {Center, {499, 249}},   {Left, {-200, 249}},     {Top, {499, -100}},
        {Right, {1199, 249}},   {Bottom, {499, 599}},    {TopLeft, {-200, -100}},
        {TopRight, {1199, -100}}, {BottomLeft, {-200, 599}}, {BottomRight, {1199, 599}},
        {9, {499, 249}},        {-1, {499, 249}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetPositionForPreferredLocation(rectangle, static_cast<ZrPreferredPosition>(c.position), 1.2f),
                  c.point)
            << c.position;
    EXPECT_EQ(GetPositionForPreferredLocation(QRect(), Left, 1.2f), QPoint(0, 0));
    // A rectangle with negative width is invalid and gives the origin, like a null one.
    EXPECT_EQ(GetPositionForPreferredLocation(QRect(10, 10, -5, 4), BottomRight, 1.2f), QPoint(0, 0));
    // Without widening the points lie on the rectangle itself.
    EXPECT_EQ(GetPositionForPreferredLocation(QRect(10, 20, 100, 50), BottomRight, 1.0f), QPoint(109, 69));
}

TEST_F(ZrScreenPlacementTest, OneScreenAnswersItselfAndItsAvailableAreaLessTheFrame)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_EQ(QGuiApplication::screens().size(), 1);
    EXPECT_EQ(GetSecondScreenRelativeToOther(nullptr, Right), nullptr);
    for (int position = Center; position <= BottomRight; ++position)
        EXPECT_EQ(GetSecondScreenRelativeToOther(screen, static_cast<ZrPreferredPosition>(position)), screen);

    QWidget window;
    window.setGeometry(40, 40, 300, 200);
    window.show();
    EXPECT_EQ(GetSecondScreenRelativeToWindow(&window, Left), screen);
    const QMargins margins = GetWindowFrameMargins(&window);
    EXPECT_EQ(GetMaximumGeometryRelativeToWindow(&window, Left),
              screen->availableGeometry().marginsRemoved(margins));
    // On one screen both a null other window and the window itself give the empty rectangle.
    EXPECT_EQ(GetPreferredGeometryForWindowRelativeToOther(&window, nullptr, Right), QRect());
    EXPECT_EQ(GetPreferredGeometryForWindowRelativeToOther(&window, &window, Center), QRect());
}

TEST_F(ZrScreenPlacementTest, FrameMarginsAreZeroWithoutNativeWindow)
{
    QWidget window;
    EXPECT_EQ(GetWindowFrameMargins(&window), QMargins());
    EXPECT_EQ(GetWindowFrameMargins(nullptr), QMargins());
}

TEST_F(ZrScreenPlacementTest, WindowIdByObjectNameFindsTheFirstTopLevelWidget)
{
    QWidget first;
    first.setObjectName(QStringLiteral("mainWindow"));
    QWidget child(&first);
    child.setObjectName(QStringLiteral("inner"));
    EXPECT_EQ(GetWindowIdByObjectName(QStringLiteral("mainWindow")), GetHWNDForWidget(&first));
    // Without this, the comparison above would also hold if both sides were null.
    EXPECT_NE(GetWindowIdByObjectName(QStringLiteral("mainWindow")), nullptr);
    EXPECT_EQ(GetWindowIdByObjectName(QStringLiteral("inner")), nullptr);
    EXPECT_EQ(GetWindowIdByObjectName(QStringLiteral("none")), nullptr);
}

TEST_F(ZrScreenPlacementTest, BringWindowToFrontShowsAndActivates)
{
    EXPECT_FALSE(BringWindowToFront(nullptr));
    QWidget window;
    window.setGeometry(20, 20, 200, 100);
    QWidget other;
    // Another window is shown first, so that activation has to move to the one under test.
    other.show();
    EXPECT_TRUE(BringWindowToFront(&window));
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window, 5000));
    window.showMinimized();
    EXPECT_TRUE(BringWindowToFront(&window));
    EXPECT_FALSE(window.isMinimized());
}

// Plain TEST, not the fixture: the helper makes its own QCoreApplication, and a process may hold
// just one at a time.
TEST(ZrScreenPlacementScreens, TwoScreensAlwaysGiveTheOther)
{
    runUnderScreens({QStringLiteral("800x600x24"), QStringLiteral("1024x768x24")});
}

TEST(ZrScreenPlacementScreens, WithThreeAFreeScreenWinsOverANearerOccupiedOne)
{
    runUnderScreens({QStringLiteral("800x600x24"), QStringLiteral("1024x768x24"),
                     QStringLiteral("1600x1200x24")});
}

TEST(ZrScreenPlacementChild, ChoosesAmongTheXScreens)
{
    // Reads 0 when the variable is unset, so an ordinary run of the whole program skips here
    // before it makes an application.
    const int expected = qEnvironmentVariableIntValue(kScreensChild);
    if (expected == 0)
        GTEST_SKIP() << "the child of the screen tests";
    int argc = 1;
    char name[] = "child";
    char *argv[] = {name, nullptr};
    QApplication application(argc, argv);
    const QList<QScreen *> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), expected);
    if (expected == 2) {
        // Runs one past the last position: with two screens, even a value outside the named ones
        // must give the other screen.
        for (int position = Center; position <= BottomRight + 1; ++position) {
            const auto where = static_cast<ZrPreferredPosition>(position);
            EXPECT_EQ(GetSecondScreenRelativeToOther(screens[0], where), screens[1]) << position;
            EXPECT_EQ(GetSecondScreenRelativeToOther(screens[1], where), screens[0]) << position;
        }
        return;
    }
    // Screens of 800x600, 1024x768 and 1600x1200: the second's centre is nearer the first's.
    EXPECT_EQ(GetSecondScreenRelativeToOther(screens[0], Center), screens[1]);
    QWidget occupant;
    occupant.resize(200, 100);
    // windowHandle is null until the native window exists, so that is created first; the screen is
    // then set before show.
    occupant.createWinId();
    occupant.windowHandle()->setScreen(screens[1]);
    occupant.show();
    ASSERT_EQ(occupant.screen(), screens[1]);
    EXPECT_EQ(GetSecondScreenRelativeToOther(screens[0], Center), screens[2]);
    // A window on the first screen asks beside itself: the free third screen again.
    QWidget window;
    window.resize(300, 200);
    window.show();
    ASSERT_EQ(window.screen(), screens[0]);
    EXPECT_EQ(GetSecondScreenRelativeToWindow(&window, Right), screens[2]);
    EXPECT_EQ(GetMaximumGeometryRelativeToWindow(&window, Right),
              screens[2]->availableGeometry().marginsRemoved(GetWindowFrameMargins(&window)));
    // A hidden window no longer occupies its screen, so the nearer second screen wins again.
    occupant.hide();
    EXPECT_EQ(GetSecondScreenRelativeToOther(screens[0], Center), screens[1]);
}
