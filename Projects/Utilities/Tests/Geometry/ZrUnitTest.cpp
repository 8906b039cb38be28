/*
 * Checks unit conversion, the text forms of units, and the small alignment, direction, containment
 * and distance helpers. One helper builds a unit of each type, and the round-trip tests run over
 * that list, so a type that cannot be parsed or converted back shows up there. Failures follow
 * different rules per function: a conversion yields 0 with a cleared flag, unit parsing yields
 * either the caller's default or an invalid unit, and alignment parsing still writes a fallback
 * value.
 */
#include "ZrAlignment.h"
#include "ZrContainType.h"
#include "ZrDirection.h"
#include "ZrDistanceCompare.h"
#include "ZrUnit.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QLocale>

#include <cmath>
#include <random>

namespace {

// Builds one unit per enum value by looking up its suffix and parsing it again, so the list also
// tests that pairing. The two dot-based types need a factor and are built by their own factories.
// A suffix that does not parse falls back to the invalid unit, which the conversion and text round
// trips then expose.
std::vector<ZrUnit> allUnits()
{
    std::vector<ZrUnit> units;
    // Relies on the enum values being consecutive, with the first and last types as they stand
    // here.
    for (int t = ZrUnit::Yoctometre; t <= ZrUnit::DotsPerInch; ++t) {
        const auto type = static_cast<ZrUnit::Type>(t);
        if (type == ZrUnit::DotsPerMetre)
            units.push_back(ZrUnit::FromDPM(11811.5));
        else if (type == ZrUnit::DotsPerInch)
            units.push_back(ZrUnit::FromDPI(300));
        else
            units.push_back(ZrUnit::FromString(ZrUnit::GetSuffix(type).toString(), ZrUnit()));
    }
    return units;
}

} // namespace

TEST(ZrUnit, ConvertFollowsTheTables)
{
    // For dot units the value counts dots: 300 dots at 300 per inch make 1 inch, and 10 dots at
    // 300 per inch cover the same length as 20 at 600. At 1000 dots per metre, 5 dots are 5 mm.
    struct Case
    {
        ZrUnit from, to;
        double value, expected;
    } cases[] = {
        {ZrUnit::MILLIMETRE(), ZrUnit::INCH(), 25.4, 1},
        {ZrUnit::METRE(), ZrUnit::FEET(), 1, 3.280839895013123},
        {ZrUnit::FromDPI(300), ZrUnit::INCH(), 300, 1},
        {ZrUnit::FromDPI(300), ZrUnit::FromDPI(600), 10, 20},
        {ZrUnit::FromDPM(1000), ZrUnit::MILLIMETRE(), 5, 5},
        {ZrUnit::MILE(), ZrUnit::FEET(), 1, 5280},
        {ZrUnit::KILOMETRE(), ZrUnit::METRE(), 1.5, 1500},
        {ZrUnit::POST_SCRIPT_POINTS(), ZrUnit::MILLIMETRE(), 72, 25.4},
    };
    for (const Case &c : cases) {
        bool ok = false;
        // The tolerance is relative, so 5280 and 1 are held to the same number of digits.
        EXPECT_NEAR(ZrUnit::Convert(c.from, c.to, c.value, &ok), c.expected, 1e-12 * std::abs(c.expected))
            << ZrUnit::ToString(c.from, "-").toStdString() << " -> " << ZrUnit::ToString(c.to, "-").toStdString();
        EXPECT_TRUE(ok);
    }
    EXPECT_EQ(ZrUnit::Convert(ZrUnit::METRE(), ZrUnit::FEET(), 1), 3.280839895013123);

    bool ok = true;
    // An invalid unit on either side gives 0. As 0 is also a valid result, the flag is what tells
    // a failure from a real zero, and it may be left out as in the last call.
    EXPECT_EQ(ZrUnit::Convert(ZrUnit(), ZrUnit::METRE(), 5, &ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(ZrUnit::Convert(ZrUnit::METRE(), ZrUnit::INVALID(), 5), 0);
}

TEST(ZrUnit, ConvertThereAndBackReturnsTheValueForAllUnits)
{
    const auto units = allUnits();
    // Guards the list itself: a type added to or dropped from the enum range changes this count,
    // which then has to be updated.
    ASSERT_EQ(units.size(), 31u);
    std::mt19937_64 rng(15);
    std::uniform_real_distribution<double> value(-1e3, 1e3);
    for (const ZrUnit &a : units) {
        // Converting to the same unit must return the value bit for bit, which multiplying and
        // dividing by a factor would not guarantee.
        EXPECT_EQ(ZrUnit::Convert(a, a, 0.1), 0.1);
        for (const ZrUnit &b : units) {
            const double v = value(rng);
            const double back = ZrUnit::Convert(b, a, ZrUnit::Convert(a, b, v));
            EXPECT_NEAR(back, v, 1e-12 * std::abs(v)) << a.getType() << " " << b.getType();
        }
    }
}

TEST(ZrUnit, FactoriesCheckTheFactor)
{
    // A factor of zero or below gives an invalid unit, so no conversion can divide by it.
    EXPECT_FALSE(ZrUnit::FromDPI(0).isValid());
    EXPECT_FALSE(ZrUnit::FromDPI(-72).isValid());
    // 72 dots per inch is the same unit as the PostScript point, and the factor takes part in
    // equality, so 73 differs.
    EXPECT_EQ(ZrUnit::FromDPI(72), ZrUnit::POST_SCRIPT_POINTS());
    EXPECT_NE(ZrUnit::FromDPI(72), ZrUnit::FromDPI(73));
    EXPECT_EQ(ZrUnit::METRE().getDPX(), 0);
    EXPECT_TRUE(ZrUnit::FromDPM(5).isMetric());
    EXPECT_TRUE(ZrUnit::FromDPI(5).isImperial());
    EXPECT_FALSE(ZrUnit().isMetric());
}

TEST(ZrUnit, FromStringTakesTheLongestSuffix)
{
    const ZrUnit def = ZrUnit::YARD();
    // Matching starts at the front, prefers the longest suffix and is case-sensitive: "mm" is not
    // read as "m", "mm5" ignores the rest, and "MM" matches nothing and yields the default. A dpi
    // prefix without a positive number is different: it yields an invalid unit instead of the
    // default.
    struct Case
    {
        const char *text;
        ZrUnit expected;
    } cases[] = {
        {"mm", ZrUnit::MILLIMETRE()}, {"mi", ZrUnit::MILE()},        {"m", ZrUnit::METRE()},
        {"dam", ZrUnit::DECAMETRE()}, {"Mum", ZrUnit::MIKROMETRE()}, {"Ze", ZrUnit::ZETTAMETRE()},
        {"fur", ZrUnit::FURLONG()},   {"ft", ZrUnit::FEET()},        {"mm5", ZrUnit::MILLIMETRE()},
        {"", def},                    {"xyz", def},                  {"MM", def},
        {"dpi300", ZrUnit::FromDPI(300)}, {"dpm11811", ZrUnit::FromDPM(11811)},
        {"dpi", ZrUnit()},            {"dpi0", ZrUnit()},            {"dpiabc", ZrUnit()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZrUnit::FromString(c.text, def), c.expected) << c.text;
}

TEST(ZrUnit, ToStringRoundTrips)
{
    for (const ZrUnit &u : allUnits())
        EXPECT_EQ(ZrUnit::FromString(ZrUnit::ToString(u, "none"), ZrUnit()), u) << u.getType();
    EXPECT_EQ(ZrUnit::ToString(ZrUnit::POST_SCRIPT_POINTS(), ""), "dpi72");
    // The text does not hold every digit of the factor: 11811.0236 is written as 11811, while the
    // 11811.5 from allUnits survives the round trip above.
    EXPECT_EQ(ZrUnit::ToString(ZrUnit::FromDPM(11811.0236), ""), "dpm11811");
    EXPECT_EQ(ZrUnit::ToString(ZrUnit::INVALID(), "t"), "t");
    // The C locale fixes the decimal point, so the result does not depend on the settings of the
    // machine.
    EXPECT_EQ(ZrUnit::MILLIMETRE().toFormatedString(12.5, 'f', 2, true, QLocale::c()), "12.50 mm");
    EXPECT_EQ(ZrUnit::MILLIMETRE().toFormatedString(12.5, 'f', 2, false, QLocale::c()), "12.50");
    EXPECT_EQ(ZrUnit().toFormatedString(1, 'f', 0, true, QLocale::c()), "1");
}

TEST(ZrUnit, HashIsFnvOfTypeAndFactor)
{
    // FNV-1a of the four bytes 08 00 00 00, and of 0.0f.
    EXPECT_EQ(ZrUnit::MILLIMETRE().hash(), 0xCCF7ED9Du ^ (0x4B95F515u << 1));
    EXPECT_NE(ZrUnit::FromDPI(72).hash(), ZrUnit::FromDPI(73).hash());
}

TEST(ZrAlignment, TextForms)
{
    ZrAlignmentHorizontal h = ZrAlignmentHorizontal::Left;
    EXPECT_TRUE(ZrAlignment::FromString("CENTER", h));
    EXPECT_EQ(h, ZrAlignmentHorizontal::Center);
    // Reset to Left to show that a failed parse overwrites the output with Center and does not
    // leave it untouched.
    h = ZrAlignmentHorizontal::Left;
    EXPECT_FALSE(ZrAlignment::FromString("middle", h));
    EXPECT_EQ(h, ZrAlignmentHorizontal::Center);
    ZrAlignmentVertical v = ZrAlignmentVertical::Top;
    EXPECT_TRUE(ZrAlignment::FromString("bottom", v));
    EXPECT_EQ(v, ZrAlignmentVertical::Bottom);

    // The text is exactly two capital letters, horizontal first. A wrong length gives Left and
    // Bottom, but with two letters each is judged on its own: "XT" keeps Top, replaces the unknown
    // X by Left and still reports failure.
    struct Case
    {
        const char *text;
        ZrAlignmentHorizontal h;
        ZrAlignmentVertical v;
        bool ok;
    } cases[] = {
        {"RT", ZrAlignmentHorizontal::Right, ZrAlignmentVertical::Top, true},
        {"CC", ZrAlignmentHorizontal::Center, ZrAlignmentVertical::Center, true},
        {"LB", ZrAlignmentHorizontal::Left, ZrAlignmentVertical::Bottom, true},
        {"C", ZrAlignmentHorizontal::Left, ZrAlignmentVertical::Bottom, false},
        {"CCC", ZrAlignmentHorizontal::Left, ZrAlignmentVertical::Bottom, false},
        {"lt", ZrAlignmentHorizontal::Left, ZrAlignmentVertical::Bottom, false},
        {"XT", ZrAlignmentHorizontal::Left, ZrAlignmentVertical::Top, false},
    };
    for (const Case &c : cases) {
        // Starts as the opposite of the expected flag, so a call that does not write it fails.
        bool ok = !c.ok;
        const ZrAlignment a = ZrAlignment::ParseAlignment(c.text, &ok);
        EXPECT_EQ(a, ZrAlignment(c.h, c.v)) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }

    const ZrAlignment def;
    EXPECT_EQ(def.toFormatedString(false), "LB");
    EXPECT_EQ(def.toString(), "ZrAlignment[Horizontal: Left, Vertical: Bottom]");
    EXPECT_EQ(ZrAlignment::ToString(static_cast<ZrAlignmentHorizontal>(7)), "Unknown");
    EXPECT_EQ(ZrAlignment::ToFormatedString(static_cast<ZrAlignmentVertical>(7), false), "?");
    const QJsonObject json = ZrAlignment(ZrAlignmentHorizontal::Center, ZrAlignmentVertical::Top).toJson();
    // The JSON form stores the enum numbers, so renumbering the enums would change the meaning of
    // saved data.
    EXPECT_EQ(json.value("horizontal").toInt(), 2);
    EXPECT_EQ(json.value("vertical").toInt(), 0);
    EXPECT_EQ(json.value("type").toString(), "ZrAlignment");
}

TEST(ZrDirection, ToString)
{
    EXPECT_EQ(ZrDirection(ZrDirection::Horizontal::Right, ZrDirection::Vertical::Up).toString(),
              "ZrDirection[Horizontal: Right, Vertical: Up]");
    EXPECT_EQ(ZrDirection(static_cast<ZrDirection::Horizontal>(3), ZrDirection::Vertical::None).toString(),
              "ZrDirection[Horizontal: Unknown, Vertical: None]");
}

TEST(ZrDistanceCompare, Rules)
{
    EXPECT_FALSE(ZrDistanceCompare::LESS_THAN(1, 1));
    EXPECT_TRUE(ZrDistanceCompare::LESS_THAN(1, 2));
    EXPECT_TRUE(ZrDistanceCompare::LESS_THAN__DELTA_ONE(1, 2));
    // The difference has to reach a full 1: from 1 to 2 is enough, but from 1.5 to 2 is not,
    // although it is smaller.
    EXPECT_FALSE(ZrDistanceCompare::LESS_THAN__DELTA_ONE(1.5, 2));
    // Pins the numeric value, for code that uses the enum as a number.
    EXPECT_EQ(ContainedInside, 2);
}
