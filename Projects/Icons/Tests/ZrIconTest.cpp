#include "ZrIcon.h"
#include "ZrStockIcon.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>

namespace {

class ZrIconTest : public ::testing::Test
{
protected:
    int m_argc = 1;
    char m_name[5] = "test";
    char *m_argv[2] = {m_name, nullptr};
    QGuiApplication m_application {m_argc, m_argv};
};

bool hasOpaquePixel(const QIcon &icon, int size)
{
    const QImage image = icon.pixmap(size, size).toImage();
    if (image.size() != QSize(size, size))
        return false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255)
                return true;
    return false;
}

} // namespace

TEST_F(ZrIconTest, EveryStockNameGivesAPictureFromTheThemeOrDrawn)
{
    struct Case
    {
        const char *name;
        ZrIcon (*function)(ZrIconSize);
    };
#define ZR_STOCK_CASE(name) {#name, &ZrStockIcon::name},
    const Case cases[] = {ZR_STOCK_ICON_NAMES(ZR_STOCK_CASE)};
#undef ZR_STOCK_CASE
    for (const Case &c : cases) {
        EXPECT_TRUE(hasOpaquePixel(c.function(16), 16)) << c.name;
        EXPECT_TRUE(hasOpaquePixel(ZrIcon::FromStock(c.name, 16), 16)) << c.name;
    }
    EXPECT_TRUE(hasOpaquePixel(ZrStockIcon::info_question(32), 32));
    EXPECT_TRUE(hasOpaquePixel(ZrIcon::GetWebBrowserIcon(16), 16));
    // The drawn ones: the theme has no such picture.
    EXPECT_TRUE(QIcon::fromTheme("view-filter-symbolic").isNull());
}

TEST_F(ZrIconTest, DrawnPicturesAreDistinctAndSharpAtDoubleSize)
{
    const char *drawn[] = {"action_filter", "check_none", "html", "logo_corvella", "zoom_window", "action_print",
                           "email_open", "open_webpage", "phone", "remote_session", "bullet_red", "calendar_day",
                           "calendar_week", "calendar_month"};
    QList<QImage> seen;
    for (const char *name : drawn) {
        const ZrIcon icon = ZrIcon::FromStock(name, 16);
        // Drawn twice: a 32-pixel picture of its own rather than the 16-pixel one scaled up.
        EXPECT_EQ(icon.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32)})) << name;
        const QImage image = icon.pixmap(16, 16).toImage();
        for (const QImage &other : seen)
            EXPECT_NE(image, other) << name;
        seen.append(image);
    }
}

TEST_F(ZrIconTest, NamesIgnoreCaseAndDashes)
{
    const QImage reference = ZrStockIcon::action_save_as(16).pixmap(16, 16).toImage();
    for (const char *name : {"action_save_as", "ACTION-SAVE-AS", "Action-save_As"}) {
        const ZrIcon icon = ZrIcon::FromStock(name, 16);
        ASSERT_FALSE(icon.isNull()) << name;
        EXPECT_EQ(icon.pixmap(16, 16).toImage(), reference) << name;
    }
    EXPECT_TRUE(hasOpaquePixel(ZrIcon::FromStock("Zoom-Window", 0), 16));
    EXPECT_TRUE(hasOpaquePixel(ZrIcon::FromStock("html", -3), 16));
}

TEST_F(ZrIconTest, UnknownNamesGiveANullIcon)
{
    for (const char *name : {"", "calendar_unknown", "action add", "action__add"})
        EXPECT_TRUE(ZrIcon::FromStock(name, 16).isNull()) << name;
    EXPECT_TRUE(ZrIcon().isNull());
}

TEST_F(ZrIconTest, OffscreenGetsTheThemeAndItsSearchPath)
{
    ZrStockIcon::action_add();
    EXPECT_FALSE(QIcon::themeName().isEmpty());
    EXPECT_TRUE(QIcon::themeSearchPaths().contains("/usr/share/icons"));
}
