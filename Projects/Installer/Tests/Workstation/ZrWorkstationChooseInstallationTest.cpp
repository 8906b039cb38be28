/*
 * Exercises the wizard page on which an existing workstation is picked for an update or a removal.
 * A test writes uninstall entries into the sandbox, builds the settings and the page on them,
 * shows the page, clicks where there is a choice, and calls saveSettings. The outcome is then read
 * from two places the page writes to: the settings, with setup type, paths and number, and the
 * install log, with application name and registry key. The case of an installation given on the
 * command line runs in a child process with its own application object.
 */
#include "ZrWorkstationChooseInstallation.h"

#include "SetupZrSettings.h"
#include "ZrInstallLog.h"
#include "ZrListView.h"
#include "ZrRadioButton.h"
#include "ZrWorkstationPagesTestSupport.h"
#include "../Wizard/ZrPageTestSupport.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

using Setup::ZrSettings;
using namespace ZrWorkstationPagesTest;

class ChooseInstallationTest : public ZrPageTest::PageTest
{
protected:
    // A workstation installed from the share; its entry carries the share and its folders.
    void writeWorkstation(const QString &key, const QString &displayName)
    {
        writeShare(share());
        writeEntry(key, {{"DisplayName", displayName},
                         {"DisplayVersion", "7.4"},
                         {"InstallLocation", root("programs/" + key)},
                         {"WorkstationLocalPath", root("local/" + key)},
                         {"ServerShare", share()}});
    }
    QString share() const { return root(QStringLiteral("share")); }

    // Finds a button by its exact caption and gives null when there is none. Some tests click the
    // result without a check, so a changed caption has to be changed in them as well.
    static ZrRadioButton *radio(QWidget &page, const char *text)
    {
        for (ZrRadioButton *button : page.findChildren<ZrRadioButton *>())
            if (button->text() == QLatin1String(text))
                return button;
        return nullptr;
    }

    // Shared by the pages of one test. In a loop it still holds the values of the previous pass
    // until saveSettings writes new ones.
    ZrInstallLog m_log{QString()};
};

} // namespace

TEST_F(ChooseInstallationTest, InstallFlowShowsTheListOnlyForAnUpdate)
{
    // Built while the sandbox has no entry, so there is nothing to update and the page is left out
    // of the install flow.
    ZrSettings nothingFound(stWorkstationsInstall);
    EXPECT_FALSE(ZrWorkstationChooseInstallation(&nothingFound, ZrPageTest::wizardTexts(), &m_log).isPageActive(false));

    writeWorkstation("Corvella Roradi-1", "Corvella Roradi-1");
    ZrSettings settings(stWorkstationsInstall);
    ZrWorkstationChooseInstallation page(&settings, ZrPageTest::wizardTexts(), &m_log);
    EXPECT_TRUE(page.isPageActive(false));
    ZrRadioButton *create = radio(page, "New workstation installation");
    ZrRadioButton *update = radio(page, "Update an existing workstation installation");
    auto *list = page.findChild<ZrListView *>();
    ASSERT_TRUE(create && update && list);
    QList<NextButtonTyp> captions;
    QObject::connect(&page, &ZrBasePage::triggerRenameNextButton, [&](NextButtonTyp type) { captions << type; });
    // A child widget counts as visible only while its window is shown. Without this call the
    // checks for a hidden list would pass for the wrong reason.
    page.show();
    page.showPage();
    EXPECT_TRUE(create->isChecked());
    EXPECT_FALSE(list->isVisible());

    update->click();
    EXPECT_TRUE(list->isVisible());
    ASSERT_FALSE(captions.isEmpty());
    EXPECT_EQ(captions.last(), nbUpdate);
    // Choosing the update makes the first row current without a click in the list, so there is a
    // selection to save at once.
    EXPECT_EQ(list->currentIndex().row(), 0);
    screenshot(page, QStringLiteral("workstation-choose-installation-update"));

    // Going back must undo both effects of the other choice: the list disappears and the button
    // gets its normal caption again.
    create->click();
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(captions.last(), nbNext);
    // A new installation changes nothing.
    EXPECT_TRUE(page.saveSettings());
    EXPECT_EQ(settings.setupType(), stWorkstationsInstall);
    EXPECT_FALSE(settings.updateExistingWorkstation());
}

TEST_F(ChooseInstallationTest, UninstallFlowTakesTheCurrentRowWithoutChoice)
{
    ZrSettings nothingFound(stWorkstationUninstall);
    {
        ZrWorkstationChooseInstallation page(&nothingFound, ZrPageTest::wizardTexts(), &m_log);
        QSignalSpy next(&page, &ZrBasePage::changeNextButton);
        page.showPage();
        // Reading the last element of an empty list is not allowed, so the test stops here if no
        // signal came.
        ASSERT_FALSE(next.isEmpty());
        EXPECT_FALSE(next.last().at(0).toBool());
        // With nothing to uninstall, the page both disables the next button and refuses to save.
        EXPECT_FALSE(page.saveSettings());
    }

    writeWorkstation("Corvella Roradi-2", "Corvella Roradi-2");
    ZrSettings settings(stWorkstationUninstall);
    ZrWorkstationChooseInstallation page(&settings, ZrPageTest::wizardTexts(), &m_log);
    EXPECT_TRUE(page.isPageActive(false));
    page.show();
    QSignalSpy next(&page, &ZrBasePage::changeNextButton);
    page.showPage();
    EXPECT_TRUE(next.last().at(0).toBool());
    // The buttons exist in this flow too but stay hidden, because only the list matters for a
    // removal.
    for (ZrRadioButton *button : page.findChildren<ZrRadioButton *>())
        EXPECT_FALSE(button->isVisible());
    EXPECT_TRUE(page.findChild<ZrListView *>()->isVisible());
    screenshot(page, QStringLiteral("workstation-choose-installation-uninstall"));

    ASSERT_TRUE(page.saveSettings());
    EXPECT_EQ(settings.setupType(), stWorkstationUninstall);
    EXPECT_TRUE(settings.updateExistingWorkstation());
    EXPECT_EQ(settings.programPath(), root("programs/Corvella Roradi-2"));
    // The number is the part after the hyphen in "Corvella Roradi-2".
    EXPECT_EQ(settings.suffix(), 2);
    EXPECT_EQ(m_log.applicationName(), "Corvella Roradi-2");
}

TEST_F(ChooseInstallationTest, UpdateTakesTheChosenInstallationOver)
{
    // Each case gives the entry's key and display name, the key the log must have read, and the
    // resulting number. "x-3" gives 3, while "x-y-4" leaves "y-4" after the first hyphen, which is
    // no number, and gives 0. In the last case "-03" already occupies 3 and "-4" occupies 4, so
    // the number moves on to 5.
    const struct
    {
        QString key;
        QString displayName;
        QStringList otherKeys; // entries of servers, not listed
        QString keyRead;
        int number;
    } cases[] = {
        {"Corvella Roradi", "Corvella Roradi", {}, "Corvella Roradi", 0},
        {"Corvella Roradi", "x", {}, "Corvella Roradi", 0},
        // Only the first hyphen counts.
        {"Corvella Roradi", "x-y-4", {}, "Corvella Roradi", 0},
        {"Corvella Roradi-3", "x-3", {}, "Corvella Roradi-3", 3},
        // The entry under the product name comes first; its older twin does not take the number.
        {"Corvella Roradi-3", "Corvella Roradi-3", {"CorvellaRoradi.org-3"}, "Corvella Roradi-3", 3},
        {"CorvellaRoradi.org-3", "Corvella Roradi-3", {}, "CorvellaRoradi.org-3", 3},
        // Another installation's key with the number moves it on.
        {"Corvella Roradi-3", "Corvella Roradi-3", {"Corvella Roradi-03", "Corvella Roradi-4"}, "Corvella Roradi-3", 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.key + " / " + c.displayName).toStdString());
        // The cases share one sandbox, so the old entries are removed first. A leftover would add
        // a row to the list or occupy a number.
        ZrRegistryStore::deleteTree(ZrRegistryStore::LocalMachine, uninstallKey());
        writeWorkstation(c.key, c.displayName);
        for (const QString &other : c.otherKeys)
            writeEntry(other, {{"DisplayName", other + " server"}});
        ZrSettings settings(stWorkstationsInstall);
        ZrWorkstationChooseInstallation page(&settings, ZrPageTest::wizardTexts(), &m_log);
        // Chosen before showPage, unlike in the first test, so the choice also has to survive the
        // page being shown.
        radio(page, "Update an existing workstation installation")->click();
        page.showPage();
        ASSERT_TRUE(page.saveSettings());
        EXPECT_EQ(settings.setupType(), stWorkstationUpdate);
        EXPECT_TRUE(settings.updateExistingWorkstation());
        EXPECT_EQ(settings.serverShare(), share());
        // Both folders follow the key, not the display name; the cases where the name is "x" or
        // "x-3" tell the two apart.
        EXPECT_EQ(settings.workstationLocalPath(), root("local/" + c.key));
        EXPECT_EQ(settings.programPath(), root("programs/" + c.key));
        EXPECT_EQ(settings.appDataShareName(), share() + "/AppData");
        EXPECT_EQ(settings.suffix(), c.number);
        // The key read stays that of the chosen entry even when the number moves on: the last case
        // ends with number 5 but still reads "Corvella Roradi-3".
        EXPECT_EQ(m_log.uninstallRegistryKey(), "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + c.keyRead);
        EXPECT_EQ(m_log.applicationName(), c.displayName);
    }
}

TEST_F(ChooseInstallationTest, VanishedEntryIsReportedAndThePageStays)
{
    writeWorkstation("Corvella Roradi-2", "Corvella Roradi-2");
    ZrSettings settings(stWorkstationsInstall);
    ZrWorkstationChooseInstallation page(&settings, ZrPageTest::wizardTexts(), &m_log);
    radio(page, "Update an existing workstation installation")->click();
    page.showPage();
    // Removed after the settings and the page have picked the entry up, so the row can still be
    // selected although there is nothing behind it any more.
    ZrRegistryStore::deleteTree(ZrRegistryStore::LocalMachine, uninstallKey() + "Corvella Roradi-2");
    QList<ZrToolsTest::SeenBox> seen;
    // The driver must be in place before saveSettings, because the message box is modal and the
    // call does not return until it is answered.
    ZrTest::ModalDriver driver(ZrToolsTest::answerBoxes({QMessageBox::Ok}, seen));
    EXPECT_FALSE(page.saveSettings());
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen.first().text, "Could not read from installation log!");
    // The setup type and the number were already set when reading failed, and they keep their new
    // values.
    EXPECT_EQ(settings.setupType(), stWorkstationUpdate);
    EXPECT_EQ(settings.suffix(), 2);
}

// Started for one given installation the uninstaller needs no choice; the command line is
// the process's, so this runs in a process of its own.
TEST_F(ChooseInstallationTest, UninstallForAGivenInstallationSkipsThePage)
{
    writeWorkstation("Corvella Roradi-2", "Corvella Roradi-2");
    runChildTest("ChooseInstallationChild.GuidSwitch", "ZR_TEST_CHOOSE_INSTALLATION_ROOT", root());
}

TEST(ChooseInstallationChild, GuidSwitch)
{
    const QByteArray root = qgetenv("ZR_TEST_CHOOSE_INSTALLATION_ROOT");
    if (root.isEmpty())
        GTEST_SKIP() << "runs as the child of UninstallForAGivenInstallationSkipsThePage";
    // Qt keeps referring to the argument count and the argument array while the application object
    // lives, so they are static rather than temporary.
    static int argc = 2;
    static char name[] = "WorkstationUninstall";
    static char guid[] = "/GUID=Corvella Roradi-2";
    static char *argv[] = {name, guid, nullptr};
    QApplication application(argc, argv);
    ZrTest::ScopedEnvironment sandbox("ZR_PLATFORM_ROOT", root);
    ZrSettings settings(stWorkstationUninstall);
    ZrInstallLog log{QString()};
    ZrWorkstationChooseInstallation page(&settings, ZrPageTest::wizardTexts(), &log);
    // The installation is still found and listed. The same single entry makes the page active in
    // the uninstall test above, so it is the switch that turns the page off here.
    EXPECT_EQ(settings.installations().size(), 1);
    EXPECT_FALSE(page.isPageActive(false));
}
