/*
 * Checks the rounding, formatting and parsing of money amounts, the currency settings they use,
 * and the conversion between degrees and a scale of 20000 units per turn. Most tests run a table
 * of inputs through one free function. The formatting test also changes the C library's numeric
 * locale and sets it back at its end.
 */
#include "ZrAngleHelpers.h"
#include "ZrCurrencyInfo.h"
#include "ZrMoneyHelpers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

// Halves go away from zero, as -2.5 to -3 shows. The stored binary value counts: 1.15 is held as
// slightly less than 1.15, its first dropped digit is therefore 4, and the result is 1.1.
TEST(ZrMoneyHelpers, MoneyRoundLetsTheFirstDroppedDigitDecide)
{
    struct Case
    {
        double value;
        int decimals;
        double expected;
    } cases[] = {
        {2.345, 2, 2.35}, {2.344, 2, 2.34}, {-2.5, 0, -3.0},   {1.15, 1, 1.1},
        {0.125, 2, 0.13}, {-2.345, 2, -2.35}, {1234.5, 0, 1235.0}, {7.0, 2, 7.0},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(MoneyRound(c.value, c.decimals), c.expected) << c.value;
    // -0.0 and 0.0 compare equal, so the kept minus sign needs a check of its own.
    EXPECT_TRUE(std::signbit(MoneyRound(-0.001, 2)));
}

TEST(ZrMoneyHelpers, FormatsWithTwoDecimalsWhateverTheLocale)
{
    // The C library's locale must not change the decimal point.
    const char *previous = std::setlocale(LC_NUMERIC, nullptr);
    // A copy is needed because the next setlocale() call may overwrite the string it returned.
    const std::string saved = previous ? previous : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");

    EXPECT_EQ(MoneyFormat(1234.5), QLatin1String("1234.50"));
    EXPECT_EQ(MoneyFormat(-0.001), QLatin1String("-0.00"));
    EXPECT_EQ(MoneyFormat(1234567.891), QLatin1String("1234567.89"));
    EXPECT_EQ(CurrencyFormat(1234.5, ZrCurrencyInfo()), QString::fromUtf8("1234.50 \xE2\x82\xAC"));
    EXPECT_EQ(CurrencyFormat(1234.5, ZrCurrencyInfo(QStringLiteral("EUR"), true)),
              QLatin1String("EUR 1234.50"));
    // With an empty symbol the blank between symbol and amount goes too.
    EXPECT_EQ(CurrencyFormat(1234.5, ZrCurrencyInfo(QString(), true)), QLatin1String("1234.50"));

    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(ZrMoneyHelpers, CurrencyInfoDefaultsToEuroAfterTheValue)
{
    ZrCurrencyInfo info;
    EXPECT_EQ(info.symbol(), QString(QChar(0x20AC)));
    EXPECT_FALSE(info.beforeValue());
    info.setSymbol(QStringLiteral("$"));
    info.setBeforeValue(true);
    const ZrCurrencyInfo copy = info;
    EXPECT_EQ(copy.symbol(), QLatin1String("$"));
    EXPECT_TRUE(copy.beforeValue());
}

// With separator 0 the decimal sign is worked out from the text, so "1.234,56" and "1,234.56" both
// give 1234.56. A given separator settles unclear cases: "1,250" with a point gives 1250. The
// amount 5000000000,5 is beyond the range of a 32-bit integer.
TEST(ZrMoneyHelpers, ParseMoneySplitsAmountAndCurrency)
{
    struct Case
    {
        const char *text; // UTF-8
        char separator;   // 0: detect
        double amount;
        const char *currency;
    } cases[] = {
        {"1.234,56 \xE2\x82\xAC", 0, 1234.56, "\xE2\x82\xAC"},
        {"1,234.56 USD", 0, 1234.56, "USD"},
        {"12", 0, 12, ""},
        {"12.5", 0, 12.5, ""},
        {"-12,50", 0, 12.5, ""},
        {"12,50 \xE2\x82\xAC", 0, 12.5, "\xE2\x82\xAC"},
        {"abc", 0, 0, ""},
        {"", 0, 0, ""},
        {"12.50 Fr.", '.', 12.5, "Fr."},
        {"12,50 Fr.", 0, 12.5, "Fr."},
        {"1.234 EUR", ',', 1234, "EUR"},
        {"1,250", '.', 1250, ""},
        {"1 000,25 EUR", 0, 1000.25, "EUR"}, // the currency is what follows the last blank
        {"5000000000,5", 0, 5000000000.5, ""},
    };
    for (const Case &c : cases) {
        const auto [amount, currency] = ParseMoney(QString::fromUtf8(c.text), QChar(c.separator));
        EXPECT_NEAR(amount, c.amount, 1e-9) << c.text;
        EXPECT_EQ(currency, QString::fromUtf8(c.currency)) << c.text;
    }
}

// The scale is not even within a quarter turn: 30 degrees gives 1443, which is 2500 times tan 30
// without its fraction, where an even scale would give 1667. A negative angle gives the same as
// its positive one, and NaN gives 0.
TEST(ZrAngleHelpers, Deg2winMapsAFullTurnTo20000)
{
    struct Case
    {
        double degrees;
        int expected;
    } cases[] = {{0, 0},       {30, 1443},     {45, 2499},     {90, 5000},
                 {135, 7499},  {180, 10000},   {270, 15000},   {315, 17499},
                 {-30, 1443},  {NAN, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(deg2win(c.degrees), c.expected) << c.degrees;
}

TEST(ZrAngleHelpers, Win2degRunsTheOtherWayRound)
{
    EXPECT_DOUBLE_EQ(win2deg(0), 360.0);
    EXPECT_DOUBLE_EQ(win2deg(15000), 90.0);
    EXPECT_NEAR(win2deg(1443), 330.006, 0.001);
    EXPECT_NEAR(win2deg(5000), 270.0, 1e-9);
    // The two functions are not inverses: 60 degrees comes back as 360 - 60 = 300. The tolerance
    // covers the fraction lost in the whole number between them.
    EXPECT_NEAR(win2deg(deg2win(60)), 300.0, 0.05);
}
