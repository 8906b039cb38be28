/*
 * Checks the formatting, time, date, name and clipboard helpers against fixed expected values.
 * Five of the tests walk a table of cases, four of them adding the input to the failure message so
 * that the failing row can be told. Only the byte formatting test pins the default locale, and
 * only the clipboard test needs an application object.
 */
#include "ZrFormatHelpers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QMimeData>

namespace {

// m_previous is default-constructed before the constructor body runs, so it holds the old default
// locale. The destructor puts it back even when a test returns early.
class ScopedLocale
{
public:
    explicit ScopedLocale(const QLocale &locale) { QLocale::setDefault(locale); }
    ~ScopedLocale() { QLocale::setDefault(m_previous); }

private:
    QLocale m_previous;
};

} // namespace

TEST(ZrFormatHelpers, BytesToReadableFormatDividesWhileAbove1024)
{
    const ScopedLocale locale(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Case
    {
        qint64 bytes;
        unsigned int decimals;
        const char *expected;
    } cases[] = {
        {0, 2, "0 Byte"},
        {-5, 2, "-5 Byte"},
        {1023, 2, "1023 Byte"},
        {1024, 0, "1 KByte"},
        {1536, 1, "1.5 KByte"},
        {1048576, 1, "1,024.0 KByte"},
        {1048577, 2, "1.00 MByte"},
        {qint64(5) << 30, 0, "5 GByte"},
        {qint64(3) << 40, 1, "3.0 TByte"},
        // Five divisions: no unit letter and the undivided count.
        {qint64(2) << 50, 0, "2,251,799,813,685,248 Byte"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BytesToReadableFormat(c.bytes, c.decimals), QString::fromLatin1(c.expected)) << c.bytes;
}

// 3725 is 1 * 3600 + 2 * 60 + 5. Hours are neither padded nor wrapped at 24, so 90000 seconds give
// 25 hours.
TEST(ZrFormatHelpers, FormatSecondsPadsMinutesAndSecondsOnly)
{
    struct Case
    {
        int seconds;
        const char *expected;
    } cases[] = {{3725, "1:02:05"}, {0, "0:00:00"}, {90000, "25:00:00"}, {59, "0:00:59"}, {3600 * 100 + 61, "100:01:01"}};
    for (const Case &c : cases)
        EXPECT_EQ(FormatSeconds(c.seconds), QString::fromLatin1(c.expected)) << c.seconds;
}

// The arguments 8 and 5 are hours per day and days per week. A day is thus 28800 seconds, and 7200
// seconds are 0.25 days. A month counts as 4 weeks and a year as 48. Codes without a unit of their
// own, such as "x" or "d", are taken as minutes.
TEST(ZrFormatHelpers, FromSecondsAndToSecondsConvertEveryUnit)
{
    struct Case
    {
        ZrTimeMode unit;
        const char *code;
        double seconds;
        double value;
    } cases[] = {
        {ZrTimeModeMinutes, "x", 120, 2},
        {ZrTimeModeHours, "H", 7200, 2},
        {ZrTimeModeHours, "h", 7200, 2},
        {ZrTimeModeDays, "D", 7200, 0.25},
        {ZrTimeModeWeeks, "W", 8 * 3600 * 5, 1},
        {ZrTimeModeMonths, "M", 8 * 3600 * 5 * 4, 1},
        {ZrTimeModeYears, "Y", 8 * 3600 * 5 * 48, 1},
        // Case matters for all codes but "H": "m" is minutes.
        {ZrTimeModeMinutes, "m", 600, 10},
        {ZrTimeModeMinutes, "d", 600, 10},
    };
    for (const Case &c : cases) {
        EXPECT_DOUBLE_EQ(FromSeconds(c.seconds, QString::fromLatin1(c.code), 8, 5), c.value) << c.code;
        EXPECT_DOUBLE_EQ(FromSeconds(c.seconds, c.unit, 8, 5), c.value) << c.code;
        EXPECT_DOUBLE_EQ(ToSeconds(c.value, c.unit, 8, 5), c.seconds) << c.code;
    }
    // For this mode value both directions hand the number back unchanged.
    EXPECT_DOUBLE_EQ(FromSeconds(42, static_cast<ZrTimeMode>(9), 8, 5), 42);
    EXPECT_DOUBLE_EQ(ToSeconds(42, static_cast<ZrTimeMode>(9), 8, 5), 42);
}

// Going 20 days back from 15 March 2025 uses 15 days to reach 28 February, and the other 5 lead to
// the 23rd; in the leap year 2024 they lead from the 29th to the 24th. 400 days from 10 January
// 2025 take 10 to 31 December 2024, 366 to 31 December 2023, and 24 more to the 7th. A negative
// count moves forward only within the month: day 25 exists, day 35 gives an invalid date.
TEST(ZrFormatHelpers, QDateSubtractDaysStepsMonthByMonth)
{
    struct Case
    {
        QDate date;
        int days;
        QDate expected;
    } cases[] = {
        {QDate(2025, 3, 15), 20, QDate(2025, 2, 23)},
        {QDate(2024, 3, 15), 20, QDate(2024, 2, 24)},
        {QDate(2025, 3, 15), 15, QDate(2025, 2, 28)},
        {QDate(2025, 3, 15), 0, QDate(2025, 3, 15)},
        {QDate(2025, 1, 10), 10, QDate(2024, 12, 31)},
        {QDate(2025, 1, 10), 400, QDate(2023, 12, 7)},
        {QDate(2025, 3, 15), -10, QDate(2025, 3, 25)},
        {QDate(2025, 3, 15), -20, QDate()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QDateSubtractDays(c.date, c.days), c.expected) << c.date.toString().toStdString() << " " << c.days;
    EXPECT_FALSE(QDateSubtractDays(QDate(), 5).isValid());
}

// Brackets, hyphens and spaces separate words and vanish, and a doubled space adds nothing. Input
// made only of separators gives an empty name.
TEST(ZrFormatHelpers, CommunicationTypeDisplayNameToInternNameJoinsCapitalisedWords)
{
    struct Case
    {
        const char *displayName;
        const char *expected;
    } cases[] = {{"<E-Mail privat>", "EMailPrivat"}, {"Telefon  geschäftlich", "TelefonGeschäftlich"}, {"", ""}, {"<->", ""}};
    for (const Case &c : cases)
        EXPECT_EQ(CommunicationTypeDisplayNameToInternName(QString::fromUtf8(c.displayName)), QString::fromUtf8(c.expected));
}

TEST(ZrFormatHelpers, GetCalendarClipboardReadsStartAndEnd)
{
    int argc = 1;
    char name[] = "test";
    char *argv[] = {name, nullptr};
    // The clipboard belongs to the application object, so that has to exist first.
    QApplication application(argc, argv);
    const QString format = QStringLiteral("application/x-qt-windows-mime;value=\"RED-EZAZEZA\"");

    auto *data = new QMimeData;
    // Nothing separates the first time from the word ENDDATE, so the reader has to find the end of
    // the value itself.
    data->setData(format, "STARTDATE=01.02.2025 08:30:00ENDDATE=03.02.2025 17:00:05");
    // The clipboard takes ownership of the data, which is why each step creates a new object and
    // none is deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    const QList<QDateTime> dates = GetCalendarClipboard();
    ASSERT_EQ(dates.size(), 2);
    EXPECT_EQ(dates.at(0), QDateTime(QDate(2025, 2, 1), QTime(8, 30, 0)));
    EXPECT_EQ(dates.at(1), QDateTime(QDate(2025, 2, 3), QTime(17, 0, 5)));

    // Empty parts (a doubled or trailing separator) give no entries.
    data = new QMimeData;
    data->setData(format, "STARTDATE=01.02.2025 08:30:00=ENDDATE=03.02.2025 17:00:05=");
    QGuiApplication::clipboard()->setMimeData(data);
    EXPECT_EQ(GetCalendarClipboard(), dates);

    data = new QMimeData;
    data->setData(format, "STARTDATE=garbage");
    QGuiApplication::clipboard()->setMimeData(data);
    // An unreadable date still yields an entry, an invalid one, so callers have to check more than
    // the list's size.
    const QList<QDateTime> invalid = GetCalendarClipboard();
    ASSERT_EQ(invalid.size(), 1);
    EXPECT_FALSE(invalid.at(0).isValid());

    // The same text as plain text is ignored, because only the special format is read.
    QGuiApplication::clipboard()->setText(QStringLiteral("STARTDATE=01.02.2025 08:30:00"));
    EXPECT_TRUE(GetCalendarClipboard().isEmpty());
}
