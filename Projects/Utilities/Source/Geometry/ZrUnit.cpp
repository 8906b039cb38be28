/*
 * Implements unit lookup, conversion, parsing and formatting on tables indexed by the unit's enum
 * value. Conversion first reduces resolution units to metres or inches, then goes through a base
 * unit, the metre for metric and the foot for imperial, and crosses between the two bases when
 * needed. Parsing and printing share the suffix table, and the constructor decides which
 * combinations of type and factor become a valid unit.
 */
#include "ZrUnit.h"

#include "ZrGeometryHash_p.h"

namespace {

// Indexed directly by Type, so the entries must keep the order of the enum, from Invalid at 0 to
// DotsPerInch at 31. Case matters: "mm" and "Mm" are different units.
const char16_t *const kSuffixes[] = {
    u"",    u"ym", u"zm", u"am", u"fm", u"pm", u"nm", u"Mum", u"mm", u"cm", u"dm",
    u"m",   u"dam", u"hm", u"km", u"Mm", u"Gm", u"Tm", u"Pm", u"Em", u"Ze", u"Ym",
    u"dpm", u"twip", u"th", u"in", u"ft", u"yd", u"ch", u"fur", u"mi", u"dpi",
};

// Metres per unit, indexed by type - Yoctometre. Metre is 11 - 1 = 10, which holds 1. The table
// below holds the reciprocals in the same order.
const double kMetricToBase[] = {1e-24, 1e-21, 1e-18, 1e-15, 1e-12, 1e-9, 1e-6, 1e-3, 1e-2, 1e-1, 1,
                                10,    100,   1e3,   1e6,   1e9,   1e12, 1e15, 1e18, 1e21, 1e24};
const double kMetricFromBase[] = {1e24, 1e21,  1e18,  1e15,  1e12,  1e9,   1e6,   1e3,   1e2,   1e1,  1,
                                  1e-1, 1e-2,  1e-3,  1e-6,  1e-9,  1e-12, 1e-15, 1e-18, 1e-21, 1e-24};
// Feet per unit, indexed by type - Twip and ending at Mile. A twip is 1/1440 inch, hence 1 / (1440
// * 12) = 1/17280 foot.
const double kImperialToBase[] = {1.0 / 17280, 1.0 / 12000, 1.0 / 12, 1, 3, 66, 660, 5280};
const double kImperialFromBase[] = {17280, 12000, 12, 1, 1.0 / 3, 1.0 / 66, 1.0 / 660, 1.0 / 5280};

} // namespace

ZrUnit::ZrUnit(Type type, double factor)
{
    // A resolution unit needs a positive factor. Zero, negative and NaN factors fail the test and
    // leave the object invalid with factor 0, which is what lets Convert() divide by the factor.
    if (GetIsDPX(type)) {
        if (factor > 0) {
            m_type = type;
            m_factor = factor;
        }
    } else if (type >= Yoctometre && type <= DotsPerInch) {
        // The factor argument is dropped for plain lengths, so m_factor stays 0 and two equal
        // types compare equal.
        m_type = type;
    }
}

QStringView ZrUnit::GetSuffix(Type type)
{
    return (type >= Invalid && type <= DotsPerInch) ? QStringView(kSuffixes[type]) : QStringView();
}

double ZrUnit::GetMetricMultiplicatorToBase(Type type)
{
    // DotsPerMetre counts as metric but would index one past the table's last entry, so it is
    // answered here. Other arguments must lie between Yoctometre and Yottametre.
    return type == DotsPerMetre ? 1.0 : kMetricToBase[type - Yoctometre];
}

double ZrUnit::GetMetricMultiplicatorFromBase(Type type)
{
    return type == DotsPerMetre ? 1.0 : kMetricFromBase[type - Yoctometre];
}

double ZrUnit::GetImperialMultiplicatorToBase(Type type)
{
    // DotsPerInch would index one past Mile, so it takes the inch entry instead.
    return type == DotsPerInch ? kImperialToBase[Inch - Twip] : kImperialToBase[type - Twip];
}

double ZrUnit::GetImperialMultiplicatorFromBase(Type type)
{
    return type == DotsPerInch ? kImperialFromBase[Inch - Twip] : kImperialFromBase[type - Twip];
}

// Example: 144 at 72 dpi to millimetres. The source becomes Inch with m = 1/72, d = 1/12 * 1/72 *
// 0.3048 metres per dot, and fromBase = 1000, which gives 50.8.
double ZrUnit::Convert(const ZrUnit &from, const ZrUnit &to, double value, bool *ok)
{
    if (!from.isValid() || !to.isValid()) {
        if (ok)
            *ok = false;
        // Without ok, a caller cannot tell this 0 from a converted value of 0.
        return 0;
    }
    if (ok)
        *ok = true;
    // Equality includes the factor, so 72 dpi to 96 dpi does not stop here. It ends at the second
    // shortcut below with m = 96/72.
    if (from == to)
        return value;

    double m = 1;
    Type fromType = from.m_type;
    Type toType = to.m_type;
    if (fromType == DotsPerMetre || fromType == DotsPerInch) {
        m = 1 / from.m_factor;
        fromType = fromType == DotsPerMetre ? Metre : Inch;
    }
    if (toType == DotsPerMetre || toType == DotsPerInch) {
        m = m * to.m_factor;
        toType = toType == DotsPerMetre ? Metre : Inch;
    }
    if (fromType == toType)
        return value * m;

    const bool fromMetric = GetIsMetric(fromType);
    const bool toMetric = GetIsMetric(toType);
    double d = (fromMetric ? GetMetricMultiplicatorToBase(fromType) : GetImperialMultiplicatorToBase(fromType)) * m;
    if (fromMetric != toMetric)
        d = d * (fromMetric ? GetMetreToFeetMultiplicator() : GetFeetToMetreMultiplicator());
    const double fromBase = toMetric ? GetMetricMultiplicatorFromBase(toType) : GetImperialMultiplicatorFromBase(toType);
    return value * (fromBase * d);
}

// Picks the longest suffix that the text starts with, because short ones are prefixes of others:
// "mm" also starts with "m". Text after the suffix is ignored for plain lengths.
ZrUnit ZrUnit::FromString(const QString &text, const ZrUnit &defaultUnit)
{
    if (text.isEmpty())
        return defaultUnit;
    int best = Invalid;
    int bestLength = 0;
    for (int type = Yoctometre; type <= DotsPerInch; ++type) {
        const QStringView suffix(kSuffixes[type]);
        if (suffix.size() > bestLength && QStringView(text).startsWith(suffix)) {
            best = type;
            bestLength = static_cast<int>(suffix.size());
        }
    }
    if (best == Invalid)
        return defaultUnit;
    const Type type = static_cast<Type>(best);
    if (!GetIsDPX(type))
        return ZrUnit(type, 0);
    bool ok = false;
    // Parsed in the C locale, so the decimal separator is a point whatever the user's locale,
    // matching what ToString() writes.
    double factor = QLocale::c().toDouble(QStringView(text).mid(bestLength), &ok);
    // A missing or unreadable number becomes 0, which the constructor turns into an invalid unit.
    // "dpi" alone therefore yields an invalid unit, not defaultUnit.
    if (!ok)
        factor = 0;
    return ZrUnit(type, factor);
}

QString ZrUnit::ToString(const ZrUnit &unit, const QString &textForInvalid)
{
    if (!unit.isValid())
        return textForInvalid;
    QString text = unit.getSuffix().toString();
    // The factor directly follows the suffix, as in "dpi72", the form FromString() reads. Six
    // significant digits are kept, so a longer factor does not survive the round trip exactly.
    if (GetIsDPX(unit.m_type))
        text += QString::number(unit.m_factor, 'g', 6);
    return text;
}

QString ZrUnit::toFormatedString(double value, char format, int precision, bool withUnit) const
{
    return toFormatedString(value, format, precision, withUnit, QLocale());
}

QString ZrUnit::toFormatedString(double value, char format, int precision, bool withUnit, const QLocale &locale) const
{
    const QString number = locale.toString(value, format, precision);
    const QString unit = ToString(*this, QString());
    if (withUnit && !unit.isEmpty())
        return QStringLiteral("%1 %2").arg(number, unit);
    return number;
}

unsigned int ZrUnit::hash() const
{
    const uint32_t type = static_cast<uint32_t>(m_type);
    // Adding 0.0f turns a negative zero into a positive one, since the hash works on bytes.
    // Factors that differ only beyond float precision share a hash, so equality must still be
    // checked.
    const float factor = static_cast<float>(m_factor) + 0.0f;
    return ZrGeometryHash::fnv1a(&type, sizeof type) ^ (ZrGeometryHash::fnv1a(&factor, sizeof factor) << 1);
}
