/*
 * Checks the database side of users and groups, mostly in plain SQL. One test passes a description
 * through the group class, reading and writing, to see that no character is lost. The other runs a
 * script under a database user with few rights and then reads the results with the fixture's own
 * login. Each test puts in its own rows.
 */
#include "ZrBaseTestSupport.h"

#include "ZrGroup.h"
#include "ZrSqlConnections.h"

#include <QCoreApplication>
#include <QRandomGenerator>

namespace {

// Adds nothing to the base fixture and gives the suite its name. A test that uses
// GetDatabaseData() calls connectData() itself first.
class ZrUserGroupSchemaTest : public ZrBaseTest::DatabaseTest
{
};

} // namespace

// A description written by another program in UTF-8 is read back unchanged, and saved again.
TEST_F(ZrUserGroupSchemaTest, GroupDescriptionKeepsItsLetters)
{
    connectData();
    // Mixes letters of a Western code page with Ł, ź and Japanese ones outside it, so a detour
    // through a single-byte character set would show.
    const QString text = QStringLiteral("Grüße an Łódź – 東京 ½");
    // sqlLiteral() brings its own quotes, which is why %1 stands bare among the quoted values.
    other(QStringLiteral("insert into sys_usergroups (id, name, issystem, isactive, description) values (100, 'G1', 'f', "
                         "'T', %1);")
              .arg(ZrTest::sqlLiteral(text)));
    ZrUserAndGroup::ZrGroup group(*GetDatabaseData(), 100);
    group.loadFromDatabase(ZrUserAndGroup::InfoDataOnly);
    EXPECT_EQ(group.description(), text);

    group.setDescription(text + QStringLiteral(" ß"), ZrUserAndGroup::ItemModified);
    ASSERT_TRUE(group.saveToDatabase(ZrUserAndGroup::InfoDataOnly));
    // Read by a separate query, so a value merely kept in the group object cannot pass.
    EXPECT_EQ(m_databases.value(QStringLiteral("select cast(description as varchar(200)) from sys_usergroups where id = 100;")),
              text + QStringLiteral(" ß"));
}

// A user that may write users and memberships, but not groups, still gets its users' own groups,
// the memberships' ids, the groups that contain a user and the copies of a user's settings: the
// triggers and procedures carry the rights they need.
TEST_F(ZrUserGroupSchemaTest, TriggersAndProceduresWorkForOrdinaryUsers)
{
    // Firebird users belong to the server, not to one database, so the process id keeps
    // simultaneous runs from sharing a name.
    const QString user = QStringLiteral("ZRG%1").arg(QCoreApplication::applicationPid());
    const QString password = QStringLiteral("pw%1").arg(QRandomGenerator::global()->bounded(100000));
    // There is no grant on sys_usergroups, sys_user_widgets, sys_basecolors or set_perm, so rows
    // written there for the new user must come from a trigger or procedure. User 1 gets one row in
    // each settings table to copy from.
    other(QStringLiteral("create or alter user %1 password %2;\n"
                         "grant select, insert, update on sys_users to %1;\n"
                         "grant select, insert, delete on sys_usergroups_hierarchie to %1;\n"
                         "grant execute on procedure get_containing_user_groups to %1;\n"
                         "grant execute on procedure sys_usergroups_has_recursion to %1;\n"
                         "grant execute on procedure RESET_USER_STARTCENTER_WIDGETS to %1;\n"
                         "grant execute on procedure COPY_USER_STARTCENTER_WIDGETS to %1;\n"
                         "grant execute on procedure sys_copyBaseColors to %1;\n"
                         "grant execute on procedure copyuserperm to %1;\n"
                         "insert into sys_user_widgets (id, id_user, id_widget, pos) values (100, 1, 5, 0);\n"
                         "insert into sys_basecolors (id, userid, colorid, colorval) values (100, 1, 2, 255);\n"
                         "insert into set_perm (id_user, id_frame, accessmode) values (1, 3, 2);\n"
                         "insert into sys_usergroups (id, name, issystem, isactive) values (100, 'G1', 'f', 'T');\n"
                         "insert into sys_usergroups (id, name, issystem, isactive) values (101, 'G2', 'f', 'T');\n"
                         "insert into sys_usergroups_hierarchie (id_parent, id_child) values (101, 100);\n"
                         "set generator SYS_USERGROUPS_GEN to 500;")
              .arg(user, ZrTest::sqlLiteral(password)));
    bool ok = false;
    // Inserting user 7 makes its own group, 501 because the generator stood at 500; it then joins
    // 100 and so indirectly 101. The two selects only have to run, as their results are not
    // compared. The copies come before the reset, which clears user 1's widgets and would leave
    // nothing to copy.
    const QString output = m_databases.isql(
        QStringLiteral("insert into sys_users (id, isactive, name, u_us) values (7, 'T', 'anna', 'anna');\n"
                       "update sys_users set name = 'anne' where id = 7;\n"
                       "insert into sys_usergroups_hierarchie (id_parent, id_child) values (100, 501);\n"
                       "select count(*) from get_containing_user_groups(7);\n"
                       "select o_erg from sys_usergroups_has_recursion(501, 101, 0);\n"
                       "delete from sys_usergroups_hierarchie where id_child = 501;\n"
                       "execute procedure COPY_USER_STARTCENTER_WIDGETS(1, 7, 1);\n"
                       "execute procedure sys_copyBaseColors(1, 7, 1);\n"
                       "execute procedure copyuserperm(1, 7, 1);\n"
                       "execute procedure RESET_USER_STARTCENTER_WIDGETS(1, 1);\n"
                       "commit;"),
        &ok, user, password);
    EXPECT_TRUE(ok) << qPrintable(output);
    EXPECT_EQ(m_databases.value(QStringLiteral("select id from sys_usergroups where id_user = 7;")), QStringLiteral("501"));
    // The link between 100 and 501 was deleted again, which leaves the seeded one between 101 and
    // 100.
    EXPECT_EQ(m_databases.value(QStringLiteral("select count(*) from sys_usergroups_hierarchie;")), QStringLiteral("1"));
    // The copy added a row for 7 and the reset removed that of user 1; without the reset both ids
    // would be listed.
    EXPECT_EQ(m_databases.value(QStringLiteral("select cast(list(id_user) as varchar(50)) from sys_user_widgets;")),
              QStringLiteral("7"));
    EXPECT_EQ(m_databases.value(QStringLiteral("select count(*) from sys_basecolors where userid = 7;")), QStringLiteral("1"));
    EXPECT_EQ(m_databases.value(QStringLiteral("select count(*) from set_perm where id_user = 7;")), QStringLiteral("1"));
    // The user would outlive the test database, so it is dropped here. The checks above are
    // EXPECTs, which do not return early, so a failed one does not skip this.
    m_databases.isql(QStringLiteral("drop user %1;").arg(user));
}
