/*
 * Runs the standard repository against in-memory databases and checks the statements it issues,
 * the rows it maps and the exceptions it raises. Two kinds of fake serve this. In a FakeStream
 * every query reads on from one shared list of records, so what is left in the list shows how far
 * the repository has read. A LoggingDatabase notes texts and values in a PortLog and gives each
 * execution its own preset answer, which suits the tests on statement text and order. The first
 * tests pin the behaviour of the record and stream fakes, on which the later ones rely.
 */
#include "TheEntities.h"
#include "TheEntity.h"
#include "WithValues.h"
#include "ZrEntityTestStructures.h"
#include "ZrFakeUniqueSqlAliases.h"
#include "ZrSqlEntitiesBuilder.h"
#include "ZrSqlEntityDatabaseException.h"
#include "ZrSqlEntityDatabaseExecutedQueryFake.h"
#include "ZrSqlEntityDatabaseFake.h"
#include "ZrSqlEntityDatabaseQueryFake.h"
#include "ZrSqlEntityDatabaseQueryResultFake.h"
#include "ZrSqlEntityIdGenerationException.h"
#include "ZrSqlEntityInvalidParameterException.h"
#include "ZrSqlEntityInvalidStructureException.h"
#include "ZrSqlEntityMultipleRowsInSingletonSelectException.h"
#include "ZrSqlEntityResult.h"
#include "ZrSqlEntityStatementBuilderFactoryFake.h"
#include "ZrSqlEntityStatementBuilderFake.h"
#include "ZrSqlRecordFake.h"
#include "ZrStandardSqlEntities.h"
#include "ZrStandardSqlEntityStatementBuilder.h"

#include <gtest/gtest.h>

using namespace ZrEntityTest;

namespace {

using Records = QList<std::shared_ptr<ZrSqlRecord>>;

// An in-memory stream of records shared by a whole fake database, as 9.109 has it.
struct FakeStream
{
    explicit FakeStream(const Records &records)
        : result(std::make_shared<ZrSqlEntityDatabaseQueryResultFake>(records))
        , database(std::make_shared<ZrSqlEntityDatabaseFake>(std::make_shared<ZrSqlEntityDatabaseQueryFake>(result)))
    {
    }

    // Must stay declared before database: members are initialised in declaration order, and
    // database is built from result.
    std::shared_ptr<ZrSqlEntityDatabaseQueryResultFake> result;
    std::shared_ptr<ZrSqlEntityDatabaseFake> database;
};

// A port that writes down every text and every bound value, and answers each execution with
// the next preset list of records.
struct PortLog
{
    // texts and bound run in parallel: bound[i] holds the values of texts[i]. Answers are used up
    // from the front, one per execution, whichever statement asks.
    QStringList texts;
    QList<QList<QVariant>> bound;
    QList<Records> answers;
    bool failPrepare = false;
};

// Knows its statement only by index, so several prepared queries can bind in turn without mixing
// their values.
class LoggingQuery : public ZrSqlEntityDatabaseQuery
{
public:
    LoggingQuery(const std::shared_ptr<PortLog> &log, int index) : m_log(log), m_index(index) {}
    void bindValueToNextParameter(const QVariant &aValue) override { m_log->bound[m_index].append(aValue); }
    std::shared_ptr<const ZrSqlEntityDatabaseExecutedQuery> executed() const override
    {
        // Taking the answer changes the shared log, not this object, which is why it works in a
        // const method. Once the answers run out, an execution yields no rows, so a test need not
        // preset one for writes.
        const Records records = m_log->answers.isEmpty() ? Records() : m_log->answers.takeFirst();
        return std::make_shared<ZrSqlEntityDatabaseExecutedQueryFake>(
            std::make_shared<ZrSqlEntityDatabaseQueryResultFake>(records));
    }

private:
    std::shared_ptr<PortLog> m_log;
    int m_index;
};

class LoggingDatabase : public ZrSqlEntityDatabase
{
public:
    explicit LoggingDatabase(const std::shared_ptr<PortLog> &log) : m_log(log) {}
    std::shared_ptr<ZrSqlEntityDatabaseQuery> prepared(const QString &aSql) const override
    {
        // Throws before anything is logged, so a failed prepare leaves no text behind.
        if (m_log->failPrepare)
            throw std::runtime_error("Dynamic SQL Error");
        // Both lists must grow together, because the query uses the position of its text as index
        // into bound: the first statement gets index 0, the second 1.
        m_log->texts.append(aSql);
        m_log->bound.append(QList<QVariant>());
        return std::make_shared<LoggingQuery>(m_log, m_log->texts.size() - 1);
    }
    std::shared_ptr<ZrSqlEntityDatabase> withNewTransaction() const override
    {
        // The new database writes to the same log, so statements of all transactions appear in one
        // sequence.
        return std::make_shared<LoggingDatabase>(m_log);
    }

private:
    std::shared_ptr<PortLog> m_log;
};

// Counts the index look-ups it answers.
class CountingRecord : public ZrSqlRecord
{
public:
    int getIndexForFieldNameUpper(const QString &aFieldName) const override
    {
        ++lookups;
        // Any name other than NAME gets index 0, which holds the value 1; that lets the id column
        // read as present.
        return aFieldName == QLatin1String("NAME") ? 1 : 0;
    }
    QVariant getValueForFieldNameUpper(const QString &aFieldName) const override
    {
        // Goes through the counted look-up, so reading by name costs one look-up each time.
        return getValueForFieldIndex(getIndexForFieldNameUpper(aFieldName));
    }
    QVariant getValueForFieldIndex(int aIndex) const override { return aIndex == 1 ? "n" : QVariant(1); }

    // Mutable because the counting happens inside const methods.
    mutable int lookups = 0;
};

// One row as the joined select on colors returns it: the own columns, then the columns of each
// joined user under the prefix of the referring column. A null creator also makes usercreated_id
// null, which reads as no joined user. The second join is always missing.
std::shared_ptr<ZrSqlRecord> colorRow(int id, const QVariant &creator)
{
    return ZrSqlRecordFake::Create({{"systemId", id},
                                    {"id_color", 255},
                                    {"usercreated", creator},
                                    {"usercreated_id", creator},
                                    {"usercreated_u_us", "ab"},
                                    {"usercreated_name", "Anna"},
                                    {"userlastchanged", QVariant()},
                                    {"userlastchanged_id", QVariant()}});
}

std::shared_ptr<const ZrSqlEntityStructure> colorsWithNotes(int ownFields = 1)
{
    const auto notes = ZrSqlEntityStructureBuilder::ForTable("notes")
                           .withId(0, "id", "notes_gen")
                           .withData(1, "color_id")
                           .withData(2, "note")
                           .build();
    // The target list below has one entry, so one own field makes a valid structure; any argument
    // other than 1 gives two own fields and a mismatch.
    const QList<int> own = ownFields == 1 ? QList<int>{0} : QList<int>{0, 1};
    return ZrSqlEntityStructureBuilder::ForTable("colors")
        .withId(0, "systemId", "colors_gen")
        .withData(1, "id_color")
        .withOneToMany(6, ZrSqlEntityOneToManyField(own, notes, {1}))
        .build();
}

} // namespace

TEST(ZrSqlRecordFake, KeysAreUpperCaseAndIndexesFollowKeyOrder)
{
    // QMap sorts "ID" before "id", so when both turn into the same upper-case key, the value 2 of
    // "id" is written last and wins.
    const QMap<QString, QVariant> both{{"ID", 1}, {"id", 2}};
    const QVariant typedNull(QVariant::String);
    // The index is the position among the sorted upper-case keys, not the position in the list:
    // ZETA is given first but gets 1, after ALPHA with 0. A missing key gives -1 and an invalid
    // value.
    struct Case
    {
        const char *name;
        std::shared_ptr<ZrSqlRecord> record;
        QString key;
        int index;
        QVariant value;
    } cases[] = {
        {"pairs id", ZrSqlRecordFake::Create({{"id", 1}, {"Name", "x"}}), "ID", 0, 1},
        {"pairs name", ZrSqlRecordFake::Create({{"id", 1}, {"Name", "x"}}), "NAME", 1, "x"},
        {"lower case misses", ZrSqlRecordFake::Create({{"id", 1}}), "id", -1, QVariant()},
        {"key order", ZrSqlRecordFake::Create({{"ZETA", 1}, {"ALPHA", 2}}), "ALPHA", 0, 2},
        {"key order last", ZrSqlRecordFake::Create({{"ZETA", 1}, {"ALPHA", 2}}), "ZETA", 1, 1},
        {"map: id sorts after ID", ZrSqlRecordFake::Create(both), "ID", 0, 2},
        {"list: last wins", ZrSqlRecordFake::Create({{"ID", 1}, {"id", 2}}), "ID", 0, 2},
        {"list: last wins again", ZrSqlRecordFake::Create({{"id", 2}, {"ID", 1}}), "ID", 0, 1},
        {"no fields", ZrSqlRecordFake::Create(), "ID", -1, QVariant()},
        {"typed null kept", ZrSqlRecordFake::Create({{"n", typedNull}}), "N", 0, typedNull},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.record->getIndexForFieldNameUpper(c.key), c.index) << c.name;
        EXPECT_EQ(c.record->getValueForFieldNameUpper(c.key), c.value) << c.name;
        // A typed null is valid and a default QVariant is not, so this check tells a column
        // holding null from a missing column.
        EXPECT_EQ(c.record->getValueForFieldNameUpper(c.key).isValid(), c.value.isValid()) << c.name;
        if (c.index >= 0)
            EXPECT_EQ(c.record->getValueForFieldIndex(c.index), c.value) << c.name;
    }
    const auto record = ZrSqlRecordFake::Create({{"a", 1}});
    // Indexes just below and just above the single column give an invalid value, not a failure.
    EXPECT_FALSE(record->getValueForFieldIndex(-1).isValid());
    EXPECT_FALSE(record->getValueForFieldIndex(1).isValid());
}

TEST(ZrSqlEntityDatabaseFake, OneQueryOneResultOneStream)
{
    const FakeStream stream({ZrSqlRecordFake::Create({{"a", 1}}), ZrSqlRecordFake::Create({{"a", 2}})});
    const auto query = stream.database->prepared("one");
    // Neither the text nor the transaction matters: the same query object comes back each time.
    EXPECT_EQ(stream.database->prepared("two"), query);
    EXPECT_EQ(stream.database->withNewTransaction()->prepared("three"), query);
    query->bindValueToNextParameter(99);
    const auto first = query->executed();
    const auto second = query->executed();
    // Each execution has its own wrapper but both share one result, so reading through one moves
    // the other on. Running a query again does not rewind the records.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->result(), second->result());
    const auto result = first->result();
    ASSERT_TRUE(result->hasNext());
    EXPECT_EQ(result->next()->getValueForFieldNameUpper("A"), QVariant(1));
    ASSERT_TRUE(result->hasNext());
    EXPECT_EQ(result->next()->getValueForFieldNameUpper("A"), QVariant(2));
    EXPECT_FALSE(result->hasNext());
    // Reading past the end gives a null pointer.
    EXPECT_EQ(result->next(), nullptr);

    ZrSqlEntityDatabaseQueryResultFake original({ZrSqlRecordFake::Create()});
    // A copy has its own read position: taking the only record from the original leaves it
    // available in the copy.
    ZrSqlEntityDatabaseQueryResultFake copy(original);
    original.next();
    EXPECT_TRUE(copy.hasNext());
}

TEST(ZrStandardSqlEntities, DefaultFakeDatabaseGivesNoRowsAndNoIds)
{
    const ZrStandardSqlEntities entities(workstations(), std::make_shared<ZrSqlEntityDatabaseFake>());
    EXPECT_TRUE(entities.selectMany({}, std::nullopt).isEmpty());
    EXPECT_FALSE(entities.selectOne({{0, QVariant(1)}}).has_value());
    try {
        // Field 0 is not given, so an id must be drawn from the sequence. The default fake answers
        // that query with no row, and the insert stops with the sequence's name in the message.
        entities.insert(WithValues().where(1).becomes("ws"));
        FAIL() << "no id drawn";
    } catch (const ZrSqlEntityIdGenerationException &error) {
        EXPECT_STREQ(error.what(), "Could not generate id for sequence 'sys_workstations_gen'");
    }
}

TEST(ZrStandardSqlEntities, SelectOneRefusesOrSkipsBeforeAnyStatement)
{
    const FakeStream stream({ZrSqlRecordFake::Create({{"systemId", 1}})});
    const ZrStandardSqlEntities entities(colors(), stream.database);
    // With no condition on an id field there is nothing to identify a row by, so the result is
    // empty. A one-to-one field (4) or an unknown id (42) alone counts the same way and is no
    // error.
    EXPECT_FALSE(entities.selectOne({}).has_value());
    EXPECT_FALSE(entities.selectOne({{4, QVariant(1)}}).has_value());
    EXPECT_FALSE(entities.selectOne({{42, QVariant(1)}}).has_value());
    try {
        // A data field is refused even next to a condition that would merely be passed over.
        entities.selectOne({{4, QVariant(1)}, {1, QVariant(2)}});
        FAIL() << "data field accepted";
    } catch (const ZrSqlEntityInvalidParameterException &error) {
        EXPECT_STREQ(error.what(), "Column with identifier 1 is no id.");
    }
    // A select that ran would have taken the only record, so its presence shows that all four
    // calls ended earlier.
    EXPECT_TRUE(stream.result->hasNext()) << "a statement ran";
}

TEST(ZrStandardSqlEntities, SelectOneTakesTheFirstRowAndReportsASecond)
{
    const auto second = colorRow(2, 7);
    const FakeStream stream({colorRow(1, 7), second});
    const ZrStandardSqlEntities entities(colors(), stream.database);
    EXPECT_THROW(entities.selectOne(TheEntity().where(0).is(1)), ZrSqlEntityMultipleRowsInSingletonSelectException);
    // The second record is still unread, so the repository noticed it with hasNext() and did not
    // fetch it.
    ASSERT_TRUE(stream.result->hasNext());
    EXPECT_EQ(stream.result->next(), second);

    // A row whose id is null counts as no entity, although its other column has a value.
    const FakeStream nullId({ZrSqlRecordFake::Create({{"systemId", QVariant()}, {"id_color", 1}})});
    EXPECT_FALSE(ZrStandardSqlEntities(colors(), nullId.database).selectOne({{0, QVariant(1)}}).has_value());

    const FakeStream one({colorRow(3, 7)});
    const auto result = ZrStandardSqlEntities(colors(), one.database).selectOne({{0, QVariant(3)}});
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ((*result)->value(0), QVariant(3));
}

TEST(ZrStandardSqlEntities, RowsMapJoinedResultsThroughPrefixedViews)
{
    // The row without an id stands in the middle, which shows that it is skipped and does not end
    // the reading.
    const FakeStream stream({colorRow(1, 7), ZrSqlRecordFake::Create({{"systemId", QVariant()}}), colorRow(2, QVariant())});
    const auto results = ZrStandardSqlEntities(colors(), stream.database).selectMany({}, std::nullopt);
    ASSERT_EQ(results.size(), 2) << "the row without id is skipped";

    const auto &first = results.at(0);
    EXPECT_EQ(first->value(1), QVariant(255));
    EXPECT_EQ(first->value(4), QVariant(7)) << "a one-to-one field's value is the referring column";
    // The joined user is a view on the same record that puts the referring column in front of each
    // name: its field 2, name, is read from usercreated_name.
    const auto creator = first->oneToOne(4);
    ASSERT_TRUE(creator.has_value());
    EXPECT_EQ((*creator)->value(2), QVariant("Anna"));
    EXPECT_EQ((*creator)->value(0), QVariant(7));
    EXPECT_FALSE(first->oneToOne(5).has_value()) << "a missing joined row";
    // Asking for the wrong kind of relation gives an empty result, not an exception: 1 is a data
    // field and 4 is one-to-one.
    EXPECT_FALSE(first->oneToOne(1).has_value());
    EXPECT_TRUE(first->oneToMany(4).isEmpty());
    EXPECT_FALSE(first->value(42).isValid()) << "a field without a column reads no value";

    EXPECT_EQ(results.at(1)->value(0), QVariant(2));
    // This row still carries "Anna" in usercreated_name; the null usercreated_id alone makes the
    // joined user absent.
    EXPECT_FALSE(results.at(1)->oneToOne(4).has_value());
}

TEST(ZrStandardSqlEntities, NestedJoinsReadThroughViewsOverViews)
{
    const auto c = ZrSqlEntityStructureBuilder::ForTable("tc").withId(0, "id", QString()).withData(1, "label").build();
    const auto b = ZrSqlEntityStructureBuilder::ForTable("tb").withId(0, "id", QString()).withOneToOne(1, "fk2", c, 0).build();
    const auto a = ZrSqlEntityStructureBuilder::ForTable("ta").withId(0, "id", QString()).withOneToOne(1, "fk1", b, 0).build();
    // Prefixes add up from the outside in: label of tc is fk2_label for tb and fk1_fk2_label for
    // ta, the name the record holds.
    const FakeStream stream({ZrSqlRecordFake::Create(
        {{"id", 1}, {"fk1", 2}, {"fk1_id", 2}, {"fk1_fk2", 3}, {"fk1_fk2_id", 3}, {"fk1_fk2_label", "deep"}})});
    const auto results = ZrStandardSqlEntities(a, stream.database).selectMany({}, std::nullopt);
    ASSERT_EQ(results.size(), 1);
    const auto middle = results.first()->oneToOne(1);
    ASSERT_TRUE(middle.has_value());
    const auto inner = (*middle)->oneToOne(1);
    ASSERT_TRUE(inner.has_value());
    EXPECT_EQ((*inner)->value(1), QVariant("deep"));
    EXPECT_EQ((*inner)->value(0), QVariant(3));
}

TEST(ZrStandardSqlEntities, ColumnIndexIsLookedUpOncePerField)
{
    const auto record = std::make_shared<CountingRecord>();
    const auto structure = users();
    const FakeStream stream({record});
    const auto results = ZrStandardSqlEntities(structure, stream.database).selectMany({}, std::nullopt);
    ASSERT_EQ(results.size(), 1);
    // Taken after the select, so that look-ups made while the row was being mapped do not count
    // against value().
    const int before = record->lookups;
    EXPECT_EQ(results.first()->value(2), QVariant("n"));
    EXPECT_EQ(results.first()->value(2), QVariant("n"));
    // Two reads cost one look-up, so the index is remembered and the second read goes straight to
    // the column.
    EXPECT_EQ(record->lookups, before + 1);
}

TEST(ZrStandardSqlEntities, OneToManySubSelectsShareTheFakeStream)
{
    // The sub-select of the first row reads from the same stream: the remaining records become
    // its notes, and the outer select ends after one row.
    const FakeStream stream({ZrSqlRecordFake::Create({{"systemId", 1}}),
                             ZrSqlRecordFake::Create({{"id", 10}, {"color_id", 1}, {"note", "x"}}),
                             ZrSqlRecordFake::Create({{"id", 11}, {"color_id", 1}, {"note", "y"}})});
    // Record 1 becomes the color. Its notes are read before the outer loop asks for another row,
    // so records 10 and 11 go to the sub-select.
    const auto results = ZrStandardSqlEntities(colorsWithNotes(), stream.database).selectMany({}, std::nullopt);
    ASSERT_EQ(results.size(), 1);
    const auto notes = results.first()->oneToMany(6);
    ASSERT_EQ(notes.size(), 2);
    EXPECT_EQ(notes.at(1)->value(2), QVariant("y"));
    EXPECT_FALSE(stream.result->hasNext());
}

TEST(ZrStandardSqlEntities, OneToManySubSelectBindsTheOwnValuesToTheTargetFields)
{
    const auto log = std::make_shared<PortLog>();
    // Only the outer select has an answer; the sub-select finds the list empty and gets no notes.
    // That is enough here, since its text and values are logged anyway.
    log->answers = {{ZrSqlRecordFake::Create({{"systemId", 5}})}};
    const ZrStandardSqlEntities entities(colorsWithNotes(), std::make_shared<LoggingDatabase>(log));
    entities.selectMany({}, std::nullopt);
    // Two statements exist although oneToMany() was never called: the notes are loaded during the
    // select, not on first access.
    ASSERT_EQ(log->texts.size(), 2);
    EXPECT_EQ(log->texts.at(1), "SELECT a0.id, a0.color_id, a0.note FROM notes a0 WHERE a0.color_id=?");
    // The color's field 0 read 5, and that value is bound to color_id, field 1 of notes.
    EXPECT_EQ(log->bound.at(1), QList<QVariant>({5}));
}

TEST(ZrStandardSqlEntities, ShortTargetListOfAOneToManyFieldIsRefusedBeforeAnyStatement)
{
    const auto log = std::make_shared<PortLog>();
    const ZrStandardSqlEntities entities(colorsWithNotes(2), std::make_shared<LoggingDatabase>(log));
    // All ways to select must refuse the structure, including the one with ready-made text, which
    // needs no statement built but still maps rows.
    const std::function<void()> selects[] = {
        [&] { entities.selectMany({}, std::nullopt); },
        [&] { entities.selectMany("SELECT 1 FROM rdb$database", {}); },
        [&] { entities.selectOne({{0, QVariant(1)}}); },
        // Also where the field sits in a joined structure.
        [&] {
            ZrStandardSqlEntities(ZrSqlEntityStructureBuilder::ForTable("outer")
                                      .withId(0, "id", QString())
                                      .withOneToOne(1, "ref", colorsWithNotes(2), 0)
                                      .build(),
                                  std::make_shared<LoggingDatabase>(log))
                .selectMany({}, std::nullopt);
        },
    };
    for (const auto &select : selects) {
        try {
            select();
            ADD_FAILURE() << "accepted";
        } catch (const ZrSqlEntityInvalidStructureException &error) {
            EXPECT_STREQ(error.what(), "One-to-many field 6 has 2 fields and 1 target fields");
        }
    }
    // An empty log means that no statement reached the database, not even the outer select.
    EXPECT_TRUE(log->texts.isEmpty());
}

TEST(ZrStandardSqlEntities, SelectFailuresAreWrappedByWhereTheyArose)
{
    const auto log = std::make_shared<PortLog>();
    const auto database = std::make_shared<LoggingDatabase>(log);
    const ZrStandardSqlEntities entities(colorsWithNotes(), database);
    // The two tables below differ in the expected exception: an id the structure does not know is
    // a bad parameter, while the cases after that count as a bad structure.
    struct Case
    {
        const char *name;
        std::function<void()> action;
        QString text;
    } parameters[] = {
        {"condition", [&] { entities.selectMany({{42, QVariant(1)}}, std::nullopt); }, "Structure does not contain field identifier 42."},
        {"sort", [&] { entities.selectMany({}, ZrSqlEntitySortCondition(42, Qt::AscendingOrder)); }, "Structure does not contain sort identifier 42."},
    };
    for (const Case &c : parameters) {
        try {
            c.action();
            ADD_FAILURE() << c.name;
        } catch (const ZrSqlEntityInvalidParameterException &error) {
            EXPECT_EQ(QString::fromLatin1(error.what()), c.text) << c.name;
        }
    }
    // The builder's refusal of a one-to-many id, and a preset alias list that runs dry.
    const auto dry = std::make_shared<ZrSqlEntityStatementBuilderFactoryFake>(std::make_shared<ZrStandardSqlEntityStatementBuilder>(
        colors(), std::make_shared<ZrFakeUniqueSqlAliases>(QStringList{"a"})));
    // Field 6 exists, so it is not reported as unknown; it fails later because it has no column to
    // compare. The preset list holds one alias, but colors needs one for its own table and more
    // for its joined users.
    Case structures[] = {
        {"one-to-many condition", [&] { entities.selectMany({{6, QVariant(1)}}, std::nullopt); }, "The condition field identifier does not exist! (6)"},
        {"no alias left", [&] { ZrStandardSqlEntities(colors(), database, dry).selectMany({}, std::nullopt); }, "No alias left"},
    };
    for (const Case &c : structures) {
        try {
            c.action();
            ADD_FAILURE() << c.name;
        } catch (const ZrSqlEntityInvalidStructureException &error) {
            EXPECT_EQ(QString::fromLatin1(error.what()), c.text) << c.name;
        }
    }
    // Checked before failPrepare is set: up to here each failure arose while the statement was
    // being built.
    EXPECT_TRUE(log->texts.isEmpty());

    // From now on prepare itself throws, so the selects get past building and fail in the
    // database, which gives a third exception type.
    log->failPrepare = true;
    EXPECT_THROW(entities.selectMany({}, std::nullopt), ZrSqlEntityDatabaseException);
    EXPECT_THROW(entities.selectOne({{0, QVariant(1)}}), ZrSqlEntityDatabaseException);
    EXPECT_THROW(entities.selectMany("SELECT 1 FROM rdb$database", {}), ZrSqlEntityDatabaseException);
    // Writes let the port's failure through unchanged.
    try {
        // The wrapped type is caught ahead of std::runtime_error, so a wrapped failure is reported
        // as one and cannot pass for the port's own.
        entities.remove({});
        FAIL() << "remove ran";
    } catch (const ZrSqlEntityDatabaseException &) {
        FAIL() << "remove wrapped the port's failure";
    } catch (const std::runtime_error &error) {
        EXPECT_STREQ(error.what(), "Dynamic SQL Error");
    }
}

TEST(ZrStandardSqlEntities, InsertDrawsMissingIdsInFieldOrderThenBindsIdsAndValues)
{
    // Field 1 is declared before field 0 to show that ids are drawn by field id: gen_a runs first
    // and gets 100, gen_b gets 200.
    const auto pairs = ZrSqlEntityStructureBuilder::ForTable("pairs")
                           .withId(1, "id_b", "gen_b")
                           .withId(0, "id_a", "gen_a")
                           .withData(2, "label")
                           .build();
    const auto log = std::make_shared<PortLog>();
    // One answer for each sequence query, in the order they run. The insert comes third and needs
    // none.
    log->answers = {{ZrSqlRecordFake::Create({{"gen_id", 100}})}, {ZrSqlRecordFake::Create({{"gen_id", 200}})}};
    const ZrStandardSqlEntities entities(pairs, std::make_shared<LoggingDatabase>(log));
    const QMap<int, QVariant> ids = entities.insert(WithValues().where(2).becomes("x"));
    EXPECT_EQ(ids, (QMap<int, QVariant>{{0, 100}, {1, 200}}));
    EXPECT_EQ(log->texts, QStringList({"SELECT GEN_ID(gen_a, 1) FROM rdb$database",
                                       "SELECT GEN_ID(gen_b, 1) FROM rdb$database",
                                       "INSERT INTO pairs (id_a, id_b, label) VALUES (?,?,?)"}));
    // Ids come first and values after them, in the order of the column list: id_a 100, id_b 200,
    // label "x".
    EXPECT_EQ(log->bound.at(2), QList<QVariant>({100, 200, "x"}));

    // Every id given: no sequence runs, and a field in both maps is listed twice.
    log->texts.clear();
    // Cleared together with texts, since a query's index is taken from one list and used in the
    // other; the next insert is at index 0 again.
    log->bound.clear();
    const QMap<int, QVariant> given{{0, 1}, {1, 2}};
    // Field 0 is in both maps. The ids are listed first (1, 2), then the values by field id (0
    // with 9, 2 with "y"), so id_a appears twice. The returned map holds the given ids, not the 9.
    EXPECT_EQ(entities.insert(given, {{2, "y"}, {0, 9}}), given);
    EXPECT_EQ(log->texts, QStringList({"INSERT INTO pairs (id_a, id_b, id_a, label) VALUES (?,?,?,?)"}));
    EXPECT_EQ(log->bound.at(0), QList<QVariant>({1, 2, 9, "y"}));
}

TEST(ZrStandardSqlEntities, IdFieldsWithoutOrWithAnEmptySequenceAreNotGenerated)
{
    const auto log = std::make_shared<PortLog>();
    // Only field 1 is given, so the id must be generated, and neither structure offers a usable
    // sequence. An empty sequence name is treated like a missing one.
    for (const auto &structure : {users(), ZrSqlEntityStructureBuilder::ForTable("t").withId(0, ZrSqlEntityIdField("id")).build()}) {
        try {
            ZrStandardSqlEntities(structure, std::make_shared<LoggingDatabase>(log)).insert({{1, "ab"}});
            ADD_FAILURE() << "inserted";
        } catch (const ZrSqlEntityInvalidStructureException &error) {
            EXPECT_STREQ(error.what(), "No sequence for required id field");
        }
    }
    // The refusal comes before any statement is prepared.
    EXPECT_TRUE(log->texts.isEmpty());
}

TEST(ZrStandardSqlEntities, UpdateAndRemoveBindValuesThenConditions)
{
    const auto log = std::make_shared<PortLog>();
    const ZrStandardSqlEntities entities(colors(), std::make_shared<LoggingDatabase>(log));
    // Values are given for field 3 and then 1, but the SET list follows the field ids. The values
    // "a", "b" are bound before the condition's 1, 2, just as SET stands before WHERE.
    entities.update(TheEntity().where(0).in(QList<int>{1, 2}), WithValues().where(3).becomes("b").where(1).becomes("a"));
    entities.remove(TheEntity().where(0).is(3).orIs(4));
    // No conditions means no WHERE at all, so the statement covers the whole table; there is no
    // guard against it.
    entities.remove({});
    EXPECT_EQ(log->texts, QStringList({"UPDATE sys_colors SET id_color=?, lastchangedate=? WHERE systemId in (?, ?)",
                                       "DELETE FROM sys_colors WHERE (systemId=? OR systemId=?)",
                                       "DELETE FROM sys_colors"}));
    EXPECT_EQ(log->bound.at(0), QList<QVariant>({"a", "b", 1, 2}));
    EXPECT_EQ(log->bound.at(1), QList<QVariant>({3, 4}));
    try {
        // Unlike a missing condition, a missing value is refused, since a SET list cannot be
        // empty.
        entities.update({}, {});
        FAIL() << "updated nothing";
    } catch (const ZrSqlEntityInvalidParameterException &error) {
        EXPECT_STREQ(error.what(), "Need at least one field to update!");
    }
}

TEST(ZrStandardSqlEntities, PresetFactoryRunsThePresetTexts)
{
    const auto log = std::make_shared<PortLog>();
    // The factory hands out a builder with fixed texts, so the log shows which of its statements
    // each call runs.
    const auto factory = std::make_shared<ZrSqlEntityStatementBuilderFactoryFake>(
        std::make_shared<ZrSqlEntityStatementBuilderFake>("S", "U", "I", "R"));
    const ZrStandardSqlEntities entities(workstations(), std::make_shared<LoggingDatabase>(log), factory);
    entities.selectMany({}, std::nullopt);
    entities.update({}, {{1, "n"}});
    // The id is given, so no sequence query comes between "U" and "I" in the log.
    entities.insert({{0, 1}}, {});
    entities.remove({});
    // Ready-made text bypasses the builder and is run as it stands, with the values bound in list
    // order.
    entities.selectMany("T", {1, "two"});
    EXPECT_EQ(log->texts, QStringList({"S", "U", "I", "R", "T"}));
    EXPECT_EQ(log->bound.at(4), QList<QVariant>({1, "two"}));
}

TEST(ZrSqlEntitiesBuilder, EveryBuildIsANewRepositoryOverTheSameObjects)
{
    const auto structure = users();
    const auto firstLog = std::make_shared<PortLog>();
    const auto secondLog = std::make_shared<PortLog>();
    // The use count serves as a measure of who holds the structure. The inner block lets the
    // builders and repositories go before it is read again.
    const long before = structure.use_count();
    {
        const ZrSqlEntitiesBuilder builder = ZrSqlEntitiesBuilder::For(structure);
        const ZrSqlEntitiesBuilder copy = builder;
        // The builder and its copy each hold one reference to the same structure; nothing is
        // cloned.
        EXPECT_EQ(structure.use_count(), before + 2);
        // withDatabase() returns another builder and leaves this one as it was, so the two logs
        // below stay separate.
        const auto first = builder.withDatabase(std::make_shared<LoggingDatabase>(firstLog));
        const auto second = builder.withDatabase(std::make_shared<LoggingDatabase>(secondLog));
        const auto one = first.build();
        const auto two = first.build();
        EXPECT_NE(one, two);
        one->remove({});
        second.build()->remove({{0, QVariant(1)}});
    }
    // Back at the starting count: no builder or repository left a reference behind.
    EXPECT_EQ(structure.use_count(), before);
    EXPECT_EQ(firstLog->texts, QStringList({"DELETE FROM sys_users"}));
    EXPECT_EQ(secondLog->texts, QStringList({"DELETE FROM sys_users WHERE id=?"}));
}
