/*
 * Checks ItemModelBuilder, which stacks proxy models over an item store, by reading object names
 * layer by layer and by asking the finished stack for data. The store holds one item per row under
 * the item role; columns turn that item into cell values, and further steps wrap the result in
 * call order, with a sort and filter proxy outermost. ItemCrudModel changes items through the top
 * of the stack, so its edits pass down through the layers and come back as signals. The last test
 * sends the same sequence of changes through table and tree stacks.
 */
#include "ZrModernGridsTestSupport.h"

#include "ZrModernGridsCheckboxMultiMarkModelDecorator.h"
#include "ZrModernGridsColumnDispatchModelDecorator.h"
#include "ZrModernGridsDataSpecs.h"
#include "ZrModernGridsItemCrudModel.h"
#include "ZrModernGridsItemModelBuilder.h"
#include "ZrModernGridsObservableSortFilterProxyModelExtension.h"
#include "ZrModernGridsSkipForwardingInvalidItemsDelegate.h"
#include "ZrModernGridsStandardTableItemModel.h"

#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QSignalSpy>
#include <QSortFilterProxyModel>

using namespace ZrModernGrids;
using namespace ZrGridsTest;

namespace {

// Object names of a stack from the top down to the source.
QStringList layers(const QAbstractItemModel *top)
{
    QStringList names;
    // Ends at the first model that is not a proxy, which is the item store in these stacks, or at
    // a proxy without a source. A null top gives an empty list.
    for (const QAbstractItemModel *model = top; model;) {
        names.append(model->objectName());
        const auto *proxy = qobject_cast<const QAbstractProxyModel *>(model);
        model = proxy ? proxy->sourceModel() : nullptr;
    }
    return names;
}

// Three columns that differ in the features they use: alignment, a cached value with a default
// sort order, and a hidden column with a constant text and a tooltip. Each call creates new column
// objects, so stacks built from separate calls share none.
QList<std::shared_ptr<Model>> threeColumns()
{
    const auto text = [](const QVariant &item) { return item.toString(); };
    const auto upper = [](const QVariant &item) { return item.toString().toUpper(); };
    return {Column({Header("Name"), Data(text), LeftAligned()}),
            Column({Header("Upper"), Data(upper), Cached(), DefaultSorted(Qt::DescendingOrder)}),
            Column({Hidden(), Data(Qt::ToolTipRole, text), ConstantData("constant")})};
}

// Inserts, removes, changes, resets and sorts the rows of a stack built over an item store.
void drive(QAbstractItemModel *top, bool tree)
{
    // Qt::UserRole is the role under which the store keeps its items; the builder has to be set to
    // the same one.
    ItemCrudModel crud(top, Qt::UserRole);
    crud.appendItems(items({"delta", "alpha", "charlie"}));
    // The order is now bravo, delta, alpha, charlie, so the update of row 1 further down turns
    // delta into echo.
    crud.prependAndLocateItem("bravo");
    if (tree)
        crud.appendItems(items({"child", "second child"}), top->index(0, 2));
    crud.updateItem(top->index(1, 0), "echo");
    top->sort(1, Qt::AscendingOrder);
    // Two rows are named through cells in different columns, since an item belongs to the row and
    // not to one cell.
    crud.removeItemsAndLocateNext({top->index(1, 2), top->index(2, 0)});
    crud.setItems(items({"x", "y"}));
    top->sort(0, Qt::DescendingOrder);
    // Emptying the stack before the last append makes it end with the single row "z", whether it
    // is a table or a tree and whether or not it sorts.
    crud.clearItems();
    crud.appendItems(items({"z"}));
}

} // namespace

TEST_F(ZrModernGridsTest, BuilderWithoutStepsHidesRowsWithoutItems)
{
    auto builder = ItemModelBuilder::ATableModel(items({"a", "b", "c"}), nullptr);
    QAbstractProxyModel *model = builder.withColumns({ConstantData("shown"), ConstantData("also")}).build();
    // The table was created without a parent, so the test takes over the object the model hangs
    // from. It is declared before the contract check, which is therefore destroyed first.
    std::unique_ptr<QObject> owner(model->parent());
    EXPECT_EQ(layers(model), QStringList({"class ZrModernGrids::IdentityProxyModel",
                                          "class ZrModernGrids::ColumnDispatchModelDecorator (Columns: 2)",
                                          "class ZrModernGrids::ColumnModelDecorator (Columns: 2)",
                                          "class ZrModernGrids::StandardTableItemModel"}));
    // The topmost layer withholds data for rows whose item is invalid. That is why row 1 below
    // loses even its constant texts, while rows 0 and 2 keep theirs.
    EXPECT_NE(dynamic_cast<SkipForwardingInvalidItemsDelegate *>(model), nullptr);
    const auto contract = ZrTest::expectModelContract(model);
    ItemCrudModel(model, Qt::UserRole).updateItem(model->index(1, 0), QVariant());
    EXPECT_FALSE(model->index(1, 1).data().isValid());
    EXPECT_FALSE(model->index(1, 1).data(Qt::UserRole).isValid());
    EXPECT_EQ(model->index(0, 0).data(), QVariant("shown"));
    EXPECT_EQ(model->index(2, 1).data(), QVariant("also"));
    EXPECT_EQ(model->index(2, 1).data(Qt::UserRole), QVariant("c"));
}

// The item store and the column dispatch show where a value is held only where every layer of the
// cell's column passes the role on; the stack answers the same either way.
TEST_F(ZrModernGridsTest, StoredItemsAreShownOnlyWhereEveryLayerPassesTheRoleOn)
{
    auto builder = ItemModelBuilder::ATableModel(items({"a", "b"}), nullptr);
    const auto text = [](const QVariant &item) { return item.toString(); };
    QAbstractProxyModel *model = builder.withColumns({Column({Header("Plain"), Data(text)})}).build();
    std::unique_ptr<QObject> owner(model->parent());
    // The way down from the top is dispatch, column decorator, store, so the store is two sources
    // below the dispatch.
    auto *dispatch = qobject_cast<ColumnDispatchModelDecorator *>(model->sourceModel());
    ASSERT_NE(dispatch, nullptr);
    auto *store = qobject_cast<StandardTableItemModel *>(
        qobject_cast<QAbstractProxyModel *>(dispatch->sourceModel())->sourceModel());
    ASSERT_NE(store, nullptr);

    // storedData() returns a pointer to the held value instead of a copy, and null where a value
    // is computed or the index is invalid. The item role passes through this column unchanged, but
    // its display text comes from a callback.
    const QVariant *stored = dispatch->storedData(dispatch->index(1, 0), Qt::UserRole);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(*stored, QVariant("b"));
    EXPECT_EQ(dispatch->storedData(dispatch->index(1, 0), Qt::DisplayRole), nullptr);
    EXPECT_EQ(store->storedData(store->index(0, 0), Qt::DisplayRole), nullptr);
    EXPECT_EQ(store->storedData(QModelIndex(), Qt::UserRole), nullptr);

    EXPECT_EQ(model->index(1, 0).data(), QVariant("b"));
    ItemCrudModel(model, Qt::UserRole).updateItem(model->index(1, 0), QVariant());
    // The callback would turn an invalid item into an empty but valid string, so an invalid answer
    // shows that the row is withheld before the callback's result counts.
    EXPECT_FALSE(model->index(1, 0).data().isValid());
    ItemCrudModel(model, Qt::UserRole).updateItem(model->index(1, 0), "c");
    EXPECT_EQ(model->index(1, 0).data(), QVariant("c"));
    // Asked for again rather than read through the earlier pointer, because the item has been
    // replaced twice since then.
    EXPECT_EQ(*dispatch->storedData(dispatch->index(1, 0), Qt::UserRole), QVariant("c"));
}

TEST_F(ZrModernGridsTest, BuilderStacksItsStepsInCallOrder)
{
    auto *source = new StandardTableItemModel(items({"b", "a"}));
    ItemModelBuilder builder(source, Qt::UserRole);

    // The callbacks below capture these two by reference, so both must stay alive as long as the
    // stack can call them.
    int sorted = 0;
    QList<QModelIndex> fetched;
    // Callbacks come in two forms: with the index alone, or with an added function that reads a
    // role from the layer below. The withData() step without a role is asked about several roles,
    // so it must hand on what it does not answer itself, here with source(role); otherwise it
    // would hide the texts and tooltips from below.
    QAbstractProxyModel *model
        = builder.withColumns(threeColumns())
              .withData(Qt::ToolTipRole, [](const QModelIndex &index) { return "tip " + index.data(Qt::UserRole).toString(); })
              .withData(Qt::StatusTipRole, [](const QModelIndex &, const std::function<QVariant(int)> &source) {
                  return "status " + source(Qt::UserRole).toString();
              })
              .withData([](const QModelIndex &, int role, const std::function<QVariant(int)> &source) {
                  return role == Qt::WhatsThisRole ? QVariant("what") : source(role);
              })
              .withSetData(Qt::EditRole, [](const QModelIndex &, const QVariant &) { return true; })
              .withHorizontalHeaderData(Qt::ToolTipRole, [](int section) { return QString("header tip %1").arg(section); })
              .withVerticalHeaderData([](int section, int) { return section + 1; })
              .withSort([&](int, Qt::SortOrder) { ++sorted; })
              .withCustomRowCompare([](QVariant a, QVariant b) { return a.toString().startsWith(b.toString()); }, Qt::UserRole)
              .withFetchMore([](const QModelIndex &) { return true; }, [&](const QModelIndex &parent) { fetched.append(parent); })
              .withCache()
              .withAlternateRowShading(Qt::white, Qt::gray)
              .build();
    // The last step called is nearest the top, just below the identity proxy.
    EXPECT_EQ(layers(model).mid(0, 4), QStringList({"class ZrModernGrids::IdentityProxyModel",
                                                    "class ZrModernGrids::AlternateRowShadingModelDecorator",
                                                    "class ZrModernGrids::CachedDataModelDecorator",
                                                    "class ZrModernGrids::FetchmoreModelDecorator"}));
    // Positions 4 to 11 are the eight steps between withColumns() and withFetchMore(): three data,
    // one edit, two header, one sort and one compare step. The columns and the store therefore
    // begin at 12.
    EXPECT_EQ(layers(model).mid(12), QStringList({"class ZrModernGrids::ColumnDispatchModelDecorator (Columns: 3)",
                                                  "class ZrModernGrids::ColumnModelDecorator (Columns: 3)",
                                                  "class ZrModernGrids::StandardTableItemModel"}));
    const auto contract = ZrTest::expectModelContract(model);

    const QModelIndex b = model->index(0, 1);
    EXPECT_EQ(b.data(), QVariant("B"));
    // 129 is Qt::AlignLeft (1) plus Qt::AlignVCenter (128).
    EXPECT_EQ(model->index(0, 0).data(Qt::TextAlignmentRole), QVariant(129));
    EXPECT_EQ(model->index(0, 2).data(), QVariant("constant"));
    EXPECT_EQ(b.data(Qt::ToolTipRole), QVariant("tip b"));
    EXPECT_EQ(b.data(Qt::StatusTipRole), QVariant("status b"));
    EXPECT_EQ(b.data(Qt::WhatsThisRole), QVariant("what"));
    EXPECT_EQ(b.data(Qt::UserRole), QVariant("b")); // the item role is never answered by withData
    EXPECT_EQ(model->index(1, 0).data(Qt::BackgroundRole), QVariant(QColor(Qt::gray)));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal), QVariant("Upper"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal, Qt::ToolTipRole), QVariant("header tip 1"));
    EXPECT_EQ(model->headerData(2, Qt::Horizontal, ColumnHiddenRole), QVariant(true));
    // Qt::DescendingOrder has the value 1.
    EXPECT_EQ(model->headerData(1, Qt::Horizontal, ColumnDefaultSortOrderRole), QVariant(1));
    EXPECT_EQ(model->headerData(1, Qt::Vertical), QVariant(2));
    // The edit callback returns true without storing anything, so setData() reports success and
    // the item stays "b".
    EXPECT_TRUE(model->setData(b, "ignored"));
    // The sort callback takes the place of sorting: the rows keep their order, which the row
    // numbers below rely on.
    model->sort(0);
    EXPECT_EQ(sorted, 1);
    EXPECT_TRUE(model->canFetchMore(QModelIndex()));
    const int fetchedBefore = fetched.size(); // the model tester fetches too
    model->fetchMore(QModelIndex());
    EXPECT_EQ(fetched.size(), fetchedBefore + 1);
    // The searched value arrives as the first argument of the compare callback: "apple" starts
    // with "a", the item of row 1, but not with "b". Qt's default match looks for items that start
    // with "apple" and would find none.
    EXPECT_EQ(rows(model->match(model->index(0, 0), Qt::UserRole, "apple", -1)), std::vector<int>({1}));

    // Deleting the source deletes the whole stack.
    QPointer<QAbstractProxyModel> top = model;
    delete source;
    EXPECT_TRUE(top.isNull());
}

TEST_F(ZrModernGridsTest, BuilderSortFilterProxyIsTheOutermostLayer)
{
    // Declared before the two proxies, so that they are destroyed before the store they may be
    // connected to.
    std::unique_ptr<StandardTableItemModel> store(new StandardTableItemModel);
    QSortFilterProxyModel earlier;
    QSortFilterProxyModel later;
    auto stage = ItemModelBuilder(store.get(), Qt::UserRole).withColumn(Header("Name"));
    EXPECT_FALSE(stage.isSortFilterProxyConfigured());
    // The result is not needed: the step changes the stage itself, as the next check shows.
    stage.withSortAndFilter(&earlier);
    EXPECT_TRUE(stage.isSortFilterProxyConfigured());
    // A second proxy replaces the first, which never gets a source. The shading step comes after
    // it in the call but still ends up below it, because the proxy is put on top when the stack is
    // built.
    stage.withCache().withSortAndFilter(&later).withAlternateRowShading(Qt::white, Qt::gray);
    const ItemModelBundleWithComponents bundle = stage.buildWithComponents();
    EXPECT_EQ(bundle.model, &later);
    EXPECT_EQ(bundle.sortFilterProxy, &later);
    EXPECT_EQ(bundle.extension, nullptr);
    EXPECT_EQ(earlier.sourceModel(), nullptr);
    // The first name is left out because it is that of the test's own proxy. No identity proxy
    // appears here; the sort and filter proxy is itself the top.
    EXPECT_EQ(layers(&later).mid(1), QStringList({"class ZrModernGrids::AlternateRowShadingModelDecorator",
                                                  "class ZrModernGrids::CachedDataModelDecorator",
                                                  "class ZrModernGrids::ColumnDispatchModelDecorator (Columns: 1)",
                                                  "class ZrModernGrids::ColumnModelDecorator (Columns: 1)",
                                                  "class ZrModernGrids::StandardTableItemModel"}));

    // One column given alone or as a list of one builds the same stack.
    QObject parent;
    const auto single = layers(ItemModelBuilder::ATableModel(&parent).withColumn(Header("Name")).build());
    const auto list = layers(ItemModelBuilder::ATableModel(&parent).withColumns({Header("Name")}).build());
    EXPECT_EQ(single, list);
}

TEST_F(ZrModernGridsTest, BuilderLocaleAwareSortAndFilter)
{
    QObject parent;
    QLineEdit receiver;
    auto stage = ItemModelBuilder::ATableModel(items({"b", "a", "c"}), &parent).withColumns(threeColumns());
    stage.withSortAndFilter(Qt::DisplayRole, QLocale(QLocale::German, QLocale::Germany));
    // Connects a signal of the extension, which does not exist until the build, to the line edit.
    // The text that shows up there later proves that the connection was made.
    stage.withActionOnSortAndFilter(SIGNAL(filterFixedStringChanged(QString)), &receiver, SLOT(setText(QString)));
    const ItemModelBundleWithComponents bundle = stage.buildWithComponents();
    ASSERT_NE(bundle.extension, nullptr);
    EXPECT_EQ(bundle.extension->parent(), bundle.sortFilterProxy);
    EXPECT_EQ(bundle.model, bundle.sortFilterProxy);
    EXPECT_EQ(bundle.sortFilterProxy->sortRole(), int(Qt::DisplayRole));
    const auto contract = ZrTest::expectModelContract(bundle.model);

    bundle.model->sort(0);
    EXPECT_EQ(column(*bundle.model), QStringList({"a", "b", "c"}));
    bundle.extension->setFilterFixedString("C");
    EXPECT_EQ(receiver.text(), "C");
    EXPECT_EQ(column(*bundle.model), QStringList({"c"}));
    QObject sender;
    // The opposite direction, and after the build: a signal of another object calls a slot of the
    // extension. Renaming the sender therefore changes the filter from "C" to "B".
    stage.withActionOnSortAndFilter(&sender, SIGNAL(objectNameChanged(QString)), SLOT(setFilterFixedString(QString)));
    sender.setObjectName("B");
    EXPECT_EQ(column(*bundle.model), QStringList({"b"}));
}

// Table and tree stacks keep the model contract through the changes a view makes.
TEST_F(ZrModernGridsTest, BuiltStacksKeepTheModelContract)
{
    struct Case
    {
        const char *name;
        bool tree;
        bool sortFilter;
    } cases[] = {
        {"table", false, false}, {"table, sorted", false, true}, {"tree", true, false}, {"tree, sorted", true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QObject parent;
        ItemModelBuilder builder = c.tree ? ItemModelBuilder::ATreeModel(&parent) : ItemModelBuilder::ATableModel(&parent);
        // The ticks are kept here by row number, so they would not follow rows that move. The test
        // ticks its box only after drive() has left a single row.
        QSet<int> ticked;
        const auto tick = [&ticked](const QModelIndex &index, Qt::CheckState state) {
            if (state == Qt::Checked)
                ticked.insert(index.row());
            else
                ticked.remove(index.row());
        };
        const auto isTicked = [&ticked](const QModelIndex &index) { return ticked.contains(index.row()); };
        // The checkboxes belong to column 1; tick writes the set and isTicked reads it back.
        auto *boxes = new CheckboxMultiMarkModelDecorator(1, tick, isTicked, &parent);
        auto stage = builder.withColumns(threeColumns());
        stage.withCache().withAlternateRowShading(Qt::white, Qt::gray).withProxy(boxes);
        if (c.sortFilter)
            stage.withSortAndFilter(Qt::DisplayRole, QLocale(QLocale::German, QLocale::Germany));
        QAbstractProxyModel *model = stage.build();
        const auto contract = ZrTest::expectModelContract(model);
        drive(model, c.tree);
        EXPECT_EQ(column(*model), QStringList({"z"}));
        // The state goes from the top of the stack down to the tick callback, and the next line
        // reads it back the same way, through the sort proxy where there is one.
        EXPECT_TRUE(model->setData(model->index(0, 1), Qt::Checked, Qt::CheckStateRole));
        EXPECT_EQ(model->index(0, 1).data(Qt::CheckStateRole), QVariant(int(Qt::Checked)));
    }
}
