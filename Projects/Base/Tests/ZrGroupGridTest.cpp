/*
 * Tests the group lists of ZrGroupGrid on a real database: inside ZrGroupSelectionWin, where
 * groups get check marks, and as a stand-alone management list. The fixture inserts groups and
 * memberships and connects last; a test then builds its window or grid, waits for the rows and
 * acts on it with real mouse and key events. The helpers read the grid through its view's model,
 * so the expectations are about what the user sees. Rows, marks and member names arrive after the
 * window is shown, so content is checked only after a wait of at most 10 seconds.
 */
#include "ZrBaseTestSupport.h"

#include "ZrCheckBox.h"
#include "ZrGroupGrid.h"
#include "ZrGroupSelectionWin.h"
#include "ZrHeaderView.h"
#include "ZrLineEdit.h"
#include "ZrSqlConnections.h"
#include "ZrToolBarButton.h"
#include "ZrTreeView.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QTest>

namespace {

// Gives -1 while the view has no model, so a wait can tell "not there yet" from an empty list.
int rows(ZrGroupGrid &grid)
{
    return grid.view().model() ? grid.view().model()->rowCount() : -1;
}

// Column 1 holds the name; column 0 is the mark or active column. With rows() at -1 the loop does
// not run and the list is empty.
QStringList names(ZrGroupGrid &grid)
{
    QStringList shown;
    for (int row = 0; row < rows(grid); ++row)
        shown << grid.view().model()->index(row, 1).data().toString();
    return shown;
}

// Matches the whole name and takes the first hit; an unknown name gives an invalid index. The view
// must already have a model, which is why the waits test rows() first and let && stop there.
QModelIndex rowOf(ZrGroupGrid &grid, const QString &name, int column = 0)
{
    QAbstractItemModel *model = grid.view().model();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 1).data().toString() == name)
            return model->index(row, column);
    }
    return QModelIndex();
}

// A name that is not listed also reads as Qt::Unchecked, because an invalid variant converts to 0.
// Only Qt::Checked therefore proves that the row is there.
Qt::CheckState checkState(ZrGroupGrid &grid, const QString &name)
{
    return static_cast<Qt::CheckState>(rowOf(grid, name).data(Qt::CheckStateRole).toInt());
}

// visualRect() is in viewport coordinates, so the event has to go to the viewport and not to the
// view itself.
void click(ZrGroupGrid &grid, const QString &name, int column)
{
    ZrTreeView &view = grid.view();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                      view.visualRect(rowOf(grid, name, column)).center());
}

class ZrGroupGridTest : public ZrBaseTest::DatabaseTest
{
protected:
    void SetUp() override
    {
        ZrBaseTest::application();
        DatabaseTest::SetUp();
        // A fatal failure inside the base SetUp only returns from that function, so it has to be
        // asked for here before going on.
        if (HasFatalFailure())
            return;
        // The tests rely on these ids: 101 Admins, 102 Sales <team>, 103 Old sales (inactive), 105
        // Anna Berg (a user's own group). 104 is a system group that no list here may show. Admins
        // gets the other three as members, inserted out of name order.
        other(ZrBaseTest::groupRowsSql(QStringLiteral("Sales <team>"))
              + QStringLiteral(
                  "insert into sys_usergroups (id, name, issystem, isactive, id_user) values (104, "
                  "'Internal', 't', 'T', null);\n"
                  "insert into sys_usergroups_hierarchie (id, id_parent, id_child) values (1, 101, "
                  "105);\n"
                  "insert into sys_usergroups_hierarchie (id, id_parent, id_child) values (2, 101, "
                  "102);\n"
                  "insert into sys_usergroups_hierarchie (id, id_parent, id_child) values (3, 101, "
                  "103);\n"));
        if (!HasFatalFailure())
            connectData();
    }
};

} // namespace

TEST_F(ZrGroupGridTest, SelectionMarksSurviveReloadsAndFollowClicksAndCtrlSpace)
{
    // Group 102 is marked from the start, user groups are offered and the excluded id 0 leaves
    // nothing out.
    ZrGroupSelectionWin window(*GetDatabaseData(), {102}, true, 0);
    window.show();
    ZrGroupGrid &grid = window.grid();
    // The rows are announced before the list's columns are loaded: wait for the marks too.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return rows(grid) == 3 && checkState(grid, "Sales <team>") == Qt::Checked; }, 10000));
    EXPECT_EQ(names(grid), (QStringList{"Admins", "Anna Berg", "Sales <team>"}));
    EXPECT_TRUE(grid.view().isHeaderHidden());
    EXPECT_EQ(checkState(grid, "Sales <team>"), Qt::Checked);
    EXPECT_EQ(checkState(grid, "Admins"), Qt::Unchecked);
    ZrBaseTest::screenshot(window, "Users/GroupSelection");

    // The name column does not toggle; the check column does.
    click(grid, "Admins", 1);
    EXPECT_EQ(checkState(grid, "Admins"), Qt::Unchecked);
    click(grid, "Admins", 0);
    EXPECT_EQ(checkState(grid, "Admins"), Qt::Checked);
    click(grid, "Sales <team>", 0);
    EXPECT_EQ(checkState(grid, "Sales <team>"), Qt::Unchecked);
    // The click on Sales has taken 102 out again, so only the mark set by hand is left.
    EXPECT_EQ(window.selected(), (QSet<int>{101}));

    // Inactive groups come and go with "Show All"; the marks stay, also on hidden groups.
    window.showAllBox().setChecked(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows(grid) == 4 && checkState(grid, "Admins") == Qt::Checked; }, 10000));
    EXPECT_EQ(checkState(grid, "Admins"), Qt::Checked);
    // Old sales (103) is marked while it is visible; the next reload hides it, and selected() must
    // still contain it.
    click(grid, "Old sales", 0);
    window.showAllBox().setChecked(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows(grid) == 3 && checkState(grid, "Admins") == Qt::Checked; }, 10000));
    EXPECT_EQ(checkState(grid, "Admins"), Qt::Checked);
    EXPECT_EQ(checkState(grid, "Sales <team>"), Qt::Unchecked);
    EXPECT_EQ(window.selected(), (QSet<int>{101, 103}));

    // Only Ctrl+Space in the find box toggles the current row.
    grid.view().setCurrentIndex(rowOf(grid, "Anna Berg"));
    // The presses build on each other, so their order matters: plain Space and Ctrl+Shift+Space
    // leave {101, 103}, the first Ctrl+Space adds 105 and the second takes it away.
    const struct
    {
        Qt::KeyboardModifiers modifiers;
        QSet<int> selected;
    } keys[] = {
        {Qt::NoModifier, {101, 103}},
        {Qt::ShiftModifier | Qt::ControlModifier, {101, 103}},
        {Qt::ControlModifier, {101, 103, 105}},
        {Qt::ControlModifier, {101, 103}},
    };
    for (const auto &key : keys) {
        QTest::keyClick(&grid.findEdit(), Qt::Key_Space, key.modifiers);
        EXPECT_EQ(window.selected(), key.selected) << int(key.modifiers);
    }
}

// Each way of closing runs on a fresh window with one mark added by click, so the result and the
// marks can be compared for acceptance and for Cancel alike.
TEST_F(ZrGroupGridTest, SelectionWindowAcceptsByOkAndReturnAndGivesTheMarks)
{
    struct Case
    {
        const char *what;
        std::function<void(ZrGroupSelectionWin &)> action;
        bool accepted;
    };
    const Case cases[] = {
        {"OK", [](ZrGroupSelectionWin &w) { w.stockToolButton(ZrBaseWindow::sbOk)->click(); },
         true},
        {"Return in the list",
         [](ZrGroupSelectionWin &w) { QTest::keyClick(&w.grid().view(), Qt::Key_Return); }, true},
        {"Return in the find box",
         [](ZrGroupSelectionWin &w) { QTest::keyClick(&w.grid().findEdit(), Qt::Key_Return); },
         true},
        {"Cancel",
         [](ZrGroupSelectionWin &w) { w.stockToolButton(ZrBaseWindow::sbCancel)->click(); }, false},
    };
    for (const Case &c : cases) {
        ZrGroupSelectionWin window(*GetDatabaseData(), {102}, false, 0);
        bool ran = false;
        // The driver has to exist before execModal(), which blocks until the window closes. The
        // step answers false until both rows and the initial mark have loaded.
        ZrTest::ModalDriver driver({ZrTest::ModalDriver::Step(
            [&](QWidget *modal) {
                if (modal != &window || rows(window.grid()) != 2
                    || checkState(window.grid(), "Sales <team>") != Qt::Checked)
                    return false;
                // Once: a second click would take the mark away again.
                if (!ran) {
                    click(window.grid(), "Admins", 0);
                    ran = true;
                }
                c.action(window);
                return true;
            },
            QStringLiteral("the group selection with its two rows"))});
        EXPECT_EQ(window.execModal(nullptr, ZrBaseWindow::wpParentCenter), c.accepted) << c.what;
        EXPECT_TRUE(ran) << c.what;
        // The marks are the same after Cancel: selected() does not go back to the initial {102}. A
        // caller has to look at the result of execModal() before using them.
        EXPECT_EQ(window.selected(), (QSet<int>{101, 102})) << c.what;
    }
}

TEST_F(ZrGroupGridTest, OfferedGroupsByUserGroupsAndExcludedId)
{
    // Id 0 belongs to no group, so it excludes none. Excluding 101 drops Admins, and without user
    // groups Anna Berg goes too, so excluding 102 then leaves Admins alone.
    const struct
    {
        bool withUserGroups;
        int excludeId;
        QStringList names;
    } cases[] = {
        {true, 0, {"Admins", "Anna Berg", "Sales <team>"}},
        {true, 101, {"Anna Berg", "Sales <team>"}},
        {false, 0, {"Admins", "Sales <team>"}},
        {false, 102, {"Admins"}},
    };
    for (const auto &c : cases) {
        ZrGroupSelectionWin window(*GetDatabaseData(), {}, c.withUserGroups, c.excludeId);
        window.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return names(window.grid()) == c.names; }, 10000)) << c.excludeId;
        EXPECT_EQ(names(window.grid()), c.names) << c.excludeId;
    }
}

TEST_F(ZrGroupGridTest, ManagementListShowsActiveFlagMembersAndDescription)
{
    // Unlike the selection window at its start, this list shows the inactive Old sales at once,
    // and it leaves out user groups.
    ZrGroupGrid grid(*GetDatabaseData(), {}, ZrGroupGrid::ManagementList,
                     QAbstractItemView::SingleSelection, nullptr, false, 0, true);
    grid.resize(700, 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return names(grid) == QStringList{"Admins", "Old sales", "Sales <team>"}; }, 10000));
    QAbstractItemModel *model = grid.view().model();
    // Attached after the first load; from here on a breach of the model rules, for instance while
    // members are filled in, ends the test program at once.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(model->columnCount(), 4);
    EXPECT_EQ(names(grid), (QStringList{"Admins", "Old sales", "Sales <team>"}));
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), "Users");
    EXPECT_FALSE(model->headerData(0, Qt::Horizontal, Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_FALSE(model->headerData(0, Qt::Vertical).isValid());

    const QModelIndex admins = rowOf(grid, "Admins");
    const QModelIndex old = rowOf(grid, "Old sales");
    // The active flag is shown by an icon alone: an active group has one, an inactive group has a
    // null icon, and neither gives any text.
    EXPECT_FALSE(admins.data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_TRUE(old.data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_FALSE(old.data().isValid());
    EXPECT_FALSE(admins.data().isValid());

    // The members are loaded on first display: active ones only, names as they are.
    const QModelIndex members = admins.sibling(admins.row(), 2);
    // The result is dropped on purpose: asking for the cell is what starts loading its members.
    // The wait then asks until the value is valid.
    members.data();
    ASSERT_TRUE(QTest::qWaitFor([&] { return members.data().isValid(); }, 10000));
    EXPECT_EQ(members.data().toString(), "Anna Berg, Sales <team>");
    const QString tip = members.data(Qt::ToolTipRole).toString();
    EXPECT_TRUE(tip.contains("<th align='left'>Users</th>")) << tip.toStdString();
    EXPECT_TRUE(tip.contains("<td>Sales <team></td>")) << tip.toStdString();
    const QModelIndex none = old.sibling(old.row(), 2);
    none.data();
    ASSERT_TRUE(QTest::qWaitFor([&] { return none.data().isValid(); }, 10000));
    // A group without members ends up with a valid but empty text, which is how "loaded, none"
    // differs from "not loaded yet".
    EXPECT_EQ(none.data().toString(), "");
    EXPECT_EQ(none.data(Qt::ToolTipRole).toString(), "");

    EXPECT_EQ(admins.sibling(admins.row(), 3).data().toString(), "Top group");
    EXPECT_EQ(admins.sibling(admins.row(), 3).data(Qt::ToolTipRole).toString(), "Top group");
    ZrHeaderView *header = grid.view().headerView();
    EXPECT_EQ(header->sectionSize(0), 25);
    EXPECT_EQ(header->sectionResizeMode(3), QHeaderView::Stretch);

    // The id follows the view's current row, here Old sales.
    grid.view().setCurrentIndex(old);
    EXPECT_EQ(grid.currentGroupId(), 103);
    ZrBaseTest::screenshot(grid, "Users/GroupManagementList");
}
