// The search filter base: batched change signals, the cached select, the where and fragment
// builders, and a built select run with its values on the fixture's server.

#include "ZrAbstractSqlFilter.h"
#include "ZrSqlThreadedFixture.h"

#include <QSignalSpy>

#include <functional>

#include <gtest/gtest.h>

namespace {

// A filter over all_types.
class TestFilter : public ZrAbstractSqlFilter
{
public:
    using ZrAbstractSqlFilter::buildFragmentConditions;
    using ZrAbstractSqlFilter::change;
    using ZrAbstractSqlFilter::m_params;

    // Counts real builds, so a test can tell a cached select from a rebuilt one.
    int builds = 0;

protected:
    // wheres arrives with the filter's stored conditions, and baseSql adds the where and order
    // parts around the text from buildBaseSql.
    QString buildSql(const QString &fields, const ZrSqlWhereInfos &wheres, const QString *orderBy) override
    {
        ++builds;
        return baseSql(fields, wheres.buildWheres(), orderBy);
    }
    QString buildBaseSql(const QString &fields) const override
    {
        return QStringLiteral("select %1 from all_types t").arg(fields);
    }
};

// A filter that searches one text column as the grid filters do: the words are its build's own
// values, after those of the stored conditions.
class SearchFilter : public TestFilter
{
public:
    // Read anew at each build; assigning it reports no change by itself.
    QString text;

protected:
    QString buildSql(const QString &fields, const ZrSqlWhereInfos &wheres, const QString *orderBy) override
    {
        QString where = wheres.buildWheres();
        ZrSqlVariantList words;
        const QString search = buildFragmentConditions(QStringLiteral("t.c_varchar_utf8"), text, words);
        // Called even when there are no words, so that the words of the build before do not stay
        // bound to a select that no longer has their placeholders.
        replaceBuildParams(words);
        // Stored conditions come first in the text, matching the order of the values. The "and" is
        // written just when both sides exist, so neither an empty search nor an empty where leaves
        // a dangling operator.
        if (!search.isEmpty())
            where = where.isEmpty() ? search : where + QStringLiteral(" and ") + search;
        return baseSql(fields, where, orderBy);
    }
};

// Runs a sequence of b(egin), e(nd), h(ide) and c(hange) and counts the changed signals.
int changedSignals(const char *sequence)
{
    // A fresh filter for each sequence, so no batch depth or pending change carries over from the
    // case before.
    TestFilter filter;
    QSignalSpy spy(&filter, &ZrAbstractSqlFilter::changed);
    // Blanks in a sequence fall through to default and merely make it readable.
    for (const char *op = sequence; *op; ++op) {
        switch (*op) {
        case 'b': filter.beginChanges(); break;
        case 'e': filter.endChanges(); break;
        case 'h': filter.hideChanges(); break;
        case 'c': filter.change(); break;
        default: break;
        }
    }
    return spy.count();
}

} // namespace

TEST(ZrAbstractSqlFilter, BatchesReportTheirChangesOnce)
{
    // A batch reports at its outermost end and at most once. In "b b c e e" the inner end stays
    // silent and the outer one reports, giving 1. A hide that closes the outermost batch drops the
    // pending change, so "b c h" gives 0, whereas in "b c h c" the last change lies outside the
    // batch and gives 1.
    struct Case
    {
        const char *sequence;
        int expected;
    } cases[] = {
        {"c", 1},
        {"c c", 2},
        {"b e", 0},
        {"b c c e", 1},
        {"b c h", 0},
        {"b c h c", 1},
        {"b b e c e", 1},
        {"b c b e e", 1},   // mended: a change before an inner batch was lost
        {"b b c e e", 1},   // mended: a change inside an inner batch was lost
        {"b b c h e", 1},   // mended: an inner hide closed the whole batch's report
        {"b b c e h", 0},
        {"b c e e c", 2},   // mended: an unpaired end left every later change unreported
        {"h c", 1},         // mended: likewise an unpaired hide
        {"e b c e", 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(changedSignals(c.sequence), c.expected) << c.sequence;
}

TEST(ZrAbstractSqlFilter, FieldOperationsReportChanges)
{
    TestFilter filter;
    QSignalSpy spy(&filter, &ZrAbstractSqlFilter::changed);
    // Names are split at commas and trimmed, and the empty part between the two commas is skipped,
    // so three fields result. The whole call is one batch and reports once.
    filter.addFields(QStringLiteral("a, b,,c"), QFlag(1));
    EXPECT_EQ(spy.count(), 1);
    ASSERT_EQ(filter.fields().size(), 3);
    EXPECT_EQ(filter.fields()[1].name, QStringLiteral("b"));
    EXPECT_EQ(int(filter.fields()[2].state), 1);

    // A text of blanks alone still adds one field, with an empty name, and reports it.
    filter.addFields(QStringLiteral(" "), QFlag(2));
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(filter.fields().last().name, QString());

    // Names are compared with case, so "B" finds nothing, and a removal that fails reports no
    // change.
    EXPECT_FALSE(filter.removeField(QStringLiteral("B")));
    EXPECT_EQ(spy.count(), 2);
    // The removal and the insertion report separately, taking the count from 2 to 4.
    EXPECT_TRUE(filter.removeField(QStringLiteral("b")));
    filter.insertField(0, ZrSqlFieldInfo(QStringLiteral("first")));
    EXPECT_EQ(spy.count(), 4);
    // A field given by name alone has state 2.
    EXPECT_EQ(int(filter.fields()[0].state), 2);

    // Inside a batch, addFields' own batch is an inner one: the outer end reports it.
    filter.beginChanges();
    filter.addFields(QStringLiteral("x,y"), QFlag(2));
    filter.setSearchMode(SearchLike);  // at once, also inside a batch
    // Only the search mode has been reported so far, from 4 to 5; the two added fields wait for
    // the outer end.
    EXPECT_EQ(spy.count(), 5);
    filter.endChanges();
    EXPECT_EQ(spy.count(), 6);

    filter.clearFields();
    EXPECT_TRUE(filter.fields().isEmpty());
    EXPECT_EQ(spy.count(), 7);
    EXPECT_TRUE(filter.isChanged());
}

TEST(ZrAbstractSqlFilter, CustomConditionsAndParameters)
{
    TestFilter filter;
    QSignalSpy spy(&filter, &ZrAbstractSqlFilter::changed);
    filter.addCustomCondition(QStringLiteral("t.id > ?"), ZrSqlVariant(1), QStringLiteral("and"));
    filter.addCustomCondition(QStringLiteral("t.id in (?, ?)"), ZrSqlVariantList {ZrSqlVariant(2), ZrSqlVariant(3)},
                              QStringLiteral("or"));
    filter.setOrderBy(QStringLiteral("t.id"));
    filter.setBaseSql(QStringLiteral("select 1 from rdb$database"));
    // Conditions, order and base text are set without a signal and without marking the filter as
    // changed.
    EXPECT_EQ(spy.count(), 0);
    EXPECT_FALSE(filter.isChanged());
    // Values are lined up in the order their conditions were added, whether given singly or as a
    // list.
    EXPECT_EQ(filter.wheresParameters(), ZrSqlVariantList({ZrSqlVariant(1), ZrSqlVariant(2), ZrSqlVariant(3)}));
    EXPECT_EQ(filter.baseSql(), QStringLiteral("select 1 from rdb$database"));

    // These are the parameters of a build, counted apart from the three values stored with the
    // conditions.
    filter.m_params.append(ZrSqlVariant(7));
    EXPECT_EQ(filter.paramCount(), 1);
    EXPECT_EQ(filter.param(0), ZrSqlVariant(7));
    // An index below zero or past the end yields a null value instead of throwing.
    EXPECT_TRUE(filter.param(-1).isNull());
    EXPECT_TRUE(filter.param(1).isNull());

    filter.clear();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(filter.wheresParameters().isEmpty());
    // clear() dropped the condition values but not the condition texts or the order, so both still
    // appear here. The "and" given with the first condition is not written, and a null order
    // pointer selects the stored order.
    EXPECT_EQ(filter.sql(QStringLiteral("t.id"), QString(), nullptr),
              QStringLiteral("select t.id from all_types t where (t.id > ? or t.id in (?, ?)) order by t.id"));
    EXPECT_EQ(filter.paramCount(), 0);  // every build starts with no parameters
}

// Two ways to get a rebuild are checked: a reported change makes each call build again, while a
// quiet setter renews the cached text just once.
TEST(ZrAbstractSqlFilter, CachedSelectFollowsTheTextSetters)
{
    TestFilter filter;
    filter.addFields(QStringLiteral("t.id"), QFlag(2));
    filter.addFields(QStringLiteral("t.c_integer"), QFlag(2));
    // Changes were reported: every call rebuilds.
    EXPECT_EQ(filter.sql(), QStringLiteral("select t.id, t.c_integer from all_types t"));
    // Both operands build, so together with the call before there are three builds.
    EXPECT_EQ(filter.sql(), filter.sql());
    EXPECT_EQ(filter.builds, 3);

    TestFilter quiet;
    // With no fields the placeholder is filled with nothing, which leaves two blanks before
    // "from".
    EXPECT_EQ(quiet.sql(), QStringLiteral("select  from all_types t"));
    EXPECT_EQ(quiet.sql(), QStringLiteral("select  from all_types t"));
    // No change was reported on this filter, so the second call came from the cache.
    EXPECT_EQ(quiet.builds, 1);
    // mended: these setters used to leave the old text in the cache
    quiet.addCustomCondition(QStringLiteral("t.id = ?"), ZrSqlVariant(1), QString());
    EXPECT_EQ(quiet.sql(), QStringLiteral("select  from all_types t where (t.id = ? )"));
    quiet.setOrderBy(QStringLiteral("t.id desc"));
    EXPECT_EQ(quiet.sql(), QStringLiteral("select  from all_types t where (t.id = ? ) order by t.id desc"));
    quiet.setBaseSql(QStringLiteral("x"));
    quiet.sql();
    // One build for the first select and one after each of the three setters: 1 + 3 = 4.
    EXPECT_EQ(quiet.builds, 4);
    EXPECT_FALSE(quiet.isChanged());
}

TEST(ZrAbstractSqlFilter, BaseSqlTakesTheDefaultOrderUnlessGivenOne)
{
    TestFilter filter;
    filter.addFields(QStringLiteral("a,b"), QFlag(2));
    filter.setOrderBy(QStringLiteral("a"));
    // Null pointer, empty text and filled text mean three different things for the order: the
    // stored default, no order clause at all, and this order instead of the default.
    const QString none;
    const QString other = QStringLiteral("b desc");
    // An empty field text stands for the filter's own field list, here "a, b".
    EXPECT_EQ(filter.baseSql(QString(), QStringLiteral("a = 1"), nullptr),
              QStringLiteral("select a, b from all_types t where a = 1 order by a"));
    EXPECT_EQ(filter.baseSql(QStringLiteral("b"), QString(), &other), QStringLiteral("select b from all_types t order by b desc"));
    EXPECT_EQ(filter.baseSql(QStringLiteral("b"), QString(), &none), QStringLiteral("select b from all_types t"));
    ZrSqlWhereInfos wheres;
    wheres.append(QStringLiteral("a = ?"), QString());
    // The overload taking conditions builds their text itself, so the blank before the bracket
    // shows up here too.
    EXPECT_EQ(filter.baseSql(wheres, nullptr), QStringLiteral("select a, b from all_types t where (a = ? ) order by a"));
}

TEST(ZrSqlWhereInfos, BuildWheres)
{
    // The first entry's operator has to vanish whatever it is, which the meaningless "xx" makes
    // visible.
    struct Case
    {
        QVector<ZrSqlWhereInfo> entries;
        QString expected;
    } cases[] = {
        {{}, QString()},
        {{{QStringLiteral("or"), QStringLiteral("a = ?")}}, QStringLiteral("(a = ? )")},
        {{{QStringLiteral("xx"), QStringLiteral("a = ?")}, {QStringLiteral("and"), QStringLiteral("b = ?")}},
         QStringLiteral("(a = ? and b = ?)")},
        {{{QString(), QStringLiteral("a")}, {QStringLiteral("or"), QStringLiteral("b")}, {QStringLiteral("and"), QStringLiteral("c")}},
         QStringLiteral("(a or b and c)")},
    };
    for (const Case &c : cases) {
        ZrSqlWhereInfos wheres;
        for (const ZrSqlWhereInfo &entry : c.entries)
            wheres.append(entry);
        EXPECT_EQ(wheres.buildWheres(), c.expected) << qPrintable(c.expected);
    }
    EXPECT_EQ(ZrSqlWhereInfos().buildWheres().size(), 0);
    ZrSqlWhereInfos one;
    one.append(QStringLiteral("a = ?"), QStringLiteral("and"));
    // Five characters of condition, two brackets and the blank before the closing one make 8.
    EXPECT_EQ(one.buildWheres().size(), 8);
}

TEST(ZrSqlWhereInfos, ListOperations)
{
    ZrSqlWhereInfos wheres;
    wheres.append(QStringLiteral("b"), QStringLiteral("and"));
    // Inserting in front turns the former first entry into a joined one, so the "and" given with b
    // is now written.
    wheres.insert(0, QStringLiteral("a"), QString());
    // Position 2 equals the number of entries at this point, the largest allowed, and so appends.
    wheres.insert(2, QStringLiteral("c"), QStringLiteral("or"));
    wheres.appendParam(ZrSqlVariant(1));
    wheres.appendParam(ZrSqlVariantList {ZrSqlVariant(2), ZrSqlVariant(3)});
    EXPECT_EQ(wheres.buildWheres(), QStringLiteral("(a and b or c)"));
    EXPECT_EQ(wheres.paramCount(), 3);

    ZrSqlWhereInfos other;
    other.appendParam(ZrSqlVariant(9));
    other.append(wheres);  // entries only
    EXPECT_EQ(other.entries().size(), 3);
    // Still the single 9: the three values of wheres did not come along with its entries.
    EXPECT_EQ(other.parameters(), ZrSqlVariantList({ZrSqlVariant(9)}));
    EXPECT_EQ(&other.wheres(), &other);

    ZrSqlWhereInfos moved(std::move(wheres));
    // The moved-from object is read on purpose, because the move constructor promises to leave it
    // empty.
    EXPECT_TRUE(wheres.entries().isEmpty());
    EXPECT_EQ(wheres.paramCount(), 0);
    EXPECT_EQ(moved.paramCount(), 3);

    other = std::move(moved);  // the entries move, the values change places
    EXPECT_EQ(other.paramCount(), 3);
    // The 9 that belonged to other is now in moved, since assignment exchanges the value lists.
    EXPECT_EQ(moved.parameters(), ZrSqlVariantList({ZrSqlVariant(9)}));
    EXPECT_TRUE(moved.entries().isEmpty());

    other.clearParams();
    EXPECT_EQ(other.paramCount(), 0);
    EXPECT_EQ(other.entries().size(), 3);
    EXPECT_TRUE(ZrSqlWhereInfo(QStringLiteral("and"), QStringLiteral("b")) == other.entries().at(1));
    // Operators are compared as plain text, so a difference in case makes two entries unequal.
    EXPECT_FALSE(ZrSqlWhereInfo(QStringLiteral("AND"), QStringLiteral("b")) == other.entries().at(1));
}

// Covers how a search text becomes conditions with one value per word, and how the search mode
// rewrites the operators in a finished statement.
TEST(ZrAbstractSqlFilter, FragmentConditionsAndSearchModes)
{
    TestFilter filter;
    struct Case
    {
        QString text;
        QString expected;
        QStringList words;
    } cases[] = {
        {QStringLiteral("foo  bar"),
         QStringLiteral("(Upper(c.name) containing Upper(?) or Upper(c.name) containing Upper(?))"),
         {QStringLiteral("foo"), QStringLiteral("bar")}},
        {QStringLiteral(" x "), QStringLiteral("(Upper(c.name) containing Upper(?))"), {QStringLiteral("x")}},
        {QStringLiteral("   "), QString(), {}},
        {QString(), QString(), {}},
    };
    for (const Case &c : cases) {
        // Starts with one value already present, to show that the words are appended after it and
        // nothing is replaced.
        ZrSqlVariantList params {ZrSqlVariant(0)};
        EXPECT_EQ(filter.buildFragmentConditions(QStringLiteral("c.name"), c.text, params), c.expected);
        // "foo  bar" gives two words, hence 3 values in all. A wrong size stops the test here,
        // before the loop indexes the list.
        ASSERT_EQ(params.size(), unsigned(c.words.size() + 1)) << qPrintable(c.text);
        for (int i = 0; i < c.words.size(); ++i)
            EXPECT_EQ(params[unsigned(i + 1)], ZrSqlVariant(c.words[i]));
    }

    // The third operator is written "Containing" and stays as it is in every mode, because the
    // replacement is case-sensitive.
    QString sql = QStringLiteral("(Upper(a) containing Upper(?) or b containing ? or c Containing ?)");
    // The last row casts a number outside the modes tested above; it is stored as given and leaves
    // the statement unchanged.
    const struct
    {
        ZrSqlSearchMode mode;
        QString expected;
    } modes[] = {
        {SearchContaining, sql},
        {SearchStartingWith, QStringLiteral("(Upper(a) starting with Upper(?) or b starting with ? or c Containing ?)")},
        {SearchLike, QStringLiteral("(Upper(a) like Upper(?) or b like ? or c Containing ?)")},
        {static_cast<ZrSqlSearchMode>(5), sql},
    };
    for (const auto &m : modes) {
        filter.setSearchMode(m.mode);
        EXPECT_EQ(filter.searchMode(), m.mode);
        EXPECT_EQ(filter.modifySearch(sql), m.expected);
    }
    // expected holds a copy made before the calls, so this shows that modifySearch returns its
    // result and leaves its argument alone.
    EXPECT_EQ(sql, modes[0].expected);
}

class ZrAbstractSqlFilterDatabaseTest : public ZrSqlThreadedFixture
{
protected:
    // Rows 1, 2, ... of all_types with these texts.
    void insertTexts(const QStringList &texts)
    {
        // The text is placed between quotes as it is, so it must not contain a single quote
        // itself.
        for (int i = 0; i < texts.size(); ++i)
            run(QStringLiteral("insert into all_types (id, c_varchar_utf8) values (%1, '%2')").arg(i + 1).arg(texts.at(i)));
    }
};

TEST_F(ZrAbstractSqlFilterDatabaseTest, BuiltSelectRunsWithItsValues)
{
    insertTexts({QStringLiteral("Red apple"), QStringLiteral("green PEAR"), QStringLiteral("apple pie"), QStringLiteral("plum")});
    auto database = connection();

    TestFilter filter;
    filter.addFields(QStringLiteral("t.id"), QFlag(2));
    filter.setOrderBy(QStringLiteral("t.id"));
    filter.addCustomCondition(QStringLiteral("t.id < ?"), ZrSqlVariant(4), QString());
    // Begins with the stored 4, and building the fragment below appends "APPLE" and "pear". That
    // matches the statement, where the stored condition stands before the added one.
    ZrSqlVariantList values = filter.wheresParameters();
    ZrSqlWhereInfos wheres;
    wheres.append(filter.buildFragmentConditions(QStringLiteral("t.c_varchar_utf8"), QStringLiteral("APPLE pear"), values),
                  QStringLiteral("and"));
    for (const auto mode : {SearchContaining, SearchStartingWith}) {
        filter.setSearchMode(mode);
        QString sql = filter.sql(QString(), wheres, nullptr);
        // The rewrite changes operators but no placeholders, so the same values serve both modes.
        sql = filter.modifySearch(sql);
        QList<int> ids;
        for (const ZrSqlVariantList &row : select(*database, sql, values))
            ids << row.at(0).asInt32(-1);
        // Containing finds apple in rows 1 and 3 and pear in row 2, regardless of case. Starting
        // with leaves row 3, "apple pie", since the other texts have the words further in. Row 4
        // is cut off by t.id < 4.
        EXPECT_EQ(ids, mode == SearchContaining ? (QList<int> {1, 2, 3}) : (QList<int> {3})) << qPrintable(sql);
    }
}

// A grid builds its statement again on every refresh: a condition stored between two builds is in
// the next one, its values bound before the search words, whatever the builds before bound.
TEST_F(ZrAbstractSqlFilterDatabaseTest, ConditionsStoredBetweenBuildsGetTheirValuesInOrder)
{
    // Row 4 also contains "apple", so it would show up in the results if the bound 4 were missing
    // or in the wrong place.
    insertTexts({QStringLiteral("Red apple"), QStringLiteral("green PEAR"), QStringLiteral("apple pie"),
                 QStringLiteral("apple plum")});
    auto database = connection();

    SearchFilter filter;
    filter.addFields(QStringLiteral("t.id"), QFlag(2));
    filter.setOrderBy(QStringLiteral("t.id"));
    filter.addCustomCondition(QStringLiteral("t.id < ?"), ZrSqlVariant(4), QString());
    struct Step
    {
        std::function<void()> change;
        const char *where;
        const char *values;
        QList<int> ids;
    };
    // The steps build on one another, as all of them change the same filter. The second changes
    // nothing and shows that a repeated build does not bind "apple" twice.
    const Step steps[] = {
        {[&] { filter.text = QStringLiteral("apple"); }, "(t.id < ? ) and (Upper(t.c_varchar_utf8) containing Upper(?))",
         "4 apple", {1, 3}},
        {[] {}, "(t.id < ? ) and (Upper(t.c_varchar_utf8) containing Upper(?))",
         "4 apple", {1, 3}},
        {[&] { filter.addCustomCondition(QStringLiteral("t.id <> ?"), ZrSqlVariant(1), QStringLiteral("and")); },
         "(t.id < ? and t.id <> ?) and (Upper(t.c_varchar_utf8) containing Upper(?))",
         "4 1 apple", {3}},
        {[&] {
             // Adds two words and two condition values at once: 2 and 3 must be bound before
             // "pear" and "pie", although the text was set first.
             filter.text = QStringLiteral("pear pie");
             filter.addCustomCondition(QStringLiteral("t.id in (?, ?)"),
                                       ZrSqlVariantList {ZrSqlVariant(2), ZrSqlVariant(3)}, QStringLiteral("and"));
         },
         "(t.id < ? and t.id <> ? and t.id in (?, ?)) and (Upper(t.c_varchar_utf8) containing Upper(?) or "
         "Upper(t.c_varchar_utf8) containing Upper(?))",
         "4 1 2 3 pear pie", {2, 3}},
        {[&] { filter.text.clear(); }, "(t.id < ? and t.id <> ? and t.id in (?, ?))",
         "4 1 2 3", {2, 3}},
    };
    int number = 0;
    for (const Step &step : steps) {
        // Adds the step's number to the message of a failing check.
        SCOPED_TRACE(++number);
        step.change();
        // Has to run before wheresParameters() is read, because the build is what puts the current
        // search words behind the stored values.
        const QString sql = filter.sql(QString(), QString(), nullptr);
        EXPECT_EQ(sql, QStringLiteral("select t.id from all_types t where %1 order by t.id").arg(QLatin1String(step.where)));
        QStringList values;
        for (const ZrSqlVariant &value : filter.wheresParameters())
            values << value.asString();
        // Converted to std::string so that the comparison is by content and not by pointer.
        EXPECT_EQ(values.join(QLatin1Char(' ')).toStdString(), step.values);
        QList<int> ids;
        for (const ZrSqlVariantList &row : select(*database, sql, filter.wheresParameters()))
            ids << row.at(0).asInt32(-1);
        EXPECT_EQ(ids, step.ids) << qPrintable(sql);
    }
}
