// The SELECT generator: statement texts, parameter order, change signals, and its statements
// run on the fixture's server.

#include "ZrSqlGenerator.h"
#include "ZrSqlThreadedFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using G = ZrSqlGenerator;

} // namespace

TEST(ZrSqlGenerator, StatementTexts)
{
    // Each case fills a new generator through build and compares the whole statement. Without a
    // table the text is empty, even if fields and conditions exist; without fields the select list
    // becomes *.
    struct Case
    {
        const char *name;
        std::function<void(G &)> build;
        QString expected;
    } cases[] = {
        {"no table", [](G &g) { g.addField(QStringLiteral("a"), true); g.addCondition(QStringLiteral("x=?"), ZrSqlVariant(1), G::BindingAnd, G::WhereCondition); },
         QString()},
        {"table only", [](G &g) { g.addTable(QStringLiteral("t")); }, QStringLiteral("select * from t")},
        {"the example",
         [](G &g) {
             g.addField(QStringLiteral("a"), true);
             g.addField(QStringLiteral("b"), false);
             g.addTable(QStringLiteral("t"));
             g.addJoin(QStringLiteral("left join u on u.id = t.u"));
             g.addCondition(QStringLiteral("x=?"), ZrSqlVariant(1), G::BindingAnd, G::WhereCondition);
             // A binding is written in front of its own condition. The And of the first one
             // therefore does not appear, and the Or given here yields "x=? or y=?".
             g.addCondition(QStringLiteral("y=?"), ZrSqlVariant(2), G::BindingOr, G::WhereCondition);
             g.addGroupBy(QStringLiteral("a"));
             g.addGroupBy(QStringLiteral("b"));
             g.addOrderBy(QStringLiteral("a"), G::OrderAscending);
             g.addOrderBy(QStringLiteral("b"), G::OrderDescending);
         },
         QStringLiteral("select a, b from t left join u on u.id = t.u where x=? or y=? group by a, b order by a asc, b desc")},
        {"tables, joins, having, odd binding and order",
         [](G &g) {
             g.addTable(QStringLiteral("t"));
             g.addTable(QStringLiteral("v"));
             g.addJoin(QStringLiteral("join a on 1=1"));
             g.addJoin(QStringLiteral("join b on 1=1"));
             // Values outside the enums are accepted: condition type 9 ends up in the having
             // clause, and binding 5 is written as "or", which shows at the second condition.
             g.addCondition(QStringLiteral("count(*)>?"), ZrSqlVariant(1), static_cast<G::ZrSqlBinding>(5),
                            static_cast<G::ZrSqlConditionType>(9));
             g.addCondition(QStringLiteral("sum(x)<?"), ZrSqlVariant(2), static_cast<G::ZrSqlBinding>(5),
                            G::HavingCondition);
             // An order value that is neither ascending nor descending gives the bare column
             // without a suffix.
             g.addOrderBy(QStringLiteral("c"), static_cast<G::ZrSqlOrderBy>(2));
         },
         QStringLiteral("select * from t, v join a on 1=1 join b on 1=1 having count(*)>? or sum(x)<? order by c")},
        {"empty single condition adds nothing, empty list condition stays",
         [](G &g) {
             g.addTable(QStringLiteral("t"));
             // Had this been kept, the where clause would begin with an empty term and a binding.
             g.addCondition(QString(), ZrSqlVariant(1), G::BindingAnd, G::WhereCondition);
             g.addCondition(QStringLiteral("a=?"), ZrSqlVariant(1), G::BindingAnd, G::WhereCondition);
             // The overload taking a list keeps an empty text, so its binding is still written and
             // the statement ends in "and " with a trailing blank.
             g.addCondition(QString(), ZrSqlVariantList {ZrSqlVariant(2)}, G::BindingAnd, G::WhereCondition);
         },
         QStringLiteral("select * from t where a=? and ")},
        {"between and in",
         [](G &g) {
             g.addTable(QStringLiteral("t"));
             // The range is put in parentheses, so its own "and" cannot mix with the bindings
             // around it.
             g.addBetween(G::BindingAnd, QStringLiteral("d"), ZrSqlVariant(1), ZrSqlVariant(2), G::WhereCondition);
             // An empty field name drops the whole condition, here as in the last addIn below.
             g.addBetween(G::BindingAnd, QString(), ZrSqlVariant(1), ZrSqlVariant(2), G::WhereCondition);
             // A single value is written as "e = ?", while the three values of the next call
             // become "in (?,?,?)".
             g.addIn(G::BindingAnd, QStringLiteral("e"), ZrSqlVariantList {ZrSqlVariant(3)}, G::WhereCondition);
             g.addIn(G::BindingOr, QStringLiteral("f"),
                     ZrSqlVariantList {ZrSqlVariant(4), ZrSqlVariant(5), ZrSqlVariant(6)}, G::WhereCondition);
             // An empty value list adds nothing; "in ()" would not be valid SQL.
             g.addIn(G::BindingOr, QStringLiteral("g"), ZrSqlVariantList(), G::WhereCondition);
             g.addIn(G::BindingOr, QString(), ZrSqlVariantList {ZrSqlVariant(7)}, G::WhereCondition);
         },
         QStringLiteral("select * from t where (d between ? and ?) and e = ? or f in (?,?,?)")},
    };
    for (const Case &c : cases) {
        G generator;
        c.build(generator);
        EXPECT_EQ(generator.buildStatement(), c.expected) << c.name;
    }
}

TEST(ZrSqlGenerator, ParametersListWhereValuesBeforeHavingValues)
{
    G generator;
    // Added first but expected last: having follows where in the statement, and the values have to
    // match the order of the placeholders, not the order of the calls.
    generator.addCondition(QStringLiteral("h=?"), ZrSqlVariant(1), G::BindingAnd, G::HavingCondition);
    // A null value still takes its place in the list, since its placeholder is in the text as
    // well.
    generator.addCondition(QStringLiteral("w=?"), ZrSqlVariant(), G::BindingAnd, G::WhereCondition);
    generator.addBetween(G::BindingAnd, QStringLiteral("b"), ZrSqlVariant(2), ZrSqlVariant(3), G::WhereCondition);
    EXPECT_EQ(generator.parameters(),
              ZrSqlVariantList({ZrSqlVariant(), ZrSqlVariant(2), ZrSqlVariant(3), ZrSqlVariant(1)}));
    // The between condition counts as one entry although it carries two values, so where has 2
    // entries for 3 parameters.
    ASSERT_EQ(generator.condition(G::WhereCondition).size(), 2);
    EXPECT_EQ(generator.condition(G::HavingCondition).at(0).second, QStringLiteral("h=?"));
    // An unknown type is answered with the having list, which has 1 entry, in line with how
    // addCondition files such types.
    EXPECT_EQ(generator.condition(static_cast<G::ZrSqlConditionType>(3)).size(), 1);
}

TEST(ZrSqlGenerator, SearchableIsCaseSensitiveAndTakesTheFirstEntry)
{
    G generator;
    // The same name follows with false. The first entry decides, so Name stays searchable.
    generator.addField(QStringLiteral("Name"), true);
    generator.addField(QStringLiteral("Name"), false);
    generator.addField(QStringLiteral("id"), false);
    EXPECT_TRUE(generator.isSearchable(QStringLiteral("Name")));
    EXPECT_FALSE(generator.isSearchable(QStringLiteral("name")));
    EXPECT_FALSE(generator.isSearchable(QStringLiteral("id")));
    EXPECT_FALSE(generator.isSearchable(QStringLiteral("other")));
}

TEST(ZrSqlGenerator, ChangeSignals)
{
    G generator;
    QStringList order;
    // Both handlers write to one list, so the tests below check the order of the signals as well
    // as their number.
    QObject::connect(&generator, &G::structureChanged, [&] { order << QStringLiteral("structure"); });
    QObject::connect(&generator, &G::conditionChanged, [&] { order << QStringLiteral("condition"); });

    generator.addField(QStringLiteral("a"), true);
    generator.addCondition(QStringLiteral("a=?"), ZrSqlVariant(1), G::BindingAnd, G::WhereCondition);
    generator.addTable(QStringLiteral("t"));
    generator.addJoin(QStringLiteral("j"));
    generator.addGroupBy(QStringLiteral("a"));
    generator.addOrderBy(QStringLiteral("a"), G::OrderAscending);
    // Six calls leave two entries: the field reports a structure change and the condition a
    // condition change, while table, join, group by and order by send nothing.
    EXPECT_EQ(order, (QStringList {QStringLiteral("structure"), QStringLiteral("condition")}));

    order.clear();
    generator.beginChanges();
    for (int i = 0; i < 3; ++i)
        generator.addCondition(QStringLiteral("b=?"), ZrSqlVariant(i), G::BindingAnd, G::WhereCondition);
    generator.addField(QStringLiteral("b"), false);
    generator.addField(QStringLiteral("c"), false);
    EXPECT_TRUE(order.isEmpty());
    generator.endChanges();
    // Three conditions and two fields are reduced to one signal of each kind. Structure comes
    // first, although the conditions were changed before the fields.
    EXPECT_EQ(order, (QStringList {QStringLiteral("structure"), QStringLiteral("condition")}));

    // Brackets do not nest: a second begin forgets what the first collected.
    order.clear();
    generator.beginChanges();
    generator.addField(QStringLiteral("d"), false);
    generator.beginChanges();
    generator.clearConditions();
    // The signal is already there before endChanges, so clearConditions does not wait for the
    // bracket to close.
    EXPECT_EQ(order, QStringList {QStringLiteral("condition")});
    generator.endChanges();
    // The structure change of field d is missing: the second beginChanges discarded it, and
    // endChanges had nothing left to report.
    EXPECT_EQ(order, QStringList {QStringLiteral("condition")});
    EXPECT_TRUE(generator.condition(G::WhereCondition).isEmpty());
    // Clearing the conditions also empties the grouping and the ordering. Fields, tables and joins
    // stay, as the statement below shows.
    EXPECT_TRUE(generator.groupBy().isEmpty());
    EXPECT_EQ(generator.buildStatement(), QStringLiteral("select a, b, c, d from t j"));

    order.clear();
    generator.clear();
    // clear() reports only a condition change, even though fields, tables and joins are emptied
    // too. A listener that waits for structureChanged does not hear of it.
    EXPECT_EQ(order, QStringList {QStringLiteral("condition")});
    EXPECT_TRUE(generator.fields().isEmpty());
    EXPECT_TRUE(generator.tables().isEmpty());
    EXPECT_TRUE(generator.joins().isEmpty());
    EXPECT_TRUE(generator.parameters().isEmpty());
}

// GoogleTest does not allow TEST and TEST_F in one suite, so the tests that need the server get a
// fixture name of their own.
class ZrSqlGeneratorDatabaseTest : public ZrSqlThreadedFixture
{
};

TEST_F(ZrSqlGeneratorDatabaseTest, BuiltStatementRunsWithItsParameters)
{
    // Row n holds c_integer = 10n and c_smallint = n modulo 2, so ids 1 to 6 give the values 10 to
    // 60 and alternate between odd and even.
    for (int id = 1; id <= 6; ++id)
        run(QStringLiteral("insert into all_types (id, c_integer, c_smallint) values (%1, %2, %3)")
                .arg(id)
                .arg(id * 10)
                .arg(id % 2));
    auto database = connection();

    G generator;
    generator.addField(QStringLiteral("a.c_smallint"), false);
    generator.addField(QStringLiteral("count(*)"), false);
    generator.addTable(QStringLiteral("all_types a"));
    generator.addJoin(QStringLiteral("join all_types b on b.id = a.id"));
    // The range 20 to 60 removes id 1 only.
    generator.addBetween(G::BindingAnd, QStringLiteral("a.c_integer"), ZrSqlVariant(20), ZrSqlVariant(60),
                         G::WhereCondition);
    // Added between the where conditions on purpose: its value 2 has to move behind all of theirs,
    // or the placeholders would be filled wrongly.
    generator.addCondition(QStringLiteral("count(*) >= ?"), ZrSqlVariant(2), G::BindingAnd, G::HavingCondition);
    generator.addIn(G::BindingAnd, QStringLiteral("a.id"),
                    ZrSqlVariantList {ZrSqlVariant(2), ZrSqlVariant(3), ZrSqlVariant(4), ZrSqlVariant(5)},
                    G::WhereCondition);
    // "and" binds tighter than "or", so the clause reads (range and id in 2..5) or id = 6. Row 6
    // is let in by this last term.
    generator.addIn(G::BindingOr, QStringLiteral("a.id"), ZrSqlVariantList {ZrSqlVariant(6)}, G::WhereCondition);
    generator.addGroupBy(QStringLiteral("a.c_smallint"));
    generator.addOrderBy(QStringLiteral("a.c_smallint"), G::OrderDescending);

    // ids 2..5 and 6: evens 2, 4, 6 and odds 3, 5.
    const QList<ZrSqlVariantList> rows = select(*database, generator.buildStatement(), generator.parameters());
    // Both groups pass the having clause, with counts of 2 and 3. Descending order puts the odd
    // group, 1, before the even one, 0.
    ASSERT_EQ(rows.size(), 2) << qPrintable(generator.buildStatement());
    EXPECT_EQ(rows[0].at(0).asInt32(-1), 1);
    EXPECT_EQ(rows[0].at(1).asInt32(-1), 2);
    EXPECT_EQ(rows[1].at(0).asInt32(-1), 0);
    EXPECT_EQ(rows[1].at(1).asInt32(-1), 3);
}
