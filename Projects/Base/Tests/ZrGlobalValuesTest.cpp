/*
 * Checks the value records for wages and business years, and the three repositories that read and
 * write them in cs_global_values and cs_businessyear. The two record tests need no database; the
 * others run on a fixture that fills the currency table before it connects. Their usual path is to
 * set columns with raw SQL through other(), read them through a repository, save through it and
 * read the raw columns back through value(), so a repository is not measured only against itself.
 * In cs_global_values the enum column picks the row: 1 to 3 are the contribution margins, 4 is the
 * average wage.
 */
#include "ZrBaseTestSupport.h"

#include "ZrAverageWage.h"
#include "ZrBusinessYear.h"
#include "ZrSqlAverageWageRepository.h"
#include "ZrSqlBusinessYearRepository.h"
#include "ZrSqlConnections.h"
#include "ZrSqlContributionMarginRepository.h"
#include "ZrSqlException.h"

#include <QDate>

namespace {

// Adds two currencies to what the base class sets up. EUR is active and USD is not, yet a row that
// points at USD by its id still reads as USD in the tests below.
class ZrGlobalValuesTest : public ZrBaseTest::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A fatal failure inside a called function only leaves that function, so it has to be
        // asked for here and again before connectData().
        if (HasFatalFailure())
            return;
        other(QStringLiteral(
            "insert into sys_currency (id, currency, isactive) values (1, 'EUR', 'T');\n"
            "insert into sys_currency (id, currency, isactive) values (2, 'USD', 'F');"));
        if (!HasFatalFailure())
            connectData();
    }

    // Adds the closing semicolon itself, so callers pass one statement without it. Callers join
    // several columns into one text, which lets a single comparison cover them all.
    QString value(const QString &sql) { return m_databases.value(sql + QLatin1Char(';')); }
};

// The id matters to saveContributionMargins(), which finds the row by it, but not to
// compareAverageWage().
ZrAverageWage wageRecord(double price, const QString &currency, const QString &comment, ZrTimeUnit unit,
                   int id = 0)
{
    ZrAverageWage record;
    record.setPriceValue(price);
    record.setCurrency(currency);
    record.setComment(comment);
    record.setTimeUnit(unit);
    record.setId(id);
    return record;
}

} // namespace

TEST(ZrGlobalValueRecordsTest, BusinessYearTexts)
{
    const ZrBusinessYear empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_TRUE(empty.getChangeDayMonth().isEmpty());
    EXPECT_TRUE(empty.getBusinessYearString().isEmpty());

    ZrBusinessYear year;
    // One part is enough to end the empty state, and the missing month is written as zeros: day 9
    // alone gives "09.00", day first.
    year.setChangeDay(9);
    EXPECT_EQ(year.getChangeDayMonth(), QStringLiteral("09.00"));
    EXPECT_FALSE(year.isEmpty());
    year.setChangeMonth(12);
    year.setBusinessYear(2024);
    EXPECT_EQ(year.getChangeDayMonth(), QStringLiteral("09.12"));
    EXPECT_EQ(year.getBusinessYearString(), QStringLiteral("2024"));
    EXPECT_EQ(year.getBusinessYearInteger(), 2024);
    EXPECT_EQ(year.getChangeMonth(), 12);
    EXPECT_EQ(year.getChangeDay(), 9);

    // The second argument is a least width, not a fixed one: 1 is padded to "01", while 123 at
    // width 2 keeps its three digits and width 0 adds nothing.
    EXPECT_EQ(ZrBusinessYear::fillLeftZero(1, 2), QStringLiteral("01"));
    EXPECT_EQ(ZrBusinessYear::fillLeftZero(123, 2), QStringLiteral("123"));
    EXPECT_EQ(ZrBusinessYear::fillLeftZero(7, 0), QStringLiteral("7"));
}

TEST(ZrGlobalValueRecordsTest, CompareAverageWage)
{
    const ZrAverageWage base
        = wageRecord(37.5, QStringLiteral("EUR"), QStringLiteral("c"), ZrTimeUnit::Hour, 1);
    // A fresh record counts in seconds. The repository differs: for a missing row it returns the
    // hour.
    const ZrAverageWage defaults;
    EXPECT_EQ(defaults.getTimeUnit(), ZrTimeUnit::Second);
    EXPECT_EQ(defaults.getPriceValue(), 0.0);

    // Of the fields varied here only the id may differ: the first case has id 2 instead of 1 and
    // still counts as equal. The price is compared without tolerance, so a gap of 0.000000000001
    // already makes two records unequal.
    const struct
    {
        ZrAverageWage other;
        bool equal;
    } cases[] = {
        {wageRecord(37.5, QStringLiteral("EUR"), QStringLiteral("c"), ZrTimeUnit::Hour, 2), true},
        {wageRecord(37.500000000001, QStringLiteral("EUR"), QStringLiteral("c"), ZrTimeUnit::Hour, 1),
         false},
        {wageRecord(37.5, QStringLiteral("USD"), QStringLiteral("c"), ZrTimeUnit::Hour, 1), false},
        {wageRecord(37.5, QStringLiteral("EUR"), QStringLiteral("d"), ZrTimeUnit::Hour, 1), false},
        {wageRecord(37.5, QStringLiteral("EUR"), QStringLiteral("c"), ZrTimeUnit::Minute, 1), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ZrAverageWage::compareAverageWage(base, c.other), c.equal)
            << c.other.getPriceValue();
}

TEST_F(ZrGlobalValuesTest, AverageWageReadWriteAndOldValue)
{
    ZrSqlAverageWageRepository repository(GetDatabaseData());
    EXPECT_TRUE(repository.getDropSysSpecificationList().isEmpty());

    // The old entry is plain text: '31,20' comes back with its decimal comma, tagged with the type
    // AverageWage.
    other(QStringLiteral("update cs_global_values set value_per_hour = 37.5, comment_txt = 'avg', "
                         "old_entry_before_update = '31,20' where enum = 4;"));
    ZrAverageWage read = repository.getAverageWage();
    EXPECT_EQ(read.getPriceValue(), 37.5);
    EXPECT_EQ(read.getCurrency(), QStringLiteral("EUR"));
    EXPECT_EQ(read.getComment(), QStringLiteral("avg"));
    EXPECT_EQ(read.getTimeUnit(), ZrTimeUnit::Hour);

    const auto old = repository.getDropSysSpecificationList();
    ASSERT_EQ(old.size(), 1);
    EXPECT_EQ(old.at(0).getValue(), QStringLiteral("31,20"));
    EXPECT_EQ(old.at(0).getTyp(), AverageWage);

    // A rate per minute is still stored as given, per hour.
    read.setTimeUnit(ZrTimeUnit::Minute);
    read.setPriceValue(40.0);
    read.setComment(QStringLiteral("new"));
    repository.saveAverageWage(read, 7);
    // The save fills both rates: 40 per hour is stored as 40.0000 and as 40 / 3600, about 0.01111
    // per second. The second is a double, so it is compared within 1e-12 and turned into a word
    // that fits in the joined text.
    EXPECT_EQ(value(QStringLiteral(
                  "select cast(value_per_hour as numeric(18, 4)) || ';' || comment_txt || ';' || "
                  "userlastchanged || ';' || "
                  "iif(abs(value_per_second - cast(40 as double precision) / 3600) < 1e-12, 'ok', "
                  "'bad') from cs_global_values where enum = 4")),
              QStringLiteral("40.0000;new;7;ok"));

    // Clearing the old entry also records the user, here 8 over the 7 of the save. The query needs
    // coalesce because joining a null with || makes the whole text null.
    repository.setOldValuesNull(8);
    EXPECT_EQ(value(QStringLiteral(
                  "select coalesce(old_entry_before_update, 'null') || ';' || userlastchanged "
                  "from cs_global_values where enum = 4")),
              QStringLiteral("null;8"));
    EXPECT_TRUE(repository.getDropSysSpecificationList().isEmpty());

    // A named currency; a missing row reads as a default record with the hour as unit.
    other(QStringLiteral("update cs_global_values set id_currency = 2 where enum = 4;"));
    EXPECT_EQ(repository.getAverageWage().getCurrency(), QStringLiteral("USD"));
    other(QStringLiteral("delete from cs_global_values where enum = 4;"));
    const ZrAverageWage missing = repository.getAverageWage();
    EXPECT_EQ(missing.getPriceValue(), 0.0);
    EXPECT_TRUE(missing.getCurrency().isEmpty());
    EXPECT_EQ(missing.getTimeUnit(), ZrTimeUnit::Hour);
    // Saving only updates an existing row. With row 4 deleted nothing is inserted and nothing is
    // thrown, so the count stays at the three margin rows.
    repository.saveAverageWage(read, 7);
    EXPECT_EQ(value(QStringLiteral("select count(*) from cs_global_values")), QStringLiteral("3"));
}

TEST_F(ZrGlobalValuesTest, BusinessYearOldValuesAndWrites)
{
    ZrSqlBusinessYearRepository repository(GetDatabaseData());
    // Covers the four mixes of set and null old values. The strings go into the SQL as they are,
    // so a text carries its own quotes and null has none. The types are listed in the expected
    // order, year before change date.
    const struct
    {
        const char *year;
        const char *date;
        QList<ZrDropSysSpecificationTyp> typs;
    } cases[] = {
        {"null", "null", {}},
        {"null", "'01.04'", {BusinessYearChangeDate}},
        {"'2019'", "null", {BusinessYearYear}},
        {"'2019'", "'01.04'", {BusinessYearYear, BusinessYearChangeDate}},
    };
    for (const auto &c : cases) {
        other(QStringLiteral("update cs_businessyear set old_year_before_update = %1, "
                             "old_date_before_update = %2;")
                  .arg(QLatin1String(c.year), QLatin1String(c.date)));
        const auto list = repository.getDropSysSpecificationList();
        // The sizes must match before the loop, which uses positions of list to index typs.
        ASSERT_EQ(list.size(), c.typs.size()) << c.year << " " << c.date;
        for (int i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list.at(i).getTyp(), c.typs.at(i));
            EXPECT_EQ(list.at(i).getValue(),
                      c.typs.at(i) == BusinessYearYear ? QStringLiteral("2019")
                                                       : QStringLiteral("01.04"));
        }
    }

    // Relies on the values the table starts with, as the updates above touched only the two
    // columns of old values.
    ZrBusinessYear year = repository.getBusinessYear();
    EXPECT_EQ(year.getBusinessYearInteger(), 2000);
    EXPECT_EQ(year.getChangeDayMonth(), QStringLiteral("01.01"));
    year.setBusinessYear(2025);
    year.setChangeMonth(4);
    year.setChangeDay(1);
    repository.saveBusinessYear(year, 5);
    EXPECT_EQ(value(QStringLiteral(
                  "select value_year || ';' || value_month || ';' || value_day || ';' || "
                  "userlastchanged from cs_businessyear where id = 1")),
              QStringLiteral("2025;4;1;5"));
    EXPECT_EQ(repository.getBusinessYear().getChangeDayMonth(), QStringLiteral("01.04"));

    // One call clears both old columns, so coalesce gives 'n' twice, and user 6 replaces user 5.
    repository.setOldValuesNull(6);
    EXPECT_EQ(
        value(QStringLiteral(
            "select coalesce(old_year_before_update, 'n') || coalesce(old_date_before_update, "
            "'n') || ';' || userlastchanged from cs_businessyear where id = 1")),
        QStringLiteral("nn;6"));

    // Moves the year to the current one and the change date back to 1 January, overwriting the
    // month 4 saved above. The call takes no user and writes -11 in that column.
    repository.setThisYear();
    EXPECT_EQ(value(QStringLiteral(
                  "select value_year || ';' || value_month || ';' || value_day || ';' || "
                  "userlastchanged from cs_businessyear where id = 1")),
              QStringLiteral("%1;1;1;-11").arg(QDate::currentDate().year()));

    other(QStringLiteral("delete from cs_businessyear;"));
    EXPECT_TRUE(repository.getBusinessYear().isEmpty());
    EXPECT_TRUE(repository.getDropSysSpecificationList().isEmpty());
}

TEST_F(ZrGlobalValuesTest, ContributionMarginsInOrderWithOldValues)
{
    // The values are derived from enum so that a mix-up of rows shows: row 3 gets 30 per hour,
    // comment 'm3' and old entry 'old3'. Row 2 gets a null old entry.
    other(QStringLiteral(
        "update cs_global_values set value_per_hour = enum * 10, comment_txt = 'm' || enum, "
        "old_entry_before_update = iif(enum = 2, null, 'old' || enum) where enum in (1, 2, 3);\n"
        "update cs_global_values set id_currency = 2 where enum = 3;"));
    ZrSqlContributionMarginRepository repository(GetDatabaseData());
    const QList<ZrAverageWage> margins = repository.getContributionMargins();
    ASSERT_EQ(margins.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // The list comes in enum order and the id of a record is its enum, one more than the
        // index.
        EXPECT_EQ(margins.at(i).getId(), i + 1);
        EXPECT_EQ(margins.at(i).getPriceValue(), (i + 1) * 10.0);
        EXPECT_EQ(margins.at(i).getComment(), QStringLiteral("m%1").arg(i + 1));
        EXPECT_EQ(margins.at(i).getTimeUnit(), ZrTimeUnit::Hour);
        EXPECT_EQ(margins.at(i).getCurrency(),
                  i == 2 ? QStringLiteral("USD") : QStringLiteral("EUR"));
    }

    // Row 2 is left out because its old entry is null, so index 1 belongs to margin 3. The margin
    // has to be taken from the type, not from the position.
    auto old = repository.getDropSysSpecificationList();
    ASSERT_EQ(old.size(), 2);
    EXPECT_EQ(old.at(0).getTyp(), ContributionMargin1);
    EXPECT_EQ(old.at(0).getValue(), QStringLiteral("old1"));
    EXPECT_EQ(old.at(1).getTyp(), ContributionMargin3);
    EXPECT_EQ(old.at(1).getValue(), QStringLiteral("old3"));

    // Only the named margin is cleared and gets user 9; the other rows keep user 0.
    repository.setOldValuesNull(ContributionMargin3, 9);
    old = repository.getDropSysSpecificationList();
    ASSERT_EQ(old.size(), 1);
    EXPECT_EQ(old.at(0).getTyp(), ContributionMargin1);
    EXPECT_EQ(
        value(QStringLiteral("select cast(list(enum || ':' || userlastchanged, ' ') as varchar(500)) from "
                             "(select enum, userlastchanged from cs_global_values order by enum)")),
        QStringLiteral("1:0 2:0 3:9 4:0"));

    // Written at the row of each id, whatever the list order.
    QList<ZrAverageWage> changed
        = {wageRecord(36.0, QString(), QStringLiteral("three"), ZrTimeUnit::Hour, 3),
           wageRecord(7.2, QString(), QStringLiteral("one"), ZrTimeUnit::Hour, 1)};
    // 36 per hour becomes 0.01 per second and 7.2 becomes 0.002, so rows 1 and 3 pass the check.
    // Row 2 is not in the list and is expected to read 'bad': the raw SQL above set its hourly
    // value to 20 without the value per second, and the save left it alone.
    repository.saveContributionMargins(changed, 4);
    EXPECT_EQ(value(QStringLiteral(
                  "select cast(list(enum || ':' || comment_txt || ':' || userlastchanged || ':' || "
                  "trim(iif(abs(value_per_second * 3600 - value_per_hour) < 1e-9, 'ok', 'bad')), ' ') as varchar(500)) "
                  "from (select * from cs_global_values where enum < 4 order by enum)")),
              QStringLiteral("1:one:4:ok 2:m2:0:bad 3:three:4:ok"));
}

TEST_F(ZrGlobalValuesTest, FailedSaveOfMarginsKeepsEveryRow)
{
    const QString rows = QStringLiteral(
        "select cast(list(enum || ':' || cast(value_per_hour as numeric(18, 4)) || ':' || comment_txt "
        "|| ':' || "
        "userlastchanged, ' ') as varchar(500)) from (select * from cs_global_values where enum < 4 "
        "order by enum)");
    const QString before = value(rows);
    // Two empty texts would be equal as well, and the comparison after the failed save would then
    // prove nothing.
    ASSERT_FALSE(before.isEmpty());

    ZrSqlContributionMarginRepository repository(GetDatabaseData());
    // The third record has a comment of 300 characters, which makes the save throw. The two before
    // it can be saved, as the last call shows, so unchanged rows mean that a save is all or
    // nothing.
    const QList<ZrAverageWage> margins
        = {wageRecord(1.0, QString(), QStringLiteral("a"), ZrTimeUnit::Hour, 1),
           wageRecord(2.0, QString(), QStringLiteral("b"), ZrTimeUnit::Hour, 2),
           wageRecord(3.0, QString(), QString(300, QLatin1Char('x')), ZrTimeUnit::Hour, 3)};
    EXPECT_THROW(repository.saveContributionMargins(margins, 3), ZrSqlException);
    EXPECT_EQ(value(rows), before);
    // The connection goes on working after the failure.
    repository.saveContributionMargins(margins.mid(0, 2), 3);
    EXPECT_NE(value(rows), before);
}
