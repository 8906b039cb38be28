/*
 * Drives the service manager against real child processes and checks the outcome both through the
 * manager's own calls and, from outside it, through /proc. Each test works below a fresh temporary
 * directory, which ZR_PLATFORM_ROOT has to name before the manager is opened, so services
 * registered by one test do not show up in the next. Tests register services with the fixture's
 * create(), start and stop them by handle, and poll by name with state() inside waitUntil(),
 * because a stop request may return before the process has ended. TearDown() stops what is still
 * active while the directory exists.
 */
#include "ZrChildProcess.h"
#include "ZrRestartManager.h"
#include "ZrServiceManager.h"
#include "ZrTestSupport.h"
#include "ZrWindowsError.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace ZrServiceManager;

namespace {

// The state letter of a process from /proc/<pid>/stat; 0 when there is no such process.
char processState(uint32_t pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray stat = file.readAll();
    // The program name stands in parentheses and may itself contain blanks or ")", so the search
    // runs from the end. In "42 (a) b) S 1 42" the last ")" is followed by a blank and then the
    // state, hence close + 2.
    const int close = stat.lastIndexOf(')');
    return close >= 0 && close + 2 < stat.size() ? stat[close + 2] : 0;
}

// An ended process that its parent has not reaped yet keeps its /proc entry with state Z, so an
// existing entry alone does not prove that the process runs.
bool processRuns(uint32_t pid)
{
    const char state = processState(pid);
    return state != 0 && state != 'Z' && state != 'X';
}

// Processes that still run in the process group.
int groupMembers(uint32_t group)
{
    int count = 0;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool ok = false;
        // The listing also holds directories such as "sys"; toUInt() clears ok for them and they
        // are skipped.
        const uint32_t pid = entry.toUInt(&ok);
        if (!ok || !processRuns(pid))
            continue;
        QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
        // The process may end between the check above and this open; it then no longer counts.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray stat = file.readAll();
        // From "7 (sleep) S 5 42 42" the cut leaves "S 5 42 42", so fields[0] is the state,
        // fields[1] the parent and fields[2] the process group, here 42.
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 2 && fields[2].toUInt() == group)
            ++count;
    }
    return count;
}

// Reads the kernel's view of the process, so a test can tell when a shell's trap has taken effect.
// A process that is gone counts as not ignoring the signal.
bool ignoresSigterm(uint32_t pid)
{
    QFile file(QStringLiteral("/proc/%1/status").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : file.readAll().split('\n')) {
        // SigIgn is a hexadecimal mask in which signal n owns bit n - 1. SIGTERM is 15, so bit 14,
        // or 0x4000, is tested; mid(7) skips the seven characters of "SigIgn:".
        if (line.startsWith("SigIgn:"))
            return line.mid(7).trimmed().toULongLong(nullptr, 16) & (1ULL << (15 - 1));
    }
    return false;
}

// Evaluates the condition at least once, then again about every 50 ms. The time limit is looked at
// only between evaluations, so a slow condition can stretch the wait beyond timeoutMs.
template <typename Condition>
bool waitUntil(Condition condition, int timeoutMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition()) {
        if (elapsed.elapsed() > timeoutMs)
            return false;
        QThread::msleep(50);
    }
    return true;
}

class ZrServiceManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        // Has to precede openManager(); otherwise the manager would work on whatever root the
        // surrounding environment gives and the test would touch foreign services.
        m_environment = std::make_unique<ZrTest::ScopedEnvironment>("ZR_PLATFORM_ROOT", QFile::encodeName(m_root.path()));
        ASSERT_EQ(openManager(ManagerAllAccess, &m_manager), 0u);
    }

    // Whatever a test started is stopped, also when the test failed half way.
    void TearDown() override
    {
        QVector<ZrServiceEntry> services;
        enumerateServices(m_manager, Win32, Active, &services);
        // This loop just sends the stop requests and the next one waits. With several stubborn
        // services the kill delays then run side by side instead of one after another.
        for (const ZrServiceEntry &entry : services) {
            Handle service = 0;
            if (openService(m_manager, entry.serviceName, ServiceAllAccess, &service) != 0)
                continue;
            ZrServiceStatus status;
            controlService(service, ControlStop, &status);
            closeHandle(service);
        }
        // A service that ignores SIGTERM ends only after the kill delay, so the limit is that
        // delay plus five seconds of slack.
        for (const ZrServiceEntry &entry : services)
            waitUntil([&] { return state(entry.serviceName) == Stopped; }, stopKillDelayMs + 5000);
        closeHandle(m_manager);
    }

    // Registers a service and returns its handle with full access; the caller closes it. A failure
    // is recorded with EXPECT because the ASSERT macros cannot be used in a function that returns
    // a value.
    Handle create(const QString &name, const QString &commandLine, const QStringList &dependencies = {})
    {
        ZrServiceConfig config;
        config.binaryPathName = commandLine;
        config.dependencies = dependencies;
        config.displayName = name + QStringLiteral(" display");
        Handle service = 0;
        EXPECT_EQ(createService(m_manager, name, config, ServiceAllAccess, &service), 0u) << name.toStdString();
        return service;
    }

    // Opens the service anew by name with no more than the right to query, so tests can ask
    // without keeping a handle and in any letter case. If the service cannot be opened, the result
    // is a default constructed status and the test sees no error from here.
    ZrServiceStatus status(const QString &name)
    {
        Handle service = 0;
        ZrServiceStatus result;
        if (openService(m_manager, name, QueryStatus, &service) == 0) {
            queryStatus(service, &result);
            closeHandle(service);
        }
        return result;
    }

    // Asks the manager afresh on each call, which is what makes it usable as a polling condition.
    uint32_t state(const QString &name) { return status(name).currentState; }

    // Members are destroyed in reverse order after TearDown(), so the environment object goes
    // before the directory it names. Keep m_root declared first.
    QTemporaryDir m_root;
    std::unique_ptr<ZrTest::ScopedEnvironment> m_environment;
    Handle m_manager = 0;
};

} // namespace

// Follows one service through its whole life: registered as Stopped, Running with a process id,
// then Stopped again with process id 0.
TEST_F(ZrServiceManagerTest, SleepServiceRunsUntilStopped)
{
    const Handle service = create(QStringLiteral("Sleeper"), QStringLiteral("sleep 300"));
    EXPECT_EQ(state(QStringLiteral("Sleeper")), Stopped);

    ASSERT_EQ(startService(service), 0u);
    // Asks for "sleeper" although the service was registered as "Sleeper": lookups ignore case.
    const ZrServiceStatus running = status(QStringLiteral("sleeper"));
    EXPECT_EQ(running.currentState, Running);
    ASSERT_NE(running.processId, 0u);
    EXPECT_TRUE(processRuns(running.processId));
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(running.processId));
    ASSERT_TRUE(cmdline.open(QIODevice::ReadOnly));
    // The kernel ends each argument with a NUL byte, 6 bytes for "sleep" and 4 for "300", so the
    // length 10 is given explicitly. The literal is split because "\0300" would be read as the
    // octal escape \030 followed by "0".
    EXPECT_EQ(cmdline.readAll(), QByteArray("sleep\0" "300\0", 10));
    EXPECT_EQ(startService(service), ZrWindowsError::ServiceAlreadyRunning);

    ZrServiceStatus stopping;
    ASSERT_EQ(controlService(service, ControlStop, &stopping), 0u);
    // Both states are right here, since sleep may have ended by the time the call fills in the
    // status.
    EXPECT_TRUE(stopping.currentState == StopPending || stopping.currentState == Stopped);
    EXPECT_TRUE(waitUntil([&] { return state(QStringLiteral("Sleeper")) == Stopped; }, 5000));
    EXPECT_FALSE(processRuns(running.processId));
    EXPECT_EQ(status(QStringLiteral("Sleeper")).processId, 0u);

    ZrServiceStatus stopped;
    // Stopping a stopped service is an error, yet the status is still filled in, which the next
    // line relies on.
    EXPECT_EQ(controlService(service, ControlStop, &stopped), ZrWindowsError::ServiceNotActive);
    EXPECT_EQ(stopped.currentState, Stopped);
    closeHandle(service);
}

// Covers the second stage of a stop: SIGTERM has no effect, the state stays StopPending, and after
// stopKillDelayMs the process is killed together with its children.
TEST_F(ZrServiceManagerTest, ServiceThatIgnoresSigtermIsKilled)
{
    const Handle service = create(QStringLiteral("Stubborn"), QStringLiteral("sh -c \"trap '' TERM; sleep 300\""));
    ASSERT_EQ(startService(service), 0u);
    const uint32_t pid = status(QStringLiteral("Stubborn")).processId;
    // The trap exists only once the shell has run it. A stop sent earlier would end the shell with
    // plain SIGTERM and the kill delay would not be exercised.
    ASSERT_TRUE(waitUntil([&] { return ignoresSigterm(pid); }, 5000));

    QElapsedTimer elapsed;
    elapsed.start();
    ZrServiceStatus stopping;
    ASSERT_EQ(controlService(service, ControlStop, &stopping), 0u);
    EXPECT_EQ(stopping.currentState, StopPending);
    // A second request while it stops is no error.
    EXPECT_EQ(controlService(service, ControlStop, &stopping), 0u);
    // A service that is still stopping cannot be started again; the start is refused, not queued.
    EXPECT_EQ(startService(service), ErrorServiceCannotAcceptControl);
    QThread::msleep(1000);
    // One second into the stop the service still has to be pending, which holds as long as
    // stopKillDelayMs is well above 1000.
    EXPECT_EQ(state(QStringLiteral("Stubborn")), StopPending);

    // Nobody polls: the platform's own watcher ends it.
    QThread::msleep(stopKillDelayMs);
    // Looks at /proc instead of calling state(), so that no call into the manager can be what
    // brings the process down.
    EXPECT_TRUE(waitUntil([&] { return !processRuns(pid); }, 3000));
    EXPECT_GE(elapsed.elapsed(), stopKillDelayMs);
    EXPECT_EQ(state(QStringLiteral("Stubborn")), Stopped);
    // The shell's sleep went with it.
    EXPECT_TRUE(waitUntil([&] { return groupMembers(pid) == 0; }, 2000));
    closeHandle(service);
}

// The stored text and the argument list are two separate things: queryConfig() has to return the
// command line character for character, and splitting takes place when the service starts.
TEST_F(ZrServiceManagerTest, CommandLineIsStoredExactlyAndSplitOnlyToStart)
{
    // Samples that a split and rejoin would alter: quotes in the middle of a word, doubled and
    // escaped quotes, a trailing backslash before a quote, leading blanks and a tab.
    const QString lines[] = {
        QStringLiteral(R"("/opt/My Programs/Server.exe" /P="/opt/My Programs/Workstation.ini")"),
        QStringLiteral(R"(/opt/p/CorvellaMailAgent.exe)"),
        QStringLiteral(R"("C:\Program Files\x.exe" --config "a\\" "b\"c" d""e)"),
        QStringLiteral("  leading blanks and\ttab "),
    };
    int n = 0;
    for (const QString &line : lines) {
        const QString name = QStringLiteral("Exact%1").arg(++n);
        const Handle service = create(name, line);
        ZrServiceConfig config;
        ASSERT_EQ(queryConfig(service, &config), 0u);
        EXPECT_EQ(config.binaryPathName, line);
        closeHandle(service);
    }

    // The program gets exactly the Windows split of the command line, through no shell.
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("argv"));
    // Perl takes the output file as its first argument with shift and writes the remaining ones
    // joined by "|". The raw string needs its own delimiter x because the script itself contains a
    // parenthesis followed by a quote, which would end a plain R"(...)".
    const Handle service = create(QStringLiteral("Arguments"),
                                  QStringLiteral(R"x(perl -e "open F, '>', shift; print F join('|', @ARGV)" ")x") + file
                                      + QStringLiteral(R"(" "a b" "c\"d" e\\f $HOME;`x`)"));
    ASSERT_EQ(startService(service), 0u);
    // Perl exits by itself, so this also shows that the state turns to Stopped without a stop
    // request. Waiting for it ensures that the output has been flushed before it is read.
    ASSERT_TRUE(waitUntil([&] { return state(QStringLiteral("Arguments")) == Stopped; }, 5000));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // By the Windows rules \" yields a quote, while backslashes not followed by a quote stay as
    // they are, so e\\f keeps both. $HOME, the semicolon and the backticks arrive as plain text,
    // which a shell would have interpreted.
    EXPECT_EQ(written.readAll(), QByteArray(R"(a b|c"d|e\\f|$HOME;`x`)"));
    closeHandle(service);
}

// The dependency is written as "BASE" while the service is called "Base", so each step below also
// needs dependencies to be matched without regard to case.
TEST_F(ZrServiceManagerTest, DependenciesStartFirstAndStopLast)
{
    const Handle base = create(QStringLiteral("Base"), QStringLiteral("sleep 300"));
    const Handle dependent = create(QStringLiteral("Dependent"), QStringLiteral("sleep 300"), {QStringLiteral("BASE")});

    QVector<ZrServiceEntry> dependents;
    ASSERT_EQ(enumerateDependents(base, StateAll, &dependents), 0u);
    ASSERT_EQ(dependents.size(), 1);
    EXPECT_EQ(dependents[0].serviceName, QStringLiteral("Dependent"));

    // Only the dependent is started by hand; the manager has to bring up Base on its own.
    ASSERT_EQ(startService(dependent), 0u);
    EXPECT_EQ(state(QStringLiteral("Base")), Running);
    EXPECT_EQ(state(QStringLiteral("Dependent")), Running);

    // This local hides the fixture's status() for the rest of the test; state() remains usable.
    ZrServiceStatus status;
    // A stop does not cascade to dependents. It is refused while one is running, and the status
    // still reports the unchanged state.
    EXPECT_EQ(controlService(base, ControlStop, &status), ErrorDependentServicesRunning);
    EXPECT_EQ(status.currentState, Running);
    ASSERT_EQ(controlService(dependent, ControlStop, &status), 0u);
    ASSERT_TRUE(waitUntil([&] { return state(QStringLiteral("Dependent")) == Stopped; }, 5000));
    EXPECT_EQ(controlService(base, ControlStop, &status), 0u);
    EXPECT_TRUE(waitUntil([&] { return state(QStringLiteral("Base")) == Stopped; }, 5000));

    // A dependency that is missing or closes a cycle.
    const Handle orphan = create(QStringLiteral("Orphan"), QStringLiteral("sleep 300"), {QStringLiteral("Missing")});
    // Creating Orphan succeeded, so a dependency need not exist at registration; its absence shows
    // at the start.
    EXPECT_EQ(startService(orphan), ErrorServiceDependencyDeleted);
    ZrServiceConfig config;
    ASSERT_EQ(queryConfig(base, &config), 0u);
    // Dependent already needs Base, so this change would give Base -> Dependent -> Base. The loop
    // is refused when the configuration is changed, before any start.
    config.dependencies = QStringList{QStringLiteral("Dependent")};
    EXPECT_EQ(changeConfig(base, config), ErrorCircularDependency);
    for (const Handle handle : {base, dependent, orphan})
        closeHandle(handle);
}

// Names end up as keys and are compared without case, so validation, the duplicate check and
// lookup are tested together, followed by the rights bound to a handle.
TEST_F(ZrServiceManagerTest, NamesAreValidatedAndCompareWithoutCase)
{
    struct Case
    {
        QString name;
        QStringList dependencies;
    } invalid[] = {
        {QString(), {}},
        {QStringLiteral("a/b"), {}},
        {QStringLiteral("a\\b"), {}},
        {QStringLiteral("line\nbreak"), {}},
        {QStringLiteral("bell\x07"), {}},
        {QString(300, QLatin1Char('x')), {}},
        {QStringLiteral("Good"), {QStringLiteral("../etc")}},
        {QStringLiteral("Good"), {QStringLiteral("x\ty")}},
    };
    // Names of dependencies go through validation too: in the last two cases the service name is
    // good and the dependency alone causes the refusal.
    for (const Case &c : invalid) {
        ZrServiceConfig config;
        config.binaryPathName = QStringLiteral("sleep 1");
        config.dependencies = c.dependencies;
        Handle service = 0;
        EXPECT_EQ(createService(m_manager, c.name, config, ServiceAllAccess, &service), ErrorInvalidName)
            << c.name.toStdString();
    }

    // A leading "+" is accepted in a dependency name, and the service can be created with it.
    closeHandle(create(QStringLiteral("MyService"), QStringLiteral("sleep 1"), {QStringLiteral("+SomeGroup")}));
    ZrServiceConfig config;
    config.binaryPathName = QStringLiteral("sleep 1");
    Handle service = 0;
    // Differs from the stored name in case only, so it counts as the same service.
    EXPECT_EQ(createService(m_manager, QStringLiteral("MYSERVICE"), config, ServiceAllAccess, &service),
              ZrWindowsError::ServiceExists);
    ASSERT_EQ(openService(m_manager, QStringLiteral("myservice"), QueryConfig, &service), 0u);
    closeHandle(service);
    EXPECT_EQ(openService(m_manager, QStringLiteral("Other"), QueryConfig, &service), ZrWindowsError::ServiceDoesNotExist);
    // The error is returned and also left as the last error, for callers that check it the Windows
    // way.
    EXPECT_EQ(ZrWindowsError::getLastError(), ZrWindowsError::ServiceDoesNotExist);

    QVector<ZrServiceEntry> services;
    ASSERT_EQ(enumerateServices(m_manager, Win32, StateAll, &services), 0u);
    // Exactly one entry shows that none of the refused creations above left anything behind. The
    // spelling used at creation is kept, whatever case later lookups use.
    ASSERT_EQ(services.size(), 1);
    EXPECT_EQ(services[0].serviceName, QStringLiteral("MyService"));
    EXPECT_EQ(services[0].displayName, QStringLiteral("MyService display"));

    // A handle opened for reading may not change anything.
    ASSERT_EQ(openService(m_manager, QStringLiteral("MyService"), QueryStatus, &service), 0u);
    EXPECT_EQ(startService(service), ZrWindowsError::AccessDenied);
    EXPECT_EQ(deleteService(service), ZrWindowsError::AccessDenied);
    closeHandle(service);
    // The Delete right alone is enough to remove the service; full access is not needed.
    ASSERT_EQ(openService(m_manager, QStringLiteral("MyService"), ZrServiceManager::Delete, &service), 0u);
    EXPECT_EQ(deleteService(service), 0u);
    closeHandle(service);
    EXPECT_EQ(openService(m_manager, QStringLiteral("MyService"), QueryStatus, &service), ZrWindowsError::ServiceDoesNotExist);
}

// A number that no field can hold makes the document corrupt: every call reports 13 and
// nothing overwrites it.
TEST_F(ZrServiceManagerTest, NumberOutOfRangeMakesTheDocumentCorrupt)
{
    closeHandle(create(QStringLiteral("Numbers"), QStringLiteral("sleep 1")));
    QFile document(m_root.filePath(QStringLiteral("machine/services.json")));
    ASSERT_TRUE(document.open(QIODevice::ReadOnly));
    const QByteArray stored = document.readAll();
    document.close();
    // Each value breaks one field in its own way: 80 digits overflow any integer type, 4294967296
    // is one more than 32 unsigned bits can hold, -1 is negative and 1.5 is not whole.
    struct Case
    {
        const char *field;
        QByteArray value;
    } cases[] = {
        {"serviceType", QByteArray(80, '9')},
        {"startType", "4294967296"},
        {"owner", "-1"},
        {"errorControl", "1.5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        const QRegularExpression number(QStringLiteral("(\"%1\": )[0-9]+").arg(QLatin1String(c.field)));
        // Starts from the intact text each time, so one field is wrong per round. The pattern has
        // a single group, so Qt reads "\14294967296" as group 1 followed by the digits, not as
        // group 14.
        const QByteArray corrupt = QString::fromUtf8(stored).replace(number, QStringLiteral("\\1") + QString::fromLatin1(c.value)).toUtf8();
        // Guards the test itself: if the field were missing or formatted differently, nothing
        // would be replaced and the checks below would run on an intact document.
        ASSERT_NE(corrupt, stored);
        ASSERT_TRUE(document.open(QIODevice::WriteOnly | QIODevice::Truncate));
        document.write(corrupt);
        document.close();

        QVector<ZrServiceEntry> services;
        EXPECT_EQ(enumerateServices(m_manager, Win32, StateAll, &services), ZrWindowsError::InvalidData);
        Handle service = 0;
        EXPECT_EQ(openService(m_manager, QStringLiteral("Numbers"), QueryConfig, &service), ZrWindowsError::InvalidData);
        ZrServiceConfig config;
        config.binaryPathName = QStringLiteral("sleep 1");
        EXPECT_EQ(createService(m_manager, QStringLiteral("Other"), config, ServiceAllAccess, &service),
                  ZrWindowsError::InvalidData);
        ASSERT_TRUE(document.open(QIODevice::ReadOnly));
        // Compares bytes after the failed creation. Rewriting the document from a partial read
        // would lose the services stored in it.
        EXPECT_EQ(document.readAll(), corrupt);
        document.close();
    }
}

TEST_F(ZrServiceManagerTest, MissingProgramFailsWithFileNotFound)
{
    // A quoted path with a blank, a bare name without a folder, and an empty program name followed
    // by an argument all have to give the same error.
    const QString lines[] = {
        QStringLiteral(R"("/nonexistent folder/server.exe" -s x)"),
        QStringLiteral("zr-no-such-program-anywhere"),
        QStringLiteral(R"("" x)"),
    };
    int n = 0;
    for (const QString &line : lines) {
        const QString name = QStringLiteral("Missing%1").arg(++n);
        const Handle service = create(name, line);
        EXPECT_EQ(startService(service), ZrWindowsError::FileNotFound) << line.toStdString();
        // A failed start must not leave the service in a pending or running state.
        EXPECT_EQ(state(name), Stopped);
        closeHandle(service);
    }
}

// The configuration names no account. The child registers the service as another user, and the
// owner of the resulting process is then checked from the root parent.
TEST_F(ZrServiceManagerTest, EmptyAccountRunsAsTheRegisteringUserNotRoot)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    // QTemporaryDir creates its directory for the owner alone, so the child could not create the
    // machine's state below it without this.
    ASSERT_EQ(::chmod(QFile::encodeName(m_root.path()).constData(), 0777), 0);
    // The child opens its own manager under the other user id. Its distinct exit codes 10 to 12
    // tell the parent which step failed; the started service outlives the child.
    const int result = ZrTest::runInChild(
        [] {
            Handle manager = 0;
            if (openManager(ManagerAllAccess, &manager) != 0)
                return 10;
            ZrServiceConfig config;
            config.binaryPathName = QStringLiteral("sleep 300");
            Handle service = 0;
            if (createService(manager, QStringLiteral("UserService"), config, ServiceAllAccess, &service) != 0)
                return 11;
            return startService(service) == 0 ? 0 : 12;
        },
        ZrTest::kNobody);
    ASSERT_EQ(result, 0);

    const uint32_t pid = status(QStringLiteral("UserService")).processId;
    ASSERT_NE(pid, 0u);
    struct stat info;
    // The owner of /proc/<pid> is the effective user of the process, which gives its identity
    // without asking the manager.
    ASSERT_EQ(::stat(QStringLiteral("/proc/%1").arg(pid).toLocal8Bit().constData(), &info), 0);
    EXPECT_EQ(info.st_uid, ZrTest::kNobody);

    // A user who cannot write the machine's state may look but not change.
    ASSERT_EQ(::chmod(QFile::encodeName(m_root.path()).constData(), 0755), 0);
    ASSERT_EQ(::chown(QFile::encodeName(m_root.path() + QStringLiteral("/machine")).constData(), 0, 0), 0);
    // Codes 20 to 23 name the step that went wrong. Full access is refused already on opening the
    // manager, while connecting and querying work; for the service, the right to stop is refused
    // on opening the handle.
    const int denied = ZrTest::runInChild(
        [] {
            Handle manager = 0;
            if (openManager(ManagerAllAccess, &manager) != ZrWindowsError::AccessDenied)
                return 20;
            if (openManager(ManagerConnect, &manager) != 0)
                return 21;
            Handle service = 0;
            if (openService(manager, QStringLiteral("UserService"), QueryStatus, &service) != 0)
                return 22;
            return openService(manager, QStringLiteral("UserService"), Stop, &service) == ZrWindowsError::AccessDenied ? 0 : 23;
        },
        ZrTest::kNobody);
    EXPECT_EQ(denied, 0);
}

TEST_F(ZrServiceManagerTest, RestartManagerNamesTheServiceThatHoldsAFile)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("held.txt"));
    QFile create(file);
    ASSERT_TRUE(create.open(QIODevice::WriteOnly));
    create.close();
    // The local QFile is named create and hides the fixture's method, hence the explicit this.
    const Handle service = this->create(QStringLiteral("Holder"), QStringLiteral("tail -f \"%1\"").arg(file));
    ASSERT_EQ(startService(service), 0u);
    const uint32_t pid = status(QStringLiteral("Holder")).processId;

    uint32_t session = 0;
    ASSERT_EQ(ZrRestartManager::startSession(&session), 0u);
    ASSERT_EQ(ZrRestartManager::registerFiles(session, {file}), 0u);
    ZrRestartManager::ZrProcessInfo entries[8];
    uint32_t needed = 0;
    uint32_t count = 8;
    // Repeated because tail needs a moment after the start before it has the file open; until then
    // the list is empty.
    ASSERT_TRUE(waitUntil(
        [&] {
            // count is capacity on the way in and number of entries on the way out. Without the
            // reset an empty first answer would leave a capacity of 0 for the next try.
            count = 8;
            return ZrRestartManager::getList(session, &needed, &count, entries, nullptr) == 0 && count > 0;
        },
        5000));
    ZrRestartManager::endSession(session);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(entries[0].processId, pid);
    EXPECT_EQ(entries[0].applicationType, ZrRestartManager::Service);
    EXPECT_EQ(entries[0].serviceShortName, QStringLiteral("Holder"));
    closeHandle(service);
}
