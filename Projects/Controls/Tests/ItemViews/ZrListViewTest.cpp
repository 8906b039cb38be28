/*
 * Checks the list view's mouse, key and current-item signals, its selectedRow() rule, its context
 * menu and its loading animation. Each test starts with three rows in a window that is already
 * exposed, because the clicks use real item positions and compare global coordinates. Mouse and
 * context menu events go to the viewport, keys to the view itself.
 */
#include "ZrControlsTestSupport.h"
#include "ZrListView.h"
#include "ZrMenu.h"

#include <QContextMenuEvent>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <stdexcept>

namespace {

class ListViewTest : public ZrWidgetTest
{
protected:
    void SetUp() override
    {
        for (const char *text : {"Server", "Workstation", "Plug-ins"})
            model.appendRow(new QStandardItem(text));
        view.setModel(&model);
        view.resize(240, 120);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    // Viewport coordinates, as visualRect() gives them; mapToGlobal() is needed wherever a signal
    // reports a screen position.
    QPoint centre(int row) { return view.visualRect(model.index(row, 0)).center(); }

    QStandardItemModel model;
    ZrListView view;
};

} // namespace

TEST_F(ListViewTest, ClickAndCurrentSignals)
{
    qRegisterMetaType<QModelIndex>();
    QSignalSpy left(&view, &ZrListView::leftButtonClicked);
    QSignalSpy middle(&view, &ZrListView::middleButtonClicked);
    QSignalSpy changed(&view, &ZrListView::changed);

    // One left click has two effects: the signal reports where on the screen it happened, and row
    // 1 becomes the current and selected row.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, centre(1));
    ASSERT_EQ(left.count(), 1);
    EXPECT_EQ(left.first().first().toPoint(), view.viewport()->mapToGlobal(centre(1)));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().at(0).value<QModelIndex>(), model.index(1, 0));
    EXPECT_EQ(view.selectedRow(), 1);

    QTest::mouseClick(view.viewport(), Qt::MiddleButton, Qt::NoModifier, centre(2));
    EXPECT_EQ(middle.count(), 1);
    // The right button counts as neither left nor middle, so both counters must stay where they
    // are.
    QTest::mouseClick(view.viewport(), Qt::RightButton, Qt::NoModifier, centre(2));
    EXPECT_EQ(left.count(), 1);
    EXPECT_EQ(middle.count(), 1);

    // A press at the screen origin reports nothing.
    const QPoint origin = view.viewport()->mapFromGlobal(QPoint(0, 0));
    // Built by hand because the global position has to be exactly (0, 0), which a simulated click
    // on a row would not give.
    QMouseEvent atOrigin(QEvent::MouseButtonPress, origin, QPoint(0, 0), Qt::MiddleButton, Qt::MiddleButton,
                         Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &atOrigin);
    EXPECT_EQ(middle.count(), 1);
}

TEST_F(ListViewTest, EveryKeyIsReported)
{
    QList<int> keys;
    // The key is copied while the signal is being handled, since the event object need not outlive
    // it.
    QObject::connect(&view, &ZrListView::keyPressed, [&](QKeyEvent *event) { keys << event->key(); });
    // F7 means nothing to the view, Down moves the current item.
    QTest::keyClick(&view, Qt::Key_F7);
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(keys, QList<int>({Qt::Key_F7, Qt::Key_Down}));
}

TEST_F(ListViewTest, SelectedRowNeedsRowsOrSingleSelection)
{
    view.setSelectionBehavior(QAbstractItemView::SelectItems);
    // With single selection at most one item can be selected, so its row is clear even though
    // items, not rows, are selected. Before anything is chosen the result is -1.
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    EXPECT_EQ(view.selectedRow(), -1);
    view.setCurrentIndex(model.index(2, 0));
    EXPECT_EQ(view.selectedRow(), 2);

    // Several single items may now be selected, so there is no one selected row and the call
    // throws rather than picking one.
    view.setSelectionMode(QAbstractItemView::ExtendedSelection);
    try {
        view.selectedRow();
        ADD_FAILURE() << "nothing thrown";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "ItemViewSelectedRow() was called when the table is not in row-selection mode.");
    }
    // Selecting whole rows makes the call valid again even in extended mode, and row 2 is still
    // selected.
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    EXPECT_EQ(view.selectedRow(), 2);

    // A view without a model also answers -1 and does not throw.
    ZrListView empty;
    EXPECT_EQ(empty.selectedRow(), -1);
}

TEST_F(ListViewTest, ContextMenuPopsUpAndAMenuDeletedByItsOwnerIsForgotten)
{
    auto *menu = new ZrMenu;
    menu->addAction("Open");
    view.setContextMenu(menu);
    EXPECT_EQ(view.contextMenu(), menu);
    QContextMenuEvent request(QContextMenuEvent::Mouse, centre(0), view.viewport()->mapToGlobal(centre(0)));
    QCoreApplication::sendEvent(view.viewport(), &request);
    EXPECT_TRUE(menu->isVisible());
    menu->hide();

    // The view has to notice that the menu is gone and report null. The second request then must
    // not reach for the deleted menu.
    delete menu;
    EXPECT_EQ(view.contextMenu(), nullptr);
    QCoreApplication::sendEvent(view.viewport(), &request);
}

TEST_F(ListViewTest, Screenshots)
{
    view.setCurrentIndex(model.index(1, 0));
    grab(view, "ZrListView");
    // The animation is shown before it starts and stopped before it is hidden; the second image is
    // taken while it runs.
    view.showAnimation();
    view.startAnimation();
    grab(view, "ZrListView-loading");
    view.stopAnimation();
    view.hideAnimation();
}
