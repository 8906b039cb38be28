#pragma once

#include "ZrBaseExport.h"
#include "ZrUserChangeable.h"
#include "ZrUserCreatable.h"

#include <QColor>

// One stored common colour. Two records are the same colour when their system ids agree.
class ZRBASE_EXPORT ZrCommonColor : public ZrUserCreatable, public ZrUserChangeable
{
public:
    ZrCommonColor() = default;
    ZrCommonColor(const ZrCommonColor &) = default;
    ZrCommonColor &operator=(const ZrCommonColor &) = default;
    ~ZrCommonColor() override;

    virtual int systemId() const = 0;
    virtual QColor color() const = 0;
    // The colour as 0x00BBGGRR.
    virtual int colorValue() const = 0;
};

ZRBASE_EXPORT bool operator==(const ZrCommonColor &aLeft, const ZrCommonColor &aRight);
ZRBASE_EXPORT bool operator!=(const ZrCommonColor &aLeft, const ZrCommonColor &aRight);
