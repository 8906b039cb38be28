/*
 * Drives ItemCrudModel through inserts, updates, searches and removals, and checks both the
 * indexes it returns and the items left behind. The crud object is given the outermost model of a
 * chain, such as a filter over a column decorator over a store, and the tests compare what that
 * model shows with what the innermost store holds. Flat tables, trees and a store that refuses
 * rows are covered. Where a contract object is held, it stays alive while the model below it
 * changes.
 */
#include "ZrModernGridsTestSupport.h"

#include "ZrModernGridsColumnModelDecorator.h"
#include "ZrModernGridsItemCrudModel.h"
#include "ZrModernGridsStandardTableItemModel.h"
#include "ZrModernGridsStandardTreeItemModel.h"

#include "ZrTestSupport.h"

#include <QSortFilterProxyModel>

using namespace ZrModernGrids;
using namespace ZrGridsTest;

namespace {

// Each text equals its original row number, so an expected item also tells which row it came from:
// numbers(3) gives "0", "1", "2".
QStringList numbers(int count)
{
    QStringList result;
    for (int i = 0; i < count; ++i)
        result.append(QString::number(i));
    return result;
}

// The item store under one column, as the views see it.
struct Flat
{
    // The source is set in the body, when crud already exists on the still sourceless columns;
    // crud therefore has to look at the model on each call rather than at construction.
    explicit Flat(const QStringList &texts)
        : store(items(texts))
    {
        columns.setSourceModel(&store);
    }

    // The declaration order matters: crud is constructed on columns, so columns comes first, and
    // destruction runs in reverse, so the store outlives the two objects that work on it.
    StandardTableItemModel store;
    ColumnModelDecorator columns {2};
    ItemCrudModel crud {&columns, Qt::UserRole};
};

// A store that refuses new rows.
class FullTable : public StandardTableItemModel
{
public:
    using StandardTableItemModel::StandardTableItemModel;
    using StandardTableItemModel::insertRows;
    // Overriding one overload hides the others of that name, hence the using-declaration above.
    // Returning false without touching the rows is how an item model reports a refused insert.
    bool insertRows(int, int, const QModelIndex &) override { return false; }
};

} // namespace

TEST_F(ZrModernGridsTest, RemoveItemsAndLocateNext)
{
    // The located item is the first one after the last removed row, and if there is none, the
    // nearest survivor before it. Removing 1 and 4 gives "5", not "2"; removing 9, 3, 4, 5, 2 has
    // nothing after 9 and gives "8", whatever the order of the list. Removing everything or
    // nothing gives an invalid index.
    struct Case
    {
        std::vector<int> removed;
        QString next; // the item at the located index; empty: the (invalid) parent
    } cases[] = {
        {{2, 3, 4}, "5"}, {{1, 4}, "5"}, {{2, 5}, "6"}, {{9}, "8"}, {{7, 8, 9}, "6"},
        {{9, 3, 4, 5, 2}, "8"}, {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, ""}, {{}, ""},
    };
    for (const Case &c : cases) {
        Flat flat(numbers(10));
        // Declared after flat in the loop body, so it sees the removal and is destroyed before the
        // model it was given.
        const auto contract = ZrTest::expectModelContract(&flat.columns);
        QList<QModelIndex> indexes;
        for (const int row : c.removed)
            indexes.append(flat.columns.index(row, 1)); // a selected cell in another column
        const QModelIndex next = flat.crud.removeItemsAndLocateNext(indexes);
        EXPECT_EQ(flat.store.rowCount(), 10 - int(c.removed.size()));
        // An invalid index yields an empty text, which is why "" can stand for it in the table;
        // the validity check below tells it apart from a row with an empty item.
        EXPECT_EQ(next.data(Qt::UserRole).toString(), c.next) << c.removed.size();
        EXPECT_EQ(next.isValid(), !c.next.isEmpty());
    }
}

TEST_F(ZrModernGridsTest, RemoveOneItemAndLocateNext)
{
    // Row 1 is removed twice. First "1" goes and "2" moves up into its place; then "2" goes as the
    // last row, so the search falls back to "0". Removing "0" leaves nothing to locate.
    Flat flat(numbers(3));
    EXPECT_EQ(flat.crud.removeItemAndLocateNext(flat.columns.index(1, 0)).data(Qt::UserRole), QVariant("2"));
    EXPECT_EQ(flat.crud.removeItemAndLocateNext(flat.columns.index(1, 0)).data(Qt::UserRole), QVariant("0"));
    EXPECT_FALSE(flat.crud.removeItemAndLocateNext(flat.columns.index(0, 0)).isValid());
    EXPECT_EQ(flat.store.rowCount(), 0);
    EXPECT_FALSE(flat.crud.removeItemAndLocateNext(QModelIndex()).isValid());
    // There is no result to check here: an invalid index just has to be accepted without effect.
    flat.crud.removeItem(QModelIndex());
}

// A row listed in several columns goes once; a descendant of a listed row goes with it.
TEST_F(ZrModernGridsTest, RemoveItemsOfOneRowTwiceOrOfASubtree)
{
    Flat flat(numbers(5));
    // Row 1 is listed through two columns. If it were removed once per index, the second removal
    // would hit "2", which has moved up to row 1 by then.
    flat.crud.removeItems({flat.columns.index(1, 0), flat.columns.index(1, 1), flat.columns.index(3, 1)});
    EXPECT_EQ(column(flat.store, Qt::UserRole), QStringList({"0", "2", "4"}));

    StandardTreeItemModel tree;
    ColumnModelDecorator columns(2);
    columns.setSourceModel(&tree);
    const auto contract = ZrTest::expectModelContract(&columns);
    ItemCrudModel crud(&columns, Qt::UserRole);
    crud.appendItems(items({"a", "b", "c"}));
    // Kept across the next insert, which adds children under this row and leaves its own position
    // unchanged.
    const QModelIndex b = columns.index(1, 0);
    crud.appendItems(items({"b1", "b2", "b3"}), b);
    // The parent stands between two of its own children in the list. Once b is gone its children
    // have no valid index any more, so they must not be removed separately, and the located row is
    // looked for beside b, not beneath it.
    const QModelIndex next = crud.removeItemsAndLocateNext({columns.index(2, 0, b), b, columns.index(0, 0, b)});
    EXPECT_EQ(column(columns, Qt::UserRole), QStringList({"a", "c"}));
    EXPECT_EQ(next.data(Qt::UserRole), QVariant("c"));
}

TEST_F(ZrModernGridsTest, CrudInsertsReachTheInnermostModel)
{
    StandardTableItemModel store(items({"a", "b", "c", "d", "e"}));
    ColumnModelDecorator columns(2);
    columns.setSourceModel(&store);
    QSortFilterProxyModel filter;
    filter.setFilterRole(Qt::UserRole);
    filter.setFilterRegExp("^[ace]");
    filter.setSourceModel(&columns);
    const auto contract = ZrTest::expectModelContract(&filter);
    ItemCrudModel crud(&filter, Qt::UserRole);

    // The filter shows a, c and e, so its row count is 3 and "f" lands at store row 3, between "c"
    // and "d". The insert succeeds although no index in the filter can be returned for it.
    EXPECT_FALSE(crud.appendAndLocateItem("f").isValid()); // hidden by the filter
    // The filter still counts 3 rows, so "a2" also goes to store row 3 and pushes the hidden "f"
    // to row 4.
    const QModelIndex located = crud.appendAndLocateItem("a2");
    EXPECT_EQ(located.model(), &filter);
    EXPECT_EQ(located.data(Qt::UserRole), QVariant("a2"));
    // At the row count the proxy reports, before the hidden rows at the end.
    EXPECT_EQ(column(store, Qt::UserRole), QStringList({"a", "b", "c", "a2", "f", "d", "e"}));

    // The result has one entry per given item, in the same order, with an invalid index for an
    // item the filter hides. Entry i therefore belongs to item i, and callers must check each
    // entry.
    const QList<QModelIndex> prepended = crud.prependAndLocateItems(items({"c1", "x", "e1"}));
    ASSERT_EQ(prepended.size(), 3);
    EXPECT_EQ(prepended.at(0).data(Qt::UserRole), QVariant("c1"));
    EXPECT_FALSE(prepended.at(1).isValid());
    EXPECT_EQ(prepended.at(2).data(Qt::UserRole), QVariant("e1"));
    EXPECT_TRUE(crud.insertAndLocateItems(1, {}).isEmpty());
    crud.insertItem(1, "a3");
    EXPECT_EQ(column(filter, Qt::UserRole), QStringList({"c1", "a3", "e1", "a", "c", "a2", "e"}));

    // Clearing removes the rows the filter hides as well.
    crud.clearItems();
    EXPECT_EQ(store.rowCount(), 0);
    // Read back from the store, because "b" is stored but does not pass the filter.
    crud.setItems(items({"a", "b"}));
    EXPECT_EQ(column(store, Qt::UserRole), QStringList({"a", "b"}));
}

TEST_F(ZrModernGridsTest, CrudListInsertsIntoTheTableStoreUnderItsOwnRole)
{
    // The store keeps its items under Qt::UserRole while crud writes under Qt::DisplayRole. The
    // plain list insert still arrives under the store's role; the locating variant leaves a row
    // with an empty item.
    StandardTableItemModel store(Qt::UserRole);
    ItemCrudModel crud(&store, Qt::DisplayRole);
    crud.appendItems(items({"a", "b"}));
    EXPECT_EQ(column(store, Qt::UserRole), QStringList({"a", "b"}));
    const QList<QModelIndex> located = crud.appendAndLocateItems(items({"c"}));
    ASSERT_EQ(located.size(), 1);
    EXPECT_EQ(column(store, Qt::UserRole), QStringList({"a", "b", ""})); // the store refused the other role
    crud.prependItems({});
    crud.appendItems({});
    EXPECT_EQ(store.rowCount(), 3);
}

TEST_F(ZrModernGridsTest, CrudWritesNothingWhenTheModelRefusesRows)
{
    FullTable store(items({"a"}));
    ItemCrudModel crud(&store, Qt::UserRole);
    EXPECT_FALSE(crud.appendAndLocateItem("b").isValid());
    EXPECT_TRUE(crud.insertAndLocateItems(0, items({"b", "c"})).isEmpty());
    // If the failed insert were ignored, the write to row 0 would overwrite "a".
    crud.insertItem(0, "b");
    EXPECT_EQ(column(store, Qt::UserRole), QStringList({"a"}));
}

TEST_F(ZrModernGridsTest, CrudReadsFindsAndUpdates)
{
    StandardTableItemModel store(items({"b", "a", "c"}));
    ColumnModelDecorator columns(1);
    columns.setSourceModel(&store);
    QSortFilterProxyModel sorted;
    sorted.setSortRole(Qt::UserRole);
    sorted.setDynamicSortFilter(true);
    sorted.setSourceModel(&columns);
    sorted.sort(0);
    ItemCrudModel crud(&sorted, Qt::UserRole);

    EXPECT_EQ(crud.item(sorted.index(0, 0)), QVariant("a"));
    const auto equal = [](const QVariant &searched, const QVariant &item) { return searched == item; };
    EXPECT_EQ(crud.find("c", equal).row(), 2);
    EXPECT_FALSE(crud.find("x", equal).isValid());
    // An empty comparison function throws only when it is called, that is, once there is an item
    // to compare. The empty model at the end of this test shows the other side: no item, no call,
    // no exception.
    EXPECT_EQ(ZrTest::exceptionText([&] { crud.find("a", nullptr); }), "bad_function_call");

    // The updated row moves to the end; the located index follows it.
    const QModelIndex moved = crud.updateItem(sorted.index(0, 0), "z");
    EXPECT_EQ(moved.row(), 2);
    EXPECT_EQ(moved.data(Qt::UserRole), QVariant("z"));
    EXPECT_FALSE(crud.updateItem(QModelIndex(), "y").isValid());

    // Before this call the view shows b, c, z. From row 1 on, "d" replaces "c" and "e" replaces
    // "z"; "f" and "g" find no row and are dropped, as replacing adds no rows.
    crud.replaceItems(1, items({"d", "e", "f", "g"}));
    EXPECT_EQ(column(store, Qt::UserRole).size(), 3);
    EXPECT_EQ(column(sorted, Qt::UserRole), QStringList({"b", "d", "e"}));

    StandardTableItemModel empty;
    ItemCrudModel none(&empty, Qt::UserRole);
    EXPECT_FALSE(none.find("a", nullptr).isValid());
}

// A parent given in another column stands for its row, so adding under a selected cell works.
TEST_F(ZrModernGridsTest, CrudInATree)
{
    StandardTreeItemModel tree;
    ColumnModelDecorator columns(3);
    columns.setSourceModel(&tree);
    const auto contract = ZrTest::expectModelContract(&columns);
    ItemCrudModel crud(&columns, Qt::UserRole);
    crud.appendItems(items({"a", "b"}));
    // The parent is given in column 2, but the new row's parent is reported in column 0, where the
    // tree keeps its children.
    const QModelIndex child = crud.appendAndLocateItem("a1", columns.index(0, 2));
    EXPECT_EQ(child.parent(), columns.index(0, 0));
    EXPECT_EQ(child.data(Qt::UserRole), QVariant("a1"));
    crud.appendItems(items({"b1", "b2"}), columns.index(1, 1));
    // Replaces only the children of "b"; "a1" under the other parent has to survive.
    crud.setItems(items({"b3"}), columns.index(1, 0));
    EXPECT_EQ(column(columns, Qt::UserRole, 0, columns.index(1, 0)), QStringList({"b3"}));
    EXPECT_EQ(column(columns, Qt::UserRole, 0, columns.index(0, 0)), QStringList({"a1"}));
    EXPECT_EQ(crud.find("b3", [](const QVariant &a, const QVariant &b) { return a == b; }, columns.index(1, 2)).row(), 0);
    // With a parent given, only its children are cleared; the parent itself and its sibling stay,
    // hence two top-level rows.
    crud.clearItems(columns.index(0, 0));
    EXPECT_FALSE(columns.hasChildren(columns.index(0, 0)));
    EXPECT_EQ(columns.rowCount(), 2);
}
