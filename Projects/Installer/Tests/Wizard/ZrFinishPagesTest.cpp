/*
 * Drives the finish page and the confirm page with hand-filled settings and checks what they show,
 * signal and write back. The settings object is the shared state: a test fills it before it builds
 * the page, and the page reaches the wizard through the settings' signals, which the tests record.
 * The finish page opens modal boxes from within showPage(), so a ModalDriver has to exist before
 * that call to answer them. The confirm page builds its summary from the settings on showPage(),
 * so a change made later shows only after the next call.
 */
#include "ZrCommandWindow.h"
#include "ZrConfirmPage.h"
#include "ZrFinishPage.h"
#include "ZrPageTestSupport.h"
#include "ZrWizardTestSupport.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTextEdit>

using namespace ZrPageTest;
using Setup::ZrSettings;
using ZrTest::ModalDriver;

namespace {

// Adds nothing to PageTest; it only gives the tests of these two pages a suite name of their own.
class ZrFinishPagesTest : public PageTest
{
};

} // namespace

TEST_F(ZrFinishPagesTest, FinishPageViewsSuggestionsAndStartBox)
{
    // Whether the program folder exists decides what the antivirus box recommends. For an existing
    // opt/Corvella/Program the expected entry is its parent, opt/Corvella, while the missing
    // /nonexistent/Corvella/Program is expected unshortened. The data folder exists in every row,
    // so it is always expected as its parent.
    const QString existing = root("opt/Corvella/Program");
    const QString existingData = root("ProgramData/Corvella/Data");
    ASSERT_TRUE(QDir().mkpath(existing));
    ASSERT_TRUE(QDir().mkpath(existingData));
    const QString temp = root("tmp");

    // The information boxes a row can expect. A row lists them in the order in which they must
    // appear, and an empty list means that none may open.
    enum Box { None, Server, Antivirus };
    const struct
    {
        const char *name;
        ZrSetupType type;
        // Not a setting: an aborted run is told to the page by switching it to its view 1.
        bool aborted;
        bool createShares;
        QString programPath;
        QList<Box> boxes;
        QStringList folders; // of the antivirus box
        bool startBoxShown;
        // The words that follow the application name in the page's texts, so "upgrade
        // installation" becomes "Roradi upgrade installation".
        const char *kind;
    } cases[] = {
        {"update aborted", stUpdate, true, true, existing, {}, {}, false, "update installation"},
        {"server with shares", stInstall, false, true, existing, {Server, Antivirus},
         {root("opt/Corvella"), root("ProgramData/Corvella"), temp}, false, "installation"},
        {"server without shares, program folder missing", stInstall, false, false, "/nonexistent/Corvella/Program",
         {Antivirus}, {"/nonexistent/Corvella/Program", root("ProgramData/Corvella"), temp}, true, "installation"},
        {"upgrade with shares", stUpgrade, false, true, existing, {Server, Antivirus},
         {root("opt/Corvella"), root("ProgramData/Corvella"), temp}, false, "upgrade installation"},
        {"workstation", stWorkstationsInstall, false, true, existing, {Antivirus},
         {"\\\\server\\CorvellaProgram", "CorvellaAppData", temp, "/home/user/Corvella"}, true,
         "workstation installation"},
        {"uninstall", stUninstall, false, true, existing, {}, {}, false, "deinstallation"},
    };
    for (const auto &c : cases) {
        ZrSettings settings(c.type);
        settings.setApplicationName("Roradi");
        settings.setCreateShares(c.createShares);
        settings.setProgramShareName("CorvellaProgram");
        settings.setAppDataShareName("CorvellaAppData");
        settings.setProgramPath(c.programPath);
        settings.setAppDataPath(existingData);
        settings.setTempFolder(temp);
        settings.setServerShare("\\\\server\\CorvellaProgram");
        settings.setLocalProgramPath("/home/user/Corvella");
        settings.setStartProductOnFinish(true);
        // One warning is on record before the page opens. The report window is then expected in
        // every row, the aborted run and the uninstall included.
        settings.addMessage("recorded earlier", elWarning, nullptr, true);

        // All six signals write into one list, so the comparison below checks their order among
        // each other and not just that each was sent. Booleans and the button type are written as
        // numbers, as in "next 1" or "rename 2".
        QStringList order;
        QObject::connect(&settings, &ZrSettings::setCloseMenuEnabled, [&](bool on) { order << QStringLiteral("closeMenu %1").arg(on); });
        QObject::connect(&settings, &ZrSettings::changeNextEnable, [&](bool on) { order << QStringLiteral("next %1").arg(on); });
        QObject::connect(&settings, &ZrSettings::changeCancelEnable, [&](bool on) { order << QStringLiteral("cancel %1").arg(on); });
        QObject::connect(&settings, &ZrSettings::changeBackEnable, [&](bool on) { order << QStringLiteral("back %1").arg(on); });
        QObject::connect(&settings, &ZrSettings::renameNextButton, [&](NextButtonTyp t) { order << QStringLiteral("rename %1").arg(t); });
        QObject::connect(&settings, &ZrSettings::setConnectButtonToClose, [&] { order << QStringLiteral("close"); });

        ZrFinishPage page(false, &settings, wizardTexts(), nullptr, "Finish", QString());
        // This must come before showPage(), which settles by the current view whether the run
        // counts as finished successfully.
        if (c.aborted)
            page.setCurrentIndex(1);
        bool reportShown = false;
        // The handler sees a modal window first. Returning false leaves the window to the driver,
        // which answers it and records it in boxes(); the report window is answered here and
        // therefore does not count among the boxes compared below.
        ModalDriver driver({[&](QWidget *modal) {
            if (!qobject_cast<ZrCommandWindow *>(modal))
                return false;
            reportShown = true;
            return ZrWizardTest::clickButton(modal, QStringLiteral("No, I wouldn't."));
        }});
        // The page itself has to be shown, because isVisible() on the start box is false as long
        // as a parent is hidden.
        page.show();
        page.showPage();
        EXPECT_TRUE(reportShown) << c.name;
        EXPECT_EQ(order, (QStringList{"closeMenu 0", "next 1", "cancel 0", "back 0", "rename 2", "close"})) << c.name;
        EXPECT_EQ(settings.finishedSuccessfully(), !c.aborted) << c.name;

        // Only the current view is searched. A search over the whole page would also find the
        // labels of the view that is not showing.
        auto *views = page.findChild<QStackedWidget *>();
        const QList<QLabel *> labels = views->currentWidget()->findChildren<QLabel *>();
        // Stops the test here if a label is missing, since both are read by index below.
        ASSERT_EQ(labels.size(), 2);
        const QString fill = QStringLiteral("Roradi ") + QLatin1String(c.kind);
        if (c.aborted) {
            EXPECT_EQ(labels[0]->text(), "<h2>The wizard was canceled</h2>");
            EXPECT_EQ(labels[1]->text(), "The wizard was canceled before the " + fill
                                             + " was finished.\r\nIf you want to install it later, start it again."
                                               "\r\n\r\nClick Close to exit the setup wizard now.");
        } else {
            EXPECT_EQ(labels[0]->text(), "<b>Finishing the " + fill + "</b>") << c.name;
            EXPECT_EQ(labels[1]->text(), "The " + fill + " was successful.\r\n\r\nClick Finish to exit this wizard.");
        }
        auto *startBox = page.findChild<QCheckBox *>();
        EXPECT_EQ(startBox->text(), "&Start Roradi");
        EXPECT_EQ(startBox->isVisible(), c.startBoxShown) << c.name;
        if (c.startBoxShown) {
            EXPECT_TRUE(startBox->isChecked()) << c.name;
        }
        // With shares created, the page has to take back the start choice that was set to true
        // above, both in the box and in the settings. A hidden box that stayed ticked would still
        // start the product.
        if (c.type == stInstall && c.createShares) {
            EXPECT_FALSE(startBox->isChecked());
            EXPECT_FALSE(settings.startProductOnFinish());
        }

        // A wrong count ends the test before the loop uses one index for both lists.
        ASSERT_EQ(driver.boxes().size(), c.boxes.size()) << c.name;
        for (int i = 0; i < c.boxes.size(); ++i) {
            const QString &shown = driver.boxes()[i].text;
            EXPECT_EQ(driver.boxes()[i].icon, QMessageBox::Information);
            // The server box differs between install and upgrade only in its first sentence; both
            // end with the share path, so start and end are compared separately.
            if (c.boxes[i] == Server) {
                EXPECT_TRUE(shown.startsWith(c.type == stInstall ? "The server installation was successfully completed!"
                                                                 : "The server upgrade was successfully completed!"));
                EXPECT_TRUE(shown.endsWith("from the following directory: " + settings.programShareUncPath()))
                    << shown.toStdString();
                // The text above is compared with the settings' own path, so this ties that path
                // to the share name the test set. What stands before the name is left open.
                EXPECT_TRUE(settings.programShareUncPath().endsWith("\\CorvellaProgram"));
            } else {
                // The order of the folders counts: program, data, temp and, on a workstation, the
                // local program path last. The workstation row expects the server share and the
                // bare data share name in place of the first two folders.
                EXPECT_EQ(shown, "For speed optimization, we recommend excluding the following directories from the "
                                 "real-time scan of your antivirus program.<ul><li>"
                                     + c.folders.join("<li>") + "</ul>")
                    << c.name;
            }
        }
        if (c.type == stInstall && !c.aborted)
            screenshot(page, c.createShares ? "FinishWithShares" : "FinishWithoutShares");
        if (c.aborted)
            screenshot(page, "FinishAborted");
    }
}

// Uses the workstation type because the start box is visible there. The setting is left at its
// default, so the box has to begin unticked.
TEST_F(ZrFinishPagesTest, StartBoxWritesTheChoice)
{
    ZrSettings settings(stWorkstationsInstall);
    ZrFinishPage page(false, &settings, wizardTexts(), nullptr, QString(), QString());
    page.show();
    // No handler is needed: no message was recorded, and the single box that showPage() opens is
    // answered by the driver itself.
    ModalDriver driver;
    page.showPage();
    EXPECT_EQ(driver.boxes().size(), 1);
    auto *box = page.findChild<QCheckBox *>();
    ASSERT_TRUE(box->isVisible());
    EXPECT_FALSE(box->isChecked());
    // click() acts like a user's click, and the setting has to follow at once, without leaving the
    // page or saving it.
    box->click();
    EXPECT_TRUE(settings.startProductOnFinish());
    box->click();
    EXPECT_FALSE(settings.startProductOnFinish());
}

TEST_F(ZrFinishPagesTest, ConfirmPageSummarisesTheCurrentSettings)
{
    ZrSettings settings(stInstall);
    settings.setProgramPath(root("opt/Corvella Roradi"));
    // The angle brackets check the escaping. Put into rich text as they are, "<Data>" would be
    // read as a tag and vanish from the plain text compared below.
    settings.setAppDataPath(root("ProgramData/Corvella <Data>"));
    settings.setDatabasePath(root("ProgramData/Corvella/Database"));
    settings.setFindServerPort(3060);
    settings.setFindServerTestPort(3061);
    settings.setInstallFirebird(false);
    ZrConfirmPage page(true, &settings, wizardTexts(), nullptr, "Confirm", QString());
    QList<int> renamed;
    QObject::connect(&settings, &ZrSettings::renameNextButton, [&](NextButtonTyp t) { renamed << t; });
    QSignalSpy next(&settings, SIGNAL(changeNextEnable(bool)));
    page.showPage();
    EXPECT_EQ(renamed, QList<int>{nbInstall});
    // The page renames Next but leaves its enabled state as it found it.
    EXPECT_EQ(next.count(), 0);

    auto *summary = page.findChild<QTextEdit *>();
    EXPECT_TRUE(summary->isReadOnly());
    EXPECT_EQ(summary->focusPolicy(), Qt::NoFocus);
    QStringList lines = summary->toPlainText().split('\n');
    // Empty lines are dropped, so the comparison covers the wording and order of the entries but
    // not the spacing between them.
    lines.removeAll(QString());
    // Headings stand alone, and every other label is followed by its value. Some values are
    // derived: the two ports are joined to "3060 & 3061", and the data share is the data path plus
    // "/AppData".
    const QStringList expected = {
        "Directories",
        "Program:", root("opt/Corvella Roradi"),
        "Program data:", root("ProgramData/Corvella <Data>"),
        "Database:", root("ProgramData/Corvella/Database"),
        "Find Server Port:", "3060 & 3061",
        "Installation settings",
        "Install type:", "Complete",
        "Test data:", "yes",
        "File types:", "Ruv, zrofile:// and erp://",
        "Program share:", root("opt/Corvella Roradi"),
        "Program data share:", root("ProgramData/Corvella <Data>/AppData"),
        "Install Firebird SQL-Server:", "No",
        "Configure Firebird SQL-Server:", "No",
    };
    EXPECT_EQ(lines, expected) << lines.join(" | ").toStdString();
    screenshot(page, "Confirm");

    // Back, another folder, forward again: the summary shows the new one.
    settings.setProgramPath(root("srv/Other"));
    // Changed together with the folder, so that a path and a yes/no entry both have to be read
    // again.
    settings.setInstallFirebird(true);
    page.showPage();
    // The same text widget is read again. The old path must be gone, which shows that the summary
    // was replaced and not extended.
    const QString shown = summary->toPlainText();
    EXPECT_TRUE(shown.contains(root("srv/Other")));
    EXPECT_FALSE(shown.contains(root("opt/Corvella Roradi")));
    EXPECT_TRUE(shown.contains("Install Firebird SQL-Server:\nYes")) << shown.toStdString();
}
