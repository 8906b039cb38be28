// The SQL fragment writers and condition collectors: their texts and values, and the statements
// they make run on the fixture's server.

#include "ZrSqlThreadedFixture.h"
#include "ZrSqlUtilities.h"

#include <gtest/gtest.h>

using namespace ZrSqlUtilities;

namespace {

// The parentheses of this call keep the commas of a braced list together. Written bare inside
// EXPECT_EQ, which is a macro, they would split the list into separate macro arguments.
ZrSqlVariantList values(std::initializer_list<ZrSqlVariant> list)
{
    return ZrSqlVariantList(list);
}

} // namespace

TEST(ZrSqlUtilities, FragmentsFormatTheirOperandsVerbatim)
{
    // The view points into this string's buffer, so the string has to outlive it.
    const QString column = QStringLiteral("t.Name");
    const QStringView view(column);
    // Page bounds count from 0 and include the last row, while ROWS counts from 1, so both bounds
    // grow by one. The pair 4294967294 and 4294967295 becomes 4294967295 TO 4294967296, which
    // shows that the sum does not wrap at 32 bits. A sort order that is neither constant, here 7,
    // sorts descending. A blank condition gives no WHERE, but any other text keeps its outer
    // spaces.
    struct Case
    {
        // Being a QString, this member turns each fragment into text as the array is built, while
        // the temporary operands are still alive.
        QString actual;
        QString expected;
    } cases[] = {
        {SqlAliased(QStringLiteral("t"), QStringLiteral("name")), QStringLiteral("t.name")},
        {SqlAliased(QStringView(u"t"), QStringLiteral("name")), QStringLiteral("t.name")},
        {SqlAliased(QStringLiteral("t"), QStringView(u"name")), QStringLiteral("t.name")},
        {SqlAliased(QStringView(u"t"), QStringView(u"name")), QStringLiteral("t.name")},
        {SqlEqualsParam(column), QStringLiteral("t.Name=?")},
        {SqlEqualsParam(view), QStringLiteral("t.Name=?")},
        {SqlUnequalParam(column), QStringLiteral("t.Name<>?")},
        {SqlContainsParam(view), QStringLiteral("t.Name containing ?")},
        {SqlIsNull(column), QStringLiteral("t.Name is null")},
        {SqlOrderBy(QStringLiteral("x"), Qt::DescendingOrder), QStringLiteral("ORDER BY x DESC")},
        {SqlOrderBy(QStringView(u"x"), Qt::AscendingOrder), QStringLiteral("ORDER BY x ASC")},
        {SqlOrderBy(QStringLiteral("x"), static_cast<Qt::SortOrder>(7)), QStringLiteral("ORDER BY x DESC")},
        {SqlRows(ZrCollectionFirstPage(50)), QStringLiteral("ROWS 1 TO 50")},
        {SqlRows(ZrCollectionPage(4294967294u, 4294967295u)), QStringLiteral("ROWS 4294967295 TO 4294967296")},
        {SqlRows(std::nullopt), QString()},
        {SqlWhere(QString()), QString()},
        {SqlWhere(QStringLiteral(" \t ")), QString()},
        {SqlWhere(QStringLiteral("  a=1 ")), QStringLiteral("WHERE   a=1 ")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.actual, c.expected) << qPrintable(c.expected);
}

TEST(ZrSqlUtilities, ListsJoinTheirEntries)
{
    SqlAnds ands;
    SqlOrs ors;
    // An AND of nothing is empty text, which SqlWhere turns into no clause at all, so no row is
    // filtered out.
    EXPECT_EQ(QString(ands), QString());
    EXPECT_EQ(QString(ors), QStringLiteral("(1=0)"));  // an OR of nothing is false
    ands << QStringLiteral("a") << QStringLiteral("b");
    ors << QStringLiteral("x");
    EXPECT_EQ(QString(ands), QStringLiteral("a AND b"));
    // The brackets stay even around a single entry, so an OR list can stand inside an AND without
    // changing how the terms group.
    EXPECT_EQ(QString(ors), QStringLiteral("(x)"));
    ors << QStringLiteral("y");
    EXPECT_EQ(QString(ors), QStringLiteral("(x OR y)"));
}

TEST(ZrSqlUtilities, CollectorsKeepValuesInPlaceholderOrder)
{
    AndConditions ands;
    ands.addEqualCondition(QStringLiteral("a"), ZrSqlVariant(5));
    // A null value is written into the text as "is null" and adds no parameter, because "b=?"
    // bound to null would match no row in SQL.
    ands.addEqualCondition(QStringView(u"b"), ZrSqlVariant());
    // A flag that was never set counts as not deleted, hence the test for null next to 'F'.
    ands.addNotDeletedCondition(QStringLiteral("c"));
    EXPECT_EQ(QString(ands.conditions()), QStringLiteral("a=? AND b is null AND (c is null OR c='F')"));
    EXPECT_EQ(ands.params(), values({ZrSqlVariant(5)}));

    OrConditions ors;
    ors.addEqualCondition(QStringLiteral("a"), ZrSqlVariant(1));
    ors.addEqualCondition(QStringLiteral("b"), ZrSqlVariant(2));
    AndConditions outer;
    outer.addEqualCondition(QStringLiteral("c"), ZrSqlVariant(3));
    // Placeholders are filled by position, so the nested values must follow the outer ones just as
    // their text does: c takes 3, then a takes 1 and b takes 2.
    outer.addCondition(ors.conditions(), ors.params());
    EXPECT_EQ(QString(outer.conditions()), QStringLiteral("c=? AND (a=? OR b=?)"));
    EXPECT_EQ(outer.params(), values({ZrSqlVariant(3), ZrSqlVariant(1), ZrSqlVariant(2)}));

    OrConditions others;
    // Unlike the equal condition, this one keeps its placeholder for a null value and stores the
    // null. Text and values therefore stay in step, with three placeholders and three values
    // below.
    others.addUnequalCondition(QStringLiteral("u"), ZrSqlVariant());
    others.addContainsCondition(QStringView(u"n"), ZrSqlVariant(QStringLiteral("x")));
    others.addCondition(QStringLiteral("k=?"), ZrSqlVariant(9));
    others.addCondition(QStringLiteral("1=1"));
    EXPECT_EQ(QString(others.conditions()), QStringLiteral("(u<>? OR n containing ? OR k=? OR 1=1)"));
    EXPECT_EQ(others.params(), values({ZrSqlVariant(), ZrSqlVariant(QStringLiteral("x")), ZrSqlVariant(9)}));
}

TEST(ZrSqlUtilities, CollectorsCopyAndMove)
{
    AndConditions source;
    source.addEqualCondition(QStringLiteral("a"), ZrSqlVariant(1));
    AndConditions copy(source);
    // Only the copy grows; the source keeps its one condition and its one value.
    copy.addEqualCondition(QStringLiteral("b"), ZrSqlVariant(2));
    EXPECT_EQ(source.conditions().size(), 1);
    EXPECT_EQ(source.params().size(), 1u);

    AndConditions moved(std::move(copy));
    EXPECT_EQ(QString(moved.conditions()), QStringLiteral("a=? AND b=?"));
    // Reading the moved-from collector is intended here: a move has to leave both its texts and
    // its values empty.
    EXPECT_TRUE(copy.conditions().isEmpty());
    EXPECT_TRUE(copy.params().isEmpty());

    AndConditions assigned;
    // The target starts with a condition of its own, to show that the assignment drops it. It must
    // not turn up in the source afterwards, although move assignment between two value lists
    // exchanges their contents.
    assigned.addCondition(QStringLiteral("old=?"), ZrSqlVariant(0));
    assigned = std::move(moved);
    EXPECT_EQ(assigned.params(), values({ZrSqlVariant(1), ZrSqlVariant(2)}));
    EXPECT_TRUE(moved.conditions().isEmpty());
    EXPECT_TRUE(moved.params().isEmpty());
}

// Gives the database tests a suite name of their own, since googletest does not allow TEST and
// TEST_F to share one suite.
class ZrSqlUtilitiesDatabaseTest : public ZrSqlThreadedFixture
{
};

TEST_F(ZrSqlUtilitiesDatabaseTest, BuiltStatementsRunWithTheirValues)
{
    // The three rows cover the flag as 'F', 'T' and null, and the integer as two numbers and a
    // null, so each condition below picks out a different set of rows.
    run(QStringLiteral("insert into all_types (id, c_integer, c_varchar_utf8, c_char) values (1, 10, 'Alpha', 'F')"));
    run(QStringLiteral("insert into all_types (id, c_integer, c_varchar_utf8, c_char) values (2, 20, 'Beta', 'T')"));
    run(QStringLiteral("insert into all_types (id, c_integer, c_varchar_utf8) values (3, null, 'Gamma')"));
    auto database = connection();

    auto ids = [&](const QString &where, const ZrSqlVariantList &params, const Sql &tail = Sql(QString())) {
        QList<int> result;
        // The two-argument form of arg() fills both places in one pass, so a percent sign and
        // digit inside the condition would not be taken for a place to fill.
        const QString sql = QStringLiteral("select t.id from all_types t %1 %2").arg(QString(SqlWhere(where)), QString(tail));
        for (const ZrSqlVariantList &row : select(*database, sql, params))
            result << row.at(0).asInt32(-1);
        return result;
    };

    AndConditions notDeleted;
    notDeleted.addNotDeletedCondition(QString(SqlAliased(QStringLiteral("t"), QStringLiteral("c_char"))));
    // Row 1 passes with 'F' and row 3 with null; only row 2, marked 'T', is left out.
    EXPECT_EQ(ids(notDeleted.conditions(), notDeleted.params(), SqlOrderBy(QStringLiteral("t.id"), Qt::AscendingOrder)),
              (QList<int> {1, 3}));

    OrConditions ors;
    ors.addEqualCondition(QStringLiteral("t.c_integer"), ZrSqlVariant(10));
    ors.addContainsCondition(QStringLiteral("t.c_varchar_utf8"), ZrSqlVariant(QStringLiteral("amm")));
    AndConditions ands;
    ands.addUnequalCondition(QStringLiteral("t.id"), ZrSqlVariant(2));
    ands.addCondition(ors.conditions(), ors.params());
    // Row 1 matches through the integer 10 and row 3 through "amm" in Gamma. The null integer of
    // row 3 does no harm, because one true side is enough for an OR.
    EXPECT_EQ(ids(ands.conditions(), ands.params(), SqlOrderBy(QStringLiteral("t.id"), Qt::DescendingOrder)),
              (QList<int> {3, 1}));

    AndConditions isNull;
    isNull.addEqualCondition(QStringLiteral("t.c_integer"), ZrSqlVariant());
    EXPECT_EQ(ids(isNull.conditions(), isNull.params()), (QList<int> {3}));

    const OrConditions nothing;
    EXPECT_TRUE(ids(nothing.conditions(), nothing.params()).isEmpty());
    AndConditions none;
    // The empty OR arrives as (1=0) and not as empty text, so the outer AND also finds nothing
    // instead of losing its filter.
    none.addCondition(OrConditions().conditions());
    EXPECT_TRUE(ids(none.conditions(), none.params()).isEmpty());

    // ROWS has to follow ORDER BY in the statement, and without an order the page would be
    // arbitrary. Page 1 to 2 becomes ROWS 2 TO 3, which leaves ids 2 and 3.
    EXPECT_EQ(ids(QString(), {}, Sql(QString(SqlOrderBy(QStringLiteral("t.id"), Qt::AscendingOrder)) + QLatin1Char(' ')
                                     + QString(SqlRows(ZrCollectionPage(1, 2))))),
              (QList<int> {2, 3}));
}
