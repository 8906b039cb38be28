/*
 * Compares the SQL texts and error messages of the standard statement builder with literal
 * strings. A test describes a table with a structure, gets a builder for it from the factory and
 * passes field identifiers, which the builder turns into column names and placeholders. The alias
 * generator is the state that carries over between selects, so tests that expect a0 need a fresh
 * one. Further tests check preset fakes that skip the checking, the order in which the builder
 * finds errors, and the exception classes themselves.
 */
#include "TheEntity.h"
#include "ZrEntityTestStructures.h"
#include "ZrFakeUniqueSqlAliases.h"
#include "ZrSqlEntityDatabaseException.h"
#include "ZrSqlEntityIdGenerationException.h"
#include "ZrSqlEntityInvalidParameterException.h"
#include "ZrSqlEntityInvalidStructureException.h"
#include "ZrSqlEntityMultipleRowsInSingletonSelectException.h"
#include "ZrSqlEntityStatementBuilderFactoryFake.h"
#include "ZrSqlEntityStatementBuilderFake.h"
#include "ZrStandardSqlEntityStatementBuilder.h"
#include "ZrStandardSqlEntityStatementBuilderFactory.h"
#include "ZrStandardUniqueSqlAliases.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ZrEntityTest;

namespace {

// Expected start of a select on colors() from a fresh builder, hence a0 for the main table.
// sys_users is joined twice because two columns point to it. Joined columns get the joining column
// in front, so a1.name becomes usercreated_name and cannot clash with userlastchanged_name.
const QString kColorsSelect = QStringLiteral(
    "SELECT a0.systemId, a0.id_color, a0.creationdate, a0.lastchangedate, a0.usercreated, a0.userlastchanged, "
    "a1.id as usercreated_id, a1.u_us as usercreated_u_us, a1.name as usercreated_name, a2.id as userlastchanged_id, "
    "a2.u_us as userlastchanged_u_us, a2.name as userlastchanged_name FROM sys_colors a0 LEFT JOIN sys_users a1 ON "
    "(a0.usercreated = a1.id) LEFT JOIN sys_users a2 ON (a0.userlastchanged = a2.id)");

// Each call gives a new builder whose aliases begin at a0 again; a test that needs the count to go
// on must keep the returned builder.
std::shared_ptr<const ZrSqlEntityStatementBuilder> builderFor(const std::shared_ptr<const ZrSqlEntityStructure> &s)
{
    return ZrStandardSqlEntityStatementBuilderFactory().forStructureWithoutAliases(s);
}

// A one-to-one chain two levels deep: a -> b -> c, and a second field of a -> c.
std::shared_ptr<const ZrSqlEntityStructure> chain()
{
    const auto c = ZrSqlEntityStructureBuilder::ForTable("tc").withId(0, "id", QString()).build();
    // The third argument is the target and the fourth the target's field to join on: field 0 of c
    // is id, which gives a1.fk2 = a2.id. c is reached here and again from the outer table, so tc
    // is joined twice under different aliases.
    const auto b = ZrSqlEntityStructureBuilder::ForTable("tb")
                       .withId(0, "id", QString())
                       .withOneToOne(1, "fk2", c, 0)
                       .build();
    return ZrSqlEntityStructureBuilder::ForTable("ta")
        .withId(0, "id", QString())
        .withOneToOne(1, "fk1", b, 0)
        .withOneToOne(2, "other", c, 0)
        .build();
}

// What an action throws: its class (by the standard base it must be caught as) and its text.
struct Refusal
{
    const char *name;
    std::function<void()> action;
    QString kind;
    QString text;
};

// Runs the action and tells whether it threw Exception or a class derived from it. Another
// exception and a normal return both give false and leave text as it was, so a caller that starts
// with an empty text also fails its comparison of the message.
template <class Exception>
bool caughtAs(const std::function<void()> &action, QString *text)
{
    try {
        action();
    } catch (const Exception &error) {
        *text = QString::fromLatin1(error.what());
        return true;
    } catch (...) {
    }
    return false;
}

} // namespace

TEST(ZrStandardSqlEntityStatementBuilder, SelectJoinsEveryOneToOneTargetWithPrefixedColumns)
{
    const auto structure = colors();
    EXPECT_EQ(builderFor(structure)->selectForMany({{0, QVariant(1)}}, std::nullopt),
              kColorsSelect + " WHERE a0.systemId=?");
    EXPECT_EQ(builderFor(structure)->selectForMany({}, ZrSqlEntitySortCondition(2, Qt::DescendingOrder)),
              kColorsSelect + " ORDER BY a0.creationdate DESC");
    // The or-pair gets brackets because AND binds tighter in SQL. The list of two values gives two
    // placeholders and the null test gives none, so this text takes three bound values.
    EXPECT_EQ(builderFor(structure)->selectForMany(TheEntity().where(4).is(1).orIsNull().andWhere(1).in(QList<int>{1, 2}),
                                                   ZrSqlEntitySortCondition(0, Qt::AscendingOrder)),
              kColorsSelect + " WHERE (a0.usercreated=? OR a0.usercreated IS NULL) AND a0.id_color in (?, ?) ORDER BY a0.systemId ASC");
}

TEST(ZrStandardSqlEntityStatementBuilder, AliasesRunDepthFirstAndCountOnPerBuilder)
{
    // Aliases follow the walk: ta is a0, tb is a1, the tc below tb is a2, and only then comes the
    // tc behind other as a3. Prefixes pile up along the path, so id of the inner tc becomes
    // fk1_fk2_id.
    EXPECT_EQ(builderFor(chain())->selectForMany({}, std::nullopt),
              "SELECT a0.id, a0.fk1, a0.other, a1.id as fk1_id, a1.fk2 as fk1_fk2, a2.id as fk1_fk2_id, "
              "a3.id as other_id FROM ta a0 LEFT JOIN tb a1 ON (a0.fk1 = a1.id) LEFT JOIN tc a2 ON "
              "(a1.fk2 = a2.id) LEFT JOIN tc a3 ON (a0.other = a3.id)");

    const auto builder = builderFor(workstations());
    EXPECT_TRUE(builder->selectForMany({}, std::nullopt).endsWith("FROM sys_workstations a0"));
    EXPECT_TRUE(builder->selectForMany({}, std::nullopt).endsWith("FROM sys_workstations a1"));

    // Builders sharing one generator continue one count.
    const auto shared = std::make_shared<ZrStandardUniqueSqlAliases>();
    const ZrStandardSqlEntityStatementBuilderFactory factory;
    // This select is run only to use up a0. users() has no join and takes a single alias, so the
    // next builder on the same generator must get a1.
    factory.forStructureWithAliases(users(), shared)->selectForMany({}, std::nullopt);
    EXPECT_TRUE(factory.forStructureWithAliases(users(), shared)->selectForMany({}, std::nullopt).endsWith(" a1"));
}

TEST(ZrStandardSqlEntityStatementBuilder, PresetAliasesNameTheTables)
{
    const auto aliases = std::make_shared<ZrFakeUniqueSqlAliases>(QStringList{"t", "u"});
    const auto structure =
        ZrSqlEntityStructureBuilder::ForTable("x").withId(0, "id", QString()).withOneToOne(1, "ref", users(), 0).build();
    EXPECT_EQ(ZrStandardSqlEntityStatementBuilderFactory().forStructureWithAliases(structure, aliases)->selectForMany({}, std::nullopt),
              "SELECT t.id, t.ref, u.id as ref_id, u.u_us as ref_u_us, u.name as ref_name FROM x t "
              "LEFT JOIN sys_users u ON (t.ref = u.id)");
    // The list is used up, which shows that the select drew exactly two aliases, one for each
    // table.
    EXPECT_THROW(aliases->next(), std::out_of_range);

    // An empty alias leaves names unqualified; the join walk still reads the bare column.
    const auto blank = std::make_shared<ZrFakeUniqueSqlAliases>(QStringList{"a", QString()});
    EXPECT_EQ(ZrStandardSqlEntityStatementBuilderFactory().forStructureWithAliases(structure, blank)->selectForMany({}, std::nullopt),
              "SELECT a.id, a.ref, id as ref_id, u_us as ref_u_us, name as ref_name FROM x a "
              "LEFT JOIN sys_users  ON (a.ref = .id)");
}

TEST(ZrStandardSqlEntityStatementBuilder, StandardAliasesCountPastTheSixteenBitRange)
{
    ZrStandardUniqueSqlAliases aliases;
    // These draws take a0 to a32766. The next two straddle 32767, the largest signed 16-bit value,
    // where a counter of that width could not go on to 32768.
    for (int i = 0; i < 32767; ++i)
        aliases.next();
    EXPECT_EQ(aliases.next(), "a32767");
    EXPECT_EQ(aliases.next(), "a32768");
    // A copy takes over the count reached so far and then counts by itself, so both objects give
    // a32769 next.
    ZrStandardUniqueSqlAliases copy = aliases;
    EXPECT_EQ(copy.next(), "a32769");
    EXPECT_EQ(aliases.next(), "a32769");
}

TEST(ZrStandardSqlEntityStatementBuilder, UpdateInsertAndDeleteTexts)
{
    const auto builder = builderFor(colors());
    // Columns appear in the order of the given list and repeats are kept: {2, 0, 2} names
    // creationdate twice and gets three placeholders. Empty conditions leave out WHERE, so the
    // update or delete then covers the whole table.
    struct Case
    {
        QString text;
        QString expected;
    } cases[] = {
        {builder->update({{0, QVariant(1)}}, {1, 3}), "UPDATE sys_colors SET id_color=?, lastchangedate=? WHERE systemId=?"},
        {builder->update({}, {4}), "UPDATE sys_colors SET usercreated=?"},
        {builder->insert({0, 1}), "INSERT INTO sys_colors (systemId, id_color) VALUES (?,?)"},
        {builder->insert({2, 0, 2}), "INSERT INTO sys_colors (creationdate, systemId, creationdate) VALUES (?,?,?)"},
        {builder->remove({}), "DELETE FROM sys_colors"},
        {builder->remove(TheEntity().where(0).in(QList<int>{1, 2}).andWhere(5).isNull()),
         "DELETE FROM sys_colors WHERE systemId in (?, ?) AND userlastchanged IS NULL"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.text, c.expected);
}

TEST(ZrStandardSqlEntityStatementBuilder, PresetBuilderAndFactoryGiveTheirTextsUnchecked)
{
    const ZrSqlEntityStatementBuilderFake blank;
    EXPECT_TRUE(blank.selectForMany({}, std::nullopt).isEmpty());
    EXPECT_TRUE(blank.insert({}).isEmpty());
    // The four texts are for select, update, insert and remove, in that order. Identifiers 98 and
    // 99 and the empty lists are accepted because the fake was given no structure to check them
    // against.
    const auto preset = std::make_shared<const ZrSqlEntityStatementBuilderFake>("s", "u", "i", "r");
    EXPECT_EQ(preset->selectForMany({{99, QVariant()}}, ZrSqlEntitySortCondition(98, Qt::AscendingOrder)), "s");
    EXPECT_EQ(preset->update({}, {}), "u");
    EXPECT_EQ(preset->insert({}), "i");
    EXPECT_EQ(preset->remove({{99, QVariant()}}), "r");
    const ZrSqlEntityStatementBuilderFactoryFake factory(preset);
    // The comparison is between pointers: the factory hands out the very builder it was given,
    // whatever the structure or aliases, null included.
    EXPECT_EQ(factory.forStructureWithoutAliases(nullptr), preset);
    EXPECT_EQ(factory.forStructureWithoutAliases(colors()), preset);
    EXPECT_EQ(factory.forStructureWithAliases(colors(), nullptr), preset);
}

TEST(ZrSqlEntityExceptions, EveryRefusalOfTheBuilderWithItsText)
{
    const auto structure = colors();
    const auto builder = builderFor(structure);
    const auto noTable = builderFor(ZrSqlEntityStructureBuilder::ForTable(QString()).withData(1, "a").build());
    // Lacks both a table name and a column of its own. The expected message is the one about
    // fields, which fixes that check as the earlier one.
    const auto onlyMany = builderFor(ZrSqlEntityStructureBuilder::ForTable(QString()).withOneToMany(7, 1, users(), 0).build());
    // Field 6 is a one-to-many field: it has no column to write.
    const auto withMany = builderFor(ZrSqlEntityStructureBuilder::ForTable("m")
                                         .withId(0, "id", QString())
                                         .withOneToMany(6, 0, users(), 0)
                                         .build());
    // No field 42 exists in colors(), while 6 does exist in withMany. Both are refused with the
    // same messages, since a field without a column counts as unknown.
    const ZrSqlEntityFieldConditions on42{{42, QVariant(1)}};
    const ZrSqlEntityFieldConditions on6{{6, QVariant(1)}};
    const QString parameter = "invalid_argument";
    const QString structureError = "logic_error";
    // The actions capture the builders by reference and must run before this test returns. The two
    // entries with an empty list use a builder without a table, and the update also has an unknown
    // condition field; the empty list is still what gets reported, so it is checked first.
    const Refusal refusals[] = {
        {"select without fields", [&] { onlyMany->selectForMany({}, std::nullopt); }, structureError, "A structure needs at least one field!"},
        {"select without table", [&] { noTable->selectForMany({}, std::nullopt); }, structureError, "Table name is invalid!"},
        {"update without table", [&] { noTable->update({}, {1}); }, structureError, "Table name is invalid!"},
        {"insert without table", [&] { noTable->insert({1}); }, structureError, "Table name is invalid!"},
        {"remove without table", [&] { noTable->remove({}); }, structureError, "Table name is invalid!"},
        {"update empty list first", [&] { noTable->update(on42, {}); }, parameter, "Need at least one field to update!"},
        {"insert empty list first", [&] { noTable->insert({}); }, parameter, "At least one field to insert is required!"},
        {"select condition", [&] { builder->selectForMany(on42, std::nullopt); }, parameter, "The condition field identifier does not exist! (42)"},
        {"select sort", [&] { builder->selectForMany({}, ZrSqlEntitySortCondition(42, Qt::AscendingOrder)); }, parameter, "The sort identifier does not exist! (42)"},
        {"update condition", [&] { builder->update(on42, {1}); }, parameter, "Unknown condition field: 42"},
        {"update field", [&] { builder->update({}, {1, 42}); }, parameter, "Unknown field to update: 42"},
        {"insert field", [&] { builder->insert({0, 42}); }, parameter, "Unknown field: 42"},
        {"remove condition", [&] { builder->remove(on42); }, parameter, "Unknown field: 42"},
        {"select one-to-many condition", [&] { withMany->selectForMany(on6, std::nullopt); }, parameter, "The condition field identifier does not exist! (6)"},
        {"select one-to-many sort", [&] { withMany->selectForMany({}, ZrSqlEntitySortCondition(6, Qt::DescendingOrder)); }, parameter, "The sort identifier does not exist! (6)"},
        {"update one-to-many condition", [&] { withMany->update(on6, {0}); }, parameter, "Unknown condition field: 6"},
        {"update one-to-many field", [&] { withMany->update({}, {6}); }, parameter, "Unknown field to update: 6"},
        {"insert one-to-many field", [&] { withMany->insert({0, 6}); }, parameter, "Unknown field: 6"},
        {"remove one-to-many condition", [&] { withMany->remove(on6); }, parameter, "Unknown field: 6"},
    };
    for (const Refusal &refusal : refusals) {
        QString text;
        if (refusal.kind == parameter)
            EXPECT_TRUE(caughtAs<ZrSqlEntityInvalidParameterException>(refusal.action, &text)) << refusal.name;
        else
            EXPECT_TRUE(caughtAs<ZrSqlEntityInvalidStructureException>(refusal.action, &text)) << refusal.name;
        EXPECT_EQ(text, refusal.text) << refusal.name;
    }
    // A refusal draws no alias.
    const auto aliases = std::make_shared<ZrStandardUniqueSqlAliases>();
    const auto counted = ZrStandardSqlEntityStatementBuilderFactory().forStructureWithAliases(structure, aliases);
    // Field 42 is refused before the first alias is drawn. Had the main table been named first,
    // the generator would go on with a1 below.
    EXPECT_THROW(counted->selectForMany(on42, std::nullopt), std::invalid_argument);
    EXPECT_EQ(aliases->next(), "a0");
}

TEST(ZrSqlEntityExceptions, TextsAreLatin1AndCaughtByTheirStandardBases)
{
    // Alpha has no Latin-1 code and turns into ?, while the two UTF-8 bytes of ü become the single
    // byte fc.
    const ZrSqlEntityInvalidParameterException greek(QString::fromUtf8("Feld \xce\xb1 f\xc3\xbcr"));
    EXPECT_STREQ(greek.what(), "Feld ? f\xfcr");
    EXPECT_STREQ(ZrSqlEntityMultipleRowsInSingletonSelectException().what(), "");
    EXPECT_STREQ(ZrSqlEntityDatabaseException(std::runtime_error("")).what(), "");
    EXPECT_STREQ(ZrSqlEntityInvalidStructureException(std::out_of_range("cause")).what(), "cause");

    std::unique_ptr<ZrSqlEntityIdGenerationException> source(new ZrSqlEntityIdGenerationException("first"));
    ZrSqlEntityIdGenerationException copy(*source);
    ZrSqlEntityIdGenerationException assigned("other");
    assigned = *source;
    // The original is destroyed before the texts are read, so a copy that only pointed into it
    // would be caught here.
    source.reset();
    EXPECT_STREQ(copy.what(), "first");
    EXPECT_STREQ(assigned.what(), "first");

    EXPECT_THROW(throw ZrSqlEntityInvalidParameterException("x"), std::invalid_argument);
    EXPECT_THROW(throw ZrSqlEntityInvalidParameterException("x"), std::logic_error);
    EXPECT_THROW(throw ZrSqlEntityInvalidStructureException("x"), std::logic_error);
    EXPECT_THROW(throw ZrSqlEntityIdGenerationException("x"), std::runtime_error);
    EXPECT_THROW(throw ZrSqlEntityDatabaseException(std::logic_error("x")), std::runtime_error);
    EXPECT_THROW(throw ZrSqlEntityMultipleRowsInSingletonSelectException(), std::runtime_error);
}
