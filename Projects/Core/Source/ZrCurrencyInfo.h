#pragma once

#include "ZrCoreExport.h"

#include <QString>

// How an amount is written with its currency: the symbol and whether it goes before the value.
class ZRCORE_EXPORT ZrCurrencyInfo
{
public:
    // The euro sign after the value.
    ZrCurrencyInfo();
    ZrCurrencyInfo(const QString &symbol, bool beforeValue);

    const QString &symbol() const { return m_symbol; }
    bool beforeValue() const { return m_beforeValue; }
    void setSymbol(const QString &symbol) { m_symbol = symbol; }
    void setBeforeValue(bool beforeValue) { m_beforeValue = beforeValue; }

private:
    QString m_symbol;
    bool m_beforeValue = false;
};
