#pragma once

#include "ZrCoreExport.h"
#include "ZrObject.h"
#include "ZrString.h"

// What kind of text a rich-text container holds; stored as a 16-bit number.
enum ZrTextContentType : int {
    ZrTextContentTypeUnknown = 0,
    ZrTextContentTypePlain = 1,
    ZrTextContentTypeHtml = 2,
    ZrTextContentTypeRtf = 3,
};

// A byte block that carries a text in the suite's compressed container.
class ZRCORE_EXPORT ZrIRichText : public ZrObject
{
public:
    virtual void setRawData(const char *data, int size) = 0;
    virtual void setStringData(ZrString text, ZrTextContentType type) = 0;
    virtual char *rawData() = 0;
    virtual int rawSize() = 0;
};
