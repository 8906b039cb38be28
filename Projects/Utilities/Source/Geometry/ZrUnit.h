/*
 * Defines a small value type that pairs a unit kind with a factor used only by the two resolution
 * units. Instances come from the named factories, FromDPI(), FromDPM() or FromString(), all of
 * which pass through the private constructor that rejects unusable input by leaving the unit
 * invalid. Callers therefore test isValid(), or CanConvert() for a pair, before relying on
 * Convert(). The classification helpers are range checks on the enum, so its order is part of the
 * design.
 */
#pragma once

#include "ZrUtilitiesExport.h"

#include <QLocale>
#include <QString>
#include <QStringView>

#include <cstdint>

// A length unit: metric from yocto- to yottametre, imperial from twip to mile, and the two
// resolution units (dots per metre, dots per inch) that carry their factor.
class ZRUTILITIES_EXPORT ZrUnit
{
public:
    // The order carries meaning. GetIsMetric() and GetIsImperial() test ranges, and the tables in
    // the source file are indexed by these values, so a new unit needs matching table entries.
    // Each resolution unit closes its own range: DotsPerMetre is 22, just before Twip at 23, and
    // DotsPerInch is 31.
    enum Type : int32_t {
        Invalid = 0,
        Yoctometre, Zeptometre, Attometre, Femtometre, Picometre, Nanometre, Micrometre,
        Millimetre, Centimetre, Decimetre, Metre, Decametre, Hectometre, Kilometre, Megametre,
        Gigametre, Terametre, Petametre, Exametre, Zettametre, Yottametre,
        DotsPerMetre, Twip, Thou, Inch, Foot, Yard, Chain, Furlong, Mile, DotsPerInch,
    };

    ZrUnit() = default;

    // Factors are compared exactly. FromDPI(72) equals POST_SCRIPT_POINTS(), but a factor that
    // differs in its last bit makes a different unit.
    bool operator==(const ZrUnit &o) const { return m_type == o.m_type && m_factor == o.m_factor; }
    bool operator!=(const ZrUnit &o) const { return !(*this == o); }

    static ZrUnit INVALID() { return ZrUnit(); }
    static ZrUnit YOKTOMETRE() { return ZrUnit(Yoctometre, 0); }
    static ZrUnit ZEPTOMETRE() { return ZrUnit(Zeptometre, 0); }
    static ZrUnit ATTOMETRE() { return ZrUnit(Attometre, 0); }
    static ZrUnit FEMTOMETRE() { return ZrUnit(Femtometre, 0); }
    static ZrUnit PIKOMETRE() { return ZrUnit(Picometre, 0); }
    static ZrUnit NANOMETRE() { return ZrUnit(Nanometre, 0); }
    static ZrUnit MIKROMETRE() { return ZrUnit(Micrometre, 0); }
    static ZrUnit MILLIMETRE() { return ZrUnit(Millimetre, 0); }
    static ZrUnit CENTIMETRE() { return ZrUnit(Centimetre, 0); }
    static ZrUnit DECIMETRE() { return ZrUnit(Decimetre, 0); }
    static ZrUnit METRE() { return ZrUnit(Metre, 0); }
    static ZrUnit DECAMETRE() { return ZrUnit(Decametre, 0); }
    static ZrUnit HECOMETRE() { return ZrUnit(Hectometre, 0); }
    static ZrUnit KILOMETRE() { return ZrUnit(Kilometre, 0); }
    static ZrUnit MEGAMETRE() { return ZrUnit(Megametre, 0); }
    static ZrUnit GIGAMETRE() { return ZrUnit(Gigametre, 0); }
    static ZrUnit TERAMETRE() { return ZrUnit(Terametre, 0); }
    static ZrUnit PETAMETRE() { return ZrUnit(Petametre, 0); }
    static ZrUnit EXAMETRE() { return ZrUnit(Exametre, 0); }
    static ZrUnit ZETTAMETRE() { return ZrUnit(Zettametre, 0); }
    static ZrUnit YOTTAMETRE() { return ZrUnit(Yottametre, 0); }
    static ZrUnit TWIP() { return ZrUnit(Twip, 0); }
    static ZrUnit THOU() { return ZrUnit(Thou, 0); }
    static ZrUnit INCH() { return ZrUnit(Inch, 0); }
    static ZrUnit FEET() { return ZrUnit(Foot, 0); }
    static ZrUnit YARD() { return ZrUnit(Yard, 0); }
    static ZrUnit CHAIN() { return ZrUnit(Chain, 0); }
    static ZrUnit FURLONG() { return ZrUnit(Furlong, 0); }
    static ZrUnit MILE() { return ZrUnit(Mile, 0); }
    // A point is 1/72 inch, so it is expressed as 72 dots per inch: 36 points convert to 36 / 72 =
    // 0.5 inch.
    static ZrUnit POST_SCRIPT_POINTS() { return ZrUnit(DotsPerInch, 72); }

    // A dpi that is not greater than 0 gives an invalid unit instead of an error; FromDPM()
    // behaves alike.
    static ZrUnit FromDPI(double dpi) { return ZrUnit(DotsPerInch, dpi); }
    static ZrUnit FromDPM(double dpm) { return ZrUnit(DotsPerMetre, dpm); }

    Type getType() const { return m_type; }
    // Returns 0 for every unit other than dots per metre and dots per inch.
    double getDPX() const { return m_factor; }
    bool isValid() const { return m_type != Invalid; }
    bool isDPI() const { return m_type == DotsPerInch; }
    bool isDPM() const { return m_type == DotsPerMetre; }
    bool isMetric() const { return GetIsMetric(m_type); }
    bool isImperial() const { return GetIsImperial(m_type); }
    QStringView getSuffix() const { return GetSuffix(m_type); }

    static QStringView GetSuffix(Type type);
    static bool GetIsDPX(Type type) { return type == DotsPerMetre || type == DotsPerInch; }
    static bool GetIsMetric(Type type) { return type >= Yoctometre && type <= DotsPerMetre; }
    static bool GetIsImperial(Type type) { return type >= Twip && type <= DotsPerInch; }
    static double GetFeetToMetreMultiplicator() { return 0.3048; }
    // The rounded reciprocal of 0.3048. Keep the two in step, or converting there and back will
    // drift.
    static double GetMetreToFeetMultiplicator() { return 3.280839895013123; }

    // Validity is the sole condition, the same one Convert() checks; metric, imperial and
    // resolution units mix freely.
    static bool CanConvert(const ZrUnit &from, const ZrUnit &to) { return from.isValid() && to.isValid(); }
    static double Convert(const ZrUnit &from, const ZrUnit &to, double value, bool *ok = nullptr);
    static ZrUnit FromString(const QString &text, const ZrUnit &defaultUnit);
    static QString ToString(const ZrUnit &unit, const QString &textForInvalid);

    QString toFormatedString(double value, char format, int precision, bool withUnit) const;
    QString toFormatedString(double value, char format, int precision, bool withUnit, const QLocale &locale) const;

    unsigned int hash() const;

private:
    ZrUnit(Type type, double factor);

    // These four expect a type from their own system, because they index a table without a range
    // check. Convert() picks the right one with GetIsMetric().
    static double GetMetricMultiplicatorToBase(Type type);
    static double GetMetricMultiplicatorFromBase(Type type);
    static double GetImperialMultiplicatorToBase(Type type);
    static double GetImperialMultiplicatorFromBase(Type type);

    Type m_type = Invalid;
    // Above 0 for resolution units and exactly 0 for all others, invalid ones included. Equality
    // and hash() use it in both cases.
    double m_factor = 0;
};
