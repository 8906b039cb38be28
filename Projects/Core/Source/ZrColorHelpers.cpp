/*
 * Converts colours to and from plain numbers, picks black or white text for a background, and
 * recolours icons by hue. The icon overloads load an image from bytes or a path and go through
 * iconFromImage, which passes it to the image overload of ChangeIconColor, where the pixel loop
 * is.
 */
#include "ZrColorHelpers.h"

#include <QPixmap>

namespace {

QIcon iconFromImage(const QImage &image, const QColor &color, int hue, bool skipTransparent)
{
    if (image.isNull())
        return QIcon();
    // The depth check in ChangeIconColor lets every 32-bit format through, so converting here
    // makes sure the loop works on plain ARGB32.
    const QImage changed =
        ChangeIconColor(image.convertToFormat(QImage::Format_ARGB32), color, hue, skipTransparent);
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(changed), QIcon::Normal, QIcon::Off);
    return icon;
}

} // namespace

int ConvertToInt(const QColor &color)
{
    // Red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023.
    return color.red() + color.green() * 256 + color.blue() * 65536;
}

QColor ConvertToQColor(int value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

QColor GetFontContrastForColor(const QColor &background)
{
    // The blue weight is 0.16 on purpose: the suite's colours were tuned with it.
    const double brightness = 0.3 * background.red() + 0.59 * background.green() + 0.16 * background.blue();
    // The weights add up to 1.05, so white reaches 267.75 and the threshold is half of that. Pure
    // green gives 150.45 and takes black text, pure red 76.5 and takes white.
    return brightness > 133.875 ? QColor(Qt::black) : QColor(Qt::white);
}

QImage ChangeIconColor(const QImage &image, const QColor &color, int hue, bool skipTransparent)
{
    int newHue = 0, s = 0, v = 0;
    QColor(color.red(), color.green(), color.blue()).getHsv(&newHue, &s, &v);

    // QImage shares its data until written, so the first setPixel detaches this copy and the
    // caller's image stays as it was.
    QImage result = image;
    // Indexed and 16-bit formats cannot take arbitrary colours pixel by pixel.
    if (result.depth() != 32)
        result = result.convertToFormat(QImage::Format_ARGB32);
    for (int x = 0; x < result.width(); ++x) {
        for (int y = 0; y < result.height(); ++y) {
            const QRgb pixel = result.pixel(x, y);
            if (skipTransparent && pixel == 0)
                continue;
            int pixelHue = 0, pixelSaturation = 0, pixelValue = 0;
            QColor(qRed(pixel), qGreen(pixel), qBlue(pixel)).getHsv(&pixelHue, &pixelSaturation, &pixelValue);
            if (pixelHue != hue)
                continue;
            // A grey target colour has newHue -1, which turns the matching pixels into greys of
            // their own value.
            const QColor changed = QColor::fromHsv(newHue, pixelSaturation, pixelValue);
            result.setPixel(x, y, qRgba(changed.red(), changed.green(), changed.blue(), qAlpha(pixel)));
        }
    }
    return result;
}

QIcon ChangeIconColor(const QByteArray &imageData, const QColor &color, int hue, bool skipTransparent)
{
    return iconFromImage(QImage::fromData(imageData), color, hue, skipTransparent);
}

QIcon ChangeIconColor(const QString &imagePath, const QColor &color, int hue, bool skipTransparent)
{
    return iconFromImage(QImage(imagePath), color, hue, skipTransparent);
}

QIcon GetIconForColor(QColor color)
{
    return ChangeIconColor(QStringLiteral(":/Icons/bullet-pattern.png"), color, 0, true);
}
