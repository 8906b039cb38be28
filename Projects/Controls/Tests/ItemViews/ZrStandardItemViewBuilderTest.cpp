/*
 * Builds complete item view screens through the standard builder and checks them from outside, by
 * finding actions, tool bar and search controls as children of the parent widget. Commands go from
 * an action or key press through the builder's wiring to a repository or store, whose recorded
 * calls and contents are compared with the rows on show. PeopleRepository serves the editing
 * screens, SortedStore the one with movable rows, and NumberSource with Conditions the paged one.
 * Screens that read load their rows asynchronously after being shown, so tests show the widget and
 * wait for the row count before they go on.
 */
#include "ZrStandardItemViewBuilder.h"
#include "ZrControlsTestSupport.h"
#include "ZrHeaderSelectionComboBox.h"
#include "ZrHeaderViewSettingsExtension.h"
#include "ZrInMemorySettingsStore.h"
#include "ZrItemTableView.h"
#include "ZrItemTreeView.h"
#include "ZrItemViewConditionsStandardViewModel.h"
#include "ZrItemViewToolbar.h"
#include "ZrLineEdit.h"
#include "ZrModalDriver.h"
#include "ZrModelContract.h"
#include "ZrModernGridsDataSpecs.h"
#include "ZrModernGridsHeaderSpecs.h"
#include "ZrSearchInput.h"
#include "ZrStandardActions.h"
#include "ZrUserPermissions.h"
#include "ZrWrappingVariantWriteRepository.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

#include <chrono>
#include <thread>
#include <vector>

namespace StandardItemViewBuilderTests {

using ZrModernGrids::Column;
using ZrModernGrids::Data;
using ZrModernGrids::Header;
using ZrModernGrids::HeaderConstantData;
using Columns = QList<std::shared_ptr<ZrModernGrids::Model>>;

QVariant person(const QString &name, const QString &city)
{
    return QVariantMap{{"name", name}, {"city", city}};
}

QString nameOf(const QVariant &item)
{
    return item.toMap().value("name").toString();
}

// People in a list; every call recorded as "<operation> <name>".
class PeopleRepository : public ZrRepository<QVariant>
{
public:
    QVariant create(const QVariant &item) override
    {
        calls << "create " + nameOf(item);
        return item;
    }
    void drop(const QVariant &item) override { calls << "drop " + nameOf(item); }
    QVariant update(const QVariant &item) override
    {
        calls << "update " + nameOf(item);
        return item;
    }
    QList<QVariant> readAll() override
    {
        calls << "readAll";
        return items;
    }

    QList<QVariant> items{person("Anna", "Bern"), person("Ben", "Chur"), person("Cleo", "Davos")};
    // Kept in call order. Tests use fixed positions in it, so an extra call shifts the later ones.
    QStringList calls;
};

class Permissions : public ZrUserPermissions
{
public:
    // The arguments come in the order add, edit, remove; the other rights are fixed.
    Permissions(bool add, bool edit, bool remove)
        : m_add(add)
        , m_edit(edit)
        , m_remove(remove)
    { }
    bool canAdd() const override { return m_add; }
    bool canEdit() const override { return m_edit; }
    bool canRemove() const override { return m_remove; }
    bool canReadOnly() const override { return false; }
    bool canWrite() const override { return true; }
    bool canDoCriticalOperations() const override { return false; }

private:
    bool m_add, m_edit, m_remove;
};

Columns peopleColumns()
{
    return {Column({Header("Name"), Data([](const QVariant &item) { return nameOf(item); })}),
            Column({Header("City"),
                    Data([](const QVariant &item) { return item.toMap().value("city"); })})};
}

// Adds "Dora" or appends "!" to the name of the item it is given.
std::optional<QVariant> editPerson(std::optional<QVariant> item)
{
    if (!item)
        return person("Dora", "Emmen");
    // The map is a copy, so the item passed in keeps its old name and the change exists just in
    // the returned value.
    QVariantMap changed = item->toMap();
    changed["name"] = changed["name"].toString() + "!";
    return QVariant(changed);
}

// Reads one column in the row order of the model handed in. Given a view's model, that is the
// order on show, with sorting and filtering applied; rows of a branch need its parent index.
QStringList column(const QAbstractItemModel &model, int column = 0,
                   const QModelIndex &parent = QModelIndex(), int role = Qt::DisplayRole)
{
    QStringList values;
    for (int row = 0; row < model.rowCount(parent); ++row)
        values << model.index(row, column, parent).data(role).toString();
    return values;
}

void selectRows(ZrItemView &view, const QList<int> &rows, const QModelIndex &parent = QModelIndex())
{
    QModelIndexList indexes;
    // The indexes must come from the view's own model: with proxies in between, the same row
    // number in the store can be another item.
    for (int row : rows)
        indexes << view.model()->index(row, 0, parent);
    view.selectIndexes(indexes);
}

class StandardItemViewBuilderTest : public ZrWidgetTest
{
protected:
    // A new fixture is made for each test, so recorded calls start empty. The screen is declared
    // last and so destroyed first, together with its child views, while the store and the
    // repository still exist.
    std::shared_ptr<ZrInMemorySettingsStore> store = std::make_shared<ZrInMemorySettingsStore>();
    std::shared_ptr<PeopleRepository> repository = std::make_shared<PeopleRepository>();
    QWidget screen;
};

} // namespace StandardItemViewBuilderTests

using namespace StandardItemViewBuilderTests;

TEST_F(StandardItemViewBuilderTest, TableScreenLoadsOnceAndWorksThroughItsActions)
{
    ZrItemView *view = ZrStandardItemViewBuilder::ATableView(store)
                           .withTableColumns(peopleColumns())
                           .withCreateReadUpdateDelete(repository, editPerson)
                           .withHeaderSettings("people")
                           .build(&screen);
    const auto contract = ZrTest::expectModelContract(view->model());
    auto *add = screen.findChild<ZrAddAction *>();
    auto *edit = screen.findChild<ZrEditAction *>();
    auto *remove = screen.findChild<ZrDeleteAction *>();
    auto *reload = screen.findChild<ZrReloadAction *>();
    ASSERT_TRUE(add && edit && remove && reload);
    EXPECT_EQ(view->actions(), (QList<QAction *>{add, edit, remove}))
        << "reload only on the tool bar";
    EXPECT_TRUE(screen.findChild<ZrHeaderSelectionComboBox *>()) << "in-memory search";
    EXPECT_EQ(view->findChildren<ZrHeaderViewSettingsExtension *>().size(), 1);
    EXPECT_TRUE(repository->calls.isEmpty()) << "nothing is read before the first show";

    screen.resize(520, 260);
    screen.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount() == 3; }, 10000));
    // Hiding and showing again must not read a second time; the short wait gives an unwanted
    // second call the chance to show up.
    screen.hide();
    screen.show();
    QTest::qWait(50);
    EXPECT_EQ(repository->calls, QStringList{"readAll"});
    EXPECT_EQ(column(*view->model(), 1), (QStringList{"Bern", "Chur", "Davos"}));

    // Expected action states by selection: no row allows adding only, one row allows all three,
    // and two rows allow removing but not editing.
    struct Case
    {
        QList<int> rows;
        bool add, edit, remove;
    } cases[] = {{{}, true, false, false}, {{1}, true, true, true}, {{0, 2}, true, false, true}};
    for (const Case &c : cases) {
        view->clearSelection();
        selectRows(*view, c.rows);
        EXPECT_EQ(add->isEnabled(), c.add) << c.rows.size();
        EXPECT_EQ(edit->isEnabled(), c.edit) << c.rows.size();
        EXPECT_EQ(remove->isEnabled(), c.remove) << c.rows.size();
    }

    // editPerson() gets no item here and returns Dora, who is added to the rows without another
    // readAll.
    add->trigger();
    EXPECT_EQ(column(*view->model()), (QStringList{"Anna", "Ben", "Cleo", "Dora"}));
    view->clearSelection();
    selectRows(*view, {1});
    // Return in the view edits through the enabled edit action.
    QTest::keyClick(view->rawView(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return repository->calls.contains("update Ben!"); }, 10000));
    EXPECT_EQ(column(*view->model()), (QStringList{"Anna", "Ben!", "Cleo", "Dora"}));
    grab(screen, "ItemViews/StandardTableScreen");

    selectRows(*view, {0, 2});
    {
        // The driver is in place before the trigger, because the question has to be answered while
        // trigger() is still running.
        ZrTest::ModalDriver driver({ZrTest::answerQuestion(QMessageBox::Yes)});
        remove->trigger();
    }
    EXPECT_EQ(column(*view->model()), (QStringList{"Ben!", "Dora"}));
    // Positions 0 to 2 are readAll, create Dora and update Ben!, so the drops start at 3, with one
    // call for each row.
    EXPECT_EQ(repository->calls.mid(3), (QStringList{"drop Anna", "drop Cleo"}));
    EXPECT_EQ(repository->calls.at(1), "create Dora");
}

TEST_F(StandardItemViewBuilderTest, TheLastCrudStepDecidesAndPermissionsDisableActions)
{
    // The next step affects two objects: base gains the three actions but no reading, while the
    // returned withRead has the reading as well. The first two cases pin this down, so a chain
    // must go on from the returned value.
    auto base = ZrStandardItemViewBuilder::ATableView(store).withTableColumns(peopleColumns());
    auto withRead = base.withCreateReadUpdateDelete(repository, editPerson);
    // The numbers are how many actions of each kind are expected. In "edit after crud" the later
    // step takes away add and delete but leaves the reading in place, hence 0, 1, 0, 1. The
    // explicit builder copies let a step run on a temporary instead of on base or withRead.
    struct Case
    {
        const char *name;
        ZrStandardItemViewFeatureBuilder builder;
        int add, edit, remove, reload;
    } cases[] = {
        {"called on keeps no read", base, 1, 1, 1, 0},
        {"returned copy reads", withRead, 1, 1, 1, 1},
        {"edit after crud",
         ZrStandardItemViewFeatureBuilder(withRead).withEdit(repository, editPerson), 0, 1, 0, 1},
        {"delete", ZrStandardItemViewFeatureBuilder(base).withDelete(repository), 0, 0, 1, 0},
        {"read only",
         ZrStandardItemViewBuilder::ATreeView(store)
             .withTableColumns(peopleColumns())
             .withRead(repository),
         0, 0, 0, 1},
    };
    for (Case &c : cases) {
        // Each case has a parent of its own, so the counts include no actions of earlier views.
        QWidget parent;
        ZrItemView *view = c.builder.build(&parent);
        EXPECT_EQ(parent.findChildren<ZrAddAction *>().size(), c.add) << c.name;
        EXPECT_EQ(parent.findChildren<ZrEditAction *>().size(), c.edit) << c.name;
        EXPECT_EQ(parent.findChildren<ZrDeleteAction *>().size(), c.remove) << c.name;
        EXPECT_EQ(parent.findChildren<ZrReloadAction *>().size(), c.reload) << c.name;
        EXPECT_TRUE(view->findChildren<ZrHeaderViewSettingsExtension *>().isEmpty()) << c.name;
        EXPECT_EQ(parent.findChildren<ZrMoveUpAction *>().size(), 0) << c.name;
    }

    // Permissions are read at build time: removing stays disabled with a selection.
    auto permissions = std::make_shared<Permissions>(false, true, false);
    ZrItemView *view = ZrStandardItemViewBuilder::ATableView(store)
                           .withTableColumns(peopleColumns())
                           .withCreateReadUpdateDelete(repository, editPerson)
                           .withUserPermissions(permissions)
                           .build(&screen);
    screen.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount() == 3; }, 10000));
    // With one row selected and no permissions given, all three actions would be enabled, so the
    // disabled add and delete come from the permissions.
    selectRows(*view, {1});
    EXPECT_FALSE(screen.findChild<ZrAddAction *>()->isEnabled());
    EXPECT_TRUE(screen.findChild<ZrEditAction *>()->isEnabled());
    EXPECT_FALSE(screen.findChild<ZrDeleteAction *>()->isEnabled());
}

namespace StandardItemViewBuilderTests {

// Rows of {name, sort} items with the name on show; setData of the item fails while locked.
class SortedStore : public QStandardItemModel
{
public:
    // Without a parent the row goes to the top level. The model's item tree takes ownership; the
    // returned pointer serves as the parent for further rows.
    QStandardItem *addRow(const QString &name, int sort, QStandardItem *parent = nullptr)
    {
        auto *item = new QStandardItem(name);
        // Set on the item directly and not through the model's setData(), so locked has no effect
        // here.
        item->setData(QVariantMap{{"name", name}, {"sort", sort}}, Qt::UserRole);
        (parent ? parent : invisibleRootItem())->appendRow(item);
        return item;
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (locked)
            return false;
        return QStandardItemModel::setData(index, value, role);
    }
    // The ids come in the store's row order, not in the sorted order of the view.
    QList<int> sortIds(const QModelIndex &parent = QModelIndex()) const
    {
        QList<int> ids;
        for (int row = 0; row < rowCount(parent); ++row)
            ids << index(row, 0, parent).data(Qt::UserRole).toMap().value("sort").toInt();
        return ids;
    }
    bool locked = false;
};

// Qt::UserRole holds the whole item, so the bare sort id gets a role of its own.
const int sortIdRole = Qt::UserRole + 1;

} // namespace StandardItemViewBuilderTests

TEST_F(StandardItemViewBuilderTest, SortIdTreeScreenMovesRowsWithinTheirBranch)
{
    QObject owner;
    SortedStore sorted;
    sorted.setHorizontalHeaderLabels({"Step"});
    // The ids have gaps and do not follow the store order: A 12, B 5 and C 9 are shown as B, C, A.
    // The children are added as A2, A1 and shown by id as A1, A2.
    QStandardItem *a = sorted.addRow("A", 12);
    sorted.addRow("B", 5);
    sorted.addRow("C", 9);
    sorted.addRow("A2", 2, a);
    sorted.addRow("A1", 1, a);
    ZrModernGrids::ItemModelCustomizationBuilder models(&sorted, Qt::UserRole, &owner);
    ZrItemView *view = ZrStandardItemViewBuilder::ATreeView(store)
                           .withModelBuilder(models)
                           .withSortIdSorting(
                               [](const QModelIndex &index) {
                                   return index.data(Qt::UserRole).toMap().value("sort");
                               },
                               [](const QModelIndex &index, const QVariant &value) {
                                   // The writer returns the whole item with the new sort id in it;
                                   // storing that item is left to the model.
                                   QVariantMap item = index.data(Qt::UserRole).toMap();
                                   item["sort"] = value;
                                   return QVariant(item);
                               },
                               sortIdRole)
                           .build(&screen);
    QAbstractItemModel &model = *view->model();
    const auto contract = ZrTest::expectModelContract(&model);
    auto *up = screen.findChild<ZrMoveUpAction *>();
    auto *down = screen.findChild<ZrMoveDownAction *>();
    ASSERT_TRUE(up && down);
    EXPECT_EQ(view->actions(), (QList<QAction *>{up, down}));
    EXPECT_FALSE(qobject_cast<QTreeView *>(view->rawView())->isSortingEnabled());
    EXPECT_EQ(column(model), (QStringList{"B", "C", "A"}));
    const QModelIndex branch = model.index(2, 0);
    EXPECT_EQ(column(model, 0, branch), (QStringList{"A1", "A2"}));

    screen.resize(460, 240);
    screen.show();
    view->expandAll();
    EXPECT_FALSE(down->isEnabled()) << "nothing selected";
    selectRows(*view, {0});
    ASSERT_TRUE(down->isEnabled());
    down->trigger();
    // B moves below C and the branch is numbered anew from 1: C 1, B 2, A 3. In the store's order
    // A, B, C that reads 3, 2, 1.
    EXPECT_EQ(column(model), (QStringList{"C", "B", "A"}));
    EXPECT_EQ(sorted.sortIds(), (QList<int>{3, 2, 1})) << "A, B, C in the store";
    EXPECT_EQ(column(model, 0, model.index(2, 0)), (QStringList{"A1", "A2"}));

    selectRows(*view, {1}, model.index(2, 0));
    // A2 moves above A1 and takes id 1. The store's rows do not move, and A2 was added first
    // there, so the ids read 1, 2.
    up->trigger();
    EXPECT_EQ(column(model, 0, model.index(2, 0)), (QStringList{"A2", "A1"}));
    EXPECT_EQ(sorted.sortIds(sorted.index(0, 0)), (QList<int>{1, 2}))
        << "A2 stored second, sort id 1";
    EXPECT_EQ(column(model), (QStringList{"C", "B", "A"})) << "the other branch keeps its ids";
    grab(screen, "ItemViews/StandardTreeScreen");

    // The sort-id writer reports what the store answered.
    sorted.locked = true;
    EXPECT_FALSE(model.setData(model.index(0, 0), 7, sortIdRole));
    sorted.locked = false;
    EXPECT_TRUE(model.setData(model.index(0, 0), 7, sortIdRole));
    // C held id 1 and now has 7, so the order by id is B 2, A 3, C 7.
    EXPECT_EQ(column(model), (QStringList{"B", "A", "C"}));

    // While the in-memory filter is active the move actions stay disabled.
    auto *toolbar = screen.findChild<ZrItemViewToolbar *>();
    // The spy exists before the typing starts, since the filter may react later than the key
    // presses.
    QSignalSpy filterActive(toolbar, &ZrItemViewToolbar::filterActivated);
    selectRows(*view, {0});
    // The action must be enabled at this point, or the check after filtering would pass for the
    // wrong reason.
    ASSERT_TRUE(up->isEnabled());
    QTest::keyClicks(screen.findChild<ZrSearchInput *>()->lineEdit(), "A");
    ASSERT_TRUE(filterActive.wait(5000));
    EXPECT_EQ(filterActive.last().at(0).toBool(), true);
    EXPECT_FALSE(up->isEnabled());
    EXPECT_FALSE(down->isEnabled());
}

namespace StandardItemViewBuilderTests {

// Numbers "0".."n-1" handed out page by page by a worker thread after a short delay.
class NumberSource : public ZrPagedItemsViewModel::Collection
{
public:
    ~NumberSource() override
    {
        // Destroying a joinable thread would end the program, and the last answer may still be
        // running when the source goes.
        for (std::thread &worker : workers)
            worker.join();
    }
    ZrTask<QList<QVariant>> fetchPage(const std::optional<ZrCollectionPage> &page,
                                      const QVariant &filter, const QVariant &) override
    {
        ZrTask<QList<QVariant>> task;
        // Recorded on the calling thread before the worker starts, so the worker does not touch
        // the list.
        filters << filter.toString();
        QList<QVariant> answer;
        // Stops at the page's end or at count, whichever comes first: with 150 numbers, page 0 to
        // 99 gives 100, page 100 to 199 gives 50 and a later page gives none.
        for (qint64 i = page->first; i <= page->last && i < count; ++i)
            answer << QString::number(i);
        workers.emplace_back([task, answer]() mutable {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            task.setValue(answer);
        });
        return task;
    }
    int count = 150;
    QStringList filters;
    std::vector<std::thread> workers;
};

// The search term is the filter; targets and sort orders are recorded.
class Conditions : public ZrItemViewConditionsStandardViewModel
{
public:
    QVariant sortData() override { return sortColumn; }
    QVariant filterData() override { return searchTerm(); }
    void setSortOrder(int section, Qt::SortOrder, QAbstractItemModel *) override
    {
        sortColumn = section;
    }
    void setSearchTarget(QModelIndex index) override { targets << index.row(); }
    int sortColumn = -1;
    QList<int> targets;
};

const int searchableRole = Qt::UserRole + 50;

} // namespace StandardItemViewBuilderTests

TEST_F(StandardItemViewBuilderTest, PagedScreenSearchesByColumnTarget)
{
    struct Case
    {
        // Without a role both columns become targets; with the role just Number does, as its
        // header carries true under it.
        std::optional<int> role;
        QStringList targets;
    } cases[] = {{std::nullopt, {"Number", "Square"}}, {searchableRole, {"Number"}}};
    for (const Case &c : cases) {
        auto source = std::make_shared<NumberSource>();
        // Declared before parent, so it outlives the view that is built with a pointer to it.
        Conditions conditions;
        QWidget parent;
        const Columns columns{Column({Header("Number"), HeaderConstantData(searchableRole, true),
                                      Data([](const QVariant &item) { return item; })}),
                              Column({Header("Square"), Data([](const QVariant &item) {
                                          return item.toInt() * item.toInt();
                                      })})};
        ZrItemView *view = ZrStandardItemViewBuilder::ATableView(store)
                               .withTableColumns(columns)
                               .withPagedRead(source, &conditions)
                               .withCustomFilteringUsingColumnsAsTarget(c.role)
                               .build(&parent);
        const auto contract = ZrTest::expectModelContract(view->model());
        EXPECT_FALSE(parent.findChild<ZrHeaderSelectionComboBox *>()) << "no in-memory search";
        auto *targets = parent.findChild<QComboBox *>();
        ASSERT_TRUE(targets);
        // One entry comes before the columns, so column i is found at position i + 1.
        ASSERT_EQ(targets->count(), c.targets.size() + 1);
        for (int i = 0; i < c.targets.size(); ++i)
            EXPECT_EQ(targets->itemText(i + 1), c.targets.at(i));

        parent.resize(360, 300);
        parent.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount() == 100; }, 10000));
        // The model checker asks for more rows as well: fetch only when no request is out.
        if (view->model()->canFetchMore(QModelIndex()))
            view->model()->fetchMore(QModelIndex());
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount() == 150; }, 10000));
        QStringList numbers;
        for (int i = 0; i < 150; ++i)
            numbers << QString::number(i);
        EXPECT_EQ(column(*view->model()), numbers) << "pages in order, none twice";
        EXPECT_FALSE(view->model()->canFetchMore(QModelIndex())) << "a short page ends the paging";
        EXPECT_EQ(view->model()->index(149, 1).data().toInt(), 149 * 149);
        if (!c.role)
            grab(parent, "ItemViews/StandardPagedScreen");

        targets->setCurrentIndex(1);
        // The reported row counts the leading entry: Number is column 0 but arrives as 1.
        EXPECT_EQ(conditions.targets, QList<int>{1});
        QTest::keyClicks(parent.findChild<ZrSearchInput *>()->lineEdit(), "7");
        ASSERT_TRUE(QTest::qWaitFor([&] { return conditions.searchTerm() == "7"; }, 10000));
        // The term reaches the conditions first; seeing it among the source's filters proves that
        // a new page was requested with it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return source->filters.contains("7"); }, 10000));
        view->sortByColumn(1, Qt::DescendingOrder);
        EXPECT_EQ(conditions.sortColumn, 1);
    }
}

TEST_F(StandardItemViewBuilderTest, WrappedRepositoryUnwrapsNestedVariants)
{
    ZrWrappingVariantWriteRepository<QVariant, std::shared_ptr<PeopleRepository>> wrapped(
        repository);
    const QVariant inner = person("Nested", "X");
    // Built from a type and a pointer, because the copy constructor would copy inner instead of
    // wrapping it in a second variant.
    const QVariant nested(QMetaType::QVariant, &inner);
    ASSERT_EQ(nested.userType(), int(QMetaType::QVariant));
    EXPECT_EQ(wrapped.create(nested), inner);
    // An item that is not wrapped passes through as it is.
    EXPECT_EQ(wrapped.update(person("Plain", "Y")), person("Plain", "Y"));
    // One wrapped and one plain item end in the same kind of call; the list becomes one drop() for
    // each of them.
    wrapped.dropAll({nested, inner});
    EXPECT_EQ(repository->calls,
              (QStringList{"create Nested", "update Plain", "drop Nested", "drop Nested"}));
}
