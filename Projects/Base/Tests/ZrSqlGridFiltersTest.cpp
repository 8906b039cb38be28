/*
 * Tests the SQL filters for user groups, users and icons, first by the text they build and then by
 * the ids their statements select in a database. Setters store the search values, sql() builds the
 * statement, and wheresParameters() gives the values for its placeholders in the same order. The
 * tests therefore read the parameters only after a build or a clear. The last two tests build
 * repeatedly from one filter to check what carries over from build to build.
 */
#include "ZrBaseTestSupport.h"

#include "ZrSqlConnections.h"
#include "ZrSqlGroupFilter.h"
#include "ZrSqlIconFilter.h"
#include "ZrSqlPerfTrace.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"
#include "ZrSqlUserFilter.h"

#include <QSignalSpy>

namespace {

// Values are compared as text, so a bound id 4 is expected as "4".
QStringList texts(const ZrSqlVariantList &values)
{
    QStringList result;
    for (const ZrSqlVariant &value : values)
        result << value.asString();
    return result;
}

// The statement text of a filter as the data list builds it: all registered fields.
QString statementOf(ZrAbstractSqlFilter &filter, const QString *orderBy = nullptr)
{
    // The empty field string selects all fields. A null orderBy keeps the filter's own order,
    // whereas a pointer to a null string means no order at all.
    return filter.sql(QString(), QString(), orderBy);
}

TEST(ZrSqlGridFilters, StatementTexts)
{
    ZrSqlGroupFilter groups;
    EXPECT_EQ(statementOf(groups),
              QStringLiteral("select id, name from sys_usergroups where (issystem = 'f' and isactive = 'T') order by name"));
    EXPECT_TRUE(groups.wheresParameters().isEmpty());

    // With both flags the base condition also admits groups that have an id_user, and no longer
    // asks for isactive.
    ZrSqlGroupFilter userGroups(true, true);
    // The excluded id is written into the text as a number, so it adds no placeholder and no
    // value.
    userGroups.setExcludeId(12);
    // The search text is split at blanks and empty parts are dropped: two words give two
    // conditions joined by or, and two values.
    userGroups.setGroupName(ZrSqlVariant(QStringLiteral(" red  blue ")));
    EXPECT_EQ(statementOf(userGroups),
              QStringLiteral("select id, name from sys_usergroups where ((issystem = 'f' or id_user > 0) and id != 12) and "
                             "((Upper(name) containing Upper(?) or Upper(name) containing Upper(?)) ) order by name"));
    EXPECT_EQ(texts(userGroups.wheresParameters()), QStringList({"red", "blue"}));

    ZrSqlUserFilter users;
    // One word is searched in three columns, so it is bound three times.
    users.setFilterAll(ZrSqlVariant(QStringLiteral("anna")));
    EXPECT_EQ(statementOf(users),
              QStringLiteral("Select u.id, u.isactive, u.name, u.u_us, a.name1 from sys_users u left join add_main a on "
                             "(u.id_employee = a.id) where ((Upper(u.u_us) containing Upper(?)) or (Upper(u.name) "
                             "containing Upper(?)) or (Upper(a.name1) containing Upper(?))) order by u.name"));
    EXPECT_EQ(texts(users.wheresParameters()), QStringList({"anna", "anna", "anna"}));

    ZrSqlIconFilter icons;
    icons.setIds({4});
    // Unlike the excluded id, the icon ids are bound as values. The comparison is exact to the
    // blank, such as the one before the closing bracket.
    EXPECT_EQ(statementOf(icons), QStringLiteral("select i.id, i.text from sys_icons i where (i.id in (?) ) order by i.text"));
    EXPECT_EQ(texts(icons.wheresParameters()), QStringList({"4"}));
}

TEST(ZrSqlGridFilters, ConditionsOnlyForValuesThatCount)
{
    // Each entry applies one setter to a fresh group filter and names the complete condition
    // expected from it.
    struct Case {
        const char *what;
        std::function<void(ZrSqlGroupFilter &)> set;
        const char *where;
    } cases[] = {
        {"exclude 0", [](ZrSqlGroupFilter &f) { f.setExcludeId(0); }, "(issystem = 'f' and isactive = 'T')"},
        {"exclude -4", [](ZrSqlGroupFilter &f) { f.setExcludeId(-4); }, "(issystem = 'f' and isactive = 'T')"},
        {"exclude 7", [](ZrSqlGroupFilter &f) { f.setExcludeId(7); }, "(issystem = 'f' and isactive = 'T' and id != 7)"},
        {"blank name", [](ZrSqlGroupFilter &f) { f.setFilterAll(ZrSqlVariant(QStringLiteral("   "))); },
         "(issystem = 'f' and isactive = 'T')"},
        {"other field", [](ZrSqlGroupFilter &f) { f.setFilterByName(QStringLiteral("Name"), ZrSqlVariant(QStringLiteral("x"))); },
         "(issystem = 'f' and isactive = 'T')"},
        {"disabled shown", [](ZrSqlGroupFilter &f) { f.setShowDisabledGroups(true); }, "(issystem = 'f' )"},
    };
    // Only a positive id is excluded, and a search of blanks is no search. Field names are matched
    // by case: "Name" sets nothing here, while "name" does search in the database test below.
    for (const Case &c : cases) {
        ZrSqlGroupFilter filter;
        c.set(filter);
        EXPECT_EQ(statementOf(filter),
                  QStringLiteral("select id, name from sys_usergroups where %1 order by name").arg(QLatin1String(c.where)))
            << c.what;
        // Holds for the excluded 7 as well, because that id is part of the text.
        EXPECT_TRUE(filter.wheresParameters().isEmpty()) << c.what;
    }

    // The caller's order, also none at all; a caller's condition comes first.
    ZrSqlUserFilter users;
    const QString none;
    // Without any condition the where itself is left out, too.
    EXPECT_EQ(statementOf(users, &none),
              QStringLiteral("Select u.id, u.isactive, u.name, u.u_us, a.name1 from sys_users u left join add_main a on "
                             "(u.id_employee = a.id)"));
    // The user filter ignores this field: the isactive condition in the text below comes from the
    // caller's argument, and no value is bound for it.
    users.setFilterByName(QStringLiteral("u.isactive"), ZrSqlVariant(QStringLiteral("T")));
    users.setFilterByName(QStringLiteral("u.name"), ZrSqlVariant(QStringLiteral("x")));
    // A search by name leaves the other two searches null, unlike setFilterAll, which fills all
    // three columns.
    EXPECT_TRUE(users.sign().isNull());
    EXPECT_TRUE(users.employee().isNull());
    const QString byId = QStringLiteral("u.id");
    // The first argument replaces the field list. The caller's condition gets its own brackets and
    // is joined to the search by and.
    EXPECT_EQ(users.sql(QStringLiteral("u.id"), QStringLiteral("u.isactive = 'T'"), &byId),
              QStringLiteral("Select u.id from sys_users u left join add_main a on (u.id_employee = a.id) where "
                             "(u.isactive = 'T' ) and ((Upper(u.name) containing Upper(?)) ) order by u.id"));

    // The icon filter's ids outlive clear; its text does not.
    ZrSqlIconFilter icons;
    icons.setIds({9});
    icons.setFilterByName(QStringLiteral("i.text"), ZrSqlVariant(QStringLiteral("red")));
    EXPECT_EQ(statementOf(icons), QStringLiteral("select i.id, i.text from sys_icons i where ((Upper(i.text) containing "
                                                 "Upper(?)) and i.id in (?)) order by i.text"));
    icons.clear();
    // The clear empties the values at once, without a new build.
    EXPECT_TRUE(icons.wheresParameters().isEmpty());
    // The build takes the ids from the filter's own list again, so their condition is back while
    // the text search is gone.
    EXPECT_EQ(statementOf(icons), QStringLiteral("select i.id, i.text from sys_icons i where (i.id in (?) ) order by i.text"));
    // An empty list is the way to end the id condition; it drops the condition instead of writing
    // an empty in ().
    icons.setIds({});
    icons.clear();
    EXPECT_EQ(statementOf(icons), QStringLiteral("select i.id, i.text from sys_icons i order by i.text"));
}

TEST(ZrSqlGridFilters, ChangeSignals)
{
    ZrSqlUserFilter users;
    QSignalSpy userChanges(&users, &ZrAbstractSqlFilter::changed);
    users.setFilterAll(ZrSqlVariant(QStringLiteral("a")));
    users.setFilterAll(ZrSqlVariant(QStringLiteral("b")));
    // The user filter announces each new search value.
    EXPECT_EQ(userChanges.count(), 2);
    EXPECT_EQ(users.userName().asString(), QStringLiteral("b"));

    ZrSqlGroupFilter groups;
    QSignalSpy groupChanges(&groups, &ZrAbstractSqlFilter::changed);
    groups.setFilterAll(ZrSqlVariant(QStringLiteral("a")));
    groups.setFilterAll(ZrSqlVariant(QStringLiteral("b")));
    groups.setExcludeId(3);
    // The group filter takes its values silently, so code that shows its rows cannot wait for this
    // signal to refresh.
    EXPECT_EQ(groupChanges.count(), 0);
    EXPECT_EQ(groups.groupName().asString(), QStringLiteral("b"));

    ZrSqlIconFilter icons;
    QSignalSpy iconChanges(&icons, &ZrAbstractSqlFilter::changed);
    icons.setFilterAll(ZrSqlVariant(QStringLiteral("a")));
    icons.setIds({1});
    // The icon filter announces the search text and the id list alike.
    EXPECT_EQ(iconChanges.count(), 2);
}

// The filters' statements run on a data database with their parameters.
class ZrSqlGridFiltersDatabaseTest : public ZrBaseTest::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A fatal failure in a called function only leaves that function, so it has to be checked
        // here before the inserts run.
        if (HasFatalFailure())
            return;
        // The groups are chosen so that the plain group filter leaves some out for different
        // reasons: 3 is inactive, 4 is a system group without a user and 5 is one with a user.
        // User 12 has no employee and so tests the left join.
        other(QStringLiteral(
            "insert into add_main (id, name1) values (100, 'Meier');\n"
            "insert into add_main (id, name1) values (101, 'Berger');\n"
            "insert into sys_users (id, isactive, u_us, name, id_employee) values (10, 'T', 'AN', 'Anna Berg', 100);\n"
            "insert into sys_users (id, isactive, u_us, name, id_employee) values (11, 'T', 'BO', 'Bob Stone', 101);\n"
            "insert into sys_users (id, isactive, u_us, name, id_employee) values (12, 'F', 'CB', 'Carl', null);\n"
            // The users' own groups that the schema makes give way to the groups below.
            "delete from sys_usergroups where id_user in (10, 11, 12);\n"
            "insert into sys_usergroups (id, name, issystem, isactive, id_user) values (1, 'Admins', 'f', 'T', null);\n"
            "insert into sys_usergroups (id, name, issystem, isactive, id_user) values (2, 'Sales team', 'f', 'T', null);\n"
            "insert into sys_usergroups (id, name, issystem, isactive, id_user) values (3, 'Old sales', 'f', 'F', null);\n"
            "insert into sys_usergroups (id, name, issystem, isactive, id_user) values (4, 'Sales system', 't', 'T', null);\n"
            "insert into sys_usergroups (id, name, issystem, isactive, id_user) values (5, 'Sales anna', 't', 'T', 10);\n"
            "insert into sys_usergroups (id, name, issystem, isactive, id_user) values (7, 'Sales north', 'f', 'T', null);\n"
            "insert into sys_icons (id, text) values (4, 'Red');\n"
            "insert into sys_icons (id, text) values (9, 'Blue');\n"
            "insert into sys_icons (id, text) values (12, 'Reddish');"));
        // Comes last, and only if the inserts worked. After a fatal failure here the test body
        // does not run.
        if (!HasFatalFailure())
            connectData();
    }

    // The ids the filter's statement selects, read with its parameters, after a clear and m_prepare.
    QList<int> ids(ZrAbstractSqlFilter &filter, const QString &idField)
    {
        // Removes the search values of the call before. The icon ids and the excluded group id
        // stay, which the tests below rely on.
        filter.clear();
        // Has to be assigned before the first call, since calling an empty std::function throws.
        m_prepare(filter);
        return select(filter, idField);
    }

    // The ids a new build of the filter's statement selects; its values match its placeholders.
    static QList<int> select(ZrAbstractSqlFilter &filter, const QString &idField)
    {
        // No order is given, so the filter's own applies: the expected lists follow the name or
        // text, not the id.
        const QString sql = filter.sql(idField, QString(), nullptr);
        // Counts the question marks in the text, which works as long as no literal in it contains
        // one. Values left over from an earlier build would show here.
        EXPECT_EQ(int(filter.wheresParameters().count()), int(sql.count(QLatin1Char('?')))) << qPrintable(sql);
        ZrSqlDatabase *database = GetDatabaseData();
        ZrSqlTransaction transaction(*database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
        // Declared after the transaction, so it is destroyed before it.
        ZrSqlStatement statement(*database, transaction);
        statement.executeWaiting(sql, filter.wheresParameters());
        QList<int> result;
        ZrSqlVariantList row;
        while (statement.fetchRow(row))
            result << row.at(0).asInt32(0);
        return result;
    }

    // The search that ids() applies after its clear. It stays in place until replaced, so several
    // filters can be checked with the same one.
    std::function<void(ZrAbstractSqlFilter &)> m_prepare;
};

} // namespace

TEST_F(ZrSqlGridFiltersDatabaseTest, StatementsSelectTheSearchedRows)
{
    ZrSqlGroupFilter groups;
    m_prepare = [](ZrAbstractSqlFilter &f) { f.setFilterByName(QStringLiteral("name"), ZrSqlVariant(QStringLiteral("sales"))); };
    // Of the groups named sales, 3 is inactive and 4 and 5 are system groups. "Sales north" sorts
    // before "Sales team", hence 7 before 2.
    EXPECT_EQ(ids(groups, QStringLiteral("id")), (QList<int> {7, 2}));
    ZrSqlGroupFilter userGroups(true, true);
    userGroups.setExcludeId(7);
    // Now the inactive 3 and the user's group 5 are in, while 4 has no user and 7 is excluded. The
    // names sort as Old sales, Sales anna, Sales team.
    EXPECT_EQ(ids(userGroups, QStringLiteral("id")), (QList<int> {3, 5, 2}));

    ZrSqlUserFilter users;
    m_prepare = [](ZrAbstractSqlFilter &f) { f.setFilterAll(ZrSqlVariant(QStringLiteral("berg"))); };
    // User 10 matches by the own name "Anna Berg", user 11 only by the joined employee name
    // "Berger".
    EXPECT_EQ(ids(users, QStringLiteral("u.id")), (QList<int> {10, 11}));
    m_prepare = [](ZrAbstractSqlFilter &f) { f.setFilterByName(QStringLiteral("u.u_us"), ZrSqlVariant(QStringLiteral("b"))); };
    // The lower-case b is found anywhere in "BO" and "CB", as both sides go through Upper.
    EXPECT_EQ(ids(users, QStringLiteral("u.id")), (QList<int> {11, 12}));
    // A quote in the search word is a value like any other.
    m_prepare = [](ZrAbstractSqlFilter &f) { f.setFilterAll(ZrSqlVariant(QStringLiteral("o'brien"))); };
    EXPECT_TRUE(ids(users, QStringLiteral("u.id")).isEmpty());

    ZrSqlIconFilter icons;
    m_prepare = [](ZrAbstractSqlFilter &f) { f.setFilterAll(ZrSqlVariant(QStringLiteral("red"))); };
    EXPECT_EQ(ids(icons, QStringLiteral("i.id")), (QList<int> {4, 12}));
    icons.setIds({4, 9});
    // Ids and text have to match together: 12 fails the id list and 9 fails the text.
    EXPECT_EQ(ids(icons, QStringLiteral("i.id")), QList<int> {4});
    m_prepare = [](ZrAbstractSqlFilter &) {};
    // With no search set, only the kept ids restrict the rows, and "Blue" sorts before "Red".
    EXPECT_EQ(ids(icons, QStringLiteral("i.id")), (QList<int> {9, 4}));
}

// A grid builds its statement again on every refresh, without clearing the filter: each build
// binds its own search values only, never those of the builds before it.
TEST_F(ZrSqlGridFiltersDatabaseTest, EveryBuildBindsOnlyItsOwnSearchValues)
{
    ZrSqlUserFilter users;
    ZrSqlIconFilter icons;
    icons.setIds({4, 9});
    ZrSqlGroupFilter groups;
    struct Case
    {
        // A reference, so all builds of a case work on the same filter and its state carries over.
        ZrAbstractSqlFilter &filter;
        const char *idField;
        const char *first;
        QList<int> firstIds;
        const char *second;
        QList<int> secondIds;
    };
    // "red" finds only icon 4 here, because "Reddish" is not in the id list.
    const Case cases[] = {
        {users, "u.id", "berg", {10, 11}, "stone", {11}},
        {icons, "i.id", "red", {4}, "blue", {9}},
        {groups, "id", "sales", {7, 2}, "admins", {1}},
    };
    for (const Case &c : cases) {
        // Names the case in failure messages, also in those raised inside select().
        SCOPED_TRACE(c.idField);
        const QString idField = QString::fromLatin1(c.idField);
        c.filter.setFilterAll(ZrSqlVariant(QString::fromLatin1(c.first)));
        EXPECT_EQ(select(c.filter, idField), c.firstIds);
        // The same search is built a second time on purpose. For users it has three placeholders;
        // if the values piled up, there would be six, and the check in select() would fail.
        EXPECT_EQ(select(c.filter, idField), c.firstIds);
        c.filter.setFilterAll(ZrSqlVariant(QString::fromLatin1(c.second)));
        // The new search replaces the old one: "stone" occurs only in the name of user 11.
        EXPECT_EQ(select(c.filter, idField), c.secondIds);
    }
}

// A condition stored after a build is in the next build, its value bound before the search words;
// the group filter writes its stored conditions in one build only.
TEST_F(ZrSqlGridFiltersDatabaseTest, AConditionStoredAfterABuildIsBoundInTheNext)
{
    ZrSqlUserFilter users;
    ZrSqlIconFilter icons;
    ZrSqlGroupFilter groups;
    // The three lists are the ids before the condition is added, in the first build with it, and
    // in the build after that.
    struct Case
    {
        ZrAbstractSqlFilter &filter;
        const char *idField;
        const char *search;
        const char *condition;
        int value;
        QList<int> before;
        QList<int> with;
        QList<int> after;
    };
    // For groups, "sales" finds 7 and 2, and the condition with 7 leaves 2. The last list has 7
    // again, whereas the lists of the other two filters stay reduced.
    const Case cases[] = {
        {users, "u.id", "berg", "u.id <> ?", 10, {10, 11}, {11}, {11}},
        {icons, "i.id", "red", "i.id <> ?", 4, {4, 12}, {12}, {12}},
        {groups, "id", "sales", "id <> ?", 7, {7, 2}, {2}, {7, 2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.idField);
        const QString idField = QString::fromLatin1(c.idField);
        c.filter.setFilterAll(ZrSqlVariant(QString::fromLatin1(c.search)));
        EXPECT_EQ(select(c.filter, idField), c.before);
        // Added without a clear, so the search from the build before is still set. Its value has
        // to be bound in the place its placeholder has in the text; otherwise the id would be
        // compared with a search word.
        c.filter.addCustomCondition(QString::fromLatin1(c.condition), ZrSqlVariant(c.value), QStringLiteral("and"));
        EXPECT_EQ(select(c.filter, idField), c.with);
        // Nothing is set between these two builds. The user and icon filters still apply the
        // condition; the group filter has used it up, so a caller has to add it again for each
        // build.
        EXPECT_EQ(select(c.filter, idField), c.after);
    }
}
