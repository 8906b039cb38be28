/*
 * Runs ZrCheckSelection against server installations built in a sandbox and pins down the signal
 * and the text each run ends with. The fixture's check() loads the chosen installation into the
 * settings, starts the check and condenses its four signals into one Outcome, which the tests
 * compare together with the values left in ZrSettings. Services and folders have to be in place
 * before check() is called, because the check looks for both. The install log belongs to the
 * fixture and not to the single run, so what one run or a test puts into it is still there for the
 * next run.
 */
#include "ZrCheckSelection.h"

#include "ZrChooserTestSupport.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

using Setup::ZrSettings;
using namespace ZrChooserTest;

// Compared in full with the text of the signal, so any change to the wording or to the blank line
// in the message has to be made here as well.
const char kModified[] = "The selected installation was manually changed after the installation and is not in a "
                         "defined state. The automatic installation with this assistent can not be performed.\n\n"
                         "Would you like to setup the paths manually?";

// The one signal a run ended with: its name and its text (empty for finished and failed).
struct Outcome
{
    // Holds "none" when a run sent none of the four signals, so that such a run fails the test's
    // comparison by name.
    QString signal;
    QString text;
};

// GoogleTest finds this overload through argument-dependent lookup, so it has to stay in the
// namespace of Outcome.
void PrintTo(const Outcome &outcome, std::ostream *out)
{
    *out << outcome.signal.toStdString() << ": " << outcome.text.toStdString();
}

class CheckSelectionTest : public ServerInstallationTest
{
protected:
    // Chooses the installation as the chooser page does and runs one check.
    // beforeStart runs between the choice and the check.
    Outcome check(ZrSettings &settings, const Installation &installation, bool skipInstallLog = false,
                  const std::function<void()> &beforeStart = {})
    {
        // The record is put together from the Installation and not looked up in the uninstall
        // entries, so a test can still choose an installation whose entry it has deleted.
        settings.loadWorkstationIni(
            record(installation.displayName, programPath(installation.displayName), installation.displayVersion));
        // A test that removes folders does it here, after loadWorkstationIni() has seen the
        // installation intact. An empty function has to be skipped, since calling it would throw
        // std::bad_function_call.
        if (beforeStart)
            beforeStart();
        ZrCheckSelection check(&settings, &m_log);
        check.setSkipInstallLog(skipInstallLog);
        // The spies have to be connected before start(). Their counts are read straight after it
        // without an event loop, so the check must send its signal before start() returns.
        QSignalSpy critical(&check, &ZrCheckSelection::emitCriticalError);
        QSignalSpy modified(&check, &ZrCheckSelection::modifiedInstallation);
        QSignalSpy finished(&check, &ZrCheckSelection::finished);
        QSignalSpy failed(&check, &ZrCheckSelection::failed);
        check.start();
        // The sum rejects a silent run as well as one that reports twice, for instance failed
        // followed by finished. As an EXPECT it lets the function go on, so the caller still gets
        // an Outcome.
        EXPECT_EQ(critical.size() + modified.size() + finished.size() + failed.size(), 1);
        if (!critical.isEmpty()) {
            EXPECT_EQ(critical.first().at(1).toInt(), 0x400);
            return {"emitCriticalError", critical.first().at(0).toString()};
        }
        if (!modified.isEmpty())
            return {"modifiedInstallation", modified.first().at(0).toString()};
        if (!finished.isEmpty()) {
            // The signal alone is not enough for a pass: its argument has to be true too.
            EXPECT_TRUE(finished.first().at(0).toBool());
            return {"finished", {}};
        }
        return {failed.isEmpty() ? "none" : "failed", {}};
    }

    // Each check gets a pointer to this log, so it has to outlive them. Values from an earlier
    // check() in the same test remain in it, which the test with paths set by hand depends on.
    ZrInstallLog m_log{QString()};
};

} // namespace

TEST_F(CheckSelectionTest, PassingUpdateTakesTheRecordedValuesOver)
{
    Installation installation;
    installation.displayName = QStringLiteral("Corvella Roradi-2");
    installation.suffix = QStringLiteral("2");
    installation.firebirdInstanceName = QStringLiteral("CorvellaRoradi-2");
    makeInstallation(installation);
    QStringList services = productServices();
    // The service is not registered, yet makeInstallation() still names it in the log, because
    // writeInstallLog() goes by the full service list unless told otherwise.
    services.removeAll(QStringLiteral("CorvellaBackend"));
    installServices(services);

    ZrSettings settings(stUpdate);
    // Both start types are preset to something other than the expected result: the backend goes
    // from 3 to 2, the text-control server from 2 to 3. A check that left them alone would fail
    // the expectations below.
    settings.setBackendStartType(3);
    settings.setTextControlServerStartType(2);
    const Outcome outcome = check(settings, installation);
    EXPECT_EQ(outcome.signal, "finished") << outcome.text.toStdString();

    EXPECT_EQ(settings.programPath(), programPath(installation.displayName));
    EXPECT_EQ(settings.appDataPath(), appDataPath(installation.displayName));
    EXPECT_EQ(settings.databasePath(), databasePath(installation.displayName));
    EXPECT_EQ(settings.firebirdPath(), programPath(installation.displayName) + "/Firebird");
    EXPECT_EQ(settings.suffix(), 2);
    EXPECT_EQ(settings.firebirdInstanceName(), "CorvellaRoradi-2");
    EXPECT_EQ(settings.programShareName(), "CorvellaProgram");
    EXPECT_EQ(settings.appDataShareName(), "CorvellaAppData");
    EXPECT_EQ(settings.company(), "Tester Ltd");
    EXPECT_EQ(settings.mailAgentName(), "CorvellaMailAgent");
    EXPECT_EQ(settings.backendTestAgentName(), "CorvellaBackendTest");
    EXPECT_TRUE(settings.demoServerInstalled());
    // The backend named in the log is not installed: automatic start. The text-control server
    // keeps its registered start type.
    EXPECT_EQ(settings.backendStartType(), 2);
    EXPECT_EQ(settings.textControlServerStartType(), 3);
    // An update keeps its number.
    EXPECT_EQ(settings.suffix(), 2);
    // The name arrives in the fixture's own log, which shows that the check fills the object it
    // was handed.
    EXPECT_EQ(m_log.applicationName(), "Corvella Roradi-2");
}

namespace {

class CheckSelectionConsistencyTest : public CheckSelectionTest
{
protected:
    // A manual change to a consistent installation, and whether the check still passes.
    struct ConsistencyCase
    {
        const char *name;
        std::function<void(Installation &)> change; // before the installation is made
        // Handed to check() as beforeStart, so it runs on an installation that is already made and
        // chosen. The display name is what the path helpers need to find its folders.
        std::function<void(const QString &displayName)> after;
        // The service names carry no installation number, so all cases share one set. These are
        // removed before the check and put back at the end of the case.
        QStringList missingServices;
        bool passes;
    };

    // Each case in an installation of its own, next to those of the cases before it.
    void expectOutcomes(const std::vector<ConsistencyCase> &cases)
    {
        installServices(productServices());
        int number = 1;
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            Installation installation;
            installation.displayName = QStringLiteral("Corvella Roradi-%1").arg(number);
            // The name above uses the number before it is raised here, so the first case gets
            // "Corvella Roradi-1" with suffix "1" and the second gets 2 in both places.
            installation.suffix = QString::number(number++);
            // Has to come before makeInstallation(), which writes the changed fields into
            // Workstation.ini and the install log.
            if (c.change)
                c.change(installation);
            makeInstallation(installation);
            for (const QString &name : c.missingServices)
                ASSERT_TRUE(ZrServiceUtilities::uninstallService(name));

            ZrSettings settings(stUpdate);
            const Outcome outcome = check(settings, installation, false, [&] {
                if (c.after)
                    c.after(installation.displayName);
            });
            if (c.passes) {
                EXPECT_EQ(outcome.signal, "finished") << outcome.text.toStdString();
            } else {
                EXPECT_EQ(outcome.signal, "modifiedInstallation");
                EXPECT_EQ(outcome.text, kModified);
            }
            // Without this the next case would start with services missing and could fail for the
            // wrong reason. An empty list installs nothing.
            installServices(c.missingServices);
        }
    }
};

} // namespace

TEST_F(CheckSelectionConsistencyTest, FolderChangesAreFound)
{
    // The first case is the control: the same installation passes when untouched, so the failures
    // after it come from the change alone. In the second, Workstation.ini names Data/Data1.fdb but
    // Files/Files.fdb, two directories where one is expected. An ASSERT inside a lambda leaves
    // only the lambda, and the check still runs.
    expectOutcomes({
        {"consistent", {}, {}, {}, true},
        {"files database in another directory", [](Installation &i) { i.filesDirectory = "Files"; }, {}, {}, false},
        {"no Program folder",
         {},
         [this](const QString &name) { ASSERT_TRUE(QDir(programPath(name) + "/Program").removeRecursively()); },
         {},
         false},
        {"no AppData folder",
         {},
         [this](const QString &name) { ASSERT_TRUE(QDir(appDataPath(name)).removeRecursively()); },
         {},
         false},
        {"no Workstation.ini",
         {},
         [this](const QString &name) { ASSERT_TRUE(QFile::remove(programPath(name) + "/Workstation.ini")); },
         {},
         false},
    });
}

TEST_F(CheckSelectionConsistencyTest, MissingServicesAreFound)
{
    // The find server, its test variant, the mail agent and the text-control server are each
    // required. Of the mobile agent and the two backends it is enough that some remain: with the
    // mobile agent and the test backend gone, CorvellaBackend still carries the case, and only the
    // loss of all three is reported.
    expectOutcomes({
        {"find server missing", {}, {}, {"CorvellaFulltextSearch"}, false},
        {"find server test variant missing", {}, {}, {"CorvellaFulltextSearchTest"}, false},
        {"mail agent missing", {}, {}, {"CorvellaMailAgent"}, false},
        {"text-control server missing", {}, {}, {"CorvellaTextControlServer"}, false},
        {"backend test variant missing beside the mobile agent", {}, {}, {"CorvellaBackendTest"}, true},
        {"mobile agent missing beside the backend", {}, {}, {"CorvellaMobileAgent", "CorvellaBackendTest"}, true},
        {"mobile agent and both backends missing",
         {},
         {},
         {"CorvellaMobileAgent", "CorvellaBackend", "CorvellaBackendTest"},
         false},
    });
}

TEST_F(CheckSelectionTest, VersionTestsOfUpdateAndUpgrade)
{
    installServices(productServices());
    const struct
    {
        ZrSetupType type;
        const char *programVersion; // null: the program has no version information
        const char *signal;
        const char *text;
    } cases[] = {
        {stUpdate, "7.4.0.9", "finished", ""},
        {stUpdate, "7.4.5.1", "finished", ""},
        {stUpdate, "7.4.0.10", "emitCriticalError",
         "The installed version is newer than this update.\nInstalled Version: 7.4.0.10\nUpdate Version: 7.4.0.9\n"
         "To update the installed Version you need a newer version."},
        {stUpdate, "7.3.0.88", "emitCriticalError",
         "The installed version is different from the update version.\nInstalled Version: 7.3\nUpdate Version: "
         "7.4\nOnly matching versions can be updated."},
        {stUpdate, nullptr, "emitCriticalError", "Failed to get Version Information."},
        {stUpgrade, "7.3.0.88", "finished", ""},
        {stUpgrade, "7.2.0.80", "finished", ""},
        {stUpgrade, nullptr, "emitCriticalError", "Failed to get Version Information."},
        {stUpgrade, "7.4.0.9", "emitCriticalError",
         "The installed version 7.4 is the version of this setup. Please use the update instead."},
    };
    int number = 1;
    for (const auto &c : cases) {
        // A std::string must not be built from a null pointer, so the cases without version
        // information are traced as "none".
        SCOPED_TRACE(std::string(c.programVersion ? c.programVersion : "none") + (c.type == stUpdate ? " update" : " upgrade"));
        Installation installation;
        installation.displayName = QStringLiteral("Corvella Roradi-%1").arg(number);
        installation.suffix = QString::number(number++);
        installation.programVersion = c.programVersion;
        if (c.type == stUpgrade && c.programVersion)
            installation.displayVersion = QString::fromLatin1(c.programVersion).left(3);
        makeInstallation(installation);
        ZrSettings settings(c.type);
        const Outcome outcome = check(settings, installation);
        EXPECT_EQ(outcome.signal, c.signal);
        EXPECT_EQ(outcome.text, c.text);
    }
}

TEST_F(CheckSelectionTest, UpgradeTakesTheFirstNumberNoOtherInstallationUses)
{
    installServices(productServices());
    Installation installation;
    installation.displayName = QStringLiteral("Corvella Roradi-1");
    installation.suffix = QStringLiteral("1");
    installation.programVersion = "7.3.0.88";
    installation.displayVersion = QStringLiteral("7.3");
    installation.firebirdInstanceName = QStringLiteral("CorvellaRoradi-1");
    makeInstallation(installation);
    // The installation's other name form does not count either.
    ZrWorkstationPagesTest::writeEntry(QStringLiteral("CorvellaRoradi.org-1"), {{"DisplayName", "old key"}});

    {
        // Settings of its own for this run, so that the second run cannot simply keep the number
        // found here.
        ZrSettings settings(stUpgrade);
        const Outcome outcome = check(settings, installation);
        EXPECT_EQ(outcome.signal, "finished") << outcome.text.toStdString();
        EXPECT_EQ(settings.suffix(), 1);
        // The lower bound moves with the number: 15741 for number 1 here, 15743 for number 3
        // below. The test port has to lie above the normal one.
        EXPECT_GE(settings.findServerPort(), 15741);
        EXPECT_GT(settings.findServerTestPort(), settings.findServerPort());
    }

    // Another installation with number 1 (in a form of its own) and one with 2.
    ZrWorkstationPagesTest::writeEntry(QStringLiteral("CorvellaRoradi.org-01"), {{"DisplayName", "other"}});
    // Now 1 is taken by "CorvellaRoradi.org-01", whose leading zero does not hide the number, and
    // 2 by this entry, which leaves 3 as the first free one.
    ZrWorkstationPagesTest::writeEntry(QStringLiteral("Corvella Roradi-2"), {{"DisplayName", "Corvella Roradi-2"}});
    ZrSettings settings(stUpgrade);
    const Outcome outcome = check(settings, installation);
    EXPECT_EQ(outcome.signal, "finished") << outcome.text.toStdString();
    EXPECT_EQ(settings.suffix(), 3);
    // The ports follow the new number; the instance name stays the registered one.
    EXPECT_GE(settings.findServerPort(), 15743);
    EXPECT_GT(settings.findServerTestPort(), settings.findServerPort());
    EXPECT_EQ(settings.firebirdInstanceName(), "CorvellaRoradi-1");
}

TEST_F(CheckSelectionTest, RecordedFirebirdInstanceNameHolds)
{
    installServices(productServices());
    // A recorded name is expected back exactly as it stands, even "RoradiServer", which does not
    // follow the pattern of product name and number, and "CorvellaRoradi-0", which keeps its zero.
    const struct
    {
        int number;
        const char *recorded;
        const char *expected;
    } cases[] = {
        {0, "CorvellaRoradi", "CorvellaRoradi"}, {0, "CorvellaRoradi-0", "CorvellaRoradi-0"},
        {0, "", "CorvellaRoradi"},               {3, "", "CorvellaRoradi-3"},
        {2, "CorvellaRoradi-2", "CorvellaRoradi-2"}, {1, "RoradiServer", "RoradiServer"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.recorded);
        Installation installation;
        // Number 0 is the installation without a number in its name. Its cases share one display
        // name, so each writes its instance name over the entry of the one before.
        installation.displayName = c.number == 0 ? QStringLiteral("Corvella Roradi") : QStringLiteral("Corvella Roradi-%1").arg(c.number);
        installation.suffix = QString::number(c.number);
        installation.firebirdInstanceName = QString::fromLatin1(c.recorded);
        makeInstallation(installation);
        ZrSettings settings(stUpdate);
        EXPECT_EQ(check(settings, installation).signal, "finished");
        EXPECT_EQ(settings.firebirdInstanceName(), c.expected);
    }
}

TEST_F(CheckSelectionTest, InstallLogFromTheRegistryUnlessThePathsWereSetByHand)
{
    installServices(productServices());
    Installation installation;
    makeInstallation(installation);
    ZrSettings settings(stUpdate);
    // Shows that the installation passes as made, and fills m_log with its values. The next run
    // relies on these, since only the AppData path is replaced by hand.
    ASSERT_EQ(check(settings, installation).signal, "finished");

    ZrRegistryStore::deleteTree(ZrRegistryStore::LocalMachine, ZrWorkstationPagesTest::uninstallKey() + installation.displayName);
    // The entry is gone. Paths set by hand: the log in memory is used as the dialog left it.
    const QString moved = root("moved-appdata");
    // The folder has to exist, because a missing AppData folder alone ends the check with
    // modifiedInstallation.
    ASSERT_TRUE(QDir().mkpath(moved));
    m_log.setAppDataPath(moved);
    ZrSettings byHand(stUpdate);
    // Fresh settings and no registry entry: the moved path can reach byHand only through m_log.
    EXPECT_EQ(check(byHand, installation, true).signal, "finished");
    EXPECT_EQ(byHand.appDataPath(), moved);

    // Otherwise the registry read fails.
    ZrSettings again(stUpdate);
    // m_log still holds the values that have just passed, so the error also shows that the check
    // does not fall back on them when it was not told to skip the registry.
    const Outcome unread = check(again, installation);
    EXPECT_EQ(unread.signal, "emitCriticalError");
    EXPECT_EQ(unread.text, "Could not read from installation log!");

}
