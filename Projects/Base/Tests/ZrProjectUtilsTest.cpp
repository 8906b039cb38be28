/*
 * Checks how a project is found for a path, when it counts as in use, and how it is marked as
 * deleted, archived or restored. Each database test inserts its own rows with other(), calls the
 * function and reads the outcome back with value(), so return value and stored state are checked
 * together. Functions that hosts load by name are looked up with dlsym and compared with the
 * directly linked ones. Modal windows are answered by a driver that has to exist before the call
 * that opens them. The usage window at the end is tested alone, without a database.
 */
#include "ZrBaseTestSupport.h"

#include "ZrCommandLinkButton.h"
#include "ZrCommandWindow.h"
#include "ZrProcessWindows.h"
#include "ZrProjectUsageWin.h"
#include "ZrProjectUtils.h"
#include "ZrSettings.h"
#include "ZrShareTable.h"
#include "ZrSqlConnections.h"
#include "ZrSqlException.h"
#include "ZrString.h"
#include "ZrTestSupport.h"
#include "ZrUncPaths.h"
#include "ZrWinWidget.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>

#include <dlfcn.h>

#include <optional>

namespace {

// Changes are made as user 7.
class ZrProjectUtilsTest : public ZrBaseTest::SettingsTest
{
protected:
    void SetUp() override
    {
        // A fatal assertion inside the base SetUp only leaves that function, so its failure has to
        // be asked for here before going on.
        SettingsTest::SetUp();
        if (HasFatalFailure())
            return;
        // The deletion test expects this 7 in userlastchanged after a stored change, and the usage
        // test treats user 7's locks as the caller's own.
        ZrSettings::instance()->setUserContext(7);
    }

    QString value(const QString &sql) const { return m_databases.value(sql); }
};

// The folders a file system of projects holds, under a folder of the test's own.
class ProjectFolders : public ZrProjectUtilsTest
{
protected:
    void SetUp() override
    {
        ZrProjectUtilsTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_root.isValid());
        // Alpha gets two folders that differ only in letter case, and both are expected to lead to
        // project 1. Docs lies in the same project but is expected to lead to none.
        for (const char *folder : {"Projects/Alpha/CorvellaCAD/Sub", "Projects/Alpha/corvellacad", "Projects/Alpha/Docs",
                                   "Projects/Gone", "Projects/Kept", "Share/Beta/CorvellaCAD", "Share/Gamma"})
            ASSERT_TRUE(QDir().mkpath(path(folder)));
        // This is the one file that really exists. The other file names in the lookup cases are
        // not created, so a path need not exist to be resolved.
        QFile file(path("Projects/Alpha/CorvellaCAD/Sub/plan.dwg"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        // Share has to be registered before a test asks for the UNC names of folders below it; 0
        // is the success code.
        ASSERT_EQ(ZrShareTable::add({QStringLiteral("Shr"), path("Share"), QString(), {}}), 0u);
    }

    QString path(const char *relative) const { return m_root.filePath(QLatin1String(relative)); }

    // Has to stand before m_platform, whose initialiser reads this path: members are built in the
    // order of their declaration. Both exist before SetUp runs, so the environment variable is
    // already set when the base classes set up.
    QTemporaryDir m_root {QDir::tempPath() + QStringLiteral("/zrprj-XXXXXX")};
    ZrTest::ScopedEnvironment m_platform {"ZR_PLATFORM_ROOT", QFile::encodeName(m_root.filePath(QStringLiteral("platform")))};
};

} // namespace

TEST_F(ProjectFolders, FindsTheProjectOfAFileOrFolder)
{
    // Project 4 is stored under a UNC name and project 5 under the form HostNameToIP makes of one,
    // while the cases ask with plain local paths. A match therefore needs the different spellings
    // of one folder to be treated as equal.
    ZrString unc;
    ASSERT_TRUE(PathToUNCPath(unc, path("Share/Beta")));
    ASSERT_TRUE(QString(unc).startsWith(QStringLiteral("\\\\"))) << qPrintable(QString(unc));
    ZrString gamma;
    ASSERT_TRUE(PathToUNCPath(gamma, path("Share/Gamma")));
    ZrString byAddress;
    ASSERT_TRUE(HostNameToIP(byAddress, gamma)) << qPrintable(QString(gamma));
    // The first project's path is stored in other letters.
    other(QStringLiteral("insert into pj_project (id, number, projectpath, isdeleted) values (1, '1', '%1', null);\n"
                         "insert into pj_project (id, number, projectpath, isdeleted) values (2, '2', '%2', 'D');\n"
                         "insert into pj_project (id, number, projectpath, isdeleted) values (3, '3', '%3', 'F');\n"
                         "insert into pj_project (id, number, projectpath, isdeleted) values (4, '4', '%4', null);\n"
                         "insert into pj_project (id, number, projectpath, isdeleted) values (5, '5', '%5', null);")
              .arg(path("Projects/Alpha").toUpper(), path("Projects/Gone"), path("Projects/Kept"), QString(unc),
                   QString(byAddress)));

    // The file cases mark the limits of the lookup. A file directly in the project folder matches,
    // as Kept/file.txt gives 3, and so does one at any tested depth below CorvellaCAD, but
    // Docs/letter.txt gives nothing. The parent folder Projects and an empty path give nothing
    // either.
    struct Case
    {
        QString path;
        // Project 2 carries 'D' and is found only when this is false. Project 3 carries 'F' and is
        // found even when it is true, so 'F' does not count as deleted here.
        bool onlyNotDeleted;
        // Empty when no project is expected.
        std::optional<int> project;
    } cases[] = {
        {path("Projects/Alpha"), true, 1},
        {path("Projects/Alpha/CorvellaCAD/Sub/plan.dwg"), true, 1},
        {path("Projects/Alpha/CorvellaCAD/Sub"), true, 1},
        {path("Projects/Alpha/corvellacad/new.dwg"), true, 1},
        {path("Projects/Alpha/Docs/letter.txt"), true, std::nullopt},
        {path("Projects/Gone"), true, std::nullopt},
        {path("Projects/Gone/file.txt"), false, 2},
        {path("Projects/Kept/file.txt"), true, 3},
        {path("Share/Beta/CorvellaCAD/plan.dwg"), true, 4},
        {path("Share/Gamma"), true, 5},
        {path("Projects"), true, std::nullopt},
        {QString(), true, std::nullopt},
    };
    for (const Case &c : cases) {
        // A value no project has, so that a failed lookup can be seen to leave the output argument
        // untouched.
        int project = -7;
        const bool found = GetProjectIdForFileOrDirectoryPath(c.path, project, c.onlyNotDeleted);
        EXPECT_EQ(found, c.project.has_value()) << qPrintable(c.path);
        EXPECT_EQ(project, c.project.value_or(-7)) << qPrintable(c.path);
    }
}

// Status 2 stands for a project lock of someone else, 1 for a lock on one of the project's
// documents, and 0 for neither. The rows mix lock types because id_ref alone does not tell whether
// a lock belongs to a project or a document.
TEST_F(ZrProjectUtilsTest, UsageStatusComesFromProjectAndDocumentLocks)
{
    // Logins of users 7 and 8. Project 10 is locked by user 7 with the other programs' lock type,
    // 12 by user 8 with this system's own; a document of 11 is locked, 13 carries locks of other
    // types, 15 none; 14 has a project and a document lock.
    other(QStringLiteral(
        "insert into sys_logins (id, id_user) values (901, 7);\n"
        "insert into sys_logins (id, id_user) values (902, 8);\n"
        "insert into pj_project (id, number) values (10, '10');\n"
        "insert into pj_project (id, number) values (11, '11');\n"
        "insert into pj_project (id, number) values (12, '12');\n"
        "insert into pj_project (id, number) values (13, '13');\n"
        "insert into pj_project (id, number) values (14, '14');\n"
        "insert into pj_project (id, number) values (15, '15');\n"
        "insert into pj_document (id, id_project, number) values (110, 11, 'D');\n"
        "insert into pj_document (id, id_project, number) values (111, 13, 'D');\n"
        "insert into pj_document (id, id_project, number) values (140, 14, 'D');\n"
        "insert into sys_rowlocks (id, id_login, id_ref, locktype) values (1, 901, 10, 9);\n"
        "insert into sys_rowlocks (id, id_login, id_ref, locktype) values (2, 902, 110, 4);\n"
        "insert into sys_rowlocks (id, id_login, id_ref, locktype) values (3, 902, 12, 8);\n"
        "insert into sys_rowlocks (id, id_login, id_ref, locktype) values (4, 901, 111, 3);\n"
        "insert into sys_rowlocks (id, id_login, id_ref, locktype) values (5, 901, 14, 9);\n"
        "insert into sys_rowlocks (id, id_login, id_ref, locktype) values (6, 901, 140, 4);\n"
        "insert into sys_rowlocks (id, id_login, id_ref, locktype) values (7, 902, 13, 7);"));
    using Foreign = int (*)(int, int);
    // The lookup goes by the plain name, so it fails if the function is no longer exported under
    // exactly this name. The cast is unchecked: the pointer type has to be kept in step with the
    // real signature by hand.
    const auto foreign = reinterpret_cast<Foreign>(dlsym(RTLD_DEFAULT, "GetProjectUsageStatusForeign"));
    ASSERT_NE(foreign, nullptr);
    ASSERT_NE(dlsym(RTLD_DEFAULT, "GetProjectUsageStatus"), nullptr);

    // Project 10 is locked by user 7, hence 0 for user 7 but 2 for user 8 and for user 0, who owns
    // no lock. Project 14 shows the order: user 7's own project lock is passed over, yet the own
    // document lock still gives 1, while user 8 gets 2 because the foreign project lock outranks
    // the document lock. Types 3 and 7 on project 13 count for nothing, and the unknown project 99
    // gives 0.
    const struct
    {
        int project;
        int user;
        int status;
    } cases[] = {
        {10, 7, 0}, {10, 8, 2}, {10, 0, 2}, {11, 7, 1}, {11, 0, 1}, {12, 0, 2}, {12, 7, 2},
        {12, 8, 0}, {13, 0, 0}, {15, 0, 0}, {99, 0, 0}, {14, 7, 1}, {14, 8, 2},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(GetProjectUsageStatus(c.project, c.user), c.status) << c.project << " " << c.user;
        EXPECT_EQ(foreign(c.project, c.user), c.status) << c.project << " " << c.user;
    }
}

// Per deletion state and answer: the offered buttons, the result, the state and the recent data
// afterwards. User 5 has the project among the recent data at the start.
TEST_F(ZrProjectUtilsTest, MarkProjectAsDeletedStoresTheChosenState)
{
    // Stands in for a button text and selects the branch that closes the window instead of
    // pressing a button.
    const QString closed = QStringLiteral("<closed>");
    struct Case
    {
        const char *name;
        // SQL text put into the insert as it is, which is why letters bring their own quotes and
        // null has none.
        const char *mark;
        // Empty passes a null pointer, and the window then has no check box. With 0 the box is
        // offered, and 2 deletes at once without a window.
        std::optional<int> applyToAll;
        QString answer;
        bool checkOption;
        // Texts in the order found, with disabled buttons in parentheses: the state a project
        // already has cannot be chosen again.
        QStringList buttons;
        // 1 is archived, 2 deleted, 3 restored, 0 cancelled and -1 closed without an answer.
        int result;
        const char *markAfter;
        // The choice is written back only if the box was checked: archiving turns 0 into 1 in
        // "apply-checked" but leaves 0 in "apply-unchecked".
        std::optional<int> applyAfter;
        // Users who have the project among the recent data, joined by commas. Deleting and
        // archiving empty the list; restoring adds an entry for user 0 beside that of user 5.
        const char *recentUsers;
    } cases[] = {
        {"none-delete", "null", std::nullopt, "Delete", false, {"Delete", "Archive", "Cancel"}, 2, "D", std::nullopt, ""},
        {"archived-restore", "'A'", std::nullopt, "Remove deletion status", false,
         {"Remove deletion status", "Delete", "(Archive)", "Cancel"}, 3, "<null>", std::nullopt, "0,5"},
        {"archived-cancel", "'A'", std::nullopt, "Cancel", false,
         {"Remove deletion status", "Delete", "(Archive)", "Cancel"}, 0, "A", std::nullopt, "5"},
        {"deleted-archive", "'D'", std::nullopt, "Archive", false,
         {"Remove deletion status", "(Delete)", "Archive", "Cancel"}, 1, "A", std::nullopt, ""},
        {"applied-delete", "'F'", 2, QString(), false, {}, 2, "D", 2, ""},
        {"apply-checked", "null", 0, "Archive", true, {"Delete", "Archive", "Cancel"}, 1, "A", 1, ""},
        {"apply-unchecked", "null", 0, "Archive", false, {"Delete", "Archive", "Cancel"}, 1, "A", 0, ""},
        // Closing the window keeps the project as it is, lower-case mark included.
        {"closed", "'d'", std::nullopt, closed, false, {"Delete", "Archive", "Cancel"}, -1, "d", std::nullopt, "5"},
    };
    // Raised before use, so the eight cases work on projects 21 to 28 and cannot see each other's
    // rows.
    int id = 20;
    for (const Case &c : cases) {
        ++id;
        other(QStringLiteral("insert into pj_project (id, number, label, projectname, isdeleted, userlastchanged) "
                             "values (%1, '%1', 'Lab', 'Name', %2, 1);\n"
                             "insert into sys_recent_data (id_user, id_group, id_data) values (5, 4, %1);")
                  .arg(id)
                  .arg(QLatin1String(c.mark)));
        QStringList buttons;
        // Runs while the window is open, since its buttons and check box can only be read then.
        // The box has to be checked before the answer is given, or the choice would not be taken
        // over.
        const auto look = [&](QWidget *modal) {
            for (auto *button : modal->findChildren<ZrCommandLinkButton *>())
                buttons << (button->isEnabled() ? button->text() : QStringLiteral("(%1)").arg(button->text()));
            if (c.checkOption)
                modal->findChild<QCheckBox *>()->setChecked(true);
            EXPECT_EQ(modal->findChildren<QCheckBox *>().size(), c.applyToAll ? 1 : 0) << c.name;
        };
        // A copy, because the call may write through the pointer while the case keeps its starting
        // value.
        std::optional<int> apply = c.applyToAll;
        int result = 99;
        const QByteArray screenshot = QByteArray("UserManagement/MarkProjectAsDeleted-") + c.name;
        std::optional<ZrTest::ModalDriver> driver;
        bool looked = false;
        std::optional<ZrTest::ModalDriver> closer;
        if (c.answer == closed) {
            closer.emplace(QList<ZrTest::ModalDriver::Step> {ZrTest::ModalDriver::Step(
                [&](QWidget *modal) {
                    // The step may run again before the window is gone; without this guard the
                    // buttons would be listed twice.
                    if (!looked) {
                        looked = true;
                        look(modal);
                    }
                    modal->close();
                    return true;
                },
                QStringLiteral("the deletion window"))});
        } else {
            driver.emplace(screenshot.constData(), QStringList {c.answer}, look);
        }
        // The call returns only after the window has been answered, so driver or closer has to be
        // in place by now.
        result = MarkProjectAsDeleted(nullptr, id, apply ? &*apply : nullptr);
        closer.reset();

        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(buttons, c.buttons) << c.name;
        EXPECT_EQ(apply, c.applyAfter) << c.name;
        if (driver) {
            // No notice in the "applied-delete" case proves that no window came up.
            ASSERT_EQ(driver->notices.size(), c.buttons.isEmpty() ? 0 : 1) << c.name;
            if (!c.buttons.isEmpty()) {
                EXPECT_QEQ(driver->notices.first().caption, "Delete project Lab Name") << c.name;
            }
        }
        // Positive results are stored changes. Cancel (0) and close (-1) have to leave both the
        // mark and the inserted userlastchanged of 1 as they were.
        const bool changed = c.result > 0;
        EXPECT_QEQ(value(QStringLiteral("select coalesce(isdeleted, '<null>') || ' ' || userlastchanged from "
                                        "pj_project where id = %1;")
                             .arg(id)),
                   QStringLiteral("%1 %2").arg(QLatin1String(c.markAfter)).arg(changed ? 7 : 1))
            << c.name;
        // The inner query sorts so that the text can be compared, and coalesce turns the null that
        // comes from no rows into an empty text.
        EXPECT_QEQ(value(QStringLiteral("select coalesce(cast(list(id_user, ',') as varchar(100)), '') from (select id_user "
                                        "from sys_recent_data where id_group = 4 and id_data = %1 order by id_user);")
                             .arg(id)),
                   c.recentUsers)
            << c.name;
    }
}

TEST_F(ZrProjectUtilsTest, MarkProjectAsDeletedRefusesProjectsInUseOrMissing)
{
    other(QStringLiteral("insert into sys_logins (id, id_user) values (901, 8);\n"
                         "insert into pj_project (id, number, label, projectname, userlastchanged) values (30, '30', "
                         "'Lab', 'Name', 1);\n"
                         "insert into sys_rowlocks (id, id_login, id_ref, locktype) values (1, 901, 30, 9);"));
    // With 2 the deletion would otherwise go through without a question, so both refusals are
    // shown to come before the preset answer is applied.
    int apply = 2;
    {
        ZrTest::ModalDriver driver("UserManagement/MarkProjectAsDeleted-inUse");
        EXPECT_EQ(MarkProjectAsDeleted(nullptr, 30, &apply), -1);
        ASSERT_EQ(driver.notices.size(), 1);
        EXPECT_QEQ(driver.notices.first().caption, "Corvella Roradi");
        EXPECT_QEQ(driver.notices.first().description, "Project can not be deleted because it is currently in use.");
    }
    // The text is the '-' for a missing mark followed by the unchanged user 1, not a negative
    // number.
    EXPECT_EQ(value(QStringLiteral("select coalesce(isdeleted, '-') || userlastchanged from pj_project where id = 30;")),
              QStringLiteral("-1"));
    {
        ZrTest::ModalDriver driver("UserManagement/MarkProjectAsDeleted-missing");
        EXPECT_EQ(MarkProjectAsDeleted(nullptr, 31, &apply), -1);
        ASSERT_EQ(driver.notices.size(), 1);
        // The caption ends in a blank because there is no label or name to put after it.
        EXPECT_QEQ(driver.notices.first().caption, "Delete project ");
        EXPECT_QEQ(driver.notices.first().description,
                   "Can not mark project as deleted, a project with the ID 31 does not exist.");
    }
    EXPECT_EQ(apply, 2);
}

// The foreign function takes a native window handle instead of a widget and has no apply-to-all
// argument. Its window has to be parented to a temporary ZrWinWidget inside the host, which is
// gone again after the call.
TEST_F(ZrProjectUtilsTest, ForeignMarkRunsOverAPlatformWindow)
{
    other(QStringLiteral("insert into pj_project (id, number, label, projectname) values (40, '40', 'Lab', 'Name');"));
    using Mark = int (*)(HWND, int);
    const auto mark = reinterpret_cast<Mark>(dlsym(RTLD_DEFAULT, "MarkProjectAsDeletedForeign"));
    ASSERT_NE(mark, nullptr);
    for (const char *name : {"GetProjectIdForFileOrDirectoryPath", "MarkProjectAsDeleted"})
        EXPECT_NE(dlsym(RTLD_DEFAULT, name), nullptr) << name;
    QWidget host;
    host.resize(640, 480);
    host.show();
    const HWND handle = GetHWNDForWidget(&host);
    ASSERT_NE(handle, nullptr);

    // Noted while the window is open, as the wrapper no longer exists once the call has returned.
    QWidget *wrapperHost = nullptr;
    {
        ZrTest::ModalDriver driver("UserManagement/MarkProjectAsDeletedForeign", {QStringLiteral("Delete")},
                                       [&](QWidget *modal) {
                                           auto *wrapper = qobject_cast<ZrWinWidget *>(modal->parentWidget());
                                           wrapperHost = wrapper ? wrapper->parentWidget() : nullptr;
                                       });
        EXPECT_EQ(mark(handle, 40), 2);
    }
    EXPECT_EQ(wrapperHost, &host);
    EXPECT_TRUE(host.findChildren<ZrWinWidget *>().isEmpty());
    EXPECT_EQ(value(QStringLiteral("select isdeleted from pj_project where id = 40;")), QStringLiteral("D"));
}

// Without a data connection the plain functions raise; the foreign ones answer "in use" and
// "refused" instead, since no exception may reach a host.
TEST_F(ZrProjectUtilsTest, ForeignWrappersAnswerWithoutRaisingWhenTheDatabaseFails)
{
    DisconnectDatabaseData();
    // Shows that the lost connection really makes the plain function raise; otherwise the calm
    // answers of the wrappers below would prove nothing.
    EXPECT_THROW(GetProjectUsageStatus(10, 0), ZrSqlException);
    using Usage = int (*)(int, int);
    using Mark = int (*)(HWND, int);
    const auto usage = reinterpret_cast<Usage>(dlsym(RTLD_DEFAULT, "GetProjectUsageStatusForeign"));
    const auto mark = reinterpret_cast<Mark>(dlsym(RTLD_DEFAULT, "MarkProjectAsDeletedForeign"));
    ASSERT_NE(usage, nullptr);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(usage(10, 0), ProjectInUse);
    EXPECT_EQ(mark(0, 10), -1);
}

// Uses no fixture, so it has to create the application itself before the first widget. The
// screenshot comes before the click, because OK hides the window.
TEST(ZrProjectUsageWin, TellsThatTheProjectIsInUseUntilOk)
{
    ZrBaseTest::application();
    ZrProjectUsageWin window;
    window.show();
    ASSERT_TRUE(ZrBaseTest::waitFor([&] { return window.isVisible(); }));
    ZrBaseTest::screenshot(window, "UserManagement/ProjectUsageWin");
    EXPECT_TRUE(window.isInfoWin());
    EXPECT_TRUE(window.okButton()->isDefault());
    EXPECT_EQ(window.okButton()->text(), QStringLiteral("&OK"));
    window.okButton()->click();
    EXPECT_TRUE(ZrBaseTest::waitFor([&] { return !window.isVisible(); }));
    EXPECT_TRUE(window.wasAccepted());
}
