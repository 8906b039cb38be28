/*
 * Checks the window that edits a user group and the page that lists the groups, from the name
 * check to the rows left in the database. The fixture inserts the groups and makes 105 and 102
 * (Sales) members of group 101 (Admins) before it connects. Tests fill the window through its
 * accessors, let a modal driver answer the dialogs, and then query the tables to see what was
 * really saved.
 */
#include "ZrBaseTestSupport.h"

#include "ZrAction.h"
#include "ZrCheckBox.h"
#include "ZrGroupEditWin.h"
#include "ZrGroupManagement.h"
#include "ZrLineEdit.h"
#include "ZrListView.h"
#include "ZrSqlConnections.h"
#include "ZrTreeView.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QTest>

using namespace ZrUserAndGroup;

namespace {

// Reads the names from the view's model in the order shown. A view without a model gives an empty
// list instead of a crash.
QStringList shownMembers(ZrGroupEditWin &window)
{
    QStringList names;
    QAbstractItemModel *model = window.memberView().model();
    for (int row = 0; model && row < model->rowCount(); ++row)
        names << model->index(row, 0).data().toString();
    return names;
}

class ZrGroupEditWinTest : public ZrBaseTest::DatabaseTest
{
protected:
    void SetUp() override
    {
        // The application object has to exist before a test creates its first widget.
        ZrBaseTest::application();
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        // The rows are inserted before the data connection is opened, so the windows find them
        // from the start.
        other(ZrBaseTest::groupRowsSql(QStringLiteral("Sales"))
              + QStringLiteral(
                  "insert into sys_usergroups_hierarchie (id, id_parent, id_child) values "
                  "(gen_id(sys_usergroups_hierarchie_gen, 1), 101, 105);\n"
                  "insert into sys_usergroups_hierarchie (id, id_parent, id_child) values "
                  "(gen_id(sys_usergroups_hierarchie_gen, 1), 101, 102);\n"));
        // If the insert failed there is nothing useful to test, so no connection is made.
        if (!HasFatalFailure())
            connectData();
    }

    // Sorts the ids in the inner query before joining them, so the text can be compared whatever
    // order they were saved in. It returns the isql output as it is, which is why callers search
    // in it with contains.
    QString children(int parent)
    {
        return m_databases.isql(
            QStringLiteral(
                "select list(id_child) from (select id_child from sys_usergroups_hierarchie "
                "where id_parent = %1 order by id_child);")
                .arg(parent));
    }
};

} // namespace

// A null notice means that no message box may appear. Only an empty name is refused as missing;
// three blanks pass. The check for duplicates ignores case, but a group may keep its own name: 101
// can be saved as "Admins", yet not as "sales", which belongs to 102.
TEST_F(ZrGroupEditWinTest, NameChecksOnSave)
{
    const struct
    {
        int id;
        ZrEditType editType;
        const char *name;
        const char *notice;
        bool saved;
    } cases[] = {
        {-1, EditNew, "", "You must set a name!", false},
        {-1, EditNew, "   ", nullptr, true},
        {-1, EditNew, "SALES",
         "The user group 'SALES' already exists. Please use a new user group.", false},
        {101, EditExisting, "Admins", nullptr, true},
        {101, EditExisting, "sales",
         "The user group 'sales' already exists. Please use a new user group.", false},
    };
    for (const auto &c : cases) {
        // Each case gets its own window, so no name or message is carried over from the one
        // before.
        ZrGroupEditWin window(*GetDatabaseData(), c.id, c.editType, nullptr);
        window.show();
        window.nameEdit().setText(QString::fromUtf8(c.name));
        ZrTest::ModalDriver driver("Users/GroupEditName");
        EXPECT_EQ(window.save(), c.saved) << c.name;
        EXPECT_EQ(driver.notices.size(), c.notice ? 1 : 0) << c.name;
        // The size was only checked with EXPECT, which goes on after a failure, so reading the
        // first entry needs its own guard.
        if (c.notice && !driver.notices.isEmpty()) {
            EXPECT_EQ(driver.notices.at(0).description, QString::fromUtf8(c.notice));
        }
        // A successful save closes the window, while a refused one leaves it open for correction.
        EXPECT_EQ(window.isVisible(), !c.saved) << c.name;
    }
    EXPECT_EQ(m_databases.value(
                  QStringLiteral("select count(*) from sys_usergroups where name = '   ';")),
              "1");
}

TEST_F(ZrGroupEditWinTest, MembersAreChosenRemovedAndSaved)
{
    {
        // The block ends the first window and its driver before the stored group is opened below.
        ZrTest::ModalDriver driver("Users/GroupEditMembers");
        ZrGroupEditWin window(*GetDatabaseData(), -1, EditNew, nullptr);
        window.show();
        // Attached before the members change. In fatal mode an inconsistent row signal stops the
        // run at once, close to its cause.
        QAbstractItemModelTester tester(window.memberView().model(),
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
        window.nameEdit().setText(QStringLiteral("Support"));
        window.compareUserLists({105, 103});
        EXPECT_EQ(shownMembers(window), (QStringList{"Anna Berg", "Old sales"}));
        EXPECT_EQ(window.memberView().model()->index(1, 0).data(Qt::ForegroundRole).value<QColor>(),
                  QColor(Qt::gray));
        EXPECT_TRUE(window.isWindowModified());
        ZrBaseTest::screenshot(window, "Users/GroupEdit");
        EXPECT_TRUE(window.save());
        // No dialog is expected here; one that did open is reported with its text, which says more
        // than a bare count.
        for (const auto &notice : driver.notices)
            ADD_FAILURE() << notice.caption.toStdString() << ": "
                          << notice.description.toStdString();
    }
    // The window was opened with -1, so the id given on saving has to be looked up by name.
    const QString id = m_databases.value(
        QStringLiteral("select id from sys_usergroups where name = 'Support';"));
    // The members were passed as 105, 103 and come back sorted as "103,105".
    EXPECT_TRUE(children(id.toInt()).contains("103,105")) << children(id.toInt()).toStdString();

    // A stored member removed in the window is deleted on save; an unchanged group row stays.
    ZrGroupEditWin window(*GetDatabaseData(), 101, EditExisting, nullptr);
    window.show();
    ASSERT_EQ(shownMembers(window), (QStringList{"Anna Berg", "Sales"}));
    // The remove action works on the current row; row 1 is Sales, id 102.
    window.memberView().setCurrentIndex(window.memberView().model()->index(1, 0));
    EXPECT_TRUE(window.removeAction().isEnabled());
    window.removeAction().trigger();
    EXPECT_EQ(shownMembers(window), (QStringList{"Anna Berg"}));
    // Read before saving. If it is the same afterwards, removing a member has not written to the
    // group row itself.
    const QString changed = m_databases.value(
        QStringLiteral("select lastchangedate from sys_usergroups where id = 101;"));
    ASSERT_TRUE(window.save());
    EXPECT_TRUE(children(101).contains("105")) << children(101).toStdString();
    EXPECT_FALSE(children(101).contains("102")) << children(101).toStdString();
    EXPECT_EQ(m_databases.value(
                  QStringLiteral("select lastchangedate from sys_usergroups where id = 101;")),
              changed);
}

TEST_F(ZrGroupEditWinTest, RecursionQuestionOnCloseAndReadOnly)
{
    {
        // Sales is a member of Admins: Admins cannot become a member of Sales; Old sales can.
        ZrGroupEditWin window(*GetDatabaseData(), 102, EditExisting, nullptr);
        window.show();
        // The answers are used in order: OK for the recursion message, No for the first close and
        // Yes for the second, which makes the three notices counted below.
        ZrTest::ModalDriver driver("Users/GroupEditRecursion", {"OK", "No", "Yes"});
        window.compareUserLists({101, 103});
        ASSERT_EQ(driver.notices.size(), 1);
        EXPECT_EQ(driver.notices.at(0).caption, "Attention");
        EXPECT_EQ(shownMembers(window), (QStringList{"Old sales"}));
        // The added member counts as an unsaved change, so closing asks first. No keeps the window
        // open, and Yes closes it on the next try.
        window.close();
        EXPECT_TRUE(window.isVisible());
        window.close();
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(driver.notices.size(), 3);
        // Closing with Yes discards the change: 103 was shown as a member but has not been stored
        // under 102.
        EXPECT_EQ(children(102).contains("103"), false);
    }
    {
        // Without changes the window closes at once. There is no driver in this block to answer a
        // question.
        ZrGroupEditWin window(*GetDatabaseData(), 101, EditExisting, nullptr);
        window.show();
        window.close();
        EXPECT_FALSE(window.isVisible());
    }
    ZrGroupEditWin window(*GetDatabaseData(), 101, EditExisting, nullptr);
    window.setReadOnly(true);
    window.show();
    EXPECT_TRUE(window.nameEdit().isReadOnly());
    EXPECT_FALSE(window.activeBox().isEnabled());
    EXPECT_FALSE(window.editAction().isEnabled());
    window.memberView().setCurrentIndex(window.memberView().model()->index(0, 0));
    EXPECT_FALSE(window.removeAction().isEnabled());
    // Changes the group object directly, past the locked name field, and flags it as modified.
    // Save therefore has something to write, and only the read-only state can keep "Admins" in the
    // table.
    window.group().setName(QStringLiteral("Changed"), ItemModified);
    window.save();
    EXPECT_EQ(m_databases.value(QStringLiteral("select name from sys_usergroups where id = 101;")),
              "Admins");
}

TEST_F(ZrGroupEditWinTest, ManagementPageOpensGroupsOnlyWhenAllowed)
{
    ZrGroupManagement page(*GetDatabaseData(), nullptr);
    page.resize(600, 300);
    page.show();
    ZrGroupGrid &grid = page.grid();
    // Rows come before the list's columns: wait until the first name shows.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QAbstractItemModel *model = grid.view().model();
            return model && model->rowCount() == 3 && model->index(0, 1).data().toString() == QLatin1String("Admins");
        },
        10000));
    grid.view().setCurrentIndex(grid.view().model()->index(0, 1));
    // The page takes its id from the grid's current row, so the row has to be set first.
    EXPECT_EQ(page.currentGroupId(), 101);
    ZrBaseTest::screenshot(page, "Users/GroupManagement");

    // The edit window runs modally: the driver cancels it, and a refused open returns at once.
    const auto opened = [&](const std::function<void()> &action) {
        ZrTest::ModalDriver driver("Users/GroupManagementEdit", {QStringLiteral("Cancel")});
        action();
        return driver.notices.size() == 1 && driver.notices.at(0).caption.startsWith(QLatin1String("Edit group"));
    };
    EXPECT_TRUE(opened([&] { page.editAction().trigger(); }));
    page.setEditEnable(false);
    // Calls groupEdit directly, so the refusal has to come from the method itself and not from a
    // disabled action.
    EXPECT_FALSE(opened([&] { page.groupEdit(); }));
    // Editing is allowed again, so the refusal that follows can only come from the read-only
    // state.
    page.setEditEnable(true);
    page.setReadOnly(true);
    EXPECT_FALSE(opened([&] { QTest::keyClick(&grid.view(), Qt::Key_Return); }));
    EXPECT_FALSE(page.addAction().isEnabled());
}
