#include "ZrBaseTestSupport.h"
#include "ZrPlugInTestSupport.h"

#include "ZrIBPPUtils.h"
#include "ZrPlugInCatalogs.h"

#include <functional>

using ZrBaseTest::Databases;

namespace {

class ZrPlugInCatalogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(m_databases.create(&error)) << qPrintable(error);
        m_database = ZrIBPPUtils::DatabaseFactory(m_databases.dataSettings());
        m_database->Connect();
    }
    void TearDown() override
    {
        if (m_database)
            m_database->Disconnect();
    }
    // Runs the call in one transaction and commits it.
    template <typename Call>
    auto inTransaction(Call call)
    {
        IBPP::Transaction transaction = IBPP::TransactionFactory(m_database);
        transaction->Start();
        auto result = call(transaction);
        transaction->Commit();
        return result;
    }
    QString sql(const QString &text)
    {
        bool ok = false;
        const QString output = m_databases.isql(text, &ok).simplified();
        EXPECT_TRUE(ok) << qPrintable(output);
        return output;
    }

    Databases m_databases;
    IBPP::Database m_database;
};

} // namespace

TEST_F(ZrPlugInCatalogs, NumberRangesMovePastTheLargestNumber)
{
    sql(QStringLiteral("insert into md_cataloglist (id, name, isowncatalog) values (1, 'Own', 'T');"
                       "insert into md_cataloglist (id, name, isowncatalog) values (2, 'Other', 'F');"
                       "insert into md_material (id, number, id_cataloglist) values (1, '12', 1);"
                       "insert into md_material (id, number, id_cataloglist) values (2, '7', 1);"
                       "insert into md_material (id, number, id_cataloglist) values (3, null, 1);"
                       "insert into md_material (id, number, id_cataloglist) values (4, 'abc', 1);"
                       "insert into md_material (id, number, id_cataloglist) values (5, '99', 2);"
                       "insert into add_main (id, custno, supno) values (1, 41, null);"
                       "insert into sys_numberrange2 (id, actualno) values (4, 5);"
                       "insert into sys_numberrange2 (id, actualno) values (1, 10);"
                       "insert into sys_numberrange2 (id, actualno) values (2, 3);"));
    const struct
    {
        int actual;
        int result;
        int after;
    } cases[] = {{5, 13, 13}, {20, 0, 20}, {12, 13, 13}};
    for (const auto &c : cases) {
        sql(QStringLiteral("update sys_numberrange2 set actualno = %1, userlastchanged = null where id = 4;").arg(c.actual));
        EXPECT_EQ(inTransaction([&](IBPP::Transaction t) { return UpdateMaterialNumberRange(m_database, t); }), c.result)
            << c.actual;
        EXPECT_EQ(sql(QStringLiteral("select actualno, userlastchanged from sys_numberrange2 where id = 4;")),
                  c.result ? QStringLiteral("%1 11").arg(c.after) : QStringLiteral("%1 <null>").arg(c.after));
    }
    // No range row: the maximum is reported and nothing is written; no items: 0.
    sql(QStringLiteral("insert into md_dummy (id, number, id_cataloglist) values (1, '8', 1);"));
    EXPECT_EQ(inTransaction([&](IBPP::Transaction t) { return UpdateDummyNumberRange(m_database, t); }), 8);
    EXPECT_EQ(inTransaction([&](IBPP::Transaction t) { return UpdateBillsOfQuantNumberRange(m_database, t); }), 0);

    inTransaction([&](IBPP::Transaction t) {
        SyncNumberRangeWithMaximum(m_database, t, 1, QStringLiteral("select max(custno) from add_main"));
        SyncNumberRangeWithMaximum(m_database, t, 2, QStringLiteral("select max(supno) from add_main"));
        return 0;
    });
    EXPECT_EQ(sql(QStringLiteral("select id, actualno, coalesce(userlastchanged, 0) from sys_numberrange2 where id in (1, 2) "
                                 "order by id;")),
              QStringLiteral("1 42 -11 2 3 0"));
}

// The older catalogue with the same PIN goes with its items and the references to them; derived
// records move to the new catalogue's item of the same number.
TEST_F(ZrPlugInCatalogs, ReplacingACatalogRelinksDerivedRecordsAndDeletesTheOldOne)
{
    sql(QStringLiteral(
        "insert into md_cataloglist (id, name, catalogpin) values (10, 'Old', 'P');"
        "insert into md_cataloglist (id, name, catalogpin) values (20, 'New', 'P');"
        "insert into md_cataloglist (id, name, catalogpin) values (30, 'Alone', 'Q');"
        "insert into md_material (id, number, id_cataloglist) values (100, '1', 10);"
        "insert into md_material (id, number, id_cataloglist) values (101, '2', 10);"
        "insert into md_material (id, number, id_cataloglist) values (200, '1', 20);"
        "insert into md_material (id, number, id_cataloglist) values (300, '1', 30);"
        "insert into md_dummy (id, number, id_cataloglist) values (110, 'd', 10);"
        "insert into md_dumderivated (id, number, id_cataloglist, id_dummy) values (1, 'd', 10, 110);"
        "insert into md_derivated (id, number, id_cataloglist, id_material) values (1, '1', 10, 100);"
        "insert into md_derivated (id, number, id_cataloglist, id_material) values (2, '2', 10, 101);"
        "insert into md_parts (id, id_cataloglist) values (1, 10);"
        "insert into md_catalog (id, id_cataloglist) values (1, 10);"
        "insert into compat_sps (id, reftype, id_ref) values (1, 'M', 100);"
        "insert into compat_sps (id, reftype, id_ref) values (2, 'M', 300);"
        // Only the kinds M, B, D and C of each table go; an unknown kind letter stays.
        "insert into md_symref (id, reftype, id_ref) values (1, 'X', 101);"
        "insert into md_symref (id, reftype, id_ref) values (2, 'C', 1);"
        "insert into md_cadinfo (id, reftype, id_ref) values (1, 'D', 110);"));
    ZrPlugInTest::BoxCatcher catcher;
    EXPECT_EQ(inTransaction([&](IBPP::Transaction t) { return ReplaceCatalogWithSamePin(m_database, t, 30); }), 0);
    EXPECT_EQ(inTransaction([&](IBPP::Transaction t) { return ReplaceCatalogWithSamePin(m_database, t, 20); }), 0);
    EXPECT_TRUE(catcher.texts.isEmpty());
    EXPECT_EQ(sql(QStringLiteral("select id, id_cataloglist, id_material from md_derivated order by id;")),
              QStringLiteral("1 20 200 2 10 101"));
    EXPECT_EQ(sql(QStringLiteral("select id from md_cataloglist order by id;")), QStringLiteral("20 30"));
    EXPECT_EQ(sql(QStringLiteral("select count(*) from md_material where id_cataloglist = 10; "
                                 "select count(*) from md_dummy; select count(*) from md_parts; "
                                 "select count(*) from md_catalog; select count(*) || '-' || max(id) from compat_sps; "
                                 "select count(*) from md_symref; select count(*) from md_cadinfo;")),
              QStringLiteral("0 0 0 0 1-2 1 0"));
    EXPECT_EQ(inTransaction([&](IBPP::Transaction t) { return ReplaceCatalogWithSamePin(m_database, t, 99); }), 1);
    EXPECT_EQ(catcher.texts, QStringList {QStringLiteral("Record not found in MD_CATALOGLIST")});
}
