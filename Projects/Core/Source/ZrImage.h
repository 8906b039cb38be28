#pragma once

#include "ZrClassInfo.h"
#include "ZrCoreExport.h"
#include "ZrIImage.h"

#include <QImage>
#include <QString>

// An image loaded from a file, held as 32-bit ARGB for the host's row access.
class ZRCORE_EXPORT ZrImage : public ZrIImage
{
    ZR_DECLARE_CLASSINFO(ZrImage)

public:
    ZrImage() = default;
    // A null image when the file cannot be read.
    explicit ZrImage(const QString &fileName);
    ZrImage(const ZrImage &other) = default;
    ZrImage &operator=(const ZrImage &other) = default;
    ~ZrImage() override;

    // Valid while the image is unchanged; null for a row outside the image.
    uint32_t *scanLine(int row) override;
    int width() override;
    int height() override;
    void hueChangeColor(unsigned int color) override;

private:
    QImage m_image;
};

// For hosts that cannot call static member functions: a new empty image object.
extern "C" ZRCORE_EXPORT ZrImage *ZrImageCreate();
