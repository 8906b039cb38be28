/*
 * Checks the session list against a database: how rows turn from waiting to alive or timed out,
 * how inactive sessions are removed, and how repeated refreshes and failing pings are handled. The
 * fixture logs this process in as one session, and the tests add further logins as probe programs
 * or as bare table rows with no program to answer a ping. Loading, pings and change events arrive
 * through the event loop, so the tests wait on signals or row counts before they read a status.
 * Rows are looked up by session id and not by a fixed position.
 */
#include "ZrBaseTestSupport.h"

#include "ZrModelContract.h"
#include "ZrProbeProgram.h"
#include "ZrSessionList.h"
#include "ZrSessionListModel.h"
#include "ZrSqlConnections.h"
#include "ZrSqlException.h"
#include "ZrTableView.h"

#include <QItemSelectionModel>
#include <QSignalSpy>

#include <algorithm>

namespace {

class ZrSessionListTest : public ZrBaseTest::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A fatal failure in the base class only leaves its own SetUp, so it has to be asked for
        // here before the connection is used.
        if (HasFatalFailure())
            return;
        connectData();
        // This process's own login is one of the listed sessions, so the expected row counts below
        // include it.
        m_session = static_cast<ZrCorvellaDatabase *>(GetDatabaseData())->sessionId();
        other(QStringLiteral("insert into sys_users (id, name) values (5, 'Me');"
                             "insert into sys_users (id, name) values (7, 'Other');"));
    }

    // Reads from the list sessions() hands out and gives -1 if the session is not in it.
    static int status(const ZrSessionList &list, int sessionId)
    {
        for (const ZrSessionListItem &item : list.sessions()) {
            if (item.sessionId == sessionId)
                return item.status;
        }
        return -1;
    }

    // The result also serves as the row number in the table's model, so sessions() and the model
    // must keep the same order.
    static int rowOf(const ZrSessionList &list, int sessionId)
    {
        const QList<ZrSessionListItem> sessions = list.sessions();
        for (int i = 0; i < sessions.size(); ++i) {
            if (sessions[i].sessionId == sessionId)
                return i;
        }
        return -1;
    }

    // Replaces the selection by the rows of these sessions; an empty list just clears it. The ids
    // must be listed, since a row of -1 gives an invalid index that selects nothing.
    static void select(ZrSessionList &list, const QList<int> &sessionIds)
    {
        QItemSelectionModel *selection = list.tableView()->selectionModel();
        selection->clearSelection();
        for (int id : sessionIds)
            selection->select(list.tableView()->model()->index(rowOf(list, id), 1),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    int m_session = 0;
};

TEST_F(ZrSessionListTest, LiveSessionsGreenDeadOnesRed)
{
    ZrBaseTest::ProbeProgram probe;
    ASSERT_TRUE(probe.prepareFor(m_databases));
    QProcess live;
    QProcess killed;
    QByteArray liveOutput;
    QByteArray killedOutput;
    // Both probes log in as user 7. One stays to answer pings and the other is killed, so the
    // difference between them is only whether the program still runs.
    probe.start(live, "connect", 1, {{QStringLiteral("ZR_PROBE_USER"), QStringLiteral("7")}});
    probe.start(killed, "connect", 1, {{QStringLiteral("ZR_PROBE_USER"), QStringLiteral("7")}});
    ASSERT_TRUE(ZrBaseTest::ProbeProgram::waitForLine(live, liveOutput, "ready")) << live.readAllStandardError().constData();
    ASSERT_TRUE(ZrBaseTest::ProbeProgram::waitForLine(killed, killedOutput, "ready"));
    const int liveSession = ZrBaseTest::ProbeProgram::values(liveOutput).value(QStringLiteral("session")).toInt();
    const int killedSession = ZrBaseTest::ProbeProgram::values(killedOutput).value(QStringLiteral("session")).toInt();
    // The killed program cannot log out, so its login row stays behind as a dead session.
    killed.kill();
    ASSERT_TRUE(killed.waitForFinished(60000));

    ZrSessionList list;
    list.resize(600, 200);
    list.show();
    const auto contract = ZrTest::expectModelContract(list.tableView()->model());
    // The spy has to exist before the event loop runs, or a status update that finishes early
    // would be missed.
    QSignalSpy settled(&list, &ZrSessionList::statusUpdateFinished);
    // The three rows are this process, the live probe and the killed one.
    ASSERT_TRUE(ZrBaseTest::waitFor([&] { return list.sessions().size() == 3; }));
    // Read as soon as the rows are there, before the time-out: a session that has not answered yet
    // is waiting and shown in yellow.
    EXPECT_EQ(status(list, killedSession), ZrSessionListItem::Waiting);
    EXPECT_EQ(list.tableView()->model()->index(rowOf(list, killedSession), 0).data(Qt::BackgroundRole).value<QColor>(),
              QColor(255, 255, 0));
    ASSERT_TRUE(ZrBaseTest::waitFor([&] { return !settled.isEmpty(); }));
    EXPECT_EQ(status(list, m_session), ZrSessionListItem::Alive);
    EXPECT_EQ(status(list, liveSession), ZrSessionListItem::Alive);
    EXPECT_EQ(status(list, killedSession), ZrSessionListItem::TimedOut);
    QAbstractItemModel *model = list.tableView()->model();
    EXPECT_EQ(model->index(rowOf(list, killedSession), 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(model->index(rowOf(list, liveSession), 0).data(Qt::BackgroundRole).value<QColor>(), QColor(0, 255, 0));
    EXPECT_EQ(model->index(rowOf(list, liveSession), 1).data().toString(), QStringLiteral("Other"));
    EXPECT_EQ(model->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Network-address"));
    // The first column carries the status colour and has no heading, which the model reports as an
    // invalid value.
    EXPECT_FALSE(model->headerData(0, Qt::Horizontal).isValid());
    ZrBaseTest::screenshot(list, "session-list");

    // A pong name of three parts changes nothing.
    EXPECT_TRUE(QMetaObject::invokeMethod(model, "handlePongRespond", Q_ARG(QString, QStringLiteral("SessionPong_%1_1").arg(killedSession)),
                                          Q_ARG(int, 1)));
    EXPECT_EQ(status(list, killedSession), ZrSessionListItem::TimedOut);

    // Only red sessions may go: one green and one red selected is refused.
    select(list, {liveSession, killedSession});
    {
        // The driver has to be in place before the call, because the message box blocks until its
        // button is pressed.
        ZrTest::ModalDriver answer("session-list-alive", {QStringLiteral("OK")});
        list.removeSelectedSessions();
        ASSERT_EQ(answer.notices.size(), 1);
        EXPECT_EQ(answer.notices[0].caption, QStringLiteral("Session still alive"));
    }
    select(list, {});
    {
        ZrTest::ModalDriver answer("session-list-no-selection", {QStringLiteral("OK")});
        list.removeSelectedSessions();
        ASSERT_EQ(answer.notices.size(), 1);
        EXPECT_EQ(answer.notices[0].caption, QStringLiteral("No selection"));
    }
    // Neither the refused mixed selection nor the empty one may have deleted a login.
    EXPECT_EQ(m_databases.value(QStringLiteral("select count(*) from sys_logins;")), QStringLiteral("3"));

    // Removing the dead one reloads the list through the database's change event.
    select(list, {killedSession});
    {
        ZrTest::ModalDriver answer("session-list-remove", {QStringLiteral("Remove 1 inactive sessions")});
        list.removeSelectedSessions();
    }
    // The row is gone from the database when the call returns; the list follows later with the
    // change event, so it is waited for.
    EXPECT_EQ(m_databases.value(QStringLiteral("select count(*) from sys_logins where id = %1;").arg(killedSession)),
              QStringLiteral("0"));
    EXPECT_TRUE(ZrBaseTest::waitFor([&] { return list.sessions().size() == 2 && rowOf(list, killedSession) < 0; }));
    // The live probe has to run until here, as the list was expected to keep two sessions.
    live.kill();
    live.waitForFinished(60000);
}

TEST_F(ZrSessionListTest, RemovingThreeInactiveSessionsAsks)
{
    // No program stands behind these logins, so they can only time out. User 99 does not exist,
    // and session 902 must still be listed, with an empty user name.
    other(QStringLiteral("insert into sys_logins (id, id_user, program) values (900, 7, 'Gone');"
                         "insert into sys_logins (id, id_user, program) values (901, 7, 'Gone');"
                         "insert into sys_logins (id, id_user, program) values (902, 99, 'Gone');"));
    ZrSessionList list;
    QSignalSpy settled(&list, &ZrSessionList::statusUpdateFinished);
    // Three inserted logins and this process's own.
    ASSERT_TRUE(ZrBaseTest::waitFor([&] { return list.sessions().size() == 4; }));
    // Refreshing while the rows wait leaves none of the old timers behind.
    list.refreshSessions();
    ASSERT_TRUE(ZrBaseTest::waitFor([&] { return list.sessions().size() == 4 && !settled.isEmpty(); }))
        << list.sessions().size();
    EXPECT_EQ(status(list, 902), ZrSessionListItem::TimedOut);
    EXPECT_TRUE(list.sessions().at(rowOf(list, 902)).userName.isEmpty());

    select(list, {900, 901, 902});
    {
        // Cancelling must leave all four logins in the table; the same selection is then removed
        // by the second driver.
        ZrTest::ModalDriver answer("session-list-remove-three", {QStringLiteral("Cancel")});
        list.removeSelectedSessions();
        ASSERT_EQ(answer.notices.size(), 1);
        EXPECT_EQ(answer.notices[0].caption, QStringLiteral("Remove inactive sessions"));
        EXPECT_TRUE(answer.notices[0].description.startsWith(QStringLiteral("Do you want to remove 3 inactive sessions?\n")));
    }
    EXPECT_EQ(m_databases.value(QStringLiteral("select count(*) from sys_logins;")), QStringLiteral("4"));
    {
        ZrTest::ModalDriver answer("session-list-removed-three", {QStringLiteral("Remove 3 inactive sessions")});
        list.removeSelectedSessions();
    }
    EXPECT_EQ(m_databases.value(QStringLiteral("select count(*) from sys_logins;")), QStringLiteral("1"));
    EXPECT_TRUE(ZrBaseTest::waitFor([&] { return list.sessions().size() == 1; }));
    // This wait is meant to run out. Ten signals are allowed for the refreshes of this test;
    // timers left from replaced rows would push the number beyond that.
    EXPECT_FALSE(ZrBaseTest::waitFor([&] { return settled.size() > 10; }, 6000)) << "no timer of old rows fired";
}

TEST_F(ZrSessionListTest, TimeOutsMarkTheModelsRowsWhileACallerHoldsACopy)
{
    other(QStringLiteral("insert into sys_logins (id, id_user, program) values (900, 7, 'Gone');"));
    ZrSessionList list;
    QSignalSpy settled(&list, &ZrSessionList::statusUpdateFinished);
    ASSERT_TRUE(ZrBaseTest::waitFor([&] { return list.sessions().size() == 2; }));
    // A QList shares its data with its copies until one of them changes, so the copy makes the
    // model's next change separate its rows from these.
    const QList<ZrSessionListItem> held = list.sessions();
    QAbstractItemModel *model = list.tableView()->model();
    // A status change while the copy is held: the model's rows part from the copy.
    const QString pong = QStringLiteral("SessionPong_%1").arg(m_session);
    // The answer for this process's own session is delivered by hand, so the model changes a row
    // while the copy is surely held.
    EXPECT_TRUE(QMetaObject::invokeMethod(model, "handlePongRespond", Q_ARG(QString, pong),
                                          Q_ARG(int, 1)));
    ASSERT_TRUE(ZrBaseTest::waitFor([&] { return !settled.isEmpty(); }));
    // The time-out comes after the model's rows have parted from the copy. It must reach the rows
    // the model shows now, not those it had when the timer was started.
    EXPECT_EQ(status(list, 900), ZrSessionListItem::TimedOut);
    EXPECT_EQ(model->index(rowOf(list, 900), 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
    for (const ZrSessionListItem &item : held)
        EXPECT_EQ(item.status, ZrSessionListItem::Waiting) << "the copy stays as it was handed out";
}

TEST_F(ZrSessionListTest, AFailedPingAnnouncesNoRow)
{
    ZrSessionList list;
    QSignalSpy loaded(&list, &ZrSessionList::loadingFinished);
    // The first load has to be over, so that its rows do not disturb the counts taken below.
    ASSERT_TRUE(ZrBaseTest::waitFor([&] { return !loaded.isEmpty(); }));
    // Replaces the procedure for posting events with one that raises an exception for the ping of
    // session 950 and posts the others as usual. SET TERM changes the end mark, so the semicolons
    // inside the body do not cut the statement short.
    other(QStringLiteral("CREATE EXCEPTION ping_refused 'ping refused';\n"
                         "SET TERM ^ ;\n"
                         "ALTER PROCEDURE post_db_event (event_name VARCHAR(127)) AS BEGIN "
                         "IF (event_name = 'SessionPing_950') THEN EXCEPTION ping_refused; "
                         "POST_EVENT :event_name; END^\n"
                         "SET TERM ; ^\n"));
    QAbstractItemModel *model = list.tableView()->model();
    const auto contract = ZrTest::expectModelContract(model);
    const int before = model->rowCount();
    // Both signals are watched because an announced row that is not inserted would leave the views
    // waiting in the middle of a change.
    QSignalSpy announced(model, &QAbstractItemModel::rowsAboutToBeInserted);
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    // Builds a row of nine values as the model takes them: session id first, user id second,
    // program fourth and user name eighth.
    const auto fetched = [](int sessionId) {
        return ZrSqlRow() << ZrSqlVariant(sessionId) << ZrSqlVariant(7) << ZrSqlVariant()
                          << ZrSqlVariant(QStringLiteral("Gone")) << ZrSqlVariant() << ZrSqlVariant()
                          << ZrSqlVariant() << ZrSqlVariant(QStringLiteral("Other")) << ZrSqlVariant();
    };
    // A direct connection runs the slot inside this call, so its exception can reach the check.
    EXPECT_THROW(QMetaObject::invokeMethod(model, "appendRow", Qt::DirectConnection,
                                           Q_ARG(ZrSqlRow, fetched(950))),
                 ZrSqlException);
    EXPECT_EQ(model->rowCount(), before);
    EXPECT_EQ(announced.count(), 0);
    EXPECT_EQ(inserted.count(), 0);
    // The next row goes in whole.
    EXPECT_TRUE(QMetaObject::invokeMethod(model, "appendRow", Qt::DirectConnection,
                                          Q_ARG(ZrSqlRow, fetched(951))));
    EXPECT_EQ(model->rowCount(), before + 1);
    EXPECT_EQ(announced.count(), 1);
    EXPECT_EQ(inserted.count(), 1);
    // The new row goes to the end, so its number equals the row count before the insertion.
    EXPECT_EQ(rowOf(list, 951), before);
}

TEST_F(ZrSessionListTest, RefreshesInARowListEachSessionOnce)
{
    QString logins;
    // Forty logins, 900 to 939, give the first fetch enough rows to be still busy when the
    // refreshes follow.
    for (int id = 900; id < 940; ++id)
        logins += QStringLiteral("insert into sys_logins (id, id_user, program) values (%1, 7, 'Gone');\n").arg(id);
    other(logins);
    ZrSessionList list;
    QSignalSpy loaded(&list, &ZrSessionList::loadingFinished);
    // Both while the first fetch still delivers its rows.
    list.refreshSessions();
    list.refreshSessions();
    ASSERT_TRUE(ZrBaseTest::waitFor([&] { return !loaded.isEmpty(); }));
    // Lets an end signal that is still queued arrive, so that a second one would be counted below.
    QCoreApplication::processEvents();
    QList<int> ids;
    for (const ZrSessionListItem &item : list.sessions())
        ids.append(item.sessionId);
    // The order of the rows is not under test. Comparing the sorted ids finds missing sessions as
    // well as ones listed twice.
    std::sort(ids.begin(), ids.end());
    QList<int> expected {m_session};
    for (int id = 900; id < 940; ++id)
        expected.append(id);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(loaded.count(), 1) << "one end for the fetches that were replaced";
    // A later refresh fetches again.
    other(QStringLiteral("delete from sys_logins where id >= 920;"));
    list.refreshSessions();
    // The deletion also announces a change of the logins, which refreshes the list once more
    // whenever it arrives, also after this fetch has ended: wait for a fetch that lists the rest.
    EXPECT_TRUE(ZrBaseTest::waitFor([&] { return loaded.count() >= 2 && list.sessions().size() == 21; }))
        << list.sessions().size() << " sessions listed after " << loaded.count() << " fetches";
}

} // namespace
