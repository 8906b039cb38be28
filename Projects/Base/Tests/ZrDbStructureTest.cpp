/*
 * Covers the catalogue of translated tables, fields and relations, together with the change
 * tracking of database rows. The value tests need no database and go through tables of cases. The
 * fixture's tests first insert a small catalogue through isql and then open the data connection,
 * through which ZrDbStructure looks up names and relations. The catalogue has gaps on purpose:
 * some rows point to tables that have no entry.
 */
#include "ZrBaseTestSupport.h"

#include "ZrDatabaseInformation.h"
#include "ZrDatabaseRow.h"
#include "ZrDbStructure.h"
#include "ZrSqlConnections.h"


namespace {

// The row with its setters open to the test.
class TestRow : public ZrDatabaseRow
{
public:
    using ZrDatabaseRow::setCreationDate;
    using ZrDatabaseRow::setId;
    using ZrDatabaseRow::setLastChangeDate;
    using ZrDatabaseRow::setUserCreated;
    using ZrDatabaseRow::setUserLastChanged;
    using ZrDatabaseRow::ZrDatabaseRow;

    // The row tests look at the state in memory, so the four storage operations touch no database
    // and answer false.
    bool readRow() override { return false; }
    bool insertRow() override { return false; }
    bool updateRow() override { return false; }
    bool deleteRow() override { return false; }
};

class ZrDbStructureTest : public ZrBaseTest::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // An ASSERT that fails inside the base SetUp or in a helper ends just that function.
        // Asking here stops the set-up from going on without a database.
        if (HasFatalFailure())
            return;
        // Tables 1 and 2 are listed, while field 12 belongs to table 9 and the relations also name
        // tables 3 and 4, none of which have an entry. The relation types 3, 2 and 7 cover both
        // known values and an unknown one.
        other(QStringLiteral("insert into db_transtables values (1, 'ADD_MAIN', 'Addresses', '');\n"
                             "insert into db_transtables values (2, 'ADD_CONTACT', 'Contacts', 'Contact');\n"
                             "insert into db_transfields values (10, 1, 'Name1', 'Name', 'S');\n"
                             "insert into db_transfields values (11, 2, 'ID_ADDRESS', 'Address', 'I');\n"
                             "insert into db_transfields values (12, 9, 'ORPHAN', 'Orphan', 'S');\n"
                             "insert into db_relations values (1, 2, 'ID', 'ID_ADDRESS', 3, '');\n"
                             "insert into db_relations values (1, 3, 'ID', 'ID_ADDRESS', 2, 'ADD_LINK');\n"
                             "insert into db_relations values (4, 2, 'ID', 'ID_OTHER', 7, '');"));
        if (!HasFatalFailure())
            connectData();
    }
};

} // namespace

TEST(ZrDbStructureValues, SplitFieldSpecifier)
{
    struct Case
    {
        const char *specifier;
        bool result;
        const char *table;
        const char *field;
    };
    // The first dot splits, so "a.b.c" gives table "a" and field "b.c". An empty field is
    // accepted, but an empty table or a missing dot is refused, and then both outputs keep their
    // "old".
    const Case cases[] = {
        {"ADD_MAIN.NAME1", true, "ADD_MAIN", "NAME1"},
        {"a.b.c", true, "a", "b.c"},
        {"ADD_MAIN.", true, "ADD_MAIN", ""},
        {"ADD_MAIN", false, "old", "old"},
        {".NAME1", false, "old", "old"},
        {"", false, "old", "old"},
    };
    for (const Case &c : cases) {
        QString table = QStringLiteral("old");
        QString field = QStringLiteral("old");
        EXPECT_EQ(ZrDbStructure::splitFieldSpecifier(QString::fromLatin1(c.specifier), table, field), c.result)
            << c.specifier;
        EXPECT_EQ(table, QLatin1String(c.table)) << c.specifier;
        EXPECT_EQ(field, QLatin1String(c.field)) << c.specifier;
    }
}

TEST(ZrDbStructureValues, RelationTypesAliasesAndOrder)
{
    // The stored numbers are not the enum's values: 3 means Type1 and 2 means Type2. The others
    // tried here, 0, 1, 4 and -1, all give Type0.
    const int expected[] = {0, 0, 2, 1, 0, 0};
    const int stored[] = {0, 1, 2, 3, 4, -1};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(int(ZrDbRelation::relationTypeFromInt(stored[i])), expected[i]) << stored[i];

    // Without an alias the table name stands in for it.
    EXPECT_EQ(ZrTransTable(1, "ADD_MAIN", "Addresses", QString()).alias(), QStringLiteral("ADD_MAIN"));
    EXPECT_EQ(ZrTransTable(1, "ADD_MAIN", "Addresses", "Adr").alias(), QStringLiteral("Adr"));
    // The order goes by id and not by name: 1 with "B" comes before 2 with "A".
    EXPECT_TRUE(ZrTransTable(1, "B", "", "") < ZrTransTable(2, "A", "", ""));
    EXPECT_TRUE(ZrTransField(3, "B", "", "") < ZrTransField(4, "A", "", ""));
    EXPECT_EQ(ZrTransTable().idTable(), 0);
    EXPECT_EQ(ZrDbRelation().relationType(), ZrDbRelation::Type0);

    const ZrDatabaseInformation information(QStringLiteral("data.fdb"), QStringLiteral("files.fdb"));
    EXPECT_EQ(information.getDataDatabase(), QStringLiteral("data.fdb"));
    EXPECT_EQ(information.getFilesDatabase(), QStringLiteral("files.fdb"));
}

TEST(ZrDbStructureValues, DatabaseRowStates)
{
    ZrBaseTest::application();
    const QDateTime day(QDate(2024, 3, 1), QTime(12, 0));
    struct Case
    {
        const char *name;
        // True puts the row into the unchanged state before the change, as for a row that is
        // already stored; false leaves it new.
        bool ownerSetsUnchanged;
        std::function<void(TestRow &)> change;
        ZrRowState expected;
    };
    // A new row stays new whatever is set. An unchanged one turns to changed when a value differs,
    // except that id 0 makes it new again. In the case of 7 then 0 the state is put back in
    // between, so the result comes from the step to 0 alone.
    const Case cases[] = {
        {"new row, id 7", false, [](TestRow &row) { row.setId(7); }, ZrRowStateNew},
        {"new row, date", false, [&](TestRow &row) { row.setCreationDate(day); }, ZrRowStateNew},
        {"new row, user", false, [](TestRow &row) { row.setUserCreated(ZrSqlVariant(3)); }, ZrRowStateNew},
        {"owned, creation date", true, [&](TestRow &row) { row.setCreationDate(day); }, ZrRowStateChanged},
        {"owned, change date", true, [&](TestRow &row) { row.setLastChangeDate(day); }, ZrRowStateChanged},
        {"owned, users", true, [](TestRow &row) { row.setUserLastChanged(ZrSqlVariant(4)); }, ZrRowStateChanged},
        {"owned, id 7", true, [](TestRow &row) { row.setId(7); }, ZrRowStateChanged},
        {"owned, id 0", true, [](TestRow &row) { row.setId(0); }, ZrRowStateNew},
        {"owned, id 7 then 0", true, [](TestRow &row) { row.setId(7); row.setRowState(ZrRowStateUnchanged); row.setId(0); },
         ZrRowStateNew},
        {"owned, same values", true,
         [](TestRow &row) {
             // These equal what a fresh row holds, so setting them must not count as a change.
             row.setCreationDate(QDateTime());
             row.setUserCreated(ZrSqlVariant());
         },
         ZrRowStateUnchanged},
    };
    for (const Case &c : cases) {
        TestRow row;
        EXPECT_EQ(row.rowState(), ZrRowStateNew) << c.name;
        if (c.ownerSetsUnchanged)
            row.setRowState(ZrRowStateUnchanged);
        c.change(row);
        EXPECT_EQ(row.rowState(), c.expected) << c.name;
    }

    // The same date again changes nothing.
    TestRow row;
    // The first setting of the date marks the row as changed, so the state is put back before the
    // same date is set a second time.
    row.setRowState(ZrRowStateUnchanged);
    row.setCreationDate(day);
    row.setRowState(ZrRowStateUnchanged);
    row.setCreationDate(day);
    EXPECT_EQ(row.rowState(), ZrRowStateUnchanged);

    // Without a session the users are 0 until stored; copies are equal.
    EXPECT_EQ(row.userCreated().asInt32(-1), 0);
    EXPECT_EQ(row.userLastChanged().asInt32(-1), 0);
    row.setUserCreated(ZrSqlVariant(9));
    row.setId(4);
    EXPECT_EQ(row.userCreated().asInt32(-1), 9);
    // The parent is declared first and is thus destroyed last. The rows on the stack leave it
    // before it goes; in the other order it would try to delete them itself.
    QObject parent;
    TestRow owned(&parent);
    TestRow copy(owned);
    // A copy-constructed row hangs under the same parent as its source.
    EXPECT_EQ(copy.parent(), &parent);
    copy = row;
    EXPECT_TRUE(copy == row);
    EXPECT_EQ(copy.creationDate(), day);
    copy.setLastChangeDate(day);
    // The date of the last change takes part in the comparison, so the two rows differ as soon as
    // one has it.
    EXPECT_FALSE(copy == row);

    // The properties, the id one under its own type name.
    EXPECT_EQ(row.property("id").toInt(), 4);
    // setProperty gives true just for a declared property that takes the value; for an unknown
    // name it would add a dynamic one and give false.
    EXPECT_TRUE(row.setProperty("id", 11));
    EXPECT_EQ(row.id(), 11);
    EXPECT_EQ(row.property("creationDate").toDateTime(), day);
}

// The refused specifiers fail for different reasons: field ORPHAN exists but belongs to table 9,
// ADD_ORPHAN is no table, "ADD_MAIN" has no dot, and NAME2 is no field of its table.
TEST_F(ZrDbStructureTest, ResolveFieldIgnoresCaseAndNeedsTheTableInTheCatalogue)
{
    ZrDbStructure structure(*GetDatabaseData());
    ZrTransTable table;
    ZrTransField field;
    ASSERT_TRUE(structure.resolveField(QStringLiteral("add_main.NAME1"), table, field));
    EXPECT_EQ(table.idTable(), 1);
    EXPECT_EQ(table.tableName(), QStringLiteral("ADD_MAIN"));
    EXPECT_EQ(table.translation(), QStringLiteral("Addresses"));
    EXPECT_EQ(table.alias(), QStringLiteral("ADD_MAIN"));
    EXPECT_EQ(field.idField(), 10);
    // The name comes back as it is stored, "Name1", although NAME1 was asked for.
    EXPECT_EQ(field.fieldName(), QStringLiteral("Name1"));
    EXPECT_EQ(field.translation(), QStringLiteral("Name"));
    EXPECT_EQ(field.fieldType(), QStringLiteral("S"));

    // Not found: the out-parameters keep what they held.
    for (const char *specifier : {"ADD_MAIN.ORPHAN", "ADD_ORPHAN.ORPHAN", "ADD_MAIN", "ADD_MAIN.NAME2"})
        EXPECT_FALSE(structure.resolveField(QLatin1String(specifier), table, field)) << specifier;
    // The field still holds id 10 from the successful look-up above.
    EXPECT_EQ(field.idField(), 10);

    // Open for many look-ups, then closed again.
    structure.startTransaction();
    EXPECT_TRUE(structure.resolveField(QStringLiteral("Add_Contact.id_address"), table, field));
    EXPECT_EQ(table.alias(), QStringLiteral("Contact"));
    EXPECT_TRUE(structure.resolveField(QStringLiteral("ADD_MAIN.name1"), table, field));
    structure.stopTransaction();
    // A look-up after stopTransaction has to work as the one before startTransaction did.
    EXPECT_TRUE(structure.resolveField(QStringLiteral("ADD_CONTACT.ID_ADDRESS"), table, field));
}

TEST_F(ZrDbStructureTest, FindRelationsOfMasterAndDetailAppend)
{
    ZrDbStructure structure(*GetDatabaseData());
    QVector<ZrDbRelation> relations;
    // False takes the id as the master: two of the three relation rows have table 1 there.
    EXPECT_TRUE(structure.findRelations(1, relations, false));
    ASSERT_EQ(relations.size(), 2);
    // The order of the rows is not part of what is promised, so the ids are sorted before they are
    // compared.
    QVector<int> details {relations[0].detailTable(), relations[1].detailTable()};
    std::sort(details.begin(), details.end());
    EXPECT_EQ(details, (QVector<int>{2, 3}));
    for (const ZrDbRelation &relation : relations) {
        EXPECT_EQ(relation.masterTable(), 1);
        EXPECT_EQ(relation.masterKeyField(), QStringLiteral("ID"));
        EXPECT_EQ(relation.detailRefField(), QStringLiteral("ID_ADDRESS"));
        // The relation to table 3 is stored with type 2 and a link table; the one to table 2 is
        // stored with type 3, which reads as Type1.
        if (relation.detailTable() == 3) {
            EXPECT_EQ(relation.relationType(), ZrDbRelation::Type2);
            EXPECT_EQ(relation.relationTable(), QStringLiteral("ADD_LINK"));
        } else {
            EXPECT_EQ(relation.relationType(), ZrDbRelation::Type1);
        }
    }
    EXPECT_TRUE(structure.findRelations(1, relations, false));
    // The list is not cleared by the call, so the same two relations are added again: 2 + 2 = 4. A
    // caller who wants a fresh result has to empty it first.
    EXPECT_EQ(relations.size(), 4);

    // Table 2 as detail: its parents 1 and 4.
    QVector<ZrDbRelation> parents;
    // True takes the id as the detail, which finds the rows from master 1 and master 4.
    EXPECT_TRUE(structure.findRelations(2, parents, true));
    ASSERT_EQ(parents.size(), 2);
    QVector<int> masters {parents[0].masterTable(), parents[1].masterTable()};
    std::sort(masters.begin(), masters.end());
    EXPECT_EQ(masters, (QVector<int>{1, 4}));
    // An id without relations is no error: the answer is true and the list stays at two.
    EXPECT_TRUE(structure.findRelations(99, parents, true));
    EXPECT_EQ(parents.size(), 2);
    structure.stopTransaction();
}
