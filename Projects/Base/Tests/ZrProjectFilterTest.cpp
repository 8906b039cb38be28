/*
 * Checks the project filter in two ways: against a real database filled with nine projects, and by
 * reading the SQL text and bound values it builds. For the database cases the same JSON options go
 * through the filter in this process, which has no session, and through two probe processes logged
 * in as different users. The three id lists are compared with expected ones, so conditions, sort
 * order and rights are tested together. The remaining tests work on a filter object directly:
 * order of placeholders and values, what survives a clear, when a change is signalled, and how IN
 * conditions are appended.
 */
#include "ZrBaseTestSupport.h"
#include "ZrProbeProgram.h"
#include "ZrProjectFilterRun.h"

#include "ZrProjectFilter.h"
#include "ZrSqlConnections.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"

#include <QSignalSpy>
#include <QUuid>

#include <memory>

namespace {

// A program logged in as one user (the probe in mode "rights") that runs project filters.
class LoggedIn
{
public:
    // Starts the probe and blocks until it reports that it is ready. A failed start is only
    // recorded, since a constructor can't use the ASSERT macros; the caller has to check started()
    // before it asks for ids.
    LoggedIn(const ZrBaseTest::ProbeProgram &probe, int user, const QString &sign)
    {
        probe.start(m_process, "rights", 1, ZrBaseTest::loginVariables(user, sign));
        m_started = ZrBaseTest::ProbeProgram::waitForLine(m_process, m_output, "ready");
    }
    // Asks a running probe to quit, gives it 20 seconds and kills it only after that. A probe that
    // never started or has already ended is not written to.
    ~LoggedIn()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.write("quit\n");
            if (!m_process.waitForFinished(20000))
                m_process.kill();
        }
        // kill() returns before the process is gone, so this waits for the end and m_process is
        // not destroyed while its program still runs. After a normal exit it returns at once.
        m_process.waitForFinished(20000);
    }

    bool started() const { return m_started; }
    // Sends one request line and waits for the line with the ids. The newline ends the request, so
    // the options must be JSON without line breaks.
    QString ids(const QByteArray &options)
    {
        // The buffer is kept between requests; without this the ids line of the previous request
        // could be taken for the new answer.
        m_output.clear();
        m_process.write("projects " + options + '\n');
        // The failure text can't equal an expected id list, so the comparison in the test fails
        // and prints what the probe wrote to both of its channels.
        if (!ZrBaseTest::ProbeProgram::waitForLine(m_process, m_output, "ids"))
            return QStringLiteral("no answer: ") + QString::fromUtf8(m_output + m_process.readAllStandardError());
        return ZrBaseTest::ProbeProgram::values(m_output).value(QStringLiteral("ids"));
    }

private:
    QProcess m_process;
    // Shared by the constructor and ids(): both let waitForLine work on it, and ids() then reads
    // the answer out of it.
    QByteArray m_output;
    bool m_started = false;
};

// Users anna (7) and bert (8); anna's own group is in group 100, bert's in group 101. Projects:
//  id number label       name     date   status deleted right  addresses, variables, documents
//  1  1001   Alpha       Kitchen  01-05  open   null    null   Miller Bremen (50); "Blue" inactive
//  2  1002   Beta        Bath     01-03  done   F       null   Schulz (51); "Blue tiles"; R-100
//  3  1003   Gamma       Garage   01-04  open   A       null   "Blue roof" (variable without state)
//  4  1004   Delta       Roof     01-01  open   D       null
//  5  1005   Eps         Attic    01-02  open   d       null
//  6  -1     Hidden      Template 01-01  open   null    null
//  7  2001   Anna only   Cellar   02-01  open   null    100    Ann Smith Bremen (50); R-1000
//  8  2002   Bert only   Shed     02-02  done   null    101
//  9  2003   Nobody      Vault    02-03  open   null    999    R-100
// Editors: anna of 1, 3, 5, 7, 9; bert of the others.
class ZrProjectFilterTest : public ZrBaseTest::DatabaseTest
{
protected:
    // Fills the database anew for each test of this fixture: users and groups first, then their
    // memberships, then projects with their addresses, variables and documents.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it has to be checked
        // here before any script runs.
        if (HasFatalFailure())
            return;
        // Groups 100 and 101 get fixed ids, which the projects refer to in id_right. The generator
        // ends at 500, well past them, so that ids drawn from it later don't collide.
        other(QStringLiteral(
            "set generator SYS_USERGROUPS_GEN to 20;\n"
            "insert into sys_users (id, isactive, name, u_us) values (7, 'T', 'anna', 'anna');\n"
            "insert into sys_users (id, isactive, name, u_us) values (8, 'T', 'bert', 'bert');\n"
            "insert into sys_usergroups (id, name, issystem, isactive) values (100, 'G1', 'f', 'T');\n"
            "insert into sys_usergroups (id, name, issystem, isactive) values (101, 'G2', 'f', 'T');\n"
            "set generator SYS_USERGROUPS_GEN to 500;"));
        // The users' own groups are found through id_user because their ids are not fixed here.
        // These selects need the rows of the first script; with no match they would insert nothing
        // and raise no error, and the users would just miss their projects.
        other(QStringLiteral(
            "insert into sys_usergroups_hierarchie (id_parent, id_child) select 100, id from sys_usergroups where id_user = 7;\n"
            "insert into sys_usergroups_hierarchie (id_parent, id_child) select 101, id from sys_usergroups where id_user = 8;"));
        // Each string holds the values in the order of the column list in the insert below. The
        // deletion column deliberately mixes null, 'F', 'A', 'D' and 'd': null and 'F' both count
        // as not deleted, and 'd' is found together with 'D'.
        const char *projects[] = {
            "1, '1001', 'Alpha', 'Kitchen', 7, '2024-01-05', 'open', null, null",
            "2, '1002', 'Beta', 'Bath', 8, '2024-01-03', 'done', 'F', null",
            "3, '1003', 'Gamma', 'Garage', 7, '2024-01-04', 'open', 'A', null",
            "4, '1004', 'Delta', 'Roof', 8, '2024-01-01', 'open', 'D', null",
            "5, '1005', 'Eps', 'Attic', 7, '2024-01-02', 'open', 'd', null",
            "6, '-1', 'Hidden', 'Template', 8, '2024-01-01', 'open', null, null",
            "7, '2001', 'Anna only', 'Cellar', 7, '2024-02-01', 'open', null, 100",
            "8, '2002', 'Bert only', 'Shed', 8, '2024-02-02', 'done', null, 101",
            "9, '2003', 'Nobody', 'Vault', 7, '2024-02-03', 'open', null, 999",
        };
        QString sql;
        for (const char *values : projects)
            sql += QStringLiteral("insert into pj_project (id, number, label, projectname, editor, projectdate, status, "
                                  "isdeleted, id_right) values (%1);\n")
                       .arg(QLatin1String(values));
        // The path ends in the project's id, not its number, so a search for "/P/8" can only hit
        // project 8, and only bert gets it.
        sql += QStringLiteral(
            "update pj_project set projectpath = '/p/' || id;\n"
            "insert into pj_address (id, id_project, id_address, name1, city) values (1, 1, 50, 'Miller', 'Bremen');\n"
            "insert into pj_address (id, id_project, id_address, name2, street) values (2, 2, 51, 'Schulz', 'Hauptstrasse');\n"
            "insert into pj_address (id, id_project, id_address, contact_name, city) values (3, 7, 50, 'Ann Smith', 'Bremen');\n"
            "insert into sys_projectvariables (id, isactive) values (1, 'T');\n"
            "insert into sys_projectvariables (id, isactive) values (2, 'F');\n"
            "insert into sys_projectvariables (id, isactive) values (3, null);\n"
            "insert into pj_variables (id, id_project, id_variable, content) values (1, 2, 1, 'Blue tiles');\n"
            "insert into pj_variables (id, id_project, id_variable, content) values (2, 1, 2, 'Blue');\n"
            "insert into pj_variables (id, id_project, id_variable, content) values (3, 3, 3, 'Blue roof');\n"
            "insert into pj_document (id, id_project, number) values (1, 2, 'R-100');\n"
            "insert into pj_document (id, id_project, number) values (2, 7, 'R-1000');\n"
            "insert into pj_document (id, id_project, number) values (3, 9, 'R-100');");
        other(sql);
    }
};

} // namespace

// Each option set run as the real statement with no session, as anna and as bert.
TEST_F(ZrProjectFilterTest, OptionsListTheProjectsEachUserMaySee)
{
    // One option set and the ids expected for each of three viewers, in statement order; an empty
    // string means no rows. For "{}" the deletion states drop 3, 4 and 5, the number -1 drops 6,
    // and the rights drop 7, 8 and 9 without a session. That leaves 2 (01-03) before 1 (01-05),
    // sorted by project date; anna also gets 7 through group 100, bert 8 through group 101.
    struct Case
    {
        const char *options;
        // Without a session only projects whose id_right is null are listed.
        const char *noSession;
        const char *anna;
        const char *bert;
    } cases[] = {
        {"{}", "2,1", "2,1,7", "2,1,8"},
        {R"({"deletion":6})", "4,5,3", "4,5,3", "4,5,3"},
        {R"({"deletion":3})", "2,3,1", "2,3,1,7", "2,3,1,8"},
        {R"({"deletion":4})", "4,5", "4,5", "4,5"},
        // Every word must match somewhere: name, label, path, number, address or active variable.
        {R"({"free":"  kit   bremen "})", "1", "1", "1"},
        {R"({"free":"bremen"})", "1", "1,7", "1"},
        {R"({"free":"blue"})", "2", "2", "2"},
        {R"({"free":"/P/8"})", "", "", "8"},
        {R"({"free":"k*n","mode":2})", "1", "1", "1"},
        {R"({"free":"b?th","mode":2})", "2", "2", "2"},
        {R"({"free":"ki","mode":1})", "1", "1", "1"},
        {R"({"number":"100"})", "2,1", "2,1", "2,1"},
        {R"({"number":" 1002 ","numberExact":true})", "2", "2", "2"},
        {R"({"number":"100","numberExact":true})", "", "", ""},
        {R"({"doc":"r-100"})", "2", "2,7", "2"},
        {R"({"doc":" r-100","docExact":true})", "2", "2", "2"},
        {R"({"label":"alp"})", "1", "1", "1"},
        {R"({"states":["done"]})", "2", "2", "2,8"},
        {R"({"states":["open","closed"]})", "1", "1,7", "1"},
        {R"({"address":"miller  bremen"})", "1", "1", "1"},
        {R"({"address":"smith"})", "", "7", ""},
        {R"({"addressIds":[50]})", "1", "1,7", "1"},
        {R"({"addressIds":[51,99]})", "2", "2", "2"},
        {R"({"editors":[8]})", "2", "2", "2,8"},
        {R"({"from":"2024-01-04T00:00:00"})", "1", "1,7", "1,8"},
        {R"({"ids":[1,2,3]})", "2,1", "2,1", "2,1"},
        {R"({"ids":[7,8]})", "", "7", "8"},
        // Included projects match no other condition, but the rights still hold for them.
        {R"({"label":"alp","include":[4,9]})", "4,1", "4,1", "4,1"},
        {R"({"label":"alp","include":[7]})", "1", "1,7", "1"},
        {R"({"exclude":[1]})", "2", "2,7", "2,8"},
        {R"({"label":"alp","include":[4],"exclude":[4,2]})", "1", "1", "1"},
        {R"({"editorAlias":"u","editors":[7]})", "1", "1,7", "1"},
        {R"({"order":"p.number desc"})", "2,1", "7,2,1", "8,2,1"},
        // A base statement with its own order: the conditions go in front of it; an order given
        // replaces it.
        {R"({"base":"select p.id from pj_project p order by p.label"})", "1,2", "1,7,2", "1,8,2"},
        {R"({"base":"select p.id from pj_project p order by p.label","order":"p.projectdate desc"})", "1,2", "7,1,2",
         "8,1,2"},
    };

    connectData();
    ZrBaseTest::ProbeProgram probe;
    ASSERT_TRUE(probe.prepareFor(m_databases));
    // Both logins stay open for the whole loop, so a case costs one request and not a new login.
    // They are declared after the probe and therefore destroyed before it.
    LoggedIn anna(probe, 7, QStringLiteral("anna"));
    LoggedIn bert(probe, 8, QStringLiteral("bert"));
    ASSERT_TRUE(anna.started());
    ASSERT_TRUE(bert.started());
    for (const Case &c : cases) {
        const QByteArray options(c.options);
        // These are EXPECTs, so one wrong list doesn't hide the cases after it; the options are
        // printed to tell which case failed.
        EXPECT_QEQ(ZrProjectFilterRun::run(*GetDatabaseData(), options), c.noSession) << c.options;
        EXPECT_QEQ(anna.ids(options), c.anna) << c.options;
        EXPECT_QEQ(bert.ids(options), c.bert) << c.options;
    }
}

// Values stand in the order of their placeholders, however the conditions are grouped.
TEST(ZrProjectFilter, ValuesFollowTheirPlaceholders)
{
    ZrProjectFilter filter;
    // The run of blanks separates two words, which are bound in upper case. In the default mode
    // "*" and "?" are ordinary characters and stay in the value.
    filter.setFreeSearch(QStringLiteral("ab   c*d?"));
    filter.setNumber(QStringLiteral(" 7 "), false);
    filter.setLabel(QStringLiteral(" Lab "));
    filter.setStates({QStringLiteral("x"), QStringLiteral("y")});
    filter.setAddress(QStringLiteral("street"));
    filter.setEditor(3);
    filter.setIncludeId(11);
    filter.setExcludeId(12);
    // sql() also fills params(), so the values may only be read after this call.
    const QString sql = filter.sql(QStringLiteral("p.id"), QString(), nullptr);

    QStringList expected;
    // Each word is bound 12 times, once per place it is searched in, and all 12 values of a word
    // stand together: 0 to 11 are AB, 12 to 23 are C*D?.
    for (const char *word : {"AB", "C*D?"})
        for (int i = 0; i < 12; ++i)
            expected << QLatin1String(word);
    // The number is trimmed before it is bound, while the label keeps its blanks.
    expected << QStringLiteral("7") << QStringLiteral(" Lab ") << QStringLiteral("x") << QStringLiteral("y");
    for (int i = 0; i < 7; ++i)
        expected << QStringLiteral("street");
    expected << QStringLiteral("3") << QStringLiteral("11") << QStringLiteral("12");
    QStringList values;
    for (unsigned int i = 0; i < filter.params().count(); ++i)
        values << filter.params().at(i).asString();
    EXPECT_EQ(values, expected);
    // 24 values for the words, 4 for number, label and states, 7 for the address and 3 ids make
    // 38. The "?" inside the search word would add to the count if values were written into the
    // SQL text.
    EXPECT_EQ(sql.count(QLatin1Char('?')), expected.size());
    EXPECT_TRUE(sql.startsWith(QStringLiteral("select p.id from pj_project p where ((((p.number not like '-1' and "))) << qPrintable(sql);
    EXPECT_TRUE(sql.contains(QStringLiteral(" p.status in (?,?) and ")));
    EXPECT_TRUE(sql.contains(QStringLiteral(" p.editor in (?))")));
    // The nesting carries the meaning: an included id is an alternative to the other conditions,
    // the rights are then required of both, and the exclusion stands outside and wins over an
    // inclusion.
    EXPECT_TRUE(sql.endsWith(QStringLiteral(") or p.id in (?)) and id_right is null) and p.id not in (?) order by p.projectdate")))
        << qPrintable(sql);

    // The like mode turns the wild cards of the free search into SQL's.
    filter.setSearchMode(SearchLike);
    const QString like = filter.sql(QStringLiteral("p.id"), QString(), nullptr);
    // Index 12 is the first value of the second word. It held C*D? after the first call, so this
    // also shows that the values are built anew and not appended to the old ones.
    EXPECT_EQ(filter.params().at(12).asString(), QStringLiteral("C%D_"));
    EXPECT_FALSE(like.contains(QStringLiteral("containing")));
    EXPECT_TRUE(like.contains(QStringLiteral("upper(p.label) like upper(?)")));
}

// Follows one filter through setting, clearing and unjoining, with a running count of its changed
// signals.
TEST(ZrProjectFilter, ClearKeepsTheListBoundsAndChangesAreReported)
{
    ZrProjectFilter filter;
    EXPECT_FALSE(filter.isNumberExact());
    EXPECT_FALSE(filter.isDocumentNumberExact());
    QSignalSpy changed(&filter, &ZrAbstractSqlFilter::changed);
    // Zero is kept as a real id here, whereas for editor and address below it means no restriction
    // and leaves the set empty.
    filter.setId(0);
    EXPECT_EQ(filter.ids(), QSet<int> {0});
    filter.setEditor(0);
    filter.setAddressId(0);
    EXPECT_TRUE(filter.editors().isEmpty());
    EXPECT_TRUE(filter.addressIds().isEmpty());
    filter.setNumber(QStringLiteral("1"), true);
    filter.setDocumentNumber(QStringLiteral("2"), true);
    filter.setIncludeId(5);
    filter.setExcludeId(6);
    filter.setDateFrom(QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
    filter.joinEditor(QStringLiteral("u"));
    // One signal for each of the nine setter calls so far, including the two zeros that left their
    // sets empty. Joining the same alias again below adds none.
    EXPECT_EQ(changed.count(), 9);
    filter.joinEditor(QStringLiteral("u"));
    EXPECT_EQ(changed.count(), 9);

    // Clearing signals once, however many values it drops. Ids, number and date go; the exact
    // flags, the included and excluded ids and the editor join stay. The flags were false at the
    // start, so finding them true afterwards shows that they were kept.
    filter.clear();
    EXPECT_EQ(changed.count(), 10);
    EXPECT_TRUE(filter.ids().isEmpty());
    EXPECT_TRUE(filter.number().isEmpty());
    EXPECT_FALSE(filter.dateFrom().isValid());
    EXPECT_TRUE(filter.isNumberExact());
    EXPECT_TRUE(filter.isDocumentNumberExact());
    EXPECT_EQ(filter.includeId(), QSet<int> {5});
    EXPECT_EQ(filter.editorAlias(), QStringLiteral("u"));
    EXPECT_TRUE(filter.sql(QStringLiteral("p.id"), QString(), nullptr)
                    .startsWith(QStringLiteral("select p.id from pj_project p left join sys_users u on (p.editor = u.id) where ")));
    EXPECT_TRUE(filter.sql(QStringLiteral("p.id"), QString(), nullptr).contains(QStringLiteral("p.id not in (?)")));

    // Only the first call removes a join, so the two together add a single signal.
    filter.unjoinEditor();
    filter.unjoinEditor();
    EXPECT_EQ(changed.count(), 11);
}

// An IN condition binds its n-th placeholder to the n-th value appended, for ids and for texts.
TEST_F(ZrProjectFilterTest, InConditionsBindTheirValuesInPlaceholderOrder)
{
    ZrProjectFilter filter;
    ZrSqlWhereInfos wheres;
    // Each call adds its condition to wheres and its values to the filter's own params(), without
    // sql() being involved. Both lists therefore have to grow in the same order of calls.
    filter.appendInCondition(QSet<int> {2, 3, 8}, wheres, QStringLiteral("id"), QStringLiteral("p"));
    filter.appendInCondition(QStringList {QStringLiteral("done"), QStringLiteral("closed")}, wheres,
                             QStringLiteral("status"), QStringLiteral("p"));
    // Fatal, because the at() calls below need both entries to exist.
    ASSERT_EQ(wheres.entries().size(), 2);
    EXPECT_EQ(wheres.entries().at(0), ZrSqlWhereInfo(QStringLiteral("and"), QStringLiteral("p.id in (?,?,?)")));
    EXPECT_EQ(wheres.entries().at(1), ZrSqlWhereInfo(QStringLiteral("and"), QStringLiteral("p.status in (?,?)")));
    ASSERT_EQ(filter.params().count(), 5u);
    // A QSet has no defined order, so the three ids are compared as a set; only their place before
    // the texts is fixed.
    QSet<int> ids;
    for (unsigned int i = 0; i < 3; ++i) {
        EXPECT_EQ(filter.params().at(i).getType(), ZrSqlType::Integer);
        ids.insert(filter.params().at(i).asInt32(0));
    }
    EXPECT_EQ(ids, (QSet<int> {2, 3, 8}));
    EXPECT_EQ(filter.params().at(3).asString(), QStringLiteral("done"));
    EXPECT_EQ(filter.params().at(4).asString(), QStringLiteral("closed"));

    // Of the three, 2 and 8 are done and 3 is open.
    connectData();
    ZrSqlDatabase &database = *GetDatabaseData();
    ZrSqlTransaction transaction(database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    ZrSqlStatement statement(database, transaction);
    // Just the two appended conditions are used, with no rights condition, which is why project 8
    // is listed although no user is logged in.
    statement.executeWaiting(QStringLiteral("select p.id from pj_project p where %1 order by p.id").arg(wheres.buildWheres()),
                             filter.params());
    QList<int> rows;
    ZrSqlVariantList row;
    while (statement.fetchRow(row))
        rows << row.at(0).asInt32(0);
    // The rows are read to the end before the commit, because the statement runs inside this
    // transaction.
    transaction.commitWaiting();
    EXPECT_EQ(rows, (QList<int> {2, 8}));
}
