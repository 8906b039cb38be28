/*
 * Registers the suite's services through the process page, once without a suffix and once with
 * suffix 2, using shell scripts in place of the programs. One table of expected services drives
 * the checks of configuration, dependencies and running state, and supplies the names that must
 * turn up in m_settings and m_log. The Firebird service is installed before the page registers the
 * services that depend on it; the event-log sources follow, and the removal comes last because it
 * needs the uninstall setup type and the service names.
 */
#include "ZrProcessPageFixture.h"
#include "ZrProcessTestSupport.h"

#include "ZrRegistry.h"
#include "ZrServiceUtilities.h"

#include <ZrWindowsCommandLine.h>

#include <QDir>

using ZrProcessTest::ProcessPageTest;
using ZrProcessTest::writeFile;
namespace Services = ZrServiceUtilities;

namespace {

// Removes every service of the sandbox when it goes, running ones included.
struct ServicesRemoved
{
    // A destructor also runs when a failed ASSERT leaves the test early, so services do not stay
    // behind in that case either.
    ~ServicesRemoved()
    {
        for (const QString &name : Services::getServiceNames())
            Services::uninstallService(name);
    }
};

// With exec the shell is replaced by sleep, so the started process is itself the one to be stopped
// and no child is left over. It ends by itself after 300 seconds.
void writeStandIn(const QString &path)
{
    // Needed for Backend/CorvellaBackend, whose subfolder does not exist yet.
    QDir().mkpath(QFileInfo(path).path());
    writeFile(path, "#!/bin/sh\nexec sleep 300\n");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                    | QFile::ExeOther);
}

struct Expected
{
    QString name;
    QString displayName;
    // The registered binary path after splitting, with the program first, so the comparison does
    // not depend on how the arguments are quoted.
    QStringList commandLine;
    QStringList dependencies;
    int startType;
    // State after registerServices. The text control server runs because the backends depend on
    // it; the mail agent does not, as no other service in the table needs it.
    bool running;
};

} // namespace

TEST_F(ProcessPageTest, SuiteServicesAreRegisteredWithTheirCommandLines)
{
    // Declared first and therefore destroyed last, after the other locals of the test.
    const ServicesRemoved removed;
    const QString program = box(QStringLiteral("opt/Corvella Roradi"));
    for (const char *name : {"CorvellaFindEngineServer", "CorvellaTextControlServer", "CorvellaMailAgent",
                             "Backend/CorvellaBackend", "firebird"})
        writeStandIn(program + QLatin1Char('/') + QLatin1String(name));

    for (const int n : {0, 2}) {
        makePage(stInstall);
        m_settings->setSuffix(n);
        m_settings->setProgramPath(program);
        m_settings->setFirebirdInstanceName(QStringLiteral("ZrSvc"), n, false);
        // Service names take an underscore and display names a dash: for 2 they are
        // "CorvellaMailAgent_2" and "Corvella Mail Agent-2", for 0 both suffixes are empty.
        const QString us = n ? QStringLiteral("_%1").arg(n) : QString();
        const QString ds = n ? QStringLiteral("-%1").arg(n) : QString();
        const QString firebird = QStringLiteral("FirebirdServer") + m_settings->firebirdInstanceName();
        // The table expects every suite service to name this one as its first dependency, so it
        // must be installed before the page starts the backends.
        ASSERT_TRUE(Services::installService(firebird, firebird, Services::DemandStart, {}, QString(), QString(),
                                             QLatin1Char('"') + program + QStringLiteral("/firebird\""), QString()));

        ZrTest::ModalDriver driver;
        m_page->registerServices(false);
        settle();
        EXPECT_TRUE(driver.boxes().isEmpty()) << driver.boxes().first().text.toStdString();

        const QString ws = program + QStringLiteral("/Workstation.ini");
        const QString wst = program + QStringLiteral("/WorkstationTest.ini");
        const QString text = QStringLiteral("CorvellaTextControlServer") + us;
        // Later checks pick rows by index: 0 and 1 are the search services, 3 the mail agent, 4
        // and 5 the backends. A new row must not shift them.
        const Expected expected[] = {
            {QStringLiteral("CorvellaFulltextSearch") + us, QStringLiteral("Corvella Fulltext Search") + ds,
             {program + QStringLiteral("/CorvellaFindEngineServer"), QStringLiteral("/P=") + ws}, {firebird}, 2, true},
            {QStringLiteral("CorvellaFulltextSearchTest") + us, QStringLiteral("Corvella Fulltext Search Test") + ds,
             {program + QStringLiteral("/CorvellaFindEngineServer"), QStringLiteral("/P=") + wst}, {firebird}, 2, true},
            {text, QStringLiteral("Corvella TextControl Server") + ds,
             {program + QStringLiteral("/CorvellaTextControlServer")}, {firebird}, 3, true},
            {QStringLiteral("CorvellaMailAgent") + us, QStringLiteral("Corvella Mail Agent") + ds,
             {program + QStringLiteral("/CorvellaMailAgent")}, {firebird, text}, 2, false},
            {QStringLiteral("CorvellaBackend") + us, QStringLiteral("Corvella Backend") + ds,
             {program + QStringLiteral("/Backend/CorvellaBackend"), QStringLiteral("--config"), ws,
              QStringLiteral("--Logging:EventLog:SourceName"), QStringLiteral("Corvella Backend") + ds},
             {firebird, text, QStringLiteral("CorvellaFulltextSearch") + us}, 2, true},
            {QStringLiteral("CorvellaBackendTest") + us, QStringLiteral("Corvella Backend Test") + ds,
             {program + QStringLiteral("/Backend/CorvellaBackend"), QStringLiteral("--config"), wst,
              QStringLiteral("--ExtraConfigFilePrefix"), QStringLiteral("Test")},
             {firebird, text, QStringLiteral("CorvellaFulltextSearchTest") + us}, 2, true},
        };
        // Only the backends are started, and with them the services they depend on.
        for (const Expected &e : expected) {
            const auto config = Services::getServiceConfig(e.name);
            // The checks that follow read config.value(), so a missing service has to end the test
            // here.
            ASSERT_TRUE(bool(config)) << e.name.toStdString();
            EXPECT_EQ(config.value().displayName, e.displayName);
            EXPECT_EQ(ZrWindowsCommandLine::split(config.value().binaryPathName), std::optional<QStringList>(e.commandLine))
                << config.value().binaryPathName.toStdString();
            EXPECT_EQ(config.value().dependencies, e.dependencies) << e.name.toStdString();
            EXPECT_EQ(config.value().startType, e.startType) << e.name.toStdString();
            // A service without a status compares unequal to Running and counts as not running.
            EXPECT_EQ(Services::getServiceStatus(e.name) == std::optional<Services::ZrServiceStatus>(Services::Running),
                      e.running)
                << e.name.toStdString();
        }
        // The names are spread over two objects: some are read from the settings, others from the
        // log.
        EXPECT_EQ(m_settings->findServerName(), expected[0].name);
        EXPECT_EQ(m_settings->findServerIp(), QStringLiteral("127.0.0.1"));
        EXPECT_EQ(m_settings->backendTestAgentName(), expected[5].name);
        EXPECT_EQ(m_log->findServerTestName(), expected[1].name);
        EXPECT_EQ(m_log->mailAgentName(), expected[3].name);
        EXPECT_EQ(m_log->textControlServerName(), text);
        EXPECT_EQ(m_log->backendAgentName(), expected[4].name);

        // Event-log sources, recorded for the uninstall.
        m_page->registerWin32EventlogForServices();
        // The trailing backslash lets a source name be appended directly.
        const QString application = QStringLiteral("SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\");
        const auto hklm = ZrIRegistry::HKEY_LOCAL_MACHINE;
        EXPECT_EQ(ZrRegistry::readString(application + text, QStringLiteral("EventMessageFile"), hklm, ZrIRegistry::KEY_READ),
                  program + QStringLiteral("/CorvellaTextControlServer"));
        EXPECT_EQ(ZrRegistry::readInt32(application + text, QStringLiteral("TypesSupported"), hklm, ZrIRegistry::KEY_READ), 1);
        // The backends' sources carry the display name with the dash, not the service name. For
        // the main backend this is the text passed after --Logging:EventLog:SourceName. Their
        // messages come from a library beside the program instead of the program itself.
        EXPECT_EQ(ZrRegistry::readString(application + QStringLiteral("Corvella Backend Test") + ds,
                                         QStringLiteral("EventMessageFile"), hklm, ZrIRegistry::KEY_READ),
                  program + QStringLiteral("/Backend/libEventLogMessages.so"));
        QStringList keys = m_log->registryKeys();
        // Both lists are sorted, so the order of recording does not matter. The two search
        // services have no source among the four keys.
        keys.sort();
        QStringList expectedKeys({QStringLiteral("HKEY_LOCAL_MACHINE\\") + application + QStringLiteral("Corvella Backend") + ds,
                                     QStringLiteral("HKEY_LOCAL_MACHINE\\") + application + QStringLiteral("Corvella Backend Test") + ds,
                                     QStringLiteral("HKEY_LOCAL_MACHINE\\") + application + QStringLiteral("CorvellaMailAgent") + us,
                                     QStringLiteral("HKEY_LOCAL_MACHINE\\") + application + text});
        expectedKeys.sort();
        EXPECT_EQ(keys.join(QLatin1Char('|')).toStdString(), expectedKeys.join(QLatin1Char('|')).toStdString());

        // Only an uninstall or an upgrade takes the services away again.
        m_page->unregisterServices();
        // The setup type is still stInstall here, so the call before must have left the services
        // in place.
        EXPECT_TRUE(Services::getServiceNames().contains(expected[4].name));
        m_settings->setSetupType(stUninstall); // may reset the names: set them again
        m_settings->setFindServerName(expected[0].name);
        m_settings->setFindServerTestName(expected[1].name);
        m_settings->setTextControlServerName(text);
        m_settings->setMailAgentName(expected[3].name);
        m_settings->setBackendAgentName(expected[4].name);
        m_settings->setBackendTestAgentName(expected[5].name);
        m_page->unregisterServices();
        settle();
        for (const Expected &e : expected)
            EXPECT_FALSE(Services::getServiceNames().contains(e.name)) << e.name.toStdString();
        EXPECT_TRUE(driver.boxes().isEmpty());
        // A service that was never installed counts as successfully removed.
        EXPECT_TRUE(m_page->unregisterService(QStringLiteral("NeverInstalled"), QStringLiteral("Never")));
        // The test installed this service itself, and it is not among the names given to the page
        // for removal.
        Services::uninstallService(firebird);
    }
}
