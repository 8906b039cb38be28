/*
 * Runs the process page's Firebird steps inside a sandbox: a complete installation with a login to
 * the started server, an installation that fails without a firebird.conf, and the edits of
 * firebird.conf on their own. The tests fill m_settings first, call a step on m_page, and then
 * read the outcome from the settings, the service list, the conf file and the page's log text. A
 * ModalDriver has to exist before a step that may open a message box, and settle() runs before its
 * boxes are examined.
 */
#include "ZrFirebirdInstallationFixture.h"
#include "ZrProcessPageFixture.h"
#include "ZrProcessTestSupport.h"

#include "ZrCrypt.h"
#include "ZrDatabaseLogin.h"
#include "ZrServiceUtilities.h"

#include "../../../Platform/Tests/ZrChildProcess.h"

#include <QFileInfo>

#include <csignal>

#include <sys/resource.h>

using ZrProcessTest::FirebirdInstallation;
using ZrProcessTest::ProcessPageTest;
using ZrProcessTest::readFile;
using ZrProcessTest::writeFile;

namespace {

// installFirebird changes the process's Firebird environment; the tests give it back.
struct EnvironmentKept
{
    // Both members take the value in force when the object is made, so it must be constructed
    // before installFirebird runs.
    ZrTest::ScopedEnvironment firebird{"FIREBIRD", qgetenv("FIREBIRD")};
    ZrTest::ScopedEnvironment path{"PATH", qgetenv("PATH")};
};

} // namespace

TEST_F(ProcessPageTest, InstallFirebirdRegistersAndStartsTheServer)
{
    if (!FirebirdInstallation::available())
        GTEST_SKIP() << "Debian's Firebird server is not installed";
    const EnvironmentKept kept;
    // The process id makes the password differ between runs. It is offered as the default, and the
    // login with it at the end must fail.
    const QString password = QStringLiteral("page'Test%1").arg(::getpid());
    const ZrTest::ScopedEnvironment defaultPassword("ZR_DEFAULT_DATABASE_PASSWORD", password.toUtf8());
    FirebirdInstallation firebird(box(QStringLiteral("Firebird 3")));
    ASSERT_NE(firebird.port(), 0);

    // An older installation's guardian, in other case, makes the instance name take "-0".
    ASSERT_TRUE(ZrServiceUtilities::installService(QStringLiteral("FIREBIRDGUARDIANZRPAGETEST"), QStringLiteral("old"),
                                                   ZrServiceUtilities::DemandStart, {}, QString(), QString(),
                                                   QStringLiteral("\"/bin/true\""), QString()));
    m_settings->setFirebirdInstanceName(QStringLiteral("ZrPageTest"), 0, false);
    // Worked out before the call and handed to the fixture; after the step the settings must hold
    // this same name.
    const QString instance = m_settings->productNameWithoutSpaces() + QStringLiteral("-0");
    firebird.registered(instance);
    m_settings->setFirebirdPath(firebird.folder());
    m_settings->setFirebirdPort(firebird.port());
    m_settings->setFirebirdEventPort(ZrProcessTest::freeLoopbackPort());
    // Requests the step. The flag must be false after a success and still true after a failure, as
    // the next test shows.
    m_settings->setInstallFirebird(true);
    m_settings->setProgramPath(box(QStringLiteral("Program")));
    ASSERT_TRUE(QDir().mkpath(m_settings->programPath()));

    ZrTest::ModalDriver driver;
    m_page->installFirebird();
    settle();
    // The text after << is evaluated only when the check fails, so first() is not called on an
    // empty list.
    EXPECT_TRUE(driver.boxes().isEmpty()) << driver.boxes().first().text.toStdString();
    EXPECT_EQ(m_settings->firebirdInstanceName(), instance);
    EXPECT_FALSE(m_settings->installFirebird());
    EXPECT_EQ(qgetenv("FIREBIRD"), QFile::encodeName(firebird.folder()));
    const QStringList services = ZrServiceUtilities::getServiceNames();
    EXPECT_TRUE(services.contains(QStringLiteral("FirebirdServer") + instance)) << services.join(',').toStdString();
    EXPECT_TRUE(services.contains(QStringLiteral("FirebirdGuardian") + instance)) << services.join(',').toStdString();
    // Comparing with a filled optional makes a service without a status fail the check instead of
    // being dereferenced.
    EXPECT_EQ(ZrServiceUtilities::getServiceStatus(QStringLiteral("FirebirdServer") + instance),
              std::optional<ZrServiceUtilities::ZrServiceStatus>(ZrServiceUtilities::Running));

    const QByteArray conf = readFile(firebird.folder() + QStringLiteral("/firebird.conf"));
    EXPECT_TRUE(conf.startsWith("RemoteServicePort = " + QByteArray::number(firebird.port()) + "\n")) << conf.toStdString();
    // The leading newline pins the setting to the start of a line: a commented
    // "#RelaxedAliasChecking = 1" would not match.
    EXPECT_TRUE(conf.contains("\nRelaxedAliasChecking = 1")) << conf.toStdString();
    EXPECT_TRUE(conf.contains("\nWireCrypt = Enabled\n#WireCrypt = Required")) << conf.toStdString();
    // A full installation's server takes the password stored for the suite, not the default.
    const QString stored = ZrDatabaseLogin::storedPassword(m_settings->programPath());
    ASSERT_FALSE(stored.isEmpty());
    const QString generated = ZrCrypt::Decrypt(stored, QStringLiteral("SYSDBA"));
    EXPECT_EQ(generated.size(), 24);
    const ZrProcessTest::ToolResult answer = firebird.query(firebird.port(), generated);
    EXPECT_EQ(answer.exitCode, 0) << answer.err.toStdString();
    EXPECT_TRUE(answer.out.contains(QStringLiteral("zr-answer"))) << answer.out.toStdString();
    // Without this check a server that also accepted the default password would pass unnoticed.
    EXPECT_NE(firebird.query(firebird.port(), password, 0).exitCode, 0);

    const QString log = m_page->detailText().toPlainText();
    EXPECT_TRUE(log.startsWith(QStringLiteral("Installing: Firebird-Server\nUpdate: enable RelaxedAliasChecking"))) << log.toStdString();
    EXPECT_TRUE(log.endsWith(QStringLiteral("Starting: Firebird-Server"))) << log.toStdString();

    // Installed once: a second call does nothing.
    m_page->installFirebird();
    // Another run would add its own "Installing" line, so an unchanged text shows that the step
    // was left out.
    EXPECT_EQ(m_page->detailText().toPlainText(), log);
}

TEST_F(ProcessPageTest, FailingServiceToolStopsTheStep)
{
    const EnvironmentKept kept;
    FirebirdInstallation firebird(box(QStringLiteral("fb")), false);
    // The name and the number 2 combine to "ZrNoConf-2", hence the service name
    // FirebirdServerZrNoConf-2 in the last check.
    m_settings->setFirebirdInstanceName(QStringLiteral("ZrNoConf"), 2, false);
    m_settings->setSuffix(2);
    m_settings->setFirebirdPath(firebird.folder());
    m_settings->setInstallFirebird(true);
    firebird.registered(m_settings->firebirdInstanceName());

    ZrTest::ModalDriver driver;
    m_page->installFirebird();
    settle();
    // Has to be an ASSERT, because the following checks take the first box.
    ASSERT_EQ(driver.boxes().size(), 1);
    EXPECT_EQ(driver.boxes().first().icon, QMessageBox::Critical);
    EXPECT_TRUE(driver.boxes().first().text.startsWith(QStringLiteral("Failed to install the Firebird server!\n")));
    EXPECT_TRUE(driver.boxes().first().text.contains(QStringLiteral("firebird.conf"))) << driver.boxes().first().text.toStdString();
    EXPECT_TRUE(m_settings->installFirebird());
    EXPECT_FALSE(m_page->detailText().toPlainText().contains(QStringLiteral("Starting")));
    EXPECT_FALSE(QFileInfo::exists(firebird.folder() + QStringLiteral("/firebird.conf")));
    EXPECT_FALSE(ZrServiceUtilities::getServiceNames().contains(QStringLiteral("FirebirdServerZrNoConf-2")));
}

TEST_F(ProcessPageTest, FirebirdConfEditsAndTheirFailures)
{
    const QString folder = box(QStringLiteral("conf"));
    ASSERT_TRUE(QDir().mkpath(folder));
    m_settings->setFirebirdPath(folder);

    // A missing file: both editors give the read error and the page asks for the change by hand.
    EXPECT_NE(m_page->enableRelaxedAliasChecking(), 0);
    EXPECT_NE(m_page->enableWireCrypt(), 0);
    ZrTest::ModalDriver driver;
    // This call covers three edits: the two settings report their failure in the log, while the
    // ports raise the single warning box.
    m_page->setFirebirdConfig();
    settle();
    const QString log = m_page->detailText().toPlainText();
    EXPECT_TRUE(log.contains(QStringLiteral("Update: failed to update firebird.conf, please set \"RelaxedAliasChecking = 1\" manually")));
    EXPECT_TRUE(log.contains(QStringLiteral("Update: failed to update firebird.conf, please set \"WireCrypt = Enabled\" manually")));
    ASSERT_EQ(driver.boxes().size(), 1); // the ports
    EXPECT_EQ(driver.boxes().first().icon, QMessageBox::Warning);
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/firebird.conf")));

    // A write that fails leaves the file byte for byte.
    const QByteArray original = "#RelaxedAliasChecking = 0\r\nWireCrypt = Disabled\r\n";
    writeFile(folder + QStringLiteral("/firebird.conf"), original);
    // The signal setting and the size limit apply to the whole process, so a child takes them and
    // the test process can still write afterwards.
    const int result = ZrTest::runInChild([&] {
        // By default SIGXFSZ ends the process; ignored, it lets the write return an error that the
        // editors can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // Files may grow to 8 bytes, while the original has 49, so a complete rewrite cannot
        // succeed.
        const rlimit limit{8, 8};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The child exits with 0 when both editors report an error, and with 1 as soon as one
        // claims success.
        return m_page->enableRelaxedAliasChecking() != 0 && m_page->enableWireCrypt() != 0 ? 0 : 1;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(readFile(folder + QStringLiteral("/firebird.conf")), original);

    EXPECT_EQ(m_page->enableRelaxedAliasChecking(), 0);
    EXPECT_EQ(m_page->enableWireCrypt(), 0);
    // The commented line becomes active with its 0 turned into 1, the active WireCrypt line is
    // replaced rather than doubled, and both CRLF endings become plain newlines.
    EXPECT_EQ(readFile(folder + QStringLiteral("/firebird.conf")), "RelaxedAliasChecking = 1\nWireCrypt = Enabled\n");
}
