/*
 * Checks the table and tree item views from the outside: selection helpers, model changes,
 * Alt-press editing, cursor shapes, persistent header settings, the debug window and screenshots.
 * The fixture fills a small model whose roles mark rows as editable or give them a cursor, and the
 * tests then drive the view through its own methods or through events sent to its viewport.
 * Results are read from signals, the selection model, the cursor or the header. Tests that depend
 * on mouse positions first wait until the window is exposed. Keyboard modifiers are
 * application-wide state, so the tests that set them put them back at the end.
 */
#include "ZrControlsTestSupport.h"
#include "ZrHeaderViewContextMenuExtension.h"
#include "ZrHeaderViewSettingsExtension.h"
#include "ZrInMemorySettingsStore.h"
#include "ZrItemModelDebuWindow.h"
#include "ZrItemTableView.h"
#include "ZrItemTreeView.h"
#include "ZrQtTestWaits.h"
#include "ZrWidgetInitializeDataExtension.h"

#include <QMouseEvent>

#include <QHeaderView>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

namespace ItemViewTests {

// Rows "r0".."r4" in two columns; rows 1 and 3 are contextually editable, row 2 asks for the
// cross cursor.
void fill(QStandardItemModel &model, int rows = 5)
{
    // clear() drops the header labels as well as the rows, so the labels are set after it.
    model.clear();
    model.setHorizontalHeaderLabels({"Name", "Note"});
    for (int row = 0; row < rows; ++row)
        model.appendRow({new QStandardItem(QString("r%1").arg(row)), new QStandardItem("note")});
    for (int row : {1, 3}) {
        // Callers may ask for fewer rows: with two rows only row 1 is marked, and row 3 is
        // skipped.
        if (row < rows)
            model.setData(model.index(row, 0), true, ZrContextualEditRole);
    }
    if (rows > 2) {
        model.setData(model.index(2, 0), int(Qt::CrossCursor), ZrItemCursorShapeRole);
        // Row 1 carries both the editing mark and a cursor of its own, which lets the cursor test
        // see which of the two wins with and without Alt.
        model.setData(model.index(1, 0), int(Qt::CrossCursor), ZrItemCursorShapeRole);
    }
}

class ItemViewTest : public ZrWidgetTest
{
protected:
    void SetUp() override
    {
        fill(model);
        view.setModel(&model);
        view.resize(300, 200);
    }

    // Sorted because the selection model lists rows in the order of its ranges, not from top to
    // bottom.
    QList<int> selectedRows() const
    {
        QList<int> rows;
        for (const QModelIndex &index : view.selectionModel()->selectedRows())
            rows.append(index.row());
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    // The point is in viewport coordinates, so mouse events using it must go to the viewport and
    // not to the view.
    QPoint cellCentre(int row) const { return view.rawTreeView()->visualRect(model.index(row, 0)).center(); }

    QStandardItemModel model;
    ZrItemTableView view;
};

TEST_F(ItemViewTest, SelectionHelpers)
{
    view.selectIndexes({model.index(1, 0), model.index(3, 0)}, false);
    EXPECT_EQ(selectedRows(), QList<int>({1, 3}));
    // The last index passed becomes the current one, not the first.
    EXPECT_EQ(view.currentIndex().row(), 3);

    // Rows are already selected, so the current row has to stay at 3.
    view.selectFirstIfNoneSelected();
    EXPECT_EQ(view.currentIndex().row(), 3);
    view.selectNext();
    EXPECT_EQ(view.currentIndex().row(), 4);
    view.selectPrevious();
    EXPECT_EQ(view.currentIndex().row(), 3);

    // An empty list clears the selection but leaves the current index at row 3. Selection and
    // current index are therefore separate states.
    view.selectIndexes({});
    EXPECT_TRUE(selectedRows().isEmpty());
    EXPECT_EQ(view.currentIndex().row(), 3);
    // What counts is the selection, not the current index: row 3 is still current, yet row 0 gets
    // chosen.
    view.selectFirstIfNoneSelected();
    EXPECT_EQ(view.currentIndex().row(), 0);
    view.selectLast();
    EXPECT_EQ(view.currentIndex().row(), 4);

    // Two rows by two columns, yet each row is reported once, and the top left cell supplies the
    // current index.
    QItemSelection selection(model.index(0, 0), model.index(1, 1));
    view.selectItemSelection(selection);
    EXPECT_EQ(selectedRows(), QList<int>({0, 1}));
    EXPECT_EQ(view.currentIndex().row(), 0);

    QStandardItemModel empty;
    view.setModel(&empty);
    // With no rows there is nothing to select; both calls must leave the current index invalid.
    view.selectFirst();
    view.selectLast();
    EXPECT_FALSE(view.currentIndex().isValid());
}

TEST_F(ItemViewTest, BothKindsAnnounceEachModelOnceAndANullModelToo)
{
    ZrItemTreeView tree;
    // Both views are driven through the common base class, so the same expectations hold for the
    // table and the tree.
    for (ZrItemView *itemView : std::initializer_list<ZrItemView *> {&view, &tree}) {
        QSignalSpy changed(itemView, &ZrItemView::modelChanged);
        QSignalSpy current(itemView, &ZrItemView::selectedItemChanged);
        QStandardItemModel other;
        fill(other, 2);
        // A true value under this header role makes the view hide the column when it takes the
        // model.
        other.setHeaderData(1, Qt::Horizontal, true, Qt::UserRole + 1000);
        itemView->setModel(&other);
        EXPECT_EQ(changed.count(), 1);
        ASSERT_TRUE(itemView->header()->isSectionHidden(1));
        // The user shows the column the model hides; the same model again changes nothing.
        itemView->header()->showSection(1);
        // If setting the same model ran the whole setup again, column 1 would be hidden once more
        // and a second signal would be sent.
        itemView->setModel(&other);
        EXPECT_EQ(changed.count(), 1);
        EXPECT_FALSE(itemView->header()->isSectionHidden(1));
        itemView->selectFirst();
        EXPECT_EQ(current.count(), 1);
        // Taking the model away is announced too, with a null pointer as the argument. It also
        // detaches the view before the local model goes out of scope.
        itemView->setModel(nullptr);
        ASSERT_EQ(changed.count(), 2);
        EXPECT_EQ(changed.at(1).at(0).value<QAbstractItemModel *>(), nullptr);
        // Without a model there is no selection to work on; both calls must simply return.
        itemView->selectFirst();
        itemView->selectIndexes({});
    }
}

TEST_F(ItemViewTest, AltPressAsksToEditTheMarkedSelectedRows)
{
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.setAllowContextualEditing(true);
    // Switching the feature on twice must not double its effect: the single Alt press below has to
    // give exactly one request.
    view.setAllowContextualEditing(true);
    QSignalSpy requested(&view, &ZrItemView::contextualEditRequested);
    QWidget *viewport = view.rawView()->viewport();
    // Sends a key press only for its modifier, which becomes the application's current modifier
    // state until the next such event.
    const auto hold = [viewport](Qt::KeyboardModifier modifier) { QTest::keyPress(viewport, Qt::Key_F20, modifier); };
    view.selectIndexes({model.index(0, 0), model.index(3, 0), model.index(4, 0)});

    hold(Qt::NoModifier);
    // Row 1 is marked as editable, but a press without Alt is an ordinary click and asks for
    // nothing. It does change the selection, which is why the rows are selected again afterwards.
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, cellCentre(1));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, cellCentre(1));
    EXPECT_EQ(requested.count(), 0);

    // Alt asks for the marked selected rows (row 3), not for the pressed one.
    view.selectIndexes({model.index(0, 0), model.index(3, 0), model.index(4, 0)});
    hold(Qt::AltModifier);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::AltModifier, cellCentre(2));
    ASSERT_EQ(requested.count(), 1);
    // The request carries the pressed cell, the rows to edit and the global position. The pressed
    // row 2 is neither selected nor marked, and of the selected rows 0, 3 and 4 only row 3 is
    // marked.
    EXPECT_EQ(requested.at(0).at(0).toModelIndex(), model.index(2, 0));
    const auto rows = requested.at(0).at(1).value<QModelIndexList>();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().row(), 3);
    EXPECT_EQ(requested.at(0).at(2).toPoint(), viewport->mapToGlobal(cellCentre(2)));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::AltModifier, cellCentre(2));

    // No marked row selected; outside every cell.
    view.selectIndexes({model.index(0, 0)});
    QTest::mousePress(viewport, Qt::LeftButton, Qt::AltModifier, cellCentre(0));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::AltModifier, cellCentre(0));
    view.selectIndexes({model.index(3, 0)});
    // The point lies just above the lower edge of the viewport, below the last row. Row 3 is
    // selected and marked, so only the lack of a cell under the mouse prevents a request.
    QTest::mousePress(viewport, Qt::LeftButton, Qt::AltModifier, QPoint(5, viewport->height() - 3));
    EXPECT_EQ(requested.count(), 1);
    hold(Qt::NoModifier);
}

TEST_F(ItemViewTest, TheCursorFollowsTheRolesAndAlt)
{
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.setAllowContextualEditing(true);
    QWidget *viewport = view.rawView()->viewport();

    struct Case
    {
        int row;
        Qt::KeyboardModifier modifier;
        Qt::CursorShape shape;
    };
    // Alt over the editable row 1 shows the hand, and without Alt that row shows its own cross.
    // Row 2 is not editable, so it keeps its cross even with Alt. Row 0 has no cursor role, and
    // row -1 stands for a point outside the cells; both give the arrow.
    const Case cases[] = {
        {1, Qt::AltModifier, Qt::PointingHandCursor}, {1, Qt::NoModifier, Qt::CrossCursor},
        {2, Qt::AltModifier, Qt::CrossCursor},        {0, Qt::NoModifier, Qt::ArrowCursor},
        {-1, Qt::NoModifier, Qt::ArrowCursor},
    };
    for (const Case &c : cases) {
        // Starts from a shape that no case expects, so a case passes only if the mouse move really
        // set the cursor.
        view.setCursor(Qt::WaitCursor);
        const QPoint point = c.row >= 0 ? cellCentre(c.row) : QPoint(5, viewport->height() - 3);
        // The modifier state is the application's: a key press sets it.
        QTest::keyPress(viewport, Qt::Key_F20, c.modifier);
        QMouseEvent move(QEvent::MouseMove, point, viewport->mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                         c.modifier);
        QApplication::sendEvent(viewport, &move);
        EXPECT_EQ(view.cursor().shape(), c.shape) << "row " << c.row << " modifier " << c.modifier;
    }
    QTest::keyPress(viewport, Qt::Key_F20, Qt::NoModifier);

    view.setCursor(Qt::CrossCursor);
    // While contextual editing is allowed, leaving the viewport resets whatever cursor was set to
    // the arrow.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(viewport, &leave);
    EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);

    view.setCursor(Qt::CrossCursor);
    // Once the feature is off, the view no longer manages the cursor: neither switching off nor a
    // later leave event changes the cross.
    view.setAllowContextualEditing(false);
    EXPECT_EQ(view.cursor().shape(), Qt::CrossCursor);
    QApplication::sendEvent(viewport, &leave);
    EXPECT_EQ(view.cursor().shape(), Qt::CrossCursor);
}

TEST_F(ItemViewTest, HeaderDefaultsFirstThenSavedSettingsAfterTheFirstShow)
{
    QHeaderView *header = view.header();
    const bool movable = header->sectionsMovable();
    view.setHeaderSettingKey("", false, false);
    EXPECT_EQ(header->sectionsMovable(), movable);
    EXPECT_EQ(view.rawView()->findChild<ZrHeaderViewSettingsExtension *>(), nullptr);
    EXPECT_EQ(view.rawView()->findChild<ZrHeaderViewContextMenuExtension *>(), nullptr);

    // Shared by both views below, so the second one finds what the first one saved.
    auto store = std::make_shared<ZrInMemorySettingsStore>();
    model.setHeaderData(1, Qt::Horizontal, true, Qt::UserRole + 1000);
    {
        // The first view: the model hides column 1; the user shows it again.
        ZrItemTableView first(store, nullptr);
        first.setModel(&model);
        first.setHeaderSettingKey("columns", false, false);
        EXPECT_TRUE(first.header()->sectionsMovable());
        EXPECT_TRUE(first.header()->isSectionHidden(1));
        first.show();
        auto *initialization = first.rawView()->findChild<ZrWidgetInitializeDataExtension *>();
        ASSERT_TRUE(initialization);
        // The user's changes come only after the initialization that follows the first show, the
        // stage at which saved header settings are applied.
        QTRY_VERIFY_WITH_TIMEOUT(initialization->hadInitialization(), 5000);
        first.header()->showSection(1);
        first.header()->resizeSection(1, 77);
    }
    ZrItemTableView second(store, nullptr);
    second.setModel(&model);
    second.setHeaderSettingKey("columns", false, false);
    // Before the first show the model's default still decides, so the column is hidden although
    // the store says otherwise.
    EXPECT_TRUE(second.header()->isSectionHidden(1));
    second.show();
    // Showing the view brings in the saved state, which overrides the model's default. The wait is
    // needed because this happens some time after show().
    QTRY_VERIFY_WITH_TIMEOUT(!second.header()->isSectionHidden(1), 5000);
    EXPECT_EQ(second.header()->sectionSize(1), 77);

    // Another key replaces both extensions.
    second.setHeaderSettingKey("other", false, false);
    // Exactly one of each kind may remain under the raw view; two would mean that the extension
    // for the old key is still attached.
    EXPECT_EQ(second.rawView()->findChildren<ZrHeaderViewSettingsExtension *>().size(), 1);
    EXPECT_EQ(second.rawView()->findChildren<ZrHeaderViewContextMenuExtension *>().size(), 1);
}

TEST_F(ItemViewTest, TheDebugWindowGoesWhenClosed)
{
    // Called by name through the meta-object system, so the method must stay invokable under
    // exactly this name.
    ASSERT_TRUE(QMetaObject::invokeMethod(&view, "openDebugWindow"));
    QPointer<ZrItemModelDebuWindow> window;
    // The call hands back no pointer, so the window is looked up among the application's top-level
    // widgets.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *debug = dynamic_cast<ZrItemModelDebuWindow *>(widget))
            window = debug;
    }
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "Item-View debug Window");
    EXPECT_EQ(window->size(), QSize(1200, 700));
    window->close();
    // The QPointer turns null only when the window is really destroyed, not just hidden. The wait
    // allows for a deletion that happens later in the event loop.
    QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 5000);
}

TEST_F(ItemViewTest, TableAndTreeScreens)
{
    // The normal size goes first, because nothing in the loop turns the doubled resolution off
    // again. Each pass grabs its images under separate names.
    for (bool doubled : {false, true}) {
        if (doubled)
            useDoubleDpi();
        QStandardItemModel treeModel;
        fill(treeModel, 3);
        // The child row gives expandAll() something to open, so the tree image shows a nested
        // level.
        treeModel.item(0)->appendRow({new QStandardItem("child"), new QStandardItem("of r0")});
        ZrItemTreeView tree;
        tree.setModel(&treeModel);
        tree.expandAll();
        tree.resize(300, 160);
        tree.show();
        view.show();
        view.selectIndexes({model.index(1, 0)});
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
        const QImage table = grab(view, doubled ? "ItemViews/ItemTableView@2x" : "ItemViews/ItemTableView");
        grab(tree, doubled ? "ItemViews/ItemTreeView@2x" : "ItemViews/ItemTreeView");
        EXPECT_FALSE(table.isNull());
        // Both kinds are built on a tree view; a table differs by having no expand marks at its
        // root level.
        EXPECT_EQ(view.rawTreeView()->rootIsDecorated(), false);
        EXPECT_EQ(tree.rawTreeView()->rootIsDecorated(), true);
        EXPECT_EQ(tree.rawTreeView()->expandsOnDoubleClick(), false);
    }
}

} // namespace ItemViewTests
