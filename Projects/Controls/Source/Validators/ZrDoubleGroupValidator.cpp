/*
 * Regroups the typed number on each validation and rates it against the range. validate works on a
 * copy without separators, splits it into sign, integer and fraction, and rebuilds the input from
 * these parts while shifting the cursor.
 */
#include "ZrDoubleGroupValidator.h"

#include <QRegularExpression>

namespace {

const QRegularExpression &nonDigit()
{
    static const QRegularExpression expression(QStringLiteral("\\D"));
    return expression;
}

} // namespace

ZrDoubleGroupValidator::ZrDoubleGroupValidator(QObject *parent)
    : QDoubleValidator(parent)
{
}

ZrDoubleGroupValidator::~ZrDoubleGroupValidator() = default;

QValidator::State ZrDoubleGroupValidator::validate(QString &input, int &pos) const
{
    const QChar dp = locale().decimalPoint();
    const QChar gs = locale().groupSeparator();
    const int originalLength = input.size();

    QString text = input;
    text.remove(gs);
    int d = text.indexOf(dp);
    QChar sign;
    if (!text.isEmpty() && (text.at(0) == QLatin1Char('-') || text.at(0) == QLatin1Char('+'))) {
        sign = text.at(0);
        text.remove(0, 1);
        d = text.indexOf(dp);
    }
    QString integer = d < 0 ? text : text.left(d);
    const QString fraction = d < 0 ? QString() : text.mid(d + 1);
    // Rejects an exponent, a second sign or a second decimal point too. The input has not been
    // touched yet.
    if (integer.contains(nonDigit()) || fraction.contains(nonDigit()))
        return Invalid;
    if (decimals() > 0 && fraction.size() > decimals())
        return Invalid;

    // number stays ungrouped and uses "." in every locale, as the C locale parse below expects.
    QString number = integer + QLatin1Char('.') + fraction;
    // Inserting from the right keeps the remaining positions valid: "1234567" gets separators at 4
    // and then 1, giving "1,234,567".
    for (int at = integer.size() - 3; at > 0; at -= 3)
        integer.insert(at, gs);
    if (!sign.isNull()) {
        if (!integer.isEmpty()) {
            integer.prepend(sign);
            number.prepend(sign);
        } else {
            integer = sign;
        }
    }
    bool ok = false;
    // Input without digits leaves just ".", which does not parse and is rated as 0.
    double value = QLocale::c().toDouble(number, &ok);
    if (!ok)
        value = 0;

    if (!fraction.isEmpty())
        input = integer + dp + fraction;
    else if (d < 0)
        input = integer;
    else
        input = integer + dp;
    // "1234" with the cursor at 4 becomes "1,234" with the cursor at 5.
    if (input.size() > originalLength)
        pos += input.size() - originalLength;

    if (!sign.isNull()) {
        if (input.size() >= 2 && input.at(1) == dp) {
            input = sign + QLatin1Char('0') + dp + fraction;
            ++pos;
        }
    } else if (!input.isEmpty() && input.at(0) == dp) {
        input = QLatin1Char('0') + dp + fraction;
        ++pos;
    }
    // A cursor directly behind a separator moves in front of it.
    if (pos > 1 && pos <= input.size() && input.at(pos - 1) == gs)
        --pos;

    return value < bottom() || value > top() ? Intermediate : Acceptable;
}
