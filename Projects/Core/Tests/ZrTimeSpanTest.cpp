/*
 * Checks the text forms of ZrTimeSpan, which holds a time in milliseconds: the automatic choice of
 * unit, the fixed units and the conversion from seconds.
 */
#include "ZrTimeSpan.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <limits>

TEST(ZrTimeSpan, ReadablePicksTheLargestWholeUnit)
{
    // The decimal point must not follow the locale.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    // The unit is chosen before rounding, so 59999 ms stays in seconds and prints as 60.00. Zero
    // is shown in hours, and negative spans stay in milliseconds whatever their size.
    struct Case
    {
        int32_t milliseconds;
        const char *expected;
    } cases[] = {
        {0, "00.00 h"},
        {500, "500.00 ms"},
        {999, "999.00 ms"},
        {1000, "01.00 s"},
        {1500, "01.50 s"},
        {59999, "60.00 s"},
        {90000, "01.50 m"},
        {5400000, "01.50 h"},
        {12345678, "03.43 h"},
        {216000000, "02.50 d"},
        {std::numeric_limits<int32_t>::max(), "24.86 d"},
        {-1, "-1.00 ms"},
        {-5000, "-5000.00 ms"},
        {-90000000, "-90000000.00 ms"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZrTimeSpan(c.milliseconds).readable(), QString::fromLatin1(c.expected))
            << c.milliseconds;

    QLocale::setDefault(previous);
}

TEST(ZrTimeSpan, EachUnitRendersWhateverTheSize)
{
    // 90000 ms are 0.025 hours, which rounds to 00.03, and about 0.001 days, which rounds to
    // 00.00.
    const ZrTimeSpan span(90000);
    EXPECT_EQ(span.readableAsDays(), "00.00 d");
    EXPECT_EQ(span.readableAsHours(), "00.03 h");
    EXPECT_EQ(span.readableAsMinutes(), "01.50 m");
    EXPECT_EQ(span.readableAsSeconds(), "90.00 s");
    EXPECT_EQ(span.readableAsMilliseconds(), "90000.00 ms");
}

TEST(ZrTimeSpan, FromSecondsScalesAndClampsToThe32BitRange)
{
    EXPECT_EQ(ZrTimeSpan::fromSeconds(90).readable(), ZrTimeSpan(90000).readable());
    // 2147483 s are the last whole second below the limit of 2147483647 ms; one second more is
    // clamped and must not wrap to a negative value.
    EXPECT_EQ(ZrTimeSpan::fromSeconds(2147483).readableAsMilliseconds(), "2147483000.00 ms");
    EXPECT_EQ(ZrTimeSpan::fromSeconds(2147484).readableAsMilliseconds(), "2147483647.00 ms");
    EXPECT_EQ(ZrTimeSpan::fromSeconds(std::numeric_limits<int32_t>::min()).readableAsMilliseconds(),
              "-2147483648.00 ms");
}
