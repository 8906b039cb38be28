#include "ZrCheckForFalseFirebirdSuffixErrorOnUpgrade72To73AndRepair.h"

#include "../Process/ZrFirebirdInstallationFixture.h"
#include "../Process/ZrProcessTestSupport.h"
#include "../Tools/ZrToolsTestSupport.h"

#include "ZrCommandLinkButton.h"
#include "ZrServiceManager.h"
#include "ZrServiceUtilities.h"
#include "ZrWindowsError.h"

#include <ZrTestSupport.h>

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <atomic>
#include <memory>

#include <signal.h>

namespace Repair = ZrCheckForFalseFirebirdSuffixErrorOnUpgrade72To73;
namespace Services = ZrServiceUtilities;
using ZrProcessTest::runTool;
using ZrProcessTest::writeFile;

namespace {

// These names differ from the next pair only by the missing "-1" at the end. The repair has to
// turn the first pair into the second.
const QString kWrongServer = QStringLiteral("FirebirdServerCorvellaRoradi");
const QString kWrongGuardian = QStringLiteral("FirebirdGuardianCorvellaRoradi");
const QString kServer = QStringLiteral("FirebirdServerCorvellaRoradi-1");
const QString kGuardian = QStringLiteral("FirebirdGuardianCorvellaRoradi-1");

void writeScript(const QString &path, const QByteArray &text)
{
    // Scripts may go into subfolders such as Backend or Firebird, and opening a file for writing
    // does not create its parent folders.
    QDir().mkpath(QFileInfo(path).path());
    writeFile(path, text);
    // Without the execute right the "#!/bin/sh" line is of no use and the service could not start.
    // The file must exist before its rights can be set.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                    | QFile::ExeOther);
}

// Lets the task, its thread and the dialog's leftovers go.
void settle(int ms = 300)
{
    // The condition turns true only when this deadline passes, so the wait lasts ms. The extra
    // 1000 ms keep the wait's own limit from being reached first.
    const QDeadlineTimer deadline(ms);
    ZrTest::waitUntil(
        [&] {
            // Objects handed to deleteLater are destroyed here explicitly, so they do not live on
            // into the next run of the same test.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return deadline.hasExpired();
        },
        ms + 1000);
}

// Watches for the repair dialog while it lives, through the modal window driver: records that it
// was shown and, once the run failed (cancel enabled), saves a screenshot when asked, keeps the
// log and presses cancel. A dialog whose run went through closes by itself.
class DialogWatcher
{
public:
    // The screenshot is a file name without folder or extension; an empty one means no picture is
    // taken.
    explicit DialogWatcher(QString screenshot = QString())
        : m_screenshot(std::move(screenshot))
        , m_driver({ZrTest::ModalDriver::Step([this](QWidget *modal) { return answer(modal); },
                                              QStringLiteral("the repair dialog with its run failed"))},
                   60000)
    {
    }

    // Set as soon as a repair dialog is seen, whether its run later succeeds or fails.
    bool shown = false;
    // Stays false for a run that went through, so tests read it as the sign of a failed run.
    bool cancelled = false;
    // Copied from the dialog's model, so they can be read once the dialog is gone. Both lists stay
    // empty if no run failed.
    QStringList messages;
    QList<Repair::LogModel::logLevel> levels;

private:
    // Returns true only after cancel was pressed. Another modal window, or a repair still running
    // with cancel disabled, gives false.
    bool answer(QWidget *modal)
    {
        auto *dialog = qobject_cast<Repair::Dialog *>(modal);
        if (!dialog)
            return false;
        shown = true;
        if (!dialog->cancelButton->isEnabled())
            return false;
        // The checks, the log copy and the picture are done once, even if the dialog is met again
        // after the first click.
        if (!cancelled) {
            EXPECT_FALSE(dialog->startButton->isEnabled());
            if (auto *model = dialog->findChild<Repair::LogModel *>()) {
                messages = model->messages;
                levels = model->levels;
            }
            if (!m_screenshot.isEmpty()) {
                const QString folder = QString::fromUtf8(ZR_SCREENSHOT_DIR) + QStringLiteral("/Repair");
                QDir().mkpath(folder);
                dialog->resize(560, 420);
                // Lets the new size reach the layout before the dialog is grabbed.
                QApplication::processEvents();
                EXPECT_TRUE(dialog->grab().save(folder + QLatin1Char('/') + m_screenshot + QStringLiteral(".png")));
            }
            cancelled = true;
        }
        // The click comes last because it may close the dialog, and the log and picture are taken
        // from it.
        dialog->cancelButton->click();
        return true;
    }

    QString m_screenshot;
    ZrTest::ModalDriver m_driver;
};

// Every service of the sandbox, one line each, in name order.
std::string serviceState()
{
    QStringList rows;
    for (const QString &name : Services::getServiceNames()) {
        const auto config = Services::getServiceConfig(name);
        // A service that cannot be read still gets a row, so it shows up as a difference instead
        // of silently dropping out of the comparison.
        if (!config) {
            rows.append(name + QStringLiteral(" unreadable"));
            continue;
        }
        // Each arg call fills the lowest markers still open: name and display name, then the start
        // type in %3, then path and dependencies. The start type appears as a number, 2 for
        // AutoStart and 3 for DemandStart. Dependencies are joined as stored, so their order
        // counts in a comparison.
        rows.append(QStringLiteral("%1 | %2 | %3 | %4 | %5")
                        .arg(name, config.value().displayName)
                        .arg(config.value().startType)
                        .arg(config.value().binaryPathName, config.value().dependencies.join(QLatin1Char(','))));
    }
    // Makes the text independent of the order in which the names are listed. repairedState sorts
    // the same way, and the two must stay alike.
    rows.sort(Qt::CaseInsensitive);
    return rows.join(QLatin1Char('\n')).toStdString();
}

// Goes through the service manager's handles to get the process id. Both opens report success as
// 0, and a handle is closed only where its open succeeded. If either open fails, the id is the one
// a freshly built status holds.
uint32_t processOf(const QString &service)
{
    ZrServiceManager::Handle manager = 0;
    ZrServiceManager::Handle handle = 0;
    ZrServiceManager::ZrServiceStatus status;
    if (ZrServiceManager::openManager(ZrServiceManager::ManagerAllAccess, &manager) == 0) {
        if (ZrServiceManager::openService(manager, service, ZrServiceManager::QueryStatus, &handle) == 0) {
            ZrServiceManager::queryStatus(handle, &status);
            ZrServiceManager::closeHandle(handle);
        }
        ZrServiceManager::closeHandle(manager);
    }
    return status.processId;
}

// Sleeps between checks and handles no Qt events, so it suits conditions on outside processes, not
// ones that need this thread's event loop. The condition is tested before the time, so one that
// already holds succeeds even with a limit of 0.
bool waitUntil(const std::function<bool()> &condition, int ms)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition()) {
        if (elapsed.hasExpired(ms))
            return false;
        QThread::msleep(100);
    }
    return true;
}

// Fails the k-th call that goes through the seam (counting from 1; 0 fails none) and counts them all.
Repair::ServiceCalls failingCalls(const Repair::ServiceCalls &real, std::shared_ptr<std::atomic<int>> count, int failAt)
{
    // The counter is raised before it is compared: with failAt 3, calls 1 and 2 pass, call 3 fails
    // and call 4 passes again. The lambdas below share one counter through the shared pointer, so
    // the number runs across all kinds of calls. It is atomic because the repair may call from its
    // own thread.
    const auto fail = [count, failAt] { return ++*count == failAt; };
    const std::error_code denied = ZrWindowsError::makeErrorCode(ZrWindowsError::AccessDenied);
    Repair::ServiceCalls calls;
    // Capturing by value copies the real calls into each lambda, so the result does not depend on
    // the argument staying alive.
    calls.getServiceConfig = [=](const QString &name) -> ZrExpected<Services::ZrServiceConfig> {
        if (fail())
            return denied;
        return real.getServiceConfig(name);
    };
    // This call has no way to report an error, so its failure is an empty map, which looks the
    // same as a system without services.
    calls.getServiceDependencies = [=]() {
        return fail() ? std::unordered_map<QString, Services::ZrServiceDependencies>() : real.getServiceDependencies();
    };
    calls.installService = [=](const QString &name, const QString &displayName, Services::ZrServiceStartType startType,
                               const QStringList &dependencies, const QString &account, const QString &password,
                               const QString &binaryPath, const QString &description) {
        // When the failure is due, the real call is skipped altogether, so an injected failure
        // changes nothing in the registry.
        return !fail() && real.installService(name, displayName, startType, dependencies, account, password, binaryPath,
                                              description);
    };
    // A whole series of retries counts as one call, and an injected failure stands for all tries
    // having failed.
    calls.stopServiceWithRetries = [=](const QString &name, int retries, int delayMs) {
        return !fail() && real.stopServiceWithRetries(name, retries, delayMs);
    };
    calls.changeServiceConfig = [=](const QString &name, const Services::ZrServiceConfig &config) {
        return fail() ? denied : real.changeServiceConfig(name, config);
    };
    calls.uninstallService = [=](const QString &name) { return !fail() && real.uninstallService(name); };
    return calls;
}

// Puts calls in place for the scope.
class ScopedCalls
{
public:
    // Setting the calls hands back the ones in force, which the destructor restores. Scopes must
    // therefore end in the reverse order of their start, as locals do.
    explicit ScopedCalls(const Repair::ServiceCalls &calls)
        : m_previous(Repair::setServiceCalls(calls))
    {
    }
    ~ScopedCalls() { Repair::setServiceCalls(m_previous); }

private:
    Repair::ServiceCalls m_previous;
};

// Gives each test its own service registry below a temporary folder, along with the record and
// services of an installation that needs the repair.
class RepairTest : public ::testing::Test
{
public:
    RepairTest() { ZrToolsTest::application(); }
    // Runs before the members are destroyed, so the environment still points at this test's
    // sandbox and only its services are removed.
    ~RepairTest() override { removeServices(); }

    // Also called inside tests to begin the next case with an empty registry.
    static void removeServices()
    {
        for (const QString &name : Services::getServiceNames())
            Services::uninstallService(name);
    }

    // The record the repair applies to, together with product version 7.4. Its instance name
    // carries "-1" while the installed services do not, which is the mismatch to be repaired.
    // Tests alter single fields to make the check decline.
    ZrInstallationInfo installation() const
    {
        ZrInstallationInfo info;
        info.displayName = QStringLiteral("Corvella Roradi-1");
        info.installLocation = m_program;
        info.displayVersion = QStringLiteral("7.2");
        info.firebirdPath = m_program + QStringLiteral("/Firebird");
        info.firebirdInstanceName = QStringLiteral("CorvellaRoradi-1");
        return info;
    }

    // Blocks until the entry answers, then lets leftovers go so that the next run or a look at the
    // registry does not meet them.
    int runEntry(const ZrInstallationInfo &info, const QString &productVersion = QStringLiteral("7.4"))
    {
        const int result = ZrCheckForFalseFirebirdSuffixErrorOnUpgrade72To73WithGui(nullptr, info, productVersion, m_program);
        settle();
        return result;
    }

    QString standIn(const QString &name) const { return m_program + QStringLiteral("/") + name; }

    // The product services of the installation, depending on the server without suffix.
    void installDependants(const QByteArray &mailAgentScript = "#!/bin/sh\nexec sleep 300\n")
    {
        writeScript(standIn(QStringLiteral("CorvellaFindEngineServer")), "#!/bin/sh\nexec sleep 300\n");
        writeScript(standIn(QStringLiteral("CorvellaMailAgent")), mailAgentScript);
        writeScript(standIn(QStringLiteral("Backend/CorvellaBackend")), "#!/bin/sh\nexec sleep 300\n");
        // The program folder's name contains a space, so the path needs quotes to be read as one
        // program in a command line.
        const QString quoted = QStringLiteral("\"%1\"");
        ASSERT_TRUE(Services::installService(QStringLiteral("CorvellaFulltextSearch_1"),
                                             QStringLiteral("Corvella Fulltext Search-1"), Services::AutoStart,
                                             {kWrongServer}, QString(), QString(),
                                             quoted.arg(standIn(QStringLiteral("CorvellaFindEngineServer"))), QString()));
        // The server is listed first here but last for the backend below. Both must end up with
        // the fulltext service first and the new server name last, which shows that the repair
        // takes the old name out and appends the new one.
        ASSERT_TRUE(Services::installService(QStringLiteral("CorvellaMailAgent_1"), QStringLiteral("Corvella Mail Agent-1"),
                                             Services::AutoStart, {kWrongServer, QStringLiteral("CorvellaFulltextSearch_1")},
                                             QString(), QString(), quoted.arg(standIn(QStringLiteral("CorvellaMailAgent"))),
                                             QString()));
        // The start type differs from the other two dependants, so a repair that reset it would
        // show in the state.
        ASSERT_TRUE(Services::installService(QStringLiteral("CorvellaBackend_1"), QStringLiteral("Corvella Backend-1"),
                                             Services::DemandStart,
                                             {QStringLiteral("CorvellaFulltextSearch_1"), kWrongServer}, QString(),
                                             QString(), quoted.arg(standIn(QStringLiteral("Backend/CorvellaBackend"))),
                                             QString()));
    }

    // The two server services as instsvc registers them, with stand-in launchers.
    void installWrongServices(const QString &serverCommand = QString(), const QString &guardianCommand = QString())
    {
        // An assertion that fails in this helper leaves only the helper; the test is marked as
        // failed but its body goes on.
        writeScript(standIn(QStringLiteral("Firebird/firebird")), "#!/bin/sh\nexec sleep 300\n");
        writeScript(standIn(QStringLiteral("Firebird/fbguard")), "#!/bin/sh\nexec sleep 300\n");
        // Only a null command selects the default quoted launcher. An empty but non-null string
        // would be passed on as it is.
        ASSERT_TRUE(Services::installService(
            kWrongServer, QStringLiteral("Firebird Server - CorvellaRoradi"), Services::DemandStart, {}, QString(),
            QString(), serverCommand.isNull() ? QStringLiteral("\"%1\"").arg(standIn(QStringLiteral("Firebird/firebird"))) : serverCommand,
            QString()));
        ASSERT_TRUE(Services::installService(
            kWrongGuardian, QStringLiteral("Firebird Guardian - CorvellaRoradi"), Services::AutoStart, {kWrongServer},
            QString(), QString(),
            guardianCommand.isNull() ? QStringLiteral("\"%1\"").arg(standIn(QStringLiteral("Firebird/fbguard"))) : guardianCommand,
            QString()));
    }

    // What an uninterrupted repair of installWrongServices and installDependants leaves.
    std::string repairedState() const
    {
        // The launchers are the ones installWrongServices uses by default, since the repair must
        // carry the command lines over unchanged.
        const QString server = QStringLiteral("\"%1\"").arg(standIn(QStringLiteral("Firebird/firebird")));
        const QString guardian = QStringLiteral("\"%1\"").arg(standIn(QStringLiteral("Firebird/fbguard")));
        // Names and dependencies have the suffix here, while display names and start types are
        // those of the old services. The server depends on nothing, so its row ends with an empty
        // last column.
        QStringList rows = {
            QStringLiteral("CorvellaBackend_1 | Corvella Backend-1 | 3 | \"%1\" | CorvellaFulltextSearch_1,%2")
                .arg(standIn(QStringLiteral("Backend/CorvellaBackend")), kServer),
            QStringLiteral("CorvellaFulltextSearch_1 | Corvella Fulltext Search-1 | 2 | \"%1\" | %2")
                .arg(standIn(QStringLiteral("CorvellaFindEngineServer")), kServer),
            QStringLiteral("CorvellaMailAgent_1 | Corvella Mail Agent-1 | 2 | \"%1\" | CorvellaFulltextSearch_1,%2")
                .arg(standIn(QStringLiteral("CorvellaMailAgent")), kServer),
            QStringLiteral("%1 | Firebird Guardian - CorvellaRoradi | 2 | %2 | %3").arg(kGuardian, guardian, kServer),
            QStringLiteral("%1 | Firebird Server - CorvellaRoradi | 3 | %2 | ").arg(kServer, server),
        };
        rows.sort(Qt::CaseInsensitive);
        return rows.join(QLatin1Char('\n')).toStdString();
    }

    // The order of these members matters: the box path needs the folder, and the environment and
    // program path need the box. On the way out the environment is restored before the folder is
    // deleted.
    QTemporaryDir m_dir;
    QString m_box = m_dir.filePath(QStringLiteral("box"));
    ZrTest::ScopedEnvironment m_root{"ZR_PLATFORM_ROOT", QFile::encodeName(m_box)};
    QString m_program = m_box + QStringLiteral("/opt/Corvella Roradi-1");
};

} // namespace

TEST(ZrRepairLogModel, ShowsEntriesInTheirLevelsColoursAndSelectsNothing)
{
    ZrToolsTest::application();
    Repair::LogModel model;
    // Attached before the first entry is added so that it also watches the insertions. In this
    // mode it logs a broken model rule as a warning and does not fail the test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    // Listed in the order of the enum's values. The entry text is built from the level's number
    // and later compared with the row, so the levels must be 0 to 3 in this order.
    const struct
    {
        Repair::LogModel::logLevel level;
        QColor colour;
    } cases[] = {{Repair::LogModel::info, Qt::black},
                 {Repair::LogModel::warning, QColor(128, 0, 0)},
                 {Repair::LogModel::error, QColor(255, 0, 0)},
                 {Repair::LogModel::success, QColor(0, 128, 0)}};
    for (const auto &c : cases)
        model.addEntry(QStringLiteral("entry %1").arg(int(c.level)), c.level);

    ASSERT_EQ(model.rowCount(), 4);
    for (int row = 0; row < 4; ++row) {
        const QModelIndex index = model.index(row);
        EXPECT_EQ(index.data().toString(), QStringLiteral("entry %1").arg(row));
        EXPECT_EQ(index.data(Qt::ForegroundRole).value<QColor>(), cases[row].colour) << row;
        EXPECT_FALSE(index.data(Qt::EditRole).isValid());
        // Enabled without selectable is what keeps a click from marking a row.
        EXPECT_EQ(model.flags(index), Qt::ItemIsEnabled);
    }
    // Row 4 is one past the end, so it must give no data.
    EXPECT_FALSE(model.data(model.index(4)).isValid());
    // Queued signals look up argument types by name, and an unregistered name gives id 0. Equal
    // ids show that the full name leads to this very type.
    EXPECT_EQ(QMetaType::type("ZrCheckForFalseFirebirdSuffixErrorOnUpgrade72To73::LogModel::logLevel"),
              qMetaTypeId<Repair::LogModel::logLevel>());
}

// A 7.2 installation whose real Firebird server runs under the names without suffix, with
// product services depending on it.
TEST_F(RepairTest, RenamesTheRunningServerAndMovesItsDependants)
{
    if (!ZrProcessTest::FirebirdInstallation::available())
        GTEST_SKIP() << "Debian's Firebird server is not installed";
    // The apostrophe needs escaping wherever the password goes into an SQL string, and the process
    // id varies it between runs.
    const QString password = QStringLiteral("repair'Test%1").arg(::getpid());
    const ZrTest::ScopedEnvironment defaultPassword("ZR_DEFAULT_DATABASE_PASSWORD", password.toUtf8());
    ZrProcessTest::FirebirdInstallation firebird(m_program + QStringLiteral("/Firebird"));
    firebird.registered(QStringLiteral("CorvellaRoradi-1"));
    ASSERT_TRUE(firebird.registerAndStart(QStringLiteral("CorvellaRoradi"), password));
    installDependants();
    // Gives the repair a running dependant to stop, not just idle registrations to edit.
    ASSERT_TRUE(Services::startService(QStringLiteral("CorvellaBackend_1")));
    // Both configurations are read now because the old names no longer exist after the repair.
    const auto oldServer = Services::getServiceConfig(kWrongServer);
    const auto oldGuardian = Services::getServiceConfig(kWrongGuardian);
    ASSERT_TRUE(oldServer && oldGuardian);
    // Only the beginning is compared, as arguments may follow the path. The quotes matter: the
    // check declines an unquoted server path.
    ASSERT_TRUE(oldServer.value().binaryPathName.startsWith(QStringLiteral("\"%1/Firebird/firebird\"").arg(m_program)));
    // Kept so that the test can later wait for this very process to end before starting the server
    // under its new name.
    const uint32_t oldProcess = processOf(kWrongServer);
    ASSERT_NE(oldProcess, 0u);

    DialogWatcher watcher;
    EXPECT_EQ(runEntry(installation()), 2);
    EXPECT_TRUE(watcher.shown);
    EXPECT_FALSE(watcher.cancelled);

    // The new services carry the old settings; the guardian depends on the new server.
    const auto server = Services::getServiceConfig(kServer);
    const auto guardian = Services::getServiceConfig(kGuardian);
    ASSERT_TRUE(server && guardian);
    EXPECT_EQ(server.value().binaryPathName, oldServer.value().binaryPathName);
    EXPECT_EQ(server.value().startType, oldServer.value().startType);
    EXPECT_EQ(server.value().displayName, oldServer.value().displayName);
    EXPECT_EQ(server.value().dependencies, oldServer.value().dependencies);
    EXPECT_EQ(guardian.value().binaryPathName, oldGuardian.value().binaryPathName);
    EXPECT_EQ(guardian.value().startType, oldGuardian.value().startType);
    EXPECT_EQ(guardian.value().dependencies, QStringList{kServer});
    // The exact error is required, so a service that exists but cannot be read does not pass as
    // removed.
    for (const QString &gone : {kWrongServer, kWrongGuardian})
        EXPECT_TRUE(Services::getServiceConfig(gone).hasError() &&
                    Services::getServiceConfig(gone).error() == ZrWindowsError::makeErrorCode(ZrWindowsError::ServiceDoesNotExist));
    EXPECT_EQ(Services::getServiceConfig(QStringLiteral("CorvellaBackend_1")).value().dependencies,
              (QStringList{QStringLiteral("CorvellaFulltextSearch_1"), kServer}));
    EXPECT_EQ(Services::getServiceConfig(QStringLiteral("CorvellaFulltextSearch_1")).value().dependencies,
              QStringList{kServer});
    // Dependants are left stopped; the new services are not started by the repair.
    for (const QString &name : {QStringLiteral("CorvellaBackend_1"), QStringLiteral("CorvellaFulltextSearch_1"), kServer})
        EXPECT_TRUE(Services::getServiceStatus(name) == std::optional<Services::ZrServiceStatus>(Services::Stopped))
            << name.toStdString();

    // The renamed server starts with its guardian and answers.
    ASSERT_TRUE(waitUntil([&] { return !QFile::exists(QStringLiteral("/proc/%1").arg(oldProcess)); }, 20000));
    // Only the guardian is started. The server found running on the next line must have come up
    // through the guardian's dependency on the new name.
    ASSERT_TRUE(Services::startService(kGuardian));
    EXPECT_TRUE(Services::getServiceStatus(kServer) == std::optional<Services::ZrServiceStatus>(Services::Running));
    // An answer to the same password shows that the renamed service still serves the old
    // installation's data.
    const ZrProcessTest::ToolResult answer = firebird.query(firebird.port(), password);
    EXPECT_EQ(answer.exitCode, 0) << answer.err.toStdString();
    EXPECT_TRUE(answer.out.contains(QStringLiteral("zr-answer"))) << answer.out.toStdString();

    // Nothing is left to repair.
    DialogWatcher again;
    // Only suffixed services exist by now, so the check declines and no dialog appears.
    EXPECT_EQ(runEntry(installation()), 1);
    EXPECT_FALSE(again.shown);
}

TEST_F(RepairTest, AnswersOneWithoutDialogWhenTheRepairDoesNotApply)
{
    // A case is a change to the record or product version plus a function that installs its
    // services. Each departs from the repairable setup in one respect.
    struct Case
    {
        const char *what;
        std::function<void(ZrInstallationInfo &, QString &productVersion)> record;
        std::function<void(RepairTest &)> services;
    };
    const auto standard = [](RepairTest &test) { test.installWrongServices(); };
    // The first four cases alter the record or the product version, the last five the services.
    const Case cases[] = {
        {"another installation number", [](ZrInstallationInfo &i, QString &) { i.displayName = "Corvella Roradi-2"; }, standard},
        {"installation version 7.3", [](ZrInstallationInfo &i, QString &) { i.displayVersion = "7.3"; }, standard},
        {"another instance name", [](ZrInstallationInfo &i, QString &) { i.firebirdInstanceName = "CorvellaRoradi-2"; },
         standard},
        {"setup older than 7.3", [](ZrInstallationInfo &, QString &v) { v = "7.2.0.40"; }, standard},
        {"unquoted server path", [](ZrInstallationInfo &, QString &) {},
         [](RepairTest &test) { test.installWrongServices(test.standIn(QStringLiteral("Firebird/firebird"))); }},
        {"guardian of another folder", [](ZrInstallationInfo &, QString &) {},
         [](RepairTest &test) { test.installWrongServices(QString(), QStringLiteral("\"/opt/other/Firebird/fbguard\"")); }},
        {"no services without suffix", [](ZrInstallationInfo &, QString &) {}, [](RepairTest &) {}},
        {"correct server with another command line", [](ZrInstallationInfo &, QString &) {},
         [](RepairTest &test) {
             // A suffixed server with a different command line makes the check decline. One with
             // the old command line is what an interrupted repair leaves, and there a new run goes
             // on.
             test.installWrongServices();
             ASSERT_TRUE(Services::installService(kServer, kServer, Services::DemandStart, {}, QString(), QString(),
                                                  QStringLiteral("\"/usr/sbin/firebird\""), QString()));
         }},
        {"only the correct services", [](ZrInstallationInfo &, QString &) {},
         [](RepairTest &test) {
             for (const QString &name : {kServer, kGuardian})
                 ASSERT_TRUE(Services::installService(name, name, Services::DemandStart, {}, QString(), QString(),
                                                      QStringLiteral("\"%1\"").arg(test.standIn(QStringLiteral("Firebird/firebird"))),
                                                      QString()));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        removeServices();
        c.services(*this);
        ZrInstallationInfo info = installation();
        QString productVersion = QStringLiteral("7.4");
        c.record(info, productVersion);
        // Taken after the case's services are in place, so any change found later comes from the
        // entry.
        const std::string before = serviceState();

        DialogWatcher watcher;
        EXPECT_EQ(runEntry(info, productVersion), 1);
        EXPECT_FALSE(watcher.shown);
        EXPECT_EQ(serviceState(), before);
    }
}

// Every service call of the check and the repair fails once in turn; the next run finishes the
// job and leaves what an uninterrupted run leaves.
TEST_F(RepairTest, ARunAfterAFailureAtAnyCallFinishesTheRepair)
{
    const Repair::ServiceCalls real = Repair::defaultServiceCalls();
    installWrongServices();
    installDependants();
    auto total = std::make_shared<std::atomic<int>>(0);
    {
        // With 0 no call fails, so this run only counts. The total gives the range of call numbers
        // to fail below.
        const ScopedCalls counting(failingCalls(real, total, 0));
        ASSERT_EQ(runEntry(installation()), 2);
    }
    // Checks the expected text against a real complete run before the loop relies on it.
    ASSERT_EQ(serviceState(), repairedState());
    // If the repair bypassed the replaceable calls, the count would stay near 0 and the loop would
    // prove nothing.
    ASSERT_GT(total->load(), 10);

    QMap<int, int> firstResults;
    // Each round rebuilds the services and fails call k alone: the first call for k = 1, the last
    // one counted for k = total.
    for (int k = 1; k <= total->load(); ++k) {
        SCOPED_TRACE(k);
        removeServices();
        installWrongServices();
        installDependants();
        int first = -1;
        {
            // A fresh counter makes k count from this run's first call. Leaving the block restores
            // the normal calls before the second run.
            const ScopedCalls failing(failingCalls(real, std::make_shared<std::atomic<int>>(0), k));
            DialogWatcher watcher;
            first = runEntry(installation());
        }
        ++firstResults[first];
        // A result of 2 means the repair coped with the failed call, so the state must already be
        // right. After 0 or 1 a second run has to finish the work.
        if (first != 2) {
            DialogWatcher watcher;
            EXPECT_EQ(runEntry(installation()), 2);
            EXPECT_FALSE(watcher.cancelled);
        }
        EXPECT_EQ(serviceState(), repairedState());
    }
    // Failures of the check's reads and of the repair's steps were both met.
    EXPECT_GT(firstResults.value(1), 0);
    // A result that never occurred reads as 0 from the map, so this also fails if no run ended
    // with the dialog open.
    EXPECT_GT(firstResults.value(0), 10);
}

// A dependant that ignores SIGTERM does not stop within the tries: the run fails with the
// dialog open, keeps what it did, and once the service has ended the next run finishes.
TEST_F(RepairTest, ADependantThatDoesNotStopFailsTheRunAndTheRerunFinishes)
{
    installWrongServices();
    installDependants("#!/bin/sh\ntrap '' TERM\nwhile :; do sleep 1; done\n");
    // The service must be running, or there would be nothing that could refuse to stop.
    ASSERT_TRUE(Services::startService(QStringLiteral("CorvellaMailAgent_1")));
    ASSERT_TRUE(Services::getServiceStatus(QStringLiteral("CorvellaMailAgent_1"))
                == std::optional<Services::ZrServiceStatus>(Services::Running));

    // The real stop, with short waits: the platform ends the service with SIGKILL only after 10 s.
    Repair::ServiceCalls calls = Repair::defaultServiceCalls();
    // Only the stop is replaced. It keeps the number of tries but ignores the delay it is given
    // and pauses 50 ms instead.
    calls.stopServiceWithRetries = [](const QString &name, int retries, int) {
        for (int attempt = 0; attempt < retries; ++attempt) {
            if (Services::stopService(name, 200, {}))
                return true;
            QThread::msleep(50);
        }
        return false;
    };
    {
        const ScopedCalls shortStops(calls);
        DialogWatcher watcher(QStringLiteral("repair-failed"));
        EXPECT_EQ(runEntry(installation()), 0);
        EXPECT_TRUE(watcher.cancelled);
        // Taking the last element of an empty list is not allowed, so the test must stop here if
        // no log was kept.
        ASSERT_FALSE(watcher.messages.isEmpty());
        EXPECT_EQ(watcher.messages.last(), QStringLiteral("service NOT stopped \"CorvellaMailAgent_1\""));
        EXPECT_EQ(watcher.levels.last(), Repair::LogModel::error);
        // The new server was registered before the run reached the service that would not stop.
        EXPECT_TRUE(watcher.messages.contains(QStringLiteral("service installed \"%1\"").arg(kServer)));
    }
    // Nothing is rolled back.
    EXPECT_TRUE(bool(Services::getServiceConfig(kServer)));
    EXPECT_TRUE(bool(Services::getServiceConfig(kWrongServer)));
    // The backend was already moved when the mail agent refused, so the next run meets dependants
    // that are only partly converted.
    EXPECT_EQ(Services::getServiceConfig(QStringLiteral("CorvellaBackend_1")).value().dependencies,
              (QStringList{QStringLiteral("CorvellaFulltextSearch_1"), kServer}));

    // The 30 s leave ample room for the forced end after 10 s. Without this wait the next run
    // could meet the same stubborn process.
    ASSERT_TRUE(waitUntil(
        [] {
            return Services::getServiceStatus(QStringLiteral("CorvellaMailAgent_1"))
                   == std::optional<Services::ZrServiceStatus>(Services::Stopped);
        },
        30000));
    // The short stops went out of force with the block above, so this run uses the normal calls.
    DialogWatcher watcher;
    EXPECT_EQ(runEntry(installation()), 2);
    EXPECT_FALSE(watcher.cancelled);
    EXPECT_EQ(serviceState(), repairedState());
}

// The pre-checks call the entry on a thread of their own; the dialog runs on the GUI thread.
TEST_F(RepairTest, TheEntryOnAWorkerThreadShowsTheDialogOnTheGuiThread)
{
    installWrongServices();
    installDependants();
    const ZrInstallationInfo info = installation();
    // Written by the worker and read here, hence atomic. The starting value -1 is none of the
    // entry's results, so a call that never returned is noticed.
    std::atomic<int> result{-1};
    std::unique_ptr<QThread> worker(QThread::create([&] {
        // The lambda refers to locals of this test, so the worker must have ended before they go
        // out of scope.
        result = ZrCheckForFalseFirebirdSuffixErrorOnUpgrade72To73WithGui(nullptr, info, QStringLiteral("7.4"), m_program);
    }));
    // Must be in place before the worker starts, and on this thread, where the dialog appears.
    DialogWatcher watcher;
    worker->start();
    // This wait has to keep handling events: the dialog runs on this thread while the worker waits
    // for its result. Blocking in wait() straight away would leave both threads waiting for each
    // other.
    ZrTest::waitUntil([&] { return worker->isFinished(); }, 60000);
    ASSERT_TRUE(worker->wait(10000));
    // The entry was called directly and not through runEntry, so the leftovers are cleared here.
    settle();
    EXPECT_EQ(result.load(), 2);
    EXPECT_TRUE(watcher.shown);
    EXPECT_EQ(serviceState(), repairedState());
}
