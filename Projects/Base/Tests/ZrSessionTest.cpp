/*
 * Checks shared logins and user rights, mostly from outside: a probe program is started as
 * separate processes, driven by commands over standard input, and its named answers are compared
 * with what the fixture put into the database. The fixture builds users, nested groups and one
 * project per right, and hands every program it logs in the same key, so the programs of one test
 * meet in one session table. Other tests call the rights functions or make a session inside the
 * test process, where no probe stands between the check and the code. The tests of the table's
 * place and access plant files and shared memory segments before the session starts, then look at
 * who is attached and what was logged.
 */
#include "ZrBaseTestSupport.h"
#include "ZrProbeProgram.h"

#include "ZrRights.h"
#include "ZrSession.h"
#include "ZrSqlConnections.h"
#include "ZrString.h"

#include "ZrTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

#include <cerrno>
#include <cstring>

#include <dlfcn.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using ZrRights::Right;

// One logged-in program: the probe in mode "rights", driven a command at a time.
class Program
{
public:
    // Only launches the process. started() has to succeed before the first ask(), and
    // startValues() has to be read before it too, since ask() empties the output they share.
    Program(const ZrBaseTest::ProbeProgram &probe, const QMap<QString, QString> &variables) { probe.start(m_process, "rights", 1, variables); }
    ~Program()
    {
        // After stop() or kill() the process is no longer running, so the quit is skipped and the
        // last wait returns at once.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.write("quit\n");
            // A program that ignores the quit for 20 seconds is killed. kill() only sends the
            // signal, so the wait that follows is what sees the process end.
            if (!m_process.waitForFinished(20000))
                m_process.kill();
        }
        m_process.waitForFinished(20000);
    }

    bool started()
    {
        // The output read up to the ready line stays in m_output, from which startValues() takes
        // its values.
        return ZrBaseTest::ProbeProgram::waitForLine(m_process, m_output, "ready");
    }
    // The answer lines of one command, up to the line with the key.
    QMap<QString, QString> ask(const QByteArray &command, const QByteArray &lastKey)
    {
        // Drops the previous answer, so that an old line with the same key cannot be taken for the
        // new one when a command is repeated.
        m_output.clear();
        m_process.write(command + '\n');
        // A failed wait yields a map with the one entry "failed". Looking up the expected key then
        // gives an empty string, so the caller's comparison fails instead of the test hanging. The
        // standard error read here is gone from the process and does not show up in errors()
        // later.
        if (!ZrBaseTest::ProbeProgram::waitForLine(m_process, m_output, lastKey, 60000))
            return {{QStringLiteral("failed"), QString::fromUtf8(m_output + m_process.readAllStandardError())}};
        return ZrBaseTest::ProbeProgram::values(m_output);
    }
    QMap<QString, QString> startValues() const { return ZrBaseTest::ProbeProgram::values(m_output); }
    // Ends the program as a crash would, leaving its slot behind.
    void kill()
    {
        // On Unix this is SIGKILL, which the program cannot handle, so none of its own clean-up
        // runs. The wait makes sure it is gone before the test starts the next login.
        m_process.kill();
        m_process.waitForFinished(20000);
    }
    // Quits; true when the program ended cleanly (session and data connection closed).
    bool stop()
    {
        // Needs a running program. When the 30 seconds pass, false is returned with the process
        // still alive, and the destructor makes a second attempt before it kills.
        m_process.write("quit\n");
        if (!m_process.waitForFinished(30000))
            return false;
        // Searched only after the process has ended, so that a report written during its shutdown
        // is included.
        EXPECT_FALSE(errors().contains("AddressSanitizer")) << errors().constData();
        return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }
    // What the program wrote to standard error so far (its log mirrors there).
    QByteArray errors()
    {
        // Reading drains the process's buffer, so the text is gathered in a member; otherwise a
        // second call would miss what the first one had returned.
        m_errors += m_process.readAllStandardError();
        return m_errors;
    }

private:
    QProcess m_process;
    QByteArray m_output;
    QByteArray m_errors;
};

// Users A (7), B (8) and 1; A's own group is in G1 (100), G1 in G2 (101). Internal groups:
// 200 {A, B}, 201 {G2}, 202 {B}. Projects 1 to 9 carry no right, 0, A's own group, G1, G2, 200,
// 201, 202 and the unknown 999.
class ZrSessionTest : public ZrBaseTest::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A fatal assertion only leaves the base class's function, not this one, so without this
        // check the inserts would run against a database that was not set up.
        if (HasFatalFailure())
            return;
        // The generator is moved twice to keep drawn ids off the fixed ones: ids drawn during
        // these inserts start above 20 and stay below 100, and those drawn afterwards start above
        // 500. The users' own groups are not inserted here but looked up afterwards.
        other(QStringLiteral(
            "set generator SYS_USERGROUPS_GEN to 20;\n"
            "insert into sys_users (id, isactive, name, u_us) values (7, 'T', 'anna', 'anna');\n"
            "insert into sys_users (id, isactive, name, u_us) values (8, 'T', 'bert', 'bert');\n"
            "insert into sys_users (id, isactive, name, u_us) values (1, 'T', 'admin', 'admin');\n"
            "insert into sys_usergroups (id, name, issystem, isactive) values (100, 'G1', 'f', 'T');\n"
            "insert into sys_usergroups (id, name, issystem, isactive) values (101, 'G2', 'f', 'T');\n"
            "insert into sys_usergroups (id, issystem) values (200, 't');\n"
            "insert into sys_usergroups (id, issystem) values (201, 't');\n"
            "insert into sys_usergroups (id, issystem) values (202, 't');\n"
            "insert into sys_usergroups_hierarchie (id_parent, id_child) values (101, 100);\n"
            "insert into sys_usergroups_hierarchie (id_parent, id_child) values (201, 101);\n"
            "set generator SYS_USERGROUPS_GEN to 500;"));
        // Can only be read once the users exist. The ids are not fixed, which is why the tests
        // build their expected texts from these members.
        m_ownA = ownGroup(7);
        m_ownB = ownGroup(8);
        ASSERT_GT(m_ownA, 0);
        ASSERT_GT(m_ownB, 0);
        // Each row makes the child a member of the parent. A's own group thus reaches 201 in three
        // steps, through 100 and 101, and 200 directly, while B's own group reaches just 200 and
        // 202.
        other(QStringLiteral("insert into sys_usergroups_hierarchie (id_parent, id_child) values (100, %1);\n"
                             "insert into sys_usergroups_hierarchie (id_parent, id_child) values (200, %1);\n"
                             "insert into sys_usergroups_hierarchie (id_parent, id_child) values (200, %2);\n"
                             "insert into sys_usergroups_hierarchie (id_parent, id_child) values (202, %2);")
                  .arg(m_ownA)
                  .arg(m_ownB));
        // The position gives the project id and -1 stands for null: index 0 is project 1 without a
        // right, index 3 is project 4 with right 100, index 8 is project 9 with 999. Reordering
        // this list changes every expected row list in the rights matrix.
        const QList<int> rights {-1, 0, m_ownA, 100, 101, 200, 201, 202, 999};
        QString projects;
        for (int i = 0; i < rights.count(); ++i) {
            projects += QStringLiteral("insert into pj_project (id, number, label, projectname, id_right) values (%1, '%1', "
                                       "'L', 'N', %2);\n")
                            .arg(i + 1)
                            .arg(rights.at(i) < 0 ? QStringLiteral("null") : QString::number(rights.at(i)));
        }
        other(projects);
        ASSERT_TRUE(m_probe.prepareFor(m_databases));
    }

    // toInt() gives 0 for text that is no number, so a user without an own group shows as 0, which
    // SetUp() rules out for A and B.
    int ownGroup(int user) const
    {
        return m_databases.value(QStringLiteral("select id from sys_usergroups where id_user = %1;").arg(user)).toInt();
    }
    QString value(const QString &sql) const { return m_databases.value(sql); }

    // The start is checked with EXPECT because ASSERT cannot be used in a function that returns a
    // value. A program that did not start is still returned, and the answers asked of it then
    // fail.
    std::unique_ptr<Program> login(int user, const QString &sign, const QString &config = QStringLiteral("/opt/app/Roradi.ini"))
    {
        auto program = std::make_unique<Program>(m_probe, ZrBaseTest::loginVariables(user, sign, config, m_key));
        EXPECT_TRUE(program->started());
        return program;
    }

    ZrBaseTest::ProbeProgram m_probe;
    // The test framework makes a new fixture object for each test, so each test gets its own key:
    // its programs share a table with one another but not with another test's programs or
    // leftovers. Id128 is plain hex digits, without braces or dashes.
    const QString m_key = QUuid::createUuid().toString(QUuid::Id128);
    int m_ownA = 0;
    int m_ownB = 0;
};

} // namespace

// Per user and right: held, among the default rights, the default right considering the user;
// and the projects the user's condition lets through.
TEST_F(ZrSessionTest, RightsMatrixOfThreeUsers)
{
    const QString a = QString::number(m_ownA);
    const QString b = QString::number(m_ownB);
    const QByteArray rights = QStringLiteral("matrix -;0;%1;100;101;200;201;202;999").arg(a).toUtf8();
    struct Expected
    {
        int user;
        const char *sign;
        QStringList answers; // for -, 0, A's own group, G1, G2, 200, 201, 202, 999
        QString groups;
        QString rows;
    };
    // An answer reads held, among the defaults, resulting default. For right 100, A has "1,1,100"
    // through the own group, while B has "0,0,-". The rows follow from the groups: B holds 0, 200
    // and 202, which are projects 2, 6 and 8, and project 1 passes because it has no right.
    const Expected users[] = {
        {7, "anna",
         {"0,1,-", "1,1,0", "1,1," + a, "1,1,100", "1,1,101", "1,1,200", "1,1,201", "0,0,-", "0,0,-"},
         QStringLiteral("0,%1,100,101,200,201").arg(a), "1,2,3,4,5,6,7"},
        {8, "bert",
         {"0,1,-", "1,1,0", "0,0,-", "0,0,-", "0,0,-", "1,1,200", "0,0,-", "1,1,202", "0,0,-"},
         QStringLiteral("0,%1,200,202").arg(b), "1,2,6,8"},
        {1, "admin",
         {"0,1,-", "1,1,0", "0,0,-", "0,0,-", "0,0,-", "0,0,-", "0,0,-", "0,0,-", "0,0,-"},
         QStringLiteral("0,%1").arg(ownGroup(1)), "1,2"},
    };
    // Must keep the order of the matrix command and of the answers above, as one index runs
    // through the tokens and the answers. Each token is also the end of its answer's key, so the
    // unset right is found under "right-".
    const QStringList tokens = QStringLiteral("-;0;%1;100;101;200;201;202;999").arg(a).split(QLatin1Char(';'));
    for (const Expected &expected : users) {
        SCOPED_TRACE(expected.sign);
        // Owned by the loop body, so each user's program has ended before the next one logs in.
        std::unique_ptr<Program> program = login(expected.user, QString::fromLatin1(expected.sign));
        EXPECT_EQ(program->startValues().value(QStringLiteral("created")), QStringLiteral("1"));
        const QMap<QString, QString> said = program->ask(rights, "rows");
        for (int i = 0; i < tokens.count(); ++i)
            EXPECT_EQ(said.value(QStringLiteral("right") + tokens.at(i)), expected.answers.at(i)) << qPrintable(tokens.at(i));
        EXPECT_EQ(said.value(QStringLiteral("groups")), expected.groups);
        EXPECT_EQ(said.value(QStringLiteral("rows")), expected.rows);
    }

    // A membership added by another program reaches the open session: B joins G1 and so G2.
    std::unique_ptr<Program> bert = login(8, QStringLiteral("bert"));
    other(QStringLiteral("insert into sys_usergroups_hierarchie (id_parent, id_child) values (100, %1);").arg(b));
    // The change is made outside the running program, so the test waits for it before asking for
    // the matrix again. Group 101 is the one to wait for because B reaches it only through 100:
    // once it is there, the new membership has been followed upwards as well.
    EXPECT_EQ(bert->ask("wait 101", "reached").value(QStringLiteral("reached")), QStringLiteral("1"));
    const QMap<QString, QString> said = bert->ask(rights, "rows");
    EXPECT_EQ(said.value(QStringLiteral("right100")), QStringLiteral("1,1,100"));
    EXPECT_EQ(said.value(QStringLiteral("right201")), QStringLiteral("1,1,201"));
    // Joining 100 adds 100, 101 and 201, which are projects 4, 5 and 7. Project 3 with A's own
    // group and project 9 with the unknown right stay out.
    EXPECT_EQ(said.value(QStringLiteral("rows")), QStringLiteral("1,2,4,5,6,7,8"));
    EXPECT_TRUE(bert->stop());
}

TEST_F(ZrSessionTest, ConditionTextsAndNewInternalGroups)
{
    std::unique_ptr<Program> anna = login(7, QStringLiteral("anna"));
    const QString groups = QStringLiteral("0,%1,100,101,200,201").arg(m_ownA);
    const QString listed = anna->ask("sql -", "sql").value(QStringLiteral("sql"));
    EXPECT_TRUE(listed.startsWith(QStringLiteral("(id_right is null or id_right in ("))) << qPrintable(listed);
    const QString aliased = anna->ask("sql r", "sql").value(QStringLiteral("sql"));
    EXPECT_TRUE(aliased.startsWith(QStringLiteral("(r.id_right is null or r.id_right in ("))) << qPrintable(aliased);
    // A placeholder left in the text would end up in the SQL statement that the condition is put
    // into.
    EXPECT_FALSE(aliased.contains(QStringLiteral("%2")));

    // A new internal group holding the session's own group counts at once; one without does not.
    QMap<QString, QString> said = anna->ask(QStringLiteral("internal %1,%2").arg(m_ownA).arg(m_ownB).toUtf8(), "internal");
    EXPECT_EQ(said.value(QStringLiteral("internalHeld")), QStringLiteral("1"));
    const QString created = said.value(QStringLiteral("internal"));
    // The membership row of the new group names the logged-in user 7 as its maker; without a
    // session the same column gets -11, as a later test shows.
    EXPECT_EQ(value(QStringLiteral("select usercreated from sys_usergroups_hierarchie where id_parent = %1 "
                                   "and id_child = %2;")
                        .arg(created)
                        .arg(m_ownA)),
              QStringLiteral("7"));
    // B's own group is the only member this time, and A is not in it, so the new group must not
    // count as held.
    said = anna->ask(QStringLiteral("internal %1").arg(m_ownB).toUtf8(), "internal");
    EXPECT_EQ(said.value(QStringLiteral("internalHeld")), QStringLiteral("0"));

    // Who may change default rights: unset and 0 every user, else the members of the group.
    const struct
    {
        const char *stored;
        const char *may;
    } changers[] = {{"-", "1"}, {"0", "1"}, {"101", "1"}, {"202", "0"}, {"200", "1"}};
    // Anna is in 101 through her own group and 100, and in 200 directly. Group 202 holds B alone,
    // so it is the one value that shuts her out.
    for (const auto &changer : changers) {
        EXPECT_EQ(anna->ask(QByteArray("change ") + changer.stored, "change").value(QStringLiteral("change")),
                  QLatin1String(changer.may))
            << changer.stored;
    }
}

TEST_F(ZrSessionTest, TwoProgramsOfOneVersionShareASlot)
{
    std::unique_ptr<Program> first = login(7, QStringLiteral("anna"), QStringLiteral("/opt/app/Roradi.ini"));
    // refCount is the number of programs on this program's slot and sessionCount the number of
    // slots in the table, so a joined login raises the first and a different user raises the
    // second.
    QMap<QString, QString> said = first->ask("counts", "refCount");
    EXPECT_EQ(said.value(QStringLiteral("refCount")), QStringLiteral("1"));
    // The sign was given as "anna" and comes back in capitals, which fits the joining of "Anna" to
    // the same slot below.
    EXPECT_EQ(said.value(QStringLiteral("sign")), QStringLiteral("ANNA"));
    EXPECT_EQ(said.value(QStringLiteral("hasSession")), QStringLiteral("1"));
    {
        // The same login with other cases joins the slot.
        std::unique_ptr<Program> second = login(7, QStringLiteral("Anna"), QStringLiteral("/OPT/app/roradi.INI"));
        said = second->ask("counts", "refCount");
        EXPECT_EQ(said.value(QStringLiteral("refCount")), QStringLiteral("2"));
        EXPECT_EQ(said.value(QStringLiteral("sessionCount")), QStringLiteral("1"));
        // This local hides the fixture's method other() up to the end of the block, so no SQL can
        // be run through that name here.
        std::unique_ptr<Program> other = login(8, QStringLiteral("bert"));
        said = other->ask("counts", "refCount");
        EXPECT_EQ(said.value(QStringLiteral("refCount")), QStringLiteral("1"));
        EXPECT_EQ(said.value(QStringLiteral("sessionCount")), QStringLiteral("2"));
        // Two slots carry the config file now.
        EXPECT_EQ(said.value(QStringLiteral("hasSession")), QStringLiteral("0"));
    }
    // Both programs of the block have ended by now, because their destructors wait for them. The
    // counts therefore must have fallen back: one program left on anna's slot, and bert's slot
    // gone.
    said = first->ask("counts", "refCount");
    EXPECT_EQ(said.value(QStringLiteral("refCount")), QStringLiteral("1"));
    EXPECT_EQ(said.value(QStringLiteral("sessionCount")), QStringLiteral("1"));
}

// A crash leaves the segment and the slot behind; the next program does not join it.
TEST_F(ZrSessionTest, ALoginWhoseProgramsAllEndedIsNotJoined)
{
    std::unique_ptr<Program> crashed = login(7, QStringLiteral("anna"));
    EXPECT_EQ(crashed->ask("counts", "refCount").value(QStringLiteral("refCount")), QStringLiteral("1"));
    // Bert's program stays attached to the table across the crash, so the next login meets a table
    // that is in use and still has the crashed slot in it.
    std::unique_ptr<Program> other = login(8, QStringLiteral("bert"));
    crashed->kill();

    std::unique_ptr<Program> next = login(7, QStringLiteral("anna"));
    const QMap<QString, QString> said = next->ask("counts", "refCount");
    // Joining the crashed slot would have given 2. With a refCount of 1 and two sessions, bert's
    // and the new one, the dead slot is neither joined nor counted.
    EXPECT_EQ(said.value(QStringLiteral("refCount")), QStringLiteral("1"));
    EXPECT_EQ(said.value(QStringLiteral("sessionCount")), QStringLiteral("2"));
    // Clearing up after the crash must not touch the slot of a program that still runs.
    EXPECT_EQ(other->ask("counts", "refCount").value(QStringLiteral("refCount")), QStringLiteral("1"));
}

// Three other logins of the same user and program: one program answers, two rows are left over.
TEST_F(ZrSessionTest, LostSessionsAreThoseThatDoNotAnswer)
{
    QProcess alive;
    QByteArray output;
    // Started directly instead of through Program, which always uses the mode "rights". This
    // process has to keep running until the checker has asked, as it is the one login that can
    // answer.
    m_probe.start(alive, "connect", 1, {{QStringLiteral("ZR_PROBE_USER"), QStringLiteral("7")}});
    ASSERT_TRUE(ZrBaseTest::ProbeProgram::waitForLine(alive, output, "ready")) << alive.readAllStandardError().constData();
    const QString aliveId = ZrBaseTest::ProbeProgram::values(output).value(QStringLiteral("session"));
    // The program name is read from the living login's own row, so that the planted rows match it
    // exactly.
    const QString program = value(QStringLiteral("select program from sys_logins where id = %1;").arg(aliveId));
    // Rows 9001 and 9002 have the same user and program but no process behind them. Row 9003
    // differs in the user and 9004 in the program, so neither may be touched.
    other(QStringLiteral("insert into sys_logins (id, id_user, program) values (9001, 7, '%1');\n"
                         "insert into sys_logins (id, id_user, program) values (9002, 7, '%1');\n"
                         "insert into sys_logins (id, id_user, program) values (9003, 8, '%1');\n"
                         "insert into sys_logins (id, id_user, program) values (9004, 7, 'Other');")
              .arg(program));
    {
        std::unique_ptr<Program> checker = login(7, QStringLiteral("anna"));
        EXPECT_EQ(checker->ask("lost", "lost").value(QStringLiteral("lost")), QStringLiteral("1"));
        // Rows 9001 and 9002 are gone, while the living login is kept although it has the same
        // user and program. The inner select sorts, so that the joined list has a fixed order, and
        // the cast turns the list into plain text.
        EXPECT_EQ(value(QStringLiteral("select cast(list(id, ',') as varchar(200)) from (select id from sys_logins "
                                       "where id > 9000 or id = %1 order by id);")
                            .arg(aliveId)),
                  aliveId + QStringLiteral(",9003,9004"));
    }
    alive.kill();
    alive.waitForFinished(30000);
}

TEST_F(ZrSessionTest, HostIdRegistersTheComputerOnce)
{
    std::unique_ptr<Program> anna = login(7, QStringLiteral("anna"));
    // Emptied after the login, so that a row found below can come only from the host commands.
    other(QStringLiteral("delete from sys_workstations;"));
    const QString host = anna->ask("host 1", "host").value(QStringLiteral("host"));
    EXPECT_FALSE(host.isEmpty());
    // "host 1" gives the id without writing a row. The first "host 0" below writes it, and the
    // second must find it instead of adding another.
    EXPECT_EQ(value(QStringLiteral("select count(*) from sys_workstations;")), QStringLiteral("0"));
    EXPECT_EQ(anna->ask("host 0", "host").value(QStringLiteral("host")), host);
    EXPECT_EQ(anna->ask("host 0", "host").value(QStringLiteral("host")), host);
    EXPECT_EQ(value(QStringLiteral("select count(*) from sys_workstations where hostid = '%1';").arg(host)),
              QStringLiteral("1"));
}

// Without an application session: only right 0 is held and only rows without a right pass.
TEST_F(ZrSessionTest, WithoutASessionOnlyRightZeroHolds)
{
    // Connects the test process itself to the data without logging in, so the functions below find
    // no session.
    connectData();
    EXPECT_TRUE(ZrRights::IsRightInCurrentUsersRights(Right(0)));
    EXPECT_FALSE(ZrRights::IsRightInCurrentUsersRights(Right(200)));
    // A right that is not set differs from right 0: the latter is held by everyone, the former by
    // nobody.
    EXPECT_FALSE(ZrRights::IsRightInCurrentUsersRights(Right()));
    EXPECT_FALSE(ZrRights::IsCurrentUserInDefaultRights(Right(0)));
    EXPECT_TRUE(ZrRights::GetUserGroupsFromSession().isEmpty());
    EXPECT_EQ(ZrRights::GetUserGroupsSqlFromSession(QStringLiteral("e")), QStringLiteral("(e.id_right is null)"));
    EXPECT_EQ(ZrRights::GetUserGroupsSqlFromSession(QString()), QStringLiteral("(id_right is null)"));
    ZrString text;
    // The form that writes into a string handed over by the caller must give the same text as the
    // one that returns it.
    GetUserGroupsSqlFromSession(QStringLiteral("e"), &text);
    EXPECT_EQ(text, QStringLiteral("(e.id_right is null)"));

    // Made without a session, an internal group records the audit user -11.
    const Right group = ZrRights::CreateInternalGroup(QList<int> {100}, static_cast<ZrSqlDatabase *>(nullptr));
    // The result may be unset, so it is checked before it is dereferenced below.
    ASSERT_TRUE(group);
    EXPECT_EQ(value(QStringLiteral("select usercreated from sys_usergroups_hierarchie where id_parent = %1;").arg(*group)),
              QStringLiteral("-11"));
}

TEST_F(ZrSessionTest, ExportsWriteAndReadTheDefaultRights)
{
    connectData();
    // The setters below work on record 1. Project 1 comes from SetUp(), but these three tables
    // need a row of their own first.
    other(QStringLiteral("insert into add_main (id) values (1);\ninsert into eml_account_users (id) values (1);\n"
                         "insert into sys_email_settings (id) values (1);"));
    // 0 must be stored as 0 and not as null, since the two are different rights in the project
    // table.
    SetProjectEntryDefaultRight(1, 0);
    EXPECT_EQ(value(QStringLiteral("select id_default_entry_right from pj_project where id = 1;")), QStringLiteral("0"));
    EXPECT_EQ(GetProjectDefaultEntryRight(1), 0);
    SetProjectEntryDefaultRight(1, 7);
    EXPECT_EQ(value(QStringLiteral("select id_default_entry_right from pj_project where id = 1;")), QStringLiteral("7"));
    EXPECT_EQ(GetProjectDefaultEntryRight(1), 7);
    // Three different values, so that a setter or getter working on the wrong table would show.
    ZrRights::UpdateAddressDefaultEntryRight(1, Right(101));
    ZrRights::UpdateInEmailDefaultEntryRight(1, Right(102));
    ZrRights::UpdateOutEmailDefaultEntryRight(1, Right(103));
    EXPECT_EQ(GetAddressDefaultEntryRight(1), 101);
    EXPECT_EQ(GetInEmailDefaultEntryRight(1), 102);
    EXPECT_EQ(GetOutEmailDefaultEntryRight(1), 103);
    // No record 2 was inserted. These functions return a plain int, so a missing value comes back
    // as 0.
    EXPECT_EQ(GetAddressDefaultEntryRight(2), 0);

    SetRightToChangeDefaultRights(0);
    EXPECT_EQ(GetRightToChangeDefaultRights(), 0);
    EXPECT_TRUE(CanCurrentUserChangeDefaultRights());
    // The setting 0 allows everyone, even without a session, but a real group asks for membership,
    // and without a session no group is held.
    SetRightToChangeDefaultRights(100);
    EXPECT_EQ(GetRightToChangeDefaultRights(), 100);
    EXPECT_FALSE(CanCurrentUserChangeDefaultRights());
    EXPECT_EQ(GetProjectsDefaultRight(), 0);
    EXPECT_FALSE(IsRightInCurrentUsersRights(100));
    EXPECT_EQ(GetDefaultRightsConsideringCurrentUser(0), 0);

    // Every entry point is found by its plain name.
    for (const char *name : {"CanCurrentUserChangeDefaultRights", "GetAddressDefaultEntryRight", "GetInEmailDefaultEntryRight",
                             "GetOutEmailDefaultEntryRight", "GetProjectDefaultEntryRight", "GetProjectsDefaultRight",
                             "GetRightToChangeDefaultRights", "GetDefaultRightsConsideringCurrentUser",
                             "GetMatchedRightGroup", "GetUserGroupsSqlFromSession", "IsRightInCurrentUsersRights",
                             "SetProjectEntryDefaultRight", "SetRightToChangeDefaultRights"})
        EXPECT_NE(dlsym(RTLD_DEFAULT, name), nullptr) << name;
}

namespace {

// A segment at the key of the session folder, made before the program starts; -1 when none could
// be made.
int plantSegment(const QString &folder, const QString &key, int mode)
{
    // ftok() derives the key from an existing file, so the file has to be made first. Folder, file
    // name and the letter 'Q' must be the same as in the lookup of the real table in the next
    // test, or the segment would lie where no program looks for it.
    QFile keyFile(folder + QStringLiteral("/ZRSESSION") + key);
    if (!keyFile.open(QIODevice::WriteOnly))
        return -1;
    keyFile.close();
    // IPC_EXCL makes the call fail when the key already has a segment, so a returned id is a new
    // one with just the given mode.
    return shmget(ftok(QFile::encodeName(keyFile.fileName()).constData(), 'Q'), 16384, IPC_CREAT | IPC_EXCL | mode);
}

// The programs attached to the segment; -1 once it is gone (Qt removes a segment that its last
// attached program leaves).
int attachCount(int segment)
{
    // Callers accept 0 and -1 alike as "not in use", hence their checks for at most 0.
    struct shmid_ds status = {};
    return shmctl(segment, IPC_STAT, &status) == 0 ? int(status.shm_nattch) : -1;
}

} // namespace

// The table's key lies in the user's private run-time folder and the segment is open to the user
// only; a segment that others may open is not used.
TEST(ZrSessionTableScope, TheTableIsTheUsersOwnAndAnOpenOneIsRefused)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    ASSERT_TRUE(QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // Set in the test process because the sessions below are made in it, not in a probe. It has to
    // outlive both of them.
    const ZrTest::ScopedEnvironment environment("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const QString folder = runtime.path() + QStringLiteral("/zr-session");
    const auto segmentOf = [&folder](const QString &key, struct shmid_ds *status) {
        const key_t ipcKey = ftok(QFile::encodeName(folder + QStringLiteral("/ZRSESSION") + key).constData(), 'Q');
        // Size 0 without flags only finds an existing segment and never makes one, so looking
        // cannot create what the test wants to see. A missing key file makes ftok() fail and gives
        // -1 as well.
        const int id = ipcKey == -1 ? -1 : shmget(ipcKey, 0, 0);
        return id != -1 && shmctl(id, IPC_STAT, status) == 0 ? id : -1;
    };

    const QString key = QUuid::createUuid().toString(QUuid::Id128);
    {
        // The checks stand inside the block because the segment is removed once its last attached
        // program leaves it.
        ZrSession session(QStringLiteral("/opt/app/Roradi.ini"), QStringLiteral("Probe"), key);
        EXPECT_TRUE(session.sessionInfo() != nullptr);
        struct stat folderStatus = {};
        ASSERT_EQ(stat(QFile::encodeName(folder).constData(), &folderStatus), 0);
        EXPECT_EQ(folderStatus.st_mode & 0777, 0700u);
        struct shmid_ds status = {};
        ASSERT_NE(segmentOf(key, &status), -1) << "no segment at the key in the private folder";
        EXPECT_EQ(status.shm_perm.uid, geteuid());
        EXPECT_EQ(status.shm_perm.mode & 0777, 0600u);
        // Qt names its own key files in the shared temporary folder with the prefix "qipc_". None
        // may appear for this key, as the table belongs in the private folder.
        EXPECT_TRUE(QDir(QDir::tempPath()).entryList({QStringLiteral("qipc_*ZRSESSION*") + key + QLatin1Char('*')}).isEmpty());
    }

    // A segment others may open, made at the key before the program starts.
    const QString open = QUuid::createUuid().toString(QUuid::Id128);
    // The folder exists by now, made by the first session above; opening the file would fail
    // without it.
    QFile keyFile(folder + QStringLiteral("/ZRSESSION") + open);
    ASSERT_TRUE(keyFile.open(QIODevice::WriteOnly));
    keyFile.close();
    const int planted = shmget(ftok(QFile::encodeName(keyFile.fileName()).constData(), 'Q'), 16384, IPC_CREAT | IPC_EXCL | 0666);
    ASSERT_NE(planted, -1) << strerror(errno);
    {
        ZrSession session(QStringLiteral("/opt/app/Roradi.ini"), QStringLiteral("Probe"), open);
        // The program keeps a table of its own instead.
        EXPECT_LE(attachCount(planted), 0) << "a segment open to others was used";
        EXPECT_TRUE(session.sessionInfo() != nullptr);
        EXPECT_FALSE(session.hasSession());
    }
    // A System V segment outlives the process that made it, so it has to be removed by hand.
    shmctl(planted, IPC_RMID, nullptr);
}

// Without a usable session table the program logs in all the same, for itself alone, and its log
// says that logins are not shared.
TEST_F(ZrSessionTest, WithoutAUsableTableTheLoginWorksForThisProgramAlone)
{
    struct Case
    {
        const char *name;
        const char *runtime; // XDG_RUNTIME_DIR and XDG_CACHE_HOME below the case's folder
        const char *cache;
        // Spoils the table in the session folder; returns a planted segment, or -1.
        std::function<int(const QString &folder, const QString &cache, const QString &key)> spoil;
        const char *logged;
    };
    const char *notPrivate = "no private folder for the session table, logins are not shared";
    const char *notOwn = "is not this user's own, logins are not shared";
    const Case cases[] = {
        {"no runtime folder", "missing/runtime", "cache:colon", nullptr, notPrivate},
        {"folders open to others", "runtime", "cache",
         [](const QString &folder, const QString &cache, const QString &) {
             // Both possible places are opened, so that no private one is left. chmod() sets the
             // exact mode, whatever the process's umask made of the new folders.
             for (const QString &path : {folder, cache + QStringLiteral("/zr-session")}) {
                 EXPECT_TRUE(QDir().mkpath(path));
                 EXPECT_EQ(chmod(QFile::encodeName(path).constData(), 0755), 0);
             }
             return -1;
         },
         notPrivate},
        {"a lock that cannot be opened", "runtime", "cache",
         [](const QString &folder, const QString &, const QString &key) {
             // A folder stands where the lock file should be. It cannot be opened for writing even
             // by root, which taking away permissions would not ensure.
             EXPECT_TRUE(QDir().mkpath(folder + QStringLiteral("/ZRSESSION") + key + QStringLiteral(".lock")));
             return -1;
         },
         "the session table's lock cannot be opened, logins are not shared"},
        {"a segment open to others", "runtime", "cache",
         [](const QString &folder, const QString &, const QString &key) { return plantSegment(folder, key, 0666); },
         notOwn},
        {"a segment of another user", "runtime", "cache",
         [](const QString &folder, const QString &, const QString &key) {
             // The mode 0600 is right, so the owner is the only thing wrong with this segment. The
             // status is read before it is written back, to keep the group and mode. The creator
             // may still remove a segment after giving it another owner, so the clean-up at the
             // end works.
             const int segment = plantSegment(folder, key, 0600);
             struct shmid_ds status = {};
             if (segment == -1 || shmctl(segment, IPC_STAT, &status) != 0)
                 return segment;
             status.shm_perm.uid = 65534;
             EXPECT_EQ(shmctl(segment, IPC_SET, &status), 0) << strerror(errno);
             return segment;
         },
         notOwn},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        const QString runtime = root.filePath(QLatin1String(c.runtime));
        const QString cache = root.filePath(QLatin1String(c.cache));
        const QString folder = runtime + QStringLiteral("/zr-session");
        const QString key = QUuid::createUuid().toString(QUuid::Id128);
        int planted = -1;
        if (c.spoil) {
            ASSERT_TRUE(QDir().mkpath(folder));
            // The folder starts out private, so that what the case spoils is the only reason for
            // the refusal.
            ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            planted = c.spoil(folder, cache, key);
        }
        QMap<QString, QString> variables = ZrBaseTest::loginVariables(7, QStringLiteral("anna"), QStringLiteral("/opt/app/Roradi.ini"), key);
        // Replaces the places for this one program only; the environment of the test process stays
        // as it is.
        variables.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        variables.insert(QStringLiteral("XDG_CACHE_HOME"), cache);
        {
            Program program(m_probe, variables);
            ASSERT_TRUE(program.started()) << program.errors().constData();
            EXPECT_QEQ(program.startValues().value(QStringLiteral("created")), QStringLiteral("1"));
            const QMap<QString, QString> said = program.ask("counts", "refCount");
            EXPECT_QEQ(said.value(QStringLiteral("sign")), QStringLiteral("ANNA"));
            EXPECT_QEQ(said.value(QStringLiteral("hasSession")), QStringLiteral("1"));
            EXPECT_QEQ(said.value(QStringLiteral("sessionCount")), QStringLiteral("1"));
            EXPECT_QEQ(said.value(QStringLiteral("refCount")), QStringLiteral("1"));
            EXPECT_TRUE(program.errors().contains(c.logged)) << program.errors().constData();
            // Asked while the program still runs, as an ended one is attached to nothing and the
            // check would prove nothing.
            if (planted != -1) {
                EXPECT_LE(attachCount(planted), 0) << "the planted segment is in use";
            }
            EXPECT_TRUE(program.stop());
        }
        if (planted != -1)
            shmctl(planted, IPC_RMID, nullptr);
    }
}

TEST(ZrSessionSources, CurrentSessionIsLeftOut)
{
    // The current session 3 occurs twice among the ids and both are left out, while the rest keeps
    // its order: 3, 5, 3, 7 becomes 5, 7.
    const ZrSessionsExcludingCurrent sessions(3, std::make_shared<ZrFakeSessions>(QList<int> {3, 5, 3, 7}));
    EXPECT_EQ(sessions.sessionIds(), (QList<int> {5, 7}));
}
