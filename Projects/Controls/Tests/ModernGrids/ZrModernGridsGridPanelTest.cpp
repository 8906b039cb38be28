/*
 * Tests a searchable grid panel together with its parts: the tree view, the filter proxy, the
 * search bar and a separator line. Two fill functions supply a tree or a two-column list, and
 * Panel puts the list into a shown widget so that tests can send real key and mouse events to it.
 * Typed text travels from the line edit through the search bar into the proxy's filter, and the
 * view shows the rows that pass. Two index spaces meet here: setSelectedIndex() is given indexes
 * of the source model, while getCurrentIndex() hands back indexes of the model the view shows.
 */
#include "ZrModernGridsTestSupport.h"

#include "ZrAction.h"
#include "ZrLineEdit.h"
#include "ZrLineEditFrame.h"
#include "ZrModernGridLineWidget.h"
#include "ZrModernGridListWidget.h"
#include "ZrModernGridProxyModel.h"
#include "ZrModernGridSearchBar.h"
#include "ZrModernGridView.h"

#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

namespace {

// Rows "Row 1" … with children "Child 1.1" …; child 1.2 has a grandchild.
void fillTree(QStandardItemModel &model)
{
    model.clear();
    for (int row = 1; row <= 3; ++row) {
        // appendRow() passes ownership on, first of each child to its parent item and then of the
        // row to the model, so nothing is deleted here.
        auto *item = new QStandardItem(QString("Row %1").arg(row));
        for (int child = 1; child <= 3; ++child)
            item->appendRow(new QStandardItem(QString("Child %1.%2").arg(row).arg(child)));
        model.appendRow(item);
    }
    // Positions count from zero, so item(0)->child(1) is "Child 1.2". It is the only node at a
    // third level.
    model.item(0)->child(1)->appendRow(new QStandardItem("Grandchild"));
}

// Rows of two columns: a name and a code.
void fillList(QStandardItemModel &model)
{
    // clear() drops the header labels as well as the rows, so the labels have to be set after it.
    model.clear();
    model.setHorizontalHeaderLabels({"Name", "Code"});
    // The codes mix upper and lower case and hold text the names lack, so that filter tests can
    // match in the second column alone: "xa" finds Anna only through "XA1", and "B2" finds Bernd
    // only through "b2".
    const char *rows[][2] = {{"Anna", "XA1"}, {"Bernd", "b2"}, {"Clara", "C3"}, {"Dora", "D4"}, {"Emil", "ex5"}};
    for (const auto &row : rows)
        model.appendRow({new QStandardItem(row[0]), new QStandardItem(row[1])});
}

} // namespace

TEST_F(ZrModernGridsTest, GridViewSavesAndLoadsExpandedPaths)
{
    QStandardItemModel model;
    fillTree(model);
    // The view stands on a sorting proxy so that rows can later change position without touching
    // the source.
    QSortFilterProxyModel sorted;
    sorted.setSourceModel(&model);
    ZrModernGridView view;
    view.setModel(&sorted);
    EXPECT_FALSE(view.rootIsDecorated());
    EXPECT_TRUE(view.uniformRowHeights());
    EXPECT_TRUE(view.alternatingRowColors());
    EXPECT_EQ(view.frameStyle(), int(QFrame::StyledPanel));

    const QModelIndex first = sorted.index(0, 0);
    // The cases run in order on one view, and each starts from the state the one before left
    // behind. Paths count from one: "/1/2" is the second child of the first row. It is saved even
    // while "/1" is collapsed, so saving also walks below collapsed rows. Loading adds to what is
    // open, which is why "/3" joins the earlier paths, and "/9" and "/1/7/1" are passed over
    // because no such rows exist.
    struct Case
    {
        const char *name;
        std::function<void()> act;
        QStringList saved;
    } cases[] = {
        {"nothing expanded", [] {}, {}},
        {"only the second child of the first row", [&] { view.expand(sorted.index(1, 0, first)); }, {"/1/2"}},
        {"loaded /1 and /1/2", [&] { view.loadState({"/1", "/1/2", "/9", "/1/7/1"}); }, {"/1", "/1/2"}},
        {"loaded /3 beside them", [&] { view.loadState({"/3"}); }, {"/1", "/1/2", "/3"}},
    };
    for (const Case &c : cases) {
        c.act();
        EXPECT_EQ(view.saveState(QModelIndex()), c.saved) << c.name;
        EXPECT_EQ(view.saveState(first), c.saved) << c.name; // without a list: the whole view
    }
    EXPECT_FALSE(view.isExpanded(sorted.index(1, 0)));
    // With a list, the result is appended to it and covers only what lies below the given index.
    // "/1" and "/3" are expanded too but stay out, while "/1/2" is still written as a full path
    // from the root.
    QStringList below {"before"};
    EXPECT_EQ(view.saveState(first, &below), QStringList({"before", "/1/2"}));
    EXPECT_EQ(below, QStringList({"before", "/1/2"}));

    // Paths name positions: after a re-sort they expand what is there now.
    view.collapseAll();
    // Descending order puts "Row 3" at position 0, so "/1" now opens that row and no longer "Row
    // 1".
    sorted.sort(0, Qt::DescendingOrder);
    view.loadState({"/1"});
    EXPECT_TRUE(view.isExpanded(sorted.index(0, 0)));
    EXPECT_EQ(sorted.index(0, 0).data().toString(), "Row 3");
    EXPECT_EQ(view.saveState(QModelIndex()), QStringList({"/1"}));

    // A view without a model has nothing to walk: saving returns the list as it was handed in, and
    // loading has no row to open.
    ZrModernGridView empty;
    QStringList kept {"/1"};
    EXPECT_EQ(empty.saveState(QModelIndex(), &kept), QStringList({"/1"}));
    empty.loadState({"/1"});
}

TEST_F(ZrModernGridsTest, GridProxyFiltersEveryColumnIgnoringCaseWithoutRecursion)
{
    QStandardItemModel model;
    fillList(model);
    ZrModernGridProxyModel proxy;
    proxy.setSourceModel(&model);
    // Held in a local so that the returned object lives through the filter changes and the change
    // of source below; an ignored return value would be destroyed at once.
    const auto contract = ZrTest::expectModelContract(&proxy);
    EXPECT_FALSE(proxy.isRecursiveFilteringEnabled());
    // In QSortFilterProxyModel a key column of -1 compares the filter with every column, which is
    // what lets a code find its row.
    EXPECT_EQ(proxy.filterKeyColumn(), -1);
    EXPECT_TRUE(proxy.dynamicSortFilter());
    EXPECT_EQ(proxy.filterRole(), int(Qt::DisplayRole));

    struct Case
    {
        QString filter;
        QStringList names;
    } cases[] = {
        {"xa", {"Anna"}}, {"B2", {"Bernd"}}, {"a", {"Anna", "Clara", "Dora"}}, {"zz", {}}, {"", {"Anna", "Bernd", "Clara", "Dora", "Emil"}},
    };
    for (const Case &c : cases) {
        proxy.setFilterFixedString(c.filter);
        EXPECT_EQ(ZrGridsTest::column(proxy), c.names) << c.filter.toStdString();
    }

    // A parent that does not match hides its matching children.
    QStandardItemModel tree;
    fillTree(tree);
    proxy.setSourceModel(&tree);
    proxy.setFilterFixedString("child 1.2");
    EXPECT_EQ(proxy.rowCount(), 0);
    // All three parents contain "row" and pass, but their children are tested on their own text
    // and "Child 1.1" does not contain it, so an accepted parent shows no children.
    proxy.setFilterFixedString("row");
    EXPECT_EQ(proxy.rowCount(), 3);
    EXPECT_EQ(proxy.rowCount(proxy.index(0, 0)), 0);
}

namespace {

// A shown panel over a two-column list, with or without the grid proxy.
struct Panel
{
    // The proxy is set before the model here. The opposite order is covered by
    // GridPanelModelAndProxyInEitherOrder.
    explicit Panel(bool withProxy)
    {
        fillList(model);
        if (withProxy)
            widget.setProxyModel(&proxy);
        widget.setModel(&model);
        widget.resize(400, 300);
        // Mouse positions and key events need a window that is laid out and on screen, so wait for
        // it. EXPECT is used because the ASSERT macros return from the function and cannot be used
        // in a constructor.
        widget.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget));
    }

    // Keys have to be sent to the inner line edit itself, not to the frame around it.
    QLineEdit *edit() { return widget.getSearchEdit()->getLineEdit(); }
    QAbstractItemModel *viewModel() { return widget.getViewModel(); }
    int currentRow() { return widget.getView()->currentIndex().row(); }

    // Members are destroyed in reverse order, so the widget goes first while the model and proxy
    // it refers to still exist. Keep it declared last.
    QStandardItemModel model;
    ZrModernGridProxyModel proxy;
    ZrModernGridListWidget widget;
};

} // namespace

TEST_F(ZrModernGridsTest, GridPanelFiltersAsTheUserTypes)
{
    {
        // Without a proxy there is nothing to filter with: the view shows the source model itself,
        // and typing leaves all five rows in place.
        Panel plain(false);
        EXPECT_EQ(plain.widget.getViewModel(), &plain.model);
        QTest::keyClicks(plain.edit(), "xa");
        EXPECT_EQ(plain.viewModel()->rowCount(), 5);
    }

    Panel panel(true);
    EXPECT_EQ(panel.widget.getModel(), &panel.model);
    EXPECT_EQ(panel.widget.getViewModel(), &panel.proxy);
    // Row 2 is Clara, who has no "e" in name or code. Typing "e" filters her out, and the panel
    // then has no current index instead of moving to a remaining row.
    panel.widget.setCurrentIndex(2);
    EXPECT_EQ(panel.currentRow(), 2);
    QTest::keyClicks(panel.edit(), "e");
    EXPECT_FALSE(panel.widget.getCurrentIndex().isValid());
    EXPECT_EQ(ZrGridsTest::column(*panel.viewModel()), QStringList({"Bernd", "Emil"}));
    QTest::keyClick(panel.edit(), Qt::Key_Backspace);
    EXPECT_EQ(panel.viewModel()->rowCount(), 5);

    // Filtered out: the invalid index becomes current.
    panel.widget.setSelectedIndex(panel.model.index(3, 0));
    EXPECT_EQ(panel.currentRow(), 3);
    QTest::keyClicks(panel.edit(), "bern");
    panel.widget.setSelectedIndex(panel.model.index(3, 0));
    EXPECT_FALSE(panel.widget.getView()->currentIndex().isValid());
    // With "bern" typed only Bernd is left, so source row 1 turns into proxy row 0.
    panel.widget.setSelectedIndex(panel.model.index(1, 0));
    EXPECT_EQ(panel.widget.getCurrentIndex(), panel.proxy.index(0, 0));
    grab(panel.widget, "ZrModernGridListWidget");
}

TEST_F(ZrModernGridsTest, GridPanelKeysInTheSearchField)
{
    Panel panel(true);
    QSignalSpy returns(&panel.widget, &ZrModernGridListWidget::returnPressed);
    QSignalSpy currents(&panel.widget, &ZrModernGridListWidget::currentIndexChanged);
    panel.widget.setCurrentIndex(3);
    ASSERT_EQ(currents.size(), 1);
    EXPECT_EQ(currents.at(0).at(0).value<QModelIndex>(), panel.proxy.index(3, 0));

    // Arrow keys typed in the search field move the row in the view: from 3 up to 2, then twice
    // down to 4. With Shift held the key is not passed on and row 4 stays current.
    QTest::keyClick(panel.edit(), Qt::Key_Up);
    EXPECT_EQ(panel.currentRow(), 2);
    QTest::keyClick(panel.edit(), Qt::Key_Down);
    QTest::keyClick(panel.edit(), Qt::Key_Down);
    EXPECT_EQ(panel.currentRow(), 4);
    QTest::keyClick(panel.edit(), Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(panel.currentRow(), 4);

    QTest::keyClick(panel.edit(), Qt::Key_Return);
    EXPECT_EQ(returns.size(), 1);
    // Return is reported from the field and from the view alike, one signal for each press. With
    // Ctrl held it is not reported, so the count stays at 2.
    QTest::keyClick(panel.widget.getView(), Qt::Key_Return);
    EXPECT_EQ(returns.size(), 2);
    QTest::keyClick(panel.edit(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(returns.size(), 2);
}

TEST_F(ZrModernGridsTest, GridPanelModelAndProxyInEitherOrder)
{
    Panel panel(false);
    QSignalSpy currents(&panel.widget, &ZrModernGridListWidget::currentIndexChanged);
    panel.widget.setModel(&panel.model); // the same model again: still one notification
    panel.widget.setCurrentIndex(1);
    EXPECT_EQ(currents.size(), 1);

    // A proxy set after the model is placed between model and view: the panel gives it the source,
    // and getModel() still returns the original model.
    panel.widget.setProxyModel(&panel.proxy);
    EXPECT_EQ(panel.widget.getModel(), &panel.model);
    EXPECT_EQ(panel.widget.getProxyModel(), &panel.proxy);
    EXPECT_EQ(panel.widget.getViewModel(), &panel.proxy);
    EXPECT_EQ(panel.proxy.sourceModel(), &panel.model);
    panel.widget.setProxyModel(&panel.proxy); // the same proxy again
    // Drop what the exchange of models may have signalled, so that the count below belongs to this
    // one change. A second connection left by the repeated setProxyModel() would make it 2.
    currents.clear();
    panel.widget.setCurrentIndex(2);
    EXPECT_EQ(currents.size(), 1);
    QTest::keyClicks(panel.edit(), "dor");
    EXPECT_EQ(ZrGridsTest::column(*panel.viewModel()), QStringList({"Dora"}));

    // A click on the second column of a row: that row at column 0, and a double click relayed.
    QTest::keyClick(panel.edit(), Qt::Key_Backspace);
    QTest::keyClick(panel.edit(), Qt::Key_Backspace);
    QTest::keyClick(panel.edit(), Qt::Key_Backspace);
    QSignalSpy doubles(&panel.widget, &ZrModernGridListWidget::doubleClicked);
    ZrModernGridView *view = panel.widget.getView();
    // visualRect() gives viewport coordinates, so the mouse events go to the viewport and not to
    // the view.
    const QPoint point = view->visualRect(panel.proxy.index(1, 1)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, point);
    EXPECT_EQ(panel.widget.getCurrentIndex(), panel.proxy.index(1, 0));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, point);
    // Stops the test here if nothing was relayed, because last() needs a non-empty list. The
    // relayed index keeps the clicked column 1, unlike the current index, which is moved to column
    // 0.
    ASSERT_GE(doubles.size(), 1);
    EXPECT_EQ(doubles.last().at(0).value<QModelIndex>(), panel.proxy.index(1, 1));

    // Writes go to the view's model.
    EXPECT_TRUE(panel.widget.setData(panel.proxy.index(0, 0), "Ada"));
    EXPECT_EQ(panel.model.item(0, 0)->text(), "Ada");
    EXPECT_TRUE(panel.widget.removeRow(0));
    EXPECT_EQ(panel.model.rowCount(), 4);
}

TEST_F(ZrModernGridsTest, GridPanelSearchBarAndStockActions)
{
    Panel panel(true);
    ZrModernGridSearchBar *bar = panel.widget.getSearchBar();
    // A missing proxy or view makes attach() return false and leaves the binding it had. The "a"
    // typed next proves it by leaving Anna, Clara and Dora.
    EXPECT_FALSE(bar->attach(nullptr, panel.widget.getView(), ZrModernGridSearchBar::Expanded));
    EXPECT_FALSE(bar->attach(&panel.proxy, nullptr, ZrModernGridSearchBar::Expanded));
    QTest::keyClicks(panel.edit(), "a"); // the earlier binding still filters
    EXPECT_EQ(panel.viewModel()->rowCount(), 3);

    QStandardItemModel tree;
    fillTree(tree);
    ZrModernGridProxyModel treeProxy;
    treeProxy.setSourceModel(&tree);
    ZrModernGridView treeView;
    treeView.setModel(&treeProxy);
    // Attaching replaces the former pair. Clearing the field then reaches only the tree, whose
    // rows open because of Expanded, while the panel's proxy keeps the filter "a" and its three
    // rows.
    EXPECT_TRUE(bar->attach(&treeProxy, &treeView, ZrModernGridSearchBar::Expanded));
    panel.edit()->clear();
    EXPECT_TRUE(treeView.isExpanded(treeProxy.index(0, 0)));
    EXPECT_EQ(panel.viewModel()->rowCount(), 3); // the panel's proxy no longer follows
    // The same pair can be attached again to change the mode. After the next typing the first row,
    // open until now, is no longer expanded.
    EXPECT_TRUE(bar->attach(&treeProxy, &treeView, ZrModernGridSearchBar::Collapsed));
    QTest::keyClicks(panel.edit(), "row");
    EXPECT_FALSE(treeView.isExpanded(treeProxy.index(0, 0)));

    ZrAction *add = panel.widget.addStockAction(ZrModernGridListWidget::ZrStockAction::Add);
    ASSERT_NE(add, nullptr);
    EXPECT_TRUE(panel.widget.getView()->actions().contains(add));
    EXPECT_EQ(panel.widget.getStockAction(ZrModernGridListWidget::ZrStockAction::Add), add);
    // A value that names no stock action gives null and adds nothing, so the view still has the
    // one action.
    EXPECT_EQ(panel.widget.addStockAction(static_cast<ZrModernGridListWidget::ZrStockAction>(42)), nullptr);
    EXPECT_EQ(panel.widget.getView()->actions().size(), 1);

    panel.widget.setLabelText("Find:");
    EXPECT_EQ(panel.widget.getLabelText(), "Find:");
    panel.widget.setSearchFrameVisible(false);
    EXPECT_FALSE(bar->isVisible());
    panel.widget.setSectionVisible(1, false);
    EXPECT_TRUE(panel.widget.getView()->header()->isSectionHidden(1));
}

TEST_F(ZrModernGridsTest, SearchBarOutlivesItsView)
{
    ZrModernGridSearchBar bar;
    QStandardItemModel model;
    fillTree(model);
    ZrModernGridProxyModel proxy;
    proxy.setSourceModel(&model);
    // Owned by a pointer so that the view can be destroyed while the bar and the proxy live on.
    auto view = std::make_unique<ZrModernGridView>();
    view->setModel(&proxy);
    ASSERT_TRUE(bar.attach(&proxy, view.get(), ZrModernGridSearchBar::Expanded));
    view.reset();
    // Keys pass on to the field once the view is gone; typing still filters.
    QLineEdit *edit = bar.getSearchEdit()->getLineEdit();
    QTest::keyClick(edit, Qt::Key_Up);
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClicks(edit, "zz");
    EXPECT_EQ(proxy.rowCount(), 0);
}

TEST_F(ZrModernGridsTest, GridPanelSizeHintAndSeparatorLine)
{
    // The normal scale has to come first, since the second pass switches to double DPI. The
    // default width grows from 460 to 920 with the scale, while a custom size hint is returned
    // unscaled in both passes.
    for (bool doubled : {false, true}) {
        if (doubled)
            useDoubleDpi();
        ZrModernGridListWidget widget;
        EXPECT_EQ(widget.sizeHint().width(), doubled ? 920 : 460);
        // The qualified call skips the widget's own override and asks the base class, from which
        // the height is taken.
        EXPECT_EQ(widget.sizeHint().height(), widget.ZrFrame::sizeHint().height());
        widget.setCustomSizeHint(QSize(10, 20));
        EXPECT_EQ(widget.sizeHint(), QSize(10, 20));
    }

    ZrModernGridLineWidget line;
    line.resize(50, 2);
    EXPECT_EQ(line.height(), 2);
    // Equal minimum and maximum heights keep a layout from stretching the line.
    EXPECT_EQ(line.minimumHeight(), 2);
    EXPECT_EQ(line.maximumHeight(), 2);
    const QImage image = grab(line, "ZrModernGridLineWidget");
    for (int x : {0, 25, 49}) {
        EXPECT_EQ(image.pixelColor(x, 0), QColor("#828790")) << x;
        EXPECT_EQ(image.pixelColor(x, 1), QColor("#FFFFFF")) << x;
    }
}
