/*
 * Checks an image class that loads files into 32-bit pixel rows, and a rich text class that stores
 * text as a zlib-compressed container. Both can be copied, and the tests change one of the two
 * objects to see that the other stays the same. Rich text goes in through setStringData or
 * setRawData; the first compresses what it stores, the second keeps the given bytes as they are.
 */
#include "ZrImage.h"
#include "ZrRichText.h"
#include "ZrZLib.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

TEST(ZrImage, LoadsFileAndHandsOutRows)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("image.png"));
    QImage source(3, 2, QImage::Format_Indexed8);
    source.setColorCount(2);
    source.setColor(0, qRgb(255, 0, 0));
    source.setColor(1, qRgb(0, 255, 0));
    // A new QImage has uninitialised pixels, so the fill with red comes before the single green
    // pixel at (1, 1).
    source.fill(0);
    source.setPixel(1, 1, 1);
    ASSERT_TRUE(source.save(path));

    ZrImage image(path);
    ASSERT_EQ(image.width(), 3);
    ASSERT_EQ(image.height(), 2);
    // The file was saved from a palette image, but rows come back as 0xAARRGGBB values.
    EXPECT_EQ(image.scanLine(0)[0], 0xFFFF0000u);
    EXPECT_EQ(image.scanLine(1)[1], 0xFF00FF00u);
    // A height of 2 leaves rows 0 and 1; an index just past either end gives null.
    EXPECT_EQ(image.scanLine(2), nullptr);
    EXPECT_EQ(image.scanLine(-1), nullptr);

    const ZrImage copy = image;
    // Red turns into the given blue, while the green pixel keeps its colour.
    image.hueChangeColor(0xFF0000FFu);
    EXPECT_EQ(image.scanLine(0)[0], 0xFF0000FFu);
    EXPECT_EQ(image.scanLine(1)[1], 0xFF00FF00u);
    EXPECT_EQ(const_cast<ZrImage &>(copy).scanLine(0)[0], 0xFFFF0000u);
}

TEST(ZrImage, UnreadableFileAndHostFactoryGiveEmptyImages)
{
    ZrImage missing(QStringLiteral("/nonexistent/image.png"));
    EXPECT_EQ(missing.width(), 0);
    EXPECT_EQ(missing.height(), 0);

    ZrImage *created = ZrImageCreate();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->width(), 0);
    // An object from the factory is released with deleteObject, called through its ZrObject base.
    static_cast<ZrObject *>(created)->deleteObject();
}

TEST(ZrRichText, SetStringDataStoresCompressedContainer)
{
    struct Case
    {
        QString text;
        ZrTextContentType type;
        // The sizes are passed explicitly because the data holds null bytes. Both lengths follow
        // from the text: "abc" gives 3 + 12 = 15 and 3 + 4 = 7, while 65530 + 12 = 65542 wraps to
        // 6.
        QByteArray expected;
    } cases[] = {
        {QStringLiteral("abc"), ZrTextContentTypeHtml,
         QByteArray("ZRO1\x0F\0\0\0\x01\0\x07\0\0\0\x02\0abc", 19)},
        {QString(), ZrTextContentTypePlain, QByteArray("ZRO1\x0C\0\0\0\x01\0\x04\0\0\0\x01\0", 16)},
        // Lengths count UTF-16 units: "ä€" is two units and five UTF-8 bytes.
        {QStringLiteral("ä€"), ZrTextContentTypeRtf,
         QByteArray("ZRO1\x0E\0\0\0\x01\0\x06\0\0\0\x03\0", 16) + QStringLiteral("ä€").toUtf8()},
        // Lengths wrap at 65536.
        {QString(65530, QLatin1Char('x')), ZrTextContentTypePlain,
         QByteArray("ZRO1\x06\0\0\0\x01\0\xFE\xFF\0\0\x01\0", 16) + QByteArray(65530, 'x')},
    };
    for (const Case &c : cases) {
        ZrRichText text;
        text.setStringData(ZrString(c.text), c.type);
        const QByteArray raw = text.toByteArray();
        // A zlib stream (RFC 1950) with the default compression level.
        ASSERT_GE(raw.size(), 2);
        EXPECT_EQ(static_cast<unsigned char>(raw.at(0)), 0x78);
        // Compared after decompression, since the compressed bytes may differ between zlib builds.
        EXPECT_EQ(ZrZLib::uncompress(raw), c.expected) << c.text.size();
        EXPECT_EQ(QByteArray(text.rawData(), text.rawSize()), raw);
    }
}

TEST(ZrRichText, RawDataRoundTripsAndCopiesAreIndependent)
{
    // The array has a null byte inside and no terminator, so the size has to be passed with the
    // pointer.
    const char bytes[] = {'a', '\0', 'b', '\xFF'};
    ZrRichText text;
    text.setRawData(bytes, sizeof bytes);
    EXPECT_EQ(text.rawSize(), 4);
    EXPECT_EQ(QByteArray(text.rawData(), text.rawSize()), QByteArray(bytes, 4));
    EXPECT_EQ(text.toByteArray(), QByteArray(bytes, 4));

    ZrRichText copy = text;
    copy.rawData()[0] = 'z';
    EXPECT_EQ(text.rawData()[0], 'a');

    // A null pointer empties the object even though a size of 4 comes with it.
    text.setRawData(nullptr, 4);
    EXPECT_EQ(text.rawSize(), 0);
    EXPECT_EQ(ZrRichText::createObject(), nullptr);
}
