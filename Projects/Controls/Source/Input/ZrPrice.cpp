/*
 * Keeps an amount with its currency text and offers a static rounding that works on the magnitude
 * and then restores the sign.
 */
#include "ZrPrice.h"

#include <cmath>

ZrPrice::ZrPrice() = default;

ZrPrice::~ZrPrice() = default;

double ZrPrice::getPriceValue() const
{
    return m_priceValue;
}

void ZrPrice::setPriceValue(double value)
{
    m_priceValue = value;
}

QString ZrPrice::getCurrency() const
{
    return m_currency;
}

void ZrPrice::setCurrency(const QString &currency)
{
    m_currency = currency;
}

double ZrPrice::roundPrice(double value, int decimals, int step)
{
    if (step < 1 || decimals < 0)
        return 0;
    double factor = std::pow(10.0, decimals);
    // Decimals 2 and step 5 give the factor 20: 1.23 becomes 24.6, rounds to 25 and returns as
    // 1.25.
    if (step > 1)
        factor /= step;
    const double product = std::fabs(value) * factor;
    // From 2^53 on a double holds no fraction: nothing left to round.
    if (!std::isfinite(product) || product >= 9007199254740992.0)
        return value;
    const double result = std::floor(product + 0.5) / factor;
    return value < 0 ? -result : result;
}
