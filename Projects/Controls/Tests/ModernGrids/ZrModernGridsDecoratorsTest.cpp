/*
 * Checks the proxy models that each change one aspect of an item model, such as its data, headers,
 * columns, sorting, fetching or matching, and pass the rest down to their source. A typical test
 * fills a source, puts one decorator or a stack on it, and compares what comes out at the top with
 * what the source holds. Many tests also keep the object returned by ZrTest::expectModelContract
 * alive while the source changes, so that the signals are watched as well as the values. That
 * object has to be created after the decorator and before the changes it should see.
 */
#include "ZrModernGridsTestSupport.h"

#include "ZrModernGridsColumnDispatchModelDecorator.h"
#include "ZrModernGridsColumnModelDecorator.h"
#include "ZrModernGridsDataModelDecorator.h"
#include "ZrModernGridsFetchmoreModelDecorator.h"
#include "ZrModernGridsHeaderDataModelDecorator.h"
#include "ZrModernGridsDataSpecs.h"
#include "ZrModernGridsMatchRowsOnSameLevelModelDecorator.h"
#include "ZrModernGridsSetDataModelDecorator.h"
#include "ZrModernGridsSkipForwardingInvalidItemsDelegate.h"
#include "ZrModernGridsSortModelDecorator.h"
#include "ZrModernGridsStandardTableItemModel.h"
#include "ZrModernGridsStandardTreeItemModel.h"

#include <gtest/gtest-spi.h>

#include <QPointer>
#include <QSignalSpy>

#include <functional>
#include <memory>

using namespace ZrModernGrids;
using namespace ZrGridsTest;

namespace {

// Differs from the cell texts the tests read back from the source, such as "1/1" or "item 1", so a
// result shows whether the callable or the source answered.
const QVariant kAnswer = QStringLiteral("decorated");

// Answers the roles a test reads; the model tester checks the types of the others.
QVariant answer(const QModelIndex &, int role)
{
    return role == Qt::DisplayRole || role == Qt::ToolTipRole || role == Qt::UserRole ? kAnswer : QVariant();
}

// A model that breaks the item model contract: its parent() is not where index() put the child.
class BrokenDecoratedTree : public QStandardItemModel
{
public:
    // An invalid parent is correct for a top-level row, so only child rows expose the break.
    QModelIndex parent(const QModelIndex &) const override { return QModelIndex(); }
};

} // namespace

// Tests the test helper itself: if it stayed silent on a broken model, the contract checks in the
// other tests would prove nothing.
TEST_F(ZrModernGridsTest, ModelContractHelperReportsABrokenModel)
{
    BrokenDecoratedTree broken;
    fill(broken);
    ::testing::TestPartResultArray failures;
    {
        // While this object lives, failures raised on this thread go into the array and do not
        // fail the test. It is declared before the contract object and therefore destroyed after
        // it, so failures raised during that object's construction or destruction are both caught.
        const ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        const auto contract = ZrTest::expectModelContract(&broken);
    }
    // Fatal on purpose, because the next lines read entry 0 and GoogleTest aborts when that entry
    // does not exist.
    ASSERT_GE(failures.size(), 1);
    // The helper must report without a fatal failure, so that a test using it still runs its
    // remaining checks.
    EXPECT_TRUE(failures.GetTestPartResult(0).nonfatally_failed());
    EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find("item model contract"), std::string::npos);
}

TEST_F(ZrModernGridsTest, NeutralAndForwardingSpecs)
{
    QStandardItemModel source;
    // The neutral spec adds no layer: it hands back the source pointer itself, even for column 3
    // of an empty model.
    EXPECT_EQ(IdentityModel()->model(3, &source), &source);
    // Two separate calls give the same object, so the neutral spec is shared and comparing
    // pointers is enough to recognise it.
    EXPECT_EQ(IdentityModel().get(), IdentityModel().get());

    fill(source);
    ForwardModel forward(Header("T"));
    // The column is bound here and not when the spec is created: the header text applies to
    // section 1 only, and section 0 keeps the source's "A".
    QAbstractItemModel *built = forward.model(1, &source);
    EXPECT_NE(built, &source);
    EXPECT_EQ(built->headerData(1, Qt::Horizontal), QVariant("T"));
    EXPECT_EQ(built->headerData(0, Qt::Horizontal), QVariant("A"));
}

// Without rows there is no index(0, section) to map a header through, so a layer that went by way
// of an index would lose the labels of an empty table.
TEST_F(ZrModernGridsTest, HeaderDataPassesThroughAStackWithoutRows)
{
    QStandardItemModel source;
    source.setHorizontalHeaderLabels({"A", "B", "C"});
    source.setVerticalHeaderLabels({"v"});
    // The labels come first because setting them gives the model its three columns and one row;
    // removing that row then leaves columns without rows.
    source.removeRows(0, source.rowCount());
    QAbstractItemModel *stack = Column({Hidden(), Resized(20)})->model(0, &source);
    for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
        // Runs to section 3, one past the last column, so the answer for an out-of-range section
        // has to match the source too. Vertically every section is out of range by now.
        for (int section = 0; section < 4; ++section)
            EXPECT_EQ(stack->headerData(section, orientation), source.headerData(section, orientation)) << section;
    }
}

// Pins the ownership rule for specs: the models they build go away with the source, so a caller
// does not delete them. Other tests here rely on this when they pass such models on without
// keeping them.
TEST_F(ZrModernGridsTest, DeletingTheSourceDeletesASpecStack)
{
    auto *source = new QStandardItemModel;
    // A QPointer turns null when its object is destroyed, which makes the deletion visible without
    // touching freed memory.
    QPointer<QAbstractItemModel> top = Column({Header("T"), Hidden(), Resized(10)})->model(2, source);
    // If the specs had added no layer, top would be the source itself and the null check below
    // would hold for the wrong reason.
    ASSERT_NE(top.data(), source);
    delete source;
    EXPECT_TRUE(top.isNull());
}

// Pins the exact text of the object names, including the configured column or role. The cases that
// expect the base name are constructors and classes that leave the name set by IdentityProxyModel
// unchanged.
TEST_F(ZrModernGridsTest, ObjectNames)
{
    const auto setter = [](const QModelIndex &, const QVariant &) { return true; };
    const auto setterWithModel = [](const QModelIndex &, const QVariant &, QAbstractItemModel *) { return true; };
    const auto header = [](int, int) { return QVariant(); };
    const auto roleFallback = [](const QModelIndex &, int, const RoleFallback &) { return QVariant(); };
    // Expected wherever a class or constructor sets no name of its own. DataModelDecorator shows
    // both results: built from a plain DataFunction it has its own name, built with a role set and
    // a fallback callable it keeps this one.
    const QString base = "class ZrModernGrids::IdentityProxyModel";
    struct Case
    {
        // A factory and not an object, so each decorator is created in the loop just before its
        // check and freed right after it.
        std::function<QObject *()> make;
        QString name;
    } cases[] = {
        {[] { return new IdentityProxyModel; }, base},
        {[] { return new ColumnModelDecorator(4); }, "class ZrModernGrids::ColumnModelDecorator (Columns: 4)"},
        {[] { return new ColumnDispatchModelDecorator({nullptr, nullptr}); },
         "class ZrModernGrids::ColumnDispatchModelDecorator (Columns: 2)"},
        {[] { return new DataModelDecorator(DataFunction(answer)); }, "class ZrModernGrids::DataModelDecorator"},
        {[=] { return new DataModelDecorator(QSet<int> {1}, DataWithRoleFallbackFunction(roleFallback)); }, base},
        {[] { return new ColumnBasedDataModelDecorator(2, DataFunction(answer)); },
         "class ZrModernGrids::ColumnBasedDataModelDecorator (Column: 2)"},
        {[] { return new RoleBasedDataModelDecorator(7, DataFunction(answer)); },
         "class ZrModernGrids::RoleBasedDataModelDecorator (Role: 7)"},
        {[] { return new ColumnAndRoleBasedDataModelDecorator(1, 7, DataFunction(answer)); },
         "class ZrModernGrids::ColumnAndRoleBasedDataModelDecorator (Column: 1, Role: 7)"},
        {[=] { return new SetDataModelDecorator(SetDataFunction(setter)); }, "class ZrModernGrids::SetDataModelDecorator"},
        {[=] { return new SetDataModelDecorator(SetDataWithModelFunction(setterWithModel)); }, base},
        {[=] { return new ColumnBasedSetDataModelDecorator(1, SetDataFunction(setter)); },
         "class ZrModernGrids::ColumnBasedSetDataModelDecorator"},
        {[=] { return new RoleBasedSetDataModelDecorator(1, SetDataFunction(setter)); },
         "class ZrModernGrids::RoleBasedSetDataModelDecorator"},
        {[=] { return new HeaderDataModelDecorator(Qt::Horizontal, HeaderFunction(header)); },
         "class ZrModernGrids::HeaderDataModelDecorator"},
        {[=] { return new SectionBasedHeaderDataModelDecorator(3, Qt::Horizontal, HeaderFunction(header)); },
         "class ZrModernGrids::SectionBasedHeaderDataModelDecorator (Column: 3)"},
        {[=] { return new RoleBasedHeaderDataModelDecorator(9, Qt::Horizontal, HeaderFunction(header)); },
         "class ZrModernGrids::RoleBasedHeaderDataModelDecorator (Role: 9)"},
        {[=] { return new SectionAndRoleBasedHeaderDataModelDecorator(3, 9, Qt::Horizontal, HeaderFunction(header)); },
         "class ZrModernGrids::SectionAndRoleBasedHeaderDataModelDecorator (Column: 3, Role: 9)"},
        {[] { return new SortModelDecorator(SortFunction([](int, Qt::SortOrder) {})); },
         "class ZrModernGrids::SortModelDecorator"},
        {[] {
             return new FetchmoreModelDecorator([](const QModelIndex &) { return false; }, [](const QModelIndex &) {});
         },
         "class ZrModernGrids::FetchmoreModelDecorator"},
        {[] { return new MatchRowsOnSameLevelModelDecorator(1, [](QVariant, QVariant) { return true; }); }, base},
        {[] { return new SkipForwardingInvalidItemsDelegate(Qt::UserRole); }, base},
        {[] { return new StandardTableItemModel; }, "class ZrModernGrids::StandardTableItemModel"},
        {[] { return new StandardTreeItemModel; }, "class ZrModernGrids::StandardTreeItemModel"},
    };
    for (const Case &c : cases) {
        std::unique_ptr<QObject> object(c.make());
        EXPECT_EQ(object->objectName(), c.name);
    }
}

// Which layer answers data: the decorator (its callable) or the source below, per column and role.
TEST_F(ZrModernGridsTest, DataDecoratorsAnswerOnlyWhatTheyAreConfiguredFor)
{
    // The one source serves all cases, which is possible because they only read from it.
    QStandardItemModel source;
    fill(source);
    const DataFunction data = answer;
    // One configuration with one cell to read. Two cases can differ only in the role: the plain
    // decorator answers the display role but leaves Qt::UserRole to the source, so that layers
    // above still get the row's item. Passing a role set replaces that default: with
    // {Qt::DisplayRole} the display text comes from the source and Qt::UserRole from the callable.
    struct Case
    {
        const char *name;
        std::function<QAbstractProxyModel *()> make;
        int column;
        int role;
        // True if kAnswer is expected, false if the value has to equal the source's at the same
        // cell and role.
        bool decorated;
    } cases[] = {
        {"plain, display", [&] { return new DataModelDecorator(data); }, 1, Qt::DisplayRole, true},
        {"plain, user role forwarded", [&] { return new DataModelDecorator(data); }, 1, Qt::UserRole, false},
        {"own forwarded roles, display", [&] { return new DataModelDecorator(QSet<int> {Qt::DisplayRole}, data); }, 0,
         Qt::DisplayRole, false},
        {"own forwarded roles, user role", [&] { return new DataModelDecorator(QSet<int> {Qt::DisplayRole}, data); }, 0,
         Qt::UserRole, true},
        {"column 2, column 2", [&] { return new ColumnBasedDataModelDecorator(2, data); }, 2, Qt::DisplayRole, true},
        {"column 2, column 0", [&] { return new ColumnBasedDataModelDecorator(2, data); }, 0, Qt::DisplayRole, false},
        {"column 2, column 1", [&] { return new ColumnBasedDataModelDecorator(2, data); }, 1, Qt::DisplayRole, false},
        {"role tooltip, tooltip", [&] { return new RoleBasedDataModelDecorator(Qt::ToolTipRole, data); }, 0,
         Qt::ToolTipRole, true},
        {"role tooltip, display", [&] { return new RoleBasedDataModelDecorator(Qt::ToolTipRole, data); }, 0,
         Qt::DisplayRole, false},
        {"role user role without forwarded roles",
         [&] { return new RoleBasedDataModelDecorator(Qt::UserRole, data); }, 0, Qt::UserRole, false},
        {"column 1 tooltip, hit", [&] { return new ColumnAndRoleBasedDataModelDecorator(1, Qt::ToolTipRole, data); },
         1, Qt::ToolTipRole, true},
        {"column 1 tooltip, display", [&] { return new ColumnAndRoleBasedDataModelDecorator(1, Qt::ToolTipRole, data); },
         1, Qt::DisplayRole, false},
        {"column 1 tooltip, column 2", [&] { return new ColumnAndRoleBasedDataModelDecorator(1, Qt::ToolTipRole, data); },
         2, Qt::ToolTipRole, false},
    };
    for (const Case &c : cases) {
        std::unique_ptr<QAbstractProxyModel> decorator(c.make());
        decorator->setSourceModel(&source);
        const auto contract = ZrTest::expectModelContract(decorator.get());
        // Read from the source and not written out, so a forwarded role is compared even where the
        // source has no value. For "plain, user role forwarded" this is the user role of cell (1,
        // 1).
        const QVariant expected = c.decorated ? kAnswer : source.index(1, c.column).data(c.role);
        EXPECT_EQ(decorator->index(1, c.column).data(c.role), expected) << c.name;
    }
}

TEST_F(ZrModernGridsTest, DataDecoratorFallbacksAndInvalidIndexes)
{
    QStandardItemModel source;
    fill(source);
    int calls = 0;
    // Counts its calls, because an invalid result alone would not show whether the callable had
    // been asked.
    DataModelDecorator counting(DataFunction([&](const QModelIndex &, int) {
        ++calls;
        return kAnswer;
    }));
    counting.setSourceModel(&source);
    // The callable is not run for an invalid index, so callables can rely on getting a valid one.
    // The answer is an invalid QVariant and the counter stays at 0.
    EXPECT_FALSE(counting.data(QModelIndex(), Qt::DisplayRole).isValid());
    EXPECT_EQ(calls, 0);
    // A forwarded role takes the other path: it goes to the source even for an invalid index, and
    // the source decides on the answer.
    EXPECT_EQ(counting.data(QModelIndex(), Qt::UserRole), source.data(QModelIndex(), Qt::UserRole));

    // The callable receives the source index.
    DataModelDecorator sourceIndex(DataFunction([&](const QModelIndex &index, int) {
        return QVariant(index.model() == &source);
    }));
    sourceIndex.setSourceModel(&source);
    EXPECT_EQ(sourceIndex.index(0, 0).data(), QVariant(true));

    // The three fallback kinds differ in what the callable may change when it asks the source.
    // This one takes no arguments and repeats the original request, so the decorator has no
    // visible effect.
    DataModelDecorator transparent(
        DataWithValueFallbackFunction([](const QModelIndex &, int, const ValueFallback &below) { return below(); }));
    transparent.setSourceModel(&source);
    // Here the callable picks the role. A display request is answered with the user role, so the
    // three columns of row 2 all show "item 2" and not their own texts.
    DataModelDecorator byRole(DataWithRoleFallbackFunction(
        [](const QModelIndex &, int, const RoleFallback &below) { return below(Qt::UserRole); }));
    byRole.setSourceModel(&source);
    DataModelDecorator byIndex(DataWithIndexFallbackFunction([](const QModelIndex &index, int role,
                                                                 const IndexFallback &below) {
        // Picks the index as well: the request moves to column 0 of the same row, so cell (2, 2)
        // shows "2/0".
        return below(index.sibling(index.row(), 0), role);
    }));
    byIndex.setSourceModel(&source);
    for (int column = 0; column < 3; ++column) {
        EXPECT_EQ(transparent.index(2, column).data(), source.index(2, column).data());
        EXPECT_EQ(byRole.index(2, column).data(), QVariant("item 2"));
        EXPECT_EQ(byIndex.index(2, column).data(), QVariant("2/0"));
    }
}

TEST_F(ZrModernGridsTest, SetDataDecorators)
{
    QStandardItemModel source;
    fill(source);
    QList<QPair<QModelIndex, QVariant>> writes;
    // Writes to a list captured by reference, so the decorators built from this callable all add
    // to the same list and the final count covers them together.
    const SetDataFunction record = [&](const QModelIndex &index, const QVariant &value) {
        writes.append({index, value});
        return true;
    };
    SetDataModelDecorator decorator(record);
    decorator.setSourceModel(&source);
    const auto contract = ZrTest::expectModelContract(&decorator);

    // An edit goes to the callable instead of the source: true is the callable's result, and the
    // source cell still reads "1/2" afterwards.
    EXPECT_TRUE(decorator.setData(decorator.index(1, 2), "x", Qt::EditRole));
    ASSERT_EQ(writes.size(), 1);
    EXPECT_EQ(writes.at(0).first, decorator.index(1, 2)); // its own index, not the source's
    EXPECT_EQ(source.index(1, 2).data(), QVariant("1/2"));

    // Qt::UserRole bypasses the callable and is stored in the source, so the row's item can be
    // replaced through the decorator.
    EXPECT_TRUE(decorator.setData(decorator.index(1, 0), "written", Qt::UserRole));
    EXPECT_EQ(source.index(1, 0).data(Qt::UserRole), QVariant("written"));
    // An invalid index is refused before the callable runs, which is why the list still has one
    // entry.
    EXPECT_FALSE(decorator.setData(QModelIndex(), "x", Qt::EditRole));
    EXPECT_EQ(writes.size(), 1);

    QAbstractItemModel *received = nullptr;
    // The callable returns false here to show that its result reaches the caller. The model it
    // receives is the decorator it was called on, not the source below.
    SetDataModelDecorator withModel(SetDataWithModelFunction(
        [&](const QModelIndex &, const QVariant &, QAbstractItemModel *model) {
            received = model;
            return false;
        }));
    withModel.setSourceModel(&source);
    EXPECT_FALSE(withModel.setData(withModel.index(0, 0), "x"));
    EXPECT_EQ(received, &withModel);

    // The variants write other columns and roles to the source.
    ColumnBasedSetDataModelDecorator column(1, record);
    column.setSourceModel(&source);
    EXPECT_TRUE(column.setData(column.index(2, 0), "to source"));
    EXPECT_EQ(source.index(2, 0).data(), QVariant("to source"));
    RoleBasedSetDataModelDecorator role(Qt::ToolTipRole, record);
    role.setSourceModel(&source);
    // The configured role is caught by the callable, so this makes the second entry and the source
    // gets no tooltip.
    EXPECT_TRUE(role.setData(role.index(2, 1), "tip", Qt::ToolTipRole));
    EXPECT_FALSE(source.index(2, 1).data(Qt::ToolTipRole).isValid());
    ColumnAndRoleBasedSetDataModelDecorator both(1, Qt::ToolTipRole, record);
    both.setSourceModel(&source);
    // Column and role must both match. The role fits but column 2 is not column 1, so the tooltip
    // is written to the source.
    EXPECT_TRUE(both.setData(both.index(2, 2), "tip", Qt::ToolTipRole));
    EXPECT_EQ(source.index(2, 2).data(Qt::ToolTipRole), QVariant("tip"));
    // The two entries are the edit of cell (1, 2) and the tooltip of cell (2, 1); the writes
    // passed to the source added none.
    EXPECT_EQ(writes.size(), 2);
}

TEST_F(ZrModernGridsTest, HeaderDecorators)
{
    QStandardItemModel source;
    fill(source);
    // Gives section 1 a tooltip of its own, so that a header answer taken from the source can be
    // told from a missing one.
    source.setHeaderData(1, Qt::Horizontal, "tip B", Qt::ToolTipRole);
    // Puts both arguments into the text, which shows what the callable was given: section 2 with
    // Qt::ToolTipRole, whose value is 3, gives "h2/3".
    const HeaderFunction header = [](int section, int role) { return QString("h%1/%2").arg(section).arg(role); };
    // Answers the display role itself and gets the rest through below(), so the tooltip "tip B" of
    // the source still comes through.
    const HeaderWithFallbackFunction withFallback = [](int, int role, const std::function<QVariant()> &below) {
        return role == Qt::DisplayRole ? QVariant("caption") : below();
    };
    HeaderDataModelDecorator horizontal(Qt::Horizontal, header);
    horizontal.setSourceModel(&source);
    EXPECT_EQ(horizontal.headerData(2, Qt::Horizontal, 3), QVariant("h2/3"));
    EXPECT_EQ(horizontal.headerData(2, Qt::Vertical), source.headerData(2, Qt::Vertical));

    SectionBasedHeaderDataModelDecorator section(1, Qt::Horizontal, withFallback);
    section.setSourceModel(&source);
    EXPECT_EQ(section.headerData(1, Qt::Horizontal), QVariant("caption"));
    EXPECT_EQ(section.headerData(1, Qt::Horizontal, Qt::ToolTipRole), QVariant("tip B"));
    EXPECT_EQ(section.headerData(0, Qt::Horizontal), QVariant("A"));

    RoleBasedHeaderDataModelDecorator role(Qt::ToolTipRole, Qt::Horizontal, header);
    role.setSourceModel(&source);
    EXPECT_EQ(role.headerData(0, Qt::Horizontal, Qt::ToolTipRole), QVariant("h0/3"));
    EXPECT_EQ(role.headerData(0, Qt::Horizontal), QVariant("A"));

    // Section, role and orientation must all match. The checks below change one of them at a time,
    // and each time the source's value has to come back.
    SectionAndRoleBasedHeaderDataModelDecorator one(2, Qt::ToolTipRole, Qt::Horizontal, header);
    one.setSourceModel(&source);
    EXPECT_EQ(one.headerData(2, Qt::Horizontal, Qt::ToolTipRole), QVariant("h2/3"));
    EXPECT_EQ(one.headerData(1, Qt::Horizontal, Qt::ToolTipRole), QVariant("tip B"));
    EXPECT_EQ(one.headerData(2, Qt::Horizontal), QVariant("C"));
    EXPECT_EQ(one.headerData(2, Qt::Vertical, Qt::ToolTipRole), source.headerData(2, Qt::Vertical, Qt::ToolTipRole));
}

// Every decorator keeps the item model contract of its source through inserts, removals,
// changes, sorting and a reset.
TEST_F(ZrModernGridsTest, DecoratorsKeepTheModelContract)
{
    const DataFunction data = answer;
    const SetDataFunction setData = [](const QModelIndex &, const QVariant &) { return true; };
    const HeaderFunction header = [](int, int) { return QVariant("h"); };
    // Factories, because each decorator needs a source of its own: drive() changes the source, and
    // the next decorator must start from a freshly filled one.
    const std::function<QAbstractProxyModel *()> makers[] = {
        [] { return new IdentityProxyModel; },
        [&] { return new DataModelDecorator(data); },
        [&] { return new ColumnBasedDataModelDecorator(1, data); },
        [&] { return new RoleBasedDataModelDecorator(Qt::ToolTipRole, data); },
        [&] { return new ColumnAndRoleBasedDataModelDecorator(1, Qt::DisplayRole, data); },
        [&] { return new SetDataModelDecorator(setData); },
        [&] { return new HeaderDataModelDecorator(Qt::Horizontal, header); },
        [&] { return new SectionAndRoleBasedHeaderDataModelDecorator(0, Qt::DisplayRole, Qt::Horizontal, header); },
        [] { return new SortModelDecorator(SortFunction([](int, Qt::SortOrder) {})); },
        [] {
            return new FetchmoreModelDecorator([](const QModelIndex &) { return false; }, [](const QModelIndex &) {});
        },
        [] { return new MatchRowsOnSameLevelModelDecorator(Qt::UserRole, [](QVariant a, QVariant b) { return a == b; }); },
        [] { return new SkipForwardingInvalidItemsDelegate(Qt::UserRole); },
    };
    for (const auto &make : makers) {
        QStandardItemModel source;
        fill(source);
        // Declared after the source and so destroyed before it, and the contract object after the
        // decorator for the same reason: each goes away while the model it refers to still exists.
        std::unique_ptr<QAbstractProxyModel> decorator(make());
        decorator->setSourceModel(&source);
        // Has to exist before drive() runs, as it can only check changes that happen while it is
        // attached.
        const auto contract = ZrTest::expectModelContract(decorator.get());
        drive(source);
        // Shows that the decorator followed the changes to the end and did not keep an older row
        // count.
        EXPECT_EQ(decorator->rowCount(), 3) << decorator->objectName().toStdString();
    }
}

// A store with one item per row appears as a table in which the columns of a row share that item
// through Qt::UserRole. Cell (3, 2) therefore gives "d", the item of row 3.
TEST_F(ZrModernGridsTest, ColumnModelGivesAFlatStoreColumns)
{
    StandardTableItemModel store(items({"a", "b", "c", "d", "e"}));
    ColumnModelDecorator columns(3);
    columns.setSourceModel(&store);
    const auto contract = ZrTest::expectModelContract(&columns);
    EXPECT_EQ(columns.rowCount(), 5);
    EXPECT_EQ(columns.columnCount(), 3);
    // Row 5 and column 3 are the first positions outside the five by three table and must give
    // invalid indexes.
    EXPECT_FALSE(columns.index(5, 0).isValid());
    EXPECT_FALSE(columns.index(0, 3).isValid());
    EXPECT_EQ(columns.index(3, 2).data(Qt::UserRole), QVariant("d"));

    QSignalSpy changes(&columns, &QAbstractItemModel::dataChanged);
    store.setData(store.index(1, 0), "B", Qt::UserRole);
    // One change in the store is announced twice: first for the store's own column 0, then for
    // columns 0 to 2 of the row. Without the second signal a view would not repaint the other
    // columns, whose content comes from the same item.
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes.at(0).at(0).toModelIndex(), columns.index(1, 0));
    EXPECT_EQ(changes.at(1).at(0).toModelIndex(), columns.index(1, 0));
    EXPECT_EQ(changes.at(1).at(1).toModelIndex(), columns.index(1, 2));
    // In Qt an empty role list means that any role may have changed. That is needed here because
    // texts, tooltips and the like can all be derived from the item.
    EXPECT_TRUE(changes.at(1).at(2).value<QVector<int>>().isEmpty());

    // Inserting at row 1 gives a, x, y, B, c, d, e. Removing the first two rows then leaves y, B,
    // c, d, e, read through column 2, which exists only in the decorator.
    store.insertRows(1, items({"x", "y"}));
    store.removeRows(0, 2);
    EXPECT_EQ(column(columns, Qt::UserRole, 2), QStringList({"y", "B", "c", "d", "e"}));

    // With zero columns there is no child index to offer, so hasChildren() has to be false
    // although the store has rows.
    ColumnModelDecorator none(0);
    none.setSourceModel(&store);
    EXPECT_FALSE(none.hasChildren());
}

TEST_F(ZrModernGridsTest, ColumnModelForgetsAReplacedSource)
{
    StandardTableItemModel first(items({"a"}));
    StandardTableItemModel second(items({"b"}));
    ColumnModelDecorator columns(2);
    columns.setSourceModel(&first);
    // The connections to the first store have to be dropped here, or its later changes would be
    // announced for rows that now belong to the second.
    columns.setSourceModel(&second);
    QSignalSpy changes(&columns, &QAbstractItemModel::dataChanged);
    first.setData(first.index(0, 0), "changed", Qt::UserRole);
    EXPECT_EQ(changes.size(), 0);
    second.setData(second.index(0, 0), "changed", Qt::UserRole);
    // Exactly the two signals that one change produces; a larger number would mean that a
    // connection was made twice.
    EXPECT_EQ(changes.size(), 2);
}

// Children hang under column 0 only; as the other columns reported column 0's children, whose
// parent() is not the index they came from, the model tester failed on every tree.
TEST_F(ZrModernGridsTest, ColumnModelTreeChildrenHangUnderColumnZero)
{
    StandardTreeItemModel tree;
    ColumnModelDecorator columns(3);
    columns.setSourceModel(&tree);
    // Attached while the tree is still empty, so the insertion of the parents and of their
    // children is checked as well.
    const auto contract = ZrTest::expectModelContract(&columns);
    tree.insertRows(0, 2);
    tree.setData(tree.index(0, 0), "parent", Qt::UserRole);
    tree.insertRows(0, 2, tree.index(0, 0));
    tree.setData(tree.index(1, 0, tree.index(0, 0)), "child", Qt::UserRole);

    const QModelIndex parent = columns.index(0, 0);
    EXPECT_TRUE(columns.hasChildren(parent));
    EXPECT_EQ(columns.rowCount(parent), 2);
    // A child has all three columns too, and column 2 gives the item the tree keeps in its column
    // 0.
    EXPECT_EQ(columns.index(1, 2, parent).data(Qt::UserRole), QVariant("child"));
    // The child lies in column 2, yet its parent is the index in column 0. This is the index the
    // children were requested with, as the contract demands.
    EXPECT_EQ(columns.index(1, 2, parent).parent(), parent);
    for (int column = 1; column < 3; ++column) {
        const QModelIndex other = columns.index(0, column);
        EXPECT_FALSE(columns.hasChildren(other));
        EXPECT_EQ(columns.rowCount(other), 0);
        EXPECT_FALSE(columns.index(0, 0, other).isValid());
    }
    // Removes a child below row 0 first and then row 0 itself with its remaining child, so
    // removals are covered on both levels. Of the two top-level rows one is left.
    tree.removeRows(0, 1, tree.index(0, 0));
    tree.removeRows(0, 1);
    EXPECT_EQ(columns.rowCount(), 1);
}

TEST_F(ZrModernGridsTest, ColumnDispatchTakesEachColumnFromItsModel)
{
    StandardTableItemModel store(items({"a", "b"}));
    ColumnModelDecorator columns(2);
    columns.setSourceModel(&store);
    // Both column models sit on the same column decorator, so they agree on rows and items. They
    // differ in what they append, which shows which of them answered: "a1" from the first, "a2"
    // from the second.
    QAbstractItemModel *first = Column({Header("First"), Data([](const QVariant &item) { return item.toString() + "1"; })})
                                    ->model(0, &columns);
    QAbstractItemModel *second = Data([](const QVariant &item) { return item.toString() + "2"; })->model(1, &columns);
    // The position in the list is the column a model answers for, while rows and structure come
    // from the source set on the next line.
    ColumnDispatchModelDecorator dispatch({first, second});
    dispatch.setSourceModel(&columns);
    const auto contract = ZrTest::expectModelContract(&dispatch);
    EXPECT_EQ(dispatch.columns(), QList<QAbstractItemModel *>({first, second}));
    EXPECT_EQ(column(dispatch, Qt::DisplayRole, 0), QStringList({"a1", "b1"}));
    EXPECT_EQ(column(dispatch, Qt::DisplayRole, 1), QStringList({"a2", "b2"}));
    EXPECT_EQ(dispatch.headerData(0, Qt::Horizontal), QVariant("First"));
    // No model is registered for section 5, so the header has to come back empty instead of
    // reading past the list.
    EXPECT_FALSE(dispatch.headerData(5, Qt::Horizontal).isValid());
    EXPECT_FALSE(dispatch.data(dispatch.index(0, 0).sibling(0, 2)).isValid());
    // Changes the item at the bottom of the stack; the new text must be visible through the
    // dispatcher without setting anything again.
    store.setData(store.index(1, 0), "c", Qt::UserRole);
    EXPECT_EQ(column(dispatch, Qt::DisplayRole, 1), QStringList({"a2", "c2"}));

    ColumnModelDecorator three(3);
    three.setSourceModel(&store);
    // Two models over a source with three columns: the third column has nobody to answer for it
    // and must show nothing.
    ColumnDispatchModelDecorator short_({Data([](const QVariant &) { return QVariant("x"); })->model(0, &three),
                                         Data([](const QVariant &) { return QVariant("y"); })->model(1, &three)});
    short_.setSourceModel(&three);
    EXPECT_FALSE(short_.index(0, 2).data().isValid());
}

// Child rows show their own data, not that of the top-level row with the same number.
TEST_F(ZrModernGridsTest, ColumnDispatchFollowsTheRowPathOfATree)
{
    StandardTreeItemModel tree;
    tree.insertRows(0, 2);
    tree.setData(tree.index(0, 0), "top 0", Qt::UserRole);
    tree.setData(tree.index(1, 0), "top 1", Qt::UserRole);
    // The children go under row 1 so that row numbers 0 and 1 occur on both levels. A lookup by
    // row number alone would return "top 0" where "child 0" is right.
    tree.insertRows(0, 2, tree.index(1, 0));
    tree.setData(tree.index(0, 0, tree.index(1, 0)), "child 0", Qt::UserRole);
    tree.setData(tree.index(1, 0, tree.index(1, 0)), "child 1", Qt::UserRole);
    ColumnModelDecorator columns(2);
    columns.setSourceModel(&tree);
    const auto show = [](const QVariant &item) { return item; };
    ColumnDispatchModelDecorator dispatch({Data(show)->model(0, &columns), Data(show)->model(1, &columns)});
    dispatch.setSourceModel(&columns);
    const auto contract = ZrTest::expectModelContract(&dispatch);
    const QModelIndex parent = dispatch.index(1, 0);
    EXPECT_EQ(column(dispatch, Qt::DisplayRole, 1, parent), QStringList({"child 0", "child 1"}));
    EXPECT_EQ(column(dispatch, Qt::DisplayRole, 0), QStringList({"top 0", "top 1"}));

    // A column model moved onto another tree is read along the same row path there.
    StandardTreeItemModel other;
    other.insertRows(0, 2);
    // Same shape as the first tree, because the path from row 1 to its children 0 and 1 has to
    // exist here too.
    other.insertRows(0, 2, other.index(1, 0));
    other.setData(other.index(0, 0, other.index(1, 0)), "other 0", Qt::UserRole);
    other.setData(other.index(1, 0, other.index(1, 0)), "other 1", Qt::UserRole);
    ColumnModelDecorator otherColumns(2);
    otherColumns.setSourceModel(&other);
    // Only the model of column 1 is moved. Indexes cannot be carried over from one tree to
    // another, so the dispatcher has to walk the rows again in the new source.
    qobject_cast<QAbstractProxyModel *>(dispatch.columns().at(1))->setSourceModel(&otherColumns);
    EXPECT_EQ(column(dispatch, Qt::DisplayRole, 1, parent), QStringList({"other 0", "other 1"}));
    // Column 0 still reads the first tree, so moving one column model leaves the others alone.
    EXPECT_EQ(column(dispatch, Qt::DisplayRole, 0, parent), QStringList({"child 0", "child 1"}));
}

TEST_F(ZrModernGridsTest, SortDecoratorCallsThenAnnounces)
{
    // QSignalSpy stores signal arguments as QVariant, which needs the type to be registered before
    // the spy is created.
    qRegisterMetaType<Qt::SortOrder>();
    QStandardItemModel source;
    fill(source);
    QList<QPair<int, Qt::SortOrder>> calls;
    SortModelDecorator sort(SortFunction([&](int column, Qt::SortOrder order) { calls.append({column, order}); }));
    sort.setSourceModel(&source);
    // Starts at -1 to keep the failures apart: -1 means the signal never came, 0 that it came
    // before the callable had run.
    int callsWhenAnnounced = -1;
    // Notes how many calls were made when the signal arrives. The expected 1 proves that the data
    // is already sorted by the time listeners hear of it.
    QObject::connect(&sort, &SortModelDecorator::sortChanged, [&] { callsWhenAnnounced = calls.size(); });
    QSignalSpy announced(&sort, &SortModelDecorator::sortChanged);
    sort.sort(1, Qt::DescendingOrder);
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls.at(0), qMakePair(1, Qt::DescendingOrder));
    ASSERT_EQ(announced.size(), 1);
    EXPECT_EQ(announced.at(0).at(0).toInt(), 1);
    EXPECT_EQ(announced.at(0).at(1).value<Qt::SortOrder>(), Qt::DescendingOrder);
    EXPECT_EQ(callsWhenAnnounced, 1);

    QAbstractItemModel *received = nullptr;
    SortModelDecorator withModel(
        SortWithModelFunction([&](int, Qt::SortOrder, QAbstractItemModel *model) { received = model; }));
    // No source is set: the callable still runs and gets the decorator itself as its model.
    withModel.sort(0);
    EXPECT_EQ(received, &withModel);
}

TEST_F(ZrModernGridsTest, FetchMoreByCallablesWithTheParentAsReceived)
{
    QStandardItemModel source;
    fill(source);
    QList<QModelIndex> asked;
    QList<QModelIndex> fetched;
    FetchmoreModelDecorator fetch(
        [&](const QModelIndex &parent) {
            asked.append(parent);
            return true;
        },
        [&](const QModelIndex &parent) { fetched.append(parent); });
    fetch.setSourceModel(&source);
    // An index of the decorator, not of the source. Both callables must receive it as it is,
    // without mapping to the source.
    const QModelIndex parent = fetch.index(0, 0);
    EXPECT_TRUE(fetch.canFetchMore(parent));
    fetch.fetchMore(parent);
    // value(0) gives an invalid index if nothing was recorded, so a callable that was not called
    // fails the comparison instead of reading past the list.
    EXPECT_EQ(asked.value(0), parent);
    EXPECT_EQ(fetched.value(0), parent);
}

TEST_F(ZrModernGridsTest, MatchRowsOnTheSameLevel)
{
    QStandardItemModel source;
    for (const char *item : {"a", "b", "a", "c", "a"}) {
        auto *cell = new QStandardItem(item);
        cell->setData(item, Qt::UserRole);
        // The model takes ownership of both cells. The second column carries no user role, so a
        // search there could not find anything.
        source.appendRow({cell, new QStandardItem("second")});
    }
    // Row 1 loses its item but keeps the display text "b", so a search for "b" by item must come
    // back empty.
    source.item(1)->setData(QVariant(), Qt::UserRole);
    const auto equal = [](QVariant searched, QVariant row) { return searched == row; };
    MatchRowsOnSameLevelModelDecorator match(Qt::UserRole, equal);
    match.setSourceModel(&source);
    // A hits value of -1 asks for all matches. Starting in column 1 still searches and returns
    // column 0, and the search runs from the start row to the end without wrapping: from row 3 up
    // to five matches are wanted, but only row 4 is found, not rows 0 and 2.
    struct Case
    {
        int startRow;
        int startColumn;
        const char *value;
        int hits;
        std::vector<int> rows;
    } cases[] = {
        {0, 0, "a", -1, {0, 2, 4}}, {1, 1, "a", -1, {2, 4}}, {0, 0, "a", 1, {0}},
        {3, 0, "a", 5, {4}},        {0, 0, "x", -1, {}},     {0, 0, "b", -1, {}}, // invalid rows are skipped
    };
    for (const Case &c : cases) {
        const QModelIndexList found = match.match(match.index(c.startRow, c.startColumn), Qt::UserRole, c.value, c.hits);
        EXPECT_EQ(rows(found), c.rows) << c.startRow << " " << c.value << " " << c.hits;
        for (const QModelIndex &index : found)
            EXPECT_EQ(index.column(), 0);
    }
    // Neither an invalid start index nor an invalid search value matches anything. Without the
    // second rule, a search for an empty value would hit the row whose item was cleared, as two
    // invalid variants compare equal.
    EXPECT_TRUE(match.match(QModelIndex(), Qt::UserRole, "a", -1).isEmpty());
    EXPECT_TRUE(match.match(match.index(0, 0), Qt::UserRole, QVariant(), -1).isEmpty());
    // Another role: the generic match, which wraps and reads the display text.
    EXPECT_EQ(rows(match.match(match.index(3, 0), Qt::DisplayRole, "a", -1)), std::vector<int>({4, 0, 2}));
}

TEST_F(ZrModernGridsTest, RowsWithoutAnItemShowNothing)
{
    QStandardItemModel source;
    fill(source);
    source.item(2)->setData(QVariant(), Qt::UserRole);
    source.item(2, 1)->setData(QVariant(), Qt::UserRole);
    // The tooltip exists in the source, so an empty answer below can only come from the decorator.
    // Both cells of row 2 have lost their item but otherwise still hold data.
    source.item(2, 1)->setData("still here", Qt::ToolTipRole);
    SkipForwardingInvalidItemsDelegate skip(Qt::UserRole);
    skip.setSourceModel(&source);
    EXPECT_FALSE(skip.index(2, 0).data().isValid());
    EXPECT_FALSE(skip.index(2, 1).data(Qt::ToolTipRole).isValid());
    EXPECT_FALSE(skip.index(2, 0).data(Qt::UserRole).isValid());
    // A cell that has an item is passed through unchanged, for the display text as well as for the
    // item itself.
    EXPECT_EQ(skip.index(1, 1).data(), QVariant("1/1"));
    EXPECT_EQ(skip.index(1, 1).data(Qt::UserRole), QVariant("item 1"));
}

// Indexes are asked of the first model below a chain of decorators, which each remember their
// source: replacing the source under the chain, or deleting it, is followed by the top.
TEST_F(ZrModernGridsTest, AStackFollowsAReplacedOrDeletedSource)
{
    StandardTableItemModel first(items({"a", "b"}));
    // On the heap, so that it can be deleted in the middle of the test while the decorators are
    // still attached.
    auto second = std::make_unique<StandardTableItemModel>(items({"c"}));
    // Builds the display text from the item in upper case, so "A" at the top shows that the value
    // passed through this layer and was not read directly from the store.
    RoleBasedDataModelDecorator upper(Qt::DisplayRole, DataFunction([](const QModelIndex &index, int) {
                                          return index.data(Qt::UserRole).toString().toUpper();
                                      }));
    SkipForwardingInvalidItemsDelegate skip(Qt::UserRole);
    upper.setSourceModel(&first);
    skip.setSourceModel(&upper);
    const auto contract = ZrTest::expectModelContract(&skip);
    EXPECT_EQ(column(skip), QStringList({"A", "B"}));

    // Only the lower decorator gets the new source. The upper one keeps pointing at the same model
    // and has to notice that the rows beneath have changed.
    upper.setSourceModel(second.get());
    EXPECT_EQ(column(skip), QStringList({"C"}));
    // The new store has a single row, so row 1 of the old one must not be reachable any more.
    EXPECT_FALSE(skip.index(1, 0).isValid());

    // Deletes the source below two live decorators. From here on the stack has to behave as an
    // empty model: no rows, no valid index and no data, without touching the deleted store.
    second.reset();
    EXPECT_EQ(skip.rowCount(), 0);
    EXPECT_FALSE(skip.index(0, 0).isValid());
    EXPECT_FALSE(skip.index(0, 0).data().isValid());
}
