/*
 * Runs the view models that load, create, edit, delete and reorder items against real Qt models,
 * and checks what ends up in the model and which repository calls were made. In the list tests a
 * column decorator sits between the view and the store, and the view models work through the view,
 * so selection, current row and items are all read back from the same objects. ListRepository
 * stands in for storage and logs its calls, which lets a test compare their order as plain
 * strings. The reordering tests need no repository: they give rows numeric ids and read the result
 * of a move from those ids.
 */
#include "ZrControlsTestSupport.h"
#include "ZrItemCrudViewModel.h"
#include "ZrItemMoveUpDownViewModel.h"
#include "ZrItemReadViewModel.h"
#include "ZrItemTableView.h"
#include "ZrItemTreeView.h"
#include "ZrItemViewCrudModel.h"
#include "ZrModernGridsColumnModelDecorator.h"
#include "ZrModernGridsItemCrudModel.h"
#include "ZrModernGridsStandardTableItemModel.h"
#include "ZrModalDriver.h"
#include "ZrRepository.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QStandardItemModel>

namespace ItemViewModelsTests {

// Items in a list; every call recorded as "<operation> <item>".
class ListRepository : public ZrRepository<QVariant>
{
public:
    // The "#" makes the returned item differ from the one passed in, so a test can tell which of
    // the two lands in the model: creating "d" must show "d#".
    QVariant create(const QVariant &item) override
    {
        calls << "create " + item.toString();
        return item.toString() + "#";
    }
    void drop(const QVariant &item) override { calls << "drop " + item.toString(); }
    QVariant update(const QVariant &item) override
    {
        calls << "update " + item.toString();
        return item;
    }
    QList<QVariant> readAll() override
    {
        calls << "readAll";
        return items;
    }

    // What the next readAll() hands out. create(), update() and drop() do not touch it, so a test
    // sets it by hand before loading.
    QList<QVariant> items;
    QStringList calls;
};

class ItemViewModelsTest : public ZrWidgetTest
{
protected:
    void SetUp() override
    {
        // The source is connected before the items are set, because setItems() writes through the
        // decorator and not directly into the store.
        columns.setSourceModel(&store);
        view.setModel(&columns);
        ZrModernGrids::ItemCrudModel(&columns, Qt::UserRole).setItems({"a", "b", "c"});
    }

    // Reads through the decorator, the same model the view shows, so the result is in view order.
    QStringList items(int role = Qt::UserRole) const
    {
        QStringList result;
        for (int row = 0; row < columns.rowCount(); ++row)
            result << columns.index(row, 0).data(role).toString();
        return result;
    }

    void select(const QList<int> &rows)
    {
        QModelIndexList indexes;
        for (int row : rows)
            indexes << columns.index(row, 0);
        view.selectIndexes(indexes);
    }

    // Declaration order matters: members are destroyed in reverse, so the view goes before the
    // decorator it shows, and the decorator before its source.
    ZrModernGrids::StandardTableItemModel store;
    ZrModernGrids::ColumnModelDecorator columns {1};
    ZrItemTableView view;
    std::shared_ptr<ListRepository> repository = std::make_shared<ListRepository>();
};

TEST_F(ItemViewModelsTest, RemoveAsksAndDropsTheSelectedItems)
{
    ZrItemCrudViewModel crud(&view, repository, [](std::optional<QVariant> item) { return item; }, nullptr);
    QString question;

    // Three selected rows give the plural question with the count. Answering No must leave both
    // the repository and the model as they were.
    select({0, 1, 2});
    {
        ZrTest::ModalDriver driver({ZrTest::answerQuestion(QMessageBox::No, &question)});
        crud.remove();
    }
    EXPECT_EQ(question, "Do you want to delete these 3 items?");
    EXPECT_TRUE(repository->calls.isEmpty());
    EXPECT_EQ(items(), QStringList({"a", "b", "c"}));

    select({1});
    {
        // The driver is created before remove() so that the answer is ready when the question
        // opens, and the block limits it to this one question.
        ZrTest::ModalDriver driver({ZrTest::answerQuestion(QMessageBox::Yes, &question)});
        crud.remove();
    }
    EXPECT_EQ(question, "Do you want to delete this item?");
    EXPECT_EQ(repository->calls, QStringList({"drop b"}));
    EXPECT_EQ(items(), QStringList({"a", "c"}));
    // With "b" gone from row 1, "c" moves up into that row and becomes current, so the user keeps
    // their place in the list.
    EXPECT_EQ(view.currentIndex().row(), 1);

    select({0, 1});
    {
        ZrTest::ModalDriver driver({ZrTest::answerQuestion(QMessageBox::Yes, &question)});
        crud.remove();
    }
    // "a" and "c" go in one call; with no rows left, no selection may remain either.
    EXPECT_EQ(items(), QStringList());
    EXPECT_TRUE(view.selectionModel()->selectedRows().isEmpty());

    // Nothing selected: no question.
    repository->calls.clear();
    crud.remove();
    EXPECT_TRUE(repository->calls.isEmpty());
}

TEST_F(ItemViewModelsTest, AddAndEditGoThroughTheEditFunction)
{
    // Stays empty until a test step sets it. An empty answer from the edit function means that the
    // user cancelled.
    std::optional<QVariant> answer;
    QList<std::optional<QVariant>> asked;
    ZrItemCrudViewModel crud(&view, repository,
                             [&](std::optional<QVariant> item) {
                                 asked << item;
                                 return answer;
                             },
                             nullptr);
    // The edit function is asked, but its empty answer stops add() before the repository is
    // reached.
    crud.add();
    EXPECT_TRUE(repository->calls.isEmpty());
    EXPECT_EQ(items(), QStringList({"a", "b", "c"}));

    answer = QVariant("d");
    // The model receives what create() returned, "d#" and not "d", and the new last row 3 becomes
    // current.
    crud.add();
    EXPECT_EQ(repository->calls, QStringList({"create d"}));
    EXPECT_EQ(items(), QStringList({"a", "b", "c", "d#"}));
    EXPECT_EQ(view.currentIndex().row(), 3);

    // Editing works on exactly one item. With two rows selected the edit function is not called,
    // so the count stays at the two requests made by add().
    select({0, 1});
    crud.edit();
    EXPECT_EQ(asked.size(), 2);
    select({1});
    answer = QVariant("B");
    crud.edit();
    ASSERT_EQ(asked.size(), 3);
    // The edit function gets the current item "b", while its answer "B" is what replaces row 1.
    EXPECT_EQ(asked.last(), std::optional<QVariant>("b"));
    EXPECT_EQ(items(), QStringList({"a", "B", "c", "d#"}));
    // The first request came from add(), which passes no item; that is how the edit function tells
    // a new item from an existing one.
    EXPECT_FALSE(asked.first().has_value());
}

TEST_F(ItemViewModelsTest, LoadReplacesTheItemsAndAnEmptyResultClearsThem)
{
    ZrItemReadViewModel read(&view, repository, nullptr);
    // Row 2 does not exist in the two-item result, so load() cannot simply keep the old position;
    // the first row becomes current instead.
    select({2});
    repository->items = {"x", "y"};
    read.load();
    EXPECT_EQ(items(), QStringList({"x", "y"}));
    EXPECT_EQ(view.currentIndex().row(), 0);

    // Everything was deleted elsewhere: nothing stale stays.
    repository->items.clear();
    read.load();
    EXPECT_EQ(items(), QStringList());
}

// Runs load, edit, add and remove on a model that keeps its items under Qt::UserRole + 1. Both
// view models have to be told the role with setItemRole() before use.
TEST_F(ItemViewModelsTest, AnotherItemRoleIsUsedByEveryOperation)
{
    ZrModernGrids::StandardTableItemModel roleStore(Qt::UserRole + 1);
    ZrModernGrids::ColumnModelDecorator roleColumns {1};
    roleColumns.setSourceModel(&roleStore);
    view.setModel(&roleColumns);
    ZrItemReadViewModel read(&view, repository, nullptr);
    read.setItemRole(Qt::UserRole + 1);
    // An existing item comes back with "!" added and a request without an item yields "new", so
    // the recorded calls show which path ran.
    ZrItemCrudViewModel crud(&view, repository, [](std::optional<QVariant> item) {
        return QVariant(item ? item->toString() + "!" : QString("new"));
    }, nullptr);
    crud.setItemRole(Qt::UserRole + 1);

    repository->items = {"p"};
    read.load();
    EXPECT_EQ(roleColumns.index(0, 0).data(Qt::UserRole + 1).toString(), "p");
    view.selectIndexes({roleColumns.index(0, 0)});
    crud.edit();
    crud.add();
    QString question;
    view.selectIndexes({roleColumns.index(1, 0)});
    {
        ZrTest::ModalDriver driver({ZrTest::answerQuestion(QMessageBox::Yes, &question)});
        crud.remove();
    }
    // "p" is edited to "p!", then "new" is created and stored as "new#". The final drop names
    // "new#", which shows that remove() reads the stored item under the changed role.
    EXPECT_EQ(repository->calls, QStringList({"readAll", "update p!", "create new", "drop new#"}));
    EXPECT_EQ(roleColumns.index(0, 0).data(Qt::UserRole + 1).toString(), "p!");
    // Nothing may be written under the default role along the way.
    EXPECT_FALSE(roleColumns.index(0, 0).data(Qt::UserRole).isValid());
}

// A view gets its selection model with its model: before that nothing is selected.
class ItemViewModelsWithoutModel : public ZrWidgetTest
{
};

TEST_F(ItemViewModelsWithoutModel, SelectionOperationsDoNothing)
{
    ZrItemTableView bare;
    ASSERT_EQ(bare.selectionModel(), nullptr);
    auto repository = std::make_shared<ListRepository>();
    repository->items = {"x"};
    int asked = 0;
    ZrItemCrudViewModel crud(&bare, repository,
                             [&](std::optional<QVariant> item) {
                                 ++asked;
                                 return item;
                             },
                             nullptr);
    crud.edit();
    crud.remove();
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(repository->calls.isEmpty());

    ZrItemReadViewModel read(&bare, repository, nullptr);
    // Loading does not depend on the selection, so the repository is still read; the result has no
    // model to go to, and the view stays without one.
    read.load();
    EXPECT_EQ(repository->calls, QStringList({"readAll"}));
    EXPECT_FALSE(bare.itemsModel(Qt::UserRole)->removeCurrent().isValid());
    EXPECT_EQ(bare.model(), nullptr);
}

// Sort ids under role 257 in column 0 of a plain model: the moves are read off the ids.
class MoveUpDownTest : public ZrWidgetTest
{
protected:
    // A null parent means the top level. appendRow() hands the new item over to the model, so
    // nothing here deletes it.
    void fill(QStandardItem *parent, const QList<int> &ids)
    {
        for (int id : ids) {
            auto *item = new QStandardItem(QString::number(id));
            item->setData(id, Qt::UserRole + 1);
            (parent ? parent : model.invisibleRootItem())->appendRow(item);
        }
    }

    QList<int> ids(const QModelIndex &parent = QModelIndex()) const
    {
        QList<int> result;
        for (int row = 0; row < model.rowCount(parent); ++row)
            result << model.index(row, 0, parent).data(Qt::UserRole + 1).toInt();
        return result;
    }

    // Both ends of a range are inclusive. Ranges are added one by one, so {0, 0} and {1, 1} reach
    // the selection as two neighbouring ranges rather than as one block {0, 1}.
    void selectRanges(const QList<QPair<int, int>> &ranges, const QModelIndex &parent = QModelIndex())
    {
        QItemSelection selection;
        for (const auto &range : ranges)
            selection.select(model.index(range.first, 0, parent), model.index(range.second, 0, parent));
        view.selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }

    QStandardItemModel model;
    ZrItemTreeView view;
    ZrItemMoveUpDownViewModel moves {&view, nullptr};
};

TEST_F(MoveUpDownTest, MovesSwapNeighboursAndEdgesHoldBlocksBack)
{
    struct Case
    {
        const char *name;
        QList<QPair<int, int>> ranges;
        bool up;
        QList<int> ids;
    };
    // The ids start as 5, 9, 12, 20, 31 and are first renumbered 1 to 5 by row, even if no row can
    // move. The numbers then change places while the rows stay put. For "block down", rows 1 and 2
    // take 3 and 4, and the displaced row 3 takes 2, giving 1, 3, 4, 2, 5. A block at the edge
    // cannot move, and it also stops a selected block directly next to it.
    const QList<Case> cases = {
        {"renumbered first", {{1, 1}}, true, {2, 1, 3, 4, 5}},
        {"top row", {{0, 0}}, true, {1, 2, 3, 4, 5}},
        {"top block", {{0, 1}}, true, {1, 2, 3, 4, 5}},
        {"top row holds the next block", {{0, 0}, {1, 1}}, true, {1, 2, 3, 4, 5}},
        {"two separated blocks up", {{1, 1}, {3, 3}}, true, {2, 1, 4, 3, 5}},
        {"last row", {{4, 4}}, false, {1, 2, 3, 4, 5}},
        {"middle row down", {{2, 2}}, false, {1, 2, 4, 3, 5}},
        {"bottom row holds the block above", {{3, 3}, {4, 4}}, false, {1, 2, 3, 4, 5}},
        {"block down", {{1, 2}}, false, {1, 3, 4, 2, 5}},
    };
    for (const Case &c : cases) {
        model.clear();
        fill(nullptr, {5, 9, 12, 20, 31});
        // The view has a selection model only once it has a model, so this must come before
        // selectRanges().
        view.setModel(&model);
        selectRanges(c.ranges);
        c.up ? moves.moveUp() : moves.moveDown();
        EXPECT_EQ(ids(), c.ids) << c.name;
    }
}

TEST_F(MoveUpDownTest, OnlyBranchesWithSelectedRowsAreRenumberedAndEachBranchMovesOnItsOwn)
{
    fill(nullptr, {1, 2});
    fill(model.item(0), {7, 8, 9});
    fill(model.item(1), {4, 5, 6});
    view.setModel(&model);
    const QModelIndex first = model.index(0, 0);
    const QModelIndex second = model.index(1, 0);

    // Row 1 of the first branch moves up: 7, 8, 9 become 1, 2, 3 and the first two swap. The
    // second branch has no selected row and keeps 4, 5, 6.
    selectRanges({{1, 1}}, first);
    moves.moveUp();
    EXPECT_EQ(ids(first), QList<int>({2, 1, 3}));
    EXPECT_EQ(ids(second), QList<int>({4, 5, 6}));

    // The second branch moves first (descending order); its block at the edge holds back
    // nothing in the first branch.
    QItemSelection selection;
    selection.select(model.index(1, 0, first), model.index(1, 0, first));
    selection.select(model.index(2, 0, second), model.index(2, 0, second));
    view.selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    moves.moveDown();
    // The branch is renumbered by row again, from 2, 1, 3 to 1, 2, 3, before rows 1 and 2 swap to
    // give 1, 3, 2.
    EXPECT_EQ(ids(first), QList<int>({1, 3, 2}));
    // The selected row is already last, so nothing swaps, but the branch is still renumbered from
    // 4, 5, 6.
    EXPECT_EQ(ids(second), QList<int>({1, 2, 3}));

    // Without a selection not even the renumbering runs, otherwise the first branch would read 1,
    // 2, 3.
    view.selectionModel()->clearSelection();
    moves.moveUp();
    EXPECT_EQ(ids(first), QList<int>({1, 3, 2}));
}

} // namespace ItemViewModelsTests
