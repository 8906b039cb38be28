/*
 * These tests ask for icons by function, by stock name, by image bytes and by country code, render
 * them to pixmaps and judge the pixels or sizes. A fixture supplies the QGuiApplication that icons
 * and pixmaps need, and a helper decides whether a rendering shows anything. The stock name list
 * is expanded into a table, so a new name is tested without touching the test. Expected pictures
 * are compared with each other or with colours made in the test, not with stored image files.
 */
#include "ZrIcon.h"
#include "ZrStockIcon.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPixmap>

namespace {

class ZrIconTest : public ::testing::Test
{
protected:
    // QGuiApplication takes argc by reference and keeps using argv, so both must outlive it.
    // Members are built in declaration order and destroyed in reverse, hence m_application stays
    // last.
    int m_argc = 1;
    char m_name[5] = "test";
    char *m_argv[2] = {m_name, nullptr};
    QGuiApplication m_application {m_argc, m_argv};
};

bool hasOpaquePixel(const QIcon &icon, int size)
{
    // A null icon gives an empty image, and QIcon does not enlarge a smaller picture, so the size
    // check rejects both before a pixel is read.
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
        // A function pointer carries no default arguments, so calls through the table must pass
        // the size.
        ZrIcon (*function)(ZrIconSize);
    };
// Each name becomes an initializer such as {"action_add", &ZrStockIcon::action_add} with a
// trailing comma. The text and the function come from the same token and cannot drift apart.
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
        // Each picture is compared with all earlier ones, so the 14 names make 91 pairs, and a
        // failure names the later icon of the pair.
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
    // Sizes 0 and -3 must both fall back to 16, which is why the rendering is requested at 16
    // rather than at the size passed in.
    EXPECT_TRUE(hasOpaquePixel(ZrIcon::FromStock("Zoom-Window", 0), 16));
    EXPECT_TRUE(hasOpaquePixel(ZrIcon::FromStock("html", -3), 16));
}

TEST_F(ZrIconTest, UnknownNamesGiveANullIcon)
{
    // A space does not count as a separator, and a doubled underscore is not folded into one.
    for (const char *name : {"", "calendar_unknown", "action add", "action__add"})
        EXPECT_TRUE(ZrIcon::FromStock(name, 16).isNull()) << name;
    EXPECT_TRUE(ZrIcon().isNull());
}

TEST_F(ZrIconTest, OffscreenGetsTheThemeAndItsSearchPath)
{
    // The icon itself is discarded; what matters is that one has been requested before the theme
    // name and search paths are read.
    ZrStockIcon::action_add();
    EXPECT_FALSE(QIcon::themeName().isEmpty());
    EXPECT_TRUE(QIcon::themeSearchPaths().contains("/usr/share/icons"));
}

TEST_F(ZrIconTest, FromByteArrayReadsEveryFormatQtReads)
{
    QImage small(16, 16, QImage::Format_ARGB32);
    small.fill(QColor(200, 10, 10));
    QImage big(32, 32, QImage::Format_ARGB32);
    big.fill(QColor(10, 200, 10));

    const auto encode = [](const QImage &image, const char *format) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(image.save(&buffer, format)) << format;
        return bytes;
    };
    for (const char *format : {"PNG", "BMP", "ICO"}) {
        for (bool flag : {true, false}) {
            const ZrIcon icon = ZrIcon::FromByteArray(encode(small, format), flag);
            ASSERT_FALSE(icon.isNull()) << format;
            EXPECT_EQ(icon.pixmap(16, 16).toImage().pixelColor(8, 8), QColor(200, 10, 10)) << format;
        }
    }

    // An ICO of two pictures, merged from two single-picture files: each size is its own picture.
    const QByteArray first = encode(small, "ICO");
    const QByteArray second = encode(big, "ICO");
    // An ICO file starts with a 6-byte header followed by one 16-byte entry per picture, so in a
    // single-picture file the image data begins at byte 22.
    const QByteArray firstData = first.mid(22);
    const QByteArray secondData = second.mid(22);
    QByteArray firstEntry = first.mid(6, 16);
    QByteArray secondEntry = second.mid(6, 16);
    const auto setOffset = [](QByteArray &entry, quint32 offset) {
        // The last four bytes of an entry hold the data offset, lowest byte first: 38 is written
        // as 26 00 00 00 in hexadecimal.
        for (int i = 0; i < 4; ++i)
            entry[12 + i] = char((offset >> (8 * i)) & 0xff);
    };
    // The merged file has one header and two entries, so the first picture starts at 6 + 32 = 38
    // and the second follows directly after it. Both old offsets were 22 and would point into the
    // entries.
    setOffset(firstEntry, 6 + 32);
    setOffset(secondEntry, 6 + 32 + quint32(firstData.size()));
    // The length 6 is given explicitly because the header contains zero bytes, at the first of
    // which a plain string conversion would stop. Its last field is the picture count, 2.
    const QByteArray both = QByteArray("\0\0\1\0\2\0", 6) + firstEntry + secondEntry + firstData + secondData;
    const ZrIcon icon = ZrIcon::FromByteArray(both, true);
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
    EXPECT_EQ(icon.pixmap(16, 16).toImage().pixelColor(8, 8), QColor(200, 10, 10));
    EXPECT_EQ(icon.pixmap(32, 32).toImage().pixelColor(8, 8), QColor(10, 200, 10));
}

TEST_F(ZrIconTest, FromByteArrayOfEmptyOrUnreadableBytesIsNull)
{
    // The third input is the PNG signature alone: the format can be recognised, yet no image
    // follows.
    for (const QByteArray &bytes : {QByteArray(), QByteArray("not a picture"), QByteArray("\x89PNG\r\n\x1a\n", 8)})
        EXPECT_TRUE(ZrIcon::FromByteArray(bytes, true).isNull()) << bytes.toHex().constData();
}

TEST_F(ZrIconTest, FlagsByTwoLetterCountryCodes)
{
    struct Case
    {
        const char *code;
        bool flag;
    };
    // The rejected codes cover wrong lengths, two characters that are not both letters, and a
    // letter outside a to z. The last is two characters but three UTF-8 bytes, so it is decoded
    // with fromUtf8 before the call.
    const Case cases[] = {{"de", true}, {"GB", true}, {"Fr", true}, {"xx", false}, {"", false},
                          {"deu", false}, {"d", false}, {"..", false}, {"/e", false}, {"d\u00e9", false}};
    for (const Case &c : cases) {
        const ZrIcon icon = ZrIcon::FlagFromCountryCodeAlpha2(QString::fromUtf8(c.code));
        EXPECT_EQ(!icon.isNull(), c.flag) << c.code;
        if (c.flag)
            EXPECT_EQ(icon.pixmap(16, 11).size(), QSize(16, 11)) << c.code;
    }
    EXPECT_NE(ZrIcon::FlagFromCountryCodeAlpha2("de").pixmap(16, 11).toImage(),
              ZrIcon::FlagFromCountryCodeAlpha2("fr").pixmap(16, 11).toImage());
}
