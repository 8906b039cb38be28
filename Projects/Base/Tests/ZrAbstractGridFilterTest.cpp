/*
 * Checks how a grid filter turns numbered values into SQL text with matching parameters, first by
 * comparing the text and then by running the statements on a database server. A small subclass
 * opens the protected builders and passes each condition on to a function the test supplies, so
 * the test decides what text, parameters and OR group an index yields. Values go in through
 * setValue, a statement is built from them, and params() is read after the build it belongs to.
 * Other tests count the changed signal under nested batches, pin the order of joins and compare
 * the SQL written by processes with different hash seeds.
 */
#include "ZrBaseTestSupport.h"

#include "ZrAbstractGridFilter.h"
#include "ZrSqlConnections.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>

namespace {

// A filter over add_contact whose conditions the test gives.
class ContactGridFilter : public ZrAbstractGridFilter
{
public:
    using Build = std::function<QString(ContactGridFilter &, int, const QVariant &, ZrSqlVariantList &, int &)>;

    ContactGridFilter()
        : ZrAbstractGridFilter(nullptr)
    {
    }

    QString tableName() const override { return QStringLiteral("add_contact"); }
    // Has to stay the c that idSqlTemplate and the condition texts write out, because addBetween
    // and bindAlias put this alias before a column when no other one is named.
    QString tableAlias() const override { return QStringLiteral("c"); }

    using ZrAbstractGridFilter::addBetween;
    using ZrAbstractGridFilter::addInlineIn;
    using ZrAbstractGridFilter::buildFragmentSearch;
    using ZrAbstractGridFilter::change;
    using ZrAbstractGridFilter::setJoin;

    // Receives the filter itself, so that a condition function can call the builders opened above.
    // It is set before a statement is built; while it is empty, each index yields no condition.
    Build build;

protected:
    // %1 takes the joins and %2 the conditions. Without a join the blanks on both sides of %1
    // remain, which is why the expected texts have two blanks before where.
    QString idSqlTemplate(bool childCount, bool) override
    {
        return childCount ? QStringLiteral("select count(*) from add_contact c %1 where %2")
                          : QStringLiteral("select c.id from add_contact c %1 where %2");
    }

    QString buildCondition(int index, const QVariant &value, ZrSqlVariantList &params, int &orGroup) override
    {
        // An empty text means that the index adds nothing to the where clause.
        return build ? build(*this, index, value, params, orGroup) : QString();
    }
};

// Turns the parameters into plain strings in their order, so that numbers and texts can be
// compared with one string list and a swapped parameter shows up.
QStringList texts(const ZrSqlVariantList &values)
{
    QStringList list;
    for (const ZrSqlVariant &value : values)
        list << value.asString();
    return list;
}

// Each index stands for one condition: 1 and 3 AND, 2 and 4 OR, 5 blanks with a parameter.
QString simpleCondition(ContactGridFilter &, int index, const QVariant &value, ZrSqlVariantList &params, int &orGroup)
{
    // The AND conditions leave orGroup as the caller passed it. Indexes 2 and 4 both set it to 1
    // and so end up in one bracket, joined by or.
    switch (index) {
    case 1:
        params.append(ZrSqlVariant(value.toInt()));
        return QStringLiteral("c.id >= ?");
    case 2:
        orGroup = 1;
        params.append(ZrSqlVariant(value.toString()));
        return QStringLiteral("c.pos = ?");
    case 3:
        params.append(ZrSqlVariant(value.toInt()));
        return QStringLiteral("c.id <= ?");
    case 4:
        orGroup = 1;
        params.append(ZrSqlVariant(value.toString()));
        return QStringLiteral("c.branch = ?");
    // Appends a parameter but returns blanks. The filter has to drop both, or there would be one
    // more value than there are placeholders.
    case 5:
        params.append(ZrSqlVariant(1));
        return QStringLiteral("   ");
    default:
        return QString();
    }
}

} // namespace

// The values are set in the order 4, 3, 5, 2, 1, yet the clause comes out as 1 and 3, then the
// bracket of 2 and 4, then the caller's conditions. The parameters follow the placeholders, giving
// 2, 9, o1, o2 and not the index order 2, o1, 9, o2.
TEST(ZrAbstractGridFilter, WhereClauseKeepsAndBeforeOrAndParametersInPlaceholderOrder)
{
    ContactGridFilter filter;
    filter.build = simpleCondition;
    // Without values and caller conditions the clause is empty text.
    EXPECT_EQ(filter.getWhereSql({}), QString());
    filter.setValue(4, QStringLiteral("o2"));
    filter.setValue(3, 9);
    filter.setValue(5, 0);
    filter.setValue(2, QStringLiteral("o1"));
    filter.setValue(1, 2);
    EXPECT_TRUE(filter.isChanged());
    // The blank second condition is left out, and the first gets a bracket of its own, so that an
    // or inside a caller's condition could not mix with the and around it.
    EXPECT_EQ(filter.getWhereSql({QStringLiteral("c.name <> ''"), QStringLiteral("  ")}),
              QStringLiteral("c.id >= ? and c.id <= ? and (c.pos = ? or c.branch = ?) and (c.name <> '')"));
    EXPECT_EQ(texts(filter.params()), (QStringList {"2", "9", "o1", "o2"}));
    // The flag was set before the clause was built and is off afterwards, so a caller who wants to
    // know about changes has to ask before building.
    EXPECT_FALSE(filter.isChanged());

    // The custom where counts only without the caller's conditions.
    filter.setCustomWhere(QStringLiteral("c.id_main = 1"));
    // The list names the joins the order needs; c.name comes from the main table, so it is empty
    // here.
    filter.setOrderBy(QStringLiteral("c.name"), {});
    EXPECT_EQ(filter.getIdSql({}), QStringLiteral("select c.id from add_contact c  where c.id >= ? and c.id <= ? and "
                                                  "(c.pos = ? or c.branch = ?) and (c.id_main = 1) order by c.name"));
    EXPECT_EQ(filter.getIdSql({QStringLiteral("c.id <> 4")}),
              QStringLiteral("select c.id from add_contact c  where c.id >= ? and c.id <= ? and "
                             "(c.pos = ? or c.branch = ?) and (c.id <> 4) order by c.name"));
    // With the same empty list the count uses neither the custom where nor the order, unlike
    // getIdSql above.
    EXPECT_EQ(filter.getChildCountSql({}), QStringLiteral("select count(*) from add_contact c  where c.id >= ? and "
                                                          "c.id <= ? and (c.pos = ? or c.branch = ?)"));

    ContactGridFilter same;
    same.build = simpleCondition;
    // The other filter has the same condition function but no values yet, so its conditions
    // differ.
    EXPECT_FALSE(filter.hasSameConditions(&same));
    for (int index : {1, 2, 3, 4, 5})
        same.setValue(index, filter.value(index));
    EXPECT_TRUE(filter.hasSameConditions(&same));
    // The texts are compared, not the values.
    same.setValue(3, 8);
    EXPECT_TRUE(filter.hasSameConditions(&same));
    // Both filters now hold five values, so their number does not tell them apart. This one lacks
    // the text of index 4, and index 6 yields no text to replace it.
    same.clearValue(4);
    same.setValue(6, 1);
    EXPECT_FALSE(filter.hasSameConditions(&same));
}

// Each case calls one builder and checks the text it returns together with the parameters it
// appends. A range with both ends is bracketed, a range with one end is a bare comparison, and no
// end at all gives empty text without parameters.
TEST(ZrAbstractGridFilter, ConditionBuilders)
{
    ContactGridFilter filter;
    const QDateTime from(QDate(2024, 1, 2), QTime(3, 4, 5));
    const QDateTime to(QDate(2024, 2, 3), QTime(4, 5, 6));
    struct Case
    {
        const char *what;
        // The lambdas for the date cases hold from and to by reference; both are declared before
        // the table and so outlive it.
        std::function<QString(ContactGridFilter &, ZrSqlVariantList &)> build;
        QString sql;
        QStringList params;
    };
    // For the int ranges -1 means no bound while 0 is a real one: 0 to 7 gives both comparisons,
    // -1 to 7 just the upper one. In the inline list -1 is an ordinary number and is written out.
    // The search text " an  be\t" splits at blanks and tabs into an and be, each with its own
    // placeholder, and the empty pieces between them are dropped.
    const Case cases[] = {
        {"date-time range", [&](ContactGridFilter &f, ZrSqlVariantList &p) { return f.addBetween(p, from, to, "creationdate"); },
         QStringLiteral("(c.creationdate >= ? and c.creationdate <= ?)"), {ZrSqlVariant(from).asString(), ZrSqlVariant(to).asString()}},
        {"date-time from", [&](ContactGridFilter &f, ZrSqlVariantList &p) { return f.addBetween(p, from, QDateTime(), "creationdate", "m"); },
         QStringLiteral("m.creationdate >= ?"), {ZrSqlVariant(from).asString()}},
        {"date-time to", [&](ContactGridFilter &f, ZrSqlVariantList &p) { return f.addBetween(p, QDateTime(), to, "creationdate"); },
         QStringLiteral("c.creationdate <= ?"), {ZrSqlVariant(to).asString()}},
        {"date-time none", [&](ContactGridFilter &f, ZrSqlVariantList &p) { return f.addBetween(p, QDateTime(), QDateTime(), "creationdate"); },
         QString(), {}},
        {"int both", [](ContactGridFilter &f, ZrSqlVariantList &p) { return f.addBetween(p, 0, 7, "id"); },
         QStringLiteral("(c.id >= ? and c.id <= ?)"), {"0", "7"}},
        {"int -1 from", [](ContactGridFilter &f, ZrSqlVariantList &p) { return f.addBetween(p, -1, 7, "id"); },
         QStringLiteral("c.id <= ?"), {"7"}},
        {"int -1 both", [](ContactGridFilter &f, ZrSqlVariantList &p) { return f.addBetween(p, -1, -1, "id"); },
         QString(), {}},
        {"inline list", [](ContactGridFilter &f, ZrSqlVariantList &) { return f.addInlineIn({3, -1, 12}, "id"); },
         QStringLiteral("c.id in (3,-1,12)"), {}},
        {"empty inline list", [](ContactGridFilter &f, ZrSqlVariantList &) { return f.addInlineIn({}, "id", "m"); },
         QString(), {}},
        {"words with two blanks", [](ContactGridFilter &f, ZrSqlVariantList &p) { return f.buildFragmentSearch(QStringLiteral(" an  be\t"), p, "c.name"); },
         QStringLiteral("(upper(c.name) containing upper(?) or upper(c.name) containing upper(?))"), {"an", "be"}},
        {"no word", [](ContactGridFilter &f, ZrSqlVariantList &p) { return f.buildFragmentSearch(QStringLiteral("  \t "), p, "c.name"); },
         QString(), {}},
    };
    for (const Case &c : cases) {
        // A fresh list for each case, since the builders append to what they are given.
        ZrSqlVariantList params;
        // Has to run before the parameters are compared, because this call fills them.
        EXPECT_EQ(c.build(filter, params), c.sql) << c.what;
        EXPECT_EQ(texts(params), c.params) << c.what;
    }
}

// Each string is a script of calls, run on a new filter. A change outside a batch emits at once,
// and inside nested batches it waits for the outermost end: bcbee emits once. Hiding drops the
// change noted so far, so bcbhe emits nothing, while a batch begun after it reports again, as in
// bhbce. An end without a begin does not upset the nesting: eebce still emits once.
TEST(ZrAbstractGridFilter, ChangeBatchesEmitOnceWhenTheOutermostEndsAfterAChange)
{
    struct Case
    {
        const char *steps; // b begin, e end, h hide, c change
        int emitted;
    };
    const Case cases[] = {
        {"c", 1},     {"cc", 2},    {"bce", 1},   {"bcbee", 1}, {"bbcee", 1}, {"bbece", 1},
        {"be", 0},    {"bch", 0},   {"bcbhe", 0}, {"bbche", 0}, {"bhbce", 1}, {"ec", 1},
        {"eebce", 1}, {"hc", 1},
    };
    for (const Case &c : cases) {
        // A new filter for each script, because some of them leave a batch open or end one that
        // was not begun.
        ContactGridFilter filter;
        QSignalSpy changed(&filter, &ZrAbstractGridFilter::changed);
        // The default branch is the c step. It sets the same value again and again, and cc still
        // emits twice, so an equal value counts as a change.
        for (const char *step = c.steps; *step; ++step) {
            switch (*step) {
            case 'b': filter.beginChanges(); break;
            case 'e': filter.endChanges(); break;
            case 'h': filter.hideChanges(); break;
            default: filter.setValue(1, 1); break;
            }
        }
        EXPECT_EQ(changed.count(), c.emitted) << c.steps;
    }

    ContactGridFilter filter;
    QSignalSpy changed(&filter, &ZrAbstractGridFilter::changed);
    // Clearing an index that has no value is no change, whereas clear() below emits even though
    // the filter is empty.
    filter.clearValue(3);
    EXPECT_EQ(changed.count(), 0);
    filter.clear();
    EXPECT_EQ(changed.count(), 1);
    {
        // Holds a batch open until the end of the block. The three changes inside leave the filter
        // as empty as before, but they still give one signal when the locker goes.
        ZrAbstractGridFilter::ChangesLocker locker = filter.getChangesLocker();
        filter.setValue(1, 1);
        filter.setValue(1, 1);
        filter.clearValue(1);
        EXPECT_EQ(changed.count(), 1);
    }
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(filter.hasConditions());
}

// Join 9 is set before join 2, yet 2 comes first in the statement, so the number decides the order
// and not the call.
TEST(ZrAbstractGridFilter, JoinsInNumberOrderLeftOnlyInTheDataStatement)
{
    ContactGridFilter filter;
    // Without fields, or with blank ones as below, the data statement selects *. Its one
    // placeholder takes the id of the row.
    EXPECT_EQ(filter.getDataSql(), QStringLiteral("select * from add_contact c  where c.id=?"));
    filter.setFields({QStringLiteral(" "), QString()});
    EXPECT_EQ(filter.getDataSql(), QStringLiteral("select * from add_contact c  where c.id=?"));

    // The fourth argument puts a join into getJoinSql(false) without further need; the fifth makes
    // it a left join in the data statement. Join 9 has neither, so it is in the data statement as
    // a plain join and enters the other one once the order asks for it.
    filter.setJoin(9, QStringLiteral("join add_contact n on n.id = c.id"), QStringLiteral("n"), false, false);
    filter.setJoin(2, QStringLiteral("join add_contact m on m.id = c.id_main"), QStringLiteral("m"), true, true);
    // A producer that returns empty text adds no join, and neither does the empty producer given
    // for number 4.
    filter.setJoin(5, ContactGridFilter::JoinProducer([](const ZrAbstractGridFilter &) { return QString(); }),
                   QStringLiteral("e"), true, true);
    filter.setJoin(4, ContactGridFilter::JoinProducer(), QStringLiteral("x"), true, true);
    filter.setFields({QStringLiteral("c.id"), QStringLiteral("m.name")});
    EXPECT_EQ(filter.getDataSql(), QStringLiteral("select c.id, m.name from add_contact c  left  join add_contact m on "
                                                  "m.id = c.id_main join add_contact n on n.id = c.id where c.id=?"));
    // The same join 2 that is a left join in the data statement appears here without left.
    EXPECT_EQ(filter.getJoinSql(false), QStringLiteral("join add_contact m on m.id = c.id_main"));
    // The order by n.name names join 9 as needed, which brings it in after join 2.
    filter.setOrderBy(QStringLiteral("n.name"), {9});
    EXPECT_EQ(filter.getJoinSql(false),
              QStringLiteral("join add_contact m on m.id = c.id_main join add_contact n on n.id = c.id"));
    // The alias x was given along with an empty producer and is not reported.
    EXPECT_EQ(filter.getJoinAlias(4), QString());
    EXPECT_EQ(filter.getJoin(7), QString());
    EXPECT_EQ(filter.bindAlias(u"name", 2), QStringLiteral("m.name"));
    // A number without a join, like -1 below, falls back to the alias of the main table.
    EXPECT_EQ(filter.bindAlias(u"name", 7), QStringLiteral("c.name"));
    EXPECT_EQ(filter.bindAlias(u"name", -1), QStringLiteral("c.name"));
}

namespace {

// Environment variable that carries the path of the file to write. That it is set at all is what
// tells the process to act as the child.
const char kHashChild[] = "ZR_GRID_FILTER_SQL_FILE";

// Builds an id statement and a data statement over many joins, so that an order taken from a hash
// container would be likely to show.
QString joinedFilterSql()
{
    ContactGridFilter filter;
    filter.build = simpleCondition;
    // Sets the fourteen joins 40, 37 and so on down to 1, against the order expected in the text.
    // The odd numbers are left joins in the data statement, the even ones plain joins.
    for (int join = 40; join > 0; join -= 3)
        filter.setJoin(join, QStringLiteral("join j%1").arg(join), QStringLiteral("j%1").arg(join), true, join % 2);
    filter.setValue(1, 1);
    return filter.getIdSql({}) + QLatin1Char('\n') + filter.getDataSql();
}

} // namespace

TEST(ZrAbstractGridFilterChild, WriteSql)
{
    // In an ordinary run of the tests the variable is not set and this test is skipped.
    if (qEnvironmentVariableIsEmpty(kHashChild))
        GTEST_SKIP() << "the child of the hash seed test";
    QFile file(qEnvironmentVariable(kHashChild));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(joinedFilterSql().toUtf8());
}

// The hash seed belongs to a whole process, so the test starts its own executable twice, limited
// to the child test above, and compares what the two wrote.
TEST(ZrAbstractGridFilter, SameSqlTextInProcessesWithDifferentHashSeeds)
{
    // applicationFilePath below needs an application object.
    ZrBaseTest::application();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QStringList results;
    for (const char *seed : {"1", "4711"}) {
        // Named after the seed, so that the second child does not overwrite the first one's
        // result.
        const QString path = folder.filePath(QLatin1String(seed));
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kHashChild), path);
        environment.insert(QStringLiteral("QT_HASH_SEED"), QLatin1String(seed));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ZrAbstractGridFilterChild.*")});
        ASSERT_TRUE(child.waitForFinished(120000));
        // A failed check in the child gives a non-zero exit code, and its output is shown here.
        ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().constData();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << seed;
        results << QString::fromUtf8(file.readAll());
    }
    EXPECT_EQ(results.at(0), results.at(1));
    // This process has a seed of its own and serves as a third sample.
    EXPECT_EQ(results.at(0), joinedFilterSql());
    // Equal texts alone could share a wrong order, so the numeric order is checked as well. The
    // match is in the id statement, where the joins stand without left.
    EXPECT_TRUE(results.at(0).contains(QStringLiteral("join j1 join j4 join j7")));
}

namespace {

// Fills add_contact with four rows for the server test. Contact 4 has null in bday_doj and
// creationdate, so a range on these columns does not find it.
class ZrAbstractGridFilterDatabaseTest : public ZrBaseTest::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A failed ASSERT in the base class just returns from that SetUp, so the failure has to be
        // asked for before going on.
        if (HasFatalFailure())
            return;
        other(QStringLiteral(
            "insert into add_contact (id, id_main, name, pos, branch, bday_doj, creationdate) values (1, 1, 'Anna Alt', 'Chef', 'Nord', 3, '2024-01-01 10:00:00');\n"
            "insert into add_contact (id, id_main, name, pos, branch, bday_doj, creationdate) values (2, 1, 'Bert Neu', 'Bote', 'Sued', 5, '2024-02-01 10:00:00');\n"
            "insert into add_contact (id, id_main, name, pos, branch, bday_doj, creationdate) values (3, 2, 'Carl Alt', 'Chef', 'Sued', 9, '2024-03-01 10:00:00');\n"
            "insert into add_contact (id, id_main, name, pos, branch, bday_doj, creationdate) values (4, 2, 'Dora', 'Bote', 'Nord', null, null);"));
        if (!HasFatalFailure())
            connectData();
    }

    // Runs one statement in a read transaction and returns the first column of the rows in the
    // order the server gives them, with 0 for null. A count therefore comes back as a list with
    // one number.
    QList<int> run(const QString &sql, const ZrSqlVariantList &params)
    {
        ZrSqlTransaction transaction(*GetDatabaseData(), ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
        ZrSqlStatement statement(*GetDatabaseData(), transaction);
        statement.prepareWaiting(sql);
        statement.setParams(params);
        statement.executeWaiting();
        QList<int> found;
        ZrSqlVariantList row;
        while (statement.fetchRow(row))
            found << row.at(0).asInt32(0);
        return found;
    }
};

// 1 name words, 2 creation range, 3 bday_doj range, 4 inline ids, 5 pos (or), 6 branch (or)
QString contactCondition(ContactGridFilter &f, int index, const QVariant &value, ZrSqlVariantList &params, int &orGroup)
{
    // The two ranges come as a list of two. A date left out would be invalid and so an open end,
    // but a number left out would read as 0, which is a bound; the int cases pass -1 for an open
    // end.
    const QVariantList pair = value.toList();
    switch (index) {
    case 1:
        return f.buildFragmentSearch(value, params, f.bindAlias(u"name"));
    case 2:
        return f.addBetween(params, pair.value(0).toDateTime(), pair.value(1).toDateTime(), QStringLiteral("creationdate"));
    case 3:
        return f.addBetween(params, pair.value(0).toInt(), pair.value(1).toInt(), QStringLiteral("bday_doj"));
    case 4: {
        QList<int> ids;
        for (const QVariant &id : value.toList())
            ids << id.toInt();
        return f.addInlineIn(ids, QStringLiteral("id"));
    }
    // Both set the same group, so with values for 5 and 6 the clause holds (c.pos = ? or c.branch
    // = ?).
    case 5:
    case 6:
        orGroup = 1;
        params.append(ZrSqlVariant(value.toString()));
        return f.bindAlias(index == 5 ? u"pos" : u"branch") + QStringLiteral(" = ?");
    default:
        return QString();
    }
}

} // namespace

// Runs both the id statement and the count for each set of values and compares them with ids
// worked out by hand from the four rows.
TEST_F(ZrAbstractGridFilterDatabaseTest, BuiltStatementsRunOnTheServer)
{
    const QDateTime jan(QDate(2024, 1, 15), QTime(0, 0));
    const QDateTime feb(QDate(2024, 2, 15), QTime(0, 0));
    struct Case
    {
        const char *what;
        QMap<int, QVariant> values;
        QList<int> ids;
    };
    // In the case with the or group, alt finds contacts 1 and 3. Of these, 1 is Chef in Nord and
    // fails both halves of the bracket, while 3 is in Sued and stays. The two words alt and dora
    // are joined by or and ignore case, which gives 1, 3 and 4.
    const Case cases[] = {
        {"nothing", {}, {1, 2, 3, 4}},
        {"two words", {{1, QStringLiteral("alt  dora")}}, {1, 3, 4}},
        {"blanks only", {{1, QStringLiteral("   ")}}, {1, 2, 3, 4}},
        {"date range", {{2, QVariantList {jan, feb}}}, {2}},
        {"date from", {{2, QVariantList {jan, QDateTime()}}}, {2, 3}},
        {"int to", {{3, QVariantList {-1, 5}}}, {1, 2}},
        {"int none", {{3, QVariantList {-1, -1}}}, {1, 2, 3, 4}},
        {"inline", {{4, QVariantList {4, 2}}}, {2, 4}},
        {"and with or group", {{1, QStringLiteral("alt")}, {5, QStringLiteral("Bote")}, {6, QStringLiteral("Sued")}}, {3}},
        {"or group", {{5, QStringLiteral("Bote")}, {6, QStringLiteral("Nord")}}, {1, 2, 4}},
    };
    for (const Case &c : cases) {
        ContactGridFilter filter;
        filter.build = contactCondition;
        filter.setJoin(1, QStringLiteral("join add_contact m on m.id = c.id_main"), QStringLiteral("m"), false, true);
        // The lists are compared element by element, so the rows need a fixed order.
        filter.setOrderBy(QStringLiteral("c.id"), {});
        for (auto it = c.values.cbegin(); it != c.values.cend(); ++it)
            filter.setValue(it.key(), it.value());
        // True for all four rows. It gives the where something to stand before in the case without
        // values.
        filter.setCustomWhere(QStringLiteral("c.id > 0"));
        const QString sql = filter.getIdSql({});
        EXPECT_EQ(run(sql, filter.params()), c.ids) << c.what << ": " << qPrintable(sql);
        // The count does not use the custom where, so the same condition is passed in by the
        // caller.
        const QString count = filter.getChildCountSql({QStringLiteral("c.id > 0")});
        EXPECT_EQ(run(count, filter.params()), QList<int> {c.ids.size()}) << c.what << ": " << qPrintable(count);
    }

    ContactGridFilter filter;
    filter.setJoin(1, QStringLiteral("join add_contact m on m.id = c.id_main"), QStringLiteral("m"), false, true);
    filter.setFields({QStringLiteral("c.id"), QStringLiteral("m.name")});
    // The id is the one parameter of the data statement. Contact 3 belongs to contact 2, so the
    // join on m finds a row.
    EXPECT_EQ(run(filter.getDataSql(), ZrSqlVariantList {ZrSqlVariant(3)}), QList<int> {3});
}
