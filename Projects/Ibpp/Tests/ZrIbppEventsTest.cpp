/*
 * Tests database events from registration to handler call, and the ways a listener can end. Names
 * are added to an events object, other connections or isql post them, and Dispatch calls the
 * handler for what has arrived. Because delivery takes time, the tests dispatch repeatedly within
 * a time limit, and go on for a while where nothing more may come. The later tests change names
 * while notifications are under way, detach or end the attachment in many orders, and leave a
 * listener alive until the program exits.
 */
#include "ZrIbppTestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <thread>

#include <unistd.h>

using namespace ZrIbppTest;

namespace {

// One call of the handler. The count can cover several posts, so the number of arrivals and the
// number of posts may differ.
struct Arrival
{
    std::string name;
    int count;
    std::thread::id thread;
};

// Appends without a lock, which is right only because the handler runs on the thread that calls
// Dispatch. It is registered by pointer, so it must outlive the events object; the tests declare
// it first, and it is destroyed last.
class Recorder : public IBPP::EventInterface
{
public:
    void ibppEventHandler(IBPP::Events, const std::string &name, int count) override
    {
        arrivals.push_back({name, count, std::this_thread::get_id()});
    }
    std::vector<Arrival> arrivals;
};

// Dispatches until something arrived or the time is up.
void dispatchFor(IBPP::Events &events, Recorder &recorder, int milliseconds, bool untilArrival = true)
{
    QElapsedTimer timer;
    timer.start();
    // With untilArrival false the loop uses its full time, which is how a test shows that nothing
    // more comes.
    while (timer.elapsed() < milliseconds) {
        events->Dispatch();
        // Earlier arrivals count as well: unless the recorder is cleared first, this returns after
        // a single Dispatch.
        if (untilArrival && !recorder.arrivals.empty())
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Runs each block in a transaction of its own, through isql-fb on the server.
void postWithIsql(const TestDatabase &db, const QStringList &blocks)
{
    const ZrTest::FirebirdServer &server = db.server();
    // The blocks contain semicolons, so isql needs another terminator to tell where a statement
    // ends. CONNECT comes before SET TERM and still ends with a semicolon.
    QString script = QStringLiteral("CONNECT %1 USER %2 PASSWORD %3;\nSET TERM ^ ;\n")
                         .arg(ZrTest::sqlLiteral(server.connectionString(db.path())),
                              ZrTest::sqlLiteral(server.user), ZrTest::sqlLiteral(server.password));
    // The commit after each block matters twice: it separates the transactions, and Firebird
    // delivers posts only at commit.
    for (const QString &block : blocks)
        script += block + QStringLiteral("^\nCOMMIT^\n");
    QString output;
    // With -b isql stops at the first error and returns a nonzero code, so a broken script shows
    // up here with its output.
    ASSERT_EQ(ZrTest::runFirebirdTool(ZrTest::isqlProgram(), {QStringLiteral("-q"), QStringLiteral("-b")},
                                      script.toUtf8(), &output),
              0)
        << qPrintable(output);
}

} // namespace

TEST(ZrIbppEvents, PostsOfIsqlReachTheHandlerOnTheDispatchingThread)
{
    TestDatabase db(Access::Server);
    ZR_ASSERT_DATABASE(db);
    Recorder recorder;
    IBPP::Events events = IBPP::EventsFactory(db.database());
    events->Add("zr_test_event", &recorder);
    events->Add("zr_other_event", &recorder);
    // Registering alone delivers nothing.
    dispatchFor(events, recorder, 500, false);
    EXPECT_TRUE(recorder.arrivals.empty());

    // Both posts stand in one block and so in one transaction, which is what makes them arrive
    // together.
    postWithIsql(db, {QStringLiteral("EXECUTE BLOCK AS BEGIN POST_EVENT 'zr_test_event'; "
                                    "POST_EVENT 'zr_test_event'; END")});
    dispatchFor(events, recorder, 5000);
    ASSERT_EQ(recorder.arrivals.size(), 1u);
    EXPECT_EQ(recorder.arrivals[0].name, "zr_test_event");
    // Two posts of one name in one transaction arrive as one call, counting both posts.
    EXPECT_EQ(recorder.arrivals[0].count, 2);
    // The handler must have run inside Dispatch on this thread, not on a thread of the client
    // library.
    EXPECT_EQ(recorder.arrivals[0].thread, std::this_thread::get_id());

    // Posts of separate transactions add up.
    recorder.arrivals.clear();
    postWithIsql(db, {QStringLiteral("EXECUTE BLOCK AS BEGIN POST_EVENT 'zr_other_event'; END"),
                      QStringLiteral("EXECUTE BLOCK AS BEGIN POST_EVENT 'zr_other_event'; END")});
    dispatchFor(events, recorder, 5000);
    // The first call returns at the first arrival. The two transactions may be reported in one
    // call or in two, so this one collects a possible second, and the test adds up the counts.
    dispatchFor(events, recorder, 300, false);
    int total = 0;
    for (const Arrival &arrival : recorder.arrivals) {
        EXPECT_EQ(arrival.name, "zr_other_event");
        total += arrival.count;
    }
    EXPECT_EQ(total, 2);
}

TEST(ZrIbppEvents, PostArrivesOnlyAfterCommit)
{
    TestDatabase db(Access::Server);
    ZR_ASSERT_DATABASE(db);
    Recorder recorder;
    IBPP::Events events = IBPP::EventsFactory(db.database());
    events->Add("zr_commit_event", &recorder);

    // Posts over a connection of its own, whose transaction the test can hold open.
    IBPP::Database poster = db.connect();
    IBPP::Transaction transaction = IBPP::TransactionFactory(poster);
    transaction->Start();
    IBPP::Statement statement = IBPP::StatementFactory(poster, transaction);
    statement->Execute("EXECUTE BLOCK AS BEGIN POST_EVENT 'zr_commit_event'; END");
    // Waits the whole 500 ms if nothing comes, which is the expected outcome while the transaction
    // is open.
    dispatchFor(events, recorder, 500);
    EXPECT_TRUE(recorder.arrivals.empty());

    transaction->Commit();
    dispatchFor(events, recorder, 5000);
    ASSERT_EQ(recorder.arrivals.size(), 1u);
    EXPECT_EQ(recorder.arrivals[0].name, "zr_commit_event");
    EXPECT_EQ(recorder.arrivals[0].count, 1);
}

TEST(ZrIbppEvents, ListDropAndClearChangeTheRegisteredNames)
{
    TestDatabase db(Access::Server);
    ZR_ASSERT_DATABASE(db);
    Recorder recorder;
    IBPP::Events events = IBPP::EventsFactory(db.database());
    events->Add("first", &recorder);
    events->Add("second", &recorder);
    // A name can be registered only once, and an empty one not at all. The list below shows that
    // the refused calls left nothing behind.
    EXPECT_THROW(events->Add("first", &recorder), IBPP::LogicException);
    EXPECT_THROW(events->Add("", &recorder), IBPP::LogicException);
    std::vector<std::string> names;
    events->List(names);
    EXPECT_EQ(names, (std::vector<std::string>{"first", "second"}));

    events->Drop("first");
    // Both names are posted in one transaction, so when the second arrives, the dropped first one
    // had the same chance to.
    postWithIsql(db, {QStringLiteral("EXECUTE BLOCK AS BEGIN POST_EVENT 'first'; POST_EVENT 'second'; END")});
    dispatchFor(events, recorder, 5000);
    // Goes on after the first arrival, so a late call for the dropped name would still be seen.
    dispatchFor(events, recorder, 300, false);
    ASSERT_EQ(recorder.arrivals.size(), 1u);
    EXPECT_EQ(recorder.arrivals[0].name, "second");

    events->Clear();
    // The vector still holds two names from the call above; List has to empty it.
    events->List(names);
    EXPECT_TRUE(names.empty());
    // Without this the old arrival would end dispatchFor at once and fail the check below.
    recorder.arrivals.clear();
    postWithIsql(db, {QStringLiteral("EXECUTE BLOCK AS BEGIN POST_EVENT 'second'; END")});
    dispatchFor(events, recorder, 500);
    EXPECT_TRUE(recorder.arrivals.empty());
}

// Each change of the names cancels the request before it; a notification of a cancelled request
// that is still on its way names other events and must not count for the new ones.
TEST(ZrIbppEvents, NamesChangedWhileNotificationsArriveRaiseNothing)
{
    TestDatabase db(Access::Server);
    ZR_ASSERT_DATABASE(db);
    Recorder recorder;
    IBPP::Events events = IBPP::EventsFactory(db.database());
    // Adds 60 names and mixes in other steps at different intervals, so that requests are
    // cancelled at varying points of their delivery.
    for (int round = 0; round < 60; ++round) {
        events->Add("zr_name_" + std::to_string(round), &recorder);
        if (round % 3 == 0)
            events->Dispatch();
        // Round 4 drops name 2, round 9 drops name 7, and so on up to round 59. Each dropped name
        // exists and is dropped once, and name 0 is never touched.
        if (round % 5 == 4)
            events->Drop("zr_name_" + std::to_string(round - 2));
        if (round % 7 == 6)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    dispatchFor(events, recorder, 1500, false);
    // Nothing has been posted yet, so any arrival is false. The message reads arrivals[0] only
    // when the check fails, and then there is one.
    ASSERT_TRUE(recorder.arrivals.empty()) << recorder.arrivals.size() << " arrivals, the first for "
                                           << recorder.arrivals[0].name;

    // Name 0 has been through every change of the list, so its count must have been carried along
    // correctly to give exactly 1.
    postWithIsql(db, {QStringLiteral("EXECUTE BLOCK AS BEGIN POST_EVENT 'zr_name_0'; END")});
    dispatchFor(events, recorder, 20000);
    dispatchFor(events, recorder, 300, false);
    ASSERT_EQ(recorder.arrivals.size(), 1u);
    EXPECT_EQ(recorder.arrivals[0].name, "zr_name_0");
    EXPECT_EQ(recorder.arrivals[0].count, 1);
}

// The answer that tells a new name's starting count can be delivered after a post that another
// connection makes right after the name was added: that post is still raised.
TEST(ZrIbppEvents, PostRightAfterAddingANameIsRaised)
{
    TestDatabase db(Access::Server);
    ZR_ASSERT_DATABASE(db);
    Recorder recorder;
    IBPP::Events events = IBPP::EventsFactory(db.database());
    IBPP::Database poster = db.connect();
    constexpr int rounds = 20;
    for (int round = 0; round < rounds; ++round) {
        const std::string name = "zr_at_once_" + std::to_string(round);
        // No Dispatch runs between the rounds, so answers and posts pile up until the loop below.
        events->Add(name, &recorder);
        IBPP::Transaction transaction = IBPP::TransactionFactory(poster);
        transaction->Start();
        IBPP::Statement statement = IBPP::StatementFactory(poster, transaction);
        statement->Execute("EXECUTE BLOCK AS BEGIN POST_EVENT '" + name + "'; END");
        transaction->Commit();
    }
    QElapsedTimer timer;
    timer.start();
    // A loop of its own, because dispatchFor would stop at the first arrival. This one waits for
    // all 20, or at most 30 seconds.
    while (recorder.arrivals.size() < size_t(rounds) && timer.elapsed() < 30000) {
        events->Dispatch();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Leaves time for a post that is wrongly raised twice, which the sums below would show.
    dispatchFor(events, recorder, 300, false);
    std::map<std::string, int> raised;
    for (const Arrival &arrival : recorder.arrivals)
        raised[arrival.name] += arrival.count;
    // Indexing the map gives 0 for a name that never came, so a lost post fails here as clearly as
    // a doubled one.
    for (int round = 0; round < rounds; ++round)
        EXPECT_EQ(raised["zr_at_once_" + std::to_string(round)], 1) << "round " << round;
}

// An events object outlives every order of ending: the attachment detached, re-made or ended by
// the server, the request answered but not dispatched, names dropped or cleared. It then goes
// without touching a gone attachment, and the attachment still serves a new listener.
TEST(ZrIbppEvents, EveryOrderOfDetachCancelAndDestroyIsSafe)
{
    TestDatabase db(Access::Server);
    ZR_ASSERT_DATABASE(db);
    // Posts and kills from outside, so it must stay attached while the tested connection comes and
    // goes.
    IBPP::Database other = db.connect();
    const auto post = [&](const std::string &name) {
        execute(other, "EXECUTE BLOCK AS BEGIN POST_EVENT '" + name + "'; END");
    };
    // Deleting a row of this monitoring table makes Firebird end that attachment. The condition
    // spares only the connection that runs the statement.
    const auto killMine = [&] {
        execute(other, "DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION");
    };
    // One way of ending: a label for the failure messages and the steps to take while the listener
    // is registered.
    struct Order
    {
        const char *name;
        std::function<void(IBPP::Events &)> steps;
    };
    // The steps run one after another on the same database object, so each entry has to leave it
    // connected for the next.
    const std::vector<Order> orders {
        {"destroyed while its request is pending", [](IBPP::Events &) {}},
        {"destroyed after an answer it never dispatched",
         [&](IBPP::Events &) {
             post("zr_order");
             // Gives the answer time to reach the client, where it stays undispatched when the
             // object is destroyed.
             std::this_thread::sleep_for(std::chrono::milliseconds(200));
         }},
        {"detached, then dispatched, cleared and destroyed",
         [&](IBPP::Events &events) {
             db.database()->Disconnect();
             // Dispatch and Clear must return quietly on a detached attachment, since an exception
             // would fail the test. Drop, tried in a later entry, has to throw instead.
             events->Dispatch();
             events->Clear();
             db.database()->Connect();
         }},
        {"detached and attached again, destroyed without a dispatch",
         [&](IBPP::Events &) {
             // The object's request belonged to the old attachment and must not be cancelled on
             // the new one.
             db.database()->Disconnect();
             db.database()->Connect();
         }},
        {"detached, a name dropped on the detached attachment",
         [&](IBPP::Events &events) {
             db.database()->Disconnect();
             EXPECT_THROW(events->Drop("zr_order"), IBPP::LogicException);
             db.database()->Connect();
         }},
        {"its attachment ended by the server",
         [&](IBPP::Events &events) {
             killMine();
             // The client has not been told that its attachment is gone, so the calls reach for it
             // and fail. The kind of exception is left open.
             EXPECT_ANY_THROW(events->Dispatch());
             EXPECT_ANY_THROW(events->Drop("zr_order"));
             // Disconnect must work on the dead attachment as well, or the object could not
             // connect again.
             db.database()->Disconnect();
             db.database()->Connect();
         }},
        {"a second object on the attachment goes first",
         [&](IBPP::Events &events) {
             Recorder recorder;
             IBPP::Events second = IBPP::EventsFactory(db.database());
             second->Add("zr_second", &recorder);
             post("zr_second");
             // Releases the only reference, so the second object goes while its post may still be
             // on the way, and before its recorder does.
             second = IBPP::Events();
             post("zr_order");
             // The first object must still work after the other one on its attachment has gone.
             events->Dispatch();
         }},
    };
    for (const Order &order : orders) {
        SCOPED_TRACE(order.name);
        {
            // The inner block destroys the listener at its closing brace, so the checks after it
            // see the attachment as the listener left it.
            Recorder recorder;
            IBPP::Events events = IBPP::EventsFactory(db.database());
            events->Add("zr_order", &recorder);
            events->Add("zr_other", &recorder);
            order.steps(events);
        }
        // Stops here if an order left the database detached, since the new listener below needs
        // it.
        ASSERT_TRUE(db.database()->Connected());
        Recorder recorder;
        IBPP::Events after = IBPP::EventsFactory(db.database());
        after->Add("zr_after", &recorder);
        post("zr_after");
        dispatchFor(after, recorder, 10000);
        // Exactly one arrival: what was posted for the old names must not reach the new listener.
        ASSERT_EQ(recorder.arrivals.size(), 1u);
        EXPECT_EQ(recorder.arrivals[0].name, "zr_after");
    }
}

namespace {

// What a program may still hold when it ends: events of an attachment that is never closed.
// Destroyed after the client library's statics, it asks for one more name first: refused.
struct Leftover
{
    // The body runs before the members are destroyed, so events can still be used here. Only a
    // LogicException from Add lets the exit go on; if Add succeeds, the process ends at once with
    // code 7.
    ~Leftover()
    {
        try {
            events->Add("zr_late", &recorder);
        } catch (const IBPP::LogicException &) {
            return;
        }
        ::_exit(7);
    }

    Recorder recorder;
    // Points to a handle made with new and never deleted, which keeps its attachment open to the
    // very end.
    IBPP::Database *database = nullptr;
    // Declared after the recorder and therefore destroyed before it, as the registered pointer
    // requires.
    IBPP::Events events;
};

} // namespace

// Events still listening at exit, used and destroyed after the client library's own statics
// went, make no call into the library: the program ends with its own code.
TEST(ZrIbppEventsDeathTest, EventsLeftAtExitEndAfterTheClientLibraryWithoutCallingIt)
{
    // In this style the child process starts the test program afresh instead of going on from a
    // copy of the running one, so the library's state does not come from earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Statics are destroyed in reverse order of construction, so the leftover made before the
    // library loads goes after it. The exit code tells what happened: 2 when the library could not
    // be unloaded, 3 without a database, 7 when the late Add was accepted, and 6 as expected. The
    // block removes the database folder itself, because std::exit does not destroy local objects
    // such as db.
    EXPECT_EXIT(
        {
            // Made before the library is loaded: destroyed after the library's statics.
            static Leftover leftover;
            if (!IBPP::UnloadClientLibrary())
                ::_exit(2);
            TestDatabase db(Access::Server);
            if (!db.ok())
                ::_exit(3);
            leftover.database = new IBPP::Database(db.connect());
            leftover.events = IBPP::EventsFactory(*leftover.database);
            leftover.events->Add("zr_exit", &leftover.recorder);
            db.database().clear();
            QDir(QFileInfo(db.path()).path()).removeRecursively();
            std::exit(6);
        },
        ::testing::ExitedWithCode(6), "");
}
