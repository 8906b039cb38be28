/*
 * Tests the chain from a raised event up to the item models built on it: handlers whose
 * subscriptions are held by scope objects, variant proxies over typed lists, the model that
 * follows such a proxy, and the builders that add columns. A change to a test list raises the
 * list's event, the proxies pass it on to their own handlers, and the model turns it into row
 * signals. Edits made on the model go the other way, through the proxy's functions into the list.
 * Many checks compare a text log, so the order of calls counts. Scopes are held in locals, because
 * dropping one ends its subscription.
 */
#include "ZrModernGridsTestSupport.h"
#include "ZrObservableTestList.h"

#include "ZrEventHandler.h"
#include "ZrModernGridsColumnModelDecorator.h"
#include "ZrModernGridsDataSpecs.h"
#include "ZrModernGridsHeaderSpecs.h"
#include "ZrObservableListModelBuilder.h"
#include "ZrObservableVariantListModel.h"
#include "ZrScope.h"

#include <QAbstractProxyModel>
#include <QSignalSpy>
#include <QTreeView>

#include <functional>
#include <memory>

using namespace ZrModernGrids;
using namespace ZrGridsTest;

namespace {

using IntEvent = ZrEventHandler<void(int, const QVariant &)>;

// The structural signals of a model, in order.
class ModelLog : public QObject
{
public:
    // Connects with this object as context, so the connections end with the log. Signals sent
    // before construction are not seen, which is why tests create the log only after the setup
    // they want to ignore.
    explicit ModelLog(QAbstractItemModel *model)
    {
        // Both the announcing and the closing signal are logged, so one inserted row at index 1
        // reads "insert 1 1", "inserted", and a missing or misplaced half shows up in the
        // comparison.
        connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this,
                [this](const QModelIndex &, int first, int last) { log.append(QString("insert %1 %2").arg(first).arg(last)); });
        connect(model, &QAbstractItemModel::rowsInserted, this, [this] { log.append("inserted"); });
        connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [this](const QModelIndex &, int first, int last) { log.append(QString("remove %1 %2").arg(first).arg(last)); });
        connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { log.append("removed"); });
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { log.append("reset"); });
        connect(model, &QAbstractItemModel::modelReset, this, [this] { log.append("was reset"); });
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &topLeft, const QModelIndex &bottomRight, const QVector<int> &roles) {
                    // The last number is the size of the roles vector. "changed 1 1 0" means row 1
                    // alone with an empty vector, which in Qt says that any role may have changed.
                    log.append(QString("changed %1 %2 %3").arg(topLeft.row()).arg(bottomRight.row()).arg(roles.size()));
                });
    }

    // Empties the log while returning it, so each expectation covers just the signals since the
    // previous take().
    QStringList take()
    {
        const QStringList taken = log;
        log.clear();
        return taken;
    }

    QStringList log;
};

// Calls of an event's handlers, as "name:argument".
struct Calls
{
    // The returned function keeps a raw pointer to this object, so the Calls must outlive the last
    // raise of the event. The value is ignored and only the index is logged: "second" raised with
    // 1 gives "second:1".
    std::function<void(int, const QVariant &)> recorder(const QString &name)
    {
        return [this, name](int index, const QVariant &) { log.append(QString("%1:%2").arg(name).arg(index)); };
    }
    QStringList log;
};

} // namespace

TEST(ZrObservableList, CopiedScopeReleasesOnceAndAssignmentDropsTheOldRelease)
{
    IntEvent event;
    Calls calls;
    {
        // Two tokens run the same release; the second run finds nothing more to remove.
        QSharedPointer<ZrScope> first = event.attach(calls.recorder("first"));
        // The copy carries the same release function, so destroying it already removes "first"
        // although the original scope is still alive.
        auto copy = std::make_unique<ZrScope>(*first);
        copy.reset();
        // Attached between the two runs of the release, so a second run that removed the wrong
        // handler would be noticed here.
        QSharedPointer<ZrScope> second = event.attach(calls.recorder("second"));
        first.reset();
        event(1, QVariant());
        EXPECT_EQ(calls.log, QStringList({"second:1"}));
    }
    // Leaving the block destroyed the scope of "second" too, so nothing is registered any more.
    EXPECT_EQ(event.handlerCount(), 0);

    // The replaced release is dropped unrun: "kept" stays registered for the event's lifetime.
    calls.log.clear();
    QSharedPointer<ZrScope> kept = event.attach(calls.recorder("kept"));
    QSharedPointer<ZrScope> other = event.attach(calls.recorder("other"));
    *kept = *other;
    kept.reset(); // runs the release of "other"
    event(2, QVariant());
    EXPECT_EQ(calls.log, QStringList({"kept:2"}));
    // Runs the release of "other" a second time, which changes nothing. The one handler left is
    // "kept", which no scope can remove now.
    other.reset();
    EXPECT_EQ(event.handlerCount(), 1);

    // Detach releases at once, reset keeps the subscription.
    QSharedPointer<ZrScope> detached = event.attach(calls.recorder("detached"));
    // The scope object stays alive to the end of the test, yet its handler is gone from this point
    // on.
    detached->detach();
    QSharedPointer<ZrScope> forgotten = event.attach(calls.recorder("forgotten"));
    // The arrow calls the scope's own reset, which drops the release without running it. The dot
    // in the next line resets the shared pointer and destroys the scope, which then has nothing
    // left to run.
    forgotten->reset();
    forgotten.reset();
    calls.log.clear();
    event(3, QVariant());
    EXPECT_EQ(calls.log, QStringList({"kept:3", "forgotten:3"}));

    // Detaching calls the stored function directly, so an empty one surfaces as the standard
    // exception instead of being skipped.
    ZrScope empty {std::function<void()>()};
    EXPECT_THROW(empty.detach(), std::bad_function_call);
}

TEST(ZrObservableList, HandlersRunInAscendingIdOrderAndMayDetachWhileRaised)
{
    IntEvent event;
    QStringList log;
    // Declared before the first handler because that lambda captures it by reference. It is filled
    // in below, before the event is raised.
    QSharedPointer<ZrScope> second;
    QSharedPointer<ZrScope> first = event.attach([&](int, const QVariant &) {
        log.append("first");
        // Releases a handler that is due next in the same raise. It must be skipped, and the
        // iteration must still reach "third".
        second.reset();
    });
    second = event.attach([&](int, const QVariant &) { log.append("second"); });
    QSharedPointer<ZrScope> third = event.attach([&](int, const QVariant &) { log.append("third"); });
    event(0, QVariant());
    EXPECT_EQ(log, QStringList({"first", "third"}));
}

TEST(ZrObservableList, EventDestroyedBeforeItsScopes)
{
    auto event = std::make_unique<ZrEventHandler<void()>>();
    int calls = 0;
    QSharedPointer<ZrScope> scope = event->attach([&] { ++calls; });
    QSharedPointer<ZrScope> live = event->attach([&] { ++calls; });
    (*event)();
    EXPECT_EQ(calls, 2);
    // Both handlers are still registered when the event goes away, so the releases run below must
    // not reach for the destroyed event.
    event.reset();
    live.reset(); // reset by the event: touches nothing
    scope.reset();
    EXPECT_EQ(calls, 2);
}

// Ids repeat after 65536 subscriptions, so a long-lived handler can still own the id that the
// counter reaches next. Attaching has to step over it instead of overwriting the entry.
TEST(ZrObservableList, WrappedIdCounterNeverReplacesALiveHandler)
{
    IntEvent event;
    Calls calls;
    QSharedPointer<ZrScope> old = event.attach(calls.recorder("old")); // id 0
    // Runs 65535 times and uses up ids 1 to 65535. The returned scope is a temporary that dies at
    // the end of the statement, so these handlers never pile up.
    for (int i = 1; i < 65536; ++i)
        event.attach(calls.recorder("gone")); // released at once
    EXPECT_EQ(event.handlerCount(), 1);
    // The counter is back at 0, which "old" still holds.
    QSharedPointer<ZrScope> fresh = event.attach(calls.recorder("new"));
    EXPECT_EQ(event.handlerCount(), 2);
    event(1, QVariant());
    EXPECT_EQ(calls.log, QStringList({"old:1", "new:1"}));
    // Only "old" may disappear. If both handlers shared id 0, this release would take "new" with
    // it.
    old.reset();
    calls.log.clear();
    event(2, QVariant());
    EXPECT_EQ(calls.log, QStringList({"new:2"}));
}

TEST(ZrObservableList, ProxyCopiesAndAssignments)
{
    ZrObservableTestList<int> list({1, 2, 3});
    ZrObservableVariantListProxy proxy = list.proxy();
    Calls calls;
    // Attached to the proxy's own event, not to the list's. The proxy raises it when the list
    // reports an addition.
    QSharedPointer<ZrScope> onProxy = proxy.afterAdd().attach(calls.recorder("proxy"));

    // A copy: the same operations, no handlers, subscriptions of its own.
    ZrObservableVariantListProxy copy(proxy);
    EXPECT_EQ(copy.afterAdd().handlerCount(), 0);
    EXPECT_EQ(copy.size(), 3);
    EXPECT_EQ(copy.at(1), QVariant(2));
    EXPECT_EQ(copy.indexOf(3), 2);
    // The second argument is the index to start from. The value 1 sits at index 0, so a search
    // from index 1 misses it.
    EXPECT_EQ(copy.indexOf(1, 1), -1);
    EXPECT_FALSE(copy.isEmpty());
    QSharedPointer<ZrScope> onCopy = copy.afterAdd().attach(calls.recorder("copy"));
    // Appends to the shared list at index 3. The list's event reaches both proxies, whichever of
    // them made the change, in the order in which they subscribed.
    copy << 4;
    EXPECT_EQ(list.values, QList<int>({1, 2, 3, 4}));
    EXPECT_EQ(calls.log, QStringList({"proxy:3", "copy:3"}));

    // Assignment keeps the target's handlers and moves its subscriptions to the new list.
    ZrObservableTestList<int> otherList;
    ZrObservableVariantListProxy target = otherList.proxy();
    QSharedPointer<ZrScope> onTarget = target.afterAdd().attach(calls.recorder("target"));
    target = proxy;
    EXPECT_EQ(target.afterAdd().handlerCount(), 1);
    calls.log.clear();
    // The target no longer listens to this list, so its handler stays silent even though the
    // handler itself survived the assignment.
    otherList.append(9);
    EXPECT_TRUE(calls.log.isEmpty());
    // The target comes last in the log because it subscribed to this list last, although the
    // insertion was made through it.
    target.insert(0, 0);
    EXPECT_EQ(calls.log, QStringList({"proxy:0", "copy:0", "target:0"}));
    // One handler each for proxy, copy and target. A proxy that failed to unsubscribe, or
    // subscribed twice, would change this number.
    EXPECT_EQ(list.afterAdd.handlerCount(), 3);

    {
        ZrObservableVariantListProxy shortLived(proxy);
        EXPECT_EQ(list.afterAdd.handlerCount(), 4);
    }
    EXPECT_EQ(list.afterAdd.handlerCount(), 3);
}

// A default-constructed proxy has no functions behind its operations. Using it, copying it or
// assigning from it throws, so an unbound proxy cannot spread unnoticed.
TEST(ZrObservableList, UnboundProxyThrows)
{
    ZrObservableVariantListProxy unbound;
    EXPECT_THROW(unbound.size(), std::bad_function_call);
    EXPECT_THROW(unbound.append(1), std::bad_function_call);
    EXPECT_THROW(ZrObservableVariantListProxy copy(unbound), std::bad_function_call);
    ZrObservableTestList<int> list({1});
    ZrObservableVariantListProxy bound = list.proxy();
    EXPECT_THROW(bound = unbound, std::bad_function_call);
}

TEST(ZrObservableList, ProxyOverRecords)
{
    ZrObservableTestList<ZrTestRecord> list({{"a", 1}, {"b", 2}});
    ZrObservableVariantListProxy proxy = list.proxy();
    // Records travel as variants and are turned back into the list's element type, so the variant
    // has to hold exactly a ZrTestRecord.
    proxy.update(1, QVariant::fromValue(ZrTestRecord {"c", 3}));
    // Searched with a newly built record, so the match is by value.
    EXPECT_EQ(proxy.indexOf(QVariant::fromValue(ZrTestRecord {"c", 3})), 1);
    proxy.removeAt(0);
    EXPECT_EQ(proxy.at(0).value<ZrTestRecord>().name, "c");
    proxy.clear();
    EXPECT_TRUE(proxy.isEmpty());
}

TEST_F(ZrModernGridsTest, ObservableModelMirrorsTheList)
{
    ZrObservableTestList<int> list({10, 11, 12});
    ZrObservableVariantListModel model;
    model.setSource(list.proxy());
    EXPECT_EQ(model.objectName(), "class ZrObservableVariantListModel");
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 0);
    // Qt's default hasChildren() also asks for at least one column. This model reports rows but no
    // columns, so it has to answer from the rows alone.
    EXPECT_TRUE(model.hasChildren());
    const QModelIndex row1 = model.index(1, 0);
    EXPECT_EQ(model.rowCount(row1), 0);
    EXPECT_FALSE(model.hasChildren(row1));
    EXPECT_EQ(row1.data(Qt::UserRole), QVariant(11));
    // Only the row of an index is checked against the list; the column does not affect which item
    // is returned.
    EXPECT_EQ(model.index(1, 4).data(Qt::UserRole), QVariant(11)); // any column
    EXPECT_FALSE(row1.data(Qt::DisplayRole).isValid());
    EXPECT_FALSE(model.index(0, 0, row1).isValid());
    EXPECT_FALSE(model.index(3, 0).isValid());
    EXPECT_FALSE(model.index(-1, 0).isValid());

    ModelLog log(&model);
    // Items are readable and writable under Qt::UserRole alone; another role is refused and leaves
    // the list unchanged.
    EXPECT_FALSE(model.setData(row1, 99, Qt::EditRole));
    EXPECT_EQ(list.values, QList<int>({10, 11, 12}));
    EXPECT_TRUE(model.setData(row1, 99, Qt::UserRole));
    EXPECT_EQ(list.values, QList<int>({10, 99, 12}));
    // A single entry shows that the signal comes back through the list's update event and that
    // setData() does not send a second one itself.
    EXPECT_EQ(log.take(), QStringList({"changed 1 1 0"}));
    list.update(2, 5);
    EXPECT_EQ(log.take(), QStringList({"changed 2 2 0"}));
}

TEST_F(ZrModernGridsTest, ObservableModelMatch)
{
    // The value searched for, 7, is at rows 2 and 5.
    ZrObservableTestList<int> list({0, 1, 7, 3, 4, 7, 6});
    ZrObservableVariantListModel model;
    model.setSource(list.proxy());
    struct Case
    {
        // A search starts at this row and runs to the end without wrapping: from row 3 only row 5
        // is found. A hit count of -1 returns all matches, while 0 and -5 stop after the first
        // one, like 1.
        int start;
        int hits;
        std::vector<int> rows;
    } cases[] = {
        {0, -1, {2, 5}}, {3, -1, {5}}, {0, 1, {2}}, {0, 0, {2}}, {0, -5, {2}}, {6, -1, {}}, {0, 5, {2, 5}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(rows(model.match(model.index(c.start, 0), Qt::UserRole, 7, c.hits)), c.rows)
            << "start " << c.start << ", hits " << c.hits;
    }
    for (const QModelIndex &index : model.match(model.index(0, 0), Qt::UserRole, 7, -1))
        EXPECT_EQ(index.column(), 0);
    EXPECT_TRUE(model.match(model.index(0, 0), Qt::DisplayRole, 7, -1).isEmpty());
}

TEST_F(ZrModernGridsTest, ObservableModelWritesThroughTheList)
{
    ZrObservableTestList<int> list({0, 1, 2, 3, 4, 5});
    ZrObservableVariantListProxy proxy = list.proxy();
    QList<QPair<int, QVariant>> inserts;
    // Keeps the original function so that the replacement can record the call and then pass it on.
    // The swap has to come before setSource(), because the model works on its own copy of the
    // proxy.
    const auto insert = proxy.insertFunction;
    proxy.insertFunction = [&](int index, const QVariant &value) {
        inserts.append({index, value});
        insert(index, value);
    };
    ZrObservableVariantListModel model;
    model.setSource(proxy);
    ModelLog log(&model);

    // Rows 2 to 4 go one at a time from the last to the first, so the indexes still to be removed
    // do not shift.
    EXPECT_TRUE(model.removeRows(2, 3));
    EXPECT_EQ(list.values, QList<int>({0, 1, 5}));
    EXPECT_EQ(log.take(), QStringList({"remove 4 4", "removed", "remove 3 3", "removed", "remove 2 2", "removed"}));

    EXPECT_TRUE(model.insertRows(1, 2));
    // Both new rows are inserted at index 1 with an invalid variant, which the list of int stores
    // as 0.
    EXPECT_EQ(inserts, (QList<QPair<int, QVariant>>({{1, QVariant()}, {1, QVariant()}})));
    EXPECT_EQ(list.values, QList<int>({0, 0, 0, 1, 5}));
    EXPECT_EQ(log.take(), QStringList({"insert 1 1", "inserted", "insert 1 1", "inserted"}));

    // Refused ranges leave the list alone; empty counts succeed without a change.
    struct Case
    {
        // The list has five rows here: inserting at 5 is allowed and at 6 is not, and removing two
        // rows from row 4 would need a sixth. The count is looked at before the row, so removing
        // -1 rows succeeds even at row 9.
        const char *name;
        std::function<bool()> call;
        bool result;
    } cases[] = {
        {"insert before the first row", [&] { return model.insertRows(-1, 1); }, false},
        {"insert past the end", [&] { return model.insertRows(6, 1); }, false},
        {"insert under a row", [&] { return model.insertRows(0, 1, model.index(0, 0)); }, false},
        {"remove from a negative row", [&] { return model.removeRows(-1, 2); }, false},
        {"remove beyond the rows", [&] { return model.removeRows(4, 2); }, false},
        {"remove under a row", [&] { return model.removeRows(0, 1, model.index(0, 0)); }, false},
        {"remove nothing", [&] { return model.removeRows(2, 0); }, true},
        {"remove a negative count", [&] { return model.removeRows(9, -1); }, true},
        {"insert nothing", [&] { return model.insertRows(5, 0); }, true},
        {"set data of an invalid index", [&] { return model.setData(QModelIndex(), 1, Qt::UserRole); }, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.call(), c.result) << c.name;
        EXPECT_EQ(list.values, QList<int>({0, 0, 0, 1, 5})) << c.name;
        EXPECT_TRUE(log.take().isEmpty()) << c.name;
    }
    EXPECT_TRUE(model.insertRows(5, 1)); // at the end
    EXPECT_EQ(list.values.size(), 6);
}

TEST_F(ZrModernGridsTest, ObservableModelUnderColumnsKeepsTheContract)
{
    ZrObservableTestList<ZrTestRecord> list({{"a", 1}, {"b", 2}});
    QObject owner;
    QAbstractItemModel *model
        = ZrObservableListModelBuilder::AModelFor(list.proxy(), &owner)
              .withColumns(QList<std::shared_ptr<Model>>(
                  {Column({Header("Name"), Data([](const QVariant &item) { return item.value<ZrTestRecord>().name; })}),
                   Column({Header("Amount"),
                           Data([](const QVariant &item) { return item.value<ZrTestRecord>().amount; })})}))
              .build();
    // Held in a local to the end of the test, across all the changes made below.
    const auto contract = ZrTest::expectModelContract(model);
    EXPECT_EQ(model->columnCount(), 2);
    EXPECT_EQ(model->headerData(1, Qt::Horizontal), QVariant("Amount"));
    EXPECT_EQ(column(*model), QStringList({"a", "b"}));

    // Starting from a and b, the three changes give z, a, b, c with row 1 then replaced by A,
    // hence the amounts 0, 10, 2, 3.
    list.append({"c", 3});
    list.insert(0, {"z", 0});
    list.update(1, {"A", 10});
    EXPECT_EQ(column(*model, Qt::DisplayRole, 1), QStringList({"0", "10", "2", "3"}));
    list.removeAt(2);
    list.appendBatch({{"d", 4}, {"e", 5}});
    EXPECT_EQ(column(*model), QStringList({"z", "A", "c", "d", "e"}));
    // Leaves z, d and e, then puts a default record in front, so clear() has four rows to remove.
    EXPECT_TRUE(model->removeRows(1, 2));
    EXPECT_TRUE(model->insertRows(0, 1));
    list.clear();
    EXPECT_EQ(model->rowCount(), 0);
    list.append({"f", 6});
    EXPECT_EQ(column(*model), QStringList({"f"}));
}

TEST_F(ZrModernGridsTest, ObservableModelKeepsOneSubscriptionPerEvent)
{
    ZrObservableTestList<int> first({1, 2});
    ZrObservableTestList<int> second({7});
    ZrObservableVariantListModel model;
    ColumnModelDecorator columns(1);
    columns.setSourceModel(&model);
    const auto contract = ZrTest::expectModelContract(&columns);
    ModelLog log(&model);

    model.setSource(first.proxy());
    // Setting a source again must replace the earlier subscription; otherwise the append below
    // would be logged twice.
    model.setSource(first.proxy());
    EXPECT_EQ(log.take(), QStringList({"reset", "was reset", "reset", "was reset"}));
    first.append(3);
    EXPECT_EQ(log.take(), QStringList({"insert 2 2", "inserted"}));
    EXPECT_EQ(first.afterAdd.handlerCount(), 1); // the model's own proxy only

    model.setSource(second.proxy());
    log.take();
    EXPECT_EQ(first.afterAdd.handlerCount(), 0);
    // The model has moved on to the other list, so a change here must not reach it.
    first.append(4);
    EXPECT_TRUE(log.take().isEmpty());
    second.removeAt(0);
    EXPECT_EQ(log.take(), QStringList({"remove 0 0", "removed"}));
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(ZrModernGridsTest, UnboundObservableModelAnswersAsEmpty)
{
    ZrObservableVariantListModel model;
    ColumnModelDecorator columns(2);
    columns.setSourceModel(&model);
    const auto contract = ZrTest::expectModelContract(&columns);
    QTreeView view;
    view.setModel(&columns);
    view.show();
    // Rendering makes the view query the models while no source is set.
    view.grab();

    // Run both before any source and after a failed one, since the two states must look alike.
    // Even removing zero rows is refused here, whereas a model with a source accepts it.
    auto expectEmpty = [&](const char *when) {
        EXPECT_EQ(model.rowCount(), 0) << when;
        EXPECT_FALSE(model.index(0, 0).isValid()) << when;
        EXPECT_FALSE(model.setData(model.index(0, 0), 1, Qt::UserRole)) << when;
        EXPECT_FALSE(model.insertRows(0, 1)) << when;
        EXPECT_FALSE(model.removeRows(0, 0)) << when;
        EXPECT_TRUE(model.match(QModelIndex(), Qt::UserRole, 1, -1).isEmpty()) << when;
    };
    expectEmpty("before setSource");

    ZrObservableTestList<int> list({1, 2});
    model.setSource(list.proxy());
    EXPECT_EQ(columns.rowCount(), 2);
    // The exception reaches the caller, and the model ends up without a source instead of staying
    // on the previous list.
    EXPECT_THROW(model.setSource(ZrObservableVariantListProxy()), std::bad_function_call);
    expectEmpty("after a failed setSource");
    list.append(3); // no longer followed
    EXPECT_EQ(columns.rowCount(), 0);
    view.grab();
}

TEST_F(ZrModernGridsTest, ObservableListBuildersMakeOneColumnLists)
{
    ZrObservableTestList<int> list({4, 5});
    QObject owner;
    QAbstractProxyModel *model = ZrObservableListModelBuilder::AListModelFor(list.proxy(), &owner)
                                     .withData(Qt::DisplayRole, [](const QModelIndex &index, int) {
                                         // The index handed to the function gives the list item
                                         // under Qt::UserRole, so item 4 is displayed as "40".
                                         return index.data(Qt::UserRole).toInt() * 10;
                                     })
                                     .build();
    const auto contract = ZrTest::expectModelContract(model);
    EXPECT_EQ(model->columnCount(), 1);
    EXPECT_EQ(column(*model), QStringList({"40", "50"}));
    EXPECT_EQ(model->index(1, 0).data(Qt::UserRole), QVariant(5));
    list.append(6);
    EXPECT_EQ(column(*model), QStringList({"40", "50", "60"}));

    QAbstractItemModel *three
        = ZrObservableListModelBuilder::AModel(&owner).of(list.proxy()).withColumns(3).build();
    EXPECT_EQ(three->columnCount(), 3);
    EXPECT_EQ(three->rowCount(), 3);
    EXPECT_EQ(ZrObservableListModelBuilder::AModel(list.proxy(), &owner).withColumns(2).build()->columnCount(), 2);

    // Everything built belongs to the owner.
    for (QAbstractItemModel *layer = model; layer;) {
        // Walks down from the outermost proxy to the model at the bottom, checking the parent of
        // each layer on the way.
        EXPECT_EQ(layer->parent(), &owner) << layer->objectName().toStdString();
        auto *proxy = qobject_cast<QAbstractProxyModel *>(layer);
        // The walk ends at the first layer that is not a proxy, which has to be the model that
        // follows the list.
        if (!proxy)
            EXPECT_NE(dynamic_cast<ZrObservableVariantListModel *>(layer), nullptr);
        layer = proxy ? proxy->sourceModel() : nullptr;
    }
}
