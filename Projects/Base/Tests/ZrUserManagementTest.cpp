/*
 * Drives the user list, the transfers of rights and settings, the password reset, the page with
 * both tabs and the container that a host creates by symbol name. The fixture fills the database,
 * connects to it and logs in user 7; a page test then waits until the list holds its rows before
 * it triggers actions, presses keys or calls methods. Modal windows are answered by a ModalDriver
 * that has to exist before the call that opens them; its notices tell which windows came up. What
 * was written is read back by SQL, not through the page under test.
 */
#include "ZrBaseTestSupport.h"

#include "ZrAction.h"
#include "ZrGroupGrid.h"
#include "ZrGroupManagement.h"
#include "ZrHeaderView.h"
#include "ZrProcessWindows.h"
#include "ZrSelectUserOrCalendar.h"
#include "ZrSelectUserOrCalendarWin.h"
#include "ZrSettings.h"
#include "ZrSqlConnections.h"
#include "ZrTabWidget.h"
#include "ZrTreeView.h"
#include "ZrUserAndGroupManagement.h"
#include "ZrUserEditWin.h"
#include "ZrUserManagement.h"

#include <QAbstractItemModelTester>
#include <QColor>
#include <QTest>

#include <dlfcn.h>

namespace {

// Upper limit in milliseconds for the waits below. qWaitFor returns as soon as its condition
// holds, so the full time is spent only when a test fails.
constexpr int kWait = 30000;

// The user's row in the list, in the given column; invalid when it is not listed.
QModelIndex userRow(ZrUserGrid &grid, const QString &name, int column = 1)
{
    // A view without a model skips the loop, so this can be polled while the list is still
    // loading. The name is matched in column 1 whatever column is asked for; of two users with the
    // same name the first row wins.
    QAbstractItemModel *model = grid.view().model();
    for (int row = 0; model && row < model->rowCount(); ++row) {
        if (model->index(row, 1).data().toString() == name)
            return model->index(row, column);
    }
    return QModelIndex();
}

bool listed(ZrUserGrid &grid, const QString &name)
{
    return userRow(grid, name).isValid();
}

// Checks the named users in a running user picker.
void pickUsers(QWidget *modal, const QStringList &names)
{
    // The driver hands over its modal as a plain QWidget. A failed ASSERT leaves only this helper,
    // and the caller goes on.
    auto *window = qobject_cast<ZrSelectUserOrCalendarWin *>(modal);
    ASSERT_NE(window, nullptr);
    ZrSelectUserOrCalendarModel *model = window->picker()->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        for (const QString &name : names) {
            // A prefix is enough, so text after the name does not matter, but "Bert" would also
            // fit "Bertram". Each fitting name toggles the row once; two names that fit the same
            // row would toggle it twice.
            if (index.data().toString().startsWith(name))
                model->toggleMark(index);
        }
    }
}

// Users: the administrator (1), anna (7, "Anna <Berg>", employee Erika, in Admins), bert (8) and
// the inactive carl (9). Anna is logged in; she has rights, settings and start-centre widgets
// to pass on.
class ZrUserManagementTest : public ZrBaseTest::DatabaseTest
{
protected:
    // The application comes first because widgets need one. A fatal failure in the base class or
    // in the script ends only that call, so it is asked for after each of them before going on.
    void SetUp() override
    {
        ZrBaseTest::application();
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        // The names hold "<", ">" and "&" so that missing escaping shows. Anna has widget 4 and
        // Bert widget 9, which tells a replacing copy ("4") from an adding one. The hierarchy row
        // looks up the sys_usergroups row with id_user 7, which the script does not insert itself
        // and so relies on.
        other(QStringLiteral(
            "insert into sys_users (id, isactive, name, u_us, passwd) values (1, 'T', 'Administrator', 'admin', 'x');\n"
            "insert into add_main (id, name1) values (20, 'Erika Muster');\n"
            "insert into sys_users (id, isactive, name, u_us, passwd, id_employee) values (7, 'T', 'Anna <Berg>', "
            "'anna', 'x', 20);\n"
            "insert into sys_users (id, isactive, name, u_us, passwd) values (8, 'T', 'Bert & Co', 'bert', 'x');\n"
            "insert into sys_users (id, isactive, name, u_us, passwd) values (9, 'F', 'Carl', 'carl', 'x');\n"
            "insert into sys_usergroups (id, name, issystem, isactive) values (101, 'Admins', 'f', 'T');\n"
            "insert into sys_usergroups_hierarchie (id_parent, id_child) values (101, (select id from "
            "sys_usergroups where id_user = 7));\n"
            "insert into set_perm values (7, 2, 2);\n"
            "update sys_users set settings = '[Anna]' where id = 7;\n"
            "insert into sys_user_widgets (id, id_user, id_widget, pos) values (50, 7, 4, 1);\n"
            "insert into sys_user_widgets (id, id_user, id_widget, pos) values (51, 8, 9, 1);"));
        if (HasFatalFailure())
            return;
        connectData();
        // The settings are one shared instance, so the user found here is kept for TearDown;
        // otherwise user 7 would stay logged in for the tests that follow.
        m_previousUser = ZrSettings::instance()->getUserContext();
        ZrSettings::instance()->setUserContext(7);
    }

    void TearDown() override
    {
        // GoogleTest calls TearDown even after a fatal failure in SetUp. When SetUp returned
        // early, m_previousUser is still 0 and that is what gets set.
        ZrSettings::instance()->setUserContext(m_previousUser);
        DatabaseTest::TearDown();
    }

    // A shown users page whose list holds every user.
    void showPage(ZrUserManagement &page)
    {
        page.resize(640, 320);
        page.show();
        // The rows arrive through the event loop, which qWaitFor keeps running. Waiting for Carl
        // also proves that inactive users are listed.
        ASSERT_TRUE(QTest::qWaitFor([&] { return listed(page.grid(), "Carl") && listed(page.grid(), "Anna <Berg>"); },
                                    kWait));
    }

    void setCurrent(ZrUserManagement &page, const QString &name)
    {
        // A name that is not listed gives an invalid index, which clears the current row instead
        // of keeping the old one.
        page.grid().view().setCurrentIndex(userRow(page.grid(), name));
    }

    QString passwd(int id)
    {
        return m_databases.value(QStringLiteral("select passwd from sys_users where id = %1;").arg(id));
    }

    int m_previousUser = 0;
};

} // namespace

TEST_F(ZrUserManagementTest, ListShowsFlagsOwnRowAndGroupsAfterTheFirstPaint)
{
    ZrUserManagement page(*GetDatabaseData(), nullptr);
    showPage(page);
    ZrUserGrid &grid = page.grid();
    QAbstractItemModel *model = grid.view().model();
    // Created once the rows are there, it checks the model from here to the end of the test. In
    // Fatal mode an inconsistency ends the whole program, not just this test.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);

    EXPECT_EQ(model->headerData(0, Qt::Horizontal, Qt::UserRole + 2).toString(), "Active");
    EXPECT_FALSE(model->headerData(0, Qt::Horizontal, Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_EQ(model->headerData(3, Qt::Horizontal).toString(), "Employee");
    EXPECT_EQ(model->headerData(4, Qt::Horizontal).toString(), "Groups");
    EXPECT_EQ(userRow(grid, "Anna <Berg>", 3).data().toString(), "Erika Muster");
    EXPECT_EQ(userRow(grid, "Anna <Berg>", 2).data().toString(), "anna");
    // The id is offered under a role of its own, here asked for in column 0, which shows no text.
    // Likewise the name under Qt::UserRole + 25 is asked for in the employee column, although Bert
    // has no employee.
    EXPECT_EQ(userRow(grid, "Anna <Berg>", 0).data(Qt::UserRole + 12).toInt(), 7);
    EXPECT_EQ(userRow(grid, "Bert & Co", 3).data(Qt::UserRole + 25).toString(), "Bert & Co");

    // Only active users get the flag's icon; column 0 shows no text.
    EXPECT_FALSE(userRow(grid, "Anna <Berg>", 0).data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_TRUE(userRow(grid, "Carl", 0).data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_TRUE(userRow(grid, "Carl", 0).data().toString().isEmpty());

    // The logged-in user's row is green in every column; the others are not.
    for (int column : {0, 1, 4})
        EXPECT_EQ(userRow(grid, "Anna <Berg>", column).data(Qt::BackgroundRole).value<QColor>(),
                  QColor(164, 222, 152, 255))
            << column;
    EXPECT_NE(userRow(grid, "Bert & Co", 1).data(Qt::BackgroundRole).value<QColor>(), QColor(164, 222, 152, 255));

    // The groups are read when the cell is first asked for and show from the second time on.
    const QModelIndex groups = userRow(grid, "Anna <Berg>", 4);
    // repaint() paints at once, so the groups cell is asked for here, and the wait then runs the
    // event loop until the answer is in. The plain index is held across the wait, so it counts on
    // the rows staying where they are.
    grid.view().viewport()->repaint();
    ASSERT_TRUE(QTest::qWaitFor([&] { return groups.data().toString() == QLatin1String("Admins"); }, kWait));
    EXPECT_TRUE(groups.data(Qt::ToolTipRole).toString().contains("Admins"));
    // The script puts Bert in no group, and the role still has to give a valid value for him.
    EXPECT_TRUE(userRow(grid, "Bert & Co", 4).data(Qt::UserRole + 3).isValid());

    setCurrent(page, "Bert & Co");
    EXPECT_EQ(page.currentUserId(), 8);
    EXPECT_EQ(grid.currentUserName(), "Bert & Co");
    ZrBaseTest::screenshot(page, "UserManagement/UserManagement");
}

TEST(ZrUserLineEditTest, ShowsNameAndSign)
{
    // There is no fixture here, so the test has to provide the application itself before it makes
    // a widget.
    ZrBaseTest::application();
    ZrUserLineEdit edit;
    EXPECT_TRUE(edit.isReadOnly());
    const struct
    {
        // Owned by nobody until the loop wraps it in a QSharedPointer. Each pointer may be wrapped
        // only once, since a second owner would delete it again.
        ZrUser *user;
        const char *text;
    } cases[] = {
        {new ZrUser(7, "Anna", "anna"), "Anna (anna)"},
        {new ZrUser(8, "", "bert"), " (bert)"},
        {new ZrUser(9, "", ""), ""},
        {nullptr, ""},
    };
    for (const auto &c : cases) {
        // The old text makes the empty results count: for a null user or one without name and sign
        // the field must be cleared, not merely left alone. An empty name alone still keeps the
        // blank, as in " (bert)".
        edit.setText(QStringLiteral("old"));
        edit.setUser(QSharedPointer<ZrUser>(c.user));
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.text));
    }
}

TEST_F(ZrUserManagementTest, ReadOnlyEditsOnlyTheOwnAccountAndRefusesAddingAndTransfers)
{
    ZrUserManagement page(*GetDatabaseData(), nullptr);
    showPage(page);
    // Runs the action and tells the captions of the windows that came up (cancelled at once).
    const auto opened = [&](const std::function<void()> &action) {
        // The driver lives only as long as this call, so each action starts with no notices. An
        // empty list means that no window opened, one entry that the editor came up and was
        // cancelled.
        ZrTest::ModalDriver driver("UserManagement/UserManagementReadOnly", {"Cancel"});
        action();
        QStringList captions;
        for (const auto &notice : driver.notices)
            captions << notice.caption;
        return captions;
    };
    setCurrent(page, "Bert & Co");
    EXPECT_TRUE(page.editAction().isEnabled());
    EXPECT_EQ(opened([&] { page.editAction().trigger(); }).size(), 1);
    // Return on the current row is a second way into the editor besides the action, so it has to
    // obey the same switch. Without read-only mode Bert could be edited just before.
    page.setEditEnable(false);
    EXPECT_TRUE(opened([&] { QTest::keyClick(&page.grid().view(), Qt::Key_Return); }).isEmpty());
    page.setEditEnable(true);

    page.setReadOnly(true);
    EXPECT_FALSE(page.addAction().isEnabled());
    EXPECT_FALSE(page.editAction().isEnabled());
    const QModelIndex bert = userRow(page.grid(), "Bert & Co");
    EXPECT_TRUE(opened([&] {
        // Item views take mouse events on their viewport, and visualRect() gives coordinates in
        // it; a click sent to the view itself would not reach the row.
        QTest::mouseDClick(page.grid().view().viewport(), Qt::LeftButton, {},
                           page.grid().view().visualRect(bert).center());
    }).isEmpty());
    // In read-only mode the edit action depends on the current row: enabled for Anna, who is
    // logged in, and disabled again as soon as Bert is current.
    setCurrent(page, "Anna <Berg>");
    EXPECT_TRUE(page.editAction().isEnabled());
    EXPECT_EQ(opened([&] { page.editAction().trigger(); }).size(), 1);
    setCurrent(page, "Bert & Co");
    EXPECT_FALSE(page.editAction().isEnabled());

    // Adding and both transfers refuse without a window: a read-only user could otherwise copy
    // another user's rights onto himself.
    setCurrent(page, "Anna <Berg>");
    // Two things are checked at once: the inner expectation that the call reports failure, and the
    // outer one that it did so without opening a window.
    EXPECT_TRUE(opened([&] { EXPECT_EQ(page.addUser(), 0); }).isEmpty());
    EXPECT_TRUE(opened([&] { EXPECT_FALSE(page.copyUserPermissions()); }).isEmpty());
    EXPECT_TRUE(opened([&] { EXPECT_FALSE(page.copyUserSettings()); }).isEmpty());
}

TEST_F(ZrUserManagementTest, TransfersAskWithTheEscapedNamesAndCopyRightsSettingsAndWidgets)
{
    ZrUserManagement page(*GetDatabaseData(), nullptr);
    showPage(page);
    // Gives the rights as "frame:accessmode" pairs, so Anna's row (7, 2, 2) reads "2:2". A user
    // without rows gives null, which arrives as the text "<null>".
    const auto rights = [&](int user) {
        return m_databases.value(QStringLiteral("select cast(list(id_frame || ':' || accessmode, ',') as varchar(1000)) "
                                                "from set_perm where id_user = %1;")
                                     .arg(user));
    };
    const auto settings = [&](int user) {
        return m_databases.value(
            QStringLiteral("select cast(settings as varchar(100)) from sys_users where id = %1;").arg(user));
    };
    const auto widgets = [&](int user) {
        return m_databases.value(
            QStringLiteral("select cast(list(id_widget) as varchar(100)) from sys_user_widgets where id_user = %1;")
                .arg(user));
    };

    // No current user: false without a picker.
    page.grid().view().setCurrentIndex(QModelIndex());
    {
        // The driver is here to record: a picker that came up by mistake would be cancelled and
        // leave a notice instead of blocking the test.
        ZrTest::ModalDriver driver("UserManagement/TransferNone", {"Cancel"});
        EXPECT_FALSE(page.copyUserPermissions());
        EXPECT_TRUE(driver.notices.isEmpty());
    }
    setCurrent(page, "Anna <Berg>");
    const struct
    {
        const char *name;
        ZrUserManagement::CopyType type;
        // One answer for each window, in the order they come: the picker, the question, the
        // success message. The number of answers is therefore also the number of notices expected.
        QStringList answers;
        bool result;
        int confirmations;
    } cases[] = {
        {"pickerCancelled", ZrUserManagement::CopyPermissions, {"Cancel"}, false, 0},
        {"confirmationRefused", ZrUserManagement::CopyPermissions, {"OK", "No, cancel the operation"}, false, 1},
        {"rights", ZrUserManagement::CopyPermissions, {"OK", "Yes, transfer rights", "OK"}, true, 1},
        {"settings", ZrUserManagement::CopySettings, {"OK", "Yes, transfer settings", "OK"}, true, 1},
    };
    // The cases build on the same database, and the two that must change nothing come first. Once
    // Bert has Anna's data, an unwanted copy would leave the same text and go unnoticed.
    for (const auto &c : cases) {
        const QString before = rights(8) + settings(8) + widgets(8);
        QList<ZrTest::ModalDriver::Notice> notices;
        bool result = false;
        {
            // The driver keeps the name's address.
            const QByteArray screenshot = QByteArray("UserManagement/Transfer-") + c.name;
            // The callback looks for the picker because the question and the success message are
            // modal windows too, and pickUsers would fail on them. Bert is also marked in the
            // cancelled case, so it is Cancel and not an empty choice that stops the transfer.
            ZrTest::ModalDriver driver(screenshot.constData(), c.answers, [](QWidget *modal) {
                                               if (qobject_cast<ZrSelectUserOrCalendarWin *>(modal))
                                                   pickUsers(modal, {"Bert & Co"});
                                           });
            result = c.type == ZrUserManagement::CopyPermissions ? page.copyUserPermissions()
                                                                 : page.copyUserSettings();
            // Copied out because the driver ends with this block, while the checks below still
            // need the notices.
            notices = driver.notices;
        }
        EXPECT_EQ(result, c.result) << c.name;
        // An ASSERT, since at(1) and last() below would read past the end of a shorter list. Entry
        // 0 is the picker and entry 1 the question.
        ASSERT_EQ(notices.size(), c.answers.size()) << c.name;
        if (c.confirmations) {
            const auto &ask = notices.at(1);
            const bool isRights = c.type == ZrUserManagement::CopyPermissions;
            EXPECT_EQ(ask.caption, isRights ? "Transfer rights" : "Transfer settings") << c.name;
            // The text holds markup, so the names must arrive escaped; a raw "<Berg>" would be
            // taken for a tag and vanish from the question.
            EXPECT_EQ(ask.description,
                      QStringLiteral("Do you really want to transfer %1 from the user \"Anna &lt;Berg&gt;\" to the "
                                     "following users?</ br><ul><li>Bert &amp; Co</li></ul>")
                          .arg(isRights ? "rights" : "settings"))
                << c.name;
        }
        if (!c.result)
            EXPECT_EQ(rights(8) + settings(8) + widgets(8), before) << c.name;
        else
            EXPECT_EQ(notices.last().caption, "Success") << c.name;
    }
    // Bert now has exactly Anna's values: widget 4 has replaced his own 9 instead of joining it.
    // Carl was not picked and still has no rights.
    EXPECT_EQ(rights(8), "2:2");
    EXPECT_EQ(settings(8), "[Anna]");
    EXPECT_EQ(widgets(8), "4");
    EXPECT_EQ(rights(9), "<null>");
}

TEST_F(ZrUserManagementTest, PasswordResetFollowsTheAccessAndProtectsTheAdministrator)
{
    ZrUserManagement page(*GetDatabaseData(), nullptr);
    showPage(page);
    const QString notAllowed = QStringLiteral("You are not allowed to access the user informations.");
    const QString onlyOwn = QStringLiteral("You are only allowed to reset your own password.");
    const QString onlyAdmin = QStringLiteral("Only the administrator may reset the administrator's password.");
    // Read together, the cases give the rule: 0 refuses even the own account, 1 allows the own but
    // not another's, 2 refuses others as well, and 3 or no row at all allows others. User 7 is
    // refused the administrator's account in each case; user 1 may reset it.
    const struct
    {
        int loggedIn;
        const char *access; // the set_perm row of frame 1, null for none
        const char *target;
        int targetId;
        QString answer;
        QString refusal; // empty: the question comes
        bool reset;
    } cases[] = {
        {7, "0", "Anna <Berg>", 7, "Yes", notAllowed, false},
        {7, "1", "Anna <Berg>", 7, "Yes", {}, true},
        {7, "1", "Bert & Co", 8, "Yes", onlyOwn, false},
        {7, "2", "Bert & Co", 8, "Yes", onlyOwn, false},
        {7, "2", "Administrator", 1, "Yes", onlyOwn, false},
        {7, "3", "Bert & Co", 8, "No", {}, false},
        {7, "3", "Bert & Co", 8, "Yes", {}, true},
        {7, "3", "Administrator", 1, "Yes", onlyAdmin, false},
        {7, nullptr, "Bert & Co", 8, "Yes", {}, true},
        {7, nullptr, "Administrator", 1, "Yes", onlyAdmin, false},
        {7, nullptr, "Anna <Berg>", 7, "Yes", {}, true},
        {1, nullptr, "Administrator", 1, "Yes", {}, true},
        {1, "3", "Bert & Co", 8, "Yes", {}, true},
    };
    for (const auto &c : cases) {
        const QString label = QStringLiteral("%1/%2/%3").arg(c.loggedIn).arg(c.access ? c.access : "none").arg(c.targetId);
        // Every case starts with all passwords at 'x' and with no row for frame 1, so nothing
        // carries over from the case before. For {7, "3"} the last line becomes "insert into
        // set_perm values (7, 1, 3);", and for a null access it is empty. Anna's row for frame 2
        // stays.
        other(QStringLiteral("update sys_users set passwd = 'x';\ndelete from set_perm where id_frame = 1;\n%1")
                  .arg(c.access ? QStringLiteral("insert into set_perm values (%1, 1, %2);").arg(c.loggedIn).arg(c.access)
                                : QString()));
        // The page was built once, before the loop, so the reset must look up the user and the
        // access at each call; values kept from the construction would fail here.
        ZrSettings::instance()->setUserContext(c.loggedIn);
        setCurrent(page, c.target);
        QList<ZrTest::ModalDriver::Notice> notices;
        {
            // A refusal is a message that only has an OK button, while the question takes the
            // case's own answer. Either way exactly one window is expected, so a successful reset
            // must not show a further message.
            ZrTest::ModalDriver driver("UserManagement/ResetPassword",
                                           {c.refusal.isEmpty() ? c.answer : QStringLiteral("OK")});
            // Called by its name as text, so the spelling must match the method's. The compiler
            // does not notice a rename; invokeMethod then returns false and the ASSERT stops the
            // test.
            ASSERT_TRUE(QMetaObject::invokeMethod(&page, "resetPasword"));
            notices = driver.notices;
        }
        ASSERT_EQ(notices.size(), 1) << label.toStdString();
        if (c.refusal.isEmpty())
            EXPECT_EQ(notices.at(0).description,
                      QStringLiteral("Do you really want to reset the password for the user '%1'?").arg(c.target))
                << label.toStdString();
        else
            EXPECT_EQ(notices.at(0).description, c.refusal) << label.toStdString();
        // The hash is computed for the target's id, so a value made for the logged-in user would
        // not match. After a refusal or a "No" the 'x' from the start of the case must still be
        // there.
        EXPECT_EQ(passwd(c.targetId), c.reset ? ZrBaseTest::pythonPasswordHash(c.targetId, QString()) : "x")
            << label.toStdString();
        // Counts over all users, which shows that the reset touched the target and nobody else.
        EXPECT_EQ(m_databases.value(QStringLiteral("select count(*) from sys_users where passwd <> 'x';")),
                  c.reset ? "1" : "0")
            << label.toStdString();
    }
}

TEST_F(ZrUserManagementTest, PageForwardsToBothTabs)
{
    ZrUserAndGroupManagement page;
    page.resize(700, 360);
    page.show();
    EXPECT_EQ(page.tabs().tabText(0), "&Users");
    EXPECT_EQ(page.tabs().tabText(1), "&Groups");
    ZrUserGrid &users = page.userPage().grid();
    ZrGroupGrid &groups = page.groupPage().grid();
    ASSERT_TRUE(QTest::qWaitFor([&] { return listed(users, "Bert & Co"); }, kWait));
    page.userPage().grid().view().setCurrentIndex(userRow(users, "Bert & Co"));
    ZrBaseTest::screenshot(page, "UserManagement/UserAndGroupManagement-users");

    page.setCurrentTabIndex(1);
    EXPECT_EQ(page.currentTabIndex(), 1);
    // Rows can be there before their texts, so the wait asks for a name in the first row and not
    // just for a row count.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QAbstractItemModel *model = groups.view().model();
            return model && model->rowCount() > 0 && !model->index(0, 1).data().toString().isEmpty();
        },
        kWait));
    QAbstractItemModelTester tester(groups.view().model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    groups.view().setCurrentIndex(groups.view().model()->index(0, 1));
    const int group = page.groupPage().currentGroupId();
    EXPECT_GT(group, 0);
    // The id follows the tab in front: the group's here, and Bert's 8 again after switching back,
    // since the user list keeps its current row while the other tab is shown.
    EXPECT_EQ(page.currentObjectId(), group);
    ZrBaseTest::screenshot(page, "UserManagement/UserAndGroupManagement-groups");
    page.setCurrentTabIndex(0);
    EXPECT_EQ(page.currentObjectId(), 8);

    page.setNewEnabled(false);
    EXPECT_FALSE(page.userPage().addAction().isEnabled());
    EXPECT_FALSE(page.groupPage().addAction().isEnabled());
    // Each switch is turned back on before the next is tried, so a disabled action can only come
    // from the switch under test. Read-only mode is then tried with both switches on and has to
    // win over them.
    page.setNewEnabled(true);
    page.setEditEnabled(false);
    EXPECT_FALSE(page.userPage().editAction().isEnabled());
    EXPECT_FALSE(page.groupPage().editAction().isEnabled());
    page.setEditEnabled(true);
    page.setReadOnly(true);
    EXPECT_FALSE(page.userPage().addAction().isEnabled());
    EXPECT_FALSE(page.groupPage().addAction().isEnabled());
    EXPECT_FALSE(page.groupPage().editAction().isEnabled());
    EXPECT_EQ(page.addUser(), 0);
}

TEST_F(ZrUserManagementTest, AHostDrivesTheContainerThroughItsInterface)
{
    using Create = ZrIUserManagementWin *(*)();
    // RTLD_DEFAULT searches the symbols loaded in the process, so the function must be exported
    // under exactly this unmangled name. The cast is unchecked: Create has to agree with the real
    // signature.
    const auto create = reinterpret_cast<Create>(dlsym(RTLD_DEFAULT, "ZrUserManagementWinCreate"));
    ASSERT_NE(create, nullptr);
    QWidget host;
    host.resize(700, 360);
    host.show();

    ZrIUserManagementWin *container = create();
    ASSERT_NE(container, nullptr);
    // The host passes a native window handle, not a QWidget. That findChild then finds the page
    // under the host shows that the handle led to a real parent in Qt's object tree.
    container->setParentWindow(GetHWNDForWidget(&host));
    container->resize(680, 340);
    container->show();
    auto *page = host.findChild<ZrUserAndGroupManagement *>();
    ASSERT_NE(page, nullptr);
    ZrUserGrid &users = page->userPage().grid();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->isVisible() && listed(users, "Bert & Co"); }, kWait));
    users.view().setCurrentIndex(userRow(users, "Anna <Berg>"));
    ZrBaseTest::screenshot(host, "UserManagement/ZrUserManagementWin");

    EXPECT_EQ(container->currentTabIndex(), 0);
    EXPECT_EQ(container->currentObjectId(), 7);
    container->setCurrentTabIndex(1);
    EXPECT_EQ(page->currentTabIndex(), 1);
    container->setCurrentTabIndex(0);
    // The interface takes and returns integers for truth values: 0 and 1 here, and 1 from
    // copyUserSettings below for a finished transfer.
    container->setEditEnabled(0);
    EXPECT_FALSE(page->groupPage().editAction().isEnabled());
    EXPECT_FALSE(page->userPage().editAction().isEnabled());
    container->setEditEnabled(1);
    container->setNewEnabled(0);
    EXPECT_FALSE(page->userPage().addAction().isEnabled());
    container->setNewEnabled(1);
    EXPECT_TRUE(page->groupPage().addAction().isEnabled());

    {
        ZrTest::ModalDriver driver("UserManagement/ZrUserManagementWin-add", {"Cancel"});
        EXPECT_EQ(container->addUser(), 0);
        ASSERT_EQ(driver.notices.size(), 1);
    }
    {
        ZrTest::ModalDriver driver("UserManagement/ZrUserManagementWin-rights", {"Cancel"});
        EXPECT_EQ(container->copyUserPermissions(), 0);
    }
    {
        ZrTest::ModalDriver driver("UserManagement/ZrUserManagementWin-settings",
                                       {"OK", "Yes, transfer settings", "OK"},
                                       [](QWidget *modal) {
                                           if (qobject_cast<ZrSelectUserOrCalendarWin *>(modal))
                                               pickUsers(modal, {"Bert & Co"});
                                       });
        // Anna has been current since the list was loaded, and switching the tabs did not change
        // that, so it is her settings that reach Bert.
        EXPECT_EQ(container->copyUserSettings(), 1);
    }
    EXPECT_EQ(m_databases.value(QStringLiteral("select cast(settings as varchar(100)) from sys_users where id = 8;")),
              "[Anna]");
    container->setReadOnly(1);
    EXPECT_FALSE(page->userPage().addAction().isEnabled());
    // No driver runs here, so the refusal must come without a window; one that opened would wait
    // for an answer nobody gives.
    EXPECT_EQ(container->copyUserPermissions(), 0);
    container->deleteObject();
    // The deletion may take effect only once the event loop runs, hence the wait. From
    // deleteObject() on, container, page and users must no longer be used.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !host.findChild<ZrUserAndGroupManagement *>(); }, kWait));
}
