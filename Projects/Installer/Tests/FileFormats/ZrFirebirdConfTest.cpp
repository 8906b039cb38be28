/*
 * Tests the reading and rewriting of firebird.conf: ports, root folder and alias setting through
 * WriteFirebirdConfSettings, and the WireCrypt line through applyWireCrypt, which takes and
 * returns plain bytes. Tables of before and after texts pin the line rules, and Debian's installed
 * file serves as real input. Other tests make the write fail or lead it through a link, then
 * compare content and folder listing so that nothing half-written goes unnoticed. The last one
 * starts a server on a rewritten file and queries it.
 */
#include "ZrFirebirdConf.h"

#include "ZrFileFormatsTestSupport.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ZrFileFormatsTest;

namespace {

const QString kDebianConf = QStringLiteral("/etc/firebird/3.0/firebird.conf");

class ZrFirebirdConfTest : public ::testing::Test
{
protected:
    QString conf() const { return m_dir.filePath(QStringLiteral("firebird.conf")); }
    void setConf(const QByteArray &bytes) { writeFile(conf(), bytes); }
    QByteArray debianConf()
    {
        const QByteArray bytes = readFile(kDebianConf);
        EXPECT_NE(bytes, "<missing>") << "firebird3.0-common is not installed";
        return bytes;
    }
    QStringList leftovers() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir m_dir;
};

// The changed lines as diff shows them: "-old" and "+new", one a line.
QByteArray changedLines(const QString &before, const QString &after)
{
    // diff ends with 1 when the files differ, so a non-zero exit code is normal here and is not
    // checked.
    QProcess diff;
    diff.start(QStringLiteral("diff"), {"--unchanged-line-format=", "--old-line-format=-%L", "--new-line-format=+%L",
                                        before, after});
    EXPECT_TRUE(diff.waitForFinished());
    return diff.readAllStandardOutput();
}

} // namespace

TEST_F(ZrFirebirdConfTest, DebianFileIsReadAndRewrittenInPlace)
{
    setConf(debianConf());
    // 0640 differs from the usual modes of new files (0644) and temporary ones (0600), so finding
    // it afterwards shows that the mode was carried over.
    ASSERT_EQ(::chmod(QFile::encodeName(conf()).constData(), 0640), 0);
    // -1 and -7 are no ports, so a variable the reader leaves alone can be told from one it sets.
    // With both lines commented out, the service port becomes the default 3050, aux keeps its -7
    // and the result is false.
    int service = -1, aux = -7;
    EXPECT_FALSE(ReadFirebirdPorts(m_dir.path(), service, aux));
    EXPECT_EQ(service, 3050);
    EXPECT_EQ(aux, -7);

    ASSERT_TRUE(WriteFirebirdConfSettings(m_dir.path(), 3051, 3081));
    EXPECT_EQ(changedLines(kDebianConf, conf()), "-#RelaxedAliasChecking = 0\n+RelaxedAliasChecking = 1\n"
                                                  "-#RemoteServicePort = 3050\n+RemoteServicePort = 3051\n"
                                                  "-#RemoteAuxPort = 0\n+RemoteAuxPort = 3081\n");
    EXPECT_TRUE(readFile(conf()).contains("\nRemoteBindAddress = localhost\n"));
    struct stat st = {};
    ASSERT_EQ(::stat(QFile::encodeName(conf()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(leftovers(), QStringList{"firebird.conf"});
    EXPECT_TRUE(ReadFirebirdPorts(m_dir.path(), service, aux));
    EXPECT_EQ(service, 3051);
    EXPECT_EQ(aux, 3081);
}

// The name's case and outer blanks do not matter, a commented line does not count, the last valid
// service line wins, and a value with stray characters is ignored. The result is true in the rows
// where both ports were read; a service port without an aux port gives false, though it is still
// stored.
TEST_F(ZrFirebirdConfTest, PortLinesAreReadAsSet)
{
    const struct Case
    {
        const char *text;
        bool result;
        int service;
        int aux;
    } cases[] = {
        {"#RemoteServicePort = 3051\n#RemoteAuxPort = 3052\n", false, 3050, -7},
        {"RemoteServicePort = 3051\r\nRemoteAuxPort = 3052\r\n", true, 3051, 3052},
        {"remoteserviceport=3051\nREMOTEAUXPORT=3052", true, 3051, 3052},
        {"  RemoteServicePort = 3051\nRemoteAuxPort = 3052  \n", true, 3051, 3052},
        // Outer blanks do not hide a set line.
        {"RemoteServicePort = 3051 \n RemoteAuxPort = 3052\n", true, 3051, 3052},
        {"RemoteServicePort = 3051\nRemoteServicePort = 3053\n", false, 3053, -7},
        {"RemoteServicePort = 3051\n# RemoteAuxPort = 3052\n", false, 3051, -7},
        {"RemoteServicePort = 30 51\nRemoteAuxPort = 3052x\n", false, 3050, -7},
        // A number beyond int is no port.
        {"RemoteServicePort = 3051\nRemoteServicePort = 99999999999\nRemoteAuxPort = 0\n", true, 3051, 0},
        {"", false, 3050, -7},
    };
    for (const Case &c : cases) {
        setConf(c.text);
        int service = -1, aux = -7;
        EXPECT_EQ(ReadFirebirdPorts(m_dir.path(), service, aux), c.result) << c.text;
        EXPECT_EQ(service, c.service) << c.text;
        EXPECT_EQ(aux, c.aux) << c.text;
    }
    int service = -1, aux = -7;
    // With no file to read, not even the default 3050 is stored.
    EXPECT_FALSE(ReadFirebirdPorts(m_dir.filePath("missing"), service, aux));
    EXPECT_EQ(service, -1);
    EXPECT_EQ(aux, -7);
}

// A line that sets a known key, active or behind a single '#', is replaced where it stands,
// duplicates included; absent keys are not added. Lines end in a bare newline afterwards, a
// missing last one is supplied, and an empty file stays empty. Bytes outside ASCII pass through
// unchanged.
TEST_F(ZrFirebirdConfTest, RewriteReplacesEveryKeyLine)
{
    const struct Case
    {
        const char *before;
        const char *after;
    } cases[] = {
        {"#RemoteServicePort = 3050\n#RemoteAuxPort = 0\n#RelaxedAliasChecking = 0\n#RootDirectory =\n# text\n",
         "RemoteServicePort = 4001\nRemoteAuxPort = 4002\nRelaxedAliasChecking = 1\nRootDirectory = <dir>\n# text\n"},
        {"remoteserviceport=1\n", "RemoteServicePort = 4001\n"},
        {"RemoteServicePort = 1\nx\nRemoteServicePort = 2", "RemoteServicePort = 4001\nx\nRemoteServicePort = 4001\n"},
        {"  RemoteServicePort = 1\n\t#RemoteAuxPort = 2 \n", "RemoteServicePort = 4001\nRemoteAuxPort = 4002\n"},
        // A blank after "#" is prose, and so is a second "#".
        {"# RemoteServicePort is the port\n##RemoteAuxPort\n", "# RemoteServicePort is the port\n##RemoteAuxPort\n"},
        {"a \r\nRemoteAuxPort = 3\r\n\r\nb\xe4\x81\r\n", "a \nRemoteAuxPort = 4002\n\nb\xe4\x81\n"},
        {"", ""},
    };
    for (const Case &c : cases) {
        setConf(c.before);
        ASSERT_TRUE(WriteFirebirdConfSettings(m_dir.path(), 4001, 4002)) << c.before;
        EXPECT_EQ(readFile(conf()), QByteArray(c.after).replace("<dir>", QFile::encodeName(m_dir.path()))) << c.before;
    }
    EXPECT_EQ(leftovers(), QStringList{"firebird.conf"});
    EXPECT_FALSE(WriteFirebirdConfSettings(m_dir.filePath("missing"), 1, 2));
    EXPECT_FALSE(QFile::exists(m_dir.filePath("missing/firebird.conf.$$$")));
}

TEST_F(ZrFirebirdConfTest, LinkedFileIsReplacedOnlyInsideTheServerFolder)
{
    const QString server = m_dir.filePath("server");
    const struct Case
    {
        const char *link;
        const char *file; // below the test folder
        bool rewritten;
    } cases[] = {
        {"conf/firebird.conf", "server/conf/firebird.conf", true},
        {"../etc/firebird.conf", "etc/firebird.conf", false},
        {"<dir>/etc/firebird.conf", "etc/firebird.conf", false},
        // A sibling whose name begins like the server folder's is outside too.
        {"../server-x/firebird.conf", "server-x/firebird.conf", false},
    };
    for (const Case &c : cases) {
        const QString file = m_dir.filePath(c.file);
        // Making the first row's folder also makes the server folder, which the later rows need
        // for their link, so that row has to stay first.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        writeFile(file, "#RemoteServicePort = 3050\n");
        // QFile::link does not replace an existing name, so the former row's link has to go first.
        QFile::remove(server + "/firebird.conf");
        ASSERT_TRUE(QFile::link(QString(c.link).replace("<dir>", m_dir.path()), server + "/firebird.conf"));
        EXPECT_EQ(WriteFirebirdConfSettings(server, 3060, 3061), c.rewritten) << c.link;
        // The link must survive in both outcomes: where a rewrite is allowed, it is the file
        // behind it that changes.
        EXPECT_TRUE(QFileInfo(server + "/firebird.conf").isSymLink()) << c.link;
        EXPECT_EQ(readFile(file), c.rewritten ? "RemoteServicePort = 3060\n" : "#RemoteServicePort = 3050\n") << c.link;
        EXPECT_EQ(QDir(QFileInfo(file).path()).entryList(QDir::Files | QDir::Hidden), QStringList{"firebird.conf"})
            << c.link;
    }
}

TEST_F(ZrFirebirdConfTest, ServerFolderWithControlCharacterIsRefused)
{
    // Each would end the RootDirectory line and let the folder's name set more.
    for (const char *separator : {"\n", "\r", "\x1b", "\x7f"}) {
        const QString server = m_dir.filePath(QStringLiteral("a%1RemoteServicePort = 1").arg(QLatin1String(separator)));
        ASSERT_TRUE(QDir().mkpath(server));
        // A rewrite would put the folder's name into this line. In the newline case,
        // RemoteServicePort = 1 would then stand as a line of its own.
        writeFile(server + "/firebird.conf", "#RootDirectory = x\n");
        EXPECT_FALSE(WriteFirebirdConfSettings(server, 3060, 3061)) << int(separator[0]);
        EXPECT_EQ(readFile(server + "/firebird.conf"), "#RootDirectory = x\n") << int(separator[0]);
    }
}

TEST_F(ZrFirebirdConfTest, FailedRewriteLeavesTheFile)
{
    const QByteArray original = debianConf();
    setConf(original);
    // A folder the writer may not write into (another user).
    ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0);
    // QTemporaryDir opens its folder to the owner alone; with 0755 the other user can enter and
    // read, so the failure comes from writing. The child turns the bool into an exit code, and 1
    // means that nothing was rewritten.
    EXPECT_EQ(ZrTest::runInChild([&] { return WriteFirebirdConfSettings(m_dir.path(), 3051, 3081) ? 0 : 1; },
                                 ZrTest::kNobody),
              1);
    EXPECT_EQ(readFile(conf()), original);
    EXPECT_EQ(leftovers(), QStringList{"firebird.conf"});
    // A disk that fills up half-way.
    EXPECT_EQ(runWithFileSizeLimit(4096, [&] { return WriteFirebirdConfSettings(m_dir.path(), 3051, 3081) ? 0 : 1; }), 1);
    EXPECT_EQ(readFile(conf()), original);
    EXPECT_EQ(leftovers(), QStringList{"firebird.conf"});
}

// The first line starting with WireCrypt or #WireCrypt, without blanks around the '#', decides. An
// active one is set to Enabled in place, unless its value is Required in whatever case; before a
// commented one a new line is inserted, and later lines stay as they are. If there is none, the
// setting is appended after a newline, so a text already ending in one gets an empty line between.
// A longer name such as WireCryptPlugin does not match.
TEST(ZrWireCrypt, EditSetsEnabledOnce)
{
    const struct Case
    {
        const char *before;
        const char *after;
    } cases[] = {
        {"a\nWireCrypt = Enabled\nb\n", "a\nWireCrypt = Enabled\nb\n"},
        {"WireCrypt=\n", "WireCrypt = Enabled\n"},
        {"WireCrypt = Disabled", "WireCrypt = Enabled"},
        // A server that requires encryption keeps it.
        {"WireCrypt = Required\n", "WireCrypt = Required\n"},
        {"WireCrypt =\trequired \r\nx\r\n", "WireCrypt =\trequired \r\nx\r\n"},
        {"#WireCrypt = Required\n", "WireCrypt = Enabled\n#WireCrypt = Required\n"},
        {"1\n#WireCrypt = Required\n3\nWireCrypt = Disabled\n",
         "1\nWireCrypt = Enabled\n#WireCrypt = Required\n3\nWireCrypt = Disabled\n"},
        {"# WireCrypt = Required\n WireCrypt = Required\n",
         "# WireCrypt = Required\n WireCrypt = Required\n\nWireCrypt = Enabled"},
        {"a\r\nWireCrypt = Disabled\r\nb\r\n", "a\r\nWireCrypt = Enabled\nb\r\n"},
        {"WireCryptPlugin = ChaCha", "WireCryptPlugin = ChaCha\nWireCrypt = Enabled"},
        {"x\n", "x\n\nWireCrypt = Enabled"},
        {"", "\nWireCrypt = Enabled"},
        {"\x81\xff\n#WireCrypt=", "\x81\xff\nWireCrypt = Enabled\n#WireCrypt="},
    };
    for (const Case &c : cases)
        EXPECT_EQ(applyWireCrypt(c.before), QByteArray(c.after)) << c.before;
}

TEST(ZrWireCrypt, DebianFileGetsTheLineBeforeItsDefault)
{
    const QByteArray before = readFile(kDebianConf);
    ASSERT_NE(before, "<missing>");
    const QByteArray after = applyWireCrypt(before);
    const QByteArray comment = "#WireCrypt = Enabled (for client) / Required (for server)\n";
    // Makes sure the default stands at the start of a line; otherwise the replacement below would
    // change nothing and the expected text would be the plain file.
    ASSERT_TRUE(before.contains("\n" + comment));
    EXPECT_EQ(after, QByteArray(before).replace("\n" + comment, "\nWireCrypt = Enabled\n" + comment));
}

namespace {

// Port 0 in the zeroed address makes the kernel choose a free one, and getsockname tells which.
// The socket is closed before returning so that the server can bind the port. 0 means failure.
quint16 freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        ::close(fd);
        return 0;
    }
    ::close(fd);
    return ntohs(address.sin_port);
}

// Gives the script's exit code, or -1 if it crashed; its error output goes straight to the test's
// own.
int runScript(const QString &action, const QString &dir)
{
    QProcess script;
    script.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    script.start(QString::fromUtf8(ZR_FIREBIRD_SERVER_SCRIPT), {action, dir});
    script.waitForFinished(120000);
    return script.exitStatus() == QProcess::NormalExit ? script.exitCode() : -1;
}

} // namespace

// Debian's file rewritten for a port of the test's choice is what a real server starts on.
TEST(ZrFirebirdConfServer, ServerAnswersOnTheRewrittenPort)
{
    QTemporaryDir dir(QStringLiteral("/tmp/zr-fbconf-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    // The fixture script lays out the folder and makes the security database.
    ASSERT_EQ(runScript("start", dir.path()), 0);
    QString password;
    // The fixture script leaves the password in a line starting with password=, and mid(9) skips
    // those nine characters.
    for (const QByteArray &line : readFile(dir.filePath("server.conf")).split('\n')) {
        if (line.startsWith("password="))
            password = QString::fromLatin1(line.mid(9));
    }
    ASSERT_EQ(runScript("stop", dir.path()), 0);
    ASSERT_FALSE(password.isEmpty());
    const QString confDir = dir.filePath("conf");
    // Adds the security database made by the fixture, for which the password read above is valid.
    writeFile(confDir + "/firebird.conf",
              readFile(kDebianConf) + "SecurityDatabase = " + QFile::encodeName(dir.filePath("security3.fdb"))
                  + "\nServerMode = Super\n");
    const quint16 port = freePort();
    const quint16 auxPort = freePort();
    ASSERT_TRUE(WriteFirebirdConfSettings(confDir, port, auxPort));
    int readPort = 0, readAux = 0;
    ASSERT_TRUE(ReadFirebirdPorts(confDir, readPort, readAux));
    EXPECT_EQ(readPort, port);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("FIREBIRD", confDir);
    environment.insert("FIREBIRD_LOCK", dir.filePath("lock"));
    QProcess server;
    server.setProcessEnvironment(environment);
    server.setProgram(QStringLiteral("/usr/sbin/firebird"));
    server.setStandardOutputFile(dir.filePath("rewritten.log"));
    server.setStandardErrorFile(dir.filePath("rewritten.log"));
    qint64 pid = 0;
    // A detached server is not ended by the QProcess object, so the test has to kill it by its
    // pid. Until then there must be no ASSERT, as its early return would leave the server running.
    ASSERT_TRUE(server.startDetached(&pid));

    // The client gets a lock folder of its own and takes the login from these variables, so isql
    // needs no password argument.
    environment.insert("FIREBIRD_LOCK", dir.filePath("client-lock"));
    environment.insert("ISC_USER", "SYSDBA");
    environment.insert("ISC_PASSWORD", password);
    bool answered = false;
    // The server may not be listening yet, so a failed query is repeated, up to 100 times with 100
    // ms between. Both a zero exit code and the selected word are needed to count as an answer.
    for (int attempt = 0; attempt < 100 && !answered; ++attempt) {
        QProcess isql;
        isql.setProcessEnvironment(environment);
        isql.start(QStringLiteral("isql-fb"),
                   {"-q", "-b", QStringLiteral("inet://localhost:%1/%2").arg(port).arg(dir.filePath("security3.fdb"))});
        isql.write("SELECT 'answer' FROM rdb$database;\n");
        isql.closeWriteChannel();
        isql.waitForFinished(30000);
        answered = isql.exitCode() == 0 && isql.readAllStandardOutput().contains("answer");
        if (!answered)
            QThread::msleep(100);
    }
    ::kill(pid_t(pid), SIGTERM);
    // Signal 0 only asks whether the process still exists. SIGTERM gets about 50 * 100 ms = 5 s to
    // work before SIGKILL follows.
    for (int i = 0; i < 50 && ::kill(pid_t(pid), 0) == 0; ++i)
        QThread::msleep(100);
    if (::kill(pid_t(pid), 0) == 0)
        ::kill(pid_t(pid), SIGKILL);
    EXPECT_TRUE(answered) << readFile(dir.filePath("rewritten.log")).toStdString();
}
