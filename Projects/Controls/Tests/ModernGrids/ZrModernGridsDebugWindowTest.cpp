/*
 * Opens ZrItemModelDebuWindow on various model chains and reads back what it displays: the number
 * of proxy steps, the tree of models with sample rows, and the timings of display data.
 * DebugWindowReader finds the widgets of a finished window, so each test builds its models first,
 * then the window, then the reader. The timing tests read cells through the window's performance
 * model, which triggers the measurements, and check signals and labels afterwards. The last test
 * runs the performance model alone through a series of source changes.
 */
#include "ZrModernGridsTestSupport.h"

#include "ZrItemModelDebuWindow.h"
#include "ZrModernGridsColumnDispatchModelDecorator.h"
#include "ZrModernGridsColumnModelDecorator.h"
#include "ZrModernGridsDataSpecs.h"
#include "ZrModernGridsHeaderSpecs.h"
#include "ZrModernGridsIdentityProxyModel.h"
#include "ZrModernGridsStandardTableItemModel.h"
#include "ZrPerformanceItemModel.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QThread>
#include <QTreeView>
#include <QTreeWidget>

using namespace ZrModernGrids;
using namespace ZrGridsTest;

namespace {

// What a debug window shows, found through its widgets.
struct DebugWindowReader
{
    // Collects pointers to widgets the window owns, so a reader is built after its window and must
    // not be used once the window is gone.
    explicit DebugWindowReader(ZrItemModelDebuWindow &window)
    {
        for (QGroupBox *box : window.findChildren<QGroupBox *>())
            if (box->title() == "Statistics")
                statistics = qobject_cast<QFormLayout *>(box->layout());
        // The tree widget survives the reader, since the window owns it. Tests can therefore take
        // items from a temporary reader.
        hierarchy = window.findChild<QTreeWidget *>();
        // QTreeWidget derives from QTreeView, so this loop meets the hierarchy widget too. The
        // cast on the view's model leaves only the performance view.
        for (QTreeView *view : window.findChildren<QTreeView *>())
            if (auto *model = qobject_cast<ZrPerformanceItemModel *>(view->model()))
                performance = model;
        // Must run after the statistics form is known, because the times form is recognised as the
        // one that is left. A further form layout in the window would make this choice ambiguous.
        for (QFormLayout *form : window.findChildren<QFormLayout *>())
            if (form != statistics)
                times = form;
    }

    // Expects a QLabel in the field column of that row; a missing row or another widget type ends
    // in a null pointer. The callers below fix the row order, so reordering rows in the window
    // means changing them as well.
    static QString field(QFormLayout *form, int row)
    {
        return qobject_cast<QLabel *>(form->itemAt(row, QFormLayout::FieldRole)->widget())->text();
    }
    QString steps() const { return field(statistics, 0); }
    QString time() const { return field(statistics, 1); }
    QString lowest() const { return field(times, 0); }
    QString largest() const { return field(times, 1); }
    QString average() const { return field(times, 2); }

    QStringList topLevel() const
    {
        QStringList texts;
        for (int i = 0; i < hierarchy->topLevelItemCount(); ++i)
            texts.append(hierarchy->topLevelItem(i)->text(0));
        return texts;
    }

    // A pointer stays null when the window lacks the widget, and the accessors do not check for
    // that.
    QFormLayout *statistics = nullptr;
    QFormLayout *times = nullptr;
    QTreeWidget *hierarchy = nullptr;
    ZrPerformanceItemModel *performance = nullptr;
};

// Row 1 reads "r1" and "b1", and its first cell also carries "item 1" under Qt::UserRole. Without
// a parent the caller owns the result. The object name is the text the hierarchy shows for this
// model.
QStandardItemModel *tableModel(int rows, QObject *parent = nullptr)
{
    auto *model = new QStandardItemModel(parent);
    model->setObjectName("table");
    model->setHorizontalHeaderLabels({"A", "B"});
    for (int row = 0; row < rows; ++row) {
        auto *first = new QStandardItem(QString("r%1").arg(row));
        first->setData(QString("item %1").arg(row), Qt::UserRole);
        model->appendRow({first, new QStandardItem(QString("b%1").arg(row))});
    }
    return model;
}

// Display data that takes longer than the lowest-time start value (just under 10 ms).
class SlowModel : public QStandardItemModel
{
public:
    using QStandardItemModel::QStandardItemModel;
    // Only display data is slowed down, so reading other roles costs no extra time.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::DisplayRole)
            QThread::msleep(12);
        return QStandardItemModel::data(index, role);
    }
};

} // namespace

TEST_F(ZrModernGridsTest, DebugWindowShowsProxyDepthAndChainOutermostFirst)
{
    std::unique_ptr<QStandardItemModel> plain(tableModel(2));
    QSortFilterProxyModel inner;
    inner.setObjectName("inner");
    inner.setSourceModel(plain.get());
    // Left without an object name on purpose of the case below: the hierarchy then shows the class
    // name instead.
    IdentityProxyModel middle;
    middle.setSourceModel(&inner);
    QSortFilterProxyModel outer;
    outer.setObjectName("outer");
    outer.setSourceModel(&middle);

    // Steps count the proxies above the innermost model: outer, middle and inner make 3, a plain
    // model 0. The hierarchy lists the innermost model too and so has one entry more. Without a
    // model there are no entries at all.
    struct Case
    {
        QAbstractItemModel *model;
        QString steps;
        QStringList hierarchy;
    } cases[] = {
        {plain.get(), "0", {"table"}},
        {&outer, "3", {"outer", "class ZrModernGrids::IdentityProxyModel", "inner", "table"}},
        {nullptr, "0", {}},
    };
    for (const Case &c : cases) {
        ZrItemModelDebuWindow window(c.model);
        DebugWindowReader reader(window);
        const QString name = c.model ? c.model->objectName() : "null";
        EXPECT_EQ(reader.steps(), c.steps) << name.toStdString();
        EXPECT_TRUE(reader.time().endsWith(" (ms)")) << name.toStdString();
        EXPECT_EQ(reader.topLevel(), c.hierarchy) << name.toStdString();
        if (c.model) {
            // Header captions under the model item, then its rows.
            QTreeWidgetItem *first = reader.hierarchy->topLevelItem(0);
            // One line for the header captions and one for each of the two rows; the tree's
            // columns follow the model's columns.
            ASSERT_EQ(first->childCount(), 3) << name.toStdString();
            EXPECT_EQ(first->child(0)->text(0), "A");
            EXPECT_EQ(first->child(0)->text(1), "B");
            EXPECT_EQ(first->child(1)->text(0), "r0");
            EXPECT_EQ(first->child(2)->text(1), "b1");
            EXPECT_TRUE(first->isExpanded());
        } else {
            EXPECT_EQ(reader.time(), "0 (ms)");
            // Even without a model the window has its performance model, which is then just empty.
            EXPECT_EQ(reader.performance->rowCount(), 0);
        }
    }
}

TEST_F(ZrModernGridsTest, DebugWindowHierarchyRowsAndCaptions)
{
    // An empty caption shows "<none>"; only the first three rows are listed.
    std::unique_ptr<QStandardItemModel> model(tableModel(5));
    model->setHorizontalHeaderLabels({"A", ""});
    ZrItemModelDebuWindow window(model.get());
    DebugWindowReader reader(window);
    QTreeWidgetItem *item = reader.hierarchy->topLevelItem(0);
    // One header line plus three of the five rows, so the last child, at position 3, is "r2".
    ASSERT_EQ(item->childCount(), 4);
    EXPECT_EQ(item->child(0)->text(1), "<none>");
    EXPECT_EQ(item->child(3)->text(0), "r2");
    EXPECT_EQ(item->background(1).color(), QColor(Qt::lightGray));
    EXPECT_EQ(item->foreground(0).color(), QColor(Qt::black));

    // A model without rows: its item alone. An item store without columns keeps the role line.
    std::unique_ptr<QStandardItemModel> empty(tableModel(0));
    ZrItemModelDebuWindow emptyWindow(empty.get());
    // Without rows the header line is left out as well, although the model has captions.
    EXPECT_EQ(DebugWindowReader(emptyWindow).hierarchy->topLevelItem(0)->childCount(), 0);

    StandardTableItemModel store(items({"x"}));
    IdentityProxyModel top;
    top.setSourceModel(&store);
    ZrItemModelDebuWindow storeWindow(&top);
    // Position 0 is the proxy on top, position 1 the store below it. The item belongs to the
    // window's tree, so it stays valid after the temporary reader is destroyed.
    QTreeWidgetItem *storeItem = DebugWindowReader(storeWindow).hierarchy->topLevelItem(1);
    // The single child is the role line: there is no header line above it.
    ASSERT_EQ(storeItem->childCount(), 1);
    EXPECT_EQ(storeItem->child(0)->text(0), "Qt::UserRole: x");
}

TEST_F(ZrModernGridsTest, DebugWindowShowsColumnChainsOfDispatcher)
{
    // The loop covers a dispatcher over an empty store, where no column chains are listed, and one
    // over two rows.
    for (int rows : {0, 2}) {
        StandardTableItemModel store(items(rows ? QStringList {"a", "b"} : QStringList {}));
        ColumnModelDecorator columns(2);
        columns.setSourceModel(&store);
        QAbstractItemModel *first = Column({Header("First"), Data([](const QVariant &item) { return item; })})
                                        ->model(0, &columns);
        QAbstractItemModel *second = Header("Second")->model(1, &columns);
        ColumnDispatchModelDecorator dispatch({first, second});
        dispatch.setSourceModel(&columns);

        ZrItemModelDebuWindow window(&dispatch);
        DebugWindowReader reader(window);
        // Counted along the source models: dispatch to columns, columns to store. The models of
        // the single columns do not count here; they get their own chains.
        EXPECT_EQ(reader.steps(), "2");
        QTreeWidgetItem *item = reader.hierarchy->topLevelItem(0);
        if (rows == 0) {
            EXPECT_EQ(item->childCount(), 0);
            continue;
        }
        // Header, two rows, then one chain per column down to the store.
        ASSERT_EQ(item->childCount(), 5);
        // Counts the models from the given one down to the first that is not a proxy, both ends
        // included. One decorator over columns over the store would give 3; a null model gives 0.
        auto chainLength = [](const QAbstractItemModel *model) {
            int length = 0;
            for (; model; ++length) {
                auto *proxy = qobject_cast<const QAbstractProxyModel *>(model);
                model = proxy ? proxy->sourceModel() : nullptr;
            }
            return length;
        };
        const QAbstractItemModel *models[] = {first, second};
        for (int column = 0; column < 2; ++column) {
            // Positions 0 to 2 hold the header line and the two rows, so the chains of columns 0
            // and 1 sit at 3 and 4.
            QTreeWidgetItem *chain = item->child(3 + column);
            const int length = chainLength(models[column]);
            // Here the steps include the store, unlike the statistics field, which counts only the
            // proxies.
            EXPECT_EQ(chain->text(0), QString("Column %1 (Steps to get item: %2)").arg(column).arg(length));
            ASSERT_EQ(chain->childCount(), length);
            EXPECT_EQ(chain->child(0)->text(0), models[column]->objectName());
            EXPECT_EQ(chain->child(length - 1)->text(0), store.objectName());
        }
    }
}

TEST_F(ZrModernGridsTest, DebugWindowPerformanceTabShowsTenRowsAndTimes)
{
    std::unique_ptr<QStandardItemModel> model(tableModel(50));
    ZrItemModelDebuWindow window(model.get());
    window.resize(1200, 700);
    DebugWindowReader reader(window);
    // The performance tab is limited to ten rows, but its source is still the whole model of 50.
    EXPECT_EQ(reader.performance->rowCount(), 10);
    EXPECT_EQ(reader.performance->sourceModel(), model.get());

    // The cast spells out the signal's exact type, a const member taking a double, so the pointer
    // matches one signature.
    QSignalSpy averages(reader.performance,
                        static_cast<void (ZrPerformanceItemModel::*)(double) const>(
                            &ZrPerformanceItemModel::averageDisplayDataTimeChanged));
    const QString text = reader.performance->index(3, 1).data().toString();
    EXPECT_TRUE(text.startsWith("b3 (")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("ms)")) << text.toStdString();
    EXPECT_TRUE(reader.performance->index(3, 1).data(Qt::BackgroundRole).value<QColor>().isValid());
    // Two emissions after the display read and the background read above. The Qt::UserRole read
    // that follows returns the item unchanged and adds none.
    EXPECT_EQ(averages.size(), 2);
    EXPECT_EQ(reader.performance->index(3, 0).data(Qt::UserRole), QVariant("item 3")); // unmeasured
    EXPECT_EQ(averages.size(), 2);
    EXPECT_TRUE(reader.lowest().endsWith(" ms"));
    EXPECT_TRUE(reader.largest().endsWith(" ms"));
    EXPECT_TRUE(reader.average().endsWith(" ms"));

    // Shown only after the checks, since painting fetches cells too and would disturb the counts.
    window.show();
    grab(window, "ZrItemModelDebuWindow");
}

TEST_F(ZrModernGridsTest, DebugWindowLowestTimeStaysEmptyForSlowData)
{
    // One slow cell is enough: its 12 ms never fall below the start value for the lowest time, so
    // that signal is not sent and its label stays empty, while the largest time is set by the
    // first fetch.
    SlowModel model(1, 1);
    model.setItem(0, 0, new QStandardItem("slow"));
    ZrItemModelDebuWindow window(&model);
    DebugWindowReader reader(window);
    QSignalSpy lowest(reader.performance, static_cast<void (ZrPerformanceItemModel::*)(qulonglong) const>(
                                              &ZrPerformanceItemModel::lowestDisplayDataTimeChanged));
    QSignalSpy largest(reader.performance, static_cast<void (ZrPerformanceItemModel::*)(qulonglong) const>(
                                               &ZrPerformanceItemModel::largestDisplayDataTimeChanged));
    reader.performance->index(0, 0).data();
    EXPECT_EQ(lowest.size(), 0);
    ASSERT_EQ(largest.size(), 1);
    // Times are reported in nanoseconds: the 12 ms pause is 12,000,000 ns, and the fetch itself
    // can only add to it.
    EXPECT_GE(largest.at(0).at(0).toULongLong(), 12000000ULL);
    EXPECT_EQ(reader.lowest(), "");
    EXPECT_FALSE(reader.largest().isEmpty());
}

TEST_F(ZrModernGridsTest, PerformanceModelKeepsTheModelContract)
{
    // Every display text carries the time of its own fetch, so two fetches of one cell never
    // compare equal: the changes below leave the tester no neighbour row to compare.
    std::unique_ptr<QStandardItemModel> model(tableModel(0));
    ZrPerformanceItemModel performance;
    performance.setSourceModel(model.get());
    const auto contract = ZrTest::expectModelContract(&performance);
    // An invalid index has no source cell, so it yields an invalid value and no time text.
    EXPECT_FALSE(performance.data(QModelIndex()).isValid());
    // From here on the source goes through each kind of change in turn: a row into the empty
    // model, a child row, changed data, a sort, removal of all rows, a new row and finally a reset
    // by clear(). The contract object follows the performance model through all of them.
    model->insertRow(0, {new QStandardItem("new"), new QStandardItem("n")});
    model->item(0)->appendRow(new QStandardItem("child"));
    model->setData(model->index(0, 1), "changed");
    model->sort(0);
    // Removes all rows at once so that no neighbour is left whose text the tester would fetch
    // again and find different.
    model->removeRows(0, model->rowCount());
    model->appendRow(new QStandardItem("again"));
    model->clear();
    EXPECT_EQ(performance.rowCount(), 0);
}
