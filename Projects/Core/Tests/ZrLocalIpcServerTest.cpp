/*
 * Tests the local IPC server over real sockets: group names, master and slave roles, calls between
 * processes, starting a missing target, and refusal of bad frames and of other users. Where a
 * second program is needed, this executable is run again with a filter on the child test, and
 * environment variables give it its role, kind and workstation file. The child prints its server
 * name once it listens, and a parent waits for that line, a registration signal or an answer
 * before relying on it. Serving needs a running event loop, so blocking clients run on threads
 * while the test spins.
 */
#include "ZrLocalIpcServer.h"

#include "../../Platform/Tests/ZrChildProcess.h"
#include "ZrTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The child side of the cross-process tests is this program run with these variables.
constexpr char kChildRole[] = "ZR_TEST_IPC_CHILD";
// Holds the ZrAppType as a decimal number.
constexpr char kChildType[] = "ZR_TEST_IPC_TYPE";
constexpr char kChildConfig[] = "ZR_TEST_IPC_CONFIG";
// Names a file into which the child writes the arguments it was started with; when unset, nothing
// is written.
constexpr char kChildArguments[] = "ZR_TEST_IPC_ARGS";
// Parent and child use the same key and workstation file, so both derive the same group names and
// can find each other.
constexpr char kLoginKey[] = "1-tester";

// The object published in these tests. Remote calls name its slots by signature text such as
// "add(int,int)", so renaming a slot or changing its parameters breaks the callers without a
// compile error.
class Calculator : public QObject
{
    Q_OBJECT

public:
    // Counts add() alone; the refusal tests use it to show that a rejected request did not reach
    // the slot.
    int calls = 0;

public slots:
    int add(int a, int b)
    {
        ++calls;
        return a + b;
    }
    QString echo(const QString &text, int times) { return text.repeated(times); }
    // The zero timer fires once control is back in the event loop, so the slot returns to its
    // caller before the program begins to end.
    void quit() { QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit); }

signals:
    // Exists to be called by name: a signal must not be callable from outside, so "fired()" is
    // expected to give an invalid result.
    void fired();
};

// Creates the application on first use and then shares it between the tests. It is not deleted,
// and argc and argv are static because QCoreApplication keeps referring to them.
QCoreApplication *ipcApplication()
{
    static int argc = 1;
    static char name[] = "ZrCoreTests";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    return QCoreApplication::instance();
}

// Runs the event loop until done() holds or the time is up.
bool spinUntil(const std::function<bool()> &done, int timeoutMs = 30000)
{
    return ZrTest::waitUntil(done, timeoutMs);
}

// Builds a request payload: object name, function signature, a 32-bit argument count, each
// argument as a variant, then the end marker. For add(int,int) with 2 and 3 the count is 2 and two
// variants follow. The marker is a parameter so that a test can send a wrong one.
QByteArray request(const QString &object, const QString &function, const QVariantList &arguments,
                   const QVariant &marker)
{
    QByteArray payload;
    QDataStream stream(&payload, QIODevice::WriteOnly);
    stream << object << function << qint32(arguments.size());
    for (const QVariant &argument : arguments)
        stream << argument;
    stream << marker;
    return payload;
}

// Puts a 4-byte length in host byte order before the payload. The length is passed separately so
// that a test can announce a size that differs from the bytes it sends.
QByteArray frame(const QByteArray &payload, qint32 length)
{
    QByteArray out(reinterpret_cast<const char *>(&length), 4);
    return out + payload;
}

// A plain POSIX client: sends the bytes and returns the reply's payload, or nullopt when the
// server closed without a reply.
std::optional<QByteArray> rawExchange(const QString &path, const QByteArray &bytes)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Zeroed at the start, so the copied path ends with a NUL.
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(path);
    std::memcpy(address.sun_path, encoded.constData(), static_cast<size_t>(encoded.size()));
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    ::send(fd, bytes.constData(), static_cast<size_t>(bytes.size()), MSG_NOSIGNAL);
    // A server that neither answers nor closes ends the read after a minute.
    const timeval readTimeout {60, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &readTimeout, sizeof readTimeout);
    QByteArray reply;
    char buffer[4096];
    for (;;) {
        // The reply may come in pieces, so reading goes on until the server closes (0) or an error
        // or the time-out gives a negative result.
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        reply.append(buffer, static_cast<int>(n));
    }
    ::close(fd);
    // Fewer than 4 bytes cannot hold the length prefix and count as no reply.
    if (reply.size() < 4)
        return std::nullopt;
    return reply.mid(4);
}

// Reads the single variant a reply carries. Results and negative error codes arrive in the same
// form, so 5 and -4 are both compared through this.
QVariant decode(const QByteArray &payload)
{
    QDataStream stream(payload);
    QVariant value;
    stream >> value;
    return value;
}

// A private socket folder, a workstation file with a main database, a running event loop.
class ZrLocalIpcServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ipcApplication();
        QFile file(m_folder.filePath(QStringLiteral("Workstation.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The mixed case is deliberate input for the name test, which expects the hash of the
        // upper-case path.
        file.write("[Directories]\r\nDocuments=c:/Data/Main.fdb\r\n");
    }

    // The wait slice is static and would carry over into later tests, so it is put back to 0 after
    // each one.
    void TearDown() override { ZrLocalIpcServer::setWaitSliceForTesting(0); }

    QString config() const { return m_folder.filePath(QStringLiteral("Workstation.ini")); }

    // Starts this program as the child of a cross-process test.
    void startChild(QProcess &process, ZrAppType type, const QByteArray &role)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kChildRole), QString::fromLatin1(role));
        environment.insert(QString::fromLatin1(kChildType), QString::number(int(type)));
        environment.insert(QString::fromLatin1(kChildConfig), config());
        process.setProcessEnvironment(environment);
        // Errors go straight to the test's own output; standard output stays in the pipe, where
        // serverLine() reads it.
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The filter limits the child to its own test; without it the child would run the whole
        // suite.
        process.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--gtest_filter=ZrLocalIpcServerChild.*")});
    }

    // The line "server: <name> <master>" the child prints once its server listens.
    static QString serverLine(QProcess &process)
    {
        // Collects output across reads, because the line may arrive in pieces and test framework
        // text comes before it. Whatever was read is discarded on return, so this is called once
        // per process.
        QByteArray output;
        for (;;) {
            output += process.readAllStandardOutput();
            const int start = output.indexOf("server: ");
            const int end = output.indexOf('\n', start);
            // The 8 is the length of "server: ", leaving for example "<name> 1". Checking start
            // first matters: when the text has not arrived, start is -1 and end has no meaning.
            if (start >= 0 && end > start)
                return QString::fromUtf8(output.mid(start + 8, end - start - 8));
            // Gives up with an empty string after 30 seconds without new output or when the
            // process has ended. Output of an ended process that is still buffered is found above
            // before this is reached.
            if (!process.waitForReadyRead(30000))
                return QString();
        }
    }

    // Declared before m_environment, which points XDG_RUNTIME_DIR at this folder; the variable is
    // restored before the folder is removed.
    QTemporaryDir m_runtime;
    QTemporaryDir m_folder;
    ZrTest::ScopedEnvironment m_environment {"XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path())};
};

} // namespace

// The child: a server of the kind in kChildType that publishes a Calculator as "calc".
// "serve" serves until "quit()" arrives; "slave" says its name and ends at once.
TEST(ZrLocalIpcServerChild, ServesItsParent)
{
    const QByteArray role = qgetenv(kChildRole);
    // In an ordinary run of the suite the role is not set and this test is skipped.
    if (role.isEmpty())
        GTEST_SKIP() << "the child of the cross-process tests";
    ipcApplication();
    // The program's real arguments; the test's application object was made without them.
    QFile commandLine(QStringLiteral("/proc/self/cmdline"));
    ASSERT_TRUE(commandLine.open(QIODevice::ReadOnly));
    QStringList arguments;
    for (const QByteArray &argument : commandLine.readAll().split('\0'))
        arguments << QString::fromLocal8Bit(argument);
    // Drops the program name and the last element. Each argument ends with a NUL, so "prog",
    // "/P=x" splits into three parts, the third empty; mid(1, 1) leaves "/P=x".
    arguments = arguments.mid(1, arguments.size() - 2);
    const QString output = QFile::decodeName(qgetenv(kChildArguments));
    // The block closes the file before the server is created, so a parent that has received an
    // answer finds it complete.
    if (!output.isEmpty()) {
        QFile file(output);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(arguments.join(QLatin1Char('\n')).toUtf8());
    }
    const auto type = static_cast<ZrAppType>(qEnvironmentVariableIntValue(kChildType));
    // The arguments go in as received; when another server started this program they include the
    // ticket with the call it is to answer.
    ZrLocalIpcServer server(arguments, type, QFile::decodeName(qgetenv(kChildConfig)),
                            QString::fromLatin1(kLoginKey));
    printf("server: %s %d\n", qPrintable(server.serverName()), int(server.isMaster()));
    // Standard output is a pipe here and therefore buffered; unflushed, the line would not reach
    // the waiting parent while the child serves.
    fflush(stdout);
    // Leaving the test destroys the server, and that is when the slave unregisters from its
    // master.
    if (role == "slave")
        return;
    Calculator calculator;
    ASSERT_TRUE(server.registerObject(calculator, QStringLiteral("calc")));
    // Ends a child whose parent died or did not send quit(). The exit code 3 makes the check below
    // fail, so this end differs from a normal one.
    QTimer::singleShot(60000, QCoreApplication::instance(), [] { QCoreApplication::exit(3); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
}

// A name consists of the kind's prefix, the MD5 of the upper-cased database path and the login
// key. Installer, converter and service share the generic prefix and thus one group, and any
// server can compute the name of another kind's group.
TEST_F(ZrLocalIpcServerTest, GroupNamesHoldTheDatabaseHashAndTheLoginKey)
{
    ZrLocalIpcServer server({}, ZrAppType::Roradi, config(), QString::fromLatin1(kLoginKey));
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash("C:/DATA/MAIN.FDB", QCryptographicHash::Md5).toHex());
    const QString folder = m_runtime.path() + QStringLiteral("/zr-ipc/");
    struct Case
    {
        ZrAppType type;
        QString pattern;
    } cases[] = {
        {ZrAppType::Roradi, QStringLiteral("CorvellaRoradi.org-%1-1-tester")},
        {ZrAppType::Cad, QStringLiteral("CorvellaCAD-%1-1-tester")},
        {ZrAppType::Notifier, QStringLiteral("CorvellaNotifier-%1-1-tester")},
        {ZrAppType::Installer, QStringLiteral("CorvellaGeneric-%1-1-tester")},
        {ZrAppType::CadConverter, QStringLiteral("CorvellaGeneric-%1-1-tester")},
        {ZrAppType::Service, QStringLiteral("CorvellaGeneric-%1-1-tester")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(server.masterServerName(c.type), folder + c.pattern.arg(hash)) << int(c.type);
    // The first server of a group is its master and bears the group name without a suffix.
    EXPECT_TRUE(server.isMaster());
    EXPECT_EQ(server.serverName(), server.masterServerName(ZrAppType::Roradi));
    // A ticket puts a colon after the server name, as in "<name>:calc:1", so the name itself must
    // not contain one.
    EXPECT_FALSE(server.serverName().contains(QLatin1Char(':')));

    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0);
    // The mask removes the file type bits and leaves the permissions: access for the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // Without a readable workstation file and login key the names hold neither.
    ZrLocalIpcServer other({}, ZrAppType::Cad, m_folder.filePath(QStringLiteral("missing.ini")), QString());
    // The name ends right after the prefix and its dash. Being a group of its own, it also makes
    // this second server a master.
    EXPECT_EQ(other.serverName(), folder + QStringLiteral("CorvellaCAD-"));
    EXPECT_TRUE(other.isMaster());

    // Objects: the object name stands in for an empty name; neither is refused.
    Calculator calculator;
    // Both the given name and the object name are empty, so there is nothing to publish the object
    // under; once setObjectName() has run, the same call succeeds.
    EXPECT_FALSE(server.registerObject(calculator, QString()));
    calculator.setObjectName(QStringLiteral("named"));
    EXPECT_TRUE(server.registerObject(calculator, QString()));
    // The last two arguments of call() are flags: the first forbids starting a missing target, the
    // second skips reading the result. Here the server calls into its own group and gets 1 + 2.
    EXPECT_EQ(server.call(ZrAppType::Roradi, QStringLiteral("named"), QStringLiteral("add(int,int)"), {1, 2}, true, false),
              QVariant(3));
}

TEST_F(ZrLocalIpcServerTest, SecondProgramOfAKindRegistersAsSlaveAndUnregistersAtTheEnd)
{
    ZrLocalIpcServer server({}, ZrAppType::Roradi, config(), QString::fromLatin1(kLoginKey));
    // Both spies are set up before the child starts, so neither its registration nor its farewell
    // can be missed.
    QSignalSpy registered(&server, &ZrLocalIpcServer::slaveRegistered);
    QSignalSpy debug(&server, &ZrLocalIpcServer::debug);
    QProcess child;
    startChild(child, ZrAppType::Roradi, "slave");
    // Waits by running the event loop, since the master has to answer the child's registration
    // meanwhile. A blocking waitForFinished() would keep it from doing so.
    ASSERT_TRUE(spinUntil([&] { return child.state() == QProcess::NotRunning; }));
    EXPECT_EQ(child.exitCode(), 0);
    // Slaves take the master's name with a running number; the first gets "-1", and the trailing 0
    // in its line means it is not the master.
    const QString slave = server.serverName() + QStringLiteral("-1");
    EXPECT_EQ(serverLine(child), slave + QStringLiteral(" 0"));
    ASSERT_EQ(registered.count(), 1);
    EXPECT_EQ(registered.at(0).at(0).toString(), slave);
    // The message may stand anywhere among the debug output, so the matches are combined over all
    // messages. The text is compared whole and has to equal the server's message letter for
    // letter.
    bool unregistered = false;
    for (const QList<QVariant> &message : qAsConst(debug))
        unregistered |= message.at(0).toString() == QStringLiteral("Unegistering client \"%1\"").arg(slave);
    EXPECT_TRUE(unregistered);
}

TEST_F(ZrLocalIpcServerTest, EndingMasterHandsItsGroupToTheFirstSlave)
{
    // Held by pointer so that the master can end in the middle of the test.
    auto master = std::make_unique<ZrLocalIpcServer>(QStringList(), ZrAppType::Roradi, config(),
                                                     QString::fromLatin1(kLoginKey));
    const QString masterName = master->serverName();
    QSignalSpy registered(master.get(), &ZrLocalIpcServer::slaveRegistered);
    QProcess first;
    QProcess second;
    startChild(first, ZrAppType::Roradi, "serve");
    // The second child starts after the first has registered; otherwise it would be open which of
    // them becomes "-1".
    ASSERT_TRUE(spinUntil([&] { return registered.count() == 1; }));
    startChild(second, ZrAppType::Roradi, "serve");
    ASSERT_TRUE(spinUntil([&] { return registered.count() == 2; }));
    EXPECT_EQ(serverLine(first), masterName + QStringLiteral("-1 0"));
    EXPECT_EQ(serverLine(second), masterName + QStringLiteral("-2 0"));

    QStringList messages;
    // Connected just before the end because the messages of interest are emitted while the master
    // is being destroyed.
    QObject::connect(master.get(), &ZrLocalIpcServer::debug, [&](const QString &message) { messages << message; });
    // The handover takes place inside the destructor: the first slave is promoted and the second
    // is assigned to it, so the messages can be checked directly afterwards.
    master.reset();
    EXPECT_TRUE(messages.contains(QStringLiteral("Made %1-1 the new master").arg(masterName))) << messages.join('\n').toStdString();
    EXPECT_TRUE(messages.contains(QStringLiteral("Moved ownership of slave %1-2 to %1-1").arg(masterName)));

    // Another kind's program reaches the new master under the group's name.
    ZrLocalIpcServer caller({}, ZrAppType::Cad, config(), QString::fromLatin1(kLoginKey));
    QVariant sum;
    // The promoted slave may need a moment to listen under the group's name, so the call is
    // repeated until it yields a valid result or 10 seconds pass. Starting a program is forbidden,
    // as a fresh one could answer instead and hide a failed handover.
    spinUntil([&] {
        sum = caller.call(ZrAppType::Roradi, QStringLiteral("calc"), QStringLiteral("add(int,int)"), {40, 2}, true, false);
        return sum.isValid();
    }, 10000);
    EXPECT_EQ(sum, QVariant(42));
    // The request goes to the group's name, so the first child ending shows that it was the one
    // serving there.
    caller.call(ZrAppType::Roradi, QStringLiteral("calc"), QStringLiteral("quit()"), {}, true, false);
    EXPECT_TRUE(first.waitForFinished(30000));
    // The second child received no quit() and would otherwise serve until its own time limit.
    second.kill();
    second.waitForFinished(5000);
}

TEST_F(ZrLocalIpcServerTest, CallsWithArgumentsReachAnotherProcess)
{
    ZrLocalIpcServer server({}, ZrAppType::Roradi, config(), QString::fromLatin1(kLoginKey));
    QProcess child;
    startChild(child, ZrAppType::Cad, "serve");
    // The child is of another kind than this server, so it is master of its own group and reports
    // 1.
    EXPECT_TRUE(serverLine(child).endsWith(QStringLiteral(" 1")));

    struct Case
    {
        const char *object;
        const char *function;
        QVariantList arguments;
        // An invalid variant stands for a call that gives no result.
        QVariant expected;
    } cases[] = {
        {"calc", "add(int,int)", {40, 2}, 42},
        {"calc", "add(int, int)", {QStringLiteral("40"), 2}, 42},
        {"calc", "echo(const QString &, int)", {QStringLiteral("ab"), 3}, QStringLiteral("ababab")},
        {"calc", "add(int,int)", {40}, QVariant()},
        {"calc", "fired()", {}, QVariant()},
        {"calc", "missing()", {}, QVariant()},
        {"nobody", "add(int,int)", {1, 2}, QVariant()},
    };
    // The table covers spaces and const references in a signature, the string "40" converted to an
    // int so that the sum is still 42, and four calls without a result: an argument too few, a
    // signal, an unknown function and an unknown object.
    for (const Case &c : cases) {
        const QVariant result = server.call(ZrAppType::Cad, QString::fromLatin1(c.object),
                                            QString::fromLatin1(c.function), c.arguments, true, false);
        EXPECT_EQ(result, c.expected) << c.function;
    }
    // Only the length is read when the result is skipped.
    EXPECT_FALSE(server.call(ZrAppType::Cad, QStringLiteral("calc"), QStringLiteral("add(int,int)"), {1, 2}, true, true)
                     .isValid());

    server.call(ZrAppType::Cad, QStringLiteral("calc"), QStringLiteral("quit()"), {}, true, false);
    // Blocking is fine here: quit() has been answered and the child needs nothing more from this
    // process.
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.exitCode(), 0);
    // No master any more and starting forbidden: nothing answers, nothing starts.
    EXPECT_FALSE(server.call(ZrAppType::Cad, QStringLiteral("calc"), QStringLiteral("add(int,int)"), {1, 2}, true, false)
                     .isValid());
}

// Without a runtime folder the sockets live in a fixed folder of the shared temporary folder;
// another user made it first.
TEST_F(ZrLocalIpcServerTest, FolderMadeFirstByAnotherUserGivesWayToTheUsersCacheFolder)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make the folder as another user";
    QTemporaryDir shared;
    QTemporaryDir cache;
    // The sticky bit and write access for everyone imitate a system's temporary folder: another
    // user can create entries there, but not remove those of others.
    ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);
    // These three shadow the fixture's runtime folder for the length of the test; they steer the
    // choice to the shared folder first and the cache folder second.
    ZrTest::ScopedEnvironment noRuntime("XDG_RUNTIME_DIR", QByteArray());
    ZrTest::ScopedEnvironment temporary("TMPDIR", QFile::encodeName(shared.path()));
    ZrTest::ScopedEnvironment cacheHome("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    const QByteArray squatted = QFile::encodeName(shared.path() + QStringLiteral("/zr-ipc-0"));
    // Another user creates the folder before the server looks for it, with mode 0700, so existence
    // and permissions look right and only the owner is wrong.
    ASSERT_EQ(ZrTest::runInChild([&] { return ::mkdir(squatted.constData(), 0700) == 0 ? 0 : 1; }, ZrTest::kNobody), 0);

    ZrLocalIpcServer server({}, ZrAppType::Roradi, config(), QString::fromLatin1(kLoginKey));
    EXPECT_TRUE(server.serverName().startsWith(cache.path() + QStringLiteral("/zr-ipc/")))
        << server.serverName().toStdString();
    QProcess child;
    // The child inherits the changed environment and must arrive at the same cache folder on its
    // own; if the two chose differently, the call below would find no one.
    startChild(child, ZrAppType::Cad, "serve");
    const QString line = serverLine(child);
    EXPECT_TRUE(line.startsWith(cache.path() + QStringLiteral("/zr-ipc/"))) << line.toStdString();
    EXPECT_EQ(server.call(ZrAppType::Cad, QStringLiteral("calc"), QStringLiteral("add(int,int)"), {40, 2}, true, false),
              QVariant(42));
    server.call(ZrAppType::Cad, QStringLiteral("calc"), QStringLiteral("quit()"), {}, true, false);
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.exitCode(), 0);
}

TEST_F(ZrLocalIpcServerTest, MissingTargetIsStartedWithATicketAndAnswers)
{
    ZrLocalIpcServer server({}, ZrAppType::Roradi, config(), QString::fromLatin1(kLoginKey));
    QTemporaryDir output;
    const QString argumentsFile = output.filePath(QStringLiteral("arguments"));
    // The server starts the program itself here, not startChild(), so role, kind, workstation file
    // and output path are set in this process's environment for the new program to inherit.
    ZrTest::ScopedEnvironment role(kChildRole, "serve");
    ZrTest::ScopedEnvironment type(kChildType, QByteArray::number(int(ZrAppType::Service)));
    ZrTest::ScopedEnvironment configuration(kChildConfig, QFile::encodeName(config()));
    ZrTest::ScopedEnvironment arguments(kChildArguments, QFile::encodeName(argumentsFile));
    // The filter has to come from the environment because the server decides the command line,
    // which holds just the two arguments checked below.
    ZrTest::ScopedEnvironment filter("GTEST_FILTER", "ZrLocalIpcServerChild.*");

    // Another kind's group holds the test program's own file name as its program.
    EXPECT_EQ(server.call(ZrAppType::Service, QStringLiteral("calc"), QStringLiteral("add(int,int)"), {20, 22}, false, false),
              QVariant(42));
    QFile file(argumentsFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The program receives the workstation file and a ticket made of the caller's server name, the
    // wanted object and 1.
    EXPECT_EQ(QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')),
              QStringList({QStringLiteral("/P=") + config(), QStringLiteral("/IpcTicket=%1:calc:1").arg(server.serverName())}));

    // The started program now serves its group.
    EXPECT_EQ(server.call(ZrAppType::Service, QStringLiteral("calc"), QStringLiteral("add(int,int)"), {1, 1}, true, false),
              QVariant(2));
    // The test holds no process handle to wait on; should this request fail, the child's
    // one-minute limit ends it.
    server.call(ZrAppType::Service, QStringLiteral("calc"), QStringLiteral("quit()"), {}, true, false);
}

TEST_F(ZrLocalIpcServerTest, MalformedAndOverlongFramesAreRefusedAndServingGoesOn)
{
    ZrLocalIpcServer::setWaitSliceForTesting(2);
    ZrLocalIpcServer server({}, ZrAppType::Roradi, config(), QString::fromLatin1(kLoginKey));
    Calculator calculator;
    server.registerObject(calculator, QStringLiteral("calc"));
    const QString path = server.serverName();
    const QVariant eof = QVariant::fromValue(ZrIpcEof());
    const QByteArray good = request(QStringLiteral("calc"), QStringLiteral("add(int,int)"), {2, 3}, eof);
    // Same request with an ordinary 0 where the marker belongs, so it is complete in length but
    // not in form.
    const QByteArray noMarker = request(QStringLiteral("calc"), QStringLiteral("add(int,int)"), {2, 3}, QVariant(0));

    struct Case
    {
        const char *what;
        QByteArray bytes;
        QVariant expected;
    } cases[] = {
        {"well formed", frame(good, good.size()), 5},
        {"no marker", frame(noMarker, noMarker.size()), -1},
        {"payload short", frame("123456", 10), -4},
        {"over 16 MiB", frame(QByteArray(), ZrLocalIpcServer::kMaxFrameSize + 1), ZrLocalIpcServer::kFrameTooLarge},
        {"negative", frame(QByteArray(), -1), ZrLocalIpcServer::kFrameTooLarge},
        {"after the refusals", frame(good, good.size()), 5},
    };
    for (const Case &c : cases) {
        std::optional<QByteArray> reply;
        std::atomic<bool> done {false};
        // The client blocks in read(), while the server answers from this thread's event loop; on
        // one thread the two would wait for each other.
        std::thread client([&] {
            reply = rawExchange(path, c.bytes);
            done = true;
        });
        const bool finished = spinUntil([&] { return done.load(); });
        // Joined before the assertions, since leaving the test with a joinable thread would
        // terminate the program. The reply is read after the join, so it needs no lock.
        client.join();
        ASSERT_TRUE(finished) << c.what;
        ASSERT_TRUE(reply.has_value()) << c.what;
        EXPECT_EQ(decode(*reply), c.expected) << c.what;
    }
    // The marker is the 22 bytes of a user-type variant "ZrIpcEof" holding 0.
    QByteArray marker;
    QDataStream markerStream(&marker, QIODevice::WriteOnly);
    markerStream << eof;
    // The pieces of the literal count 4, 1, 13 and 4 bytes, 22 in all. The type's name is part of
    // the stream, so renaming ZrIpcEof would change what goes over the wire.
    EXPECT_EQ(marker.toHex(), QByteArray("00000400" "00" "000000095a72497063456f6600" "00000000"));
    // The two well-formed requests ran add(); the four refused ones did not.
    EXPECT_EQ(calculator.calls, 2);
}

TEST_F(ZrLocalIpcServerTest, PeerOfAnotherUserIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run a child as another user";
    ZrLocalIpcServer server({}, ZrAppType::Roradi, config(), QString::fromLatin1(kLoginKey));
    Calculator calculator;
    server.registerObject(calculator, QStringLiteral("calc"));
    const QString path = server.serverName();
    const QByteArray folder = QFile::encodeName(ZrLocalIpcServer::socketFolder());
    const QByteArray good =
        request(QStringLiteral("calc"), QStringLiteral("add(int,int)"), {2, 3}, QVariant::fromValue(ZrIpcEof()));
    const QByteArray bytes = frame(good, good.size());

    // 0: no reply; 1: a reply; 2: could not connect.
    auto attempt = [&] {
        // Starts at -1, which none of the outcomes uses, so the wait below can tell when the child
        // has finished.
        std::atomic<int> code {-1};
        // runInChild() waits for the child, so it runs on a thread and leaves this one free to run
        // the server's event loop.
        std::thread runner([&] {
            code = ZrTest::runInChild(
                [&] {
                    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                    sockaddr_un address {};
                    address.sun_family = AF_UNIX;
                    const QByteArray encoded = QFile::encodeName(path);
                    std::memcpy(address.sun_path, encoded.constData(), static_cast<size_t>(encoded.size()));
                    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
                        return 2;
                    ::send(fd, bytes.constData(), static_cast<size_t>(bytes.size()), MSG_NOSIGNAL);
                    char buffer[64];
                    // A read of 0 means that the server closed the connection without answering,
                    // which is the refusal expected below.
                    return ::read(fd, buffer, sizeof buffer) > 0 ? 1 : 0;
                },
                ZrTest::kNobody);
        });
        spinUntil([&] { return code.load() >= 0; });
        runner.join();
        return code.load();
    };

    // The private folder keeps the other user out.
    EXPECT_EQ(attempt(), 2);
    // Even with the folder and socket opened up, the server refuses the peer.
    const QByteArray runtime = QFile::encodeName(m_runtime.path());
    // Mode 0711 lets others pass through a folder without listing it, and connecting needs write
    // access to the socket file. With these changes the file system no longer blocks the other
    // user, so a result of 0 comes from the server's own check.
    ASSERT_EQ(::chmod(runtime.constData(), 0711), 0);
    ASSERT_EQ(::chmod(folder.constData(), 0711), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0777), 0);
    EXPECT_EQ(attempt(), 0);
    ::chmod(folder.constData(), 0700);
    ::chmod(runtime.constData(), 0700);
    // The request was well formed and would have run add(), so a count of 0 shows that it was
    // dropped before reaching the object.
    EXPECT_EQ(calculator.calls, 0);
}

#include "ZrLocalIpcServerTest.moc"
