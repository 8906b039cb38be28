#pragma once

#include "ZrControlsExport.h"
#include "ZrPrice.h"

// The length of a time unit in seconds.
enum class ZrTimeUnit : int {
    Second = 1,
    IndustryMinute = 36,
    Minute = 60,
    Hour = 3600,
};

// A price per time unit, an hourly wage for one.
class ZRCONTROLS_EXPORT ZrPriceTime : public ZrPrice
{
public:
    ZrPriceTime();
    ZrPriceTime(const ZrPriceTime &) = default;
    ZrPriceTime(ZrPriceTime &&) = default;
    ZrPriceTime &operator=(const ZrPriceTime &) = default;
    ZrPriceTime &operator=(ZrPriceTime &&) = default;
    ~ZrPriceTime();

    ZrTimeUnit getTimeUnit() const;
    void setTimeUnit(ZrTimeUnit unit);

    // The price converted to another unit; rounded to the decimals unless they are negative.
    double getPriceForUnit(ZrTimeUnit unit, int decimals) const;

private:
    ZrTimeUnit m_timeUnit = ZrTimeUnit::Second;
};
