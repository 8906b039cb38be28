/*
 * Checks the scaling of widths, sizes, margins and fonts by the ratio of an effective DPI to a
 * base DPI. The effective DPI is the forced value if one is set, otherwise that of the screen, and
 * with correction off the factor is one. The settings are static state, so a test sets what it
 * needs before it measures, and the fixture's TearDown switches correction off again.
 */
#include "ZrHighDpi.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace {

// Every test leaves the process-wide settings as the library loads them.
class ZrHighDpiTest : public ::testing::Test
{
protected:
    void TearDown() override { ZrHighDpi::setDpiCorrectionEnabled(false, 0, 0); }
};

// Widgets need an application object; other tests of this program make their own. The
// minimal platform is as headless as offscreen, which in Qt 5.15 leaks its screens when the
// application object goes.
class ZrHighDpiWidgetTest : public ZrHighDpiTest
{
protected:
    // Member order matters: m_argv points into the arrays above it, and m_application, declared
    // last, is built after them and destroyed first. The array sizes include the terminating null.
    int m_argc = 3;
    char m_name[5] = "test";
    char m_option[10] = "-platform";
    char m_platform[8] = "minimal";
    char *m_argv[4] = {m_name, m_option, m_platform, nullptr};
    QApplication m_application {m_argc, m_argv};
};

} // namespace

TEST_F(ZrHighDpiTest, EveryFactorIsOneUntilCorrectionIsEnabled)
{
    double x = 0;
    double y = 0;
    // y starts at 0, so the 1 found in it below shows that the call wrote it.
    EXPECT_EQ(ZrHighDpi::getDpiAdjustFactor(static_cast<QWidget *>(nullptr), &x, &y), 1.0);
    EXPECT_EQ(y, 1.0);
    EXPECT_EQ(ZrHighDpi::getDpi(static_cast<QWidget *>(nullptr)), 96);
    EXPECT_EQ(ZrHighDpi::getDpiAdjustedWidth(123), 123);
    EXPECT_EQ(ZrHighDpi::GetBaseDpi(), 96);
}

TEST_F(ZrHighDpiTest, ForcedDpiScalesWithoutAnyScreen)
{
    struct Case
    {
        // A base of 0 or -5 falls back to 96: 10 * 144 / 96 = 15. Results are cut toward zero, so
        // 7 * 120 / 96 = 8.75 gives 8, and -7 gives -8 rather than -9.
        int baseDpi, forcedDpi;
        int value;
        int expected;
    } cases[] = {
        {96, 120, 7, 8},   {0, 144, 10, 15},  {96, 120, -7, -8}, {-5, 144, 1, 1},
        {120, 144, 10, 12}, {96, 192, 3, 6},
    };
    for (const Case &c : cases) {
        ZrHighDpi::setDpiCorrectionEnabled(true, c.baseDpi, c.forcedDpi);
        int dpiX = 0;
        int dpiY = 0;
        EXPECT_EQ(ZrHighDpi::getDpi(static_cast<QWidget *>(nullptr), &dpiX, &dpiY), c.forcedDpi);
        EXPECT_EQ(dpiY, c.forcedDpi);
        EXPECT_EQ(ZrHighDpi::getDpiAdjustedHeight(c.value), c.expected) << c.forcedDpi;
        EXPECT_EQ(ZrHighDpi::getDpiAdjustedWidth(c.value), c.expected) << c.forcedDpi;
        EXPECT_EQ(ZrHighDpi::getDpiAdjustedFontSize(c.value), c.expected);
    }

    // The factor is 1.5 from here on. The F variants keep the fraction, so 9 becomes 13.5, while
    // the integer ones drop it: 21 gives 31.5, then 31.
    ZrHighDpi::setDpiCorrectionEnabled(true, 96, 144);
    EXPECT_DOUBLE_EQ(ZrHighDpi::getDpiAdjustedWidthF(1.0), 1.5);
    EXPECT_DOUBLE_EQ(ZrHighDpi::getDpiAdjustedFontSizeF(9), 13.5);
    EXPECT_EQ(ZrHighDpi::getDpiAdjustedMargins(1, 1, 1, 1), QMargins(1, 1, 1, 1));
    EXPECT_EQ(ZrHighDpi::getDpiAdjustedSize(10, 21), QSize(15, 31));
    // Position and size are scaled as four separate numbers, each cut on its own: y = 3 gives 4.5,
    // then 4.
    EXPECT_EQ(ZrHighDpi::getDpiAdjustedRect(QRect(2, 3, 10, 21)), QRect(3, 4, 15, 31));

    int width = 10;
    int height = 20;
    // The dpiAdjust functions change their arguments in place instead of returning a result.
    ZrHighDpi::dpiAdjustSize(width, height);
    EXPECT_EQ(width, 15);
    EXPECT_EQ(height, 30);
    QMargins margins(2, 4, 6, 8);
    ZrHighDpi::dpiAdjustMargins(margins);
    EXPECT_EQ(margins, QMargins(3, 6, 9, 12));
    int spacing = 5;
    ZrHighDpi::dpiAdjustVerticalSpacing(spacing);
    EXPECT_EQ(spacing, 7);

    // With correction off, the 200 and 300 passed along have no effect.
    ZrHighDpi::setDpiCorrectionEnabled(false, 200, 300);
    EXPECT_EQ(ZrHighDpi::getDpi(static_cast<QWidget *>(nullptr)), 96);
    EXPECT_EQ(ZrHighDpi::getDpiAdjustedWidth(10), 10);
}

TEST_F(ZrHighDpiWidgetTest, WithoutForcedDpiTheScreenDecides)
{
    // A forced DPI of 0 means none, and a base of 0 again means 96, hence the divisions by 96
    // below.
    ZrHighDpi::setDpiCorrectionEnabled(true, 0, 0);
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const int screenDpiX = qRound(screen->logicalDotsPerInchX());
    const int screenDpiY = qRound(screen->logicalDotsPerInchY());

    QWidget widget;
    int dpiX = 0;
    int dpiY = 0;
    // The return value is the horizontal DPI; the vertical one comes back through the second
    // pointer.
    EXPECT_EQ(ZrHighDpi::getDpi(&widget, &dpiX, &dpiY), screenDpiX);
    EXPECT_EQ(dpiY, screenDpiY);
    EXPECT_EQ(ZrHighDpi::getDpi(static_cast<QWidget *>(nullptr)), screenDpiX);
    // Unlike the return value of getDpi, this one is compared with the vertical DPI.
    EXPECT_EQ(ZrHighDpi::GetDefaultDpi(), screenDpiY);

    double factorX = 0;
    double factorY = 0;
    ZrHighDpi::getDpiAdjustFactor(&widget, &factorX, &factorY);
    EXPECT_DOUBLE_EQ(factorX, screenDpiX / 96.0);
    EXPECT_DOUBLE_EQ(factorY, screenDpiY / 96.0);
    EXPECT_EQ(ZrHighDpi::getDpiAdjustedWidth(1000, &widget),
              static_cast<int>(1000 * screenDpiX / 96.0));

    // Base 120 on the same screen.
    ZrHighDpi::setDpiCorrectionEnabled(true, 120, 0);
    EXPECT_DOUBLE_EQ(ZrHighDpi::getDpiAdjustFactor(&widget), screenDpiX / 120.0);
}

TEST_F(ZrHighDpiWidgetTest, LayoutFunctionsUseTheLayoutsParentWidget)
{
    ZrHighDpi::setDpiCorrectionEnabled(true, 96, 120);
    QWidget parent;
    // Passing parent to the constructor installs the layout on it, and parent then owns and
    // deletes it.
    auto *layout = new QHBoxLayout(&parent);
    // A typed null, so that the call below picks the QLayout overload; even without a layout the
    // forced DPI applies, and 8 * 120 / 96 gives 10.
    QLayout *none = nullptr;

    EXPECT_EQ(ZrHighDpi::getDpiAdjustedSize(40, 80, layout),
              ZrHighDpi::getDpiAdjustedSize(40, 80, &parent));
    EXPECT_EQ(ZrHighDpi::getDpiAdjustedSize(40, 80, layout), QSize(50, 100));
    EXPECT_EQ(ZrHighDpi::getDpiAdjustedRect(8, 16, 40, 80, layout), QRect(10, 20, 50, 100));
    EXPECT_EQ(ZrHighDpi::getDpiAdjustedMargins(QMargins(8, 8, 8, 8), none), QMargins(10, 10, 10, 10));
    EXPECT_EQ(ZrHighDpi::getDpiAdjustedSpacing(4, layout), 5);
    EXPECT_EQ(ZrHighDpi::getDpi(layout), 120);

    int margin = 8;
    ZrHighDpi::dpiAdjustMargin(margin, layout);
    EXPECT_EQ(margin, 10);
}
