// The entity mapper on the fixture's loopback server: the builder's texts prepared by
// Firebird, the repository's selects, inserts, updates and removals, and the commit rule,
// looked at through the transaction and from a second connection.

#include "TheEntities.h"
#include "TheEntity.h"
#include "WithValues.h"
#include "ZrSqlDatabase.h"
#include "ZrSqlDatabaseForEntities.h"
#include "ZrSqlEntityDatabaseException.h"
#include "ZrSqlEntityDatabaseExecutedQuery.h"
#include "ZrSqlEntityDatabaseQuery.h"
#include "ZrSqlEntityDatabaseQueryResult.h"
#include "ZrSqlEntityResult.h"
#include "ZrSqlEntityStructureBuilder.h"
#include "ZrSqlException.h"
#include "ZrSqlRecord.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"
#include "ZrStandardSqlEntities.h"
#include "ZrStandardSqlEntityStatementBuilder.h"
#include "ZrTestDatabase.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A Qt message handler is a plain function without a context argument, so the texts it keeps need
// a place outside the fixture.
QStringList g_warnings;

// While this is installed, messages of other types are dropped.
void keepWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg)
        g_warnings.append(message);
}

// Target of both one-to-one fields of dbColors, matched by field 0.
std::shared_ptr<const ZrSqlEntityStructure> dbUsers()
{
    return ZrSqlEntityStructureBuilder::ForTable("ent_users")
        .withId(0, "id", QString())
        .withData(1, "u_us")
        .withData(2, "name")
        .build();
}

// Field 1 holds the systemId of the colour that a note belongs to.
std::shared_ptr<const ZrSqlEntityStructure> dbNotes()
{
    return ZrSqlEntityStructureBuilder::ForTable("ent_color_notes")
        .withId(0, "id", QString())
        .withData(1, "color_id")
        .withData(2, "note")
        .build();
}

// Field 6 has no column of its own: it matches field 0 of the colour, systemId, with field 1 of
// the notes, color_id.
std::shared_ptr<const ZrSqlEntityStructure> dbColors()
{
    const auto users = dbUsers();
    return ZrSqlEntityStructureBuilder::ForTable("ent_colors")
        .withId(0, "systemId", "ent_colors_gen")
        .withData(1, "id_color")
        .withData(2, "creationdate")
        .withData(3, "lastchangedate")
        .withOneToOne(4, "usercreated", users, 0)
        .withOneToOne(5, "userlastchanged", users, 0)
        .withOneToMany(6, 0, dbNotes(), 1)
        .build();
}

// Two id fields with a sequence each, for inserts that have to draw more than one id.
std::shared_ptr<const ZrSqlEntityStructure> dbPairs()
{
    return ZrSqlEntityStructureBuilder::ForTable("ent_pairs")
        .withId(0, "id_a", "ent_pairs_a_gen")
        .withId(1, "id_b", "ent_pairs_b_gen")
        .withData(2, "label")
        .build();
}

// Gives each test a new database file in its own temporary folder, filled with two users, two
// colours and two notes. Members are destroyed in reverse order, so the connection declared last
// closes before the folder is removed and before the application object goes.
class ZrSqlDatabaseForEntitiesTest : public ::testing::Test
{
protected:
    // A failed ASSERT here keeps the test body from running, so tests can rely on m_database and
    // the rows below.
    void SetUp() override
    {
        ZrTest::useFirebirdTestConfiguration();
        QString error;
        ASSERT_TRUE(ZrTest::firebirdServer(m_server, &error)) << qPrintable(error);
        m_path = m_folder.filePath(QStringLiteral("entities.fdb"));
        ASSERT_TRUE(ZrTest::createTestDatabase(m_path, &m_server, &error)) << qPrintable(error);
        m_database = connection();
        run("INSERT INTO ent_users VALUES (1, 'ab', 'Anna')");
        run("INSERT INTO ent_users VALUES (2, 'cd', 'Bert')");
        // Colour 10 has both user references, colour 11 only the last changer; its NULL creator is
        // the case without a partner.
        run("INSERT INTO ent_colors VALUES (10, 255, '2024-01-02 03:04:05', NULL, 1, 2)");
        run("INSERT INTO ent_colors VALUES (11, 128, NULL, NULL, NULL, 1)");
        // Both notes belong to colour 10, which leaves colour 11 as the case with an empty list.
        run("INSERT INTO ent_color_notes VALUES (100, 10, 'first')");
        run("INSERT INTO ent_color_notes VALUES (101, 10, 'second')");
    }

    // Puts Qt's default handler back even if a failed ASSERT left a test while its own handler was
    // installed.
    void TearDown() override { qInstallMessageHandler(nullptr); }

    // Opens a new attachment on each call, so what it reads of another connection's work is only
    // what was committed.
    std::unique_ptr<ZrSqlDatabase> connection()
    {
        return std::make_unique<ZrSqlDatabase>(m_server.hostAndPort(), m_path, m_server.user, m_server.password,
                                               QStringLiteral("UTF8"), QString(), QString(), QString(), true);
    }

    // Shared, so a test can look at isStarted while the entity database uses the same transaction.
    std::shared_ptr<ZrSqlTransaction> transaction(ZrSqlTransactionMode mode)
    {
        return std::make_shared<ZrSqlTransaction>(*m_database, ZR_SQL_TRACE_LOCATION, mode);
    }

    // Runs sql committed on a connection of its own.
    void run(const QString &sql)
    {
        const auto other = connection();
        ZrSqlTransaction write(*other, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
        {
            // The inner block destroys the statement before the transaction commits.
            ZrSqlStatement statement(*other, write);
            statement.executeWaiting(sql);
        }
        write.commitWaiting();
    }

    // The first column of the first row of sql as text, read from a second connection.
    QString scalar(const QString &sql)
    {
        const auto other = connection();
        ZrSqlTransaction read(*other, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
        ZrSqlStatement statement(*other, read);
        statement.executeWaiting(sql);
        ZrSqlVariantList row;
        // "-" marks a missing row and keeps it apart from an empty text.
        const QString value = statement.fetchRow(row) && !row.isEmpty() ? row[0].asVariant().toString() : QString("-");
        read.commitWaiting();
        return value;
    }

    // QCoreApplication keeps references to argc and argv, so they are members declared ahead of it
    // and live longer than it does.
    int m_argc = 1;
    char m_name[16] = "ZrSqlEntities";
    char *m_argv[2] = {m_name, nullptr};
    QCoreApplication m_application {m_argc, m_argv};
    QTemporaryDir m_folder;
    ZrTest::FirebirdServer m_server;
    QString m_path;
    std::unique_ptr<ZrSqlDatabase> m_database;
};

} // namespace

// Preparing is enough to have the server check syntax, tables and columns; nothing is executed.
TEST_F(ZrSqlDatabaseForEntitiesTest, FirebirdPreparesEveryTextTheBuilderWrites)
{
    const auto database = ZrSqlDatabaseForEntities::Create(m_database.get(), transaction(ZrSqlWriteTransaction), false);
    const ZrStandardSqlEntityStatementBuilder colors(dbColors());
    const ZrStandardSqlEntityStatementBuilder pairs(dbPairs());
    // The entries are evaluated in order and the colours builder keeps one counter. Each of its
    // selects takes three aliases, one for the table and two for the joins, so they run from a0,
    // a3 and a6.
    const QString texts[] = {
        colors.selectForMany({}, std::nullopt),
        colors.selectForMany(TheEntity().where(0).is(1).orIsNull().andWhere(4).in(QList<int>{1, 2}),
                             ZrSqlEntitySortCondition(2, Qt::DescendingOrder)),
        colors.selectForMany(TheEntity().where(5).isNotNull().andWhere(1).isNot(3), ZrSqlEntitySortCondition(5, Qt::AscendingOrder)),
        pairs.selectForMany({{0, QVariant(1)}, {1, QVariant(2)}}, ZrSqlEntitySortCondition(2, Qt::AscendingOrder)),
        ZrStandardSqlEntityStatementBuilder(dbNotes()).selectForMany({{1, QVariant(10)}}, std::nullopt),
        colors.update({{0, QVariant(1)}}, {1, 3, 4}),
        colors.insert({0, 1, 2, 3, 4, 5}),
        colors.remove(TheEntity().where(0).in(QList<int>{1, 2, 3})),
        pairs.insert({0, 1, 2}),
    };
    for (const QString &text : texts)
        EXPECT_NO_THROW(database->prepared(text)) << qPrintable(text);
}

TEST_F(ZrSqlDatabaseForEntitiesTest, SelectsMapJoinedRowsAndKeepRowsWithoutPartner)
{
    const ZrStandardSqlEntities entities(dbColors(), ZrSqlDatabaseForEntities::Create(m_database.get()));
    // Descending by id puts colour 11 at index 0 and colour 10 at index 1.
    const auto rows = entities.selectMany({}, ZrSqlEntitySortCondition(0, Qt::DescendingOrder));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0)->value(0).toInt(), 11);
    EXPECT_FALSE(rows.at(0)->oneToOne(4).has_value()) << "usercreated is NULL";
    // An ASSERT, because the next line dereferences the optional.
    ASSERT_TRUE(rows.at(0)->oneToOne(5).has_value());
    EXPECT_EQ((*rows.at(0)->oneToOne(5))->value(2).toString(), "Anna");
    EXPECT_FALSE(rows.at(0)->value(2).isValid()) << "a NULL column";

    const auto one = entities.selectOne(TheEntity().where(0).is(10));
    ASSERT_TRUE(one.has_value());
    EXPECT_EQ((*one)->value(1).toInt(), 255);
    EXPECT_EQ((*one)->value(2).toDateTime(), QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    // Field 4 answers in two ways: value gives the stored reference, oneToOne the joined user.
    EXPECT_EQ((*one)->value(4).toInt(), 1);
    EXPECT_EQ((*(*one)->oneToOne(4))->value(1).toString(), "ab");
    EXPECT_EQ((*(*one)->oneToOne(5))->value(2).toString(), "Bert");

    // No match is an empty optional, not an exception.
    EXPECT_FALSE(entities.selectOne({{0, QVariant(99)}}).has_value());
    // Of the colours 255 and 128 only the first is above 200. The text joins nothing, so field 4
    // has no partner below although the row refers to a user.
    const auto byText = entities.selectMany(
        "SELECT a0.systemId, a0.id_color FROM ent_colors a0 WHERE a0.id_color > ?", {200});
    ASSERT_EQ(byText.size(), 1);
    EXPECT_EQ(byText.first()->value(0).toInt(), 10);
    EXPECT_FALSE(byText.first()->oneToOne(4).has_value());

    EXPECT_THROW(entities.selectMany("SELECT nothing FROM nowhere", {}), ZrSqlEntityDatabaseException);
    // An empty IN list ends in an exception as well, not in an empty result.
    EXPECT_THROW(entities.selectMany(TheEntity().where(0).in(QList<int>()), std::nullopt), ZrSqlEntityDatabaseException);
}

TEST_F(ZrSqlDatabaseForEntitiesTest, EachSelectFindsItsOwnColumns)
{
    // One repository, two selects that put the same names at other columns or leave them out:
    // the columns found for the first must not serve the second.
    const ZrStandardSqlEntities entities(dbColors(), ZrSqlDatabaseForEntities::Create(m_database.get()));
    const auto first = entities.selectMany(
        "SELECT a0.systemId, a0.id_color, a1.name as usercreated_name, a1.id as usercreated_id "
        "FROM ent_colors a0 JOIN ent_users a1 ON (a1.id = a0.usercreated)", {});
    // Joins through userlastchanged but labels the column usercreated_id, so field 4 yields the
    // last changer: user 2 for colour 10 and user 1 for colour 11. The user's name is left out,
    // and systemId moves from the first column to the third.
    const auto second = entities.selectMany(
        "SELECT a1.id as usercreated_id, a0.id_color, a0.systemId "
        "FROM ent_colors a0 JOIN ent_users a1 ON (a1.id = a0.userlastchanged) ORDER BY a0.systemId", {});

    ASSERT_EQ(second.size(), 2);
    // Per row: systemId, id_color and the id of the joined user.
    const int expected[][3] = {{10, 255, 2}, {11, 128, 1}};
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(second.at(row)->value(0).toInt(), expected[row][0]) << row;
        EXPECT_EQ(second.at(row)->value(1).toInt(), expected[row][1]) << row;
        // Colour 10 has a creation date in the table; the value is invalid because this select
        // does not fetch that column.
        EXPECT_FALSE(second.at(row)->value(2).isValid()) << row;
        ASSERT_TRUE(second.at(row)->oneToOne(4).has_value()) << row;
        EXPECT_EQ((*second.at(row)->oneToOne(4))->value(0).toInt(), expected[row][2]) << row;
        // The first select did fetch the name, so a lookup carried over from it would show up
        // here.
        EXPECT_FALSE((*second.at(row)->oneToOne(4))->value(2).isValid()) << row;
        EXPECT_FALSE(second.at(row)->oneToOne(5).has_value()) << row;
    }

    // Looked at only after the second select ran, to show that the earlier rows still read their
    // own columns. The inner join drops colour 11, whose creator is NULL, so one row remains.
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first.first()->value(0).toInt(), 10);
    EXPECT_EQ(first.first()->value(1).toInt(), 255);
    ASSERT_TRUE(first.first()->oneToOne(4).has_value());
    EXPECT_EQ((*first.first()->oneToOne(4))->value(0).toInt(), 1);
    EXPECT_EQ((*first.first()->oneToOne(4))->value(2).toString(), "Anna");
}

TEST_F(ZrSqlDatabaseForEntitiesTest, OneToManySubSelectsRunWhileTheOuterCursorIsOpen)
{
    const auto write = transaction(ZrSqlWriteTransaction);
    const ZrStandardSqlEntities entities(dbColors(), ZrSqlDatabaseForEntities::Create(m_database.get(), write, true));
    const auto rows = entities.selectMany(TheEntities().where(0).in(QList<int>{10, 11}), ZrSqlEntitySortCondition(0, Qt::AscendingOrder));
    ASSERT_EQ(rows.size(), 2);
    // systemId 10 matches color_id 10 in notes 100 and 101.
    const auto notes = rows.at(0)->oneToMany(6);
    ASSERT_EQ(notes.size(), 2);
    QStringList texts;
    for (const auto &note : notes)
        texts.append(note->value(2).toString());
    // Nothing here fixes the order of the notes, so the texts are sorted before the comparison.
    texts.sort();
    EXPECT_EQ(texts, QStringList({"first", "second"}));
    EXPECT_TRUE(rows.at(1)->oneToMany(6).isEmpty());
    EXPECT_FALSE(write->isStarted()) << "the select committed at the release of its result";
}

TEST_F(ZrSqlDatabaseForEntitiesTest, InsertDrawsTwoIdsFromSequencesAndWritesTheRow)
{
    const ZrStandardSqlEntities entities(
        dbPairs(), ZrSqlDatabaseForEntities::Create(m_database.get(), transaction(ZrSqlWriteTransaction), true));
    // Only the label is given; the returned map holds the drawn ids under their field ids, 0 and
    // 1.
    const QMap<int, QVariant> first = entities.insert(WithValues().where(2).becomes("one"));
    const QMap<int, QVariant> second = entities.insert(WithValues().where(2).becomes("two"));
    // In a new database the two sequences begin at 1 and 1001, and the second insert gets 2 and
    // 1002. Different ranges reveal ids that were swapped between the columns.
    EXPECT_EQ(first.value(0).toLongLong(), 1);
    EXPECT_EQ(first.value(1).toLongLong(), 1001);
    EXPECT_EQ(second.value(0).toLongLong(), 2);
    EXPECT_EQ(second.value(1).toLongLong(), 1002);
    // Read from another connection, so this also shows that the insert was committed.
    EXPECT_EQ(scalar("SELECT label FROM ent_pairs WHERE id_a = 2 AND id_b = 1002"), "two");

    const ZrStandardSqlEntities colors(
        dbColors(), ZrSqlDatabaseForEntities::Create(m_database.get(), transaction(ZrSqlWriteTransaction), true));
    const auto ids = colors.insert(WithValues().where(1).becomes(7).where(4).becomes(2));
    EXPECT_EQ(scalar(QStringLiteral("SELECT usercreated FROM ent_colors WHERE systemId = %1").arg(ids.value(0).toLongLong())), "2");
}

TEST_F(ZrSqlDatabaseForEntitiesTest, UpdateAndRemoveAreSeenFromASecondConnection)
{
    const ZrStandardSqlEntities entities(
        dbColors(), ZrSqlDatabaseForEntities::Create(m_database.get(), transaction(ZrSqlWriteTransaction), true));
    // An empty QVariant writes NULL. Field 5 is a one-to-one field, and its reference column is
    // updated like any data column.
    entities.update(TheEntity().where(0).is(10), WithValues().where(1).becomes(77).where(5).becomes(QVariant()));
    EXPECT_EQ(scalar("SELECT id_color FROM ent_colors WHERE systemId = 10"), "77");
    // Counting the row tells a NULL reference apart from a missing row.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ent_colors WHERE systemId = 10 AND userlastchanged IS NULL"), "1");
    entities.remove(TheEntity().where(0).is(11));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ent_colors"), "1");
    // Without conditions the update reaches the whole table, which holds only colour 10 after the
    // removal.
    entities.update({}, WithValues().where(1).becomes(5));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ent_colors WHERE id_color = 5"), "1");
}

TEST_F(ZrSqlDatabaseForEntitiesTest, AnExecutedUpdateCommitsWhenReleased)
{
    const auto write = transaction(ZrSqlWriteTransaction);
    const auto database = ZrSqlDatabaseForEntities::Create(m_database.get(), write, true);
    auto query = database->prepared("UPDATE ent_users SET name = ? WHERE id = ?");
    // Values go to the placeholders from left to right: the name first, then the id.
    query->bindValueToNextParameter("Clara");
    query->bindValueToNextParameter(1);
    auto executed = query->executed();
    // As long as the executed query is held, the transaction stays open and the other connection
    // still reads the old name.
    EXPECT_TRUE(write->isStarted());
    EXPECT_EQ(scalar("SELECT name FROM ent_users WHERE id = 1"), "Anna");
    // This release is the moment of the commit; the prepared query itself is still alive.
    executed.reset();
    EXPECT_FALSE(write->isStarted());
    EXPECT_EQ(scalar("SELECT name FROM ent_users WHERE id = 1"), "Clara");
}

TEST_F(ZrSqlDatabaseForEntitiesTest, ASelectCommitsAtTheReleaseOfEachResult)
{
    const auto write = transaction(ZrSqlWriteTransaction);
    const auto database = ZrSqlDatabaseForEntities::Create(m_database.get(), write, true);
    auto executed = database->prepared("SELECT id, name FROM ent_users ORDER BY id")->executed();
    auto result = executed->result();
    executed.reset();
    EXPECT_TRUE(write->isStarted()) << "the executed query commits nothing once a result was taken";
    // The result goes on delivering rows after the executed query was released.
    ASSERT_TRUE(result->hasNext());
    result.reset();
    EXPECT_FALSE(write->isStarted());

    // Two results of one execution commit twice.
    executed = database->prepared("SELECT id FROM ent_users")->executed();
    auto first = executed->result();
    auto second = executed->result();
    first.reset();
    EXPECT_FALSE(write->isStarted());
    // The release of the first result has already ended the transaction. It is started again by
    // hand, as otherwise the check after the second release would hold without any commit.
    write->startWaiting();
    second.reset();
    EXPECT_FALSE(write->isStarted());
    executed.reset();
    EXPECT_FALSE(write->isStarted());
}

TEST_F(ZrSqlDatabaseForEntitiesTest, WithoutCommitWhenDoneTheHolderCommits)
{
    const auto write = transaction(ZrSqlWriteTransaction);
    const auto database = ZrSqlDatabaseForEntities::Create(m_database.get(), write, false);
    auto query = database->prepared("UPDATE ent_users SET name = 'Dora' WHERE id = 2");
    // The returned object is dropped at once, which would commit if the last argument of Create
    // were true.
    query->executed();
    database->prepared("SELECT id FROM ent_users")->executed()->result();
    EXPECT_TRUE(write->isStarted());
    EXPECT_EQ(scalar("SELECT name FROM ent_users WHERE id = 2"), "Bert");
    // The update becomes visible elsewhere only through this explicit commit.
    write->commitWaiting();
    EXPECT_EQ(scalar("SELECT name FROM ent_users WHERE id = 2"), "Dora");

    // The read-only Create reads and refuses to write.
    const ZrStandardSqlEntities readOnly(dbUsers(), ZrSqlDatabaseForEntities::Create(m_database.get()));
    EXPECT_EQ(readOnly.selectMany({}, std::nullopt).size(), 2);
    // Without conditions this would empty the table, so the count of 2 afterwards shows that
    // nothing was written.
    EXPECT_THROW(readOnly.remove({}), ZrSqlException);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ent_users"), "2");
}

TEST_F(ZrSqlDatabaseForEntitiesTest, AFailedCommitAtReleaseIsRolledBackAndWarned)
{
    const auto write = transaction(ZrSqlWriteTransaction);
    const auto database = ZrSqlDatabaseForEntities::Create(m_database.get(), write, true);
    // CURRENT_CONNECTION is the id under which MON$ATTACHMENTS lists this connection, and
    // rdb$database is a table with a single row.
    auto attachment = database->prepared("SELECT CURRENT_CONNECTION FROM rdb$database")->executed()->result();
    ASSERT_TRUE(attachment->hasNext());
    const qlonglong id = attachment->next()->getValueForFieldIndex(0).toLongLong();
    // Releasing the result commits, so the update below begins a new transaction on the same
    // attachment.
    attachment.reset();

    auto query = database->prepared("UPDATE ent_users SET name = 'Lost' WHERE id = 1");
    // Held on purpose: the update must still be uncommitted when its attachment is ended.
    auto executed = query->executed();
    // The server ends the attachment under the open transaction.
    run(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = %1").arg(id));
    g_warnings.clear();
    // Installed only around the two releases, so that warnings from the preparation are not
    // counted.
    qInstallMessageHandler(keepWarnings);
    // The commit is attempted inside this release, and its failure comes out as a warning, not as
    // an exception.
    executed.reset();
    // Released while the handler is still active, so a second warning from the query would break
    // the count of one.
    query.reset();
    qInstallMessageHandler(nullptr);
    ASSERT_EQ(g_warnings.size(), 1) << qPrintable(g_warnings.join('\n'));
    EXPECT_TRUE(g_warnings.first().startsWith("Commit of an entity statement failed, rolled back.")) << qPrintable(g_warnings.first());
    // scalar opens its own connection and does not depend on the ended attachment.
    EXPECT_EQ(scalar("SELECT name FROM ent_users WHERE id = 1"), "Anna");
}

TEST_F(ZrSqlDatabaseForEntitiesTest, RecordsReadByAliasAndIndexAndOutliveTheirResult)
{
    // Declared outside the block, so the record outlives the result and the entity database.
    std::shared_ptr<ZrSqlRecord> kept;
    {
        const auto database = ZrSqlDatabaseForEntities::Create(m_database.get());
        // Two columns share the alias X to show which one a lookup by name picks: the later one,
        // index 1. Firebird stores unquoted names in upper case, so u_us is found as U_US.
        auto result = database->prepared("SELECT id AS X, name AS X, u_us FROM ent_users ORDER BY id")->executed()->result();
        EXPECT_TRUE(result->hasNext());
        EXPECT_TRUE(result->hasNext());
        const auto first = result->next();
        EXPECT_EQ(first->getValueForFieldIndex(0).toInt(), 1) << "hasNext twice fetched one row";
        EXPECT_EQ(first->getIndexForFieldNameUpper("X"), 1);
        EXPECT_EQ(first->getValueForFieldNameUpper("X").toString(), "Anna");
        EXPECT_EQ(first->getIndexForFieldNameUpper("NOPE"), -1);
        EXPECT_FALSE(first->getValueForFieldNameUpper("NOPE").isValid());
        EXPECT_EQ(first->getIndexForFieldNameUpper("u_us"), -1) << "names are compared exactly";
        // With three columns the valid indexes are 0 to 2; -1 and 3 lie just outside. An unknown
        // name gives an invalid value, but a wrong index throws.
        EXPECT_THROW(first->getValueForFieldIndex(-1), std::out_of_range);
        EXPECT_THROW(first->getValueForFieldIndex(3), std::out_of_range);
        // Called without hasNext before it, next still moves on to the second row.
        kept = result->next();
        EXPECT_FALSE(result->hasNext());
        EXPECT_EQ(result->next(), nullptr);
    }
    EXPECT_EQ(kept->getValueForFieldNameUpper("U_US").toString(), "cd");
}
