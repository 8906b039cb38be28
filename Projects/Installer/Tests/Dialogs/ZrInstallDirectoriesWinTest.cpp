/*
 * Checks the window in which the installer's recorded folders, database, services and shares are
 * corrected. The fixture builds a small installation with shares, services and a configuration
 * file; load() must propose its values, and save() must check them and write them to the install
 * log. Field values, log values and expected values are lists in the order of Win::Row, so they
 * can be compared as a whole and changed by row. The last test runs the real modal dialog, driven
 * by steps that act on the open window.
 */
#include "ZrInstallDirectoriesWin.h"

#include "../Wizard/ZrPageTestSupport.h"
#include "../Wizard/ZrWizardTestSupport.h"
#include "ZrInstallLog.h"
#include "ZrLabel.h"
#include "ZrLineEdit.h"
#include "ZrNetworkShares.h"
#include "ZrServiceUtilities.h"
#include "ZrSystemInfo.h"

#include <QGridLayout>
#include <QTest>

#include <functional>

using Setup::ZrSettings;
using Win = ZrInstallDirectoriesWin;

namespace {

// The install-log values the window writes, in row order.
QStringList logValues(const ZrInstallLog &log)
{
    // The order must match Win::Row: the tests change single entries of the expected lists by row
    // number and compare them with this one.
    return {log.programPath(),      log.appDataPath(),      log.databasePath(),    log.mailAgentName(),
            log.findServerName(),   log.mobileAgentName(),  log.backendAgentName(), log.textControlServerName(),
            log.programShare(),     log.appDataShare()};
}

// A server installation in the sandbox: program and AppData folders with their shares, a
// "Workstation.ini" naming the AppData share and the database, and the suite's services
// registered with their programs.
class ZrInstallDirectoriesWinTest : public ZrPageTest::PageTest
{
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        m_program = root(QStringLiteral("opt/Corvella Roradi"));
        m_appData = root(QStringLiteral("ProgramData/Corvella Roradi/AppData"));
        ASSERT_TRUE(QDir().mkpath(m_program));
        ASSERT_TRUE(QDir().mkpath(m_appData));
        QString name = QStringLiteral("CorvellaRoradi");
        ASSERT_TRUE(CreateNetworkShare(m_program, name, false));
        name = QStringLiteral("CorvellaAppData");
        ASSERT_TRUE(CreateNetworkShare(m_appData, name, false));
        // The file names the AppData folder by its share, "\\computer\share". The window is
        // expected to show the local folder behind it, so the share has to exist before load() is
        // called.
        writeWorkstationIni(QStringLiteral("\\\\%1\\CorvellaAppData").arg(ZrSystemInfo::computerName().value_or("")),
                            QStringLiteral("dbserver:/srv/Corvella/Data/Corvella.fdb"));
        // Pairs a service with the program it runs. The mail agent's name ends in "_2" while its
        // program's does not, so the window can only find it by the program. The backend's program
        // lies in a subfolder, and "Unrelated" runs a program that belongs to none of the fields.
        const std::pair<const char *, const char *> services[] = {
            {"CorvellaFindServer", "/CorvellaFindServer"},
            {"CorvellaMailAgent_2", "/CorvellaMailAgent"},
            {"CorvellaMobileAgent", "/CorvellaMobileAgent"},
            {"CorvellaBackend", "/Backend/CorvellaBackend"},
            {"CorvellaTextControlServer", "/CorvellaTextControlServer"},
            {"Unrelated", "/CorvellaRoradi"},
        };
        // The program's path stands in quotes because its folder name contains a blank.
        for (const auto &[service, program] : services)
            ASSERT_TRUE(ZrServiceUtilities::installService(service, service, ZrServiceUtilities::DemandStart, {},
                                                           QString(), QString(),
                                                           '"' + m_program + QLatin1String(program) + '"', QString()));
        m_settings.setProgramPath(m_program);
    }

    void writeWorkstationIni(const QString &appData, const QString &database)
    {
        // Written anew on each call, with Windows line ends and in Latin-1.
        QFile file(m_program + QStringLiteral("/Workstation.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QStringLiteral("[Directories]\r\nAppData=%1\r\nDocuments=%2\r\n").arg(appData, database).toLatin1());
    }

    // The values a loaded window proposes.
    QStringList loadedValues() const
    {
        // The database appears here in full, as in the configuration file; save() writes a
        // shortened form, so tests of a save replace this entry.
        return {m_program,          m_appData,         "dbserver:/srv/Corvella/Data/Corvella.fdb",
                "CorvellaMailAgent_2", "CorvellaFindServer", "CorvellaMobileAgent",
                "CorvellaBackend",  "CorvellaTextControlServer", "CorvellaRoradi", "CorvellaAppData"};
    }

    static QStringList fieldValues(const Win &window)
    {
        QStringList values;
        for (int row = 0; row < Win::RowCount; ++row)
            values << (window.field(Win::Row(row)) ? window.field(Win::Row(row))->text() : QStringLiteral("<none>"));
        return values;
    }

    ZrSettings m_settings{stUpdate};
    ZrInstallLog m_log{QStringLiteral("test")};
    QString m_program;
    QString m_appData;
};

} // namespace

TEST_F(ZrInstallDirectoriesWinTest, LoadProposesWhatTheMachineSays)
{
    {
        // The inner block destroys this window before the configuration file is removed and a
        // second window is made.
        Win window(nullptr, &m_settings, &m_log, true);
        EXPECT_TRUE(window.load(m_program));
        EXPECT_EQ(fieldValues(window), loadedValues());
        EXPECT_EQ(window.windowTitle(), "Direktories");
        QStringList labels;
        for (ZrLabel *label : window.findChildren<ZrLabel *>())
            labels << label->text();
        EXPECT_EQ(labels, QStringList({"Application path:", "AppData path:", "Database", "MailAgent server:",
                                       "FindEngine server:", "MobileAgent server:", "Backend server:",
                                       "TextControl server:", "Application share:", "AppData share:"}));
        // Only OK and Close can be seen in the tool bar.
        window.show();
        // Lets the window finish showing itself, so that isVisible() and the picture below reflect
        // what a user sees.
        QApplication::processEvents();
        QStringList visibleButtons;
        for (QAbstractButton *button : window.findChildren<QAbstractButton *>())
            if (button->isVisible())
                visibleButtons << button->text();
        EXPECT_EQ(visibleButtons, QStringList({"OK", "Close"}));
        const QString folder = QString::fromUtf8(ZR_SCREENSHOT_DIR) + QStringLiteral("/Dialogs");
        QDir().mkpath(folder);
        EXPECT_TRUE(window.grab().save(folder + QStringLiteral("/InstallDirectories.png")));
    }

    // Without show shares the share rows do not exist; without a readable "Workstation.ini" the
    // AppData and database rows stay empty.
    ASSERT_TRUE(QFile::remove(m_program + QStringLiteral("/Workstation.ini")));
    Win window(nullptr, &m_settings, &m_log, false);
    window.load(m_program);
    QStringList expected = loadedValues();
    // These two values come from the configuration file alone. The services and the program path
    // are still found without it.
    expected[Win::AppDataPath] = expected[Win::Database] = QString();
    expected[Win::ApplicationShare] = expected[Win::AppDataShare] = QStringLiteral("<none>");
    EXPECT_EQ(fieldValues(window), expected);
    // Ten rows less the two for the shares.
    EXPECT_EQ(window.findChildren<ZrLineEdit *>().size(), 8);
}

// A table of single edits to a freshly loaded window. Each case ends either in one warning with
// the log untouched, or in a silent save whose log values are the loaded ones plus the listed
// changes.
TEST_F(ZrInstallDirectoriesWinTest, SaveChecksEveryValueAndWritesOnlyWhenAllPass)
{
    // Each text differs from what the window proposes, so a value written in spite of a failed
    // check would show.
    const QStringList before = {"old program", "old appdata", "old database", "old mail",  "old find",
                                "old mobile",  "old backend", "old text",     "old share", "old appdata share"};
    struct Case
    {
        const char *name;
        bool showShares;
        std::function<void(Win &)> edit;
        QString warning;                          // empty: saved
        std::function<void(QStringList &)> written; // changes to the loaded values
    };
    // Captures the row and the text by value, because the returned function is called long after
    // this one has ended.
    const auto set = [](Win::Row row, const QString &text) {
        return [row, text](Win &window) { window.field(row)->setText(text); };
    };
    const auto expect = [](Win::Row row, const QString &text) {
        return [row, text](QStringList &values) { values[row] = text; };
    };
    // Paths are cleaned and must exist, so an empty path fails, while services, shares and the
    // database may be empty. Service names must match exactly, including letter case and blanks at
    // the end. The database is reduced to its base folder:
    // "dbserver:/srv/Corvella/Data/Corvella.fdb" loses the host, the file and the folder "Data",
    // which leaves "/srv/Corvella". "DataTest" is cut in the same way, but
    // "/srv/other/Corvella.fdb" keeps "other". A "D:" is kept as a drive and not cut as a host,
    // ".FDB" counts like ".fdb", and another ending gives an empty value.
    const Case cases[] = {
        {"as loaded", true, {}, {}, expect(Win::Database, "/srv/Corvella")},
        {"path cleaned", true, set(Win::ApplicationPath, m_program + "//./"), {},
         [](QStringList &values) { values[Win::Database] = "/srv/Corvella"; }},
        {"program missing", true, set(Win::ApplicationPath, m_program + "/missing"),
         "Application path '" + m_program + "/missing' does not exist!", {}},
        {"appdata empty", true, set(Win::AppDataPath, ""), "AppData path '' does not exist!", {}},
        {"service empty", true, set(Win::MailAgent, ""), {},
         [](QStringList &values) {
             values[Win::MailAgent] = "";
             values[Win::Database] = "/srv/Corvella";
         }},
        {"service letter case", true, set(Win::MailAgent, "corvellamailagent_2"),
         "Mail Agent server 'corvellamailagent_2' not installed!", {}},
        {"find server first",
         true,
         [](Win &window) {
             // Both fields are wrong but only one warning is expected: the find server is checked
             // before the mail agent, although its row comes later, and the first failure ends the
             // check.
             window.field(Win::MailAgent)->setText("nope");
             window.field(Win::FindEngine)->setText("CorvellaFindserver");
         },
         "Find server 'CorvellaFindserver' not installed!",
         {}},
        {"mobile", true, set(Win::MobileAgent, "x"), "Mobile Agent server 'x' not installed!", {}},
        {"backend", true, set(Win::Backend, "x"), "Backend Agent server 'x' not installed!", {}},
        {"text control", true, set(Win::TextControl, "Unrelated "), "Text Control server 'Unrelated ' not installed!",
         {}},
        {"other installed service", true, set(Win::TextControl, "Unrelated"), {},
         [](QStringList &values) {
             // A field accepts the name of any installed service, even one that runs a different
             // program.
             values[Win::TextControl] = "Unrelated";
             values[Win::Database] = "/srv/Corvella";
         }},
        {"program share", true, set(Win::ApplicationShare, "Nowhere"), "Application share 'Nowhere' not defined!", {}},
        {"appdata share", true, set(Win::AppDataShare, "Nowhere"), "AppData share 'Nowhere' not defined!", {}},
        {"shares empty", true,
         [](Win &window) {
             // An empty share is not looked up; it is saved as empty.
             window.field(Win::ApplicationShare)->clear();
             window.field(Win::AppDataShare)->clear();
         },
         {},
         [](QStringList &values) {
             values[Win::ApplicationShare] = values[Win::AppDataShare] = "";
             values[Win::Database] = "/srv/Corvella";
         }},
        {"no share rows", false, {}, {},
         [&before](QStringList &values) {
             values[Win::Database] = "/srv/Corvella";
             // Without their rows the shares in the log keep their former values, while the rest
             // is written as usual.
             values[Win::ApplicationShare] = before[Win::ApplicationShare];
             values[Win::AppDataShare] = before[Win::AppDataShare];
         }},
        {"database windows path", true, set(Win::Database, "dbserver:D:\\Corvella\\Data\\Corvella.fdb"), {},
         expect(Win::Database, "D:/Corvella")},
        {"database drive only", true, set(Win::Database, "D:\\Corvella\\DataTest\\Test.FDB"), {},
         expect(Win::Database, "D:/Corvella")},
        {"database local", true, set(Win::Database, "/srv/other/Corvella.fdb"), {}, expect(Win::Database, "/srv/other")},
        {"database no fdb", true, set(Win::Database, "dbserver:/srv/Corvella/Data/Corvella.gdb"), {},
         expect(Win::Database, "")},
        {"database empty", true, set(Win::Database, ""), {}, expect(Win::Database, "")},
    };
    for (const Case &c : cases) {
        // Every case starts from the same log, since a case that saves has overwritten it.
        m_log.setProgramPath(before[0]);
        m_log.setAppDataPath(before[1]);
        m_log.setDatabasePath(before[2]);
        m_log.setMailAgentName(before[3]);
        m_log.setFindServerName(before[4]);
        m_log.setMobileAgentName(before[5]);
        m_log.setBackendAgentName(before[6]);
        m_log.setTextControlServerName(before[7]);
        m_log.setProgramShare(before[8]);
        m_log.setAppDataShare(before[9]);

        Win window(nullptr, &m_settings, &m_log, c.showShares);
        window.load(m_program);
        // The cases "as loaded" and "no share rows" have no edit, and calling an empty
        // std::function would throw.
        if (c.edit)
            c.edit(window);
        QList<ZrToolsTest::SeenBox> seen;
        // Must exist before save() is called: a warning is modal, so save() does not return until
        // the driver has answered it.
        ZrTest::ModalDriver driver(ZrToolsTest::answerBoxes({QMessageBox::Ok}, seen));
        const bool saved = window.save();
        EXPECT_EQ(saved, c.warning.isEmpty()) << c.name;
        if (c.warning.isEmpty()) {
            EXPECT_TRUE(seen.isEmpty()) << c.name;
            QStringList expected = loadedValues();
            if (c.written)
                c.written(expected);
            EXPECT_EQ(logValues(m_log), expected) << c.name;
        } else {
            // Exactly one box, and an ASSERT because its entry is read below.
            ASSERT_EQ(seen.size(), 1) << c.name;
            EXPECT_EQ(seen[0].title, "Installer") << c.name;
            EXPECT_EQ(seen[0].text, c.warning) << c.name;
            EXPECT_EQ(seen[0].buttons, QMessageBox::Ok) << c.name;
            // Nothing at all may be written after a failed check, not even the values that passed
            // before it.
            EXPECT_EQ(logValues(m_log), before) << c.name;
        }
    }
}

TEST_F(ZrInstallDirectoriesWinTest, OnlyOkAfterASuccessfulSaveAcceptsTheWindow)
{
    using ZrTest::ModalDriver;
    // The driver answers the boxes the action opens. The action runs once: a window still open a
    // second later is the same window, which the action did not close.
    const auto onWindow = [](std::function<void(Win &)> action) -> ModalDriver::Step {
        // The flag lives in the returned function, so each step has its own. Returning false
        // leaves a modal window that is not the dialog, such as a warning, to the driver.
        return [action, done = false](QWidget *modal) mutable {
            auto *window = qobject_cast<Win *>(modal);
            if (!window)
                return false;
            if (!done) {
                // Set before the action runs, because the action can open a warning, and the
                // driver may then call this step again from within it.
                done = true;
                action(*window);
            }
            return true;
        };
    };
    const auto click = [](const char *text) {
        return [text](Win &window) { EXPECT_TRUE(ZrWizardTest::clickButton(&window, QLatin1String(text))); };
    };
    const QStringList before = logValues(m_log);
    QWidget parent;
    parent.show();

    {
        ModalDriver driver({onWindow(click("Close"))});
        EXPECT_FALSE(ShowInstallDirectoriesDialog(&parent, &m_settings, &m_log, true));
        EXPECT_TRUE(driver.allStepsDone());
        EXPECT_EQ(logValues(m_log), before);
    }
    {
        // Escape must act like Close: the dialog returns false and the log stays as it was.
        ModalDriver driver({onWindow([](Win &window) { QTest::keyClick(&window, Qt::Key_Escape); })});
        EXPECT_FALSE(ShowInstallDirectoriesDialog(&parent, &m_settings, &m_log, true));
        EXPECT_EQ(logValues(m_log), before);
    }
    {
        // A failing check keeps the window open with the input; Return in a field then acts as OK.
        // The window stays the same one throughout: one step acts on it three times.
        ModalDriver driver({onWindow([&](Win &window) {
            // Clicking OK with "/missing" gives the first warning and Return in the field the
            // second; only the third try, with the real folder, saves and closes the window.
            window.field(Win::AppDataPath)->setText("/missing");
            click("OK")(window);
            EXPECT_EQ(window.field(Win::AppDataPath)->text(), "/missing");
            QTest::keyClick(window.field(Win::AppDataPath), Qt::Key_Return);
            window.field(Win::AppDataPath)->setText(m_appData);
            QTest::keyClick(window.field(Win::AppDataPath), Qt::Key_Return);
        })});
        EXPECT_TRUE(ShowInstallDirectoriesDialog(&parent, &m_settings, &m_log, false));
        EXPECT_TRUE(driver.allStepsDone());
        // One warning for the click and one for the first Return; the last Return adds none.
        ASSERT_EQ(driver.boxes().size(), 2);
        EXPECT_EQ(driver.boxes()[0].text, "AppData path '/missing' does not exist!");
        // Only the two paths are compared here; the complete list is checked in the next block.
        EXPECT_EQ(logValues(m_log).mid(0, 2), QStringList({m_program, m_appData}));
    }
    {
        // Makes the log differ from the window's proposal, so the comparison can only succeed if
        // OK has written to it.
        m_log.setProgramPath("changed");
        ModalDriver driver({onWindow(click("OK"))});
        EXPECT_TRUE(ShowInstallDirectoriesDialog(&parent, &m_settings, &m_log, true));
        QStringList expected = loadedValues();
        expected[Win::Database] = "/srv/Corvella";
        EXPECT_EQ(logValues(m_log), expected);
    }
}
