// The database fixture functions: reverting to the sample databases and logging in in a probe
// program, and the statement helpers on the fixture's server.
#include "ZrBaseTestSupport.h"

#include "ZrBaseUtils.h"
#include "ZrCrypt.h"
#include "ZrProbeProgram.h"
#include "ZrSqlConnections.h"
#include "ZrSqlException.h"
#include "ZrTestSupport.h"
#include "ZrUnitTestHelper.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

// The two texts tell how far setup got: the first is expected when the login fails, with or
// without a revert before it, the second when the revert itself is refused. They are compared
// character for character with what the probe prints.
const QString s_notUpdated = QStringLiteral("Datebase could not be updated. Maybe he is in use!");
const QString s_notReverted = QStringLiteral("Datebase could not be reverted. Maybe he is in use!");

// Replaces the whole content, since WriteOnly truncates an existing file. The folder must already
// exist, or open fails and the result is false.
bool writeBytes(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// A file that cannot be opened yields a marker text, so that a comparison does not mistake a
// missing file for an empty one.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Relays every connection to 127.0.0.1:3052 (the port revert expects of "localhost") to the
// fixture's server; prints "ready" once it listens.
const char *const s_relay = R"(
import socket, sys, threading
def pipe(a, b):
    try:
        while True:
            data = a.recv(65536)
            if not data:
                break
            b.sendall(data)
    except OSError:
        pass
    for s in (a, b):
        try:
            s.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
listener = socket.socket()
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
listener.bind(('127.0.0.1', 3052))
listener.listen(16)
print('ready', flush=True)
while True:
    client, _ = listener.accept()
    server = socket.create_connection(('127.0.0.1', int(sys.argv[1])))
    for a, b in ((client, server), (server, client)):
        threading.Thread(target=pipe, args=(a, b), daemon=True).start()
)";

// The probe in a program folder of its own whose workstation file names the two databases.
class FixtureProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        ZrBaseTest::application();
        const QString programFolder = m_folder.filePath(QStringLiteral("Program"));
        m_program = programFolder + QStringLiteral("/CorvellaProbe");
        ASSERT_TRUE(QDir().mkpath(programFolder));
        // The program is copied because its ini files are written beside it: each test configures
        // its own copy and cannot disturb another's.
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(ZR_APPLICATION_PROBE), m_program));
        m_environment = ZrBaseTest::probeEnvironment(m_folder.path());
    }

    // Writes the workstation file beside the probe. Each call replaces the former file, so it must
    // come before the setup call that is to use it. Both arguments go in as given, with or without
    // a server prefix such as "localhost/3052:". AppData points into the temporary folder as well.
    void configure(const QString &data, const QString &files)
    {
        ASSERT_TRUE(writeBytes(m_folder.filePath(QStringLiteral("Program/Workstation.ini")),
                               "[Directories]\r\nDocuments=" + data.toUtf8() + "\r\nFiles=" + files.toUtf8()
                                   + "\r\nAppData=" + QFile::encodeName(m_folder.filePath(QStringLiteral("AppData")))
                                   + "\r\n"));
    }

    // What the probe printed after setup: "1" for success, else the exception's text; every line
    // in m_said.
    QString setup(bool revert, const QMap<QString, QString> &variables = {})
    {
        // Working on a copy keeps the variables of one run out of the next.
        QProcessEnvironment environment = m_environment;
        environment.insert(QStringLiteral("ZR_PROBE_MODE"), QStringLiteral("fixture"));
        environment.insert(QStringLiteral("ZR_PROBE_USER"), QStringLiteral("3"));
        environment.insert(QStringLiteral("ZR_PROBE_REVERT"), revert ? QStringLiteral("1") : QStringLiteral("0"));
        // No test creates this file; a test that wants scripts run passes its own list in
        // variables.
        environment.insert(QStringLiteral("ZR_PROBE_SCRIPTS"), m_folder.filePath(QStringLiteral("never.sql")));
        // Inserted after the defaults, the caller's variables replace those of the same name.
        for (auto it = variables.cbegin(); it != variables.cend(); ++it)
            environment.insert(it.key(), it.value());
        QProcess process;
        process.setProcessEnvironment(environment);
        // The program starts outside its own folder, so the ini files beside it are not in the
        // current directory.
        process.setWorkingDirectory(QDir::tempPath());
        process.start(m_program, QStringList());
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
        QMap<QString, QString> said;
        m_output = process.readAllStandardOutput();
        // Each line is split at its first '=', so a value may contain further ones: "sign=BERT" is
        // cut at 4 into "sign" and "BERT". Lines with no '=' or nothing before it are skipped, and
        // a key printed twice keeps its last value.
        for (const QByteArray &line : m_output.split('\n')) {
            const int at = line.indexOf('=');
            if (at > 0)
                said.insert(QString::fromUtf8(line.left(at)), QString::fromUtf8(line.mid(at + 1)));
        }
        m_said = said;
        // An error takes precedence over the setup value. If neither was printed the result is
        // empty, which equals none of the results the tests expect.
        return said.value(QStringLiteral("error"), said.value(QStringLiteral("setup")));
    }

    // The X's are replaced by a unique suffix. The folder is removed with the fixture, along with
    // the program copy and whatever a test put below it.
    QTemporaryDir m_folder {QDir::tempPath() + QStringLiteral("/zruth-XXXXXX")};
    // Filled by setup and replaced at each call, so a test has to look at the values of one run
    // before it starts the next.
    QMap<QString, QString> m_said;
    QByteArray m_output;
    QString m_program;
    QProcessEnvironment m_environment;
};

} // namespace

// Live databases and their samples: "Data" and "Demo" folders with slashes, or with backslashes
// inside the file names (what a path written with backslashes is here).
TEST_F(FixtureProgram, RevertPutsTheSamplesInPlaceWithEitherSeparator)
{
    // One arrangement of the live files. folder is the directory whose listing is compared at the
    // end, data and files are the live paths, and prefix is put before both in the workstation
    // file only, never in the paths the test opens itself.
    struct Layout
    {
        const char *name;
        QString folder;
        QString data;
        QString files;
        QString prefix;
    };
    const QString slash = m_folder.filePath(QStringLiteral("inst"));
    const QString back = m_folder.filePath(QStringLiteral("back"));
    // In the second layout the live file and its sample lie in the same directory, as the names
    // x\Data\data.fdb and x\Demo\data.fdb; in the first they lie in two sibling folders.
    const Layout layouts[] = {
        {"slashes, default server", slash + QStringLiteral("/Data"), slash + QStringLiteral("/Data/data.fdb"),
         slash + QStringLiteral("/Data/files.fdb"), QStringLiteral("localhost/3052:")},
        {"backslashes, plain paths", back, back + QStringLiteral("/x\\Data\\data.fdb"),
         back + QStringLiteral("/x\\Data\\files.fdb"), QString()},
    };
    for (const Layout &layout : layouts) {
        SCOPED_TRACE(layout.name);
        ASSERT_TRUE(QDir().mkpath(layout.folder));
        QString sampleData = layout.data;
        QString sampleFiles = layout.files;
        // Derives each sample path from the live one, so inst/Data/data.fdb becomes
        // inst/Demo/data.fdb. The slash form serves the first layout, the backslash form the
        // second. The loop runs over pointers because a list of strings would hold copies and
        // leave the two variables unchanged.
        for (QString *sample : {&sampleData, &sampleFiles}) {
            sample->replace(QStringLiteral("\\Data\\"), QStringLiteral("\\Demo\\"));
            sample->replace(QStringLiteral("/Data/"), QStringLiteral("/Demo/"));
            ASSERT_TRUE(QDir().mkpath(QFileInfo(*sample).path()));
        }
        // These 33 bytes are more than the 13 of the sample, so a revert that overwrote the file
        // without shortening it would leave a tail and fail the comparison.
        ASSERT_TRUE(writeBytes(layout.data, "live data, longer than its sample"));
        ASSERT_TRUE(writeBytes(layout.files, "live files"));
        // Group may read and others may not, a mode that a new file would not usually get; the
        // check after the revert can thus tell whether the mode was kept.
        ASSERT_TRUE(QFile::setPermissions(layout.data, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                           | QFileDevice::ReadGroup));
        // The length is given because the text holds a zero byte: 11 characters, the zero and 0xff
        // make 13. Without it the array would end before the zero, and the test would not cover
        // binary content.
        const QByteArray dataSample("sample data\0\xff", 13);
        ASSERT_TRUE(writeBytes(sampleData, dataSample));
        ASSERT_TRUE(writeBytes(sampleFiles, "sample files"));
        // Taken once live files and samples are both there. The same list afterwards shows that
        // the revert left no extra file behind and, where samples share the folder, took none
        // away.
        const QStringList before = QDir(layout.folder).entryList(QDir::Files, QDir::Name);
        configure(layout.prefix + layout.data, layout.prefix + layout.files);

        // Without revert nothing is touched; the login fails, the files being no databases.
        EXPECT_EQ(setup(false), s_notUpdated);
        EXPECT_EQ(readBytes(layout.data), QByteArray("live data, longer than its sample"));

        // The message is the same as without revert, because the samples are no databases either
        // and the login fails after they are in place. Only the file contents below show that the
        // revert happened.
        EXPECT_EQ(setup(true), s_notUpdated);
        EXPECT_EQ(readBytes(layout.data), dataSample);
        EXPECT_EQ(readBytes(layout.files), QByteArray("sample files"));
        EXPECT_EQ(readBytes(sampleData), dataSample);
        // Qt reports the rights of the current user beside those of the owner, so the expected set
        // names ReadUser and WriteUser although only the owner and group flags were set.
        EXPECT_EQ(QFile::permissions(layout.data),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser
                      | QFileDevice::ReadGroup);
        EXPECT_EQ(QDir(layout.folder).entryList(QDir::Files, QDir::Name), before);
    }
}

TEST_F(FixtureProgram, RevertRefusesADatabaseAServerHasOpenAndAMissingSample)
{
    ZrTest::useFirebirdTestConfiguration();
    ZrTest::FirebirdServer server;
    QString error;
    ASSERT_TRUE(ZrTest::firebirdServer(server, &error)) << qPrintable(error);
    const QString data = m_folder.filePath(QStringLiteral("inst/Data/data.fdb"));
    const QString files = m_folder.filePath(QStringLiteral("inst/Data/files.fdb"));
    ASSERT_TRUE(QDir().mkpath(m_folder.filePath(QStringLiteral("inst/Data"))));
    ASSERT_TRUE(QDir().mkpath(m_folder.filePath(QStringLiteral("inst/Demo"))));
    // The data file must be a real database so that the server can open and hold it. The files one
    // can be plain text, as only its content is compared.
    ASSERT_TRUE(ZrTest::createTestDatabase(data, &server, &error)) << qPrintable(error);
    ASSERT_TRUE(writeBytes(files, "live files"));
    ASSERT_TRUE(writeBytes(m_folder.filePath(QStringLiteral("inst/Demo/data.fdb")), "sample data"));
    ASSERT_TRUE(writeBytes(m_folder.filePath(QStringLiteral("inst/Demo/files.fdb")), "sample files"));
    configure(data, files);

    // isql-fb keeps the database attached: the server holds its file.
    QProcess holder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // isql takes the password from this variable; only the user name is given as an argument.
    environment.insert(QStringLiteral("ISC_PASSWORD"), server.password);
    holder.setProcessEnvironment(environment);
    // With the channels merged, an error from isql ends up in the text shown if the wait below
    // fails.
    holder.setProcessChannelMode(QProcess::MergedChannels);
    holder.start(ZrTest::isqlProgram(), {QStringLiteral("-q"), QStringLiteral("-user"), server.user,
                                         server.connectionString(data)});
    ASSERT_TRUE(holder.waitForStarted());
    // The write channel stays open after the statement, so isql waits for more input and remains
    // attached until closeWriteChannel is called.
    holder.write("select 'attached' from rdb$database;\n");
    QByteArray said;
    // The selected word coming back proves that the attachment exists. Without this wait the
    // revert could run before the server has opened the file.
    ASSERT_TRUE(ZrBaseTest::waitFor([&] {
        said += holder.readAll();
        return said.contains("attached");
    }, 30000)) << said.constData();
    // The server may write to a database it has open, so the test compares the size and rules out
    // the sample's content instead of asking for identical bytes.
    const qint64 size = QFileInfo(data).size();

    EXPECT_EQ(setup(true), s_notReverted);
    EXPECT_EQ(QFileInfo(data).size(), size);
    EXPECT_NE(readBytes(data), QByteArray("sample data"));
    // Nothing holds the files database, yet it has to stay as it was too: a refusal for one
    // database must not leave the pair half reverted.
    EXPECT_EQ(readBytes(files), QByteArray("live files"));
    // End of input makes isql quit, so its attachment is gone before the missing sample is tried.
    holder.closeWriteChannel();
    EXPECT_TRUE(holder.waitForFinished(30000));

    // A sample that cannot be read leaves the live file as it was.
    ASSERT_TRUE(QFile::remove(m_folder.filePath(QStringLiteral("inst/Demo/data.fdb"))));
    const QByteArray live = readBytes(data);
    EXPECT_EQ(setup(true), s_notReverted);
    EXPECT_EQ(readBytes(data), live);
    // The listing shows that the refused revert left no partial copy beside the two live files.
    EXPECT_EQ(QDir(m_folder.filePath(QStringLiteral("inst/Data"))).entryList(QDir::Files, QDir::Name),
              (QStringList {QStringLiteral("data.fdb"), QStringLiteral("files.fdb")}));
}

// Without revert on a database of the fixture's server: setup logs in by user id through the
// version check, setupWithLogin through the login flow (its single password-less user); a login
// the flow leaves to the window (closed) throws.
TEST_F(FixtureProgram, SetupLogsInByIdOrThroughTheLoginFlow)
{
    ZrBaseTest::Databases databases;
    QString error;
    ASSERT_TRUE(databases.create(&error)) << qPrintable(error);
    // Rebuilds both tables from nothing, so it can be called again between runs. With "F" Anna is
    // the only active user, with "T" there are two. The arguments fill the markers by number, not
    // by position: %1 is Anna's hash of an empty password, %2 Bert's hash and %3 his active flag.
    // Each hash is made with the id of its own row, so an id and its hash change together.
    const auto users = [&databases](const char *bertActive) {
        bool ok = false;
        const QString output = databases.isql(
            QStringLiteral("delete from sys_users;\ndelete from db_version;\n"
                           "insert into db_version values (7, 4, 9);\n"
                           "insert into sys_users (id, isactive, name, u_us, passwd) values (3, 'T', 'Anna', 'anna', '%1');\n"
                           "insert into sys_users (id, isactive, name, u_us, passwd) values (4, '%3', 'Bert', 'bert', '%2');\n"
                           "commit;\n")
                .arg(QString(ZrHashPassword(QString(), 3, ZrCryptographicHash::Sha1)),
                     QString(ZrHashPassword(QStringLiteral("b3rt"), 4, ZrCryptographicHash::Sha1)),
                     QLatin1String(bertActive)),
            &ok);
        EXPECT_TRUE(ok) << qPrintable(output);
    };
    users("F");
    const ZrTest::FirebirdServer &server = databases.server();
    configure(server.connectionString(databases.dataPath()), server.connectionString(databases.filesPath()));
    // The password is encrypted together with the user name, so both entries have to come from the
    // same server object.
    ASSERT_TRUE(writeBytes(m_folder.filePath(QStringLiteral("Program/CorvellaRoradi.ini")),
                           "[Firebird]\r\nUserName=" + server.user.toUtf8() + "\r\nPassword="
                               + ZrCrypt::Encrypt(server.password, server.user).toLatin1() + "\r\n"));
    const QMap<QString, QString> withLogin {{QStringLiteral("ZR_PROBE_WITH_LOGIN"), QStringLiteral("1")}};

    // Logging in by id succeeds but reports session user 0, even though the probe was given user
    // 3. With the login flow the same data yields Anna's id.
    EXPECT_EQ(setup(false), QStringLiteral("1"));
    EXPECT_EQ(m_said.value(QStringLiteral("sessionUser")), QStringLiteral("0"));
    EXPECT_EQ(setup(false, withLogin), QStringLiteral("1"));
    EXPECT_EQ(m_said.value(QStringLiteral("sessionUser")), QStringLiteral("3"));

    // With Bert active as well the flow has no single user to pick and comes to the login window.
    // This run supplies no answers for it, so setup fails and "box" holds the window's title.
    users("T");
    EXPECT_EQ(setup(false, withLogin), s_notUpdated);
    EXPECT_EQ(m_said.value(QStringLiteral("box")), QStringLiteral("Login"));
}

// The whole road on the fixture's server, twice in one program as a suite of tests runs it: the
// samples put in place, the login window answered, the scripts run in their order, the statement
// helpers on the database handed out, cleanup; the second round's revert undoes the first's row.
// The workstation names the databases on "localhost/3052", which a relay passes to the server.
TEST_F(FixtureProgram, SetupWithLoginRevertsRunsScriptsAndCleansUpOnTheServer)
{
    ZrBaseTest::Databases samples;
    QString error;
    ASSERT_TRUE(samples.create(&error)) << qPrintable(error);
    const ZrTest::FirebirdServer &server = samples.server();
    // Runs SQL on the database at the given path, so the same server can serve the originals and
    // the copies made below. A failure is recorded but does not end the test.
    const auto run = [&samples](const QString &sql, const QString &path) {
        bool ok = false;
        const QString output = samples.isql(sql, &ok, QString(), QString(), path);
        EXPECT_TRUE(ok) << qPrintable(output);
    };
    // Both users are active and have a password, so the login cannot succeed until the window is
    // answered.
    run(QStringLiteral("delete from sys_users;\ndelete from db_version;\ninsert into db_version "
                       "values (7, 4, 9);\n"
                       "insert into sys_users (id, isactive, name, u_us, passwd) values (3, 'T', "
                       "'Anna', 'anna', '%1');\n"
                       "insert into sys_users (id, isactive, name, u_us, passwd) values (4, 'T', "
                       "'Bert', 'bert', '%2');\n")
            .arg(QString(ZrHashPassword(QStringLiteral("geheim"), 3, ZrCryptographicHash::Sha1)),
                 QString(ZrHashPassword(QStringLiteral("b3rt"), 4, ZrCryptographicHash::Sha1))),
        samples.dataPath());
    run(QStringLiteral("insert into files (id, filename) values (1, 'sample.txt');"),
        samples.filesPath());

    const QString data = m_folder.filePath(QStringLiteral("inst/Data/data.fdb"));
    const QString files = m_folder.filePath(QStringLiteral("inst/Data/files.fdb"));
    const QString sampleData = m_folder.filePath(QStringLiteral("inst/Demo/data.fdb"));
    ASSERT_TRUE(QDir().mkpath(m_folder.filePath(QStringLiteral("inst/Data"))));
    ASSERT_TRUE(QDir().mkpath(m_folder.filePath(QStringLiteral("inst/Demo"))));
    // Live files and samples start out as copies of the same two databases. The group 'Live' and
    // the file live.txt are then added to the live pair alone, so their absence at the end proves
    // that the samples replaced it.
    for (const QString &target : {data, sampleData})
        ASSERT_TRUE(QFile::copy(samples.dataPath(), target));
    for (const QString &target : {files, m_folder.filePath(QStringLiteral("inst/Demo/files.fdb"))})
        ASSERT_TRUE(QFile::copy(samples.filesPath(), target));
    run(QStringLiteral("insert into sys_vargroup (id, groupname) values (8, 'Live');"), data);
    run(QStringLiteral("insert into files (id, filename) values (2, 'live.txt');"), files);

    const QString prefix = QStringLiteral("localhost/3052:");
    configure(prefix + data, prefix + files);
    ASSERT_TRUE(writeBytes(m_folder.filePath(QStringLiteral("Program/CorvellaRoradi.ini")),
                           "[Firebird]\r\nUserName=" + server.user.toUtf8() + "\r\nPassword="
                               + ZrCrypt::Encrypt(server.password, server.user).toLatin1()
                               + "\r\n"));
    // Port 3052 belongs to the machine: the same test of another build waits its turn.
    const ZrTest::MachineLock port(QStringLiteral("port-3052"), QStringLiteral("port 3052"));
    // The lock is declared before the relay process and therefore released after it, even when an
    // assertion ends the test early. By then the relay no longer listens on the port.
    ASSERT_TRUE(port.failure().isEmpty()) << qPrintable(port.failure());
    QProcess relay;
    relay.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // With -c the script text is itself an argument, and the server's port reaches it as
    // sys.argv[1].
    relay.start(ZrTest::python3(),
                {QStringLiteral("-c"), QString::fromLatin1(s_relay), QString::number(server.port)});
    QByteArray relaySaid;
    // Output may arrive in pieces, so it is collected until the word is complete. The loop also
    // ends when 30 seconds pass without new output or the relay exits. The probe must not start
    // earlier, as nothing would answer on port 3052.
    while (!relaySaid.contains("ready") && relay.waitForReadyRead(30000))
        relaySaid += relay.readAll();
    ASSERT_TRUE(relaySaid.contains("ready"))
        << "the relay on 127.0.0.1:3052 did not start (port taken?)";
    const QString first = m_folder.filePath(QStringLiteral("first.sql"));
    const QString second = m_folder.filePath(QStringLiteral("second.sql"));
    // The second script updates the row that the first inserts. In the opposite order the update
    // would match nothing and the name would stay 'First', so the final name proves the order.
    ASSERT_TRUE(writeBytes(
        first, "insert into sys_vargroup (id, groupname) values (9, 'First');\ncommit;\n"));
    ASSERT_TRUE(writeBytes(
        second, "update sys_vargroup set groupname = 'Second' where id = 9;\ncommit;\n"));

    // Scripts are separated by '|'. The existence checks are separated by ';', each made of table,
    // column and value with '|' between them. ZR_PROBE_AGAIN asks for the second round within the
    // same process.
    EXPECT_EQ(
        setup(true,
              {{QStringLiteral("ZR_PROBE_WITH_LOGIN"), QStringLiteral("1")},
               {QStringLiteral("ZR_PROBE_ANSWER_SIGN"), QStringLiteral("bert")},
               {QStringLiteral("ZR_PROBE_ANSWER_PASSWORD"), QStringLiteral("b3rt")},
               {QStringLiteral("ZR_PROBE_SCRIPTS"), first + QLatin1Char('|') + second},
               {QStringLiteral("ZR_PROBE_EXISTS"),
                QStringLiteral("sys_vargroup|groupname|Second;sys_vargroup|groupname|Live;"
                               "sys_vargroup|groupname|Executed")},
               {QStringLiteral("ZR_PROBE_EXECUTE"),
                QStringLiteral("insert into sys_vargroup (id, groupname) values (10, 'Executed')")},
               {QStringLiteral("ZR_PROBE_CLEANUP"), QStringLiteral("1")},
               {QStringLiteral("ZR_PROBE_AGAIN"), QStringLiteral("1")}}),
        QStringLiteral("1"))
        << m_output.constData();
    // Keys of the second round carry the prefix "again": "setup" belongs to the first round and
    // "againsetup" to the second.
    for (const QString &round : {QString(), QStringLiteral("again")}) {
        SCOPED_TRACE(round.isEmpty() ? "first round" : "second round");
        const auto said
            = [this, &round](const char *key) { return m_said.value(round + QLatin1String(key)); };
        EXPECT_EQ(said("error"), QString()) << m_output.constData();
        EXPECT_EQ(said("setup"), QStringLiteral("1"));
        // The window count runs on through both rounds, so 2 in the second means that one more
        // window was answered, not two.
        EXPECT_EQ(said("window"), round.isEmpty() ? QStringLiteral("1") : QStringLiteral("2"));
        // The sign is answered as "bert" and reported in capitals.
        EXPECT_EQ(said("sign"), QStringLiteral("BERT"));
        EXPECT_EQ(said("sessionUser"), QStringLiteral("4"));
        // 'Second' comes from the scripts, 'Live' went with the revert, and 'Executed' is not
        // inserted until after the check. In the second round the last 0 also shows that row 10 of
        // the first round was reverted.
        EXPECT_EQ(said("exists"), QStringLiteral("1,0,0"));
        EXPECT_EQ(said("executed"), QStringLiteral("1"));
        EXPECT_EQ(said("loggedOut"), QStringLiteral("1"));
    }

    // What the helpers left, read by another attachment; the samples stay as they were.
    const struct
    {
        // Each statement is sent to the database at path and must print exactly value. Rows 9 and
        // 10 are still in the live database because cleanup does not undo the last round, while
        // the sample must contain none of the rows from 8 upwards.
        const char *sql;
        QString path;
        const char *value;
    } left[] = {
        {"select count(*) from sys_vargroup where id = 8;", data, "0"},
        {"select groupname from sys_vargroup where id = 9;", data, "Second"},
        {"select groupname from sys_vargroup where id = 10;", data, "Executed"},
        {"select count(*) from files where filename = 'live.txt';", files, "0"},
        {"select filename from files;", files, "sample.txt"},
        {"select count(*) from sys_vargroup where id >= 8;", sampleData, "0"},
    };
    for (const auto &row : left)
        EXPECT_EQ(samples.value(QString::fromLatin1(row.sql), row.path), QLatin1String(row.value))
            << row.sql;
    // The relay accepts connections in an endless loop and has to be killed. Waiting for its end
    // makes sure the port is free before the lock is released.
    relay.kill();
    relay.waitForFinished();
}

namespace {

// Base for the tests that call the statement helpers in this process instead of in the probe. Each
// test starts with the group row 7, 'Mail', and an open connection to the data database.
class UnitTestHelperStatements : public ZrBaseTest::DatabaseTest
{
protected:
    void SetUp() override
    {
        ZrBaseTest::DatabaseTest::SetUp();
        connectData();
        other(QStringLiteral("insert into sys_vargroup (id, groupname) values (7, 'Mail');"));
        // Fetched after connectData has made the connection; the assertion keeps the test bodies
        // from running with a null pointer.
        m_database = GetDatabaseData();
        ASSERT_NE(m_database, nullptr);
    }

    // Borrowed from GetDatabaseData: the fixture does not delete it.
    ZrSqlDatabase *m_database = nullptr;
};

} // namespace

TEST_F(UnitTestHelperStatements, ExistsInDbInItsThreeForms)
{
    // The three forms are a finished condition, a column with one value, and a condition with
    // placeholders whose values are listed in the same order.
    EXPECT_TRUE(ZrUnitTestHelper::existsInDb(m_database, QStringLiteral("sys_vargroup"), QStringLiteral("groupname = 'Mail'")));
    EXPECT_FALSE(ZrUnitTestHelper::existsInDb(m_database, QStringLiteral("sys_vargroup"), QStringLiteral("id = 8")));
    EXPECT_TRUE(ZrUnitTestHelper::existsInDb(m_database, QStringLiteral("sys_vargroup"), QStringLiteral("groupname"),
                                             ZrSqlVariant(QStringLiteral("Mail"))));
    // The table name in capitals has to be accepted: the result is false because there is no id 8,
    // whereas a failed statement would throw.
    EXPECT_FALSE(ZrUnitTestHelper::existsInDb(m_database, QStringLiteral("SYS_VARGROUP"), QStringLiteral("id"),
                                              ZrSqlVariant(8)));
    const QString condition = QStringLiteral("id = ? and groupname = ?");
    EXPECT_TRUE(ZrUnitTestHelper::existsInDb(m_database, QStringLiteral("sys_vargroup"), condition,
                                             ZrSqlVariantList {ZrSqlVariant(7), ZrSqlVariant(QStringLiteral("Mail"))}));
    // Row 7 exists but is called 'Mail', so this is false only if the second value is applied as
    // well as the first.
    EXPECT_FALSE(ZrUnitTestHelper::existsInDb(m_database, QStringLiteral("sys_vargroup"), condition,
                                              ZrSqlVariantList {ZrSqlVariant(7), ZrSqlVariant(QStringLiteral("Post"))}));
    // Fewer values than placeholders: the SQL layer's error.
    EXPECT_THROW(ZrUnitTestHelper::existsInDb(m_database, QStringLiteral("sys_vargroup"), condition,
                                              ZrSqlVariantList {ZrSqlVariant(7)}),
                 ZrSqlException);
    // An unknown column is an error and must not pass for "no such row".
    EXPECT_THROW(ZrUnitTestHelper::existsInDb(m_database, QStringLiteral("sys_vargroup"), QStringLiteral("nosuch = 1")),
                 ZrSqlException);
}

TEST_F(UnitTestHelperStatements, NamesThatAreNotPlainIdentifiersAreRefused)
{
    // SQL cannot take a table or column name as a bound value, so the name becomes part of the
    // statement's text. The cases are an empty name, a leading digit, a name with a condition
    // appended, a quoted name and one with a semicolon; each is tried as table and as column.
    for (const QString &name : {QString(), QStringLiteral("1table"), QStringLiteral("sys_vargroup where 1=1 or id"),
                                QStringLiteral("\"sys_vargroup\""), QStringLiteral("sys_vargroup;")}) {
        SCOPED_TRACE(name.toStdString());
        // The exception type matters: std::invalid_argument shows that the name itself was
        // rejected, while an error from the SQL layer would arrive as ZrSqlException.
        EXPECT_THROW(ZrUnitTestHelper::existsInDb(m_database, name, QStringLiteral("id = 7")), std::invalid_argument);
        EXPECT_THROW(ZrUnitTestHelper::existsInDb(m_database, QStringLiteral("sys_vargroup"), name, ZrSqlVariant(7)),
                     std::invalid_argument);
    }
    // Capitals are still a plain identifier, and the unquoted column is found regardless of case.
    EXPECT_TRUE(ZrUnitTestHelper::existsInDb(m_database, QStringLiteral("sys_vargroup"), QStringLiteral("ID"),
                                             ZrSqlVariant(7)));
}

TEST_F(UnitTestHelperStatements, ExecuteInDbCommits)
{
    ZrUnitTestHelper::executeInDb(m_database, QStringLiteral("update sys_vargroup set groupname = 'Post' where id = 7"));
    // The name is read back through m_databases and not through the connection that made the
    // change, so the new value is visible only if executeInDb has committed it.
    EXPECT_EQ(m_databases.value(QStringLiteral("select groupname from sys_vargroup where id = 7;")), QStringLiteral("Post"));
    EXPECT_THROW(ZrUnitTestHelper::executeInDb(m_database, QStringLiteral("update nosuch set a = 1")), ZrSqlException);
}
