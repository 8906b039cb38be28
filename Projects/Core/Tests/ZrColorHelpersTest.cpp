/*
 * Checks the packing of colours into integers, the choice of black or white text for a background,
 * and the recolouring of images and icons by hue. The first three tests need only QColor and
 * QImage values, while the last creates a QApplication of its own, since icons and pixmaps depend
 * on one.
 */
#include "ZrColorHelpers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>

TEST(ZrColorHelpers, ConvertToIntAndBackKeepsTheOpaqueColour)
{
    // Red sits in the lowest byte and blue in the third: 18, 52, 86 are 0x12, 0x34, 0x56 and pack
    // to 0x563412. Alpha is not packed, so the row with alpha 10 comes back opaque.
    struct Case
    {
        QColor color;
        int value;
    } cases[] = {
        {QColor(0, 0, 0), 0},
        {QColor(255, 0, 0), 0x0000FF},
        {QColor(0, 255, 0), 0x00FF00},
        {QColor(0, 0, 255), 0xFF0000},
        {QColor(18, 52, 86, 10), 0x563412},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ConvertToInt(c.color), c.value);
        const QColor back = ConvertToQColor(c.value);
        EXPECT_EQ(back.rgb(), c.color.rgb());
        EXPECT_EQ(back.alpha(), 255);
    }
    // The top byte is ignored.
    EXPECT_EQ(ConvertToQColor(int(0xAB563412)), QColor(18, 52, 86));
}

TEST(ZrColorHelpers, GetFontContrastForColorWeighsBlueLightly)
{
    // Pure blue weighs only 0.16*255 = 40.8 and gets white text, while yellow weighs 0.89*255 =
    // 226.95 and gets black. The last two rows lie just on either side of the limit.
    struct Case
    {
        QColor background;
        QColor expected;
    } cases[] = {
        {Qt::white, Qt::black},
        {Qt::black, Qt::white},
        {QColor(0, 0, 255), Qt::white},
        {QColor(255, 255, 0), Qt::black},
        // 0.3*0 + 0.59*200 + 0.16*100 = 134 > 133.875
        {QColor(0, 200, 100), Qt::black},
        // 0.3*0 + 0.59*200 + 0.16*98 = 133.68
        {QColor(0, 200, 98), Qt::white},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetFontContrastForColor(c.background), c.expected) << c.background.name().toStdString();
}

TEST(ZrColorHelpers, ChangeIconColorRecoloursOnlyTheGivenHue)
{
    QImage image(3, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(200, 0, 0, 128)); // red, half transparent
    image.setPixel(1, 0, qRgba(0, 200, 0, 255)); // green
    image.setPixel(2, 0, 0);                     // fully transparent
    const QImage original = image;

    // Hue 0 picks the red pixel. It takes the hue of blue but keeps its own brightness of 200 and
    // its alpha of 128, and the input image stays unchanged.
    const QImage changed = ChangeIconColor(image, QColor(0, 0, 255), 0, true);
    EXPECT_EQ(image, original);
    EXPECT_EQ(changed.pixel(0, 0), qRgba(0, 0, 200, 128));
    EXPECT_EQ(changed.pixel(1, 0), qRgba(0, 200, 0, 255));
    EXPECT_EQ(changed.pixel(2, 0), 0u);

    // Hue 120 is green, so now the middle pixel changes and the red one stays.
    const QImage greens = ChangeIconColor(image, QColor(0, 0, 255), 120, true);
    EXPECT_EQ(greens.pixel(0, 0), image.pixel(0, 0));
    EXPECT_EQ(greens.pixel(1, 0), qRgba(0, 0, 200, 255));

    // Transparent black has hue -1 and is recoloured only when it is not skipped.
    const QImage greys = ChangeIconColor(image, QColor(0, 0, 255), -1, false);
    // Only alpha is compared: whatever happens to its colour, a transparent pixel must not become
    // visible.
    EXPECT_EQ(qAlpha(greys.pixel(2, 0)), 0);
}

TEST(ZrColorHelpers, IconsFromDataFilesAndTheBullet)
{
    // These must outlive the application object, which keeps references to them.
    int argc = 1;
    char name[] = "test";
    char *argv[] = {name, nullptr};
    QApplication application(argc, argv);

    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(qRgba(255, 0, 0, 255));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "PNG"));

    const QIcon icon = ChangeIconColor(png, QColor(0, 255, 0), 0, true);
    ASSERT_FALSE(icon.isNull());
    const QImage shown = icon.pixmap(4, 4).toImage();
    // The source is opaque red at full brightness, so the green hue gives exactly 0, 255, 0.
    EXPECT_EQ(shown.pixel(1, 1), qRgba(0, 255, 0, 255));

    // Undecodable bytes and an unreadable path both end in a null icon, which callers can test
    // for.
    EXPECT_TRUE(ChangeIconColor(QByteArray("no image"), Qt::green, 0, true).isNull());
    EXPECT_TRUE(ChangeIconColor(QStringLiteral("/nonexistent/image.png"), Qt::green, 0, true).isNull());

    // The bullet's red pixels take the colour; none stays red.
    const QIcon bullet = GetIconForColor(QColor(0, 0, 255));
    ASSERT_FALSE(bullet.isNull());
    const QImage bulletImage = bullet.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    int recoloured = 0;
    for (int y = 0; y < bulletImage.height(); ++y) {
        for (int x = 0; x < bulletImage.width(); ++x) {
            const QRgb pixel = bulletImage.pixel(x, y);
            // A fully transparent pixel has no meaningful hue; the visible ones must have 240, the
            // hue of pure blue.
            if (qAlpha(pixel) == 0)
                continue;
            EXPECT_EQ(QColor(pixel).hue(), 240) << x << "," << y;
            ++recoloured;
        }
    }
    // Without this count a bullet with no visible pixels would pass the loop unchecked.
    EXPECT_GT(recoloured, 50);
}
