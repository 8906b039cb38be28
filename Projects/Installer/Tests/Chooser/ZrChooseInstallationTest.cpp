/*
 * Takes the ZrChooseInstallation page through the calls a wizard makes: show it, call
 * saveSettings(), then wait for triggerNextPage or a message box. With an installation to choose,
 * saveSettings() returns false and starts a check that reports later; after a pass the page asks
 * to move on, and the next saveSettings() returns true. Boxes and dialogs are modal, so a
 * ModalDriver holding the answers has to exist before the step that opens them. The last test
 * covers how the logging folder is picked. That folder is static state, so the tests that set it
 * clear it again.
 */
#include "ZrChooseInstallation.h"

#include "ZrChooserTestSupport.h"
#include "ZrInstallDirectoriesWin.h"
#include "ZrLabel.h"
#include "ZrLineEdit.h"
#include "ZrListView.h"

#include <ZrTestSupport.h>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <chrono>
#include <filesystem>

#include <unistd.h>

namespace {

using Setup::ZrSettings;
using namespace ZrChooserTest;

// The check reports from another thread, so its result cannot be read straight after
// saveSettings(). Callers assert the returned value, which turns a check that stays silent for
// 60000 ms into a failure and not a hang.
bool waitFor(const std::function<bool()> &done, int ms = 60000)
{
    return ZrTest::waitUntil(done, ms);
}

class ChooseInstallationPageTest : public ServerInstallationTest
{
protected:
    // The pages get a pointer to this log. As a fixture member it outlives them, since they are
    // local to the test bodies.
    ZrInstallLog m_log{QString()};
};

} // namespace

TEST_F(ChooseInstallationPageTest, WithoutInstallationsNextStaysDisabled)
{
    ZrSettings settings(stUpdate);
    ZrChooseInstallation page(true, &settings, ZrPageTest::wizardTexts(), &m_log, "Choise", "Choise");
    QSignalSpy next(&page, &ZrBasePage::changeNextButton);
    page.showPage();
    // Has to be an ASSERT, because last() on an empty spy is undefined. The same holds for the
    // size checks before seen[0].
    ASSERT_FALSE(next.isEmpty());
    EXPECT_FALSE(next.last().at(0).toBool());
    // Only direct children are searched, so a label nested inside another widget of the page
    // cannot be found in its place.
    EXPECT_EQ(page.findChild<ZrLabel *>(QString(), Qt::FindDirectChildrenOnly)->text(),
              "Please choose the installation which you want to update.");

    // No record: a box, the page usable again, nothing stored.
    QList<ZrToolsTest::SeenBox> seen;
    // The box opens inside saveSettings() and blocks it, so the driver that answers it has to be
    // set up first.
    ZrTest::ModalDriver driver(ZrToolsTest::answerBoxes({QMessageBox::Ok}, seen));
    EXPECT_FALSE(page.saveSettings());
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].text, "The required information could not be found for the selected installation.");
    EXPECT_TRUE(next.last().at(0).toBool());
    EXPECT_TRUE(settings.selectedInstallation().displayName.isEmpty());

    ZrSettings upgrade(stUpgrade);
    ZrChooseInstallation upgradePage(true, &upgrade, ZrPageTest::wizardTexts(), &m_log, "Choise", "Choise");
    EXPECT_TRUE(upgradePage.findChild<ZrLabel *>(QString(), Qt::FindDirectChildrenOnly)->text().isEmpty());
}

TEST_F(ChooseInstallationPageTest, CheckPassesOnItsThreadAndTheWizardMovesOn)
{
    installServices(productServices());
    Installation installation;
    makeInstallation(installation);
    ZrSettings settings(stUpdate);
    // The test never picks an entry itself, so it depends on there being exactly one that the page
    // can have chosen.
    ASSERT_EQ(settings.installations().size(), 1);
    ZrChooseInstallation page(true, &settings, ZrPageTest::wizardTexts(), &m_log, "Choise", "Choise");
    QSignalSpy moveOn(&page, &ZrBasePage::triggerNextPage);
    QSignalSpy next(&page, &ZrBasePage::changeNextButton);
    page.showPage();
    screenshot(page, QStringLiteral("choose-installation-update"));
    // Next comes on with an installation to choose, whatever the page before left it at.
    ASSERT_FALSE(next.isEmpty());
    EXPECT_TRUE(next.last().at(0).toBool());

    // False keeps the wizard on the page while the check runs. The list is disabled meanwhile, so
    // the choice cannot change under the running check.
    EXPECT_FALSE(page.saveSettings());
    EXPECT_FALSE(page.findChild<ZrListView *>()->isEnabled());
    ASSERT_TRUE(waitFor([&] { return moveOn.size() == 1; }));
    EXPECT_EQ(settings.selectedInstallation().displayName, "Corvella Roradi");
    EXPECT_EQ(settings.appDataPath(), appDataPath(installation.displayName));
    // The wizard asks again: no new check.
    EXPECT_TRUE(page.saveSettings());
    EXPECT_TRUE(page.saveSettings());
    // Delivers events still waiting, so that a second triggerNextPage would be counted before the
    // comparison.
    QApplication::processEvents();
    EXPECT_EQ(moveOn.size(), 1);
}

TEST_F(ChooseInstallationPageTest, FailedTestsShowBoxesAndThePageStays)
{
    installServices(productServices());
    Installation installation;
    installation.programVersion = "7.4.0.10";
    makeInstallation(installation);
    ZrSettings settings(stUpdate);
    ZrChooseInstallation page(true, &settings, ZrPageTest::wizardTexts(), &m_log, "Choise", "Choise");
    QSignalSpy next(&page, &ZrBasePage::changeNextButton);
    QSignalSpy moveOn(&page, &ZrBasePage::triggerNextPage);
    page.showPage();
    {
        QList<ZrToolsTest::SeenBox> seen;
        ZrTest::ModalDriver driver(ZrToolsTest::answerBoxes({QMessageBox::Ok}, seen));
        EXPECT_FALSE(page.saveSettings());
        ASSERT_TRUE(waitFor([&] { return seen.size() == 1; }));
        EXPECT_TRUE(seen[0].text.startsWith("The installed version is newer than this update."));
    }
    EXPECT_TRUE(next.last().at(0).toBool());
    EXPECT_TRUE(page.findChild<ZrListView *>()->isEnabled());
    EXPECT_EQ(moveOn.size(), 0);

    // A failed repair names the installer's log files.
    QTemporaryDir logs;
    for (const char *name : {"installer.log", "repair.log", "notes.txt"})
        ZrWorkstationPagesTest::writeFile(logs.filePath(name), "log");
    // Two of the three files end in .log, and only these are expected in the box; notes.txt shows
    // that the folder is not listed as a whole.
    ZrChooseInstallation::setLoggingDirectory(logs.path());
    QList<ZrToolsTest::SeenBox> seen;
    ZrTest::ModalDriver driver(ZrToolsTest::answerBoxes({QMessageBox::Ok}, seen));
    // The slot is looked up by name at run time, so renaming it would still compile. Queued, it
    // runs only once waitFor() handles events, and the box does not block this line.
    QMetaObject::invokeMethod(&page, "failedCheck", Qt::QueuedConnection);
    ASSERT_TRUE(waitFor([&] { return seen.size() == 1; }));
    ZrChooseInstallation::setLoggingDirectory(QString());
    const QString text = seen[0].text;
    EXPECT_TRUE(text.startsWith("automatic repair failed: please contact our <a href=\"https://")) << text.toStdString();
    EXPECT_TRUE(text.contains(logs.filePath("installer.log")));
    EXPECT_TRUE(text.contains(logs.filePath("repair.log")));
    EXPECT_FALSE(text.contains("notes.txt"));
    EXPECT_EQ(moveOn.size(), 0);
}

TEST_F(ChooseInstallationPageTest, ModifiedInstallationAsksForThePathsAndChecksAgain)
{
    installServices(productServices());
    Installation installation;
    makeInstallation(installation);
    // The uninstall entry still names this folder, so the check finds a difference between log and
    // disk and asks for the paths.
    ASSERT_TRUE(QDir(appDataPath(installation.displayName)).removeRecursively());
    ZrSettings settings(stUpdate);
    ZrChooseInstallation page(true, &settings, ZrPageTest::wizardTexts(), &m_log, "Choise", "Choise");
    QSignalSpy moveOn(&page, &ZrBasePage::triggerNextPage);
    page.showPage();

    // No: the page stays, usable. Next again at once checks again each time (the check before
    // may still be taking leave of its thread).
    for (int round = 0; round < 5; ++round) {
        QList<ZrToolsTest::SeenBox> seen;
        // A new driver and list for each round: one prepared answer, one box expected. A second
        // box in a round would break the count.
        ZrTest::ModalDriver driver(ZrToolsTest::answerBoxes({QMessageBox::No}, seen));
        EXPECT_FALSE(page.saveSettings());
        ASSERT_TRUE(waitFor([&] { return seen.size() == 1; })) << "round " << round;
        EXPECT_TRUE(seen[0].text.startsWith("The selected installation was manually changed"));
    }
    QApplication::processEvents();
    EXPECT_TRUE(page.findChild<ZrListView *>()->isEnabled());
    EXPECT_EQ(moveOn.size(), 0);

    // Yes: the directories dialog; the user points AppData at a folder that exists. The next
    // check uses the log as the dialog left it, without the registry.
    const QString moved = root("moved-appdata");
    ASSERT_TRUE(QDir().mkpath(moved));
    bool dialogSeen = false;
    QList<ZrToolsTest::SeenBox> seen;
    // The steps follow the order of the modals: Yes to the question, then the dialog. The two Ok
    // answers added afterwards are spare. They would close and record an unexpected box, which the
    // count of 1 at the end then reports.
    QList<ZrTest::ModalDriver::Step> steps{
        ZrToolsTest::answerBox(QMessageBox::Yes, seen),
        ZrTest::ModalDriver::Step(
            [&](QWidget *modal) {
                auto *dialog = qobject_cast<ZrInstallDirectoriesWin *>(modal);
                // False tells the driver that this modal is not the one the step is meant for.
                // Without the test, the null pointer from the failed cast would be used below.
                if (!dialog)
                    return false;
                dialogSeen = true;
                dialog->field(ZrInstallDirectoriesWin::AppDataPath)->setText(moved);
                dialog->saveAndExit();
                return true;
            },
            QStringLiteral("the directories dialog"))};
    steps += ZrToolsTest::answerBoxes({QMessageBox::Ok, QMessageBox::Ok}, seen);
    ZrTest::ModalDriver driver(steps);
    EXPECT_FALSE(page.saveSettings());
    // This first triggerNextPage follows the dialog and not a passed check. The saveSettings()
    // after it still returns false and starts the check, whose pass gives the second signal; only
    // then does saveSettings() return true.
    ASSERT_TRUE(waitFor([&] { return moveOn.size() == 1; }));
    EXPECT_TRUE(dialogSeen);
    // With the entry gone, a check that read the registry would end with a critical error, so the
    // pass shows that the log from the dialog was used.
    ZrRegistryStore::deleteTree(ZrRegistryStore::LocalMachine,
                                ZrWorkstationPagesTest::uninstallKey() + installation.displayName);
    EXPECT_FALSE(page.saveSettings());
    ASSERT_TRUE(waitFor([&] { return moveOn.size() == 2; })) << seen.size();
    EXPECT_EQ(seen.size(), 1);
    EXPECT_EQ(settings.appDataPath(), moved);
    EXPECT_TRUE(page.saveSettings());
}

// Without the folder of this process, the newest logging folder that is this user's own and
// closed to others: anyone may make a folder of that name in the temporary folder.
TEST(ZrChooseInstallationLogging, OnlyAPrivateFolderOfThisUserNamesTheLogFiles)
{
    QTemporaryDir temp;
    const ZrTest::ScopedEnvironment tmpdir("TMPDIR", QFile::encodeName(temp.path()));
    // Makes sure the changed TMPDIR is in effect. Otherwise the search would run over the
    // machine's real temporary folder and find whatever lies there.
    ASSERT_EQ(QDir::tempPath(), temp.path());
    ZrChooseInstallation::setLoggingDirectory(QString());
    EXPECT_TRUE(ZrChooseInstallation::loggingDirectory().isEmpty());

    // The older a folder, the less its claim.
    int age = 600;
    const auto makeFolder = [&](const QString &path, QFile::Permissions permissions) {
        EXPECT_TRUE(QDir().mkpath(path)) << path.toStdString();
        EXPECT_TRUE(QFile::setPermissions(path, permissions)) << path.toStdString();
        std::filesystem::last_write_time(QFile::encodeName(path).toStdString(),
                                         std::filesystem::file_time_type::clock::now() - std::chrono::seconds(age));
        age -= 100;
        return path;
    };
    const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const QString own = makeFolder(temp.filePath("Corvella_logging_own"), owner);
    makeFolder(temp.filePath("Corvella_logging_open"), owner | QFile::ReadOther | QFile::ExeOther);
    // Only root may give a folder to another user, so this case is left out in an ordinary run and
    // the link's target is then 400 seconds old and not 300.
    if (::geteuid() == 0) {
        const QString other = makeFolder(temp.filePath("Corvella_logging_other"), owner);
        ASSERT_EQ(::chown(QFile::encodeName(other).constData(), 65534, 65534), 0);
    }
    // The target is private and owned by this user, but its own name does not match. Only the link
    // has a matching name, and a link must not count as a folder.
    ASSERT_TRUE(QFile::link(makeFolder(temp.filePath("elsewhere"), owner), temp.filePath("Corvella_logging_link")));
    EXPECT_EQ(ZrChooseInstallation::loggingDirectory(), own);

    // The folder of this process wins.
    ZrChooseInstallation::setLoggingDirectory(temp.filePath("mine"));
    EXPECT_EQ(ZrChooseInstallation::loggingDirectory(), temp.filePath("mine"));
    ZrChooseInstallation::setLoggingDirectory(QString());
}
