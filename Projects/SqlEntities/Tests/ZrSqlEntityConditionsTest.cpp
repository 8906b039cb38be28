/*
 * Checks the SQL text and the bound values that conditions produce, without running a statement.
 * Conditions are built directly, from id and value pairs or through fluent chains, and two helpers
 * then collect their fragments and replay their binding into a RecordingQuery. Placeholders and
 * values are matched by position alone, so the tests compare the text together with the order of
 * the values. The last test turns to the maps of new values, which follow different rules from the
 * condition chains: they change in place and keep one value per field.
 */
#include "TheEntities.h"
#include "TheEntity.h"
#include "WithValues.h"
#include "ZrEntityTestStructures.h"
#include "ZrSqlEntityConditionFake.h"
#include "ZrSqlEntityFieldConditions.h"
#include "ZrSqlEntityInCondition.h"
#include "ZrSqlEntityIsEqualCondition.h"
#include "ZrSqlEntityIsNotEqualCondition.h"
#include "ZrSqlEntityIsNotNullCondition.h"
#include "ZrSqlEntityIsNullCondition.h"
#include "ZrSqlEntityOredConditions.h"

#include <gtest/gtest.h>

using namespace ZrEntityTest;

namespace {

using ConditionPtr = std::shared_ptr<const ZrSqlEntityCondition>;

QList<QVariant> boundBy(const ZrSqlEntityCondition &condition)
{
    // A new query for each call keeps the values of one condition out of the next comparison.
    const auto query = std::make_shared<RecordingQuery>();
    condition.bindValueTo(query);
    return query->values;
}

// The WHERE text the statement builder would write with column names "F<id>", and the values
// bound in order.
QString whereOf(const ZrSqlEntityFieldConditions &conditions, QList<QVariant> *values)
{
    QStringList fragments;
    // One query serves all entries, so the values pile up in the order of the fragments. The
    // result is assigned to *values, not appended, which lets a caller reuse one list for several
    // calls.
    const auto query = std::make_shared<RecordingQuery>();
    for (const ZrSqlEntityFieldCondition &entry : conditions) {
        fragments.append(entry.condition->asSqlFragment(QStringLiteral("F%1").arg(entry.fieldId)));
        entry.condition->bindValueTo(query);
    }
    *values = query->values;
    return fragments.join(QStringLiteral(" AND "));
}

} // namespace

TEST(ZrSqlEntityConditions, FragmentsAndBoundValues)
{
    // A typed null stays an ordinary bound value: the equality still writes N=? and does not turn
    // into IS NULL.
    const QVariant nullInt(QVariant::Int);
    const auto equal = std::make_shared<const ZrSqlEntityIsEqualCondition>(10);
    const auto isNull = std::make_shared<const ZrSqlEntityIsNullCondition>();
    const auto in = std::make_shared<const ZrSqlEntityInCondition>(QList<QVariant>{7, 8});
    // The column text goes into the fragment as given, unquoted, as "my col=?" shows. An OR group
    // repeats it for each member and adds brackets only from two members on: one member gives N=?,
    // three give (A=? OR A IS NULL OR A in (?, ?)).
    struct Case
    {
        ConditionPtr condition;
        QString column;
        QString fragment;
        QList<QVariant> values;
    } cases[] = {
        {equal, "N", "N=?", {10}},
        {std::make_shared<const ZrSqlEntityIsEqualCondition>(nullInt), "N", "N=?", {nullInt}},
        {std::make_shared<const ZrSqlEntityIsNotEqualCondition>("x"), "a0.name", "a0.name<>?", {"x"}},
        {isNull, "N", "N IS NULL", {}},
        {std::make_shared<const ZrSqlEntityIsNotNullCondition>(), "N", "N IS NOT NULL", {}},
        {std::make_shared<const ZrSqlEntityInCondition>(QList<QVariant>()), "N", "N in ()", {}},
        {std::make_shared<const ZrSqlEntityInCondition>(QList<QVariant>{1, 2, 3}), "N", "N in (?, ?, ?)", {1, 2, 3}},
        {std::make_shared<const ZrSqlEntityConditionFake>("x = 1"), "N", "x = 1", {}},
        {std::make_shared<const ZrSqlEntityIsEqualCondition>(1), "my col", "my col=?", {1}},
        {std::make_shared<const ZrSqlEntityOredConditions>(QList<ConditionPtr>()), "N", QString(), {}},
        {std::make_shared<const ZrSqlEntityOredConditions>(std::initializer_list<ConditionPtr>{equal}), "N", "N=?", {10}},
        {std::make_shared<const ZrSqlEntityOredConditions>(std::initializer_list<ConditionPtr>{equal, isNull, in}), "A",
         "(A=? OR A IS NULL OR A in (?, ?))", {10, 7, 8}},
        // A nested group is one member of the outer one.
        {std::make_shared<const ZrSqlEntityOredConditions>(std::initializer_list<ConditionPtr>{
             std::make_shared<const ZrSqlEntityOredConditions>(std::initializer_list<ConditionPtr>{equal, in}),
             std::make_shared<const ZrSqlEntityOredConditions>(std::initializer_list<ConditionPtr>{isNull}),
             std::make_shared<const ZrSqlEntityIsEqualCondition>(11)}),
         "B", "((B=? OR B in (?, ?)) OR B IS NULL OR B=?)", {10, 7, 8, 11}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.condition->asSqlFragment(c.column), c.fragment) << qPrintable(c.fragment);
        EXPECT_EQ(boundBy(*c.condition), c.values) << qPrintable(c.fragment);
    }
    // QString() equals an empty string in Qt, so the table above cannot tell the two apart;
    // isNull() pins the null.
    EXPECT_TRUE(ZrSqlEntityOredConditions(QList<ConditionPtr>()).asSqlFragment("N").isNull());
}

TEST(ZrSqlEntityConditions, PairsBecomeEqualityConditionsInOrder)
{
    // Field 3 stands before field 0 to show that the list keeps the given order and does not sort
    // by field id.
    const ZrSqlEntityFieldConditions conditions{{3, QVariant(5)}, {0, QVariant("a")}};
    QList<QVariant> values;
    EXPECT_EQ(whereOf(conditions, &values), "F3=? AND F0=?");
    EXPECT_EQ(values, QList<QVariant>({5, "a"}));
}

TEST(ZrSqlEntityConditions, FluentChainsWriteOrGroupsPerFieldAndBindInTextOrder)
{
    // An or-step widens the group of the current field, while andWhere opens a new entry, even for
    // the same field: where(3).isNot(1).andWhere(3).isNot(2) gives two entries joined by AND.
    struct Case
    {
        ZrSqlEntityFieldConditions conditions;
        QString where;
        QList<QVariant> values;
    } cases[] = {
        {TheEntity().where(1).is(7), "F1=?", {7}},
        {TheEntity().where(3).is(10).orIs(11).andWhere(5).isNull(), "(F3=? OR F3=?) AND F5 IS NULL", {10, 11}},
        {TheEntity().where(1).is(7).orIn(QList<int>{2, 3}), "(F1=? OR F1 in (?, ?))", {7, 2, 3}},
        {TheEntity().where(1).in(QList<int>()), "F1 in ()", {}},
        {TheEntities().where(3).isNot(1).andWhere(3).isNot(2), "F3<>? AND F3<>?", {1, 2}},
        {TheEntities().where(2).isNotNull().orIsNot("x").orIsNull().orIsNotNull().andWhere(4).in(QList<QVariant>{"a"}).orIs(9),
         "(F2 IS NOT NULL OR F2<>? OR F2 IS NULL OR F2 IS NOT NULL) AND (F4 in (?) OR F4=?)", {"x", "a", 9}},
    };
    for (const Case &c : cases) {
        QList<QVariant> values;
        EXPECT_EQ(whereOf(c.conditions, &values), c.where);
        EXPECT_EQ(values, c.values) << qPrintable(c.where);
        // A lone condition is wrapped in an OR group too; it just writes no brackets.
        for (const ZrSqlEntityFieldCondition &entry : c.conditions)
            EXPECT_NE(std::dynamic_pointer_cast<const ZrSqlEntityOredConditions>(entry.condition), nullptr);
    }
    // Ints of an in-list travel as ints.
    QList<QVariant> values;
    whereOf(TheEntity().where(1).in(QList<int>{4}), &values);
    // QVariants of different numeric types can compare equal, so the type needs its own check.
    EXPECT_EQ(values.first().userType(), QMetaType::Int);
}

TEST(ZrSqlEntityConditions, StepObjectsStayUnchangedAndConvertAnew)
{
    // The auto keeps the step object itself; converted to the list type here, it could not be
    // widened with orIsNull() below.
    auto step = TheEntity().where(1).is(7);
    const ZrSqlEntityFieldConditions first = step;
    const ZrSqlEntityFieldConditions widened = step.orIsNull();
    const ZrSqlEntityFieldConditions again = step;
    QList<QVariant> values;
    EXPECT_EQ(whereOf(first, &values), "F1=?");
    EXPECT_EQ(whereOf(widened, &values), "(F1=? OR F1 IS NULL)");
    EXPECT_EQ(whereOf(again, &values), "F1=?");
    ASSERT_EQ(again.size(), 1);
    // Each conversion builds its own condition objects, so equal text does not mean shared
    // pointers.
    EXPECT_NE(first.first().condition, again.first().condition);

    // A partial chain continued in two directions.
    auto partial = TheEntity().where(1).is(1).andWhere(2);
    // Both calls continue the same open field 2. Had is() changed partial, the second chain would
    // carry F2=? as well.
    const ZrSqlEntityFieldConditions left = partial.is(2);
    const ZrSqlEntityFieldConditions right = partial.isNull();
    EXPECT_EQ(whereOf(left, &values), "F1=? AND F2=?");
    EXPECT_EQ(whereOf(right, &values), "F1=? AND F2 IS NULL");
}

TEST(ZrSqlEntityConditions, ValueMapsKeepTheLastValuePerFieldInFieldOrder)
{
    const QVariant nullValue;
    WithValues values;
    // The chain's result is dropped, so becomes() must write into values itself. Field 4 is set to
    // 1 and then to 2, and the second value replaces the first.
    values.where(4).becomes(1).where(4).becomes(2).where(9).becomes(nullValue).where(0).becomes("z");
    const QMap<int, QVariant> map = values;
    EXPECT_EQ(map.keys(), QList<int>({0, 4, 9}));
    EXPECT_EQ(map.value(4), QVariant(2));
    // An invalid QVariant is still an entry: contains() tells it from a field that was never set,
    // which value() alone cannot.
    EXPECT_TRUE(map.contains(9));
    EXPECT_FALSE(map.value(9).isValid());

    WithValues copy = values;
    copy.where(4).becomes(3);
    // The extra parentheses keep the comma in QMap<int, QVariant> from splitting the macro's
    // arguments.
    EXPECT_EQ((QMap<int, QVariant>(values).value(4)), QVariant(2));
    EXPECT_TRUE((QMap<int, QVariant>(WithValues()).isEmpty()));
}
