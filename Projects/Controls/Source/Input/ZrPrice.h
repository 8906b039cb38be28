#pragma once

#include "ZrControlsExport.h"

#include <QString>

// An amount with the currency text shown to the user.
class ZRCONTROLS_EXPORT ZrPrice
{
public:
    ZrPrice();
    ZrPrice(const ZrPrice &) = default;
    ZrPrice(ZrPrice &&) = default;
    ZrPrice &operator=(const ZrPrice &) = default;
    ZrPrice &operator=(ZrPrice &&) = default;
    ~ZrPrice();

    double getPriceValue() const;
    void setPriceValue(double value);
    QString getCurrency() const;
    void setCurrency(const QString &currency);

    // Half away from zero onto multiples of step x 10^-decimals; 0 for a step below 1 or
    // negative decimals. An amount too large to carry a fraction comes back unchanged.
    static double roundPrice(double value, int decimals, int step);

private:
    double m_priceValue = 0.0;
    QString m_currency;
};
