/*
 * Checks that user and group objects and their database rows stay in step, both ways. The tests
 * insert rows by raw SQL, load, edit and save objects through ZrUser, ZrGroup and
 * ZrUserAndGroupsExtendedData, and compare the result with the objects or with rows read back by
 * SQL. Membership is a parent and child link between groups, and a user takes part through the
 * group the schema creates for it. The logged-in user is state shared through ZrSettings, so the
 * fixture sets it before a test and puts it back afterwards. Saves that are meant to fail raise a
 * message box and run under a WarningCloser.
 */
#include "ZrBaseTestSupport.h"

#include "ZrBaseUtils.h"
#include "ZrGroup.h"
#include "ZrSettings.h"
#include "ZrSqlConnections.h"
#include "ZrUser.h"
#include "ZrUserAndGroupsExtendedData.h"

#include <QSignalSpy>

#include <algorithm>
#include <functional>

using namespace ZrUserAndGroup;

namespace {

// Users and groups on a fresh data database, with the logged-in user set to 5.
class ZrUserAndGroupTest : public ZrBaseTest::DatabaseTest
{
protected:
    // A fatal assertion in the base SetUp only leaves that function, so the failure is tested here
    // before the data connection is opened.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        connectData();
        // Read before it is overwritten, since TearDown restores it. The 5 comes back as
        // usercreated of a user saved through ZrUser, while rows from addUser carry 1.
        m_previousUser = ZrSettings::instance()->getUserContext();
        ZrSettings::instance()->setUserContext(5);
    }

    // The user context goes back first, also when a test has switched it to another user.
    void TearDown() override
    {
        ZrSettings::instance()->setUserContext(m_previousUser);
        DatabaseTest::TearDown();
    }

    ZrSqlDatabase &db() { return *GetDatabaseData(); }

    // A user row; the schema gives it its own group.
    void addUser(int id, const QString &sign, const QString &name = QString(), const char *active = "T")
    {
        // An empty name falls back to the sign. The id is filled in first and the three texts in
        // one call, so a percent sign in a text is not taken for a placeholder. Texts go between
        // the quotes as they are and must not contain an apostrophe.
        other(QStringLiteral("insert into sys_users (id, isactive, name, u_us, usercreated) values (%1, '%2', '%3', "
                             "'%4', 1);")
                  .arg(id)
                  .arg(QLatin1String(active), name.isEmpty() ? sign : name, sign));
    }
    // The row gets no id_user, which keeps it apart from the groups the schema creates for users.
    // The flags are case-sensitive: the defaults are 'f' for system and 'T' for active.
    void addGroup(int id, const QString &name, const char *system = "f", const char *active = "T")
    {
        other(QStringLiteral("insert into sys_usergroups (id, name, issystem, isactive) values (%1, '%2', '%3', '%4');")
                  .arg(id)
                  .arg(name, QLatin1String(system), QLatin1String(active)));
    }
    // Puts child into parent. To make a user a member, pass ownGroup(userId) as the child, not the
    // user id.
    void link(int parent, int child)
    {
        other(QStringLiteral("insert into sys_usergroups_hierarchie (id_parent, id_child) values (%1, %2);")
                  .arg(parent)
                  .arg(child));
    }
    // The schema assigns this id, so tests look it up instead of assuming a number. A result that
    // is not a number becomes 0.
    int ownGroup(int userId)
    {
        return m_databases.value(QStringLiteral("select id from sys_usergroups where id_user = %1;").arg(userId)).toInt();
    }
    // Takes a group id, so a user's memberships are read with ownGroup(userId). The inner select
    // sorts the ids before they are joined, which gives a stable text such as "100,103". The cast
    // turns the blob that list() returns into plain text.
    QString parentsOf(int child)
    {
        return m_databases
            .isql(QStringLiteral("select cast(list(id_parent, ',') as varchar(1000)) from (select id_parent from sys_usergroups_hierarchie "
                                 "where id_child = %1 order by id_parent);")
                      .arg(child))
            .trimmed();
    }

    int m_previousUser = 0;
};

// Clicks away every message box while it lives and counts them.
class WarningCloser
{
public:
    int count() const { return m_driver.boxes().size(); }

private:
    ZrTest::ModalDriver m_driver;
};

// The id of the user's own group is not known beforehand, so the ids are sorted as numbers before
// they are joined. With own = 20 the text is "0,20,100,101,102". The procedure also reports group
// 0, which is why 0 is in the list.
QString expectedContaining(int own)
{
    QList<int> ids {0, own, 100, 101, 102};
    std::sort(ids.begin(), ids.end());
    QStringList texts;
    for (int id : ids)
        texts.append(QString::number(id));
    return texts.join(QLatin1Char(','));
}

// Collects ids in display order. Links marked as removed have no visible index and so do not
// appear, although linkCount() still counts them.
QList<int> visibleIds(const ZrUser &user)
{
    QList<int> ids;
    for (int v = 0; v < user.visibleLinkCount(); ++v)
        ids.append(user.constGroupItemByVisibleIndex(v)->id());
    return ids;
}

} // namespace

// Checks what the database does by itself, without ZrUser or ZrGroup: the trigger-made group, the
// transitive search for containing groups and the cycle test.
TEST_F(ZrUserAndGroupTest, SchemaGivesOwnGroupsContainingGroupsAndRecursion)
{
    addUser(7, QStringLiteral("anna"));
    addGroup(100, QStringLiteral("G1"));
    addGroup(101, QStringLiteral("G2"));
    addGroup(102, QStringLiteral("G3"));
    const int own = ownGroup(7);
    ASSERT_GT(own, 0);
    // The three columns joined: 't' for system, 'T' for active and the name "anna" taken from the
    // user row.
    EXPECT_EQ(m_databases.value(QStringLiteral("select issystem || isactive || name from sys_usergroups where id = %1;")
                                    .arg(own)),
              QStringLiteral("tTanna"));
    // anna in G1 and G3, G1 in G2, G3 in G2: G2 reached twice, listed once.
    link(100, own);
    link(102, own);
    link(101, 100);
    link(101, 102);
    EXPECT_EQ(m_databases
                  .isql(QStringLiteral("select cast(list(o_id_group, ',') as varchar(1000)) from (select o_id_group from "
                                       "get_containing_user_groups(7) order by o_id_group);"))
                  .trimmed(),
              expectedContaining(own));
    // A user that does not exist still yields one row, not an empty result.
    EXPECT_EQ(m_databases.value(QStringLiteral("select count(*) from get_containing_user_groups(99);")),
              QStringLiteral("1"));

    // The procedure answers whether putting candidate into group would close a cycle.
    struct Case
    {
        int group, candidate;
        const char *expected;
    };
    // 101 in itself is a cycle, and 101 in 100 is one because 101 already contains 100. 100 in 101
    // only repeats an existing link, and 100 in 102 joins two groups that do not contain each
    // other.
    const Case cases[] = {{101, 101, "t"}, {100, 101, "t"}, {101, 100, "f"}, {102, 100, "f"}};
    for (const Case &c : cases) {
        EXPECT_EQ(m_databases.value(QStringLiteral("select o_erg from sys_usergroups_has_recursion(%1, %2, 0);")
                                        .arg(c.group)
                                        .arg(c.candidate)),
                  QLatin1String(c.expected))
            << c.group << " " << c.candidate;
    }
}

TEST_F(ZrUserAndGroupTest, LoadsRowLinksAndColours)
{
    // The blanks around the sign are deliberate: loading must trim them, as the check for "anna"
    // below shows.
    addUser(7, QStringLiteral("  anna  "), QStringLiteral("Anna A"));
    addUser(8, QStringLiteral("bert"), QStringLiteral("Bert"), "F");
    addGroup(100, QStringLiteral("zeta"));
    addGroup(101, QStringLiteral("Alpha"));
    addGroup(102, QString(), "t"); // internal group: not a membership
    link(100, ownGroup(7));
    link(101, ownGroup(7));
    link(102, ownGroup(7));
    // The colours are stored out of order, with colorid 2, 1 and 3, to show that loading sorts by
    // colorid. Deleting bert's own group prepares the case of a user without one.
    other(QStringLiteral("update sys_users set id_employee = 12, passwd = 'h' where id = 7;\n"
                         "insert into sys_basecolors values (1, 7, 2, 255);\n"
                         "insert into sys_basecolors values (2, 7, 1, 65280);\n"
                         "insert into sys_basecolors values (3, 7, 3, 16711680);\n"
                         "delete from sys_usergroups where id_user = 8;"));

    ZrUser anna(7);
    // The spy is attached before loading, because filling the object from the database must not
    // count as a change.
    QSignalSpy modified(&anna, &ZrUser::modified);
    anna.loadFromDatabase(InfoAll);
    EXPECT_EQ(modified.count(), 0);
    EXPECT_EQ(anna.userSign(), QStringLiteral("anna"));
    EXPECT_EQ(anna.name(), QStringLiteral("Anna A"));
    EXPECT_TRUE(anna.isActive());
    EXPECT_EQ(anna.employeeId(), 12);
    EXPECT_EQ(anna.password(), QStringLiteral("h"));
    EXPECT_EQ(anna.getGroupId(), ownGroup(7));
    EXPECT_EQ(anna.state(), ItemUnchanged);
    // Links read from the database count as ItemModified, while the user's own data is
    // ItemUnchanged.
    EXPECT_EQ(anna.linkState(), ItemModified);
    // The order follows the names, "Alpha" before "zeta", not the ids. Group 102 is missing
    // because it is a system group.
    EXPECT_EQ(visibleIds(anna), (QList<int>{101, 100}));
    // The low byte of a stored colour is red: 255 is red, 65280 is green and 16711680 is blue.
    // Sorted by colorid that gives green, red, blue.
    EXPECT_EQ(anna.baseColors(), (QList<QColor>{QColor(0, 255, 0), QColor(255, 0, 0), QColor(0, 0, 255)}));
    // An index past the three stored colours gives black.
    EXPECT_EQ(anna.baseColor(5), QColor(Qt::black));

    ZrUser bert(8);
    bert.loadFromDatabase(InfoAll);
    EXPECT_FALSE(bert.isActive());
    // No employee was set for bert, which reads as -1, while the missing own group reads as 0.
    EXPECT_EQ(bert.employeeId(), -1);
    EXPECT_EQ(bert.getGroupId(), 0);
    EXPECT_EQ(bert.linkCount(), 0);

    // Loading an id without a row keeps the id and leaves the fields empty.
    ZrUser nobody(99);
    nobody.loadFromDatabase(InfoAll);
    EXPECT_EQ(nobody.id(), 99);
    EXPECT_TRUE(nobody.userSign().isEmpty());

    // Copies carry links of their own: both go without a double delete.
    {
        ZrUser copy(anna);
        EXPECT_EQ(copy.linkCount(), 2);
        EXPECT_TRUE(copy == anna);
        ZrUser assigned(8);
        assigned = anna;
        // The second assignment replaces links that the first one copied, so the old ones have to
        // be released without touching those of anna.
        assigned = copy;
        // Compares pointers: equal content is not enough, the link objects must differ.
        EXPECT_NE(assigned.linkItem(0), anna.linkItem(0));
    }
    // The cached user carries its data but no links, even though user 7 has two memberships.
    EXPECT_EQ(ZrUserAndGroup::cachedUser(7).userSign(), QStringLiteral("anna"));
    EXPECT_EQ(ZrUserAndGroup::cachedUser(7).linkCount(), 0);
}

// Follows the two numberings of links: linkItem() counts all of them, including removed ones, and
// the visible index only those still shown. Stored links must stay in the list when removed, so
// that saving knows what to delete.
TEST_F(ZrUserAndGroupTest, LinkEditsKeepTheVisibleIndexMap)
{
    addUser(7, QStringLiteral("anna"));
    for (int id = 100; id < 104; ++id)
        addGroup(id, QStringLiteral("g%1").arg(id));
    link(100, ownGroup(7));
    link(101, ownGroup(7));
    link(102, ownGroup(7));

    ZrUser anna(7);
    anna.loadFromDatabase(InfoAll);
    ASSERT_EQ(visibleIds(anna), (QList<int>{100, 101, 102}));

    // A stored link removed stays in the list, hidden; visible index 0 moves on.
    EXPECT_TRUE(anna.removeLinkByVisibleIndex(0));
    EXPECT_EQ(anna.linkCount(), 3);
    EXPECT_EQ(anna.visibleLinkCount(), 2);
    EXPECT_EQ(visibleIds(anna), (QList<int>{101, 102}));
    EXPECT_EQ(anna.linkItem(0)->state(), ItemRemoved);

    // A new link removed is gone.
    auto *added = new ZrGroup(db(), 103);
    added->loadFromDatabase(InfoDataOnly);
    QSignalSpy links(&anna, &ZrUser::modifiedLink);
    EXPECT_TRUE(anna.addGroupItem(added, ItemNew));
    // A group that is already linked is refused and sends no signal, so the spy counts one for
    // both calls.
    EXPECT_FALSE(anna.addGroupItem(added, ItemNew));
    EXPECT_EQ(links.count(), 1);
    EXPECT_TRUE(anna.removeLinkById(103));
    // The count went from 3 to 4 and back to 3: the new link is dropped at once, whereas the
    // stored link 100 is still there, hidden.
    EXPECT_EQ(anna.linkCount(), 3);
    // Nothing with this id is left, so the second removal reports false.
    EXPECT_FALSE(anna.removeLinkById(103));

    // The fields are the ids asked for, the ids expected to be visible in name order, and the
    // total number of links with the hidden ones.
    struct Case
    {
        const char *name;
        QList<int> request;
        QList<int> visible;
        int count;
    };
    // Each case starts from the loaded links (100, 101, 102) with 100 removed.
    const Case cases[] = {
        {"same ids: order by name only", {102, 101}, {101, 102}, 3},
        {"empty: all hidden", {}, {}, 3},
        {"removed chosen again comes back", {100, 103}, {100, 103}, 4},
    };
    // For {100, 103} the hidden link 100 is shown again instead of being added twice, 101 and 102
    // are hidden, and 103 is appended: 3 + 1 = 4 links, two of them visible.
    for (const Case &c : cases) {
        // Reloading discards the edits of the case before, since nothing is saved inside the loop.
        anna.loadFromDatabase(InfoAll);
        anna.removeLinkById(100);
        anna.synchronizeLinksWithIds(c.request);
        EXPECT_EQ(visibleIds(anna), c.visible) << c.name;
        EXPECT_EQ(anna.linkCount(), c.count) << c.name;
    }
    // The last case saved: 100 stays a membership, 101 and 102 go, 103 comes.
    EXPECT_TRUE(anna.saveToDatabase(InfoAll));
    EXPECT_EQ(parentsOf(ownGroup(7)), QStringLiteral("100,103"));
}

// Walks a new user through a refused insert, a successful retry and a refused link, checking each
// time what stays in the object and what reaches the database.
TEST_F(ZrUserAndGroupTest, SavesNewUserAndSurvivesFailures)
{
    addGroup(100, QStringLiteral("G1"));
    addGroup(101, QStringLiteral("G2"));
    // The constraints make the database itself refuse the sign 'bad' and links to group 101, so
    // the failures happen in the middle of a save. The two colours belong to user 1 and are
    // expected later on the new user.
    other(QStringLiteral("insert into sys_basecolors values (50, 1, 1, 255);\n"
                         "insert into sys_basecolors values (51, 1, 2, 511);\n"
                         "alter table sys_users add constraint no_bad check (u_us <> 'bad');\n"
                         "alter table sys_usergroups_hierarchie add constraint no_101 check (id_parent <> 101);"));
    // The next value is 9. The refused save uses it up, as a generator is not rolled back, and the
    // retry gets 10.
    other(QStringLiteral("set generator sys_users_gen to 8;"));

    // An id of -1 marks a user that has no row yet.
    ZrUser user(-1);
    user.setUserSign(QStringLiteral(" bad "), ItemNew);
    user.setName(QStringLiteral("New"), ItemNew);
    ASSERT_TRUE(user.setPassword(QStringLiteral("secret"), QString(), PasswordVerified));
    // The hash depends on the user id, so without an id the password is kept as plain text until
    // the save assigns one.
    EXPECT_EQ(user.password(), QStringLiteral("secret"));
    {
        WarningCloser closer;
        EXPECT_FALSE(user.saveToDatabase(InfoAll));
        EXPECT_EQ(closer.count(), 1);
    }
    // After the refused save the id is still -1 and the password still plain text. Without that
    // the retry would update a missing row or hash a hash.
    EXPECT_EQ(user.id(), -1);
    EXPECT_EQ(user.password(), QStringLiteral("secret"));

    user.setUserSign(QStringLiteral("good"), ItemModified);
    auto *g1 = new ZrGroup(db(), 100);
    g1->loadFromDatabase(InfoDataOnly);
    user.addGroupItem(g1, ItemNew);
    ASSERT_TRUE(user.saveToDatabase(InfoAll));
    EXPECT_EQ(user.id(), 10);
    // Saving has replaced the plain text by the hash made with the new id 10.
    EXPECT_EQ(user.password(), QString(ZrHashPassword(QStringLiteral("secret"), 10, ZrCryptographicHash::Sha1)));
    EXPECT_EQ(m_databases.value(QStringLiteral("select u_us || '/' || passwd || '/' || usercreated from sys_users "
                                               "where id = 10;")),
              QStringLiteral("good/%1/5").arg(user.password()));
    EXPECT_EQ(parentsOf(ownGroup(10)), QStringLiteral("100"));
    // The new user never had colours set: 255 and 511 are those of user 1, copied during the save.
    EXPECT_EQ(m_databases.isql(QStringLiteral("select cast(list(colorval, ',') as varchar(1000)) from (select colorval from sys_basecolors "
                                              "where userid = 10 order by colorid);"))
                  .trimmed(),
              QStringLiteral("255,511"));

    // A failing link stores none of the links.
    user.loadFromDatabase(InfoAll);
    auto *g2 = new ZrGroup(db(), 101);
    g2->loadFromDatabase(InfoDataOnly);
    // Removing 100 and adding 101 must succeed or fail together. The constraint refuses 101, so
    // the removal of 100 must not remain either, and the parents stay "100".
    user.removeLinkById(100);
    user.addGroupItem(g2, ItemNew);
    {
        WarningCloser closer;
        EXPECT_FALSE(user.saveToDatabase(InfoAll));
        EXPECT_EQ(closer.count(), 1);
    }
    EXPECT_EQ(parentsOf(ownGroup(10)), QStringLiteral("100"));
}

TEST_F(ZrUserAndGroupTest, PasswordsAndSigns)
{
    addUser(7, QStringLiteral("anna"));
    addUser(8, QStringLiteral("bert"));
    // The hash takes the user id, so the value stored for user 7 would not fit another user.
    const QString annaHash = ZrHashPassword(QStringLiteral("old"), 7, ZrCryptographicHash::Sha1);
    other(QStringLiteral("update sys_users set passwd = '%1' where id = 7;").arg(annaHash));

    struct Case
    {
        const char *name;
        int loggedIn;
        const char *oldPassword;
        ZrPasswordState state;
        bool accepted;
    };
    // Users need the old password for their own record, and so do others, except user 1 when
    // changing someone else. PasswordSet skips the check, and PasswordNone refuses even a right
    // old password.
    const Case cases[] = {
        {"own, right old password", 7, "old", PasswordVerified, true},
        {"own, wrong old password", 7, "wrong", PasswordVerified, false},
        {"administrator on another user", 1, "wrong", PasswordVerified, true},
        {"another user, wrong old password", 8, "wrong", PasswordVerified, false},
        {"set without check", 8, "wrong", PasswordSet, true},
        {"refused", 7, "old", PasswordNone, false},
    };
    for (const Case &c : cases) {
        ZrSettings::instance()->setUserContext(c.loggedIn);
        ZrUser anna(7);
        // The object is never saved, so each case starts again from annaHash in the row.
        anna.loadFromDatabase(InfoDataOnly);
        EXPECT_EQ(anna.setPassword(QStringLiteral("new"), QLatin1String(c.oldPassword), c.state), c.accepted) << c.name;
        // An accepted password is hashed at once, because the id 7 is known. A refused one must
        // leave the old hash as it was.
        EXPECT_EQ(anna.password(), c.accepted ? QString(ZrHashPassword(QStringLiteral("new"), 7, ZrCryptographicHash::Sha1))
                                              : annaHash)
            << c.name;
    }
    ZrSettings::instance()->setUserContext(1);
    // The exemption of user 1 covers other users only; for its own password the old one is checked
    // as well.
    ZrUser admin(1);
    admin.setUserSign(QStringLiteral("x"), ItemUnchanged);
    EXPECT_FALSE(admin.setPassword(QStringLiteral("new"), QStringLiteral("wrong"), PasswordVerified));

    // Windows-1252 has no byte for these characters: refused as new password, never matching
    // as the old one.
    for (const char *password : {"пароль", "密码密码密码"}) {
        // PasswordSet needs no old password, so only the characters can be the reason for the
        // refusal.
        ZrUser stored(7);
        stored.loadFromDatabase(InfoDataOnly);
        EXPECT_FALSE(stored.setPassword(QString::fromUtf8(password), QString(), PasswordSet))
            << password;
        EXPECT_EQ(stored.password(), annaHash) << password;
        // A user without an id keeps plain text instead of a hash, which is a separate path, and
        // it too must refuse the password and stay empty.
        ZrUser fresh(-1);
        EXPECT_FALSE(fresh.setPassword(QString::fromUtf8(password), QString(), PasswordVerified))
            << password;
        EXPECT_TRUE(fresh.password().isEmpty()) << password;
    }
    other(QStringLiteral("update sys_users set passwd = '%1' where id = 7;")
              .arg(ZrHashPassword(QStringLiteral("??????"), 7, ZrCryptographicHash::Sha1)));
    // The old password is only compared when the logged-in user is not exempt, so user 7 changes
    // its own record here.
    ZrSettings::instance()->setUserContext(7);
    {
        ZrUser questionMarks(7);
        questionMarks.loadFromDatabase(InfoDataOnly);
        // The refused attempt comes first and leaves the hash in place, so the real question marks
        // can still match it in the next check.
        EXPECT_FALSE(questionMarks.setPassword(QStringLiteral("new"), QString::fromUtf8("пароль"),
                                               PasswordVerified));
        EXPECT_TRUE(questionMarks.setPassword(QStringLiteral("new"), QStringLiteral("??????"),
                                              PasswordVerified));
    }
    ZrSettings::instance()->setUserContext(1);

    ZrUser anna(7);
    anna.loadFromDatabase(InfoDataOnly);
    // With false the user's own row does not count, so "ANNA" is free for anna herself. With true
    // it counts, and "anna" is taken. Case and outer blanks are ignored, which makes "Bert "
    // collide with bert.
    EXPECT_TRUE(anna.isUserSignUnique(QStringLiteral("ANNA"), false));
    EXPECT_FALSE(anna.isUserSignUnique(QStringLiteral("Bert "), false));
    EXPECT_FALSE(anna.isUserSignUnique(QStringLiteral("anna"), true));
    EXPECT_TRUE(anna.isUserSignUnique(QStringLiteral("carl"), true));
    EXPECT_EQ(ZrUser::idFromSign(db(), ZrString("BERT")), 8);
    // An unknown sign gives id 0, and an unknown id gives an empty sign.
    EXPECT_EQ(ZrUser::idFromSign(db(), ZrString("none")), 0);
    EXPECT_EQ(QString(ZrUser::signFromId(db(), 8)), QStringLiteral("bert"));
    EXPECT_TRUE(ZrUser::signFromId(db(), 99).isEmpty());
}

TEST_F(ZrUserAndGroupTest, MembershipEventsReloadTheRecord)
{
    addUser(7, QStringLiteral("anna"));
    addGroup(100, QStringLiteral("G1"));
    ZrUser anna(7);
    anna.loadFromDatabase(InfoAll);
    ASSERT_EQ(anna.linkCount(), 0);

    // A changed row is announced but does not reload.
    anna.setName(QStringLiteral("local"), ItemModified);
    // The event name ends in the user id. It is passed in directly, so this step does not depend
    // on the database delivering it, and the unsaved name must survive.
    anna.reloadData(QStringLiteral("sys_users_changed_7"));
    EXPECT_EQ(anna.name(), QStringLiteral("local"));

    link(100, ownGroup(7));
    // The notice of the new link arrives some time after the insert, so the test waits for the
    // link count instead of reading it at once.
    EXPECT_TRUE(ZrBaseTest::waitFor([&] { return anna.linkCount() == 1; }));
    // The membership event reloads the whole record, so the unsaved name "local" is replaced by
    // the stored one.
    EXPECT_EQ(anna.name(), QStringLiteral("anna"));
    other(QStringLiteral("delete from sys_usergroups_hierarchie;"));
    EXPECT_TRUE(ZrBaseTest::waitFor([&] { return anna.linkCount() == 0; }));
}

// A transfer replaces what the targets had and does not merge. bert starts with a right and a
// widget of his own, carl with none, and both must end up with exactly the data of user 7.
TEST_F(ZrUserAndGroupTest, TransfersRightsAndSettings)
{
    addUser(7, QStringLiteral("anna"));
    addUser(8, QStringLiteral("bert"));
    addUser(9, QStringLiteral("carl"));
    other(QStringLiteral("insert into set_perm values (7, 1, 1);\ninsert into set_perm values (7, 2, 2);\n"
                         "insert into set_perm values (8, 5, 3);\n"
                         "update sys_users set settings = '[Common]' where id = 7;\n"
                         "insert into sys_user_widgets (id, id_user, id_widget, pos) values (50, 7, 4, 1);\n"
                         "insert into sys_user_widgets (id, id_user, id_widget, pos) values (51, 8, 9, 1);"));
    ZrUser::transferRights(db(), 7, {8, 9});
    ZrUser::transferSettings(db(), 7, {8, 9});
    for (int target : {8, 9}) {
        // The right 5:3 that bert had before must be gone, otherwise it would show up in this
        // list.
        EXPECT_EQ(m_databases.isql(QStringLiteral("select cast(list(id_frame || ':' || accessmode, ',') as varchar(1000)) from (select * from "
                                                  "set_perm where id_user = %1 order by id_frame);")
                                       .arg(target))
                      .trimmed(),
                  QStringLiteral("1:1,2:2"))
            << target;
        EXPECT_EQ(m_databases.value(QStringLiteral("select cast(settings as varchar(100)) from sys_users where id = %1;")
                                        .arg(target)),
                  QStringLiteral("[Common]"));
        EXPECT_EQ(m_databases.value(QStringLiteral("select cast(list(id_widget) as varchar(1000)) from sys_user_widgets where "
                                                   "id_user = %1;")
                                        .arg(target)),
                  QStringLiteral("4"));
    }
}

TEST_F(ZrUserAndGroupTest, GroupLoadsSavesAndRefusesCycles)
{
    addUser(7, QStringLiteral("anna"));
    addGroup(100, QStringLiteral("Parent"));
    addGroup(101, QStringLiteral("child b"));
    addGroup(102, QStringLiteral("Child A"));
    addGroup(103, QStringLiteral("upper"), "T");
    link(100, 101);
    link(100, 102);
    link(102, 103);

    ZrGroup parent(db(), 100);
    parent.loadFromDatabase(InfoAll);
    // Loading twice must replace the links; appending them would give 4 instead of 2.
    parent.loadFromDatabase(InfoAll);
    ASSERT_EQ(parent.linkCount(), 2);
    EXPECT_EQ(parent.constUserItemByVisibleIndex(0)->name(), QStringLiteral("Child A"));
    // A link read from the database carries ItemModified, in contrast to ItemNew for one added by
    // hand.
    EXPECT_EQ(parent.linkItem(0)->state(), ItemModified);

    ZrGroup upper(db(), 103);
    upper.loadFromDatabase(InfoAll);
    // The row holds an upper-case 'T' in issystem, and only the lower-case 't' makes a system
    // group.
    EXPECT_FALSE(upper.isSystem());
    EXPECT_EQ(upper.name(), QStringLiteral("upper"));
    // 100 contains 103 through 102: linking it under 103 is refused, 7's group is added.
    EXPECT_FALSE(upper.synchronizeLinksWithIds({100, ownGroup(7), 101}));
    EXPECT_EQ(upper.linkCount(), 2);
    ASSERT_TRUE(upper.saveToDatabase(InfoAll));
    EXPECT_EQ(m_databases.isql(QStringLiteral("select cast(list(id_child, ',') as varchar(1000)) from (select id_child from "
                                              "sys_usergroups_hierarchie where id_parent = 103 order by id_child);"))
                  .trimmed(),
              ownGroup(7) < 101 ? QStringLiteral("%1,101").arg(ownGroup(7)) : QStringLiteral("101,%1").arg(ownGroup(7)));

    ZrUser anna(7);
    anna.loadFromDatabase(InfoDataOnly);
    ZrGroup withUsers(db(), 101);
    EXPECT_TRUE(withUsers.addUser(&anna, ItemNew));
    // Adding the same user again is accepted here and counted twice, unlike addGroupItem of
    // ZrUser, which refuses a duplicate.
    EXPECT_TRUE(withUsers.addUser(&anna, ItemNew));
    EXPECT_EQ(withUsers.linkCount(), 2);

    struct Case
    {
        const char *name;
        bool isNew;
        bool unique;
    };
    // A system group does not block its name, so "ANNA2" stays free for a new group.
    addGroup(104, QStringLiteral("anna2"), "t");
    // Case is ignored. "PARENT" is taken for a new group, while "parent" is free for group 100
    // itself because its own row is left out; "child a" collides with group 102.
    const Case cases[] = {{"PARENT", true, false}, {"parent", false, true}, {"child a", false, false},
                          {"ANNA2", true, true}, {"other", true, true}};
    for (const Case &c : cases)
        EXPECT_EQ(parent.isGroupNameUnique(QLatin1String(c.name), c.isNew), c.unique) << c.name;

    // A new group: failed insert stays new; its own state ItemNew writes nothing.
    other(QStringLiteral("alter table sys_usergroups add constraint no_bad check (name <> 'bad');"));
    // With an id of -1 and the state ItemModified a save inserts a row.
    ZrGroup group(db(), -1);
    group.setName(QStringLiteral("bad"), ItemModified);
    {
        WarningCloser closer;
        EXPECT_FALSE(group.saveToDatabase(InfoDataOnly));
        EXPECT_EQ(closer.count(), 1);
    }
    EXPECT_EQ(group.id(), -1);
    // The setter also records ItemNew, so the following save reports success without writing, and
    // the id stays -1.
    group.setName(QStringLiteral("fine"), ItemNew);
    EXPECT_TRUE(group.saveToDatabase(InfoDataOnly));
    EXPECT_EQ(group.id(), -1);
    // Only with ItemModified does the save insert the row and give the group its id.
    group.setState(ItemModified);
    group.setDescription(QStringLiteral("text"), ItemModified);
    ASSERT_TRUE(group.saveToDatabase(InfoDataOnly));
    EXPECT_GT(group.id(), 0);
    ZrGroup loaded(db(), group.id());
    loaded.loadFromDatabase(InfoAll);
    EXPECT_EQ(loaded.name(), QStringLiteral("fine"));
    EXPECT_EQ(loaded.description(), QStringLiteral("text"));
    // The test never set these flags on the new group, so they show its defaults: active and not a
    // system group.
    EXPECT_TRUE(loaded.isActive());
    EXPECT_FALSE(loaded.isSystem());

    // Equality covers the links as well. Removing one from the copy makes the two differ, which
    // also shows that the copy does not share its list with parent.
    ZrGroup copy(parent);
    EXPECT_TRUE(copy == parent);
    copy.removeLinkByVisibleIndex(0);
    EXPECT_FALSE(copy == parent);
}

TEST_F(ZrUserAndGroupTest, ExtendedDataListsMembershipsAndFormatsThem)
{
    addUser(7, QStringLiteral("anna"));
    addUser(8, QStringLiteral("bert"), QStringLiteral("bert"), "F");
    addGroup(100, QStringLiteral("<b>team</b>"));
    addGroup(101, QStringLiteral("Admins"));
    addGroup(102, QStringLiteral("Old"), "f", "F");
    addGroup(103, QStringLiteral("Empty"));
    for (int group : {100, 101, 102})
        link(group, ownGroup(7));
    link(100, ownGroup(8));
    link(100, 101);
    // bert's own group becomes inactive like his user row, and he must then be missing among the
    // members of group 100.
    other(QStringLiteral("update sys_usergroups set isactive = 'F' where id_user = 8;"));

    ZrUserAndGroupsExtendedData groups;
    ZrUserAndGroupsExtendedData::getDataFromDatabase(db(), 7, groups, ZrUserAndGroupsExtendedData::UserGroups);
    // The inactive group "Old" is left out, although anna is linked to it.
    EXPECT_EQ(groups.aExentedData(), (QStringList{QStringLiteral("<b>team</b>"), QStringLiteral("Admins")}));
    // A blank is added after the given separator.
    EXPECT_EQ(groups.separatedData(QStringLiteral(",")), QStringLiteral("<b>team</b>, Admins"));
    // The heading follows the argument, not the kind of data loaded: GroupMembers gives "Groups",
    // and UserGroups gives "Users" further down.
    EXPECT_EQ(groups.htmlFormatedData(ZrUserAndGroupsExtendedData::GroupMembers),
              QStringLiteral("<table border='0' cellpadding='2' style='white-space:pre;'>   <tr>      <th "
                             "align='left'>Groups</th>   </tr>   <tr>      <td><b>team</b></td>   </tr>   <tr>      "
                             "<td>Admins</td>   </tr></table>"));

    ZrUserAndGroupsExtendedData members;
    ZrUserAndGroupsExtendedData::getDataFromDatabase(db(), 100, members, ZrUserAndGroupsExtendedData::GroupMembers);
    EXPECT_EQ(members.aExentedData(), (QStringList{QStringLiteral("Admins"), QStringLiteral("anna")}));
    EXPECT_TRUE(members.htmlFormatedData(ZrUserAndGroupsExtendedData::UserGroups).contains(QStringLiteral(">Users<")));

    ZrUserAndGroupsExtendedData empty;
    ZrUserAndGroupsExtendedData::getDataFromDatabase(db(), 103, empty, ZrUserAndGroupsExtendedData::GroupMembers);
    // Without entries both formats are empty, so no table with only a heading appears.
    EXPECT_TRUE(empty.separatedData(QStringLiteral(",")).isEmpty());
    EXPECT_TRUE(empty.htmlFormatedData(ZrUserAndGroupsExtendedData::UserGroups).isEmpty());

    const QVariant cell = QVariant::fromValue(groups);
    // The type must be registered under this very name, because the lookup by name has to give the
    // same id as the variant's content.
    EXPECT_EQ(QMetaType::type("ZrUserAndGroupsExtendedData"), cell.userType());
    EXPECT_EQ(cell.value<ZrUserAndGroupsExtendedData>().aExentedData(), groups.aExentedData());
}

// The setters change a field only for a new value (texts compared exactly), and only then record
// the given state and, unless it is ItemUnchanged, announce the change.
TEST_F(ZrUserAndGroupTest, SettersRecordOnlyChanges)
{
    struct Case
    {
        const char *what;
        // Both setter and reader receive the group and the user, so one table can serve the two
        // classes, and each row ignores the object it does not need.
        std::function<void(ZrGroup &, ZrUser &)> set;
        std::function<QVariant(const ZrGroup &, const ZrUser &)> read;
        QVariant value;
        int emitted;
        ZrItemState state;
    };
    using G = const ZrGroup &;
    using U = const ZrUser &;
    // Rows marked "same" expect ItemNew, the state set before the call, which proves that the
    // given state was not recorded. The row with ItemUnchanged changes the text and the state but
    // expects no signal.
    const Case cases[] = {
        {"group name, same", [](ZrGroup &g, ZrUser &) { g.setName("Sales", ItemModified); },
         [](G g, U) { return QVariant(g.name()); }, "Sales", 0, ItemNew},
        {"group name, other case", [](ZrGroup &g, ZrUser &) { g.setName("sales", ItemModified); },
         [](G g, U) { return QVariant(g.name()); }, "sales", 1, ItemModified},
        {"group name, unchanged state", [](ZrGroup &g, ZrUser &) { g.setName("Other", ItemUnchanged); },
         [](G g, U) { return QVariant(g.name()); }, "Other", 0, ItemUnchanged},
        {"group description, same", [](ZrGroup &g, ZrUser &) { g.setDescription("Team", ItemRemoved); },
         [](G g, U) { return QVariant(g.description()); }, "Team", 0, ItemNew},
        {"group description, empty", [](ZrGroup &g, ZrUser &) { g.setDescription(QString(), ItemRemoved); },
         [](G g, U) { return QVariant(g.description()); }, QString(), 1, ItemRemoved},
        {"group id, same", [](ZrGroup &g, ZrUser &) { g.setId(70, ItemModified); },
         [](G g, U) { return QVariant(g.id()); }, 70, 0, ItemNew},
        {"group id, other", [](ZrGroup &g, ZrUser &) { g.setId(71, ItemModified); },
         [](G g, U) { return QVariant(g.id()); }, 71, 1, ItemModified},
        {"group user, same", [](ZrGroup &g, ZrUser &) { g.setUserId(9, ItemModified); },
         [](G g, U) { return QVariant(g.userId()); }, 9, 0, ItemNew},
        {"group user, none", [](ZrGroup &g, ZrUser &) { g.setUserId(-1, ItemModified); },
         [](G g, U) { return QVariant(g.userId()); }, -1, 1, ItemModified},
        {"group active, same", [](ZrGroup &g, ZrUser &) { g.setActive(true, ItemModified); },
         [](G g, U) { return QVariant(g.isActive()); }, true, 0, ItemNew},
        {"group active, off", [](ZrGroup &g, ZrUser &) { g.setActive(false, ItemModified); },
         [](G g, U) { return QVariant(g.isActive()); }, false, 1, ItemModified},
        {"group system, same", [](ZrGroup &g, ZrUser &) { g.setSystem(false, ItemModified); },
         [](G g, U) { return QVariant(g.isSystem()); }, false, 0, ItemNew},
        {"group system, on", [](ZrGroup &g, ZrUser &) { g.setSystem(true, ItemModified); },
         [](G g, U) { return QVariant(g.isSystem()); }, true, 1, ItemModified},
        {"user active, same", [](ZrGroup &, ZrUser &u) { u.setActive(false, ItemModified); },
         [](G, U u) { return QVariant(u.isActive()); }, false, 0, ItemNew},
        {"user active, on", [](ZrGroup &, ZrUser &u) { u.setActive(true, ItemModified); },
         [](G, U u) { return QVariant(u.isActive()); }, true, 1, ItemModified},
        {"user name, same", [](ZrGroup &, ZrUser &u) { u.setName("Anna", ItemModified); },
         [](G, U u) { return QVariant(u.name()); }, "Anna", 0, ItemNew},
        {"user name, other case", [](ZrGroup &, ZrUser &u) { u.setName("ANNA", ItemModified); },
         [](G, U u) { return QVariant(u.name()); }, "ANNA", 1, ItemModified},
        {"user sign, same", [](ZrGroup &, ZrUser &u) { u.setUserSign("anna", ItemModified); },
         [](G, U u) { return QVariant(u.userSign()); }, "anna", 0, ItemNew},
        {"user sign, other", [](ZrGroup &, ZrUser &u) { u.setUserSign("ann", ItemModified); },
         [](G, U u) { return QVariant(u.userSign()); }, "ann", 1, ItemModified},
        {"user employee, same", [](ZrGroup &, ZrUser &u) { u.setEmployeeId(3, ItemModified); },
         [](G, U u) { return QVariant(u.employeeId()); }, 3, 0, ItemNew},
        {"user employee, other", [](ZrGroup &, ZrUser &u) { u.setEmployeeId(4, ItemRemoved); },
         [](G, U u) { return QVariant(u.employeeId()); }, 4, 1, ItemRemoved},
        {"user id, same", [](ZrGroup &, ZrUser &u) { u.setId(70, ItemModified); },
         [](G, U u) { return QVariant(u.id()); }, 70, 0, ItemNew},
        {"user id, other", [](ZrGroup &, ZrUser &u) { u.setId(72, ItemModified); },
         [](G, U u) { return QVariant(u.id()); }, 72, 1, ItemModified},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ZrGroup group(db(), 70);
        group.setUserId(9, ItemUnchanged);
        group.setName(QStringLiteral("Sales"), ItemUnchanged);
        group.setDescription(QStringLiteral("Team"), ItemUnchanged);
        group.setActive(true, ItemUnchanged);
        group.setSystem(false, ItemUnchanged);
        // Set last, as the setters above record ItemUnchanged. No row passes ItemNew, so a
        // recorded state can be told from an untouched one.
        group.setState(ItemNew);
        ZrUser user(70);
        user.setName(QStringLiteral("Anna"), ItemUnchanged);
        user.setUserSign(QStringLiteral("anna"), ItemUnchanged);
        user.setEmployeeId(3, ItemUnchanged);
        user.setActive(false, ItemUnchanged);
        user.setState(ItemNew);
        // Attached after the preparation, so only signals of the tested setter are counted.
        QSignalSpy groupModified(&group, &ZrGroup::modified);
        QSignalSpy userModified(&user, &ZrUser::modified);

        c.set(group, user);
        EXPECT_EQ(c.read(group, user), c.value);
        // The label decides which object is checked, so a row for a group must begin with "group"
        // and a row for a user must not.
        const bool onGroup = QByteArray(c.what).startsWith("group");
        EXPECT_EQ((onGroup ? groupModified : userModified).count(), c.emitted);
        // The object that was not addressed must send no signal and keep its state.
        EXPECT_EQ((onGroup ? userModified : groupModified).count(), 0);
        EXPECT_EQ(onGroup ? group.state() : user.state(), c.state);
        EXPECT_EQ(onGroup ? user.state() : group.state(), ItemNew);
    }
}
