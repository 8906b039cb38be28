/*
 * Extends a price by a time unit and converts between units.
 */
#include "ZrPriceTime.h"

ZrPriceTime::ZrPriceTime() = default;

ZrPriceTime::~ZrPriceTime() = default;

ZrTimeUnit ZrPriceTime::getTimeUnit() const
{
    return m_timeUnit;
}

void ZrPriceTime::setTimeUnit(ZrTimeUnit unit)
{
    m_timeUnit = unit;
}

double ZrPriceTime::getPriceForUnit(ZrTimeUnit unit, int decimals) const
{
    // The enum values are seconds: 36 per Hour is 36 / 3600 * 60 = 0.6 per Minute.
    const double result = getPriceValue() / double(int(m_timeUnit)) * double(int(unit));
    return decimals < 0 ? result : roundPrice(result, decimals, 1);
}
