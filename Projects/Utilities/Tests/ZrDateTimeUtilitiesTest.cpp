/*
 * Fixes how text becomes a QDateTime, either with one given format or with the first fitting
 * format of a list. What the text leaves open is filled in from a base year, and a refused text
 * gives a null value. Tables of single cases come first, then random dates are written by QDate
 * and read back, and finally the results are compared with Qt's own parser in several time zones.
 */
#include "ZrDateTimeUtilities.h"
#include "ZrTestSupport.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QTime>

#include <random>

namespace {

QString dtText(const char *latin1)
{
    return QString::fromLatin1(latin1);
}

} // namespace

// The order matters as much as the content, because detection stops at the first format that fits.
TEST(ZrDateTimeUtilities, DefaultFormatsAreTheThirteenNumericFormatsInOrder)
{
    const QStringList expected {
        dtText("d.M.yyyy"), dtText("d/M/yyyy"), dtText("d-M-yyyy"), dtText("d.M.yy"), dtText("d/M/yy"),
        dtText("d-M-yy"), dtText("yyyyMMdd"), dtText("yyyy.M.d"), dtText("yyyy/M/d"), dtText("yyyy-M-d"),
        dtText("yy.M.d"), dtText("yy/M/d"), dtText("yy-M-d"),
    };
    EXPECT_EQ(ZrDateTimeUtilities::GetDefaultDateTimeDetectionFormats(), expected);
    // Equal addresses show that both calls return a reference to one list instead of building a
    // new one.
    EXPECT_EQ(&ZrDateTimeUtilities::GetDefaultDateTimeDetectionFormats(),
              &ZrDateTimeUtilities::GetDefaultDateTimeDetectionFormats());
}

TEST(ZrDateTimeUtilities, ParsesWithTheBaseYearAsDefault)
{
    struct Case
    {
        const char *text;
        const char *format;
        // Supplies the century of a two-digit year, without moving it closer to the base year: 05
        // with 1987 gives 1905, not 2005.
        int baseYear;
        QDateTime expected; // null: no value
    } cases[] = {
        {"1.2.23", "d.M.yy", 2000, QDateTime(QDate(2023, 2, 1), QTime(0, 0))},
        {"1.2.23", "d.M.yy", 1900, QDateTime(QDate(1923, 2, 1), QTime(0, 0))},
        {"1.2.05", "d.M.yy", 1987, QDateTime(QDate(1905, 2, 1), QTime(0, 0))},
        {"01.02.2023", "d.M.yyyy", 1900, QDateTime(QDate(2023, 2, 1), QTime(0, 0))},
        // Missing fields: the year, the day and the time come from 1 January of the base year.
        {"24.12", "d.M", 1999, QDateTime(QDate(1999, 12, 24), QTime(0, 0))},
        {"5.2023", "M.yyyy", 1999, QDateTime(QDate(2023, 5, 1), QTime(0, 0))},
        {"14:30", "hh:mm", 1987, QDateTime(QDate(1987, 1, 1), QTime(14, 30))},
        {"2.1.2023 7:05:09", "d.M.yyyy h:mm:ss", 2000, QDateTime(QDate(2023, 1, 2), QTime(7, 5, 9))},
        {"29.2.2024", "d.M.yyyy", 2000, QDateTime(QDate(2024, 2, 29), QTime(0, 0))},
        // No such day, text the format does not cover, fields of the wrong width.
        {"31.2.2023", "d.M.yyyy", 2000, QDateTime()},
        {"29.2.2023", "d.M.yyyy", 2000, QDateTime()},
        {"2.1.2023x", "d.M.yyyy", 2000, QDateTime()},
        {"2.1.2023 ", "d.M.yyyy", 2000, QDateTime()},
        {" 2.1.2023", "d.M.yyyy", 2000, QDateTime()},
        {"2.1.2023", "dd.MM.yyyy", 2000, QDateTime()},
        {"2.1.23", "d.M.yyyy", 2000, QDateTime()},
        {"", "d.M.yyyy", 2000, QDateTime()},
        {"24:00", "hh:mm", 2000, QDateTime()},
        // Two fields that disagree: the weekday of 2 January 2023 is a Monday.
        {"Tue 2.1.2023", "ddd d.M.yyyy", 2000, QDateTime()},
        // A format that describes no part of the text.
        {"2.1.2023", "", 2000, QDateTime()},
        {"2.1.2023", "xyz", 2000, QDateTime()},
    };
    for (const Case &c : cases) {
        const QDateTime value = ZrDateTimeUtilities::ParseDateTime(dtText(c.text), dtText(c.format), c.baseYear);
        if (c.expected.isNull()) {
            // Stricter than asking for an invalid value: a QDateTime that kept the time beside a
            // refused date would be invalid but not null.
            EXPECT_TRUE(value.isNull()) << c.text << " " << c.format << " gave " << qPrintable(value.toString(Qt::ISODate));
        } else {
            EXPECT_EQ(value, c.expected) << c.text << " " << c.format;
            // Equality compares points in time, so a value in another time specification could
            // pass the line above.
            EXPECT_EQ(value.timeSpec(), Qt::LocalTime) << c.text;
        }
    }
}

TEST(ZrDateTimeUtilities, DetectsTheFirstFormatThatFits)
{
    // In 23.13.2 the 13 stands where each default format with points has its month, so none of
    // them fits.
    struct Case
    {
        const char *text;
        QStringList formats;
        QDate expected; // null: no value, the detected format keeps its text
        const char *format;
    } cases[] = {
        {"2023-01-02", ZrDateTimeUtilities::GetDefaultDateTimeDetectionFormats(), QDate(2023, 1, 2), "yyyy-M-d"},
        {"20230102", ZrDateTimeUtilities::GetDefaultDateTimeDetectionFormats(), QDate(2023, 1, 2), "yyyyMMdd"},
        {"2.1.2023", ZrDateTimeUtilities::GetDefaultDateTimeDetectionFormats(), QDate(2023, 1, 2), "d.M.yyyy"},
        {"2/1/23", ZrDateTimeUtilities::GetDefaultDateTimeDetectionFormats(), QDate(2023, 1, 2), "d/M/yy"},
        // Both "d.M.yy" and "yy.M.d" fit; the earlier one wins.
        {"23.1.02", ZrDateTimeUtilities::GetDefaultDateTimeDetectionFormats(), QDate(2002, 1, 23), "d.M.yy"},
        {"23.13.2", ZrDateTimeUtilities::GetDefaultDateTimeDetectionFormats(), QDate(), nullptr},
        {"2.1.2023", {dtText("yyyy-M-d"), dtText("d.M.yyyy"), dtText("d.M.yy")}, QDate(2023, 1, 2), "d.M.yyyy"},
        {"2023-01-02", {}, QDate(), nullptr},
        {"2023-01-02", {dtText("d.M.yyyy")}, QDate(), nullptr},
        {"tomorrow", ZrDateTimeUtilities::GetDefaultDateTimeDetectionFormats(), QDate(), nullptr},
    };
    for (const Case &c : cases) {
        // A known text in place beforehand shows whether a failed detection leaves the caller's
        // format alone.
        QString detected = dtText("previous");
        const QDateTime value = ZrDateTimeUtilities::ParseDateTimeDetectFormat(dtText(c.text), &detected, 2000, c.formats);
        if (c.expected.isNull()) {
            EXPECT_TRUE(value.isNull()) << c.text;
            EXPECT_EQ(detected, dtText("previous")) << c.text;
        } else {
            EXPECT_EQ(value, QDateTime(c.expected, QTime(0, 0))) << c.text;
            EXPECT_EQ(detected, dtText(c.format)) << c.text;
        }
        // Without a place for the format only the value comes back.
        EXPECT_EQ(ZrDateTimeUtilities::ParseDateTimeDetectFormat(dtText(c.text), nullptr, 2000, c.formats), value) << c.text;
    }
    // An omitted list stands for the default formats, unlike an explicitly empty one, which
    // detects nothing.
    EXPECT_EQ(ZrDateTimeUtilities::ParseDateTimeDetectFormat(dtText("2023-01-02"), nullptr, 2000),
              QDateTime(QDate(2023, 1, 2), QTime(0, 0)));
}

TEST(ZrDateTimeUtilities, EveryDefaultFormatReadsBackWhatQDateWrites)
{
    // The fixed seed gives the same random numbers in each run, so a failure can be repeated.
    std::mt19937 random(20231);
    const qint64 first = QDate(100, 1, 1).toJulianDay();
    const qint64 last = QDate(9999, 12, 31).toJulianDay();
    // Drawing Julian day numbers makes each calendar day of the range equally likely, with no
    // invalid combinations of day and month.
    std::uniform_int_distribution<qint64> day(first, last);
    for (int i = 0; i < 10000; ++i) {
        const QDate date = QDate::fromJulianDay(day(random));
        for (const QString &format : ZrDateTimeUtilities::GetDefaultDateTimeDetectionFormats()) {
            const QString written = date.toString(format);
            const bool twoDigits = !format.contains(QLatin1String("yyyy"));
            // Writing two digits loses the century: 1987 is written as 87 and comes back as 2087.
            // A 29 February survives this, because the last two digits of a leap year are
            // divisible by 4 and 2000 is a leap year itself.
            const QDate expected = twoDigits ? QDate(2000 + date.year() % 100, date.month(), date.day()) : date;
            const QDateTime value = ZrDateTimeUtilities::ParseDateTime(written, format, 2000);
            // Stops at the first mismatch, as 10000 dates in 13 formats could otherwise report
            // 130000 failures.
            ASSERT_EQ(value, QDateTime(expected, QTime(0, 0)))
                << qPrintable(written) << " " << qPrintable(format) << " from " << qPrintable(date.toString(Qt::ISODate));
        }
    }
}

// Qt's own reading with a local default is the yardstick wherever the text names the date: the
// value, its kind and its offset in zones with summer time, including the hour a zone skips
// and the one it repeats, and formats that read a zone of their own.
TEST(ZrDateTimeUtilities, ReadsLocalTimeLikeQtInZonesWithSummerTime)
{
    // In Berlin, 2:30 is skipped on 31 March 2024 and occurs twice on 27 October. In Sao Paulo,
    // midnight is skipped on 4 November 2018, so a text with only that date has no regular start
    // of day to fall back on.
    struct Case
    {
        const char *text;
        const char *format;
    } cases[] = {
        {"1.1.2024", "d.M.yyyy"},
        {"1.7.2024", "d.M.yyyy"},
        {"31.3.2024 2:30", "d.M.yyyy h:mm"},
        {"27.10.2024 2:30", "d.M.yyyy h:mm"},
        {"4.11.2018", "d.M.yyyy"},
        {"20181104", "yyyyMMdd"},
        {"2018-11-04 01:00", "yyyy-MM-dd hh:mm"},
        {"17.2.2019 23:30", "d.M.yyyy h:mm"},
        {"2.1.2023 10:00 UTC", "d.M.yyyy hh:mm t"},
        {"2.7.2023 10:00 UTC", "d.M.yyyy hh:mm t"},
    };
    for (const char *zone : {"Europe/Berlin", "America/Sao_Paulo", "UTC"}) {
        // Must outlive both parser calls below, so that they read the text in the same local zone.
        const ZrTest::ScopedTimeZone timeZone(zone);
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(zone) + " " + c.text + " " + c.format);
            // Each text carries its year in full, since Qt would put a two-digit year into the
            // 1900s and not follow the base year of 2000.
            const QDateTime expected = QDateTime::fromString(dtText(c.text), dtText(c.format));
            const QDateTime value = ZrDateTimeUtilities::ParseDateTime(dtText(c.text), dtText(c.format), 2000);
            // Whether a text is acceptable is left to Qt here; what it finds invalid has to come
            // back as null.
            EXPECT_EQ(value.isNull(), !expected.isValid());
            if (!expected.isValid())
                continue;
            EXPECT_EQ(value, expected);
            EXPECT_EQ(value.timeSpec(), expected.timeSpec());
            // In a repeated hour the same clock time exists with two offsets, so the offset shows
            // which of the two was chosen.
            EXPECT_EQ(value.offsetFromUtc(), expected.offsetFromUtc());
            EXPECT_EQ(value.date(), expected.date());
            EXPECT_EQ(value.time(), expected.time());
        }
    }
}
