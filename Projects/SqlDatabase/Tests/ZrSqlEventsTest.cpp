// Firebird event listeners of the threaded API against the fixture's loopback server: postings
// made by isql-fb reach the listener on the thread that owns it.

#include "ZrSqlDatabase.h"
#include "ZrSqlEvents.h"

#include "ZrDatabaseConnectionSettings.h"
#include "ZrTestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// One delivery of the signal. A count above 1 stands for several postings of the same name.
struct Arrival
{
    QString name;
    int count;
    // The thread the handler ran on, kept so that a test can compare it with the listener's own.
    QThread *thread;
};

// Records every eventRaised of a listener.
struct Recorder
{
    explicit Recorder(ZrSqlEvents &events)
    {
        // There is no context object, so the lambda runs directly on whichever thread emits the
        // signal, and currentThread() names that thread. It captures this, so the recorder must
        // stay at its address while signals can arrive.
        QObject::connect(&events, &ZrSqlEvents::eventRaised, [this](QString name, int count) {
            arrivals.push_back({name, count, QThread::currentThread()});
        });
    }
    int total(const QString &name) const
    {
        // Counts are added up instead of arrivals, because postings may come bundled: arrivals of
        // 1 and 3 for one name give 4, the same as four single ones.
        int sum = 0;
        for (const Arrival &arrival : arrivals)
            sum += arrival.name == name ? arrival.count : 0;
        return sum;
    }
    std::vector<Arrival> arrivals;
};

// Runs this thread's event loop until done() or the time is up.
void runEventsUntil(const std::function<bool()> &done, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before any event is processed, so one that already holds returns at
    // once. With a condition that stays false the call becomes a pause of fixed length which,
    // unlike a sleep, still delivers queued signals.
    while (!done() && clock.elapsed() < milliseconds) {
        QEventLoop loop;
        // Each round lasts about 20 ms, which bounds how late a fulfilled condition or the end of
        // the time is noticed.
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

class ZrSqlEventsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(ZrTest::firebirdServer(m_server, &error)) << qPrintable(error);
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("events.fdb"));
        ASSERT_TRUE(ZrTest::createTestDatabase(m_path, &m_server, &error)) << qPrintable(error);
        m_database = std::make_unique<ZrSqlDatabase>(
            ZrDatabaseConnectionSettings(m_server.hostAndPort(), m_path, m_server.user, m_server.password,
                                         QStringLiteral("UTF8"), QString(), QString(), QString()),
            true);
    }

    // Closes the connection while the application object and the temporary folder still exist. If
    // SetUp stopped early the pointer is null and the reset does nothing.
    void TearDown() override { m_database.reset(); }

    // Posts every name once, each in a transaction of its own, and commits.
    void post(const QStringList &names)
    {
        // The terminator is switched to ^ so that the semicolon inside each EXECUTE BLOCK does not
        // end the statement. Path, user and password go in as quoted SQL literals.
        QString script = QStringLiteral("SET NAMES UTF8;\nCONNECT %1 USER %2 PASSWORD %3;\nSET TERM ^ ;\n")
                             .arg(ZrTest::sqlLiteral(m_server.connectionString(m_path)),
                                  ZrTest::sqlLiteral(m_server.user), ZrTest::sqlLiteral(m_server.password));
        // Firebird delivers events at commit, so a name listed three times is posted by three
        // separate commits.
        for (const QString &name : names)
            script += QStringLiteral("EXECUTE BLOCK AS BEGIN POST_EVENT %1; END^\nCOMMIT^\n")
                          .arg(ZrTest::sqlLiteral(name));
        QString output;
        // The -b option makes isql stop at the first error and return a non-zero code. A failed
        // ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(ZrTest::runFirebirdTool(ZrTest::isqlProgram(), {QStringLiteral("-q"), QStringLiteral("-b")},
                                          script.toUtf8(), &output),
                  0)
            << qPrintable(output);
    }

    // QCoreApplication keeps references to argc and argv, so these three members have to be
    // declared before it and thereby outlive it.
    int m_argc = 1;
    char m_name[16] = "eventstest";
    char *m_argv[2] = {m_name, nullptr};
    QCoreApplication m_application{m_argc, m_argv};
    ZrTest::FirebirdServer m_server;
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<ZrSqlDatabase> m_database;
};

} // namespace

TEST_F(ZrSqlEventsTest, PostingOfIsqlReachesTheListenerOnItsOwnThread)
{
    ZrSqlEvents events(*m_database, nullptr);
    Recorder recorder(events);
    events.add(QStringLiteral("zr_order_saved"));
    events.add(QStringLiteral("zr_never_posted"));
    QStringList names;
    events.list(names);  // blocking: the queued adds have run when it returns
    // No order is promised for the list, so it is sorted before the comparison.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("zr_never_posted"), QStringLiteral("zr_order_saved")}));

    // The second name was not added to the listener and goes along to show that foreign postings
    // are not reported.
    post({QStringLiteral("zr_order_saved"), QStringLiteral("zr_unregistered")});
    runEventsUntil([&] { return recorder.total(QStringLiteral("zr_order_saved")) >= 1; }, 10000);
    ASSERT_FALSE(recorder.arrivals.empty());
    EXPECT_EQ(recorder.arrivals[0].name, QStringLiteral("zr_order_saved"));
    EXPECT_EQ(recorder.arrivals[0].count, 1);
    // The listener was created on the application's thread, so the handler has to run there and
    // not on the connection's worker.
    EXPECT_EQ(recorder.arrivals[0].thread, QCoreApplication::instance()->thread());

    // Several postings between two dispatches add up to their number.
    post({QStringLiteral("zr_order_saved"), QStringLiteral("zr_order_saved"), QStringLiteral("zr_order_saved")});
    runEventsUntil([&] { return recorder.total(QStringLiteral("zr_order_saved")) >= 4; }, 10000);
    // The wait above ends as soon as 1 + 3 = 4 is reached. The extra half second lets a surplus
    // delivery arrive, so that the exact comparison means something.
    runEventsUntil([] { return false; }, 500);
    EXPECT_EQ(recorder.total(QStringLiteral("zr_order_saved")), 4);
    EXPECT_EQ(recorder.total(QStringLiteral("zr_never_posted")), 0);
    EXPECT_EQ(recorder.total(QStringLiteral("zr_unregistered")), 0);
}

TEST_F(ZrSqlEventsTest, UnboundListenerIgnoresEverythingUntilInit)
{
    ZrSqlEvents events(nullptr);
    Recorder recorder(events);
    events.add(QStringLiteral("zr_early"));
    events.drop(QStringLiteral("zr_early"));
    events.clear();
    events.dispatch();
    // The list starts with an entry so that two things can be told apart: an unbound listener
    // leaves it alone, and a bound one appends to it.
    QStringList names{QStringLiteral("kept")};
    events.list(names);
    EXPECT_EQ(names, QStringList{QStringLiteral("kept")});

    events.init(*m_database);
    events.add(QStringLiteral("zr_late"));
    events.list(names);
    // Appended, not replaced; the name added before init was never registered.
    EXPECT_EQ(names, (QStringList{QStringLiteral("kept"), QStringLiteral("zr_late")}));

    // zr_early is committed first, so its event is older than the one the test waits for.
    post({QStringLiteral("zr_early"), QStringLiteral("zr_late")});
    runEventsUntil([&] { return recorder.total(QStringLiteral("zr_late")) >= 1; }, 10000);
    EXPECT_EQ(recorder.total(QStringLiteral("zr_late")), 1);
    EXPECT_EQ(recorder.total(QStringLiteral("zr_early")), 0);
}

TEST_F(ZrSqlEventsTest, DropAndClearStopDelivery)
{
    ZrSqlEvents events(*m_database, nullptr);
    Recorder recorder(events);
    for (const char *name : {"zr_a", "zr_b", "zr_c"})
        events.add(QString::fromLatin1(name));
    events.drop(QStringLiteral("zr_a"));
    QStringList names;
    // The blocking call also waits for the queued adds and the drop, so the posting below meets
    // the final set of names.
    events.list(names);
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("zr_b"), QStringLiteral("zr_c")}));

    post({QStringLiteral("zr_a"), QStringLiteral("zr_b")});
    runEventsUntil([&] { return recorder.total(QStringLiteral("zr_b")) >= 1; }, 10000);
    runEventsUntil([] { return false; }, 500);
    EXPECT_EQ(recorder.total(QStringLiteral("zr_a")), 0);
    EXPECT_EQ(recorder.total(QStringLiteral("zr_b")), 1);

    events.clear();
    names.clear();
    events.list(names);
    EXPECT_TRUE(names.isEmpty());
    post({QStringLiteral("zr_c")});
    // No arrival is expected, so there is no condition to wait for, only a fixed time. zr_c was
    // not posted before, so an arrival could only come from this posting.
    runEventsUntil([] { return false; }, 800);
    EXPECT_EQ(recorder.total(QStringLiteral("zr_c")), 0);
}

TEST_F(ZrSqlEventsTest, NameOutsideLatin1IsRegisteredInTheCharacterSetAndReportedAsLatin1)
{
    const QString name = QStringLiteral("zr_\u03a9_\u00fc");
    ZrSqlEvents events(*m_database, nullptr);
    Recorder recorder(events);
    events.add(name);
    QStringList names;
    events.list(names);
    EXPECT_EQ(names, QStringList{name});

    post({name});
    // Each UTF-8 byte is read as one Latin-1 character. The name has 6 characters, of which the
    // omega and the u umlaut take two bytes each, so the reported name has 8. list() above still
    // gives the original.
    const QString reported = QString::fromLatin1(name.toUtf8());
    runEventsUntil([&] { return !recorder.arrivals.empty(); }, 10000);
    ASSERT_EQ(recorder.arrivals.size(), 1u);
    EXPECT_EQ(recorder.arrivals[0].name, reported);
}

TEST_F(ZrSqlEventsTest, DestroyedListenerReceivesNothingAndOthersGoOn)
{
    ZrSqlEvents survivor(*m_database, nullptr);
    Recorder survivorRecorder(survivor);
    survivor.add(QStringLiteral("zr_shared"));
    auto doomed = std::make_unique<ZrSqlEvents>(*m_database, nullptr);
    Recorder doomedRecorder(*doomed);
    doomed->add(QStringLiteral("zr_shared"));
    QStringList names;
    // Blocks until the add has run, so the listener is really registered when it is destroyed.
    doomed->list(names);
    doomed.reset();  // releases its event object on the worker before it returns

    post({QStringLiteral("zr_shared")});
    runEventsUntil([&] { return survivorRecorder.total(QStringLiteral("zr_shared")) >= 1; }, 10000);
    // The survivor's arrival alone does not show that the other recorder stays empty; a late
    // delivery gets this time to appear.
    runEventsUntil([] { return false; }, 300);
    EXPECT_EQ(survivorRecorder.total(QStringLiteral("zr_shared")), 1);
    EXPECT_TRUE(doomedRecorder.arrivals.empty());
}
