/*
 * Checks how a visitor turns a condition tree into SQL text with "?" placeholders and a separate
 * list of parameters. The tree calls the visitor: start and end calls frame a group, and a leaf
 * adds one clause with its value. Placeholders are positional, so clauses and parameters have to
 * be collected in the same order. The base class adds nothing for Contains and Equals leaves,
 * which is why a small derived visitor supplies the columns.
 */
#include "ZrSqlAttributeConditionVisitor.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Condition = ZrAttributeCondition;

// Attribute 1 is column A, attribute 2 column B.
class ColumnVisitor : public ZrSqlAttributeConditionVisitor
{
public:
    void visitContains(const ZrAttributeCondition::Contains *condition) override
    {
        // Text and value go in with one call, which keeps the nth "?" matched to the nth
        // parameter.
        addCondition(containsSql(column(condition->attribute())), condition->text());
    }
    void visitEquals(const ZrAttributeCondition::Equals *condition) override
    {
        addCondition(column(condition->attribute()) + QStringLiteral(" = ?"), condition->value());
    }

private:
    // Every number other than 1 gives column B.
    static QString column(int attribute) { return attribute == 1 ? "A" : "B"; }
};

Condition::ConditionPtr contains(int attribute, const char *text)
{
    return std::make_shared<Condition::Contains>(attribute, QString::fromUtf8(text));
}
Condition::ConditionPtr equals(int attribute, const QVariant &value)
{
    return std::make_shared<Condition::Equals>(attribute, value);
}
Condition::ConditionPtr alwaysTrue()
{
    return std::make_shared<Condition::True>();
}
Condition::ConditionPtr allOf(const Condition::Conditions &children)
{
    return std::make_shared<Condition::And>(children);
}
Condition::ConditionPtr anyOf(const Condition::Conditions &children)
{
    return std::make_shared<Condition::Or>(children);
}

} // namespace

TEST(ZrSqlAttributeConditionVisitor, TreesBecomeSqlWithParametersInVisitingOrder)
{
    // An empty And becomes 1=1 and an empty Or 1=0, both without parentheses, while a group with a
    // single child keeps them. In the second case the values 1, "a", 3 come out in the order of
    // the placeholders, although they lie at different depths. A null value is still compared with
    // "= ?" and passed as a null parameter.
    struct Case
    {
        const char *name;
        Condition::ConditionPtr tree;
        QString sql;
        QList<QVariant> params;
    } cases[] = {
        {"nested",
         allOf({alwaysTrue(), anyOf({contains(1, "x"), equals(2, 5)})}),
         "(1=1 and (A COLLATE UNICODE_CI containing ? or B = ?))",
         {QVariant("x"), QVariant(5)}},
        {"parameters follow visiting order, not nesting",
         anyOf({allOf({equals(2, 1), anyOf({contains(1, "a")})}), equals(2, 3)}),
         "((B = ? and (A COLLATE UNICODE_CI containing ?)) or B = ?)",
         {QVariant(1), QVariant("a"), QVariant(3)}},
        {"empty and matches everything", allOf({}), "1=1", {}},
        {"empty or matches nothing", anyOf({}), "1=0", {}},
        {"empty groups inside",
         allOf({anyOf({}), allOf({}), equals(1, 7)}),
         "(1=0 and 1=1 and A = ?)",
         {QVariant(7)}},
        {"single leaf", equals(1, QVariant()), "A = ?", {QVariant()}},
    };
    for (const Case &c : cases) {
        // A visitor collects across accept calls, so each case needs a new one.
        ColumnVisitor visitor;
        c.tree->accept(&visitor);
        const auto result = visitor.sqlAndParams();
        EXPECT_EQ(result.first, c.sql) << c.name;
        EXPECT_EQ(result.second, c.params) << c.name;
    }
}

TEST(ZrSqlAttributeConditionVisitor, FreshVisitorGivesEmptyTextAndNoParameters)
{
    // No visit gives empty text and not 1=1, so callers must handle the empty text themselves.
    const auto result = ZrSqlAttributeConditionVisitor().sqlAndParams();
    EXPECT_TRUE(result.first.isEmpty());
    EXPECT_TRUE(result.second.isEmpty());
}

TEST(ZrSqlAttributeConditionVisitor, TopLevelClausesAreJoinedWithAndWithoutParentheses)
{
    // Without an enclosing group the clauses are joined by "and" and get no outer parentheses.
    ColumnVisitor visitor;
    equals(1, 1)->accept(&visitor);
    contains(2, "y")->accept(&visitor);
    const auto result = visitor.sqlAndParams();
    EXPECT_EQ(result.first, "A = ? and B COLLATE UNICODE_CI containing ?");
    EXPECT_EQ(result.second, (QList<QVariant>{1, "y"}));
}

TEST(ZrSqlAttributeConditionVisitor, BaseClassIgnoresLeavesButKeepsStructure)
{
    ZrSqlAttributeConditionVisitor visitor;
    // Ignored leaves must not leave a stray "and" behind; only the True condition remains inside
    // the group.
    allOf({contains(1, "x"), alwaysTrue(), equals(2, 2)})->accept(&visitor);
    EXPECT_EQ(visitor.sqlAndParams().first, "(1=1)");
    EXPECT_TRUE(visitor.sqlAndParams().second.isEmpty());
}

TEST(ZrSqlAttributeConditionVisitor, UnbalancedEndKeepsWhatWasCollected)
{
    ColumnVisitor visitor;
    equals(1, 1)->accept(&visitor);
    // An end call without an open group changes nothing.
    visitor.visitAndEnd();
    visitor.visitOrEnd();
    EXPECT_EQ(visitor.sqlAndParams().first, "A = ?");
}

TEST(ZrSqlAttributeConditionVisitor, CopiesAreIndependentAndMovedFromIsFresh)
{
    ColumnVisitor visitor;
    // The group stays open while the visitor is copied, so the copy has to take over the
    // unfinished state as well. Each side then closes its own group.
    visitor.visitAnd();
    equals(1, 1)->accept(&visitor);

    ColumnVisitor copy(visitor);
    equals(2, 2)->accept(&copy);
    copy.visitAndEnd();
    visitor.visitAndEnd();
    EXPECT_EQ(copy.sqlAndParams().first, "(A = ? and B = ?)");
    EXPECT_EQ(visitor.sqlAndParams().first, "(A = ?)");

    ColumnVisitor moved(std::move(visitor));
    EXPECT_EQ(moved.sqlAndParams().first, "(A = ?)");
    EXPECT_TRUE(visitor.sqlAndParams().first.isEmpty()); // NOLINT: moved-from stays usable
    // The clause does not join any old text: the moved-from visitor starts over like a new one.
    alwaysTrue()->accept(&visitor);
    EXPECT_EQ(visitor.sqlAndParams().first, "1=1");
}
