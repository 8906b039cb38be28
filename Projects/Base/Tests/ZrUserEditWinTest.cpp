/*
 * Drives the user edit window through its fields, actions, save() and close(), then compares the
 * stored rows with what was entered. The fixture seeds the tables before each test, and the tests
 * name the logged-in user before building a window, because the administrator, the user himself
 * and other users are treated differently. Dialogs are met by a modal driver that holds the
 * scripted answers and records what was shown. Database checks bypass the window, so they show
 * what was really written. The last test runs a probe program in its own process and reads its
 * printed values instead.
 */
#include "ZrBaseTestSupport.h"
#include "ZrProbeProgram.h"

#include "ZrAction.h"
#include "ZrCheckBox.h"
#include "ZrComboBox.h"
#include "ZrLineEdit.h"
#include "ZrListView.h"
#include "ZrSettings.h"
#include "ZrSqlConnections.h"
#include "ZrUserEditWin.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QProcess>
#include <QTest>

using namespace ZrUserAndGroup;

namespace {

// Reads column 0 of the group list row by row, so the order of the texts is part of what callers
// compare. The role picks what is read: names by default, or for example tooltips. A view without
// a model gives an empty list.
QStringList shownGroups(ZrUserEditWin &window, int role = Qt::DisplayRole)
{
    QStringList texts;
    QAbstractItemModel *model = window.groupView().model();
    for (int row = 0; model && row < model->rowCount(); ++row)
        texts << model->index(row, 0).data(role).toString();
    return texts;
}

// Users admin (1, "root"), anna (7, "alt", employee Fritz, in Admins and Old sales) and bert (8,
// "b", an employee id that no employee has); three contacts of which two are listed employees.
class ZrUserEditWinTest : public ZrBaseTest::SettingsTest
{
protected:
    void SetUp() override
    {
        // Qt allows no widget before the application object exists, so this comes ahead of
        // everything else.
        ZrBaseTest::application();
        SettingsTest::SetUp();
        // An ASSERT in the base SetUp returns only from that function. Without this check the seed
        // script would still run on a setup that had failed.
        if (HasFatalFailure())
            return;
        // The generator stands at 20, above the seeded user ids, so the next user created gets 21.
        // Anna's own group is looked up by id_user = 7, because its row is not inserted here but
        // comes with the user row. sys_users.id_employee holds the contact's id in add_main, not
        // the id in add_employee: Anna's 22 is Fritz, whose employee row is 3. Contact 20 leaves
        // isdeleted null and 22 has 'F'; both count as present, while 21 with 'T' does not.
        other(QStringLiteral(
                  "set generator sys_users_gen to 20;\n"
                  "insert into sys_users (id, isactive, name, u_us, passwd) values (1, 'T', 'Administrator', 'admin', "
                  "'%1');\n"
                  "insert into sys_users (id, isactive, name, u_us, passwd, id_employee) values (7, 'T', 'Anna Berg', "
                  "'anna', '%2', 22);\n"
                  "insert into sys_users (id, isactive, name, u_us, passwd, id_employee) values (8, 'T', 'Bert Cole', "
                  "'bert', '%3', 99);\n"
                  "insert into sys_usergroups (id, name, issystem, isactive, description) values (101, 'Admins', 'f', "
                  "'T', 'Top group');\n"
                  "insert into sys_usergroups (id, name, issystem, isactive) values (102, 'Sales', 'f', 'T');\n"
                  "insert into sys_usergroups (id, name, issystem, isactive) values (103, 'Old sales', 'f', 'F');\n"
                  "insert into sys_usergroups_hierarchie (id_parent, id_child) values (101, (select id from "
                  "sys_usergroups where id_user = 7));\n"
                  "insert into sys_usergroups_hierarchie (id_parent, id_child) values (103, (select id from "
                  "sys_usergroups where id_user = 7));\n"
                  "insert into add_main (id, name1) values (20, 'Erika Muster');\n"
                  "insert into add_main (id, name1, isdeleted) values (21, 'Gone Away', 'T');\n"
                  "insert into add_main (id, name1, isdeleted) values (22, 'Fritz Frei', 'F');\n"
                  "insert into add_employee (id, id_main) values (1, 20);\n"
                  "insert into add_employee (id, id_main) values (2, 21);\n"
                  "insert into add_employee (id, id_main) values (3, 22);")
                  .arg(hash(1, "root"), hash(7, "alt"), hash(8, "b")));
    }

    // The user's id goes into the hash along with the password, so an expected value has to be
    // built with the id of the row it is compared with.
    static QString hash(int id, const char *password)
    {
        return ZrBaseTest::pythonPasswordHash(id, QString::fromUtf8(password));
    }
    // The context sits in the settings singleton, not in a window, so it stays in force for
    // windows built later until another call changes it.
    void logIn(int user) { ZrSettings::instance()->setUserContext(user); }
    // Returns the value as text; an SQL null comes back as <null>, which keeps it apart from an
    // empty string.
    QString column(const char *name, int id)
    {
        return m_databases.value(QStringLiteral("select %1 from sys_users where id = %2;").arg(QLatin1String(name)).arg(id));
    }
    // The groups whose member the user's own group is, by name.
    QString groupsOf(int id)
    {
        // The inner query sorts the names before list() joins them, so the result can be compared
        // as one string, such as 'Admins,Old sales'. list() yields a blob, and the cast makes isql
        // print the text itself.
        return m_databases
            .isql(QStringLiteral("select cast(list(name, ',') as varchar(500)) from (select p.name from sys_usergroups p "
                                 "join sys_usergroups_hierarchie h on h.id_parent = p.id join sys_usergroups g on "
                                 "g.id = h.id_child where g.id_user = %1 order by p.name);")
                      .arg(id))
            .trimmed();
    }
};

} // namespace

// Walks a table of logins, edited users and typed fields through save(), checking the notice,
// whether the window closed and which hash is stored. The cases share one database, and only the
// passwords of users 1 and 7 are set back between them, so order matters: the reset questions
// expect the sign 'anna' and must come before the case that saves it as 'ANNA'.
TEST_F(ZrUserEditWinTest, SaveChecksSignNameAndPasswords)
{
    // With all password fields empty the outcome depends on who edits whom: a new user gets the
    // hash of an empty password, one's own password stays, and an administrator saving another
    // user is asked whether to reset it. Signs are compared without regard to case, so 'BERT'
    // collides with bert, while 'ANNA' is accepted for anna herself. 'Pässw€rt' passes because ä
    // and € exist in Windows-1252; the Cyrillic, Chinese and Polish examples contain characters
    // that do not.
    const struct Case
    {
        const char *what;
        int loggedIn;
        // -1 stands for a new user; a value above 0 is the id of a seeded row.
        int user;
        const char *sign; // null: as loaded
        const char *name;
        const char *oldPassword;
        const char *newPassword;
        const char *retry;
        // Button texts for dialogs that ask something; a plain notice has no entry here.
        QStringList answers;
        // Expected passwordCompare() result: 0 with both new fields empty, 2 when they match, 3
        // when they differ. The old password plays no part, so the wrong 'falsch' still gives 2.
        int compare;
        // Null means that no dialog may appear at all.
        const char *notice;
        bool saved;
        // An empty string is not the same as null here: it expects the hash of the empty password.
        const char *stored; // the password whose hash is stored; null: unchanged (or no row)
    } cases[] = {
        {"new user, fields differ", 1, -1, "neu1", "Neu Eins", "", "a", "b", {}, 3, nullptr, false, nullptr},
        {"new user, no password", 1, -1, "neu2", "Neu Zwei", "", "", "", {}, 0, nullptr, true, ""},
        {"new user, password", 1, -1, "neu3", "Neu Drei", "", "Pässw€rt", "Pässw€rt", {}, 2, nullptr, true,
         "Pässw€rt"},
        {"new user, sign taken", 1, -1, "BERT", "Neu", "", "x", "x", {}, 2,
         "The user sign 'BERT' already exists. Please use a new user sign.", false, nullptr},
        {"new user, no name", 1, -1, "neu5", "", "", "", "", {}, 0, "You must set user sign and user name.", false,
         nullptr},
        {"new user, no sign", 1, -1, "", "Name", "", "", "", {}, 0, "You must set user sign and user name.", false,
         nullptr},
        {"admin resets another, yes", 1, 7, nullptr, nullptr, "", "", "", {"Yes"}, 0,
         "Do you want to reset the password for user 'anna'?", true, ""},
        {"admin resets another, no", 1, 7, nullptr, nullptr, "", "", "", {"No"}, 0,
         "Do you want to reset the password for user 'anna'?", false, nullptr},
        {"admin sets another's without the old", 1, 7, nullptr, nullptr, "", "neu", "neu", {}, 2, nullptr, true,
         "neu"},
        {"admin edits himself, nothing typed", 1, 1, nullptr, "Chef", "", "", "", {}, 0, nullptr, true, nullptr},
        {"admin changes his own", 1, 1, nullptr, nullptr, "root", "neu", "neu", {}, 2, nullptr, true, "neu"},
        {"user, nothing typed", 7, 7, nullptr, "Anna B.", "", "", "", {}, 0, nullptr, true, nullptr},
        {"user, wrong old password", 7, 7, nullptr, nullptr, "falsch", "n", "n", {}, 2,
         "The current password you typed is incorrect. Please retype your current password!", false, nullptr},
        {"user changes his own", 7, 7, nullptr, nullptr, "alt", "n", "n", {}, 2, nullptr, true, "n"},
        {"user, fields differ", 7, 7, nullptr, nullptr, "alt", "n", "m", {}, 3, nullptr, false, nullptr},
        {"user, own sign in other case", 7, 7, "ANNA", nullptr, "", "", "", {}, 0, nullptr, true, nullptr},
        {"user, another's sign", 7, 7, "Bert", nullptr, "", "", "", {}, 0,
         "The user sign 'Bert' already exists. Please use a new user sign.", false, nullptr},
        {"new user, password outside Windows-1252", 1, -1, "neu6", "Neu Sechs", "", "пароль", "пароль", {}, 2,
         "The new password contains characters that are not supported. Please choose another password!", false,
         nullptr},
        {"admin sets another's outside Windows-1252", 1, 7, nullptr, nullptr, "", "密码密码密码", "密码密码密码", {}, 2,
         "The new password contains characters that are not supported. Please choose another password!", false,
         nullptr},
        {"user changes his own outside Windows-1252", 7, 7, nullptr, nullptr, "alt", "hasło", "hasło", {}, 2,
         "The new password contains characters that are not supported. Please choose another password!", false,
         nullptr},
    };
    // Indexed by the compare value, so the two empty entries only keep green at 2 and red at 3.
    const QString colours[] = {QString(), QString(), QStringLiteral("color:#32CD32;"), QStringLiteral("color:red;")};
    for (const Case &c : cases) {
        // Earlier cases may have stored another password, and the cases that type 'root' or 'alt'
        // as the old one need the seeded hashes back.
        other(QStringLiteral("update sys_users set passwd = '%1' where id = 1;\n"
                             "update sys_users set passwd = '%2' where id = 7;")
                  .arg(hash(1, "root"), hash(7, "alt")));
        logIn(c.loggedIn);
        // Taken before the window exists, to prove later that a refused save, or one without a
        // password change, left the hash alone. A new user has no row yet and gets an empty
        // string.
        const QString before = c.user > 0 ? column("passwd", c.user) : QString();
        ZrUserEditWin window(*GetDatabaseData(), c.user, c.user == -1 ? EditNew : EditExisting);
        // A successful save() hides the window, and isVisible() further down can only show this if
        // the window was visible before.
        window.show();
        if (c.sign)
            window.signEdit().setText(QString::fromUtf8(c.sign));
        if (c.name)
            window.nameEdit().setText(QString::fromUtf8(c.name));
        window.oldPasswordEdit().setText(QString::fromUtf8(c.oldPassword));
        window.newPasswordEdit().setText(QString::fromUtf8(c.newPassword));
        window.retryEdit().setText(QString::fromUtf8(c.retry));
        EXPECT_EQ(window.passwordCompare(), c.compare) << c.what;
        // Untouched fields keep their style; a typed one is green when equal, red when not.
        if (c.compare != 0) {
            EXPECT_QEQ(window.retryEdit().styleSheet(), colours[c.compare]) << c.what;
        }
        // Read back from the field, so that cases keeping the loaded sign also have a value to
        // compare with the stored one.
        const QString sign = window.signEdit().text();

        // Created ahead of save(), because a modal dialog opened there would otherwise wait with
        // nobody to answer it.
        ZrTest::ModalDriver driver("UserManagement/UserEditChecks", c.answers);
        EXPECT_EQ(window.save(), c.saved) << c.what;
        // Questions count as notices too. This has to be an ASSERT, since at(0) on an empty list
        // is not allowed.
        ASSERT_EQ(driver.notices.size(), c.notice ? 1 : 0) << c.what;
        if (c.notice) {
            EXPECT_QEQ(driver.notices.at(0).description, QString::fromUtf8(c.notice)) << c.what;
        }
        EXPECT_EQ(window.isVisible(), !c.saved) << c.what;

        // A refused new user has no row, so the checks by id below cannot apply. In the taken-sign
        // case the count for 'BERT' is 0 although bert exists, because the SQL comparison respects
        // case.
        if (!c.saved && c.user == -1) {
            EXPECT_EQ(m_databases.value(QStringLiteral("select count(*) from sys_users where u_us = '%1';").arg(sign)), "0")
                << c.what;
            continue;
        }
        const int id = window.id();
        ASSERT_GT(id, 0) << c.what;
        // For example, the reset answered with Yes expects the hash of an empty password for id 7,
        // and the one answered with No expects the value read before.
        const QString expected = c.saved && c.stored ? hash(id, c.stored) : before;
        EXPECT_QEQ(column("passwd", id), expected) << c.what;
        if (c.saved) {
            EXPECT_QEQ(column("u_us", id), sign) << c.what;
        }
    }
}

// Follows a new user from the defaults of an empty window to the stored row and its group links.
TEST_F(ZrUserEditWinTest, NewUserGetsEmployeeGroupsAndActiveFlag)
{
    logIn(1);
    ZrUserEditWin window(*GetDatabaseData(), -1, EditNew);
    window.show();
    EXPECT_QEQ(window.windowTitle(), "New user[*]");
    EXPECT_FALSE(window.oldPasswordEdit().isVisible());
    EXPECT_TRUE(window.activeBox().isChecked());
    // Filling in defaults, such as the ticked active box, must not count as an edit, or closing an
    // untouched window would raise a question.
    EXPECT_FALSE(window.isWindowModified());
    QStringList employees;
    for (int i = 0; i < window.employeeBox().count(); ++i)
        employees << window.employeeBox().itemText(i);
    // The entry for no employee has to stand first. The sort afterwards leaves the order of the
    // contacts open.
    EXPECT_EQ(employees.value(0), "No employee");
    employees.sort();
    EXPECT_EQ(employees, (QStringList {"Erika Muster", "Fritz Frei", "No employee"}));
    // Stays attached while the group list changes below and ends the program as soon as the model
    // breaks a rule of Qt's model interface. Declared after the window, it is destroyed before it.
    QAbstractItemModelTester tester(window.groupView().model(), QAbstractItemModelTester::FailureReportingMode::Fatal);

    // The sign field takes five characters.
    window.signEdit().setFocus();
    // Goes through key events, so the limit is met as a user meets it: the sixth letter of
    // 'carlos' is dropped.
    QTest::keyClicks(&window.signEdit(), QStringLiteral("carlos"));
    EXPECT_QEQ(window.signEdit().text(), "carlo");
    window.nameEdit().setText(QStringLiteral("Carl Ohm"));
    window.newPasswordEdit().setText(QStringLiteral("geheim"));
    window.retryEdit().setText(QStringLiteral("geheim"));
    window.employeeBox().setCurrentIndex(window.employeeBox().findText(QStringLiteral("Erika Muster")));
    window.activeBox().setChecked(false);
    // Makes the list show the groups with these ids. The new user has no row and no own group yet,
    // so the links can only be written by save().
    window.compareGroupLists({103, 102});
    EXPECT_EQ(shownGroups(window), (QStringList {"Old sales", "Sales"}));
    EXPECT_TRUE(window.isWindowModified());
    ZrBaseTest::screenshot(window, "UserManagement/UserEditNew");

    ZrTest::ModalDriver driver("UserManagement/UserEditNewSave");
    ASSERT_TRUE(window.save());
    EXPECT_TRUE(driver.notices.isEmpty());
    // save() has to clear the mark, otherwise a later close() would ask about changes that are
    // already stored.
    EXPECT_FALSE(window.isWindowModified());
    const int id = window.id();
    EXPECT_EQ(id, 21);
    EXPECT_QEQ(column("passwd", id), hash(id, "geheim"));
    // This is Erika's contact id; her employee row has the id 1.
    EXPECT_QEQ(column("id_employee", id), "20");
    EXPECT_QEQ(column("isactive", id), "F");
    EXPECT_QEQ(column("name", id), "Carl Ohm");
    EXPECT_QEQ(groupsOf(id), "Old sales,Sales");
}

// Each window lives in a block of its own, so it is gone before the database is queried or the
// next window is built.
TEST_F(ZrUserEditWinTest, LoadedUserGroupsEmployeeAndClosing)
{
    logIn(7);
    {
        ZrUserEditWin window(*GetDatabaseData(), 7, EditExisting);
        window.show();
        EXPECT_QEQ(window.windowTitle(), "Edit user[*]");
        EXPECT_TRUE(window.oldPasswordEdit().isVisible());
        EXPECT_QEQ(window.signEdit().text(), "anna");
        EXPECT_QEQ(window.employeeBox().currentText(), "Fritz Frei");
        EXPECT_FALSE(window.isWindowModified());
        QAbstractItemModelTester tester(window.groupView().model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        EXPECT_EQ(shownGroups(window), (QStringList {"Admins", "Old sales"}));
        // Old sales has no description, so its tooltip falls back to the name.
        EXPECT_EQ(shownGroups(window, Qt::ToolTipRole), (QStringList {"Top group", "Old sales"}));
        const QAbstractItemModel *model = window.groupView().model();
        // Row 0 is the active Admins, which leaves the colour to the view. Row 1 is Old sales with
        // isactive 'F': an inactive group stays listed and is only greyed.
        EXPECT_FALSE(model->index(0, 0).data(Qt::ForegroundRole).isValid());
        EXPECT_EQ(model->index(1, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
        ZrBaseTest::screenshot(window, "UserManagement/UserEdit");

        // The group selection opens on Ctrl+E's action; cancelled, it changes nothing.
        {
            // The inner block ends this driver before the one for the close question is created,
            // so each count starts from zero.
            ZrTest::ModalDriver driver("UserManagement/UserEditGroupSelection", {"Cancel"});
            window.editAction().trigger();
            EXPECT_EQ(driver.notices.size(), 1);
        }
        EXPECT_EQ(shownGroups(window), (QStringList {"Admins", "Old sales"}));

        EXPECT_FALSE(window.removeAction().isEnabled());
        window.groupView().setCurrentIndex(model->index(0, 0));
        // trigger() on a disabled action does nothing, so the removal would fail without a clear
        // reason if this were not asserted first.
        ASSERT_TRUE(window.removeAction().isEnabled());
        window.removeAction().trigger();
        EXPECT_EQ(shownGroups(window), (QStringList {"Old sales"}));
        EXPECT_TRUE(window.isWindowModified());

        // Closing a modified window asks; No keeps it open.
        ZrTest::ModalDriver driver("UserManagement/UserEditClose", {"No"});
        window.close();
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(driver.notices.size(), 1);
        // Anna edits herself with empty password fields, so save() has nothing to ask and the
        // count stays at 1 from the close question.
        ASSERT_TRUE(window.save());
        EXPECT_EQ(driver.notices.size(), 1);
    }
    EXPECT_QEQ(groupsOf(7), "Old sales");

    // An employee id that is not listed shows "No employee" and is stored as none; an unchanged
    // window closes without a question.
    logIn(8);
    {
        ZrUserEditWin window(*GetDatabaseData(), 8, EditExisting);
        window.show();
        // Showing "No employee" for the unknown id 99 must not mark the window as modified,
        // although a save would change the column.
        EXPECT_QEQ(window.employeeBox().currentText(), "No employee");
        ZrTest::ModalDriver driver("UserManagement/UserEditUnchanged");
        window.close();
        EXPECT_FALSE(window.isVisible());
        EXPECT_TRUE(driver.notices.isEmpty());
    }
    {
        ZrUserEditWin window(*GetDatabaseData(), 8, EditExisting);
        window.show();
        ZrTest::ModalDriver driver("UserManagement/UserEditSaved");
        // A save without any edit still writes the row: the box stands on "No employee", so the 99
        // becomes null.
        ASSERT_TRUE(window.save());
        window.close();
        EXPECT_TRUE(driver.notices.isEmpty());
    }
    EXPECT_QEQ(column("id_employee", 8), "<null>");
}

// Covers which fields stay usable in read-only mode and what save() may then write. The first two
// blocks run as administrator, the rest as Anna on her own row.
TEST_F(ZrUserEditWinTest, ReadOnlyStoresOnlyAPasswordChange)
{
    logIn(1);
    {
        // The administrator is never made inactive, read-only or not.
        ZrUserEditWin window(*GetDatabaseData(), 1, EditExisting);
        EXPECT_FALSE(window.activeBox().isEnabled());
        // Leaving read-only mode enables fields again, and the active box of user 1 has to be left
        // out of that.
        window.setReadOnly(false);
        EXPECT_FALSE(window.activeBox().isEnabled());
        EXPECT_TRUE(window.oldPasswordEdit().isEnabled());
    }
    {
        // The administrator sets another user's password without the old one.
        ZrUserEditWin window(*GetDatabaseData(), 8, EditExisting);
        window.setReadOnly(true);
        EXPECT_FALSE(window.oldPasswordEdit().isEnabled());
        EXPECT_TRUE(window.newPasswordEdit().isEnabled());
    }

    logIn(7);
    const QString changed = m_databases.value(QStringLiteral("select lastchangedate from sys_users where id = 7;"));
    ZrUserEditWin window(*GetDatabaseData(), 7, EditExisting);
    window.setReadOnly(true);
    window.show();
    // On her own row Anna keeps the three password fields, while everything that describes the
    // user is locked.
    for (QWidget *field : std::initializer_list<QWidget *> {&window.signEdit(), &window.nameEdit(),
                                                            &window.employeeBox(), &window.activeBox()})
        EXPECT_FALSE(field->isEnabled()) << field->metaObject()->className();
    for (QWidget *field : std::initializer_list<QWidget *> {&window.oldPasswordEdit(), &window.newPasswordEdit(),
                                                            &window.retryEdit()})
        EXPECT_TRUE(field->isEnabled());
    EXPECT_FALSE(window.editAction().isEnabled());
    // A row is made current first, so that the disabled remove action can only be due to read-only
    // mode.
    window.groupView().setCurrentIndex(window.groupView().model()->index(0, 0));
    EXPECT_FALSE(window.removeAction().isEnabled());
    // Called directly, past the disabled action, to show that the method itself refuses in
    // read-only mode.
    window.removeSelectedGroup();
    EXPECT_EQ(shownGroups(window), (QStringList {"Admins", "Old sales"}));
    ZrBaseTest::screenshot(window, "UserManagement/UserEditReadOnly");

    // Without a password change nothing is written.
    ZrTest::ModalDriver driver("UserManagement/UserEditReadOnly");
    // Having nothing to write counts as success, so save() returns true.
    ASSERT_TRUE(window.save());
    EXPECT_QEQ(m_databases.value(QStringLiteral("select lastchangedate from sys_users where id = 7;")), changed);

    // Field texts and link changes made past the window are not stored; the password is.
    ZrUserEditWin again(*GetDatabaseData(), 7, EditExisting);
    again.setReadOnly(true);
    again.show();
    // Disabled widgets refuse only the user's input; setText() and setCurrentIndex() still change
    // them. That lets the test plant edits that save() must ignore: the name, index 0 for "No
    // employee" and group 102.
    again.nameEdit().setText(QStringLiteral("Changed"));
    again.employeeBox().setCurrentIndex(0);
    again.compareGroupLists({102});
    again.oldPasswordEdit().setText(QStringLiteral("alt"));
    again.newPasswordEdit().setText(QStringLiteral("frisch"));
    again.retryEdit().setText(QStringLiteral("frisch"));
    ASSERT_TRUE(again.save());
    // The driver created for the first window is still alive, so its empty list covers both saves.
    EXPECT_TRUE(driver.notices.isEmpty());
    EXPECT_QEQ(column("passwd", 7), hash(7, "frisch"));
    EXPECT_QEQ(column("name", 7), "Anna Berg");
    EXPECT_QEQ(column("id_employee", 7), "22");
    EXPECT_QEQ(groupsOf(7), "Admins,Old sales");
}

// Lets the database itself reject an update, then saves an accepted name from the same window. A
// failure must neither close the window nor lose the edits, nor block the next attempt.
TEST_F(ZrUserEditWinTest, FailedSaveKeepsTheWindowOpen)
{
    // The database refuses one name; the data connection is made again after the trigger.
    DisconnectDatabaseData();
    // set term moves the statement end to ^ while the trigger is created, since its body contains
    // semicolons, and puts it back afterwards. Only an update to the name 'Refused' raises the
    // exception.
    other(QStringLiteral("create exception user_refused 'user row refused';\n"
                         "set term ^;\n"
                         "create trigger sys_users_refuse for sys_users before update as begin "
                         "if (new.name = 'Refused') then exception user_refused; end^\n"
                         "set term ;^"));
    connectData();
    logIn(7);
    ZrUserEditWin window(*GetDatabaseData(), 7, EditExisting);
    window.show();
    window.nameEdit().setText(QStringLiteral("Refused"));
    ZrTest::ModalDriver driver("UserManagement/UserEditFailed");
    EXPECT_FALSE(window.save());
    ASSERT_EQ(driver.notices.size(), 1);
    // The database's own exception text has to reach the user, whatever else the message has
    // around it.
    EXPECT_TRUE(driver.notices.at(0).description.contains(QStringLiteral("user row refused")))
        << driver.notices.at(0).description.toStdString();
    EXPECT_TRUE(window.isVisible());
    // Still marked as modified, so closing now would ask before the edits are lost.
    EXPECT_TRUE(window.isWindowModified());
    EXPECT_QEQ(column("name", 7), "Anna Berg");

    window.nameEdit().setText(QStringLiteral("Anna Neu"));
    EXPECT_TRUE(window.save());
    EXPECT_FALSE(window.isVisible());
    EXPECT_QEQ(column("name", 7), "Anna Neu");
}

// The saves happen in a probe process logged in as Anna, and the user paths before and after come
// back through its output. For another user only the folder may appear; for her own save the path
// has to follow.
TEST_F(ZrUserEditWinTest, UserFolderIsMadeAndOnlyTheOwnBecomesTheUserPath)
{
    ZrBaseTest::ProbeProgram probe;
    ASSERT_TRUE(probe.prepareFor(m_databases));
    QProcess process;
    QMap<QString, QString> variables = ZrBaseTest::loginVariables(7, QStringLiteral("anna"));
    // Names the users the probe edits: Bert, who is not logged in, and Anna, who is.
    variables.insert(QStringLiteral("ZR_PROBE_EDIT"), QStringLiteral("8,7"));
    probe.start(process, "useredit", 1, variables);
    QByteArray output;
    const bool done = ZrBaseTest::ProbeProgram::waitForLine(process, output, "done", 60000);
    // Not an ASSERT, so the error output is still read and shown when the probe hangs.
    EXPECT_TRUE(process.waitForFinished(60000));
    const QByteArray errors = process.readAllStandardError();
    ASSERT_TRUE(done) << output.constData() << errors.constData();
    EXPECT_EQ(process.exitCode(), 0) << errors.constData();
    const QMap<QString, QString> values = ZrBaseTest::ProbeProgram::values(output);
    EXPECT_FALSE(values.contains(QStringLiteral("box"))) << output.constData();
    const QDir appData(values.value(QStringLiteral("appData")));
    ASSERT_FALSE(appData.path().isEmpty()) << output.constData();

    // Another user's folder is made; the program's user path stays.
    EXPECT_EQ(values.value(QStringLiteral("saved8")), "1");
    EXPECT_TRUE(QFileInfo(appData.filePath(QStringLiteral("UserData/bert"))).isDir());
    EXPECT_EQ(values.value(QStringLiteral("after8")), values.value(QStringLiteral("before8")));
    // Equal paths alone would also pass if Bert's folder had been the user path from the start.
    EXPECT_NE(values.value(QStringLiteral("after8")), appData.filePath(QStringLiteral("UserData/bert")));
    // The logged-in user's own folder becomes the user path.
    EXPECT_EQ(values.value(QStringLiteral("saved7")), "1");
    EXPECT_TRUE(QFileInfo(appData.filePath(QStringLiteral("UserData/anna"))).isDir());
    EXPECT_EQ(values.value(QStringLiteral("after7")), appData.filePath(QStringLiteral("UserData/anna")));
    // The seeded name was 'Bert Cole', so this proves that the probe's save reached the database
    // and did not just report success.
    EXPECT_QEQ(column("name", 8), "Bert Cole 2");
}
