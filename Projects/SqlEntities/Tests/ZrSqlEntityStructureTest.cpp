/*
 * Checks how a table structure put together by ZrSqlEntityStructureBuilder answers for its fields:
 * the column lists for a select, names looked up by id, and the kinds of field an id belongs to.
 * Id, data and one-to-one fields own a column and show up in those lists, while one-to-many fields
 * are known by id but have none. Name requests for unknown ids come back empty; the select list of
 * a joined target throws instead.
 */
#include "ZrEntityTestStructures.h"
#include "ZrSqlEntityStructureBuilder.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ZrEntityTest;

TEST(ZrSqlEntityStructure, FieldNamesListIdDataThenOneToOneQualifiedByAlias)
{
    const auto workstation = workstations();
    const auto color = colors();
    // The flag all picks the overload without an id list, so an empty ids list here does not stand
    // for a request of no fields.
    struct Case
    {
        std::shared_ptr<const ZrSqlEntityStructure> structure;
        QString alias;
        QList<int> ids;
        bool all;
        QStringList expected;
    } cases[] = {
        {workstation, QString(), {}, true, {"id", "name", "hostid", "creationdate", "lastlogin"}},
        {workstation, "a1", {}, true, {"a1.id", "a1.name", "a1.hostid", "a1.creationdate", "a1.lastlogin"}},
        {workstation, "a1", {3, 99, 0, 3}, false, {"a1.creationdate", "a1.id", "a1.creationdate"}},
        {color, QString(), {}, true,
         {"systemId", "id_color", "creationdate", "lastchangedate", "usercreated", "userlastchanged"}},
        {color, "a0", {5, 1}, false, {"a0.userlastchanged", "a0.id_color"}},
    };
    for (const Case &c : cases) {
        // A requested list keeps its order and its repeats and drops unknown ids: {3, 99, 0, 3}
        // gives creationdate, id, creationdate.
        const QStringList names = c.all ? c.structure->fieldNames(c.alias) : c.structure->fieldNames(c.alias, c.ids);
        EXPECT_EQ(names, c.expected) << qPrintable(c.structure->tableName) << " alias " << qPrintable(c.alias);
    }
}

TEST(ZrSqlEntityStructure, OneToOneFieldNamesAreTheTargetsSelectList)
{
    const auto color = colors();
    // The target's columns are renamed with the referring column as prefix, so that two joins to
    // one table stay apart: name becomes usercreated_name for field 4 and userlastchanged_name for
    // field 5. Without an alias the plain names come back.
    struct Case
    {
        int id;
        QString alias;
        QStringList expected;
    } cases[] = {
        {4, "a2", {"a2.id as usercreated_id", "a2.u_us as usercreated_u_us", "a2.name as usercreated_name"}},
        {5, "a1", {"a1.id as userlastchanged_id", "a1.u_us as userlastchanged_u_us", "a1.name as userlastchanged_name"}},
        {4, QString(), {"id", "u_us", "name"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(color->oneToOnefieldNames(c.id, c.alias), c.expected) << c.id << " " << qPrintable(c.alias);
    // A data field and an unknown id fail alike.
    EXPECT_THROW(color->oneToOnefieldNames(1, "a2"), std::out_of_range);
    EXPECT_THROW(color->oneToOnefieldNames(99, "a2"), std::out_of_range);
}

TEST(ZrSqlEntityStructure, FirstDefinitionWinsWithinAKindAndIdFieldsWinAcrossKinds)
{
    // Id 0 is used by an id field and a data field. The look-up by id returns the id field's name,
    // yet both columns stay in the list. Data columns follow by field id, so x (0) precedes alpha
    // (1) although it was added later.
    const auto structure = ZrSqlEntityStructureBuilder::ForTable("t")
                               .withData(1, "alpha")
                               .withData(1, "beta")
                               .withId(0, "id", "t_gen")
                               .withData(0, "x")
                               .build();
    EXPECT_EQ(structure->fieldName(1), "alpha");
    EXPECT_EQ(structure->fieldNameUpper(1), "ALPHA");
    EXPECT_EQ(structure->fieldName(0), "id");
    EXPECT_EQ(structure->fieldNames(QString()), QStringList({"id", "x", "alpha"}));
    EXPECT_TRUE(structure->hasIdField(0));
    EXPECT_TRUE(structure->hasDataField(0));
    EXPECT_EQ(structure->fieldName(42), QString());
    EXPECT_FALSE(structure->hasField(42));
}

TEST(ZrSqlEntityStructure, OneToManyFieldsHaveNoNameAndDoNotCountAsFields)
{
    const auto structure =
        ZrSqlEntityStructureBuilder::ForTable("t").withOneToMany(7, 1, users(), 0).build();
    // hasFields() asks for fields with a column, hasField() for any known id, so the two differ
    // here.
    EXPECT_FALSE(structure->hasFields());
    EXPECT_TRUE(structure->hasField(7));
    EXPECT_TRUE(structure->hasOneToManyField(7));
    EXPECT_EQ(structure->fieldName(7), QString());
    EXPECT_TRUE(structure->fieldNames("a0").isEmpty());
    EXPECT_TRUE(structure->fieldNames("a0", {7}).isEmpty());
    EXPECT_EQ(structure->oneToManyFields.at(7).fieldIds, QList<int>({1}));
    EXPECT_EQ(structure->oneToManyFields.at(7).targetFieldIds, QList<int>({0}));

    // Both lists keep the given order; {2, 1} is not sorted.
    const auto lists = ZrSqlEntityStructureBuilder::ForTable("t").withOneToMany(8, {2, 1}, users(), {0, 2}).build();
    EXPECT_EQ(lists->oneToManyFields.at(8).fieldIds, QList<int>({2, 1}));
    EXPECT_EQ(lists->oneToManyFields.at(8).targetFieldIds, QList<int>({0, 2}));
}

TEST(ZrSqlEntityStructure, SequenceIsSetByAnyStringAndAbsentWithoutOne)
{
    // Even a null QString makes the optional hold a value; a missing argument or an empty optional
    // leaves it unset.
    EXPECT_EQ(ZrSqlEntityIdField("id", QString()).sequence, std::optional<QString>(QString()));
    EXPECT_FALSE(ZrSqlEntityIdField("id").sequence.has_value());
    EXPECT_EQ(ZrSqlEntityIdField("id", std::optional<QString>()).sequence, std::nullopt);
}

TEST(ZrSqlEntityStructure, BuildersAreValuesAndBuildNeverRefuses)
{
    const auto start = ZrSqlEntityStructureBuilder::ForTable(QString());
    const auto empty = start.build();
    EXPECT_TRUE(empty->tableName.isEmpty());
    EXPECT_FALSE(empty->hasFields());

    auto builder = ZrSqlEntityStructureBuilder::ForTable("t");
    const auto withOne = builder.withData(1, "a");
    const auto first = withOne.build();
    const auto second = withOne.build();
    // Shared pointers compare by address: two builds give two structures with the same content.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->fieldNames(QString()), second->fieldNames(QString()));
}
