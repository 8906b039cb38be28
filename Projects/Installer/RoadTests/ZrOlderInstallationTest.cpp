// The older installation the upgrade road starts from, checked by what the upgrade runs first:
// the search for upgradable installations finds it, the chooser's checks accept it for an
// upgrade and repair the names of its server's services, and its server and data stay usable.
// The sandbox is left (server stopped) for the upgrade road before the checks.
#include "ZrCheckSelection.h"
#include "ZrOlderInstallation.h"
#include "ZrRoadHarness.h"

#include <QSignalSpy>

namespace {

using namespace ZrRoad;

class ZrOlderInstallationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString skip = parentCannotRun();
        if (!skip.isEmpty())
            GTEST_SKIP() << skip.toStdString();
        qRegisterMetaType<ZrSetupType>("ZrSetupType");
        setSetupDataFolderForTests(packageFolder());
    }
    void TearDown() override
    {
        setSetupDataFolderForTests(QString());
        m_sandbox.stopRoot();
    }

    Sandbox m_sandbox{QStringLiteral("older")};
};

TEST_F(ZrOlderInstallationTest, PassesTheUpgradeChecksAndGetsItsServicesRepaired)
{
    ASSERT_TRUE(m_sandbox.reset());
    const ZrTest::ScopedEnvironment platform{"ZR_PLATFORM_ROOT", QFile::encodeName(m_sandbox.root())};
    ASSERT_NO_FATAL_FAILURE(Sentinels::place(m_sandbox));
    OlderInstallation older(m_sandbox);
    ASSERT_NO_FATAL_FAILURE(older.make());

    State before = readState(m_sandbox.root());
    ASSERT_TRUE(before.error.isEmpty()) << before.error.toStdString();
    for (const QString &service : OlderInstallation::wrongServices())
        EXPECT_TRUE(before.running(service)) << service.toStdString();
    EXPECT_EQ(before.services.value(OlderInstallation::wrongServices().at(1)).value(QStringLiteral("binaryPathName")).toString(),
              QStringLiteral("\"%1/firebird\"").arg(older.firebird()));
    // The upgrade road starts from here, before the repair; then every service runs again.
    ASSERT_TRUE(m_sandbox.keepLeft());
    for (const QString &service : ZrServiceUtilities::getServiceNames())
        EXPECT_TRUE(ZrServiceUtilities::startService(service)) << service.toStdString();

    // The upgrade's search finds it (7.2 from version 7.2.0.80 on), the chooser's checks pass and
    // run the repair; its dialog starts and closes by itself.
    Setup::ZrSettings settings(stUpgrade);
    EXPECT_EQ(settings.upgradableInstallationCount(), 1);
    ASSERT_EQ(settings.searchInstallations(QStringLiteral("7.2"), true, false,
                                           [&settings](ZrRegistryKey &key) { return settings.upgradableProgramFilter(key); }),
              1);
    const ZrInstallationInfo found = settings.installations().first();
    EXPECT_EQ(found.displayName, OlderInstallation::displayName());
    EXPECT_EQ(found.firebirdInstanceName, OlderInstallation::instanceName());
    settings.loadWorkstationIni(found);
    ZrInstallLog log{QString()};
    ZrCheckSelection check(&settings, &log);
    QSignalSpy critical(&check, &ZrCheckSelection::emitCriticalError);
    QSignalSpy modified(&check, &ZrCheckSelection::modifiedInstallation);
    QSignalSpy finished(&check, &ZrCheckSelection::finished);
    QSignalSpy failed(&check, &ZrCheckSelection::failed);
    // The repair's dialog closes by itself; one left open (a failed repair) fails the test.
    ZrTest::ModalDriver driver({}, 120000);
    check.start();
    ASSERT_EQ(finished.size(), 1) << (critical.isEmpty() ? QString() : critical.first().first().toString()).toStdString()
                                  << (modified.isEmpty() ? QString() : modified.first().first().toString()).toStdString()
                                  << " failed: " << failed.size();
    EXPECT_EQ(settings.programPath(), older.program());
    EXPECT_EQ(settings.firebirdInstanceName(), OlderInstallation::instanceName());

    // Read from outside: the server's services carry the number, the product's depend on them,
    // the server still answers and the data is there.
    const State after = readState(m_sandbox.root());
    ASSERT_TRUE(after.error.isEmpty()) << after.error.toStdString();
    for (const QString &service : OlderInstallation::wrongServices())
        EXPECT_FALSE(after.services.contains(service)) << service.toStdString();
    for (const QString &service : OlderInstallation::rightServices())
        EXPECT_TRUE(after.services.contains(service)) << service.toStdString();
    EXPECT_EQ(after.services.value(OlderInstallation::rightServices().at(1)).value(QStringLiteral("binaryPathName")).toString(),
              QStringLiteral("\"%1/firebird\"").arg(older.firebird()));
    for (const QString &service : OlderInstallation::productServices())
        EXPECT_EQ(after.services.value(service).value(QStringLiteral("dependencies")).toArray(),
                  QJsonArray({OlderInstallation::rightServices().at(1)}))
            << service.toStdString();
    for (const QString &service : OlderInstallation::rightServices())
        if (!after.running(service))
            EXPECT_TRUE(ZrServiceUtilities::startService(service)) << service.toStdString();
    for (const QString &database : OlderInstallation::databases()) {
        const ToolResult answer = query(m_sandbox, older.firebird(), older.connection(database), OlderInstallation::markerQuery());
        EXPECT_EQ(answer.exitCode, 0) << database.toStdString() << ": " << answer.err.toStdString();
        EXPECT_TRUE(answer.out.contains(OlderInstallation::markerAnswer())) << answer.out.toStdString();
    }
    Sentinels::expectUntouched(m_sandbox, after);
    m_sandbox.clearRoot();
}

} // namespace
