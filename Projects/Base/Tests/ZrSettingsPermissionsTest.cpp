/*
 * Checks how the access mode stored for a user and a frame becomes six yes-or-no answers, and how
 * modes are stored and read back. Rows are seeded with plain SQL through other(), past the
 * permission functions, and then read over the connection the fixture opens. The last test has no
 * fixture because it needs that connection closed.
 */
#include "ZrBaseTestSupport.h"

#include "ZrSettingsUserPermissions.h"
#include "ZrSqlConnections.h"

#include <memory>


namespace {

class ZrSettingsPermissionsTest : public ZrBaseTest::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so its failure has
        // to be asked for before connecting.
        if (!HasFatalFailure())
            connectData();
    }
};

const ZrSettingsFrameIds kFrame = ZrFrameConfirmationAndFinalWindowsSettings;

} // namespace

TEST_F(ZrSettingsPermissionsTest, StoredModesGiveTheSixAnswers)
{
    struct Case
    {
        const char *stored; // SQL value, or null for no row
        bool readOnly, write, add, edit, remove, critical;
    };
    // No row answers like mode 3, full access, while a stored number outside 1 to 3 denies
    // everything, reading included.
    const Case cases[] = {
        {nullptr, false, true, true, true, true, true},
        {"1", true, false, false, false, false, false},
        {"2", false, true, true, true, false, false},
        {"3", false, true, true, true, true, true},
        {"0", false, false, false, false, false, false},
        {"7", false, false, false, false, false, false},
    };
    // Rows of other users and frames are not looked at.
    other(QStringLiteral("insert into set_perm values (8, %1, 1);\ninsert into set_perm values (9, 1, 1);").arg(kFrame));
    for (const Case &c : cases) {
        const char *name = c.stored ? c.stored : "no row";
        // Each case starts without a row, so the insert below leaves exactly one.
        other(QStringLiteral("delete from set_perm where id_user = 9 and id_frame = %1;").arg(kFrame));
        if (c.stored)
            other(QStringLiteral("insert into set_perm values (9, %1, %2);").arg(kFrame).arg(QLatin1String(c.stored)));
        const ZrSettingsUserPermissions read(kFrame, 9);
        // The answers go through the virtual table: a copy held by its base gives the same.
        const std::unique_ptr<ZrUserPermissions> copy = std::make_unique<ZrSettingsUserPermissions>(read);
        const ZrUserPermissions *both[] = {&read, copy.get()};
        for (const ZrUserPermissions *permissions : both) {
            EXPECT_EQ(permissions->canReadOnly(), c.readOnly) << name;
            EXPECT_EQ(permissions->canWrite(), c.write) << name;
            EXPECT_EQ(permissions->canAdd(), c.add) << name;
            EXPECT_EQ(permissions->canEdit(), c.edit) << name;
            EXPECT_EQ(permissions->canRemove(), c.remove) << name;
            EXPECT_EQ(permissions->canDoCriticalOperations(), c.critical) << name;
        }
        const ZrSettingsUserPermissions given(GetFramePermissions(kFrame, 9));
        EXPECT_EQ(given.canWrite(), c.write) << name;
    }
}

TEST_F(ZrSettingsPermissionsTest, SetFramePermissionsStoresOneRowPerUserAndFrame)
{
    SetFramePermissions(kFrame, 9, ReadOnlyAccess);
    // The literal 103 pins the number of kFrame, as that number is what the table holds.
    EXPECT_EQ(m_databases.value(QStringLiteral("select accessmode from set_perm where id_user = 9 and id_frame = 103;")),
              QStringLiteral("1"));
    EXPECT_EQ(GetFramePermissions(kFrame, 9), ReadOnlyAccess);
    SetFramePermissions(kFrame, 9, WriteAccess);
    SetFramePermissions(ZrFrameUserPasswordReset, 9, FullAccess);
    // Mode 2 has replaced mode 1 and the other frame adds 3: two rows, sum 5. A second insert for
    // kFrame would give 3/6.
    EXPECT_EQ(m_databases.value(QStringLiteral("select count(*) || '/' || sum(accessmode) from set_perm where id_user = 9;")),
              QStringLiteral("2/5"));
    EXPECT_EQ(GetFramePermissions(kFrame, 9), WriteAccess);
    EXPECT_EQ(GetFramePermissions(kFrame, 10), FullAccess);

    // Without a session the user is 0.
    EXPECT_TRUE(HasWritePermission(kFrame));
    // The answer before this came from a missing row; only a stored row for user 0 proves which
    // user is asked.
    SetFramePermissions(kFrame, 0, ReadOnlyAccess);
    EXPECT_FALSE(HasWritePermission(kFrame));
}

TEST(ZrSettingsPermissionsWithoutConnection, ThrowsRatherThanGrantingFullAccess)
{
    ZrBaseTest::application();
    // A missing row means full access, so a missing connection must not pass for one.
    DisconnectDatabaseData();
    EXPECT_THROW(GetFramePermissions(kFrame, 1), ZrSqlException);
    EXPECT_THROW(HasWritePermission(kFrame), ZrSqlException);
}
