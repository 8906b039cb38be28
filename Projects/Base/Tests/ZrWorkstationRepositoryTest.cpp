/*
 * Tests reading and deleting workstation rows through the repository on a real database. The
 * fixture inserts three rows with ids above 100 and only then opens the data connection, over
 * which each test builds its repository. Results are checked through the returned objects and,
 * after a removal, by a direct count in the table.
 */
#include "ZrBaseTestSupport.h"

#include "ZrSqlConnections.h"
#include "ZrSqlDatabaseForEntities.h"
#include "ZrSqlTransaction.h"
#include "ZrSqlWorkstationRepository.h"

namespace {

class ZrWorkstationRepositoryTest : public ZrBaseTest::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        // The rows go in as 103, 101, 102, so a sorted list can't simply be the order of
        // insertion. Row 102 has nulls in all columns but the id.
        other(QStringLiteral(
            "insert into sys_workstations (id, name, hostid, creationdate, lastlogin) values "
            "(103, 'Desk', 'host-c', '2026-01-02 03:04:05', null);\n"
            "insert into sys_workstations (id, name, hostid, creationdate, lastlogin) values "
            "(101, 'Front', 'host-a', '2025-05-06 07:08:09', '2026-12-01 10:11:12');\n"
            "insert into sys_workstations (id, name, hostid, creationdate, lastlogin) values "
            "(102, null, null, null, null);"));
        // Connects only if the insert succeeded, as a fatal failure inside the helper doesn't end
        // SetUp.
        if (!HasFatalFailure())
            connectData();
    }

    // Over a write transaction that each statement commits.
    ZrSqlWorkstationRepository repository() const
    {
        ZrSqlDatabase *database = GetDatabaseData();
        // A write transaction is needed because the same repository also deletes.
        const auto transaction = std::make_shared<ZrSqlTransaction>(*database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
        return ZrSqlWorkstationRepository(ZrSqlDatabaseForEntities::Create(database, transaction, true));
    }
};

} // namespace

TEST_F(ZrWorkstationRepositoryTest, ListsFindsAndRemovesRows)
{
    const ZrSqlWorkstationRepository workstations = repository();
    QList<int> ids;
    // Only ids above 100 belong to this test; other rows in the table are left out of the
    // comparison.
    for (const auto &workstation : workstations.allWorkstations())
        if (workstation->id() > 100)
            ids.append(workstation->id());
    EXPECT_EQ(ids, QList<int>({101, 102, 103}));

    const auto front = workstations.workstation(101);
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->name(), QStringLiteral("Front"));
    EXPECT_EQ(front->hostId(), QStringLiteral("host-a"));
    EXPECT_EQ(front->creationDate(), QDateTime(QDate(2025, 5, 6), QTime(7, 8, 9)));
    EXPECT_EQ(front->lastLogin(), QDateTime(QDate(2026, 12, 1), QTime(10, 11, 12)));

    // Null columns give an invalid time, an empty text.
    const auto desk = workstations.workstation(103);
    ASSERT_NE(desk, nullptr);
    EXPECT_FALSE(desk->lastLogin().isValid());
    EXPECT_TRUE(desk->creationDate().isValid());
    const auto bare = workstations.workstation(102);
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(bare->name().isEmpty() && bare->hostId().isEmpty());
    EXPECT_FALSE(bare->creationDate().isValid());

    // An unknown id gives a null pointer instead of an exception.
    EXPECT_EQ(workstations.workstation(99), nullptr);

    EXPECT_TRUE(workstations.removeWorkstation(102));
    EXPECT_EQ(m_databases.value(QStringLiteral("select count(*) from sys_workstations where id > 100;")),
              QStringLiteral("2"));
    // Removing the same row again finds nothing and reports false, and the other rows stay.
    EXPECT_FALSE(workstations.removeWorkstation(102));
    EXPECT_EQ(workstations.workstation(102), nullptr);
    EXPECT_NE(workstations.workstation(101), nullptr);
}
