/*
 * Checks how ZrExpandedStateStorage remembers expanded tree items by key and brings them back to a
 * ZrTreeView. The fixture ties one model, one view and one storage together: expanding or
 * collapsing in the view changes the stored keys, and loading a string changes both the keys and
 * the view. Keys travel as separated text or as a JSON array, and whole states can be put on a
 * stack. LazyModel creates children on demand and counts key reads, which shows how deep and how
 * often a restore walks the model.
 */
#include "ZrControlsTestSupport.h"
#include "ZrTestSupport.h"
#include "ZrExpandedStateStorage.h"
#include "ZrQtTestWaits.h"
#include "ZrTreeView.h"

#include <QProcess>
#include <QStandardItemModel>
#include <QTest>

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace ExpandedStateStorageTests {

// Kept apart from Qt::UserRole, under which LazyModel stores its lazy flag.
const int KeyRole = Qt::UserRole + 5;

// Items keyed by their text under KeyRole. An item marked lazy gets its children (".1" and
// ".lazy") only when fetched; the key reads are counted.
class LazyModel : public QStandardItemModel
{
public:
    QStandardItem *add(QStandardItem *parent, const QString &key, bool lazy = false)
    {
        auto *item = new QStandardItem(key);
        item->setData(key, KeyRole);
        item->setData(lazy, Qt::UserRole);
        (parent ? parent : invisibleRootItem())->appendRow(item);
        return item;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == KeyRole)
            ++keyReads;
        return QStandardItemModel::data(index, role);
    }
    bool hasChildren(const QModelIndex &parent) const override
    {
        // An unfetched lazy item has no rows yet but must report children, or the view would treat
        // it as a leaf that cannot be expanded.
        return canFetchMore(parent) || QStandardItemModel::hasChildren(parent);
    }
    bool canFetchMore(const QModelIndex &parent) const override
    {
        return parent.isValid() && parent.data(Qt::UserRole).toBool();
    }
    void fetchMore(const QModelIndex &parent) override
    {
        QStandardItem *item = itemFromIndex(parent);
        // Cleared before the rows are added: add() makes the model signal an insertion, and a
        // listener that asks canFetchMore() again must not start a second fetch of the same item.
        item->setData(false, Qt::UserRole);
        const QString key = item->text();
        add(item, key + ".1");
        // The lazy child makes the tree endless: L gives L.1 and L.lazy, L.lazy gives L.lazy.1 and
        // L.lazy.lazy. A restore therefore has to stop by itself.
        add(item, key + ".lazy", true);
    }

    mutable int keyReads = 0;
};

// The separator follows the last key too, so A and B give A, separator, B, separator. This is the
// form saveExpandedState() returns.
QString separated(const QStringList &keys)
{
    QString text;
    for (const QString &key : keys)
        text += key + ZrExpandedStateStorage::expandedStateSeparator;
    return text;
}

class ExpandedStateStorageTest : public ZrWidgetTest
{
protected:
    void SetUp() override
    {
        // Gives six items, A, B and C with one child each (A1, B1, C1). The burst test counts on
        // this number.
        for (const QString &key : {"A", "B", "C"}) {
            QStandardItem *item = model.add(nullptr, key);
            model.add(item, key + "1");
        }
        view.setModel(&model);
        storage.setModelAndView(&model, &view, KeyRole);
    }

    QModelIndex key(const QString &key) const
    {
        // Searches the items that exist so far and fetches nothing; without a match the index is
        // invalid. The search reads KeyRole through data() and so raises keyReads.
        return model.match(model.index(0, 0), KeyRole, key, 1, Qt::MatchExactly | Qt::MatchRecursive).value(0);
    }

    LazyModel model;
    ZrTreeView view;
    ZrExpandedStateStorage storage;
};

TEST_F(ExpandedStateStorageTest, FollowsTheUserAndWritesBothForms)
{
    view.expand(key("B"));
    view.expand(key("A"));
    view.expand(key("B"));
    // The result is in key order without duplicates: expanding B, A and B again gives A, B.
    EXPECT_EQ(storage.saveExpandedState(), separated({"A", "B"}));
    const QString json = storage.saveExpandedStateToJSON();
    EXPECT_EQ(json.toUtf8(), QByteArray(R"([{"e":"A"},{"e":"B"}])"));

    QProcess python;
    python.start(ZrTest::python3(), {"-c", "import json,sys; print(','.join(o['e'] for o in json.load(sys.stdin)))"});
    python.write(json.toUtf8());
    // json.load reads to the end of its input, so the script would go on waiting if the channel
    // stayed open.
    python.closeWriteChannel();
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.readAllStandardOutput().trimmed(), QByteArray("A,B"));

    view.collapse(key("A"));
    EXPECT_EQ(storage.saveExpandedState(), separated({"B"}));
    EXPECT_EQ(storage.saveExpandedStateToJSON(), R"([{"e":"B"}])");

    // Not ASCII: written as UTF-8, not escaped.
    storage.loadExpandedState(separated({"Zürich"}));
    // No item has this key, yet the storage keeps it and writes it out.
    EXPECT_EQ(storage.saveExpandedStateToJSON(), QString::fromUtf8(R"([{"e":"Zürich"}])"));
}

TEST_F(ExpandedStateStorageTest, LoadingTheStringRestoresTheView)
{
    // The two separators in a row enclose an empty key, which is dropped, and the last key is
    // accepted without a separator after it.
    storage.loadExpandedState("A" + ZrExpandedStateStorage::expandedStateSeparator
                              + ZrExpandedStateStorage::expandedStateSeparator + "C");
    EXPECT_EQ(storage.saveExpandedState(), separated({"A", "C"}));
    EXPECT_TRUE(view.isExpanded(key("A")));
    EXPECT_FALSE(view.isExpanded(key("B")));
    EXPECT_TRUE(view.isExpanded(key("C")));

    view.collapse(key("A"));
    storage.storeExpandedStateFromView();
    EXPECT_EQ(storage.saveExpandedState(), separated({"C"}));

    storage.loadExpandedState("");
    EXPECT_EQ(storage.saveExpandedState(), "");
    EXPECT_FALSE(view.isExpanded(key("C")));
}

TEST_F(ExpandedStateStorageTest, ReadsJsonKeysAndKeepsThemOnBadInput)
{
    struct Case
    {
        const char *json;
        bool result;
        QString keys; // after the call
    };
    // A root that is not an array returns false and leaves the keys alone; an array replaces them.
    // Numbers become text, so 5 is the key "5", and the order is that of strings, which puts "-3"
    // before "2.5". Other members such as f are ignored.
    const Case cases[] = {
        {R"({"e":"X"})", false, separated({"A"})},
        {R"([])", true, ""},
        {R"([{"e":5}])", true, separated({"5"})},
        {R"([{"e":2.5},{"e":-3,"f":1}])", true, separated({"-3", "2.5"})},
        {R"([{"e":"B"},{"e":"A"},{"e":"B"}])", true, separated({"A", "B"})},
    };
    for (const Case &c : cases) {
        storage.loadExpandedState(separated({"A"}));
        EXPECT_EQ(storage.loadExpandedStateFromJSON(c.json), c.result) << c.json;
        EXPECT_EQ(storage.saveExpandedState(), c.keys) << c.json;
    }

    struct Bad
    {
        const char *json;
        const char *message; // null: the library's own error
    };
    // A valid X comes first in these texts, so a loader that took over keys while still reading
    // would leave X behind. The check after the call expects A, the state from before it.
    const Bad bad[] = {
        {R"([{"e":"X"},{"e":true}])", "type must be string or number"},
        {R"([{"e":"X"},{"f":"Y"}])", "type must be string or number"},
        {R"([{"e":"X"},null])", "type must be string or number"},
        {R"([{"e":"X"},3])", nullptr},
        {R"([{"e":"X"})", nullptr},
    };
    for (const Bad &b : bad) {
        storage.loadExpandedState(separated({"A"}));
        try {
            storage.loadExpandedStateFromJSON(b.json);
            ADD_FAILURE() << "no exception: " << b.json;
        } catch (const nlohmann::json::exception &) {
            // The library's exceptions do not derive from std::runtime_error, so the two handlers
            // tell its errors from the storage's own. A null message stands for this handler.
            EXPECT_EQ(b.message, nullptr) << b.json;
        } catch (const std::runtime_error &error) {
            EXPECT_STREQ(error.what(), b.message) << b.json;
        }
        EXPECT_EQ(storage.saveExpandedState(), separated({"A"})) << b.json;
    }
}

TEST_F(ExpandedStateStorageTest, FetchesLazyChildrenAsDeepAsTheKeysReach)
{
    model.add(nullptr, "L", true);
    // Reaching the last key takes a fetch of L and of L.lazy. Expanding L.lazy.lazy then fetches
    // its children as well, which is why L.lazy.lazy.lazy exists below.
    storage.loadExpandedState(separated({"L", "L.lazy", "L.lazy.lazy"}));
    const QModelIndex deepest = key("L.lazy.lazy");
    ASSERT_TRUE(deepest.isValid());
    EXPECT_TRUE(view.isExpanded(key("L")));
    EXPECT_TRUE(view.isExpanded(key("L.lazy")));
    EXPECT_TRUE(view.isExpanded(deepest));
    // One level below the last key stays unfetched.
    EXPECT_TRUE(model.canFetchMore(key("L.lazy.lazy.lazy")));
}

TEST_F(ExpandedStateStorageTest, TheRoleChangesOnlyWithTheView)
{
    // The view is the same as before, so the new role is ignored and A is still stored under its
    // KeyRole text.
    storage.setModelAndView(&model, &view, Qt::DisplayRole + 100);
    view.expand(key("A"));
    EXPECT_EQ(storage.saveExpandedState(), separated({"A"}));

    ZrTreeView other;
    other.setModel(&model);
    storage.setModelAndView(&model, &other, Qt::UserRole);
    other.expand(key("B"));
    // With the other view the role did change. B is now read under Qt::UserRole, which holds its
    // lazy flag, so its key is the text "false"; A remains from before.
    EXPECT_EQ(storage.saveExpandedState(), separated({"A", "false"}));
}

TEST_F(ExpandedStateStorageTest, PushedStatesComeBackInReverseOrder)
{
    storage.loadExpandedState(separated({"A"}));
    EXPECT_EQ(storage.firstExpandedState(), separated({"A"}));
    storage.pushExpandedState();
    storage.loadExpandedState(separated({"B"}));
    EXPECT_EQ(storage.pushExpandedState(), separated({"B"}));
    storage.loadExpandedState(separated({"C"}));
    // With states pushed, this returns the top of the stack, B, and not the current C. Before the
    // first push it returned the current state.
    EXPECT_EQ(storage.firstExpandedState(), separated({"B"}));

    EXPECT_TRUE(storage.popExpandedState(true));
    EXPECT_EQ(storage.saveExpandedState(), separated({"B"}));
    EXPECT_TRUE(view.isExpanded(key("B")));
    // Passing false drops the top, now A, without loading it, so B stays current. The stack is
    // then empty and the next pop returns false.
    EXPECT_TRUE(storage.popExpandedState(false));
    EXPECT_EQ(storage.saveExpandedState(), separated({"B"}));
    EXPECT_FALSE(storage.popExpandedState(true));
}

TEST_F(ExpandedStateStorageTest, ABurstOfDataChangesRestoresOnce)
{
    const QPersistentModelIndex a = key("A");
    // Loading JSON leaves the view collapsed.
    ASSERT_TRUE(storage.loadExpandedStateFromJSON(R"([{"e":"A"}])"));
    ASSERT_FALSE(view.isExpanded(a));
    // Reset after the key() call above, whose search reads keys itself.
    model.keyReads = 0;
    for (int i = 0; i < 20; ++i)
        emit view.notifyDataChanged(a, a);
    QTRY_VERIFY_WITH_TIMEOUT(view.isExpanded(a), 5000);
    // Gives further restores time to run. One restore for each of the 20 signals would read 120
    // keys instead of 6.
    QTest::qWait(100);
    // One restore reads the key of each of the six items once.
    EXPECT_EQ(model.keyReads, 6);
}

} // namespace ExpandedStateStorageTests
