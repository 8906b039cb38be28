#pragma once

#include "ZrClassInfo.h"
#include "ZrCoreExport.h"
#include "ZrIRichText.h"

#include <QByteArray>

// A text in the suite's container ("ZRO1" header, UTF-8 text), zlib-compressed, or whatever raw
// bytes a host stored.
class ZRCORE_EXPORT ZrRichText : public ZrIRichText
{
    ZR_DECLARE_CLASSINFO(ZrRichText)

public:
    ZrRichText() = default;
    ZrRichText(const ZrRichText &other) = default;
    ZrRichText &operator=(const ZrRichText &other) = default;
    ~ZrRichText() override;

    // A copy of the bytes; a null pointer or a negative size stores nothing.
    void setRawData(const char *data, int size) override;
    void setStringData(ZrString text, ZrTextContentType type) override;
    char *rawData() override;
    int rawSize() override;

    QByteArray toByteArray() const { return m_rawData; }

private:
    QByteArray m_rawData;
};
