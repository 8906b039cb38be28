/*
 * Exercises the service functions with real child processes such as sleep, sh and perl, registered
 * below a temporary platform root. The fixture points ZR_PLATFORM_ROOT at that directory before a
 * test body runs and stops leftover services afterwards. Tests install a service first, then
 * start, query, stop or remove it by name, and check the results through the same public
 * functions. The last test watches a service through ZrServices and counts its signals, which
 * needs a Qt application object and a running event loop.
 */
#include "ZrWindowsCommandLine.h"
#include "ZrLogger.h"
#include "ZrOS.h"
#include "ZrServiceManager.h"
#include "ZrServiceUtilities.h"
#include "ZrServices.h"
#include "ZrTestSupport.h"
#include "ZrWindowsError.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <variant>

using namespace ZrServiceUtilities;

namespace {

// Polls about every 50 ms until the condition holds or the time is over. The condition is tested
// before the clock, so one that is already true returns at once, and one that turns true during
// the final sleep still counts.
template <typename Condition>
bool waitUntil(Condition condition, int timeoutMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition()) {
        if (elapsed.elapsed() > timeoutMs)
            return false;
        // This blocks the thread without running an event loop, so a condition that depends on Qt
        // events for this thread would not turn true here.
        QThread::msleep(50);
    }
    return true;
}

// Gives each test its own root directory, so services registered by one test are not seen by the
// next.
class ZrServiceUtilitiesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no service is registered
        // without a valid root.
        ASSERT_TRUE(m_root.isValid());
        m_environment = std::make_unique<ZrTest::ScopedEnvironment>("ZR_PLATFORM_ROOT", QFile::encodeName(m_root.path()));
    }

    // Whatever a test started is stopped, also when the test failed half way: dependents first.
    void TearDown() override
    {
        // A service with a running dependent refuses to stop, so one pass may not be enough. If B
        // depends on A and A is visited first, the first round stops B, the second stops A and the
        // third finds nothing left. The limit of five keeps a service that will not stop from
        // hanging the test run.
        for (int round = 0; round < 5; ++round) {
            bool any = false;
            for (const QString &name : getServiceNames()) {
                const auto status = getServiceStatus(name);
                if (status && *status != Stopped) {
                    any = true;
                    // The result is ignored on purpose: the next round reads the status again and
                    // retries if needed.
                    stopService(name, -1, {});
                }
            }
            if (!any)
                break;
        }
    }

    // Registers a service for start on demand, so it does not run until a test starts it. The
    // display name is derived, "Quoted" giving "Quoted display", and the default description is
    // null, not empty. Tests rely on both.
    static bool install(const QString &name, const QString &commandLine, const QStringList &dependencies = {},
                        const QString &description = QString())
    {
        return installService(name, name + QStringLiteral(" display"), DemandStart, dependencies, QString(), QString(),
                              commandLine, description);
    }

    // Declared before m_environment and so destroyed after it: the directory still exists when the
    // environment object goes.
    QTemporaryDir m_root;
    std::unique_ptr<ZrTest::ScopedEnvironment> m_environment;
};

} // namespace

TEST(ZrWindowsCommandLine, SplitsAsTheOSHelperDoes)
{
    // Mostly quoting edge cases. Under the usual Windows rules an odd number of backslashes before
    // a quote makes the quote literal, so a\\\"b becomes a\"b, while an even number leaves it as a
    // delimiter, so a\\"b c" becomes a\b c.
    const char *lines[] = {
        R"(a "b c" d)", R"(prog "" x)", R"("C:\Program Files\a.exe" x)", R"("C:\dir\"x y)", R"(  a b)",
        R"(p a\\"b c")", R"(p a\\\"b)", R"(p "a""b c")", R"(p """a b""")", R"(p x"y z"w)", R"(p "unterminated arg)",
    };
    // The expected list comes from the ZrOS helper, so this proves that the two splitters agree on
    // these lines.
    for (const char *line : lines) {
        QStringList expected;
        ASSERT_TRUE(ZrOS::ZrCommandLineToArgV(QString::fromUtf8(line), expected));
        EXPECT_EQ(ZrWindowsCommandLine::split(QString::fromUtf8(line)), std::optional<QStringList>(expected)) << line;
    }
    // A null line yields no value at all, which differs from an empty argument list.
    EXPECT_FALSE(ZrWindowsCommandLine::split(QString()).has_value());
}

TEST_F(ZrServiceUtilitiesTest, ConfigurationComesBackAsRegistered)
{
    const QString commandLine = QStringLiteral(R"("/opt/Corvella/Backend/CorvellaBackend.exe" --config "/opt/Corvella/Workstation.ini")");
    ASSERT_TRUE(install(QStringLiteral("Base1"), QStringLiteral("sleep 1")));
    ASSERT_TRUE(install(QStringLiteral("Base2"), QStringLiteral("sleep 1")));
    // The dependencies are named in the reverse of their installation order, so the comparison
    // below also shows that the given order is kept. The description is empty but not null, which
    // matters for the check further down.
    ASSERT_TRUE(installService(QStringLiteral("Backend"), QStringLiteral("Corvella Backend"), AutoStart,
                               {QStringLiteral("Base2"), QStringLiteral("Base1")}, QString(), QStringLiteral("secret"),
                               commandLine, QStringLiteral("")));
    // Service names ignore case, so "backend" collides with "Backend" and is refused.
    EXPECT_FALSE(install(QStringLiteral("backend"), QStringLiteral("sleep 1")));

    const ZrExpected<ZrServiceConfig> config = getServiceConfig(QStringLiteral("Backend"));
    ASSERT_TRUE(config.hasValue());
    EXPECT_EQ(config.value().binaryPathName, commandLine);
    EXPECT_EQ(config.value().dependencies, (QStringList{QStringLiteral("Base2"), QStringLiteral("Base1")}));
    EXPECT_EQ(config.value().displayName, QStringLiteral("Corvella Backend"));
    EXPECT_EQ(config.value().startType, AutoStart);
    // installService takes neither a service type nor an error control, so these two are the
    // values a registration gets by itself.
    EXPECT_EQ(config.value().serviceType, 0x10u);
    EXPECT_EQ(config.value().errorControl, 1u);
    EXPECT_EQ(getServiceStartType(QStringLiteral("Backend")), std::optional<ZrServiceStartType>(AutoStart));

    // The password is never stored; a null description stays unset, an empty one is set.
    QFile state(m_root.filePath(QStringLiteral("machine/services.json")));
    ASSERT_TRUE(state.open(QIODevice::ReadOnly));
    EXPECT_FALSE(state.readAll().contains("secret"));
    ZrServiceManager::Handle manager = 0;
    ASSERT_EQ(ZrServiceManager::openManager(ZrServiceManager::ManagerConnect, &manager), 0u);
    // Backend was given an empty description, Base1 the null default of install().
    for (const auto &[name, isNull] : {std::pair{QStringLiteral("Backend"), false}, std::pair{QStringLiteral("Base1"), true}}) {
        ZrServiceManager::Handle service = 0;
        ASSERT_EQ(ZrServiceManager::openService(manager, name, ZrServiceManager::QueryConfig, &service), 0u);
        // Starts out non-empty, so a query that succeeds without writing the string would fail the
        // checks below.
        QString description = QStringLiteral("x");
        ASSERT_EQ(ZrServiceManager::queryDescription(service, &description), 0u);
        // isEmpty() is true for null and empty strings alike, so just isNull() tells an unset
        // description from a blank one.
        EXPECT_EQ(description.isNull(), isNull);
        EXPECT_TRUE(description.isEmpty());
        ZrServiceManager::closeHandle(service);
    }
    ZrServiceManager::closeHandle(manager);

    // Written back unchanged it stays as it was; an edited list replaces the dependencies.
    EXPECT_EQ(changeServiceConfig(QStringLiteral("Backend"), config.value()), std::error_code(0, ZrWindowsError::category()));
    EXPECT_EQ(getServiceConfig(QStringLiteral("Backend")).value().dependencies, config.value().dependencies);
    ZrServiceConfig edited = config.value();
    edited.dependencies = QStringList{QStringLiteral("Base1")};
    // A std::error_code converts to true when it holds an error, so false means the change
    // succeeded.
    EXPECT_FALSE(changeServiceConfig(QStringLiteral("Backend"), edited));
    EXPECT_EQ(getServiceConfig(QStringLiteral("Backend")).value().dependencies, edited.dependencies);

    const ZrExpected<ZrServiceConfig> missing = getServiceConfig(QStringLiteral("NoSuchService"));
    ASSERT_TRUE(missing.hasError());
    // 1060 is the Windows error for a service that does not exist.
    EXPECT_EQ(missing.error(), std::error_code(1060, ZrWindowsError::category()));
    // Asking a failed result for its value throws, so callers have to test hasValue() or
    // hasError() first.
    EXPECT_THROW(missing.value(), std::bad_variant_access);
    EXPECT_EQ(changeServiceConfig(QStringLiteral("NoSuchService"), edited).value(), 1060);
    EXPECT_FALSE(getServiceStatus(QStringLiteral("NoSuchService")).has_value());
    EXPECT_FALSE(getServiceStartType(QStringLiteral("NoSuchService")).has_value());
}

TEST_F(ZrServiceUtilitiesTest, LookupsByNameAndByProgram)
{
    ASSERT_TRUE(install(QStringLiteral("Quoted"), QStringLiteral(R"("/opt/My Corvella/CorvellaTextControlServer.exe")")));
    ASSERT_TRUE(install(QStringLiteral("WithArgs"), QStringLiteral(R"("/opt/p/CorvellaFindEngineServer.exe" /P="/opt/p/Workstation.ini")")));

    // The cases pin down how a program is matched: against the registered command line with its
    // quotes removed, ignoring case, arguments included. The bare path of
    // CorvellaFindEngineServer.exe therefore finds nothing, while the path followed by "
    // /P=/opt/p/Workstation.ini" finds WithArgs. A search text that itself carries quotes does not
    // match.
    struct Case
    {
        QString binaryPath;
        QString expected;
    } cases[] = {
        {QStringLiteral("/opt/My Corvella/CorvellaTextControlServer.exe"), QStringLiteral("Quoted")},
        {QStringLiteral("/OPT/my corvella/corvellatextcontrolserver.EXE"), QStringLiteral("Quoted")},
        {QStringLiteral(R"("/opt/My Corvella/CorvellaTextControlServer.exe")"), QString()},
        {QStringLiteral("/opt/p/CorvellaFindEngineServer.exe"), QString()},
        {QStringLiteral("/opt/p/CorvellaFindEngineServer.exe /P=/opt/p/Workstation.ini"), QStringLiteral("WithArgs")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(getServiceName(c.binaryPath), c.expected) << c.binaryPath.toStdString();

    const QStringList names = getServiceNames();
    EXPECT_TRUE(names.contains(QStringLiteral("Quoted")));
    EXPECT_TRUE(names.contains(QStringLiteral("WithArgs")));
    EXPECT_EQ(getServiceDisplayName(QStringLiteral("quoted")), QStringLiteral("Quoted display"));
    EXPECT_TRUE(getServiceDisplayName(QStringLiteral("Nothing")).isNull());
}

TEST_F(ZrServiceUtilitiesTest, StartStopAndRetries)
{
    // Sleeper is not installed yet, and a retry count of zero or below must return false too.
    EXPECT_FALSE(startServiceWithRetries(QStringLiteral("Sleeper"), 0, 10));
    EXPECT_FALSE(startServiceWithRetries(QStringLiteral("Sleeper"), -1, 10));
    ASSERT_TRUE(install(QStringLiteral("Sleeper"), QStringLiteral("sleep 300")));
    ASSERT_TRUE(install(QStringLiteral("Broken"), QStringLiteral("/nonexistent/server")));

    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_FALSE(startServiceWithRetries(QStringLiteral("Broken"), 3, 200));
    // Three tries with a pause of 200 ms between them take at least 2 * 200 = 400 ms.
    EXPECT_GE(elapsed.elapsed(), 400);

    std::vector<ZrServiceStatus> seen;
    // Stopping a service that is not running succeeds and reports no status, so the entries
    // collected later come from the real stop.
    EXPECT_TRUE(stopService(QStringLiteral("Sleeper"), 1000, [&](ZrServiceStatus s) { seen.push_back(s); }));
    EXPECT_TRUE(seen.empty());

    ASSERT_TRUE(startServiceWithRetries(QStringLiteral("Sleeper"), 5, 1000));
    EXPECT_EQ(getServiceStatus(QStringLiteral("Sleeper")), std::optional<ZrServiceStatus>(Running));
    // Starting a service that already runs counts as success.
    EXPECT_TRUE(startService(QStringLiteral("Sleeper")));
    EXPECT_TRUE(stopService(QStringLiteral("Sleeper"), -1, [&](ZrServiceStatus s) { seen.push_back(s); }));
    ASSERT_FALSE(seen.empty());
    // Just the final status is fixed; the number of pending reports before it depends on timing.
    EXPECT_EQ(seen.back(), Stopped);
    EXPECT_EQ(getServiceStatus(QStringLiteral("Sleeper")), std::optional<ZrServiceStatus>(Stopped));

    ASSERT_TRUE(startService(QStringLiteral("Sleeper")));
    // The service is still running here: uninstalling does not require a stop first.
    EXPECT_TRUE(uninstallService(QStringLiteral("Sleeper")));
    EXPECT_FALSE(getServiceNames().contains(QStringLiteral("Sleeper")));
    EXPECT_FALSE(uninstallService(QStringLiteral("Sleeper")));

    // A service that takes its time to end has ended when its uninstall returns: a server still
    // shutting down would keep its port from the one that replaces it.
    const QString ready = m_root.filePath(QStringLiteral("ready"));
    const QString ended = m_root.filePath(QStringLiteral("ended"));
    // The shell sets its TERM trap before it creates the ready file. Waiting for that file
    // matters, because a signal that arrived earlier would end the shell without running the trap.
    // On TERM it sleeps one second, creates the ended file and exits, so that file exists after
    // the uninstall only if the uninstall waited.
    ASSERT_TRUE(install(QStringLiteral("Slow"),
                        QStringLiteral("sh -c \"trap 'sleep 1; touch %1; exit 0' TERM; touch %2; while :; do sleep 0.1; done\"")
                            .arg(ended, ready)));
    ASSERT_TRUE(startService(QStringLiteral("Slow")));
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(ready); }, 60000));
    EXPECT_TRUE(uninstallService(QStringLiteral("Slow")));
    EXPECT_TRUE(QFile::exists(ended));
}

TEST_F(ZrServiceUtilitiesTest, DependentsAreStoppedBeforeTheirDependency)
{
    // B, C and D all depend on A. D is never started, so it must not turn up among the stopped
    // services.
    ASSERT_TRUE(install(QStringLiteral("A"), QStringLiteral("sleep 300")));
    ASSERT_TRUE(install(QStringLiteral("B"), QStringLiteral("sleep 300"), {QStringLiteral("A")}));
    ASSERT_TRUE(install(QStringLiteral("C"), QStringLiteral("sleep 300"), {QStringLiteral("A")}));
    ASSERT_TRUE(install(QStringLiteral("D"), QStringLiteral("sleep 300"), {QStringLiteral("A")}));

    // Nothing runs yet, so the map reflects registrations and not running state. Only dependencies
    // were registered; the dependents are the same links seen from the other end.
    const auto map = getServiceDependencies();
    ASSERT_EQ(map.count(QStringLiteral("A")), 1u);
    EXPECT_EQ(map.at(QStringLiteral("A")).dependents,
              (std::unordered_set<QString>{QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")}));
    EXPECT_TRUE(map.at(QStringLiteral("A")).dependencies.empty());
    EXPECT_EQ(map.at(QStringLiteral("B")).dependencies, std::unordered_set<QString>{QStringLiteral("A")});

    ASSERT_TRUE(startService(QStringLiteral("B")));
    ASSERT_TRUE(startService(QStringLiteral("C")));
    // A was not started directly; starting B brought it up.
    EXPECT_EQ(getServiceStatus(QStringLiteral("A")), std::optional<ZrServiceStatus>(Running));
    // A running dependent makes a plain stop fail.
    EXPECT_FALSE(stopService(QStringLiteral("A"), 1000, {}));

    // A and C are asked for, yet four names come back: B and C in either order as running
    // dependents of A, then A, then C again for its own request.
    const QStringList stopped = stopServicesAndDependencies({QStringLiteral("A"), QStringLiteral("C")}, -1);
    ASSERT_EQ(stopped.size(), 4) << stopped.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ((QSet<QString>{stopped[0], stopped[1]}), (QSet<QString>{QStringLiteral("B"), QStringLiteral("C")}));
    EXPECT_EQ(stopped[2], QStringLiteral("A"));
    EXPECT_EQ(stopped[3], QStringLiteral("C")); // asked for again, it was found not running
    for (const QString &name : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")})
        EXPECT_EQ(getServiceStatus(name), std::optional<ZrServiceStatus>(Stopped));

    // An unknown name is not skipped but ends the call with an exception.
    EXPECT_THROW(stopServicesAndDependencies({QStringLiteral("NoSuchService")}, -1), std::out_of_range);
}

TEST_F(ZrServiceUtilitiesTest, PortLookupFindsTheServiceThatListens)
{
    QTemporaryDir folder;
    const QString portFile = folder.filePath(QStringLiteral("port"));
    // The script listens on port 0, so the system picks a free port and parallel runs do not
    // collide. It writes the number to the file named by its last argument. Closing that file
    // flushes the number before the long sleep, during which the socket stays open.
    ASSERT_TRUE(install(QStringLiteral("Listener"),
                        QStringLiteral(R"(perl -MIO::Socket::INET -e "$s = IO::Socket::INET->new(LocalAddr => '127.0.0.1', )"
                                       R"(LocalPort => 0, Listen => 5) or die; open F, '>', shift; print F $s->sockport; )"
                                       R"(close F; sleep 300" ")")
                            + portFile + QLatin1Char('"')));
    ASSERT_TRUE(install(QStringLiteral("Idle"), QStringLiteral("sleep 300")));
    ASSERT_TRUE(startService(QStringLiteral("Listener")));
    ASSERT_TRUE(startService(QStringLiteral("Idle")));
    QFile file(portFile);
    // The file exists before the number is in it, so its size is checked as well.
    ASSERT_TRUE(waitUntil([&] { return file.exists() && file.size() > 0; }, 5000));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto port = quint16(file.readAll().toUInt());
    // Text that is no number converts to 0, which this catches.
    ASSERT_NE(port, 0);

    struct Case
    {
        quint16 port;
        QList<quint32> addresses;
        std::unordered_set<QString> expected;
    } cases[] = {
        {port, {}, {QStringLiteral("Listener")}},
        {port, {0x7F000001}, {QStringLiteral("Listener")}},
        {port, {0x0A000001}, {}}, // 10.0.0.1 is no address of this machine
        {quint16(port + 1), {}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(getServicesListeningOnPort(c.port, c.addresses), c.expected) << c.port;
}

TEST_F(ZrServiceUtilitiesTest, WatcherAnnouncesEveryChangeOnce)
{
    // A process may hold just one application object, so one is created only if none exists.
    // QCoreApplication keeps referring to argc and argv, hence the static storage. Being declared
    // before the services, it is also destroyed after them.
    std::optional<QCoreApplication> application;
    static int argc = 1;
    static char name[] = "ZrUtilitiesTests";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        application.emplace(argc, argv);

    ASSERT_TRUE(install(QStringLiteral("Watched"), QStringLiteral("sleep 300")));
    ASSERT_TRUE(startService(QStringLiteral("Watched")));

    ZrServices services;
    EXPECT_TRUE(services.getServiceNames().contains(QStringLiteral("Watched")));
    ZrService &watcher = services.getService(QStringLiteral("Watched"));
    // Repeated calls hand out the same object, so signals connected through one reference are seen
    // through the other.
    EXPECT_EQ(&services.getService(QStringLiteral("Watched")), &watcher);
    EXPECT_TRUE(watcher.getDependencies().dependents.empty());
    try {
        services.getService(QStringLiteral("Missing"));
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error &error) {
        EXPECT_EQ(QString::fromLocal8Bit(error.what()), QStringLiteral("OpenService failed, Error: ") + ZrLogger::formatError(1060));
        // The line above builds its text with formatError itself and would not notice a wrong
        // message, so part of the wording is checked here too.
        EXPECT_TRUE(QString::fromLocal8Bit(error.what()).contains(QStringLiteral("does not exist as an installed service")));
    }
    // The second attempt must fail as well: a failed lookup may leave no usable entry behind.
    EXPECT_THROW(services.getService(QStringLiteral("Missing")), std::runtime_error);

    // The spies are attached before the first getStatus(), because that call already announces the
    // initial status.
    QSignalSpy changed(&watcher, &ZrService::statusChanged);
    QSignalSpy running(&watcher, &ZrService::running);
    QSignalSpy stopPending(&watcher, &ZrService::stop_pending);
    QSignalSpy stopped(&watcher, &ZrService::stopped);
    EXPECT_EQ(watcher.getStatus(), Running);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(running.count(), 1);
    // Polls while it keeps running announce nothing.
    QTest::qWait(2500);
    // qWait keeps the event loop running, so polling goes on during this time.
    EXPECT_EQ(changed.count(), 1);

    watcher.stop();
    // No event loop runs between the two lines, so the pending signal must be emitted before
    // stop() returns.
    EXPECT_EQ(stopPending.count(), 1);
    EXPECT_TRUE(stopped.wait(5000));
    // Running, stop pending and stopped make three announcements.
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(changed.last().at(0).value<ZrServiceStatus>(), Stopped);
}
