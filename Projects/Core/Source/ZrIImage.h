#pragma once

#include "ZrCoreExport.h"
#include "ZrObject.h"

#include <cstdint>

// A bitmap whose 32-bit pixels a host reads row by row.
class ZRCORE_EXPORT ZrIImage : public ZrObject
{
public:
    virtual uint32_t *scanLine(int row) = 0;
    virtual int width() = 0;
    virtual int height() = 0;
    // Gives the red pixels the hue of the 0xAARRGGBB colour.
    virtual void hueChangeColor(unsigned int color) = 0;
};
