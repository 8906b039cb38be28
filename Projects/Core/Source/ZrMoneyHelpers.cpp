/*
 * Rounds, formats and parses money amounts. CurrencyFormat builds on MoneyFormat and that on
 * MoneyRound, so amounts with and without a symbol follow one rounding rule. ParseMoney goes the
 * other way and shares no code with them: it splits off the currency text, picks the decimal
 * separator and sums the digits itself. No state is kept between calls.
 */
#include "ZrMoneyHelpers.h"

#include "ZrCurrencyInfo.h"

#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>

double MoneyRound(double value, int decimals)
{
    // Working on the magnitude makes floor cut toward zero for negative values too; signbit also
    // preserves the sign of -0.0.
    const double sign = std::signbit(value) ? -1.0 : 1.0;
    const double a = sign * value;
    const double p = std::pow(10.0, decimals);
    const double v = a * p;
    const double f = std::floor(v);
    // The first digit after the kept ones: 0.125 at two decimals gives 125 - 120 = 5, so
    // ceil(12.5) / 100 returns 0.13.
    const int droppedDigit = static_cast<int>(std::pow(10.0, decimals + 1) * a - f * 10.0);
    return droppedDigit < 5 ? sign * (f / p) : sign * (std::ceil(v) / p);
}

QString MoneyFormat(double value)
{
    std::ostringstream stream;
    // The classic locale fixes the '.' and the missing grouping whatever the program's global
    // locale is.
    stream.imbue(std::locale::classic());
    stream << std::fixed << std::setprecision(2) << MoneyRound(value, 2);
    return QString::fromLatin1(stream.str().c_str());
}

QString CurrencyFormat(double value, const ZrCurrencyInfo &info)
{
    const QString amount = MoneyFormat(value);
    if (info.symbol().isEmpty())
        return amount;
    return info.beforeValue() ? info.symbol() + QLatin1Char(' ') + amount
                              : amount + QLatin1Char(' ') + info.symbol();
}

std::pair<double, QString> ParseMoney(const QString &text, QChar decimalSeparator)
{
    const int blank = text.lastIndexOf(QLatin1Char(' '));
    const QString currency = blank < 0 ? QString() : text.mid(blank + 1);
    // Only the amount is searched for separators and digits: a currency text such as "Fr."
    // must not move the decimal point.
    const QStringRef amount = blank < 0 ? QStringRef(&text) : text.leftRef(blank);

    QChar separator = decimalSeparator;
    if (separator.isNull()) {
        const int dot = amount.indexOf(QLatin1Char('.'));
        const int comma = amount.indexOf(QLatin1Char(','));
        // In "1.234,56" the first dot (1) comes before the first comma (5), so ',' is chosen.
        separator = dot >= 0 && dot > comma ? QLatin1Char('.') : QLatin1Char(',');
    }
    const int separatorPosition = amount.lastIndexOf(separator);
    const int integerEnd = separatorPosition < 0 ? amount.size() : separatorPosition;

    // Double, not a 32-bit integer: large amounts must not wrap around.
    double integer = 0.0;
    double weight = 1.0;
    // The weight grows only on digits, so grouping marks drop out: "1.234" sums 4 + 30 + 200 +
    // 1000.
    for (int i = integerEnd - 1; i >= 0; --i) {
        if (amount.at(i).isDigit()) {
            integer += amount.at(i).digitValue() * weight;
            weight *= 10.0;
        }
    }
    double fraction = 0.0;
    double divisor = 10.0;
    for (int i = integerEnd; i < amount.size(); ++i) {
        if (amount.at(i).isDigit()) {
            fraction += amount.at(i).digitValue() / divisor;
            divisor *= 10.0;
        }
    }
    return {integer + fraction, currency};
}
