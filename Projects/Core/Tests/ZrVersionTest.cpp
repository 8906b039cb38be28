/*
 * Checks how a four-part version number is parsed from text, built from numbers or a tuple,
 * written out in several forms and compared. Most checks go through complete(), which joins the
 * four parts with dots.
 */
#include "ZrVersion.h"

#include <gtest/gtest.h>

TEST(ZrVersion, ParseReadsUpToFourPartsAndZeroesTheRest)
{
    // An unreadable part becomes 0 and the parts after it still count: "1 2.3" gives 0.3.0.0.
    // 99999999999 is too large for an int, so it also becomes 0. A fifth part is dropped.
    struct Case
    {
        const char *text;
        const char *expected;
    } cases[] = {
        {"7.4", "7.4.0.0"},        {"7.4.0.9", "7.4.0.9"},   {"", "0.0.0.0"},
        {"x.y", "0.0.0.0"},        {"1.2.3.4.5", "1.2.3.4"}, {".5", "0.5.0.0"},
        {"7..9", "7.0.9.0"},       {"7", "7.0.0.0"},         {"1.2.3", "1.2.3.0"},
        {"-1.2", "-1.2.0.0"},      {"1 2.3", "0.3.0.0"},     {"99999999999.1", "0.1.0.0"},
        {"7.", "7.0.0.0"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZrVersion::Parse(QString::fromLatin1(c.text)).complete(),
                  QLatin1String(c.expected))
            << c.text;
}

TEST(ZrVersion, TextForms)
{
    const ZrVersion application = ZrVersion::APPLICATION();
    EXPECT_EQ(application.complete(), QLatin1String("7.4.0.9"));
    EXPECT_EQ(application.readable(), QLatin1String("7.4.9"));
    EXPECT_EQ(application.session(), QLatin1String("7.4"));
    EXPECT_EQ(application.sessionMemory(), QLatin1String("74"));
    EXPECT_EQ(ZrVersion(7, 4, 1, 9).readable(), QLatin1String("7.4.9"));
    EXPECT_EQ(ZrVersion().complete(), QLatin1String("0.0.0.0"));
    EXPECT_EQ(ZrVersion(-1, 0, 0, 2).complete(), QLatin1String("-1.0.0.2"));
}

TEST(ZrVersion, ConstructorsFillThePartsInOrder)
{
    const ZrVersion three(7, 4, 9);
    EXPECT_EQ(three.getReleaseMajor(), 7);
    EXPECT_EQ(three.getReleaseMinor(), 4);
    // With three arguments the last one fills the build minor, and the build major stays 0.
    EXPECT_EQ(three.getBuildMajor(), 0);
    EXPECT_EQ(three.getBuildMinor(), 9);
    EXPECT_EQ(three.compare(ZrVersion(7, 4, 0, 9)), 0);
    const std::tuple<short, short, short, short> fileVersion {1, 2, 3, 4};
    EXPECT_EQ(ZrVersion(fileVersion).complete(), QLatin1String("1.2.3.4"));
}

TEST(ZrVersion, CompareIsNumericAndLexicographic)
{
    struct Case
    {
        ZrVersion a, b;
        int expected;
    } cases[] = {
        {ZrVersion(7, 4, 0, 10), ZrVersion(7, 4, 0, 9), 1},
        {ZrVersion(7, 4, 1, 0), ZrVersion(7, 4, 0, 99), 1},
        {ZrVersion(7, 4, 0, 9), ZrVersion(7, 4, 0, 9), 0},
        {ZrVersion(6, 99, 99, 99), ZrVersion(7, 0, 0, 0), -1},
        {ZrVersion(7, 3, 9, 9), ZrVersion(7, 4, 0, 0), -1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.a.compare(c.b), c.expected) << c.a.complete().toStdString();
        // Swapping the operands must flip the sign.
        EXPECT_EQ(c.b.compare(c.a), -c.expected) << c.a.complete().toStdString();
    }
}
