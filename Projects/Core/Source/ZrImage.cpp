/*
 * Loads a picture, converts it to one fixed pixel format and hands out its rows as 32-bit values.
 */
#include "ZrImage.h"

#include "ZrColorHelpers.h"

ZR_IMPLEMENT_CLASSINFO(ZrImage, &ZrClassFactoryOf<ZrImage>)

ZrImage::ZrImage(const QString &fileName)
{
    const QImage image(fileName);
    if (!image.isNull())
        m_image = image.convertToFormat(QImage::Format_ARGB32);
}

ZrImage::~ZrImage() = default;

uint32_t *ZrImage::scanLine(int row)
{
    if (row < 0 || row >= m_image.height())
        return nullptr;
    // The cast relies on the ARGB32 conversion at loading. Qt detaches shared pixels here, so
    // writes don't reach copies of this object.
    return reinterpret_cast<uint32_t *>(m_image.scanLine(row));
}

int ZrImage::width()
{
    return m_image.width();
}

int ZrImage::height()
{
    return m_image.height();
}

void ZrImage::hueChangeColor(unsigned int color)
{
    m_image = ChangeIconColor(m_image, QColor::fromRgba(color), 0, true);
}

ZrImage *ZrImageCreate()
{
    return ZrImage::createObject();
}
