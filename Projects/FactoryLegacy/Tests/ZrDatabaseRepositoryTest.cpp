// The SQL texts and parameters the repository builds, through a back-end that records execute.

#include "ZrColumn.h"
#include "ZrDatabaseRepository.h"
#include "ZrEntityColumns.h"
#include "ZrEntityInfo.h"
#include "ZrEntityRow.h"
#include "ZrEvents.h"
#include "ZrItems.h"
#include "ZrNotifications.h"
#include "ZrTestSupport.h"

#include <QList>

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace {

// One recorded call; withCallback tells a call that wants rows from one that does not.
struct Executed
{
    QString sql;
    ZrSqlVariantList params;
    bool withCallback;
};

// Records every execute and answers selects with the rows it was given.
class RecordingRepository : public ZrDatabaseRepository
{
public:
    QSharedPointer<ZrNotifications> getNotifications() override { return {}; }
    bool hasSharedTransaction() const override { return false; }
    void commit() override {}
    void rollback() override {}
    void setAutoCommit(bool) override {}
    void execute(const QString &sql, const ZrSqlVariantList &params, const RowCallback &callback) override
    {
        // Recorded before the callback is looked at, so writes leave an entry too. The conversion
        // to bool is spelled out because std::function's own is explicit.
        executed.append({sql, params, bool(callback)});
        if (!callback)
            return;
        // A callback that returns false ends the delivery, the same contract the SQL back-end
        // keeps.
        for (const ZrSqlVariantList &row : rows) {
            if (!callback(row))
                break;
        }
    }
    using ZrDatabaseRepository::execute;
    int genId(const QString &) override { return 0; }

    using ZrDatabaseRepository::fetch;
    using ZrDatabaseRepository::getColumnStringList;
    using ZrDatabaseRepository::getFilterStatement;
    using ZrDatabaseRepository::getFilterStatementSingle;

    QList<Executed> executed;
    QList<ZrSqlVariantList> rows;
};

// A POCO of a table made here, the values written in the given order.
std::shared_ptr<ZrPoco> poco(const QString &table, const QList<std::tuple<QString, ZrSqlType, bool>> &columns,
                             const QList<std::pair<QString, ZrSqlVariant>> &values)
{
    // The list is filled before any value is written, because a row ignores a key that matches no
    // column.
    const auto list = ZrEntityColumns::create();
    for (const auto &[name, type, key] : columns)
        list->append(ZrColumn::create(name, type, key));
    auto made = std::make_shared<ZrPoco>(list);
    made->entity()->setTableName(table);
    for (const auto &[name, value] : values)
        made->row()->setValueForKey(name, value);
    return made;
}

// A row of the ITEMS table holding just the given values; columns not named stay without an entry,
// which the refusal cases rely on for a missing key.
std::shared_ptr<ZrPoco> item(const QList<std::pair<QString, ZrSqlVariant>> &values)
{
    auto made = POCO::ZrItems::create(nullptr);
    for (const auto &[name, value] : values)
        made->row()->setValueForKey(name, value);
    return made;
}

// The key order of a row's values, as the texts list them.
QStringList keysOf(const std::shared_ptr<ZrPoco> &poco)
{
    // The order is the container's iteration order, not the order of writing. Expected texts are
    // therefore built from the same row instead of being spelled out.
    QStringList keys;
    const auto &values = poco->row()->values();
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        keys << it.key();
    return keys;
}

// Walks the container as keysOf does, so the value at an index belongs to the key at that index as
// long as the row is not changed in between.
ZrSqlVariantList valuesOf(const std::shared_ptr<ZrPoco> &poco)
{
    ZrSqlVariantList list;
    const auto &values = poco->row()->values();
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        list << it.value();
    return list;
}

} // namespace

// Each case makes one call that must lead to exactly one execute without a callback. An update
// lists every value of the row in its set part, keys included, and then adds the key values for
// the where part: the row with ID 7, Box and 2.5 gives three values and a second 7, four
// parameters for four question marks.
TEST(ZrDatabaseRepository, WritesBuildTheWorkedExamples)
{
    // With two key columns both go into the condition, in column order: the update binds its three
    // values and then 1 and 2.
    const auto links = poco(QStringLiteral("LINKS"),
                            {{"ID_A", ZrSqlType::Integer, true}, {"ID_B", ZrSqlType::Integer, true},
                             {"NOTE", ZrSqlType::String, false}},
                            {{"ID_A", 1}, {"ID_B", 2}, {"NOTE", QStringLiteral("n")}});
    // This table has no key, and just MESSAGE is set. The drop therefore compares every column,
    // and the unset STAMP is bound as a null value.
    const auto events = std::make_shared<POCO::ZrEvents>();
    events->setMessage(QStringLiteral("started"));
    const auto full = item({{"ID", 7}, {"NAME", QStringLiteral("Box")}, {"PRICE", 2.5}});
    const auto two = item({{"ID", 7}, {"NAME", QStringLiteral("Box")}});

    struct Case
    {
        const char *name;
        // Takes the repository as an argument, so a case can change its settings without touching
        // another case.
        std::function<void(RecordingRepository &)> call;
        QString sql;
        ZrSqlVariantList params;
    } cases[] = {
        {"create", [&](RecordingRepository &r) { r.create(two); },
         QStringLiteral("insert into ITEMS(%1) values(?, ?)").arg(keysOf(two).join(", ")), valuesOf(two)},
        {"update", [&](RecordingRepository &r) { r.update(full); },
         QStringLiteral("update ITEMS set %1 = ?, %2 = ?, %3 = ? where ID = ?").arg(keysOf(full)[0], keysOf(full)[1], keysOf(full)[2]),
         ZrSqlVariantList(valuesOf(full)) << 7},
        {"update with a condition", [&](RecordingRepository &r) {
             // The caller's condition replaces the key condition: ID is still set, but no key
             // value is added, and the parameters are the two row values followed by Crate.
             r.update(two, QStringLiteral("where NAME = ?"), {QStringLiteral("Crate")}); },
         QStringLiteral("update ITEMS set %1 = ?, %2 = ? where NAME = ?").arg(keysOf(two)[0], keysOf(two)[1]),
         ZrSqlVariantList(valuesOf(two)) << QStringLiteral("Crate")},
        {"update with a percent sign", [&](RecordingRepository &r) {
             // The condition must arrive unchanged, percent sign included. In the expected text
             // the sign is followed by a quote, not a digit, so arg leaves it alone too. Without a
             // question mark in the condition, just the row's values are bound.
             r.update(two, QStringLiteral("where NAME like 'A%'"), {}); },
         QStringLiteral("update ITEMS set %1 = ?, %2 = ? where NAME like 'A%'").arg(keysOf(two)[0], keysOf(two)[1]),
         valuesOf(two)},
        {"drop", [&](RecordingRepository &r) { r.drop(item({{"ID", 7}})); },
         QStringLiteral("delete from ITEMS where ID = ?"), {7}},
        {"drop with two keys", [&](RecordingRepository &r) { r.drop(links); },
         QStringLiteral("delete from LINKS where ID_A = ? and ID_B = ?"), {1, 2}},
        {"update with two keys", [&](RecordingRepository &r) { r.update(links); },
         QStringLiteral("update LINKS set %1 = ?, %2 = ?, %3 = ? where ID_A = ? and ID_B = ?")
             .arg(keysOf(links)[0], keysOf(links)[1], keysOf(links)[2]),
         ZrSqlVariantList(valuesOf(links)) << 1 << 2},
        {"drop without a key matches every column", [&](RecordingRepository &r) { r.drop(events); },
         QStringLiteral("delete from EVENTS where STAMP = ? and MESSAGE = ?"),
         {ZrSqlVariant(), QStringLiteral("started")}},
        {"aliases leave the writes bare", [&](RecordingRepository &r) {
             // Aliases are for selects; a delete with the setting on must read exactly like the
             // plain drop above.
             r.setUseAlias(true);
             r.drop(item({{"ID", 7}}));
         },
         QStringLiteral("delete from ITEMS where ID = ?"), {7}},
        {"execute without a callback", [&](RecordingRepository &r) {
             // The call with two arguments reaches an overload of the base class, visible through
             // the using declaration, and must arrive at the recording one with an empty callback.
             r.execute(QStringLiteral("select ID from ITEMS"), {});
         },
         QStringLiteral("select ID from ITEMS"), {}},
    };
    for (const Case &c : cases) {
        // A new repository for each case keeps the count of one meaningful and drops the alias
        // setting of an earlier case.
        RecordingRepository repository;
        repository.rows = {{1}};
        c.call(repository);
        // Stops the test here on a wrong count, since the checks below index the first entry.
        ASSERT_EQ(repository.executed.size(), 1) << c.name;
        EXPECT_EQ(repository.executed[0].sql, c.sql) << c.name;
        EXPECT_EQ(repository.executed[0].params, c.params) << c.name;
        EXPECT_FALSE(repository.executed[0].withCallback) << c.name;
    }
}

// A write is turned down in one of two ways: an exception when the key condition cannot be built,
// or silence when there is nothing to write. A key written as null counts as missing. In both ways
// no statement may have been executed.
TEST(ZrDatabaseRepository, RefusedWritesRunNothing)
{
    struct Case
    {
        const char *name;
        std::function<void(RecordingRepository &)> call;
        std::string message;  // empty: nothing happens
    } cases[] = {
        {"update without the key value", [](RecordingRepository &r) { r.update(item({{"NAME", QStringLiteral("Box")}})); },
         "There is no value for the primary key field 'ID'"},
        {"update with a null key", [](RecordingRepository &r) { r.update(item({{"ID", QString()}, {"NAME", QStringLiteral("B")}})); },
         "There is no value for the primary key field 'ID'"},
        {"update of a table without a key", [](RecordingRepository &r) {
             // The message gives the row something to set, so the missing key alone causes the
             // refusal. A drop on the same table is allowed and compares all columns instead.
             auto events = std::make_shared<POCO::ZrEvents>();
             events->setMessage(QStringLiteral("m"));
             r.update(events);
         },
         "There is no primary key in table 'EVENTS'"},
        {"drop without the key value", [](RecordingRepository &r) { r.drop(item({{"NAME", QStringLiteral("Box")}})); },
         "There is no value for the primary key field 'ID'"},
        {"writes of an empty pointer", [](RecordingRepository &r) {
             // All three kinds of write, and the update with its own condition, accept an empty
             // pointer and return.
             r.create(nullptr);
             r.drop(nullptr);
             r.update(nullptr);
             r.update(nullptr, QStringLiteral("where ID = 1"), {});
         },
         ""},
        {"writes of a POCO without a row", [](RecordingRepository &r) {
             // The row is taken away after creation, so the table description is still there and
             // just the values are missing.
             auto rowless = item({{"ID", 1}});
             rowless->setRow(nullptr);
             r.create(rowless);
             r.drop(rowless);
             r.update(rowless);
             r.update(rowless, QStringLiteral("where ID = 1"), {});
         },
         ""},
    };
    for (const Case &c : cases) {
        RecordingRepository repository;
        // An empty message marks the cases that must return without an exception; the others are
        // compared with the whole text.
        if (c.message.empty())
            EXPECT_NO_THROW(c.call(repository)) << c.name;
        else
            EXPECT_EQ(ZrTest::exceptionText([&] { c.call(repository); }), c.message) << c.name;
        // Checked after a throw as well: the key has to be examined before anything is executed.
        EXPECT_TRUE(repository.executed.isEmpty()) << c.name;
    }
    // The refusal is a std::exception thrown by value.
    RecordingRepository repository;
    // The row has no values at all, so ID is missing.
    EXPECT_THROW(repository.update(item({})), std::runtime_error);
}

TEST(ZrDatabaseRepository, SelectTextsAndAliases)
{
    RecordingRepository repository;
    // The POCO carries no values; the selects still name all three columns, because they come from
    // the table description and not from the row.
    const auto items = item({});
    // The default alias is already set while its use is still off, so the texts that follow stay
    // bare.
    EXPECT_EQ(repository.getDefaultAlias(), QStringLiteral("a"));
    EXPECT_EQ(repository.getFilterStatement(items, QStringLiteral("where ID = ?")),
              QStringLiteral("select ID, NAME, PRICE from ITEMS where ID = ?"));
    // The space that separates the condition is written even when there is none, hence the
    // trailing one.
    EXPECT_EQ(repository.getFilterStatement(items, QString()), QStringLiteral("select ID, NAME, PRICE from ITEMS "));
    EXPECT_EQ(repository.getFilterStatementSingle(items, QStringLiteral("order by NAME")),
              QStringLiteral("select first(1) ID, NAME, PRICE from ITEMS order by NAME"));
    EXPECT_EQ(repository.wrapFieldInAlias(QStringLiteral("NAME")), QStringLiteral("NAME"));

    // Now the columns and the table both get the alias. The condition is passed on as written, so
    // the caller has to use the alias in it.
    repository.setUseAlias(true);
    EXPECT_EQ(repository.getFilterStatement(items, QStringLiteral("where a.PRICE > ?")),
              QStringLiteral("select a.ID, a.NAME, a.PRICE from ITEMS a where a.PRICE > ?"));
    repository.setDefaultAlias(QStringLiteral("t"));
    EXPECT_EQ(repository.wrapFieldInAlias(QStringLiteral("NAME")), QStringLiteral("t.NAME"));
    EXPECT_EQ(repository.wrapTableAlias(QStringLiteral("ITEMS")), QStringLiteral("ITEMS t"));
    // Put back because the column names expected below carry the alias a.
    repository.setDefaultAlias(QStringLiteral("a"));

    // Names that begin with null, in either case here, stay without an alias: the null expression
    // and NULLABLE come back as given, and just ID is prefixed.
    const auto columns = ZrEntityColumns::create();
    for (const char *name : {"ID", "null as EXTRA", "NULLABLE"})
        columns->append(ZrColumn::create(QString::fromLatin1(name), ZrSqlType::String, false));
    EXPECT_EQ(repository.getColumnStringList(columns), (QStringList {"a.ID", "null as EXTRA", "NULLABLE"}));

    // fetch takes the alias off exactly as written, and ignores values beyond the names.
    const auto row = repository.fetch(POCO::ZrItems::info(), {"a.ID", "A.NAME"}, {7, QStringLiteral("Box"), 2.5});
    EXPECT_EQ(row->valueForKey(QStringLiteral("ID")), ZrSqlVariant(7));
    // Three values go in and one stays: a.ID loses its alias and matches ID, A.NAME keeps its
    // prefix because of the capital and matches no column, and 2.5 has no name.
    EXPECT_EQ(row->values().size(), 1);
    EXPECT_EQ(row->valueForKey(QStringLiteral("PRICE")), ZrSqlVariant());
}

TEST(ZrDatabaseRepository, FiltersTurnRowsIntoRowsAndPocos)
{
    RecordingRepository repository;
    repository.rows = {{1, QStringLiteral("Box"), 2.5}, {2, QStringLiteral("Crate"), 3.0}, {3, QString(), 4.0}};
    // The POCO serves just as the pattern for table and columns: its ID of 99 turns up neither in
    // the text nor in the parameters, and the first row read has ID 1.
    const auto rows = repository.filter(item({{"ID", 99}}), QStringLiteral("where PRICE > ?"), {1.0});
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(repository.executed[0].sql, QStringLiteral("select ID, NAME, PRICE from ITEMS where PRICE > ?"));
    EXPECT_EQ(repository.executed[0].params, ZrSqlVariantList {1.0});
    EXPECT_EQ(rows[1]->valueForKey(QStringLiteral("NAME")), ZrSqlVariant(QStringLiteral("Crate")));
    EXPECT_EQ(rows[0]->valueForKey(QStringLiteral("ID")), ZrSqlVariant(1));
    // Rows that come from a select carry no change callback.
    EXPECT_FALSE(rows[0]->getCallbackForSetValueForKey());

    // filterSingle runs the unlimited select and keeps the first row.
    const auto first = repository.filterSingle(item({}), QString(), {});
    // The last entry is read because this repository keeps recording across all the calls of the
    // test.
    EXPECT_FALSE(repository.executed.last().sql.contains(QLatin1String("first(1)")));
    EXPECT_EQ(first->valueForKey(QStringLiteral("ID")), ZrSqlVariant(1));
    // Without a POCO there is no table to select from: the single form answers with an empty
    // pointer, the other with an empty list.
    EXPECT_EQ(repository.filterSingle(nullptr, QString(), {}), nullptr);
    EXPECT_TRUE(repository.filter(std::shared_ptr<ZrPoco>(), QString(), {}).isEmpty());
    // A select that finds no row gives an empty pointer as well.
    repository.rows.clear();
    EXPECT_EQ(repository.filterSingle(item({}), QString(), {}), nullptr);

    // A free query names values by position; the rows share one growing column list.
    repository.rows = {{1, QStringLiteral("Box")}, {2, QStringLiteral("Crate")}};
    const auto pocos = repository.filter(QStringLiteral("select ID, NAME from ITEMS"), {});
    ASSERT_EQ(pocos.size(), 2);
    // The result of a free query belongs to no table, so its description has no name.
    EXPECT_TRUE(pocos[0]->entity()->getTableName().isEmpty());
    EXPECT_EQ(pocos[1]->row()->valueForKey(QStringLiteral("1")), ZrSqlVariant(QStringLiteral("Crate")));
    // Compares the pointers: both POCOs hold the very same list.
    EXPECT_EQ(pocos[0]->entity()->getColumns(), pocos[1]->entity()->getColumns());
    QStringList names;
    const auto columns = pocos[0]->entity()->getColumns();
    for (auto it = columns->constBegin(); it != columns->constEnd(); ++it)
        names << (*it)->getName();
    // Each row appends its positions again, so two rows of two values leave four columns. Lookup
    // by name takes the first match, and the values themselves are kept in each row.
    EXPECT_EQ(names, (QStringList {"0", "1", "0", "1"}));
}
