/*
 * Drives a flat item store, a tree store and a sorting, filtering proxy through changes and
 * compares return values, emitted signals and the items left behind. A signal log turns structural
 * signals into short strings, so a whole sequence can be compared at once, and emptying it between
 * steps ties the signals to the change that raised them. Some tests put a one-column decorator
 * over a store and watch the model contract there, which also exercises the translation of the
 * store's signals.
 */
#include "ZrModernGridsTestSupport.h"

#include "ZrModernGridsColumnModelDecorator.h"
#include "ZrModernGridsSortFilterProxyModel.h"
#include "ZrModernGridsStandardTableItemModel.h"
#include "ZrModernGridsStandardTreeItemModel.h"

#include <QSignalSpy>

using namespace ZrModernGrids;
using namespace ZrGridsTest;

namespace {

// The structural signals of a model, in order, as "name first last".
class SignalLog : public QObject
{
public:
    // The log is the context object of the connections, so they end when it is destroyed. The
    // parent index is not recorded: row numbers from different tree levels look alike in the log.
    explicit SignalLog(QAbstractItemModel *model)
    {
        connect(model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex &, int first, int last) { log.append(QString("inserted %1 %2").arg(first).arg(last)); });
        connect(model, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex &, int first, int last) { log.append(QString("removed %1 %2").arg(first).arg(last)); });
        connect(model, &QAbstractItemModel::modelReset, this, [this] { log.append("reset"); });
        connect(model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                                                      const QVector<int> &roles) {
            // The last number is the size of the role list. "changed 1 1 0" is row 1 alone with an
            // empty list, which Qt defines as any role may have changed.
            log.append(QString("changed %1 %2 %3").arg(topLeft.row()).arg(bottomRight.row()).arg(roles.size()));
        });
    }

    // Hands out the entries since the last call and empties the log, so the next comparison starts
    // afresh.
    QStringList take()
    {
        const QStringList taken = log;
        log.clear();
        return taken;
    }

    QStringList log;
};

} // namespace

TEST_F(ZrModernGridsTest, TableStoreServesItemsByRow)
{
    StandardTableItemModel store(items({"A", "B", "A"}));
    EXPECT_EQ(store.rowCount(), 3);
    // The store reports no columns of its own, yet index() accepts any column number; a decorator
    // on top supplies the real columns.
    EXPECT_EQ(store.columnCount(), 0);
    EXPECT_TRUE(store.hasChildren());
    EXPECT_FALSE(store.hasChildren(store.index(0, 0)));
    // The store is flat: items have no rows below them, and an index asked for under an item is
    // invalid.
    EXPECT_EQ(store.rowCount(store.index(0, 0)), 0);
    EXPECT_FALSE(store.index(0, 0, store.index(0, 0)).isValid());
    EXPECT_FALSE(store.index(3, 0).isValid());
    EXPECT_FALSE(store.index(-1, 0).isValid());
    EXPECT_EQ(store.index(1, 7).data(Qt::UserRole), QVariant("B")); // any column
    // Without a role argument the items sit under Qt::UserRole and other roles stay empty.
    EXPECT_FALSE(store.index(1, 0).data(Qt::DisplayRole).isValid());
    EXPECT_FALSE(store.parent(store.index(1, 0)).isValid());
    EXPECT_EQ(store.flags(store.index(0, 0)), Qt::ItemIsSelectable | Qt::ItemIsEnabled);

    StandardTableItemModel otherRole(items({"x"}), Qt::DisplayRole);
    EXPECT_EQ(otherRole.index(0, 0).data(Qt::DisplayRole), QVariant("x"));
    // The second constructor argument moves the items to another role, and writing through the
    // former default is then refused.
    EXPECT_FALSE(otherRole.setData(otherRole.index(0, 0), "y", Qt::UserRole));
}

TEST_F(ZrModernGridsTest, TableStoreSignals)
{
    // One store runs through the whole table, so a case starts from the items its predecessor
    // left. Adding, removing or reordering cases shifts the expectations after it.
    StandardTableItemModel store(items({"a", "b", "c", "d"}));
    SignalLog log(&store);
    struct Case
    {
        const char *name;
        // A function rather than a result, so that the change and the index lookups inside it
        // happen when the case's turn comes.
        std::function<bool()> change;
        // The cases inserting a list return a fixed true from their lambda; there the log and the
        // items carry the check.
        bool result;
        QStringList log;
        // An empty string stands for a row without an item, because an invalid QVariant converts
        // to "".
        QStringList items;
    } cases[] = {
        {"set the same value", [&] { return store.setData(store.index(1, 0), "b", Qt::UserRole); }, true,
         {"changed 1 1 0"}, {"a", "b", "c", "d"}},
        {"set another role", [&] { return store.setData(store.index(1, 0), "b", Qt::EditRole); }, false, {},
         {"a", "b", "c", "d"}},
        {"set an invalid index", [&] { return store.setData(QModelIndex(), "b", Qt::UserRole); }, false, {},
         {"a", "b", "c", "d"}},
        {"insert a list", [&] { store.insertRows(1, items({"x", "y"})); return true; }, true, {"inserted 1 2"},
         {"a", "x", "y", "b", "c", "d"}},
        {"insert an empty list", [&] { store.insertRows(1, QList<QVariant>()); return true; }, true, {},
         {"a", "x", "y", "b", "c", "d"}},
        {"insert a list past the end", [&] { store.insertRows(7, items({"z"})); return true; }, true, {},
         {"a", "x", "y", "b", "c", "d"}},
        {"insert two empty rows", [&] { return store.insertRows(6, 2); }, true, {"inserted 6 7"},
         {"a", "x", "y", "b", "c", "d", "", ""}},
        {"insert none", [&] { return store.insertRows(0, 0); }, true, {}, {"a", "x", "y", "b", "c", "d", "", ""}},
        {"insert under a parent", [&] { return store.insertRows(0, 1, store.index(0, 0)); }, false, {},
         {"a", "x", "y", "b", "c", "d", "", ""}},
        {"insert at a negative row", [&] { return store.insertRows(-1, 1); }, false, {},
         {"a", "x", "y", "b", "c", "d", "", ""}},
        {"insert past the end", [&] { return store.insertRows(9, 1); }, false, {},
         {"a", "x", "y", "b", "c", "d", "", ""}},
        {"insert a negative count", [&] { return store.insertRows(0, -2); }, false, {},
         {"a", "x", "y", "b", "c", "d", "", ""}},
        {"remove one", [&] { return store.removeRows(1, 1); }, true, {"removed 1 1"},
         {"a", "y", "b", "c", "d", "", ""}},
        {"remove beyond the rows", [&] { return store.removeRows(5, 3); }, false, {}, {"a", "y", "b", "c", "d", "", ""}},
        {"remove a negative row", [&] { return store.removeRows(-1, 2); }, false, {}, {"a", "y", "b", "c", "d", "", ""}},
        {"remove none", [&] { return store.removeRows(0, 0); }, false, {}, {"a", "y", "b", "c", "d", "", ""}},
        {"remove the tail", [&] { return store.removeRows(5, 2); }, true, {"removed 5 6"}, {"a", "y", "b", "c", "d"}},
        {"remove all: a reset", [&] { return store.removeRows(0, 5); }, true, {"reset"}, {}},
    };
    // Ranges are refused whole, not clipped: with seven rows, removing 3 from row 5 would reach 8
    // and changes nothing. Inserting at the row count is allowed: with six rows, row 6 appends and
    // row 7 is ignored. Removing all five remaining rows is reported as "reset" instead of
    // "removed 0 4".
    for (const Case &c : cases) {
        // The change has to run before the log is taken, so the two stand in separate statements.
        EXPECT_EQ(c.change(), c.result) << c.name;
        EXPECT_EQ(log.take(), c.log) << c.name;
        EXPECT_EQ(column(store, Qt::UserRole), c.items) << c.name;
    }
}

TEST_F(ZrModernGridsTest, TableStoreMatch)
{
    StandardTableItemModel store(items({"A", "B", "A"}));
    struct Case
    {
        // The search runs from the start row to the end without wrapping: from row 1 it finds row
        // 2 but not row 0.
        int start;
        // -1 asks for all matches. Zero and other negative counts still yield the first match, and
        // a count above the number of matches yields what there is.
        int hits;
        std::vector<int> rows;
    } cases[] = {
        {0, -1, {0, 2}}, {0, 1, {0}}, {1, -1, {2}}, {-1, -1, {2}}, // an invalid start begins at the last row
        {0, 0, {0}},     {0, -3, {0}}, {0, 5, {0, 2}},
    };
    for (const Case &c : cases) {
        const QModelIndex start = c.start < 0 ? QModelIndex() : store.index(c.start, 0);
        EXPECT_EQ(rows(store.match(start, Qt::UserRole, "A", c.hits)), c.rows) << c.start << " " << c.hits;
    }
    EXPECT_TRUE(store.match(store.index(0, 0), Qt::UserRole, "C", -1).isEmpty());
    // Another role: the generic match, which finds no display text here.
    EXPECT_TRUE(store.match(store.index(0, 0), Qt::DisplayRole, "A", -1).isEmpty());
    StandardTableItemModel byDisplay(items({"A", "B", "A"}), Qt::DisplayRole);
    // The roles are swapped here: the items sit under the display role, so a search by user role
    // finds nothing although row 2 holds "A".
    EXPECT_EQ(rows(byDisplay.match(byDisplay.index(1, 0), Qt::UserRole, "A", -1)), std::vector<int>());
}

TEST_F(ZrModernGridsTest, TableStoreUnderAColumnKeepsTheModelContract)
{
    StandardTableItemModel store(items({"a", "b", "c"}));
    ColumnModelDecorator columns(1);
    columns.setSourceModel(&store);
    // Set up before the first change and on the decorator, so that it covers the changes below as
    // they arrive from the store.
    const auto contract = ZrTest::expectModelContract(&columns);
    // The rows go from a b c to a x y b c, then gain an empty sixth row that becomes "z". Removing
    // two from the front leaves y b c z.
    store.insertRows(1, items({"x", "y"}));
    store.insertRows(5, 1);
    store.setData(store.index(5, 0), "z", Qt::UserRole);
    store.removeRows(0, 2);
    // Four rows are left, so row 4 is already past the end and the request is refused.
    store.removeRows(4, 7);
    // Emptying the store takes the reset path; the insertion after it checks that an empty store
    // can be filled again.
    store.removeRows(0, store.rowCount());
    store.insertRows(0, items({"again"}));
    EXPECT_EQ(column(columns, Qt::UserRole), QStringList({"again"}));
}

TEST_F(ZrModernGridsTest, TreeStore)
{
    StandardTreeItemModel tree(Qt::DisplayRole, nullptr);
    ColumnModelDecorator columns(1);
    columns.setSourceModel(&tree);
    const auto contract = ZrTest::expectModelContract(&columns);
    // Listens to the tree itself, not to the decorator above it.
    SignalLog log(&tree);

    EXPECT_TRUE(tree.insertRows(0, 2));
    // Inserting no rows succeeds without a signal, whereas removing no rows, further down, is
    // refused.
    EXPECT_TRUE(tree.insertRows(0, 0));
    EXPECT_FALSE(tree.insertRows(3, 1));
    EXPECT_FALSE(tree.insertRows(-1, 1));
    EXPECT_TRUE(tree.setData(tree.index(0, 0), "top", Qt::DisplayRole));
    EXPECT_FALSE(tree.setData(tree.index(0, 0), "top", Qt::UserRole));
    // A plain index is enough here, because the later changes happen below this row and do not
    // move it.
    const QModelIndex top = tree.index(0, 0);
    EXPECT_TRUE(tree.insertRows(0, 3, top));
    for (int row = 0; row < 3; ++row)
        tree.setData(tree.index(row, 0, top), QString("child %1").arg(row), Qt::DisplayRole);
    EXPECT_TRUE(tree.insertRows(0, 1, tree.index(2, 0, top)));
    // Seven entries for seven effective calls; the refused and the empty insertions leave no
    // trace. "inserted 0 2" are the children of the top row and "inserted 0 0" is the grandchild.
    EXPECT_EQ(log.take(), QStringList({"inserted 0 1", "changed 0 0 0", "inserted 0 2", "changed 0 0 0",
                                           "changed 1 1 0", "changed 2 2 0", "inserted 0 0"}));

    EXPECT_EQ(tree.rowCount(), 2);
    EXPECT_EQ(tree.rowCount(top), 3);
    EXPECT_TRUE(tree.hasChildren(top));
    EXPECT_FALSE(tree.hasChildren(tree.index(1, 0)));
    EXPECT_EQ(tree.columnCount(top), 0);
    EXPECT_FALSE(tree.parent(QModelIndex()).isValid());
    EXPECT_FALSE(tree.parent(top).isValid());
    EXPECT_EQ(tree.parent(tree.index(2, 0, top)), top);
    // Climbs from the grandchild to its parent, a level where the parent is itself a child.
    EXPECT_EQ(tree.parent(tree.index(0, 0, tree.index(2, 0, top))), tree.index(2, 0, top));
    EXPECT_FALSE(tree.index(3, 0, top).isValid());
    EXPECT_EQ(column(tree, Qt::DisplayRole, 0, top), QStringList({"child 0", "child 1", "child 2"}));
    EXPECT_FALSE(tree.index(0, 0, top).data(Qt::UserRole).isValid());

    EXPECT_FALSE(tree.removeRows(0, 0, top));
    // Two rows from row 2 would end at 4, but there are three children.
    EXPECT_FALSE(tree.removeRows(2, 2, top));
    EXPECT_TRUE(tree.removeRows(1, 2, top)); // with the grandchild
    // Removing a subtree gives one signal at its own level; the grandchild that goes with it is
    // not reported separately.
    EXPECT_EQ(log.take(), QStringList({"removed 1 2"}));
    EXPECT_EQ(column(tree, Qt::DisplayRole, 0, top), QStringList({"child 0"}));
    EXPECT_EQ(rows(tree.match(tree.index(0, 0), Qt::DisplayRole, "top", -1)), std::vector<int>({0}));
}

// The tree keeps its items under column 0 and Qt::UserRole whatever its item role: a view
// reading the items through another role sees nothing there.
TEST_F(ZrModernGridsTest, TreeStoreKeepsItemsUnderUserRole)
{
    StandardTreeItemModel tree(Qt::DisplayRole, nullptr);
    tree.insertRows(0, 1);
    tree.setData(tree.index(0, 0), "value", Qt::DisplayRole);
    EXPECT_EQ(tree.index(0, 0).data(Qt::DisplayRole), QVariant("value"));
    EXPECT_FALSE(tree.index(0, 0).data(Qt::UserRole).isValid());
    // The value written through column 0 is read back through column 3: the column of an index
    // does not select a different value.
    EXPECT_EQ(tree.index(0, 3).data(Qt::DisplayRole), QVariant("value"));
}

TEST_F(ZrModernGridsTest, SortFilterProxyBase)
{
    QStandardItemModel source;
    for (const char *text : {"beta", "Alpha", "gamma"})
        source.appendRow(new QStandardItem(text));
    SortFilterProxyModel proxy;
    proxy.setSourceModel(&source);
    EXPECT_EQ(proxy.filterCaseSensitivity(), Qt::CaseInsensitive);
    EXPECT_TRUE(proxy.dynamicSortFilter());
    // The proxy class has no meta object of its own; it reports that of QSortFilterProxyModel.
    EXPECT_EQ(proxy.metaObject(), &QSortFilterProxyModel::staticMetaObject);
    proxy.sort(0);
    proxy.setFilterFixedString("A");
    // Filtering ignores case, so "A" is found in all three texts and what shows here is the sort
    // order.
    EXPECT_EQ(column(proxy), QStringList({"Alpha", "beta", "gamma"}));
    // item() counts source rows, which sorting the proxy does not move: row 0 is still the former
    // "beta".
    source.item(0)->setText("delta");
    source.appendRow(new QStandardItem("Aardvark"));
    EXPECT_EQ(column(proxy), QStringList({"Aardvark", "Alpha", "delta", "gamma"}));
    // "none" contains no "a", so the changed row, "Alpha" until now, leaves the proxy without a
    // new filter call.
    source.item(1)->setText("none");
    EXPECT_EQ(column(proxy), QStringList({"Aardvark", "delta", "gamma"}));
}
