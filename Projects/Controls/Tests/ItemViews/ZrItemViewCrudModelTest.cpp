/*
 * Checks a helper that adds, removes, updates and replaces rows through a view and moves the
 * selection along. The rows live in a standard table store, pass through a decorator with two
 * columns and end in a table view; each item is one row with its value under a role. The fixture
 * fills the rows through another item model class, so the helper under test starts with its work
 * still to do. The last test stands apart and covers the search term of a conditions view model.
 */
#include "ZrControlsTestSupport.h"
#include "ZrItemViewConditionsStandardViewModel.h"
#include "ZrItemViewCrudModel.h"
#include "ZrModernGridsColumnModelDecorator.h"
#include "ZrModernGridsItemCrudModel.h"
#include "ZrModernGridsStandardTableItemModel.h"

#include <QSignalSpy>
#include <QTableView>

namespace ItemViewCrudModelTests {

QList<QVariant> texts(const QStringList &values)
{
    QList<QVariant> result;
    for (const QString &value : values)
        result.append(value);
    return result;
}

// Items under the role shown in two columns of a raw table view.
class ItemViewCrudModelTest : public ZrWidgetTest
{
protected:
    void SetUp() override
    {
        columns.setSourceModel(&store);
        view.setModel(&columns);
        // selectedRows() reports a row only when all its columns are selected, so clicks and
        // selectAll() have to work on whole rows.
        view.setSelectionBehavior(QAbstractItemView::SelectRows);
        ZrModernGrids::ItemCrudModel(&columns, Qt::UserRole).setItems(texts({"a", "b", "c"}));
    }

    QStringList items() const
    {
        QStringList result;
        for (int row = 0; row < columns.rowCount(); ++row)
            result.append(columns.index(row, 0).data(Qt::UserRole).toString());
        return result;
    }

    QList<int> selectedRows() const
    {
        QList<int> result;
        for (const QModelIndex &index : view.selectionModel()->selectedRows())
            result.append(index.row());
        return result;
    }

    // The order of these members matters: each one is used by those after it, so it must be built
    // before them and destroyed after them.
    ZrModernGrids::StandardTableItemModel store;
    ZrModernGrids::ColumnModelDecorator columns {2};
    QTableView view;
    ZrItemViewCrudModel crud {&view, Qt::UserRole};
};

TEST_F(ItemViewCrudModelTest, RemovingSelectsTheNextRowOrNothingWhenAllGo)
{
    // Once "b" is gone, "c" moves up to row 1; that row is returned, selected and made current.
    const QModelIndex next = crud.removeItem(columns.index(1, 0));
    EXPECT_EQ(items(), QStringList({"a", "c"}));
    ASSERT_TRUE(next.isValid());
    EXPECT_EQ(next.row(), 1);
    EXPECT_EQ(selectedRows(), QList<int>({1}));
    EXPECT_EQ(view.currentIndex().row(), 1);

    view.selectAll();
    // With all rows selected no neighbour is left, so the result is an invalid index.
    EXPECT_FALSE(crud.removeCurrent().isValid());
    EXPECT_EQ(columns.rowCount(), 0);
    EXPECT_TRUE(selectedRows().isEmpty());

    EXPECT_FALSE(crud.removeItems({}).isValid());
}

TEST_F(ItemViewCrudModelTest, AddingSelectsTheNewRowsAndNothingLeavesTheSelection)
{
    view.selectionModel()->select(columns.index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Adding nothing must not count as a change: row 2 stays selected.
    EXPECT_TRUE(crud.appendItems({}).isEmpty());
    EXPECT_EQ(selectedRows(), QList<int>({2}));

    // The new rows keep their order at 0 and 1. They replace the old selection on "c", which has
    // moved to row 4.
    const QList<QModelIndex> added = crud.prependItems(texts({"x", "y"}));
    EXPECT_EQ(items(), QStringList({"x", "y", "a", "b", "c"}));
    ASSERT_EQ(added.size(), 2);
    EXPECT_EQ(selectedRows(), QList<int>({0, 1}));
    EXPECT_EQ(view.currentIndex().row(), 0);

    // The row number is the place the item will have: "z" lands between "a" and "b".
    EXPECT_EQ(crud.insertItem(3, "z").row(), 3);
    EXPECT_EQ(selectedRows(), QList<int>({3}));

    // An invalid index updates nothing and clears the selection.
    EXPECT_FALSE(crud.updateItem(QModelIndex(), "w").isValid());
    EXPECT_TRUE(selectedRows().isEmpty());
}

TEST_F(ItemViewCrudModelTest, SetItemsReplacesAndMakesRowZeroCurrentButAnEmptyListKeepsTheRows)
{
    // An empty list is ignored rather than taken as an order to remove the rows; clearItems() does
    // that.
    crud.setItems({});
    EXPECT_EQ(items(), QStringList({"a", "b", "c"}));

    // Cleared first, so that a current row 0 can come only from setItems().
    view.selectionModel()->clear();
    crud.setItems(texts({"p", "q"}));
    EXPECT_EQ(items(), QStringList({"p", "q"}));
    EXPECT_EQ(view.currentIndex().row(), 0);

    crud.clearItems();
    EXPECT_EQ(columns.rowCount(), 0);
}

TEST_F(ItemViewCrudModelTest, AnotherRoleReadsAndWritesThatRoleOnly)
{
    // Store and helper are given the same role; the value must then appear there and not under
    // Qt::UserRole.
    ZrModernGrids::StandardTableItemModel roleStore(Qt::UserRole + 1);
    QTableView roleView;
    roleView.setModel(&roleStore);
    ZrItemViewCrudModel roleCrud(&roleView, Qt::UserRole + 1);
    const QModelIndex index = roleCrud.appendItem("sort 7");
    EXPECT_EQ(index.data(Qt::UserRole + 1).toString(), "sort 7");
    EXPECT_FALSE(index.data(Qt::UserRole).isValid());
}

// The smallest usable view model: the filter data is the search term, the sort data is empty and
// the two setters do nothing.
class Conditions : public ZrItemViewConditionsStandardViewModel
{
public:
    QVariant sortData() override { return {}; }
    QVariant filterData() override { return searchTerm(); }
    void setSortOrder(int, Qt::SortOrder, QAbstractItemModel *) override {}
    void setSearchTarget(QModelIndex) override {}
};

TEST(ItemViewConditionsViewModel, OnlyAChangedSearchTermAnnouncesTheFilter)
{
    Conditions conditions;
    QSignalSpy filters(&conditions, &ZrItemViewConditionsViewModel::filterChanged);
    conditions.setSearchTerm("abc");
    conditions.setSearchTerm("abc");
    conditions.setSearchTerm("");
    // Three calls but two signals, because the repeated term is silent.
    ASSERT_EQ(filters.count(), 2);
    EXPECT_EQ(filters.at(0).at(0).toString(), "abc");
    EXPECT_EQ(filters.at(1).at(0).toString(), "");
}

} // namespace ItemViewCrudModelTests
