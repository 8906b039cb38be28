/*
 * Drives a table view through its slots and through synthetic key, mouse, enter and leave events,
 * then reads the outcome from the selection and from signal spies. The fixture fills five rows of
 * two columns and shows the view before each test, since cell positions and page steps depend on a
 * laid-out viewport. Some tests swap in models of their own to see how the view copes with an
 * empty model or with selection models it no longer uses. Mouse events go to the viewport, whose
 * coordinates visualRect uses.
 */
#include "ZrControlsTestSupport.h"
#include "ZrHeaderView.h"
#include "ZrTableView.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <stdexcept>

namespace {

class TableViewTest : public ZrWidgetTest
{
protected:
    void SetUp() override
    {
        // The spies keep signal arguments as QVariant, and the tests read model indexes back out
        // of them.
        qRegisterMetaType<QModelIndex>();
        fill(model, 5);
        view.setModel(&model);
        view.resize(320, 200);
        view.show();
        // A fatal failure in SetUp keeps the test body from running, so no test works on a window
        // that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    // Takes the target as a parameter so that tests can fill replacement models too. The items
    // belong to the target afterwards.
    static void fill(QStandardItemModel &target, int rows)
    {
        for (int row = 0; row < rows; ++row)
            target.appendRow({new QStandardItem(QString("Session %1").arg(row)), new QStandardItem("user")});
    }

    QPoint centre(int row, int column = 0) { return view.visualRect(model.index(row, column)).center(); }

    // Sends a press without a release. The button is the one that caused the event and held is the
    // full set that is down, so a test can press one button while another is already held.
    void press(Qt::MouseButton button, Qt::MouseButtons held, const QPoint &pos)
    {
        QMouseEvent event(QEvent::MouseButtonPress, pos, view.viewport()->mapToGlobal(pos), button, held,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(view.viewport(), &event);
    }

    // Declared before the view so that the view is destroyed first.
    QStandardItemModel model;
    ZrTableView view;
};

} // namespace

TEST_F(TableViewTest, SetUpOfHeaderSelectionAndDelegate)
{
    ASSERT_NE(view.horizontalHeaderView(), nullptr);
    EXPECT_EQ(view.horizontalHeaderView(), view.horizontalHeader());
    EXPECT_FALSE(view.horizontalHeader()->highlightSections());
    EXPECT_TRUE(view.horizontalHeader()->sectionsMovable());
    EXPECT_EQ(view.verticalHeader()->sectionResizeMode(0), QHeaderView::ResizeToContents);
    EXPECT_EQ(view.verticalHeader()->minimumSectionSize(), 1);
    EXPECT_EQ(view.selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(view.selectionBehavior(), QAbstractItemView::SelectRows);
    auto *delegate = qobject_cast<ZrStyledItemDelegate *>(view.itemDelegate());
    ASSERT_NE(delegate, nullptr);
    EXPECT_FALSE(delegate->getShowGrid());

    // A plain QHeaderView is not the project's header type, so the typed accessor has to give null
    // although a header is present.
    view.setHorizontalHeader(new QHeaderView(Qt::Horizontal, &view));
    EXPECT_EQ(view.horizontalHeaderView(), nullptr);
}

TEST_F(TableViewTest, RowNavigation)
{
    struct Case {
        const char *name;
        int start; // -1: no current row
        void (ZrTableView::*slot)();
        // Row expected afterwards. How far a page step goes depends on the view's height, so -2
        // accepts any row after the first and -3 any row before the last.
        int expected;
    };
    const Case cases[] = {
        {"first", 3, &ZrTableView::selectFirst, 0},
        {"last", 1, &ZrTableView::selectLast, 4},
        {"next", 2, &ZrTableView::selectNext, 3},
        {"next on the last row", 4, &ZrTableView::selectNext, 4},
        {"previous", 2, &ZrTableView::selectPrevious, 1},
        {"previous on row 0", 0, &ZrTableView::selectPrevious, 0},
        {"next without current row", -1, &ZrTableView::selectNext, 0},
        {"next page from row 0", 0, &ZrTableView::selectNextPage, -2},
        {"previous page from the last row", 4, &ZrTableView::selectPreviousPage, -3},
    };
    // Every case starts from a clean state. setCurrentIndex may select as well, so the selection
    // is cleared again after it and the start row is then selected explicitly. With start -1 there
    // is neither a current nor a selected row, and selectNext is expected to land on row 0.
    for (const Case &c : cases) {
        view.clearSelection();
        view.setCurrentIndex(c.start < 0 ? QModelIndex() : model.index(c.start, 0));
        view.selectionModel()->clearSelection();
        if (c.start >= 0)
            view.selectRow(c.start);
        (view.*c.slot)();
        if (c.expected == -2) {
            EXPECT_GT(view.selectedRow(), 0) << c.name;
        } else if (c.expected == -3) {
            EXPECT_LT(view.selectedRow(), 4) << c.name;
        } else {
            EXPECT_EQ(view.selectedRow(), c.expected) << c.name;
            EXPECT_EQ(view.selectedRows(), QSet<int>({c.expected})) << c.name;
        }
    }
    // The one row still selected from the last case spans both columns.
    EXPECT_EQ(view.selectedColumns().size(), 2);
}

TEST_F(TableViewTest, EmptyModel)
{
    // This local model dies before the fixture's view. Qt's item views notice a destroyed model
    // and fall back to an empty one.
    QStandardItemModel empty;
    view.setModel(&empty);
    view.selectLast();
    EXPECT_EQ(view.selectedRow(), -1);
    view.selectNext();
    EXPECT_EQ(view.selectedRow(), -1);
}

TEST_F(TableViewTest, ReturnAndKeypadEnter)
{
    QSignalSpy returns(&view, &ZrTableView::returnPressed);
    QTest::keyClick(&view, Qt::Key_Return);
    // The keypad's Enter has a key code of its own, so it is tried separately. Space is the
    // counterexample, which leaves two signals for three keys.
    QTest::keyClick(&view, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(&view, Qt::Key_Space);
    EXPECT_EQ(returns.count(), 2);

    // Every key still reaches the view.
    view.selectRow(1);
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(view.selectedRow(), 2);
}

TEST_F(TableViewTest, LeftClicksAndPointerSignals)
{
    QSignalSpy clicks(&view, &ZrTableView::leftClicked);
    QSignalSpy changed(&view, &ZrTableView::changed);

    press(Qt::RightButton, Qt::RightButton, centre(1));
    EXPECT_EQ(clicks.count(), 0);
    // The right button is pressed while the left one is held, and this counts as a left click: the
    // held buttons decide, not the one that caused the event. With the right button alone, as
    // above, nothing is sent.
    press(Qt::RightButton, Qt::LeftButton | Qt::RightButton, centre(2));
    ASSERT_EQ(clicks.count(), 1);
    // takeFirst also empties the spy, so the next count starts from zero.
    EXPECT_EQ(clicks.takeFirst().first().value<QModelIndex>(), model.index(2, 0));
    // Below the last row there is no index.
    press(Qt::LeftButton, Qt::LeftButton, QPoint(5, view.viewport()->height() - 2));
    EXPECT_EQ(clicks.count(), 0);
    // The click is in column 1, and the signal has to carry that cell rather than the row's first
    // one.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, centre(3, 1));
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.first().first().value<QModelIndex>(), model.index(3, 1));
    // Earlier presses may have moved the current index too, so only the last entry is compared.
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_EQ(changed.last().at(0).value<QModelIndex>(), model.index(3, 1));

    QSignalSpy moved(&view, &ZrTableView::mouseMoved);
    QSignalSpy hover(&view, &ZrTableView::mouseHover);
    QMouseEvent move(QEvent::MouseMove, centre(4), view.viewport()->mapToGlobal(centre(4)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &move);
    const QPoint outside(5, view.viewport()->height() - 2);
    QMouseEvent moveOut(QEvent::MouseMove, outside, view.viewport()->mapToGlobal(outside), Qt::NoButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &moveOut);
    ASSERT_EQ(moved.count(), 2);
    EXPECT_EQ(moved.first().first().toPoint(), centre(4));
    // Hovering is signalled off the rows as well, with an invalid index, so a listener can tell
    // that no row is under the pointer any more.
    ASSERT_EQ(hover.count(), 2);
    EXPECT_EQ(hover.at(0).first().value<QModelIndex>(), model.index(4, 0));
    EXPECT_FALSE(hover.at(1).first().value<QModelIndex>().isValid());
}

TEST_F(TableViewTest, EnteringTheHeaderLeavesTheRows)
{
    QSignalSpy entered(&view, &ZrTableView::entered);
    QSignalSpy left(&view, &ZrTableView::left);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(&view, &enter);
    EXPECT_EQ(entered.count(), 1);
    // The header is a child of the view, so the pointer is still inside the view here, but it has
    // left the rows. The real leave event below adds a second signal, so left can come twice after
    // a single entered.
    QCoreApplication::sendEvent(view.horizontalHeader(), &enter);
    EXPECT_EQ(left.count(), 1);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&view, &leave);
    EXPECT_EQ(left.count(), 2);
}

TEST_F(TableViewTest, ModelReplacedTwiceForwardsOnlyTheNewestSelectionModel)
{
    // setModel creates a new selection model and does not delete the previous one, so the old
    // pointers stay usable and can still emit.
    QItemSelectionModel *first = view.selectionModel();
    QStandardItemModel second, third;
    fill(second, 3);
    fill(third, 3);
    view.setModel(&second);
    QItemSelectionModel *middle = view.selectionModel();
    view.setModel(&third);

    QSignalSpy rows(&view, &ZrTableView::currentRowChanged);
    // Both retired selection models change their current row, and neither may be heard through the
    // view. The middle one shows that the second swap disconnects as well as the first.
    first->setCurrentIndex(model.index(2, 0), QItemSelectionModel::ClearAndSelect);
    middle->setCurrentIndex(second.index(2, 0), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(rows.count(), 0);
    view.selectRow(1);
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(rows.first().at(0).value<QModelIndex>(), third.index(1, 0));
    // Another column of the same row is no row change.
    view.setCurrentIndex(third.index(1, 1));
    EXPECT_EQ(rows.count(), 1);
}

TEST_F(TableViewTest, SelectedRowNeedsRowsOrSingleSelection)
{
    // Neither condition holds now: single cells can be picked, and several of them, so there is no
    // one selected row to report.
    view.setSelectionBehavior(QAbstractItemView::SelectItems);
    view.setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Caught by hand rather than with EXPECT_THROW so that the message can be compared too.
    try {
        view.selectedRow();
        ADD_FAILURE() << "nothing thrown";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "ItemViewSelectedRow() was called when the table is not in row-selection mode.");
    }
    // Either condition is enough by itself. Single selection works with cell selection, giving -1
    // for nothing selected, and row selection works with extended mode.
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    EXPECT_EQ(view.selectedRow(), -1);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setSelectionMode(QAbstractItemView::ExtendedSelection);
    view.selectRow(3);
    EXPECT_EQ(view.selectedRow(), 3);
}

TEST_F(TableViewTest, ContextMenuAndAMenuDeletedByItsOwner)
{
    // The menu has no parent; the test owns it and deletes it below.
    auto *menu = new QMenu;
    menu->addAction("Close session");
    view.setContextMenu(menu);
    QContextMenuEvent request(QContextMenuEvent::Mouse, centre(0), view.viewport()->mapToGlobal(centre(0)));
    QCoreApplication::sendEvent(view.viewport(), &request);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(request.isAccepted());
    menu->hide();

    // The view must not keep a dangling pointer: the getter has to give null, and the second
    // request has to get by without a menu.
    delete menu;
    EXPECT_EQ(view.contextMenu(), nullptr);
    QCoreApplication::sendEvent(view.viewport(), &request);
}

TEST_F(TableViewTest, Screenshots)
{
    view.selectRow(1);
    grab(view, "ZrTableView");
    useDoubleDpi();
    grab(view, "ZrTableView-dpi2");
    // The animation is shown before it starts and stopped before it is hidden, with the grab in
    // between while it runs.
    view.showAnimation();
    view.startAnimation();
    grab(view, "ZrTableView-loading");
    view.stopAnimation();
    view.hideAnimation();
}
