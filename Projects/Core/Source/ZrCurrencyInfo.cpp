/*
 * Sets the currency symbol and its place around the value.
 */
#include "ZrCurrencyInfo.h"

ZrCurrencyInfo::ZrCurrencyInfo()
    : m_symbol(QChar(0x20AC))
{
}

ZrCurrencyInfo::ZrCurrencyInfo(const QString &symbol, bool beforeValue)
    : m_symbol(symbol)
    , m_beforeValue(beforeValue)
{
}
