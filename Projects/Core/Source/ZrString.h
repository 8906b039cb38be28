#pragma once

#include "ZrCoreExport.h"

#include <QByteArray>
#include <QString>

// A Latin-1 text view: data pointer and length.
struct ZrCString
{
    const char *data;
    int length;
};

// The framework's string: a QString (exactly one pointer wide, so that a host can hold it as
// an opaque handle) with constructors for the 8-bit, Latin-1 and wide texts of the older
// interfaces.
class ZRCORE_EXPORT ZrString : public QString
{
public:
    ZrString() = default;
    ZrString(const ZrString &other) = default;
    ZrString(ZrString &&other) noexcept = default;
    ZrString(const QString &text);
    ZrString(QString &&text) noexcept;
    // 8-bit texts are decoded in the local code page.
    ZrString(const QByteArray &text);
    ZrString(const char *text);
    ZrString(const ZrCString &text);
    ZrString(const QChar *text, int length);
    ZrString(const wchar_t *text, int length);

    using QString::operator=;
    ZrString &operator=(const ZrString &other) = default;
    ZrString &operator=(ZrString &&other) noexcept = default;
    // 8-bit texts are decoded in the local code page here too, unlike QString's UTF-8.
    ZrString &operator=(const QByteArray &text);
    ZrString &operator=(const char *text);
};

static_assert(sizeof(ZrString) == sizeof(void *), "a ZrString must fit a host's handle");
