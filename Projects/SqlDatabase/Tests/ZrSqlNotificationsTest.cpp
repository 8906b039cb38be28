// Row-change notifications on a product database of the fixture's server, with a table of its
// own whose triggers record changes; the changes come from isql-fb, a second connection.

#include "ZrLogCapture.h"
#include "ZrSqlException.h"
#include "ZrSqlNotifications.h"
#include "ZrSqlThreadedFixture.h"

#include <QDate>
#include <QFile>
#include <QSharedPointer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>

namespace {

using N = ZrSqlNotifications;

// The part of a notification result that the tests compare: the registration's id, the id of the
// changed row and the kind of change.
struct Change
{
    int id;
    int idRef;
    N::Type type;
    bool operator==(const Change &other) const
    {
        return id == other.id && idRef == other.idRef && type == other.type;
    }
};

// GoogleTest uses this operator to print lists of changes when a comparison fails; otherwise it
// would show raw bytes.
std::ostream &operator<<(std::ostream &out, const Change &change)
{
    return out << "{" << change.id << ", " << change.idRef << ", " << int(change.type) << "}";
}

class ZrSqlNotificationsTest : public ZrSqlThreadedFixture
{
protected:
    void SetUp() override
    {
        ZrSqlThreadedFixture::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so without this check
        // the setup would go on without a usable server.
        if (HasFatalFailure())
            return;
        QString error;
        // The schema has to come first, because the triggers created below call sys_events_record.
        ASSERT_TRUE(ZrTest::runSqlScript(m_path, m_server, ZrTest::productSchemaScript(), &error))
            << qPrintable(error);
        // Each trigger passes its row id and one letter for the kind of change. The delete trigger
        // fires before the row goes, so a condition that selects from the table can still find it.
        isql(QStringLiteral(
            "CREATE TABLE watched (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(50), amount INTEGER);\n"
            "SET TERM ^ ;\n"
            "CREATE TRIGGER watched_ai FOR watched AFTER INSERT AS BEGIN "
            "EXECUTE PROCEDURE sys_events_record('watched', NEW.id, 'C'); END^\n"
            "CREATE TRIGGER watched_au FOR watched AFTER UPDATE AS BEGIN "
            "EXECUTE PROCEDURE sys_events_record('watched', NEW.id, 'U'); END^\n"
            "CREATE TRIGGER watched_bd FOR watched BEFORE DELETE AS BEGIN "
            "EXECUTE PROCEDURE sys_events_record('watched', OLD.id, 'D'); END^\n"
            "SET TERM ; ^\n"));
        m_database = connection();
    }

    // Runs after the test body, so the registries and scopes local to a test are gone before the
    // connection they use.
    void TearDown() override { m_database.reset(); }

    // Runs statements through isql-fb, committed.
    void isql(const QString &statements)
    {
        // The file is reused: each call truncates it and writes its own statements.
        const QString path = m_folder.filePath(QStringLiteral("statements.sql"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(statements.toUtf8());
        // Closing flushes the buffer; isql-fb would otherwise read an incomplete script.
        file.close();
        QString error;
        ASSERT_TRUE(ZrTest::runSqlScript(m_path, m_server, path, &error)) << qPrintable(error);
    }

    // A callback that records what it is called with.
    N::Callback recorder(QList<Change> &changes)
    {
        // The list is captured by reference and has to outlive the callback. The tests therefore
        // declare it before the scope that keeps the registration.
        return [&changes](const N::Result &result) { changes.append({result.id, result.idRef, result.type}); };
    }

    std::unique_ptr<ZrSqlDatabase> m_database;
};

} // namespace

TEST_F(ZrSqlNotificationsTest, ValidationComesBeforeTheDatabase)
{
    N notifications(m_database.get(), 0);
    // 256 characters, one more than the longest name accepted at the end of this test.
    const QString longName = QString(256, QLatin1Char('t'));
    // The length is 7 for name<>' plus 248 plus 1 for the closing quote, 256 in all, again one too
    // many.
    const QString longCondition = QStringLiteral("name<>'") + QString(248, QLatin1Char('x')) + QLatin1Char('\'');
    // Each call breaks a rule that is checked before the registration is sent. The long name with
    // a blank at its end breaks two rules and must report the length, so the length is tested
    // before the characters.
    struct Case
    {
        const char *name;
        std::function<void()> call;
        // The whole message is compared, including the offending name or condition. The last case
        // differs from its replace string only in case, ":id" against ":ID", so that search is
        // case-sensitive. The where check is not: it finds the word in any case and even inside
        // the identifier someWHERE_id.
        QString message;
    } cases[] = {
        {"table too long", [&] { notifications.add(longName, N::Create, QString(), 0); },
         QStringLiteral("Your table name ist too long: ") + longName},
        {"long table before its blank", [&] { notifications.addSingle(longName + QLatin1Char(' '), 1, N::Create, 0); },
         QStringLiteral("Your table name ist too long: ") + longName + QLatin1Char(' ')},
        {"blank in table", [&] { notifications.add(QStringLiteral("my table"), N::Create, QString(), 0); },
         QStringLiteral("Something went wrong with your table name: my table")},
        {"quote in table", [&] { notifications.addComplex(QStringLiteral("watched\""), N::Create, QString(), QString(), 0); },
         QStringLiteral("Something went wrong with your table name: watched\"")},
        {"statement as table", [&] { notifications.add(QStringLiteral("watched;drop"), N::Create, QString(), 0); },
         QStringLiteral("Something went wrong with your table name: watched;drop")},
        {"digit first", [&] { notifications.add(QStringLiteral("1watched"), N::Create, QString(), 0); },
         QStringLiteral("Something went wrong with your table name: 1watched")},
        {"condition too long", [&] { notifications.add(QStringLiteral("watched"), N::Create, longCondition, 0); },
         QStringLiteral("Your sql condition ist too long, consider using the complex variant: ") + longCondition},
        {"where in condition", [&] { notifications.add(QStringLiteral("watched"), N::Create, QStringLiteral("someWHERE_id=5"), 0); },
         QStringLiteral("Your sql condition ist contains a where clause. This is not allowed in the simple form. "
                        "Consider using addComplex()")},
        {"parameter in complex", [&] { notifications.addComplex(QStringLiteral("watched"), N::Create, QStringLiteral("id=? and :ID"), QStringLiteral(":ID"), 0); },
         QStringLiteral("No sql parameters allowed in your statement! Use ZrSqlNotifications::replaceParams() for this purpose.")},
        {"complex without replace string", [&] { notifications.addComplex(QStringLiteral("watched"), N::Create, QStringLiteral("select 1 from watched where id = :id"), QStringLiteral(":ID"), 0); },
         QStringLiteral("Your condition expression should contain the replace string: :ID")},
    };
    for (const Case &c : cases) {
        try {
            c.call();
            // Does not end the test, so one accepted call does not hide the results of the
            // remaining cases.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const std::runtime_error &e) {
            EXPECT_EQ(QString::fromLatin1(e.what()), c.message) << c.name;
        }
    }
    // No refused call may have left a row behind.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from SYS_EVENT_REG")), 0);

    // The limits themselves, an empty table name, and where only in the complex form.
    EXPECT_GT(notifications.add(QString(255, QLatin1Char('t')), N::Create, QString(), 0), 0);
    // An empty table name passes the check that refuses blanks, quotes and a leading digit.
    EXPECT_GT(notifications.add(QString(), N::Create, QString(), 0), 0);
    // 7 + 247 + 1 = 255 characters, the longest condition accepted in the simple form.
    EXPECT_GT(notifications.add(QStringLiteral("watched"), N::Create, QStringLiteral("name<>'") + QString(247, QLatin1Char('x')) + QLatin1Char('\''), 0), 0);
    // Contains "where" as a keyword and inside a literal; the complex form allows both, as long as
    // the replace string occurs.
    EXPECT_GT(notifications.addComplex(QStringLiteral("watched"), N::Create,
                                       QStringLiteral("select 1 from watched where id = :ID and 'somewhere' <> ''"),
                                       QStringLiteral(":ID"), 0),
              0);
    // One row for each of the four accepted calls above.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from SYS_EVENT_REG")), 4);
    // The database refuses a condition it cannot run.
    EXPECT_THROW(notifications.add(QStringLiteral("watched"), N::Create, QStringLiteral("no_such_column = 1"), 0),
                 ZrSqlException);
}

TEST_F(ZrSqlNotificationsTest, RegistrationsAreStoredAsSent)
{
    // Asked over the connection under test, since this is the number that the registrations must
    // carry.
    const int connection = select(*m_database, QStringLiteral("select current_connection from rdb$database"))
                               .at(0)
                               .at(0)
                               .asInt32(-1);
    // Session 0 stands for no session and is stored as NULL, whereas the 5 of the next registry is
    // stored as it is.
    N anonymous(m_database.get(), 0);
    N session(m_database.get(), 5);
    const int simple = anonymous.add(QStringLiteral("watched"), QFlags<N::Type>(N::Delete) | N::Create, QString(), 7);
    // No types and no condition. The replace string is then stored as NULL although one was
    // passed, and the types column reads back empty.
    const int complex = session.addComplex(QStringLiteral("watched"), {}, QString(), QStringLiteral(":ID"), 0);
    // The row id 12 is turned into the ordinary condition "id=12".
    const int all = session.addSingle(QStringLiteral("watched"), 12, QFlags<N::Type>(N::Update) | N::Delete | N::Create, 1);
    // Ids rise in the order of registration, so the query sorted by id returns simple, complex and
    // all as rows 0, 1 and 2.
    EXPECT_LT(simple, complex);

    const QList<ZrSqlVariantList> rows = select(
        *m_database,
        QStringLiteral("select id, ID_CONNECTION, USER_NAME, id_session, table_name, condition, replace_string, extra, "
                       "types from SYS_EVENT_REG order by id"));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].at(0).asInt32(-1), simple);
    // These columns do not depend on the kind of registration and are checked for all three rows.
    for (const ZrSqlVariantList &row : rows) {
        EXPECT_EQ(row.at(1).asInt32(-1), connection);
        EXPECT_EQ(row.at(2).asString(), m_server.user.toUpper());
        EXPECT_EQ(row.at(4).asString(), QStringLiteral("watched"));
    }
    EXPECT_TRUE(rows[0].at(3).isNull());
    EXPECT_TRUE(rows[0].at(5).isNull());
    EXPECT_EQ(rows[0].at(7).asInt32(-1), 7);
    // The types were given as Delete, then Create. The letters come in the fixed order C, U, D, so
    // the order of the flags does not matter.
    EXPECT_EQ(rows[0].at(8).asString(), QStringLiteral("CD"));
    EXPECT_EQ(rows[1].at(3).asInt32(-1), 5);
    EXPECT_TRUE(rows[1].at(5).isNull());
    EXPECT_TRUE(rows[1].at(6).isNull());
    EXPECT_EQ(rows[1].at(8).asString(), QString());
    EXPECT_EQ(rows[2].at(0).asInt32(-1), all);
    EXPECT_EQ(rows[2].at(5).asString(), QStringLiteral("id=12"));
    EXPECT_EQ(rows[2].at(8).asString(), QStringLiteral("CUD"));

    // A registration deleted by hand takes its recorded changes along.
    isql(QStringLiteral("insert into watched (id) values (12);\n"));
    // Row 12 was recorded for two registrations: the simple one takes every create, and this one
    // matches through id=12. The complex one lists no type.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from sys_events_changes where id_event = %1").arg(all)), 1);
    run(QStringLiteral("delete from SYS_EVENT_REG where id = %1").arg(all));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from sys_events_changes")), 1);  // the simple one's
    // Resolving hands out the recorded change and removes it, which is why the next call finds
    // nothing.
    EXPECT_EQ(anonymous.resolve(simple).size(), 1);
    EXPECT_TRUE(anonymous.resolve(simple).isEmpty());  // handed out once
    EXPECT_TRUE(session.resolve(complex).isEmpty());   // wants no type
}

// Three registrations watch the same table with different filters, and each callback must see just
// the changes that its own filter lets through.
TEST_F(ZrSqlNotificationsTest, ChangesOfAnotherConnectionCallBackOncePerRow)
{
    N notifications(m_database.get(), 0);
    QList<Change> all, large, named;
    // The name is given in upper case while the triggers record 'watched', so table names have to
    // match regardless of case.
    auto allScope = notifications.add(QStringLiteral("WATCHED"), QFlags<N::Type>(N::Create) | N::Update | N::Delete,
                                      recorder(all), QString(), 0);
    auto largeScope = notifications.add(QStringLiteral("watched"), QFlags<N::Type>(N::Create) | N::Update,
                                        recorder(large), QStringLiteral("amount > 10"), 0);
    // The replace string can be chosen freely; $ROW is exchanged for the id of the changed row.
    // The doubled quote inside the literal has to survive on the way to the server.
    auto namedScope = notifications.addComplex(
        QStringLiteral("watched"), N::Delete, recorder(named),
        QStringLiteral("select 1 from watched w where w.id = $ROW and w.name = 'it''s'"), QStringLiteral("$ROW"), 0);
    // The callbacks report the id of their registration, so the expected lists need these numbers.
    const int a = allScope->getId(), l = largeScope->getId(), n = namedScope->getId();

    // Row 1 starts with amount 5 and row 2 with 50. "amount > 10" therefore lets through the
    // insert of row 2 and the update of row 1 to 20, but not the insert of row 1. Only row 1 has
    // the name it's, so its delete is the single match of the complex condition. The unfiltered
    // registration sees all five changes.
    isql(QStringLiteral("insert into watched (id, name, amount) values (1, 'it''s', 5);\n"
                        "insert into watched (id, name, amount) values (2, 'other', 50);\n"
                        "commit;\n"
                        "update watched set amount = 20 where id = 1;\n"
                        "delete from watched where id in (1, 2);\n"));
    ASSERT_TRUE(waitFor([&] { return all.size() >= 5 && large.size() >= 2 && named.size() >= 1; }))
        << all.size() << " " << large.size() << " " << named.size();
    // Changes may arrive in any order, so they are sorted by type and then by row. The expected
    // lists rely on Create, Update and Delete having rising values.
    auto sorted = [](QList<Change> list) {
        std::sort(list.begin(), list.end(), [](const Change &x, const Change &y) {
            return std::make_pair(int(x.type), x.idRef) < std::make_pair(int(y.type), y.idRef);
        });
        return list;
    };
    EXPECT_EQ(sorted(all), (QList<Change> {{a, 1, N::Create}, {a, 2, N::Create}, {a, 1, N::Update},
                                           {a, 1, N::Delete}, {a, 2, N::Delete}}));
    EXPECT_EQ(sorted(large), (QList<Change> {{l, 2, N::Create}, {l, 1, N::Update}}));
    EXPECT_EQ(named, (QList<Change> {{n, 1, N::Delete}}));
    // Every recorded change was consumed when it was handed to its callback.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from sys_events_changes")), 0);
}

TEST_F(ZrSqlNotificationsTest, ReleasedScopeUnregistersAndStopsTheCalls)
{
    N notifications(m_database.get(), 0);
    QList<Change> released, kept;
    auto releasedScope = notifications.add(QStringLiteral("watched"), N::Create, recorder(released), QString(), 0);
    auto keptScope = notifications.add(QStringLiteral("watched"), N::Create, recorder(kept), QString(), 0);
    const int releasedId = releasedScope->getId();
    // The registration exists, but nothing has been recorded for it yet, and that gives an empty
    // list, not an error.
    EXPECT_TRUE(notifications.resolve(releasedId).isEmpty());
    // Releasing the last reference deletes the registration before it returns; the query that
    // follows already finds no row.
    releasedScope.reset();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from SYS_EVENT_REG where id = %1").arg(releasedId)), 0);

    isql(QStringLiteral("insert into watched (id) values (1);\n"));
    // The kept registration wants the same insert. Its callback shows that the event went through,
    // so the empty list next to it is not just a matter of having looked too early.
    ASSERT_TRUE(waitFor([&] { return kept.size() == 1; }));
    EXPECT_TRUE(released.isEmpty());
}

TEST_F(ZrSqlNotificationsTest, AThrowingCallbackDoesNotStopTheNextEvent)
{
    struct Case
    {
        const char *name;
        // A plain function pointer is enough, because the lambdas below capture nothing.
        void (*raise)();
        const char *error;
    };
    const Case cases[] = {
        {"a std::exception", [] { throw std::runtime_error("callback failed"); }, "Error: callback failed"},
        {"anything else", [] { throw 42; }, "Error: unknown"},
    };
    // The table is shared by both cases, so the row ids go on counting across them.
    int first = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ZrTest::LogCapture log("ZrSqlDatabase", "ZrSqlNotifications.cpp");
        N notifications(m_database.get(), 0);
        QList<int> rows;
        auto scope = notifications.add(
            QStringLiteral("watched"), N::Create,
            [&rows, &c](const N::Result &result) {
                // The row is noted before the throw, so the failed call is counted as well.
                rows << result.idRef;
                // Only the first call of a case throws; when the same change is delivered again,
                // it goes through.
                if (rows.size() == 1)
                    c.raise();
            },
            QString(), 0);
        isql(QStringLiteral("insert into watched (id) values (%1);\n").arg(first));
        ASSERT_TRUE(waitFor([&] { return rows.size() == 1; }));
        // The failed change is not retried by itself here: a second insert supplies the event that
        // triggers the next resolve.
        isql(QStringLiteral("insert into watched (id) values (%1);\n").arg(first + 1));
        ASSERT_TRUE(waitFor([&] { return rows.contains(first + 1); }));
        // The failed resolve was rolled back: its change comes again.
        std::sort(rows.begin(), rows.end());
        // In the first case, where first is 1, row 1 arrives and throws. The event for row 2 then
        // delivers row 1 once more together with row 2, which makes 1, 1, 2.
        EXPECT_EQ(rows, (QList<int> {first, first, first + 1}));
        const int logged = log.find(QStringLiteral("Unable to handle the notification"));
        ASSERT_GE(logged, 0) << qPrintable(log.lines().join(QLatin1Char('\n')));
        // A std::exception is logged with its text; for anything else that is thrown there is no
        // text to take, so the log says "unknown".
        EXPECT_TRUE(log.lines().at(logged).contains(QLatin1String(c.error))) << qPrintable(log.lines().at(logged));
        // Each case uses two rows, so the second one starts with id 3 and does not collide with
        // the primary key.
        first += 2;
    }
}

TEST_F(ZrSqlNotificationsTest, AScopeMayOutliveItsRegistry)
{
    auto notifications = std::make_unique<N>(m_database.get(), 0);
    QList<Change> changes;
    // Held by a shared pointer of the test's own, so it can be released after the registry that
    // issued it.
    QSharedPointer<N::Scope> scope =
        notifications->add(QStringLiteral("watched"), N::Create, recorder(changes), QString(), 0);
    notifications.reset();
    scope.reset();  // does nothing: the registry is gone
    // The row is still there: neither the destroyed registry nor the late release of the scope
    // deleted the registration.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from SYS_EVENT_REG")), 1);
}

TEST(ZrSqlNotifications, ReplaceParamsEmbedsLiterals)
{
    // Each placeholder is replaced by an SQL literal that suits the type of its value. Text is
    // quoted with inner quotes doubled, null becomes NULL, and dates and times are wrapped in a
    // cast.
    struct Case
    {
        QString sql;
        // The large integer is 2^53 + 1, which a double cannot hold, so integers must not pass
        // through one. Both 0.1 and 0.1f have to give "0.1", without the extra digits of the
        // float's binary value.
        ZrSqlVariantList values;
        // Fractions of a second are cut after the last digit that counts: 40 ms become .04 and 6
        // ms become .006.
        QString expected;
    } cases[] = {
        {QStringLiteral("a=? and b=?"), {ZrSqlVariant(5), ZrSqlVariant(QStringLiteral("x"))}, QStringLiteral("a=5 and b='x'")},
        {QStringLiteral("a is ? and b=?"), {ZrSqlVariant(), ZrSqlVariant(2)}, QStringLiteral("a is NULL and b=2")},
        {QStringLiteral("n=?"), {ZrSqlVariant(QStringLiteral("it's"))}, QStringLiteral("n='it''s'")},
        // a value's own "?" is no placeholder
        {QStringLiteral("n=? or m=?"), {ZrSqlVariant(QStringLiteral("?")), ZrSqlVariant(QStringLiteral("') or 1=1 --"))},
         QStringLiteral("n='?' or m=''') or 1=1 --'")},
        {QStringLiteral("s=? and l=?"), {ZrSqlVariant(short(-3)), ZrSqlVariant(9007199254740993LL)},
         QStringLiteral("s=-3 and l=9007199254740993")},
        {QStringLiteral("d=?"), {ZrSqlVariant(1234567.0)}, QStringLiteral("d=1234567")},
        {QStringLiteral("d=?"), {ZrSqlVariant(0.1)}, QStringLiteral("d=0.1")},
        {QStringLiteral("f=?"), {ZrSqlVariant(0.1f)}, QStringLiteral("f=0.1")},
        {QStringLiteral("d=?"), {ZrSqlVariant(1e-30)}, QStringLiteral("d=1e-30")},
        {QStringLiteral("d=?"), {ZrSqlVariant(QDate(2024, 2, 29))}, QStringLiteral("d=cast('2024-02-29' as date)")},
        {QStringLiteral("t=?"), {ZrSqlVariant(QTime(7, 5, 3, 40))}, QStringLiteral("t=cast('07:05:03.04' as time)")},
        {QStringLiteral("ts=?"), {ZrSqlVariant(QDateTime(QDate(2024, 1, 2), QTime(13, 4, 5, 6)))},
         QStringLiteral("ts=cast('2024-01-02 13:04:05.006' as timestamp)")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(N::replaceParams(c.sql, c.values), c.expected) << qPrintable(c.expected);

    ZrSqlVariant blob;
    // Two bytes of content, so the refusal below is about the blob type and not about an empty
    // value.
    blob.setBlob("ab", 2);
    const ZrSqlVariant refused[] = {blob, ZrSqlVariant(std::nan("")), ZrSqlVariant(std::numeric_limits<double>::infinity()),
                                    ZrSqlVariant(-std::numeric_limits<float>::infinity())};
    // Blobs, NaN and the infinities are refused with an exception instead of being written as text
    // that means something else.
    for (const ZrSqlVariant &value : refused)
        EXPECT_THROW(N::replaceParams(QStringLiteral("a=?"), {value}), std::invalid_argument);
}

TEST(ZrSqlNotifications, ReplaceParamsSkipsLiteralsAndComments)
{
    // The same single value serves each case, so exactly one question mark per statement counts as
    // a placeholder.
    const ZrSqlVariant value(QStringLiteral("v"));
    struct Case
    {
        // Question marks inside string literals, quoted identifiers, comments and q'...' literals
        // belong to the text. A doubled quote does not end a literal, a line comment ends at the
        // newline, and a q literal ends only at its closing delimiter followed by a quote, so in
        // Q'!'?!' the inner quote is content.
        QString sql;
        // A comment or literal that is not closed reaches to the end of the text, so the question
        // mark in it is left alone. In "?-1/2" a single minus or slash starts no comment.
        QString expected;
    } cases[] = {
        {QStringLiteral("n='?' and m=?"), QStringLiteral("n='?' and m='v'")},
        {QStringLiteral("n='it''s ?' and m=?"), QStringLiteral("n='it''s ?' and m='v'")},
        {QStringLiteral("n=x'3F' and m=?"), QStringLiteral("n=x'3F' and m='v'")},
        {QStringLiteral("\"col?\"\"?\"=?"), QStringLiteral("\"col?\"\"?\"='v'")},
        {QStringLiteral("/* ? */ m=? /* ?"), QStringLiteral("/* ? */ m='v' /* ?")},
        {QStringLiteral("-- ?\nm=? -- ?"), QStringLiteral("-- ?\nm='v' -- ?")},
        {QStringLiteral("n=q'{?}' and m=?"), QStringLiteral("n=q'{?}' and m='v'")},
        {QStringLiteral("n=Q'!'?!' and m=?"), QStringLiteral("n=Q'!'?!' and m='v'")},
        {QStringLiteral("m=?-1/2 and n='?"), QStringLiteral("m='v'-1/2 and n='?")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(N::replaceParams(c.sql, {value}), c.expected) << qPrintable(c.sql);

    // More or fewer values than placeholders.
    const std::pair<QString, ZrSqlVariantList> mismatches[] = {
        {QStringLiteral("a=? and b=?"), {ZrSqlVariant(5)}},
        {QStringLiteral("a=?"), {ZrSqlVariant(1), ZrSqlVariant(2)}},
        {QStringLiteral("a='?'"), {ZrSqlVariant(1)}},
        {QStringLiteral("a=1 -- ?"), {ZrSqlVariant(1)}},
        {QStringLiteral("a=1"), {ZrSqlVariant()}},
    };
    // Skipped question marks do not count here either: a='?' has no placeholder, so one value is
    // already too many. A null value counts like any other.
    for (const auto &m : mismatches)
        EXPECT_THROW(N::replaceParams(m.first, m.second), std::invalid_argument) << qPrintable(m.first);
    // No placeholder and no value match each other, and the text comes back unchanged.
    EXPECT_EQ(N::replaceParams(QStringLiteral("a='?'"), {}), QStringLiteral("a='?'"));
}

TEST_F(ZrSqlNotificationsTest, EmbeddedLiteralsReadBackOnTheServer)
{
    // Seven placeholders take seven values. The result is run below without parameters, so the
    // server sees them only as literals.
    const QString sql = N::replaceParams(
        QStringLiteral("select ?, ?, ?, ?, ?, ?, ? from rdb$database"),
        {ZrSqlVariant(QStringLiteral("it's")), ZrSqlVariant(), ZrSqlVariant(1234567.0), ZrSqlVariant(QDate(2024, 2, 29)),
         ZrSqlVariant(QTime(7, 5, 3, 40)), ZrSqlVariant(QDateTime(QDate(2024, 1, 2), QTime(13, 4, 5, 6))),
         ZrSqlVariant(0.1)});
    const QList<ZrSqlVariantList> rows = select(*m_database, sql);
    ASSERT_EQ(rows.size(), 1) << qPrintable(sql);
    EXPECT_EQ(rows[0].at(0).asString(), QStringLiteral("it's"));
    EXPECT_TRUE(rows[0].at(1).isNull());
    // Compared for exact equality, as is the 0.1 at the end: the text written for a double has to
    // lead back to the same double.
    EXPECT_EQ(rows[0].at(2).asDouble(0), 1234567.0);
    EXPECT_EQ(rows[0].at(3).asDate(), QDate(2024, 2, 29));
    EXPECT_EQ(rows[0].at(4).asTime(), QTime(7, 5, 3, 40));
    EXPECT_EQ(rows[0].at(5).asDateTime(), QDateTime(QDate(2024, 1, 2), QTime(13, 4, 5, 6)));
    EXPECT_EQ(rows[0].at(6).asDouble(0), 0.1);
}
