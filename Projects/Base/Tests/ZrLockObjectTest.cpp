/*
 * Tests record locks against a real database: a lock object writes a row to sys_rowlocks, other
 * logins find it there, and a request row asks its holder to let go. The tests act as this
 * program's login, user 5, and write rows for a second login, 900 of user 7, to play the other
 * side. Results are read back from the tables as well as from the objects, since the two can
 * differ. Notices are modal and are answered by a driver that must exist before the call that
 * shows them. The last tests use a separate probe program as the holder.
 */
#include "ZrBaseTestSupport.h"

#include "ZrGlobalLockObject.h"
#include "ZrLockObject.h"
#include "ZrProbeProgram.h"
#include "ZrProjectUtils.h"
#include "ZrSqlConnections.h"

#include <QPointer>
#include <QStandardItemModel>

namespace {

class ZrLockObjectTest : public ZrBaseTest::DatabaseTest
{
protected:
    // A failed ASSERT leaves only the function it stands in, so a failure in the base SetUp() has
    // to be asked for before going on. The user name holds <, & and > so that the notices show
    // whether they escape it.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        connectData();
        m_session = static_cast<ZrCorvellaDatabase *>(GetDatabaseData())->sessionId();
        // A second login of another user, "Ann <&> Bob".
        other(QStringLiteral("insert into sys_users (id, name, u_us) values (5, 'Me', 'ME');"
                             "insert into sys_users (id, name, u_us) values (7, 'Ann <&> Bob', 'AB');"
                             "insert into sys_logins (id, id_user) values (900, 7);"));
    }

    QString value(const QString &sql) const { return m_databases.value(sql); }
    // Counts lock rows straight from the table, independent of what a lock object believes. The
    // condition "1=1" counts the whole table.
    QString locks(const QString &where) const
    {
        return value(QStringLiteral("select count(*) from sys_rowlocks where %1;").arg(where));
    }
    // A lock of the other login.
    void lockAsOther(int id, int refId, int type)
    {
        // The caller picks the lock's id so that it can name the row later; it must be unused
        // within the test. Login 900 makes user 7 the holder.
        other(QStringLiteral("insert into sys_rowlocks (id, id_login, id_ref, locktype) values (%1, 900, %2, %3);")
                  .arg(id)
                  .arg(refId)
                  .arg(type));
    }

    // The id of this program's own login, expected as id_login in the rows its lock objects write.
    int m_session = 0;
};

TEST_F(ZrLockObjectTest, LockLifeOfOneObject)
{
    ZrLockObject object(LockProject);
    // 0 is no valid record: nothing is written, and the 0 returned means "no lock".
    EXPECT_EQ(object.lock(0), 0);
    EXPECT_EQ(locks(QStringLiteral("1=1")), QStringLiteral("0"));

    const int first = object.lock(42);
    ASSERT_GT(first, 0);
    EXPECT_EQ(locks(QStringLiteral("id=%1 and id_login=%2 and id_ref=42 and locktype=8 and locktime is not null")
                        .arg(first)
                        .arg(m_session)),
              QStringLiteral("1"));
    // Removing the row behind the object's back shows where the next answer comes from: lock(42)
    // returns the id it remembers and does not notice that the row is gone.
    other(QStringLiteral("delete from sys_rowlocks;"));
    EXPECT_EQ(object.lock(42), first) << "the same id again touches no table";
    EXPECT_EQ(locks(QStringLiteral("1=1")), QStringLiteral("0"));

    // An object holds one lock at a time: a different record gets a new lock id, which replaces
    // the remembered one.
    const int second = object.lock(43);
    EXPECT_NE(second, first);
    EXPECT_EQ(object.refId(), 43);
    EXPECT_EQ(locks(QStringLiteral("id_ref=43 and id=%1").arg(second)), QStringLiteral("1"));

    // The own lock counts like any other.
    ZrLockInfo info;
    ASSERT_TRUE(object.isLocked(43, &info));
    EXPECT_EQ(info.id, second);
    EXPECT_EQ(info.loginId, m_session);
    EXPECT_EQ(info.userId, 5);
    EXPECT_EQ(info.refId, 43);
    EXPECT_EQ(info.lockType, LockProject);
    // A default ZrDateTime stands for "not filled in", so a different packed value shows that the
    // time was read from the row.
    EXPECT_TRUE(info.lockTime.packedValue() != ZrDateTime().packedValue());
    ZrLockInfo untouched;
    // -1 marks the structure: when nothing is found, isLocked() has to leave it as the caller
    // passed it.
    untouched.id = -1;
    EXPECT_FALSE(object.isLocked(44, &untouched));
    EXPECT_EQ(untouched.id, -1);
    // A lock is found by record and type together, so the project lock on 43 is no filter lock on
    // 43. A null pointer is allowed when just the answer is wanted.
    EXPECT_FALSE(ZrLockObject(LockFilter).isLocked(43, nullptr)) << "another type";

    // Changing the type gives up the held lock, both its row and the remembered ids, because that
    // lock was taken under the old type.
    object.setLockType(LockFilter);
    EXPECT_EQ(object.lockId(), 0);
    EXPECT_EQ(object.refId(), 0);
    EXPECT_EQ(locks(QStringLiteral("1=1")), QStringLiteral("0"));

    // A login row that went is written again by the next lock.
    other(QStringLiteral("delete from sys_logins where id = %1;").arg(m_session));
    const int third = object.lock(44);
    EXPECT_GT(third, 0);
    EXPECT_EQ(value(QStringLiteral("select id_user from sys_logins where id = %1;").arg(m_session)), QStringLiteral("5"));
    // 2 is the stored number of LockFilter, the type set above; the first lock was written with 8
    // for LockProject.
    EXPECT_EQ(locks(QStringLiteral("id=%1 and locktype=2").arg(third)), QStringLiteral("1"));

    // Without a session object the locks without object do nothing.
    EXPECT_EQ(ZrLockObject::Lock(LockProject, 50), 0);
    EXPECT_FALSE(ZrLockObject::UnLock(LockProject));
}

TEST_F(ZrLockObjectTest, DestroyedObjectReleasesItsLock)
{
    {
        ZrLockObject object(LockTemplate);
        ASSERT_GT(object.lock(7), 0);
        EXPECT_EQ(locks(QStringLiteral("1=1")), QStringLiteral("1"));
    }
    // The end of the scope above ran the destructor, and no unlock() was called.
    EXPECT_EQ(locks(QStringLiteral("1=1")), QStringLiteral("0"));

    // Without a connection the destructor logs instead of throwing.
    auto *object = new ZrLockObject(LockTemplate);
    // Created with new so that the moment of destruction can be put after the disconnect.
    ASSERT_GT(object->lock(8), 0);
    DisconnectDatabaseData();
    delete object;
    // The connection's login row went with it, and its locks with the login.
    EXPECT_EQ(locks(QStringLiteral("id_ref=8")), QStringLiteral("0"));
    ZrLockObject again(LockTemplate);
    // This false comes from the missing connection and says nothing about record 8: a caller
    // cannot read it as "free" while disconnected.
    EXPECT_FALSE(again.isLocked(8, nullptr));
    EXPECT_EQ(again.lock(9), 0) << "no lock id without its row";
    // The failed attempt must leave no half-set state behind.
    EXPECT_EQ(again.lockId(), 0);
}

// A project this login locks is in use for everybody else, and may not be marked deleted.
TEST_F(ZrLockObjectTest, ProjectLockCountsForTheProjectUsage)
{
    other(QStringLiteral("insert into pj_project (id, number) values (20, '20');"));
    ZrLockObject object(LockProject);
    ASSERT_GT(object.lock(20), 0);
    // The second argument is the user whose own lock is disregarded. With 0 or 7 the lock of user
    // 5 counts, with 5 it does not.
    EXPECT_EQ(GetProjectUsageStatus(20, 0), ProjectInUse);
    EXPECT_EQ(GetProjectUsageStatus(20, 7), ProjectInUse);
    EXPECT_EQ(GetProjectUsageStatus(20, 5), ProjectNotInUse) << "the holder's own lock";
    object.unlock();
    EXPECT_EQ(GetProjectUsageStatus(20, 0), ProjectNotInUse);
}

TEST_F(ZrLockObjectTest, OnlyTheObjectThatLockedReleases)
{
    ZrLockObject original(LockProject);
    const int id = original.lock(42);
    ASSERT_GT(id, 0);
    {
        // Copying takes over the type and leaves the lock behind; otherwise two objects would
        // release the same row.
        ZrLockObject copy(original);
        EXPECT_EQ(copy.lockType(), LockProject);
        EXPECT_EQ(copy.lockId(), 0);
        EXPECT_EQ(copy.refId(), 0);
        // The copy still sees the lock, because isLocked() asks the table and not the object.
        EXPECT_TRUE(copy.isLocked(42, nullptr));
        // A copy's own lock is its own to release.
        const int copied = copy.lock(43);
        EXPECT_GT(copied, 0);
        EXPECT_NE(copied, id);
    }
    EXPECT_EQ(locks(QStringLiteral("id=%1").arg(id)), QStringLiteral("1")) << "a copy going leaves the lock";
    // The copy's destructor released the lock it had taken itself, on 43.
    EXPECT_EQ(locks(QStringLiteral("id_ref=43")), QStringLiteral("0"));
    EXPECT_EQ(original.lockId(), id);

    // Assigning releases the target's own lock and takes none.
    ZrLockObject second(LockFilter);
    const int secondId = second.lock(44);
    ASSERT_GT(secondId, 0);
    // The target held a filter lock on 44. It has to be released here, since afterwards the object
    // no longer knows its id.
    second = original;
    EXPECT_EQ(second.lockType(), LockProject);
    EXPECT_EQ(second.lockId(), 0);
    EXPECT_EQ(locks(QStringLiteral("id=%1").arg(secondId)), QStringLiteral("0"));
    // Neither assigning an object to itself nor unlocking one that holds nothing may touch the row
    // of "original".
    second = second;
    second.unlock();
    EXPECT_EQ(locks(QStringLiteral("id=%1").arg(id)), QStringLiteral("1"));

    original.unlock();
    EXPECT_EQ(locks(QStringLiteral("1=1")), QStringLiteral("0"));
}

TEST_F(ZrLockObjectTest, ManyRowsInChunks)
{
    ZrLockObject object(LockProject);
    // An empty list has to be answered with false, without building a query around an empty IN
    // list.
    EXPECT_FALSE(object.isLocked(QList<int>(), nullptr));
    QString sql;
    // Locks 100 to 106 on records 1 to 7.
    for (int i = 0; i < 7; ++i)
        sql += QStringLiteral("insert into sys_rowlocks (id, id_login, id_ref, locktype) values (%1, 900, %2, 8);").arg(100 + i).arg(i + 1);
    // Record 1999 lies far back in the long list below. Lock 201 is on record 2 again, but under
    // type 3, so a project lookup must not return it.
    sql += QStringLiteral("insert into sys_rowlocks (id, id_login, id_ref, locktype) values (200, 900, 1999, 8);"
                          "insert into sys_rowlocks (id, id_login, id_ref, locktype) values (201, 900, 2, 3);");
    other(sql);

    QList<int> ten;
    for (int i = 1; i <= 10; ++i)
        ten << i;
    // Keyed by the record, not by the lock. QMap keeps its keys sorted, so they can be compared
    // with a plain list.
    QMap<int, ZrLockInfo> infos;
    EXPECT_TRUE(object.isLocked(ten, &infos));
    EXPECT_EQ(infos.keys(), (QList<int> {1, 2, 3, 4, 5, 6, 7}));
    // Record 2 was written with i = 1, which gives lock 101; finding 201 here would mean the type
    // was ignored.
    EXPECT_EQ(infos.value(2).id, 101);
    EXPECT_EQ(infos.value(2).userId, 7);

    // A whole grid of 2,000 rows, past Firebird's limit of one IN list.
    QList<int> grid;
    for (int i = 1; i <= 2000; ++i)
        grid << i;
    // Emptied so that the results of the short list cannot be counted among those of the long one.
    infos.clear();
    EXPECT_TRUE(object.isLocked(grid, &infos));
    // The seven locks on 1 to 7 and the one on 1999, so the results of the separate queries are
    // joined and a later one does not replace an earlier one.
    EXPECT_EQ(infos.size(), 8);
    EXPECT_TRUE(infos.contains(1999));
    // Index 1990 holds the value 1991, so this asks for 1991 to 1995 and stops short of the locked
    // 1999.
    EXPECT_FALSE(object.isLocked(grid.mid(1990, 5), nullptr));
}

TEST_F(ZrLockObjectTest, NoticesForOneRow)
{
    ZrLockObject mine(LockProject);
    ASSERT_GT(mine.lock(42), 0);
    {
        // The driver answers modal notices and records them. Without it the call below would wait
        // for a user.
        ZrTest::ModalDriver driver("lock-self");
        ZrLockInfo info;
        EXPECT_TRUE(mine.isLockedNotify(42, &info));
        ASSERT_EQ(driver.notices.size(), 1);
        EXPECT_EQ(driver.notices[0].caption, QStringLiteral("Dataset locked"));
        EXPECT_EQ(driver.notices[0].description, QStringLiteral("The dataset is locked for editing by yourself."));
        EXPECT_EQ(info.id, mine.lockId());
        // Ignoring the own lock silences the notice but not the answer: the call still returns
        // true, and the count stays at 1.
        mine.setIgnoreSelfLock(true);
        EXPECT_TRUE(mine.isLockedNotify(42, nullptr));
        EXPECT_EQ(driver.notices.size(), 1);
        EXPECT_FALSE(mine.isLockedNotify(41, nullptr));
    }

    lockAsOther(300, 77, 8);
    ZrLockObject object(LockProject);
    {
        // One button text for each of the three calls below, in the order the notices appear.
        ZrTest::ModalDriver driver("lock-other", {QStringLiteral("Do not inform him"), QStringLiteral("Inform him now"),
                                           QStringLiteral("Inform him now")});
        EXPECT_TRUE(object.isLockedNotify(77, nullptr));
        ASSERT_EQ(driver.notices.size(), 1);
        // The user's name is escaped, while the <i> and <br/> of the notice itself remain markup.
        EXPECT_EQ(driver.notices[0].description,
                  QStringLiteral("The data set is currently locked for editing by the user <i>Ann &lt;&amp;&gt; Bob</i>. <br/>"
                                 "Do you want to inform him that you would like to edit the data set? <br/>"
                                 "You would be notified automatically when the data set has been released."));
        // Declining must leave no request behind.
        EXPECT_EQ(value(QStringLiteral("select count(*) from sys_rowlocks_unlockrequest;")), QStringLiteral("0"));

        EXPECT_TRUE(object.isLockedNotify(77, nullptr));
        // The request names the lock and the login that asks, which is how the holder can be told
        // who is waiting.
        EXPECT_EQ(value(QStringLiteral("select count(*) from sys_rowlocks_unlockrequest where id_rowlock = 300 and id_login = %1;")
                            .arg(m_session)),
                  QStringLiteral("1"));
        // A second request for a pending one writes nothing.
        EXPECT_TRUE(object.isLockedNotify(77, nullptr));
        // The third call still showed its notice and was answered with yes; what it left out is
        // the second row.
        EXPECT_EQ(driver.notices.size(), 3);
        EXPECT_EQ(value(QStringLiteral("select count(*) from sys_rowlocks_unlockrequest;")), QStringLiteral("1"));
    }

    // A holder without a user row is "Unknown".
    other(QStringLiteral("insert into sys_logins (id, id_user) values (901, 99);"
                         "insert into sys_rowlocks (id, id_login, id_ref, locktype) values (301, 901, 78, 8);"));
    // Login 901 points to user 99, who has no row in sys_users. A driver of its own starts
    // counting notices from 0.
    ZrTest::ModalDriver unknown("lock-unknown", {QStringLiteral("Do not inform him")});
    EXPECT_TRUE(object.isLockedNotify(78, nullptr));
    ASSERT_EQ(unknown.notices.size(), 1);
    EXPECT_TRUE(unknown.notices[0].description.contains(QStringLiteral("<i>Unknown</i>")));
}

TEST_F(ZrLockObjectTest, NoticeForManyRows)
{
    QString sql;
    // QString::arg() replaces all places of the lowest marker at once, so the first call fills
    // each %1 with the project's id and the second puts the lock's id, 101 to 107, into %2. The
    // project name contains < and > to check the escaping.
    for (int i = 1; i <= 7; ++i)
        sql += QStringLiteral("insert into pj_project (id, number, label, projectname) values (%1, 'P%1', 'L%1', 'N<%1>');"
                              "insert into sys_rowlocks (id, id_login, id_ref, locktype) values (%2, 900, %1, 8);")
                   .arg(i)
                   .arg(100 + i);
    other(sql);
    QList<int> ten;
    for (int i = 1; i <= 10; ++i)
        ten << i;
    ZrLockObject object(LockProject);
    // Two answers for two notices: the first call is declined, the second agreed to. The third
    // call must not show one.
    ZrTest::ModalDriver driver("lock-many", {QStringLiteral("Do not notify user(s)"), QStringLiteral("Notify user(s)")});
    QMap<int, ZrLockInfo> infos;
    EXPECT_TRUE(object.isLockedNotify(ten, &infos));
    // Ten records are asked for and seven are locked; the free ones 8 to 10 get no entry.
    EXPECT_EQ(infos.size(), 7);
    ASSERT_EQ(driver.notices.size(), 1);
    EXPECT_EQ(driver.notices[0].caption, QStringLiteral("Multiple rows locked"));
    // The notice is put together from lines ending in \r\n, so comparing line by line shows the
    // place of a difference.
    const QStringList lines = driver.notices[0].description.split(QStringLiteral("\r\n"));
    QStringList expected {QStringLiteral("7 of the selected entrys are locked from another user:"),
                          QStringLiteral("<h3>Ann &lt;&amp;&gt; Bob:</h3>"), QStringLiteral("<ul>")};
    // Five entries are listed at most and the rest is counted: 7 - 5 gives "2 more...". The names
    // are escaped here too, so N<1> appears as N&lt;1&gt;.
    for (int i = 1; i <= 5; ++i)
        expected << QStringLiteral("<li>") << QStringLiteral("P%1 / L%1 / N&lt;%1&gt;").arg(i) << QStringLiteral("</li>");
    expected << QStringLiteral("</ul>") << QStringLiteral("<h4>2 more...</h4>")
             << QStringLiteral("<p>Do you want to inform him that you would like to edit the data set? <br/>"
                               "You would be notified automatically when the data set has been released.</p>");
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(value(QStringLiteral("select count(*) from sys_rowlocks_unlockrequest;")), QStringLiteral("0"));

    // Agreeing asks for all seven, also those the notice left out.
    EXPECT_TRUE(object.isLockedNotify(ten, nullptr));
    // Counted by distinct lock, so several requests for one lock could not pass for seven.
    EXPECT_EQ(value(QStringLiteral("select count(distinct id_rowlock) from sys_rowlocks_unlockrequest;")), QStringLiteral("7"));

    // Nothing locked: no notice and an empty result.
    infos.insert(99, ZrLockInfo());
    EXPECT_FALSE(object.isLockedNotify(QList<int> {8, 9}, &infos));
    EXPECT_TRUE(infos.isEmpty());
    EXPECT_EQ(driver.notices.size(), 2);
}

TEST_F(ZrLockObjectTest, CalendarEntriesDescribedFromTodosFirst)
{
    // Type 6 covers two tables, so a calendar id alone does not say whether it is a to-do or an
    // event. Here 10 is a to-do and 20 an event, and both are locked by the other login.
    other(QStringLiteral("insert into prot_maingroups (id, name) values (1, 'Main');"
                         "insert into prot_subgroups (id, name) values (2, 'Sub');"
                         "insert into cal_todos (id, id_maingroup, id_subgroup, title, creationdate) values (10, 1, 2, 'Todo', '2026-03-04 05:06:00');"
                         "insert into cal_events (id, id_maingroup, id_subgroup, title, creationdate) values (20, 1, 2, 'Event', '2026-03-04 07:08:00');"
                         "insert into sys_rowlocks (id, id_login, id_ref, locktype) values (1, 900, 10, 6);"
                         "insert into sys_rowlocks (id, id_login, id_ref, locktype) values (2, 900, 20, 6);"));
    ZrLockObject object(LockCalendarEntry);
    ZrTest::ModalDriver driver("lock-calendar", {QStringLiteral("Do not notify user(s)"), QStringLiteral("Do not notify user(s)")});
    EXPECT_TRUE(object.isLockedNotify(QList<int> {10, 20}, nullptr));
    // Neither 20 nor 21 is a to-do, so the text has to come from the events. Just one of the two
    // is locked, yet the notice for several rows appears: the number of records asked for decides,
    // not the number locked.
    EXPECT_TRUE(object.isLockedNotify(QList<int> {20, 21}, nullptr));
    ASSERT_EQ(driver.notices.size(), 2);
    // The event has no to-do row: its item stays empty.
    EXPECT_TRUE(driver.notices[0].description.contains(
        QStringLiteral("<li>\r\nMain / Sub / Todo / 04.03.2026 05:06\r\n</li>\r\n<li>\r\n\r\n</li>\r\n</ul>")))
        << qPrintable(driver.notices[0].description);
    // As soon as one id is found among the to-dos, the events are not consulted, so the title of
    // event 20 must be missing.
    EXPECT_FALSE(driver.notices[0].description.contains(QStringLiteral("Event")));
    EXPECT_TRUE(driver.notices[1].description.contains(QStringLiteral("Main / Sub / Event / 04.03.2026 07:08")))
        << qPrintable(driver.notices[1].description);
}

TEST_F(ZrLockObjectTest, ModelIndexesLoseTheirLockedEntries)
{
    lockAsOther(1, 11, 8);
    lockAsOther(2, 13, 8);
    QStandardItemModel model;
    // Five rows, with the id 11 in the first and the last one; of these ids 11 and 13 are locked.
    for (int id : {11, 12, 13, 14, 11}) {
        auto *item = new QStandardItem(QString::number(id));
        item->setData(id, Qt::UserRole);
        model.appendRow(item);
    }
    ZrTest::ModalDriver driver("lock-indexes", {QStringLiteral("Do not notify user(s)"), QStringLiteral("Do not inform him")});
    // The call removes entries from this very list, so it has to be a variable of its own. The
    // locked ids 13 and 11 cost it one index each, rows 2 and 4, and three remain in their old
    // order.
    QList<QModelIndex> several {model.index(0, 0), model.index(1, 0), model.index(2, 0), model.index(3, 0), model.index(4, 0)};
    EXPECT_TRUE(ZrLockObject::isLockedNotify(several, Qt::UserRole, LockProject));
    // The last index of a repeated id is the one removed.
    EXPECT_EQ(several, (QList<QModelIndex> {model.index(0, 0), model.index(1, 0), model.index(3, 0)}));

    // A list with a single index leads to the notice for one row, whose button has a different
    // text; the driver's second answer matches that.
    QList<QModelIndex> one {model.index(2, 0)};
    EXPECT_TRUE(ZrLockObject::isLockedNotify(one, Qt::UserRole, LockProject));
    EXPECT_TRUE(one.isEmpty());
    QList<QModelIndex> free {model.index(1, 0)};
    // Nothing is locked, so the list keeps its index and no notice is shown.
    EXPECT_FALSE(ZrLockObject::isLockedNotify(free, Qt::UserRole, LockProject));
    EXPECT_EQ(free.size(), 1);
    QList<QModelIndex> none;
    EXPECT_FALSE(ZrLockObject::isLockedNotify(none, Qt::UserRole, LockProject));
    // Four calls, but the free row and the empty list asked nothing.
    EXPECT_EQ(driver.notices.size(), 2);
}

TEST_F(ZrLockObjectTest, ObjectNames)
{
    // Several tables use the same id 1, so the type has to pick the right one. Id 2 has no row in
    // the tables that the cases below ask for it.
    other(QStringLiteral("insert into kn_refkeynote (id, name) values (1, 'Key <1>');"
                         "insert into sql_filter (id, name) values (1, 'Filter 1');"
                         "insert into sys_templates (id, name) values (1, 'Tpl');"
                         "insert into pj_project (id, number, label, projectname) values (1, '0815', 'Lab', 'Name');"
                         "insert into pj_document (id, id_project, number) values (1, 1, 'D-1');"
                         "insert into prot_maingroups (id, name) values (1, 'Main');"
                         "insert into prot_subgroups (id, name) values (2, 'Sub');"
                         "insert into add_protocol (id, id_maingroup, id_subgroup, title, timecreated) values (1, 1, 2, 'Call', '2026-01-02 03:04:00');"
                         "insert into cal_events (id, id_maingroup, id_subgroup, title, creationdate) values (1, 1, 2, 'Meet', '2026-01-02 03:05:00');"));
    // Types 1 and 3 keep their label with an empty name when the row is missing, while 5, 6 and 8
    // turn into "Unknown object". Type 7 needs no row at all, and 9 and 0 have no description.
    // Type 4 adds the number of the project the document belongs to, and event 1 is described from
    // cal_events because there is no to-do with its id.
    struct Case
    {
        int type;
        int id;
        const char *expected;
    } cases[] = {
        {1, 1, "Document: <b>Key &lt;1&gt;</b>"},
        {1, 2, "Document: <b></b>"},
        {2, 1, "Filter: <b>Filter 1</b>"},
        {3, 1, "Template: <b>Tpl</b>"},
        {3, 2, "Template: <b></b>"},
        {4, 1, "Document: <b>D-1 Projekt: 0815</b>"},
        {5, 1, "History: <b>Main / Sub / Call / 02.01.2026 03:04</b>"},
        {5, 2, "Unknown object"},
        {6, 1, "Event: <b>Main / Sub / Meet / 02.01.2026 03:05</b>"},
        {6, 2, "Unknown object"},
        {7, 1, "Project setting"},
        {8, 1, "Project: <b>0815 / Lab / Name</b>"},
        {8, 2, "Unknown object"},
        {9, 1, "Unknown object"},
        {0, 1, "Unknown object"},
    };
    ZrGlobalLockObject *global = ZrGlobalLockObject::instance();
    // Type and id are printed with a failure, since the cases share one check and the text alone
    // would not tell them apart.
    for (const Case &c : cases)
        EXPECT_EQ(global->formatObjectName(static_cast<ZrLockTypes>(c.type), c.id), QString::fromUtf8(c.expected))
            << c.type << "/" << c.id;
}

TEST_F(ZrLockObjectTest, UnlockRequestAndRelease)
{
    other(QStringLiteral("insert into pj_project (id, number, label, projectname) values (42, '42', 'L', 'N');"));
    ZrLockObject mine(LockProject);
    ASSERT_GT(mine.lock(42), 0);
    // A second lock object that holds nothing: the request must not be shown once more because of
    // it.
    ZrLockObject idle(LockProject);

    ZrTest::ModalDriver driver("lock-request");
    // Another login asks for this program's lock; the request is shown once.
    other(QStringLiteral("insert into sys_rowlocks_unlockrequest (id, id_login, id_rowlock) values (101, 900, %1);").arg(mine.lockId()));
    // The request reaches this program as a database event, so the event loop has to run until the
    // notice is there.
    ASSERT_TRUE(ZrBaseTest::waitFor([&] { return driver.notices.size() == 1; }));
    EXPECT_EQ(driver.notices[0].caption, QStringLiteral("Data set lock"));
    EXPECT_EQ(driver.notices[0].description,
              QStringLiteral("The user <i>Ann &lt;&amp;&gt; Bob</i> wants to edit the following object:"
                             "<p>Project: <b>42 / L / N</b></p> He will be notified automatically, when you release this dataset."));
    // Nobody here holds lock 999999, so this request must stay silent. The next one is for the
    // held lock, and its notice proves that the events were handled.
    other(QStringLiteral("insert into sys_rowlocks_unlockrequest (id, id_login, id_rowlock) values (102, 900, 999999);"));
    other(QStringLiteral("insert into sys_rowlocks_unlockrequest (id, id_login, id_rowlock) values (103, 900, %1);").arg(mine.lockId()));
    ASSERT_TRUE(ZrBaseTest::waitFor([&] { return driver.notices.size() == 2; }));
    // Gives a notice for the unknown lock the chance to appear; it would disturb the counts
    // further down.
    QCoreApplication::processEvents();
    EXPECT_TRUE(driver.notices[1].description.contains(QStringLiteral("Project: <b>42 / L / N</b>")));

    // This program asks another login for its lock and hears when it goes.
    other(QStringLiteral("insert into sys_rowlocks (id, id_login, id_ref, locktype) values (500, 900, 42, 8);"));
    // This time the roles are reversed: login 900 holds the lock, and this program is registered
    // as waiting for its release.
    ZrGlobalLockObject::instance()->registerUnlockRequest(500);
    other(QStringLiteral("delete from sys_rowlocks where id = 500;"));
    ASSERT_TRUE(ZrBaseTest::waitFor([&] { return driver.notices.size() == 3; }));
    EXPECT_EQ(driver.notices[2].caption, QStringLiteral("Data set unlock"));
    EXPECT_EQ(driver.notices[2].description,
              QStringLiteral("The following object was freed by the user <i>Ann &lt;&amp;&gt; Bob</i>.<p>Project: <b>42 / L / N</b></p>"));
    // The request has served its purpose with the release and must not remain in the table.
    EXPECT_EQ(value(QStringLiteral("select count(*) from sys_rowlocks_unlockrequest where id_rowlock = 500;")), QStringLiteral("0"));
    // Waits for something that must not happen, so a passing test spends the full 1500 ms here.
    EXPECT_FALSE(ZrBaseTest::waitFor([&] { return driver.notices.size() > 3; }, 1500));
}

// The holder is a second program of the suite: the probe, logged in as user 7.
class ZrLockTwoPrograms : public ZrLockObjectTest
{
protected:
    void SetUp() override
    {
        ZrLockObjectTest::SetUp();
        if (HasFatalFailure())
            return;
        // Both programs need this project: the holder locks record 42, and the notices describe it
        // by its number, label and name.
        other(QStringLiteral("insert into pj_project (id, number, label, projectname) values (42, '42', 'L', 'N');"));
        ASSERT_TRUE(m_probe.prepareFor(m_databases));
    }

    void TearDown() override
    {
        // The holder has to be gone before the base class clears up, because it keeps its own
        // connection to the database. kill() does not wait for the end, so waitForFinished() must
        // follow. With no process started both calls have no effect.
        m_holder.kill();
        m_holder.waitForFinished(60000);
        ZrLockObjectTest::TearDown();
    }

    // Starts the holder; its login and lock id.
    void startHolder(bool hold)
    {
        QMap<QString, QString> variables {{QStringLiteral("ZR_PROBE_USER"), QStringLiteral("7")}};
        // Without this variable the holder is expected to give up its lock when asked; the test
        // that kills it sets the variable.
        if (hold)
            variables.insert(QStringLiteral("ZR_PROBE_HOLD"), QStringLiteral("1"));
        m_probe.start(m_holder, "lock", 1, variables);
        // "ready" is the sign that the lock is taken. Asking for it earlier could find the record
        // still free.
        ASSERT_TRUE(ZrBaseTest::ProbeProgram::waitForLine(m_holder, m_output, "ready"))
            << m_holder.readAllStandardError().constData();
        // The probe prints its facts as name=value lines; a missing one would become 0 through
        // toInt(), which the check on the lock catches.
        const QMap<QString, QString> said = ZrBaseTest::ProbeProgram::values(m_output);
        m_holderLogin = said.value(QStringLiteral("session")).toInt();
        m_holderLock = said.value(QStringLiteral("lock")).toInt();
        ASSERT_GT(m_holderLock, 0);
    }

    // Counts the requests waiting for one lock. The answer is text, hence the comparisons with "0"
    // and "1".
    QString requests(int lockId) const
    {
        return value(QStringLiteral("select count(*) from sys_rowlocks_unlockrequest where id_rowlock = %1;").arg(lockId));
    }

    ZrBaseTest::ProbeProgram m_probe;
    QProcess m_holder;
    QByteArray m_output;
    int m_holderLogin = 0;
    int m_holderLock = 0;
};

TEST_F(ZrLockTwoPrograms, HolderReleasesOnRequest)
{
    startHolder(false);
    // The ASSERTs in startHolder() leave that helper only, so each test has to stop by itself when
    // the holder did not come up.
    if (HasFatalFailure())
        return;
    ZrLockObject object(LockProject);
    // One answer is enough: the second notice just tells of the release and offers no choice.
    ZrTest::ModalDriver driver("lock-two-programs", {QStringLiteral("Inform him now")});
    ZrLockInfo info;
    EXPECT_TRUE(object.isLockedNotify(42, &info));
    EXPECT_EQ(info.userId, 7);
    EXPECT_EQ(info.loginId, m_holderLogin);
    ASSERT_EQ(driver.notices.size(), 1);
    EXPECT_TRUE(driver.notices[0].description.contains(QStringLiteral("<i>Ann &lt;&amp;&gt; Bob</i>")));

    // Printed by the holder once it has released; until then the record is still locked.
    ASSERT_TRUE(ZrBaseTest::ProbeProgram::waitForLine(m_holder, m_output, "unlocked"))
        << m_holder.readAllStandardError().constData();
    // The holder's side of the exchange: it sees the asker's name "Me", while the notices here
    // name Ann.
    EXPECT_EQ(ZrBaseTest::ProbeProgram::values(m_output).value(QStringLiteral("notice")),
              QStringLiteral("Data set lock|The user <i>Me</i> wants to edit the following object:<p>Project: <b>42 / L / "
                             "N</b></p> He will be notified automatically, when you release this dataset."));
    // On a timeout the number of remaining locks and the probe's output show whether the holder
    // kept its lock or the event got lost.
    ASSERT_TRUE(ZrBaseTest::waitFor([&] { return driver.notices.size() == 2; }))
        << qPrintable(locks(QStringLiteral("1=1"))) << " locks; probe: " << m_output.constData();
    EXPECT_EQ(driver.notices[1].caption, QStringLiteral("Data set unlock"));
    EXPECT_EQ(driver.notices[1].description,
              QStringLiteral("The following object was freed by the user <i>Ann &lt;&amp;&gt; Bob</i>.<p>Project: <b>42 / L / N</b></p>"));
    EXPECT_EQ(requests(m_holderLock), QStringLiteral("0"));
    // The release was real: the record can now be locked by this program.
    EXPECT_GT(object.lock(42), 0);
    // The holder saw the request once.
    EXPECT_FALSE(ZrBaseTest::ProbeProgram::waitForLine(m_holder, m_output, "nothing", 1500));
    EXPECT_EQ(m_output.count("notice="), 1);
}

// Two programs: the asker's lock object goes while its request is pending (its window closed);
// the holder is told and releases, the asker is told of the release and serves its next call.
TEST_F(ZrLockTwoPrograms, AskerWhoseObjectWentIsToldOfTheRelease)
{
    startHolder(false);
    if (HasFatalFailure())
        return;
    QProcess asker;
    QByteArray said;
    // The asker is a process of its own as well, logged in as user 5, so the request and the news
    // of the release both cross process borders.
    m_probe.start(asker, "ask", 1, {{QStringLiteral("ZR_PROBE_USER"), QStringLiteral("5")}});
    const bool served = ZrBaseTest::ProbeProgram::waitForLine(asker, said, "lock");
    const bool ended = asker.waitForFinished(60000);
    // Reading empties the channel, so the text is kept once for the messages of all the checks
    // below.
    const QByteArray errors = asker.readAllStandardError();
    ASSERT_TRUE(served) << "the asker said: " << said.constData() << "\n" << errors.constData();
    ASSERT_TRUE(ended) << errors.constData();
    EXPECT_EQ(asker.exitStatus(), QProcess::NormalExit) << errors.constData();
    EXPECT_EQ(asker.exitCode(), 0) << errors.constData();
    EXPECT_TRUE(said.contains("notice=Dataset locked\n")) << said.constData();
    // The line break pins the end of the caption, and the count makes sure the release is told
    // once and not repeated.
    EXPECT_EQ(said.count("notice=Data set unlock\n"), 1) << said.constData();
    // The asker printed the id of a lock it got after the release; 0 would mean that it was
    // refused.
    EXPECT_GT(ZrBaseTest::ProbeProgram::values(said).value(QStringLiteral("lock")).toInt(), 0)
        << said.constData();
    // The holder's output was buffered while the asker ran, so it can be read now even though the
    // line is older.
    EXPECT_TRUE(ZrBaseTest::ProbeProgram::waitForLine(m_holder, m_output, "unlocked"))
        << m_output.constData();
    EXPECT_EQ(requests(m_holderLock), QStringLiteral("0"));
}

TEST_F(ZrLockTwoPrograms, KilledHoldersLockGoesWithItsLogin)
{
    startHolder(true);
    if (HasFatalFailure())
        return;
    ZrGlobalLockObject *global = ZrGlobalLockObject::instance();
    global->registerUnlockRequest(m_holderLock);
    EXPECT_EQ(requests(m_holderLock), QStringLiteral("1"));
    // A killed process cannot clean up after itself: its login, lock and request rows stay in the
    // database until someone removes them.
    m_holder.kill();
    ASSERT_TRUE(m_holder.waitForFinished(60000));

    // What removing the dead session does: its login row goes, and with it lock and request.
    other(QStringLiteral("delete from sys_logins where id = %1;").arg(m_holderLogin));
    // Only the login was deleted, so lock and request disappear by way of the database's own
    // dependencies between the rows.
    EXPECT_EQ(locks(QStringLiteral("id = %1").arg(m_holderLock)), QStringLiteral("0"));
    EXPECT_EQ(requests(m_holderLock), QStringLiteral("0"));
    // The release event still arrives: the request is no longer pending, so a new one is written.
    EXPECT_TRUE(ZrBaseTest::waitFor([&] {
        // Tried again in each round because the call writes nothing while the old request counts
        // as pending. Between the rounds the event loop can deliver the release, and the next try
        // then leaves its row.
        global->registerUnlockRequest(m_holderLock);
        return requests(m_holderLock) == QStringLiteral("1");
    }));
    ZrLockObject object(LockProject);
    // With the dead holder's login removed, the record is free for the next one.
    EXPECT_FALSE(object.isLocked(42, nullptr));
    EXPECT_GT(object.lock(42), 0);
}

} // namespace
