#pragma once

#include "ZrCoreExport.h"

#include <QChar>
#include <QString>

#include <utility>

class ZrCurrencyInfo;

// Rounds half away from zero at the given number of decimals, the first dropped digit of the
// stored binary value deciding (1.15 to one decimal is 1.1).
ZRCORE_EXPORT double MoneyRound(double value, int decimals);
// Two decimals with a '.' and no grouping: "1234.50"; a tiny negative amount gives "-0.00".
ZRCORE_EXPORT QString MoneyFormat(double value);
// MoneyFormat with the symbol before or after it, separated by a blank.
ZRCORE_EXPORT QString CurrencyFormat(double value, const ZrCurrencyInfo &info);
// Reads "1.234,56 €" as (1234.56, "€"): the currency is the text after the last blank, the
// amount the digits before it around the last decimal separator. A null separator is detected
// from the amount ('.' when its first '.' follows its first ',' or it has no ','). Signs are
// ignored; a text without digits gives 0.
ZRCORE_EXPORT std::pair<double, QString> ParseMoney(const QString &text, QChar decimalSeparator);
