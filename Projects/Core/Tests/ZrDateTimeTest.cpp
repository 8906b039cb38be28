#include "ZrDateTime.h"

#include <gtest/gtest.h>

namespace {

const Zr::DaysOfWeek MondayToFriday = Zr::Monday | Zr::Tuesday | Zr::Wednesday | Zr::Thursday
    | Zr::Friday;
const Zr::DaysOfWeek TuesdayToSaturday = Zr::Tuesday | Zr::Wednesday | Zr::Thursday | Zr::Friday
    | Zr::Saturday;
const Zr::DaysOfWeek NoDays;

QDate day(const char *iso)
{
    return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

ZrDateTime moment(const char *iso)
{
    return ZrDateTime(QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs));
}

// 2024-01-08 is a Monday.
struct FrameCase
{
    const char *name;
    ZrDateFrame frame;
    const char *first;
    const char *last;
};

void expectFrames(const FrameCase *begin, const FrameCase *end)
{
    for (const FrameCase *c = begin; c != end; ++c) {
        EXPECT_EQ(c->frame.first, c->first ? day(c->first) : QDate()) << c->name;
        EXPECT_EQ(c->frame.last, c->last ? day(c->last) : QDate()) << c->name;
    }
}

} // namespace

TEST(ZrDateTime, CalendarFramesCoverTheirWholeMonthsQuartersHalfYearsAndYears)
{
    const FrameCase cases[] = {
        {"month", ZrDateTime::thisMonth(day("2024-02-10")), "2024-02-01", "2024-02-29"},
        {"month back from 31 March, leap", ZrDateTime::decreaseMonth(1, day("2024-03-31")),
         "2024-02-01", "2024-02-29"},
        {"month back from 31 March", ZrDateTime::decreaseMonth(1, day("2023-03-31")), "2023-02-01",
         "2023-02-28"},
        {"13 months back", ZrDateTime::decreaseMonth(13, day("2024-01-15")), "2022-12-01",
         "2022-12-31"},
        {"quarter of 15 December", ZrDateTime::thisQuarter(day("2023-12-15")), "2023-10-01",
         "2023-12-31"},
        {"quarter of 1 March", ZrDateTime::thisQuarter(day("2024-03-01")), "2024-01-01",
         "2024-03-31"},
        {"quarter of 30 April", ZrDateTime::thisQuarter(day("2024-04-30")), "2024-04-01",
         "2024-06-30"},
        {"quarter of 1 July", ZrDateTime::thisQuarter(day("2024-07-01")), "2024-07-01",
         "2024-09-30"},
        {"half year of 30 June", ZrDateTime::thisHalfYear(day("2024-06-30")), "2024-01-01",
         "2024-06-30"},
        {"half year of 1 July", ZrDateTime::thisHalfYear(day("2024-07-01")), "2024-07-01",
         "2024-12-31"},
        {"year", ZrDateTime::thisYear(day("2024-05-05")), "2024-01-01", "2024-12-31"},
        {"two years back", ZrDateTime::decreaseYear(2, day("2024-05-05")), "2022-01-01",
         "2022-12-31"},
    };
    expectFrames(std::begin(cases), std::end(cases));
}

TEST(ZrDateTime, WorkWeeksRunFromTheFirstToTheLastWorkingDay)
{
    const Zr::DaysOfWeek weekend = Zr::Saturday | Zr::Sunday;
    const FrameCase cases[] = {
        {"Wednesday, Monday to Friday", ZrDateTime::thisWorkWeek(day("2024-01-10"), MondayToFriday),
         "2024-01-08", "2024-01-12"},
        {"Sunday belongs to the week before",
         ZrDateTime::thisWorkWeek(day("2024-01-14"), MondayToFriday), "2024-01-08", "2024-01-12"},
        {"Tuesday to Saturday", ZrDateTime::thisWorkWeek(day("2024-01-10"), TuesdayToSaturday),
         "2024-01-09", "2024-01-13"},
        {"weekend only", ZrDateTime::thisWorkWeek(day("2024-01-08"), weekend), "2024-01-13",
         "2024-01-14"},
        {"no working days", ZrDateTime::thisWorkWeek(day("2024-01-10"), NoDays), nullptr, nullptr},
        {"previous week", ZrDateTime::decreaseWorkWeek(1, day("2024-01-10"), MondayToFriday),
         "2024-01-01", "2024-01-05"},
        {"previous week from Monday", ZrDateTime::decreaseWorkWeek(1, day("2024-01-08"), MondayToFriday),
         "2024-01-01", "2024-01-05"},
        {"two weeks back", ZrDateTime::decreaseWorkWeek(2, day("2024-01-14"), MondayToFriday),
         "2023-12-25", "2024-01-05"},
        {"previous week, no working days",
         ZrDateTime::decreaseWorkWeek(1, day("2024-01-10"), NoDays), nullptr, nullptr},
        {"invalid date", ZrDateTime::thisWorkWeek(QDate(), MondayToFriday), nullptr, nullptr},
        {"invalid date, previous week", ZrDateTime::decreaseWorkWeek(1, QDate(), MondayToFriday),
         nullptr, nullptr},
    };
    expectFrames(std::begin(cases), std::end(cases));
}

TEST(ZrDateTime, WorkDayStepsSkipDaysOffAndKeepTheDateWithoutSteps)
{
    struct Case
    {
        const char *name;
        QDate result;
        QDate expected;
    } cases[] = {
        {"Friday + 1", ZrDateTime::increaseWorkDay(1, day("2024-01-12"), MondayToFriday),
         day("2024-01-15")},
        {"Thursday + 3", ZrDateTime::increaseWorkDay(3, day("2024-01-11"), MondayToFriday),
         day("2024-01-16")},
        {"Saturday + 1", ZrDateTime::increaseWorkDay(1, day("2024-01-13"), MondayToFriday),
         day("2024-01-15")},
        {"Monday - 1", ZrDateTime::decreaseWorkDay(1, day("2024-01-08"), MondayToFriday),
         day("2024-01-05")},
        {"Sunday - 1", ZrDateTime::decreaseWorkDay(1, day("2024-01-14"), MondayToFriday),
         day("2024-01-12")},
        {"Tuesday + 5 with Tuesday to Saturday",
         ZrDateTime::increaseWorkDay(5, day("2024-01-09"), TuesdayToSaturday), day("2024-01-16")},
        {"no working days", ZrDateTime::increaseWorkDay(1, day("2024-01-10"), NoDays),
         day("2024-01-10")},
        {"zero steps", ZrDateTime::increaseWorkDay(0, day("2024-01-13"), MondayToFriday),
         day("2024-01-13")},
        {"negative steps", ZrDateTime::decreaseWorkDay(-2, day("2024-01-10"), MondayToFriday),
         day("2024-01-10")},
        {"invalid date", ZrDateTime::increaseWorkDay(1, QDate(), MondayToFriday), QDate()},
        {"days beyond the week only", ZrDateTime::increaseWorkDay(1, day("2024-01-10"),
                                                                  Zr::DaysOfWeek(0x80)),
         day("2024-01-10")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.result, c.expected) << c.name;
}

TEST(ZrDateTime, WorkingTimeCountsOnlyWorkingHoursOfWorkingDays)
{
    const QTime eight(8, 0);
    const QTime four(16, 0);
    struct Case
    {
        const char *name;
        const char *from;
        const char *to;
        QTime dayStart;
        QTime dayEnd;
        int expected;
    } cases[] = {
        {"to before from", "2024-01-08T10:00:00.000", "2024-01-08T09:00:00.000", eight, four, -1},
        {"day start after day end", "2024-01-08T07:00:00.000", "2024-01-08T17:00:00.000", four,
         eight, -1},
        {"whole Monday", "2024-01-08T07:00:00.000", "2024-01-08T17:00:00.000", eight, four, 28800},
        {"after hours", "2024-01-08T17:00:00.000", "2024-01-08T18:00:00.000", eight, four, 0},
        {"within hours", "2024-01-08T09:30:00.000", "2024-01-08T10:00:00.000", eight, four, 1800},
        {"Saturday", "2024-01-13T09:00:00.000", "2024-01-13T12:00:00.000", eight, four, 0},
        {"over the weekend", "2024-01-12T15:00:00.000", "2024-01-15T09:00:00.000", eight, four,
         7200},
        {"Monday to Wednesday noon", "2024-01-08T07:00:00.000", "2024-01-10T12:00:00.000", eight,
         four, 72000},
        {"starts after hours", "2024-01-08T18:00:00.000", "2024-01-09T09:00:00.000", eight, four,
         3600},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ZrDateTime::calcWorkingTime(moment(c.from), moment(c.to), c.dayStart, c.dayEnd,
                                              MondayToFriday),
                  c.expected)
            << c.name;
    }
    // An invalid moment would otherwise never reach the other's date.
    EXPECT_EQ(ZrDateTime::calcWorkingTime(ZrDateTime(), moment("2024-01-08T09:00:00.000"), eight,
                                          four, MondayToFriday),
              -1);
    EXPECT_EQ(ZrDateTime::calcWorkingTime(moment("2024-01-08T09:00:00.000"), ZrDateTime(), eight,
                                          four, MondayToFriday),
              -1);
}

TEST(ZrDateTime, PackedValueHoldsDayNumberAndMillisecondsAndRoundTrips)
{
    struct Case
    {
        QDate date;
        QTime time;
        uint32_t dayNumber;
    } cases[] = {
        {QDate(2000, 1, 1), QTime(12, 0), 2451545},
        {QDate(1582, 10, 15), QTime(0, 0), 2299161},
        // Before the calendar reform the day, month and year are read as Julian.
        {QDate(1582, 10, 4), QTime(23, 59, 59, 999), 2299160},
        {QDate(1, 1, 1), QTime(6, 30), 1721424},
        {QDate(-1, 1, 1), QTime(0, 0, 0, 1), 1721058},
        {QDate(2024, 2, 29), QTime(13, 14, 15, 16), uint32_t(QDate(2024, 2, 29).toJulianDay())},
        {QDate(9999, 12, 31), QTime(23, 59, 59, 999), uint32_t(QDate(9999, 12, 31).toJulianDay())},
    };
    for (const Case &c : cases) {
        const ZrDateTime value(c.date, c.time);
        const auto packed = static_cast<uint64_t>(value.packedValue());
        EXPECT_EQ(uint32_t(packed), c.dayNumber) << c.date.toString().toStdString();
        EXPECT_EQ(uint32_t(packed >> 32), uint32_t(c.time.msecsSinceStartOfDay()))
            << c.date.toString().toStdString();

        ZrDateTime back;
        back.setPackedValue(value.packedValue());
        EXPECT_EQ(back.toQDateTime(), QDateTime(c.date, c.time)) << c.date.toString().toStdString();
    }
}

TEST(ZrDateTime, ReformGapPacksToZeroAndSetPackedValueKeepsTheTimeSpec)
{
    EXPECT_EQ(ZrDateTime(QDate(1582, 10, 10), QTime(0, 0)).packedValue(), 0);

    ZrDateTime utc(QDate(1990, 5, 5), QTime(1, 2), Qt::UTC);
    utc.setPackedValue(ZrDateTime(QDate(2000, 1, 1), QTime(12, 0)).packedValue());
    EXPECT_EQ(utc.toQDateTime(), QDateTime(QDate(2000, 1, 1), QTime(12, 0), Qt::UTC));
}

TEST(ZrDateTime, AssignmentTakesDateAndTimeButKeepsTheOwnTimeSpec)
{
    const QDateTime local(QDate(2024, 3, 1), QTime(10, 20, 30));
    ZrDateTime utc(QDate(1999, 1, 1), QTime(0, 0), Qt::UTC);
    utc = local;
    EXPECT_EQ(utc.toQDateTime(), QDateTime(QDate(2024, 3, 1), QTime(10, 20, 30), Qt::UTC));

    ZrDateTime other(QDate(1999, 1, 1), QTime(0, 0), Qt::UTC);
    other = ZrDateTime(local);
    EXPECT_EQ(other.toQDateTime().timeSpec(), Qt::UTC);

    const ZrDateTime copy(utc);
    EXPECT_EQ(copy.toQDateTime(), utc.toQDateTime());
    EXPECT_EQ(copy.toQDateTime().timeSpec(), Qt::UTC);

    ZrDateTime fromNull;
    fromNull = local;
    EXPECT_EQ(fromNull.toQDateTime(), local);
}
