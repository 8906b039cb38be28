/*
 * Tests the contact filter in two stages: first the SQL text, parameter list and change signals it
 * produces without any connection, then the rows that text selects in a real database. Search
 * values are joined with "or", while the conditions for a name, the address and the deletion flag
 * always stay outside that group. The statement holds placeholders only, so the order of the
 * parameters has to match the order of the conditions.
 */
#include "ZrBaseTestSupport.h"

#include "ZrSqlConnections.h"
#include "ZrSqlContactFilter.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"
#include "ZrSqlVariantList.h"

#include <QSignalSpy>

namespace {

const QString contactSelect = QStringLiteral("select c.id, c.maincontact, c.name, c.sign, c.pos, c.branch, c.infos, "
                                      "c.creationdate, c.lastchangedate from add_contact c where ");
// A null flag counts as not deleted, just like 'F'.
const QString contactDeletion = QStringLiteral("(c.isdeleted is null or c.isdeleted = 'F')");

QStringList contactTexts(const ZrSqlVariantList &values)
{
    QStringList list;
    for (const ZrSqlVariant &value : values)
        list << value.asString();
    return list;
}

} // namespace

TEST(ZrSqlContactFilter, NewFilterSelectsNineFieldsWithoutSearchValues)
{
    ZrSqlContactFilter filter(nullptr);
    // The order matters as well: it is the order of the columns in the select list.
    const char *names[] = {"c.id",    "c.maincontact", "c.name",         "c.sign",          "c.pos",
                           "c.branch", "c.infos",      "c.creationdate", "c.lastchangedate"};
    const int states[] = {0, 0, 3, 3, 3, 3, 3, 2, 2};
    ASSERT_EQ(filter.fields().size(), 9);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(filter.fields().at(i).name, QLatin1String(names[i]));
        EXPECT_EQ(int(filter.fields().at(i).state), states[i]) << names[i];
    }
    // -1 stands for no address, in which case the statement has no condition on c.id_main.
    EXPECT_EQ(filter.mainId(), -1);
    // Unset search values are null, not empty texts.
    for (const ZrSqlVariant *value : {&filter.signFilter(), &filter.nameFilter(), &filter.positionFilter(),
                                      &filter.branchFilter(), &filter.infosFilter()})
        EXPECT_EQ(value->getType(), ZrSqlType::Null);
}

TEST(ZrSqlContactFilter, StatementsAndTheirParameters)
{
    struct Case
    {
        const char *what;
        // Applied to a fresh filter for each case, so nothing carries over from the case before.
        std::function<void(ZrSqlContactFilter &)> set;
        QString where;
        QStringList params;
    };
    // A name is split at blanks and each word gets its own condition: "an  be" with two blanks
    // gives the two parameters an and be, with no empty one between them.
    const QString name2 = QStringLiteral("(Upper(c.name) containing Upper(?) or Upper(c.name) containing Upper(?))");
    const QString sign = QStringLiteral("(Upper(c.sign) containing Upper(?))");
    const QString infos = QStringLiteral("(Upper(c.infos) containing Upper(?))");
    const Case cases[] = {
        {"nothing", [](ZrSqlContactFilter &) {}, QStringLiteral("c.name <> '' and (%1 )").arg(contactDeletion), {}},
        {"name of two words", [](ZrSqlContactFilter &f) { f.setNameFilter(ZrSqlVariant(QStringLiteral("an  be"))); },
         QStringLiteral("c.name <> '' and (%1 and %2)").arg(name2, contactDeletion), {"an", "be"}},
        {"only spaces", [](ZrSqlContactFilter &f) { f.setNameFilter(ZrSqlVariant(QStringLiteral("   "))); },
         QStringLiteral("c.name <> '' and (%1 )").arg(contactDeletion), {}},
        {"address",
         [](ZrSqlContactFilter &f) {
             // The address condition stands before the search group, so 7 is the first parameter
             // and ab the second.
             f.setMainId(7);
             f.setSignFilter(ZrSqlVariant(QStringLiteral("ab")));
         },
         QStringLiteral("c.name <> '' and c.id_main=?  and (%1 and %2)").arg(sign, contactDeletion), {"7", "ab"}},
        {"two values grouped",
         [](ZrSqlContactFilter &f) {
             // Set in the reverse of the expected order: parameters follow the conditions in the
             // statement, sign, name, infos, and not the order of the calls.
             f.setInfosFilter(ZrSqlVariant(QStringLiteral("x")));
             f.setNameFilter(ZrSqlVariant(QStringLiteral("an be")));
             f.setSignFilter(ZrSqlVariant(QStringLiteral("ab")));
         },
         QStringLiteral("c.name <> '' and ((%1 or %2 or %3) and %4)").arg(sign, name2, infos, contactDeletion),
         {"ab", "an", "be", "x"}},
        {"clear keeps the address",
         [](ZrSqlContactFilter &f) {
             // clear() drops the q from all search fields but keeps the address, so 7 remains as
             // the only parameter.
             f.setMainId(7);
             f.setFilterAll(ZrSqlVariant(QStringLiteral("q")));
             f.clear();
         },
         QStringLiteral("c.name <> '' and c.id_main=?  and (%1 )").arg(contactDeletion), {"7"}},
    };
    for (const Case &c : cases) {
        ZrSqlContactFilter filter(nullptr);
        c.set(filter);
        EXPECT_EQ(filter.sql(), contactSelect + c.where + QStringLiteral(" order by c.name")) << c.what;
        EXPECT_EQ(contactTexts(filter.wheresParameters()), c.params) << c.what;
        // A second build gives the same values, not twice as many.
        filter.sql(QString(), QString(), nullptr);
        EXPECT_EQ(contactTexts(filter.wheresParameters()), c.params) << c.what;
    }

    // The caller's conditions come first; the order can be given.
    ZrSqlContactFilter filter(nullptr);
    const QString order = QStringLiteral("c.pos");
    // The given field list replaces the nine default columns, and the caller's condition gets its
    // own brackets so that an "or" inside it could not loosen the others.
    EXPECT_EQ(filter.sql(QStringLiteral("c.id"), QStringLiteral("c.id > 3 "), &order),
              QStringLiteral("select c.id from add_contact c where (c.id > 3  )and c.name <> '' and (%1 ) order by c.pos")
                  .arg(contactDeletion));
}

TEST(ZrSqlContactFilter, ChangesAreReportedOncePerSetter)
{
    ZrSqlContactFilter filter(nullptr);
    QSignalSpy changed(&filter, &ZrAbstractSqlFilter::changed);
    // None of these three calls may signal: -1 is already set, c.id is not a search field, and
    // field names are matched with their case.
    filter.setMainId(-1);
    filter.setFilterByName(QStringLiteral("c.id"), ZrSqlVariant(QStringLiteral("x")));
    filter.setFilterByName(QStringLiteral("C.NAME"), ZrSqlVariant(QStringLiteral("x")));
    EXPECT_EQ(changed.count(), 0);
    filter.setMainId(4);
    filter.setMainId(4);
    EXPECT_EQ(changed.count(), 1);
    // Changes several fields but signals once, which brings the count to 2.
    filter.setFilterAll(ZrSqlVariant(QStringLiteral("x")));
    EXPECT_EQ(changed.count(), 2);
    filter.setFilterByName(QStringLiteral("c.pos"), ZrSqlVariant(QStringLiteral("y")));
    // Setting the value that is already there still signals, unlike setMainId. Together with the
    // position this makes 4.
    filter.setBranchFilter(filter.branchFilter());
    EXPECT_EQ(changed.count(), 4);
    EXPECT_EQ(filter.positionFilter().asString(), QStringLiteral("y"));
}

namespace {

class ZrSqlContactFilterDatabaseTest : public ZrBaseTest::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Without a usable database the inserts would only add further failures.
        if (HasFatalFailure())
            return;
        // Row 2 is deleted and row 4 has an empty name; rows 3 and 5 carry a null flag and must
        // still be found.
        other(QStringLiteral(
            "insert into add_contact (id, id_main, name, sign, pos, isdeleted) values (1, 1, 'Anna Alt', 'AA', 'Chef', 'F');\n"
            "insert into add_contact (id, id_main, name, sign, pos, isdeleted) values (2, 1, 'Anna Neu', 'AN', 'Chef', 'T');\n"
            "insert into add_contact (id, id_main, name, sign, pos, isdeleted) values (3, 2, 'Bert', 'BB', 'Chef', null);\n"
            "insert into add_contact (id, id_main, name, sign, pos, isdeleted) values (4, 2, '', 'BC', 'Chef', null);\n"
            "insert into add_contact (id, id_main, name, sign, pos, isdeleted) values (5, 2, 'Carl', 'CC', 'Bote', null);"));
        if (!HasFatalFailure())
            connectData();
    }

    QList<int> ids(ZrSqlContactFilter &filter)
    {
        // Built before wheresParameters() is read, because building the statement also collects
        // its values.
        const QString sql = filter.sql();
        // Declared before the statement, so it is destroyed after it.
        ZrSqlTransaction transaction(*GetDatabaseData(), ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
        ZrSqlStatement statement(*GetDatabaseData(), transaction);
        statement.prepareWaiting(sql);
        statement.setParams(filter.wheresParameters());
        statement.executeWaiting();
        QList<int> found;
        ZrSqlVariantList row;
        while (statement.fetchRow(row))
            found << row.at(0).asInt32(0);
        // The filter orders by name, while the expected lists are in order of id.
        std::sort(found.begin(), found.end());
        return found;
    }
};

} // namespace

TEST_F(ZrSqlContactFilterDatabaseTest, DeletedAndNamelessContactsAreNeverListed)
{
    ZrSqlContactFilter filter(nullptr);
    EXPECT_EQ(ids(filter), (QList<int> {1, 3, 5}));
    filter.setNameFilter(ZrSqlVariant(QStringLiteral("anna")));
    EXPECT_EQ(ids(filter), QList<int> {1});
    // With a second search value the deleted Anna Neu, matching the first, stays out.
    filter.setPositionFilter(ZrSqlVariant(QStringLiteral("bote")));
    // Either value is enough: 1 matches by name and 5 by position.
    EXPECT_EQ(ids(filter), (QList<int> {1, 5}));
    // Replaces both earlier values. Row 3 matches as Bert and row 5 as Bote; row 4 has the sign BC
    // but no name.
    filter.setFilterAll(ZrSqlVariant(QStringLiteral("b")));
    EXPECT_EQ(ids(filter), (QList<int> {3, 5}));
    filter.setMainId(1);
    // Only the address is left as a condition. It covers rows 1 and 2, and 2 is deleted.
    filter.clear();
    EXPECT_EQ(ids(filter), QList<int> {1});
}
