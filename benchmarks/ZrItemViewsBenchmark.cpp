// Item views against hand-written loops doing the same work: restoring the expanded state of a
// three-level tree of 20,000 items with 2,000 expanded keys against a loop expanding the indexes
// whose key is in a QSet; loading 20,000 items in pages of 100 through the paged items view model
// against appending the same pages with ItemCrudModel::appendItems to the same stack, directly and
// from one queued call per page through the main loop.
#include "ZrExpandedStateStorage.h"
#include "ZrItemTableView.h"
#include "ZrModernGridsColumnModelDecorator.h"
#include "ZrModernGridsItemCrudModel.h"
#include "ZrModernGridsStandardTableItemModel.h"
#include "ZrPagedItemsViewModel.h"
#include "ZrTreeView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSet>
#include <QStandardItemModel>

#include <memory>

namespace {

constexpr int kTopLevel = 220;
constexpr int kPerLevel = 9; // 220 parents of 9 of 9: 20,020, cut at 20,000
constexpr int kTreeItems = 20000;
constexpr int kKeys = 2000;
constexpr int kPagedItems = 20000;
constexpr int kPageSize = 100;

QApplication &application()
{
    static int argc = 1;
    static char name[] = "bench";
    static char *argv[] = {name, nullptr};
    static QApplication &app = [] () -> QApplication & {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return *new QApplication(argc, argv);
    }();
    return app;
}

// Three levels, keys "k<n>" in the display role; every tenth parent is expanded.
struct Tree
{
    Tree()
    {
        int count = 0;
        const auto add = [&](QStandardItem *parent) {
            auto *item = new QStandardItem(QString("k%1").arg(count++));
            parent->appendRow(item);
            return item;
        };
        for (int top = 0; top < kTopLevel && count < kTreeItems; ++top) {
            QStandardItem *first = add(model.invisibleRootItem());
            for (int second = 0; second < kPerLevel && count < kTreeItems; ++second) {
                QStandardItem *middle = add(first);
                for (int third = 0; third < kPerLevel && count < kTreeItems; ++third)
                    add(middle);
            }
        }
        for (int key = 0; key < kKeys * 10 && keys.size() < kKeys; key += 10)
            keys.insert(QString("k%1").arg(key));
        view.setModel(&model);
        for (const QString &key : keys)
            text += key + ZrExpandedStateStorage::expandedStateSeparator;
    }

    QStandardItemModel model;
    ZrTreeView view;
    QSet<QString> keys;
    QString text;
};

void RestoreOurs(benchmark::State &state)
{
    application();
    Tree tree;
    ZrExpandedStateStorage storage;
    storage.setModelAndView(&tree.model, &tree.view, Qt::DisplayRole);
    storage.loadExpandedState(tree.text);
    for (auto _ : state) {
        state.PauseTiming();
        tree.view.collapseAll();
        state.ResumeTiming();
        storage.restoreExpandedStateIntoView();
    }
}

void visit(QTreeView &view, const QAbstractItemModel &model, const QSet<QString> &keys, const QModelIndex &parent)
{
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        if (keys.contains(index.data().toString()))
            view.expand(index);
        else
            view.collapse(index);
        visit(view, model, keys, index);
    }
}

void RestoreReference(benchmark::State &state)
{
    application();
    Tree tree;
    for (auto _ : state) {
        state.PauseTiming();
        tree.view.collapseAll();
        state.ResumeTiming();
        visit(tree.view, tree.model, tree.keys, QModelIndex());
    }
}

const QList<QVariant> &pagedItems()
{
    static const QList<QVariant> items = [] {
        QList<QVariant> result;
        for (int i = 0; i < kPagedItems; ++i)
            result << QString("item %1").arg(i);
        return result;
    }();
    return items;
}

// Answers at once; the answer still reaches the view through the main loop.
class ImmediateSource : public ZrPagedItemsViewModel::Collection
{
public:
    ZrTask<QList<QVariant>> fetchPage(const std::optional<ZrCollectionPage> &page, const QVariant &,
                                      const QVariant &) override
    {
        ZrTask<QList<QVariant>> task;
        task.setValue(pagedItems().mid(int(page->first), int(page->last - page->first + 1)));
        return task;
    }
};

struct Stack
{
    Stack()
    {
        columns.setSourceModel(&store);
        view.setModel(&columns);
    }
    ZrModernGrids::StandardTableItemModel store;
    ZrModernGrids::ColumnModelDecorator columns {3};
    ZrItemTableView view;
};

// The first layout of a view and the first turns of the main loop initialise fonts and the loop's
// sources once per process; a load before timing keeps that out of whichever benchmark runs first.
void warmUp()
{
    static const bool warm = [] {
        Stack stack;
        ZrModernGrids::ItemCrudModel(&stack.columns, Qt::UserRole).appendItems(pagedItems().mid(0, kPageSize));
        QObject receiver;
        bool ran = false;
        QMetaObject::invokeMethod(&receiver, [&ran] { ran = true; }, Qt::QueuedConnection);
        while (!ran)
            QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return true;
    }();
    Q_UNUSED(warm);
}

void PagedOurs(benchmark::State &state)
{
    application();
    warmUp();
    for (auto _ : state) {
        state.PauseTiming();
        auto stack = std::make_unique<Stack>();
        ZrPagedItemsViewModel paged(&stack->view, std::make_shared<ImmediateSource>(), kPageSize, nullptr);
        state.ResumeTiming();
        while (paged.moreDataAvailable(QModelIndex())) {
            paged.fetchMoreData(QModelIndex());
            while (!paged.moreDataAvailable(QModelIndex()) && stack->store.rowCount() < kPagedItems)
                QCoreApplication::processEvents();
            if (stack->store.rowCount() >= kPagedItems)
                break;
        }
        state.PauseTiming();
        benchmark::DoNotOptimize(stack->store.rowCount());
        stack.reset();
        state.ResumeTiming();
    }
}

void PagedReference(benchmark::State &state)
{
    application();
    warmUp();
    for (auto _ : state) {
        state.PauseTiming();
        auto stack = std::make_unique<Stack>();
        state.ResumeTiming();
        ZrModernGrids::ItemCrudModel crud(&stack->columns, Qt::UserRole);
        for (int first = 0; first < kPagedItems; first += kPageSize)
            crud.appendItems(pagedItems().mid(first, kPageSize));
        state.PauseTiming();
        benchmark::DoNotOptimize(stack->store.rowCount());
        stack.reset();
        state.ResumeTiming();
    }
}

// The paged model applies every page on the GUI thread through the main loop, as a page from
// another thread must be; this reference appends each page from a queued call in the same loop.
void PagedThroughLoopReference(benchmark::State &state)
{
    application();
    warmUp();
    for (auto _ : state) {
        state.PauseTiming();
        auto stack = std::make_unique<Stack>();
        state.ResumeTiming();
        ZrModernGrids::ItemCrudModel crud(&stack->columns, Qt::UserRole);
        QObject receiver;
        for (int first = 0; first < kPagedItems; first += kPageSize) {
            QMetaObject::invokeMethod(
                &receiver, [&crud, first] { crud.appendItems(pagedItems().mid(first, kPageSize)); },
                Qt::QueuedConnection);
            while (stack->store.rowCount() < first + kPageSize)
                QCoreApplication::processEvents();
        }
        state.PauseTiming();
        benchmark::DoNotOptimize(stack->store.rowCount());
        stack.reset();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(RestoreOurs)->Name("ItemViewsExpandedRestore/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(RestoreReference)->Name("ItemViewsExpandedRestore/reference")->Unit(benchmark::kMillisecond);
BENCHMARK(PagedOurs)->Name("ItemViewsPagedLoad/ours")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PagedReference)->Name("ItemViewsPagedLoad/reference")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PagedThroughLoopReference)
    ->Name("ItemViewsPagedLoad/reference-through-loop")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
