// The grid models against plain Qt models doing the same work: reading every cell of 100,000
// items in 10 columns through a stack built by ItemModelBuilder (three specs per column, the
// invalid-item delegate on top) against a flat table model computing the same texts, uncached
// and on the second pass of a cached stack; inserting 1,000 rows into a fully visited cached
// stack against the same stack without cache; sorting 100,000 strings with the locale-aware
// proxy against a sort proxy comparing with one QCollator of the same locale; reading every cell
// of 100,000 items in 5 columns of an observable list's model against the same specs over an
// item store, and appending 100,000 items one at a time to an observed list against appending
// them through the CRUD model to the store's stack.
#include "../Projects/Controls/Tests/ModernGrids/ZrObservableTestList.h"
#include "ZrModernGridsDataSpecs.h"
#include "ZrModernGridsHeaderSpecs.h"
#include "ZrModernGridsItemCrudModel.h"
#include "ZrModernGridsItemModelBuilder.h"
#include "ZrModernGridsLocaleAwareSortFilterProxyModel.h"
#include "ZrModernGridsStandardTableItemModel.h"
#include "ZrObservableListModelBuilder.h"

#include <benchmark/benchmark.h>

#include <QAbstractProxyModel>
#include <QAbstractTableModel>
#include <QCollator>
#include <QCoreApplication>
#include <QStringListModel>

#include <memory>

using namespace ZrModernGrids;

namespace {

constexpr int kRows = 100000;
constexpr int kColumns = 10;
constexpr int kInserted = 1000;

const QLocale kGerman(QLocale::German, QLocale::Germany);

// Locale-aware sorting collates by the default locale: German on both sides. The application
// lives until the process ends: destroyed at exit, after the collators' thread storage, it
// printed a warning below the ratios.
QCoreApplication &application()
{
    static int argc = 1;
    static char name[] = "bench";
    static char *argv[] = {name, nullptr};
    static QCoreApplication &app = *new QCoreApplication(argc, argv);
    static const bool german = [] {
        QLocale::setDefault(kGerman);
        return true;
    }();
    Q_UNUSED(german);
    return app;
}

const QList<QVariant> &items()
{
    static const QList<QVariant> values = [] {
        QList<QVariant> result;
        for (int row = 0; row < kRows; ++row)
            result.append(QString("item %1").arg((row * 7919) % kRows));
        return result;
    }();
    return values;
}

// The text of a cell, the same on both sides.
QVariant cellText(int column, const QVariant &item)
{
    return column % 2 ? item.toString().toUpper() : item.toString();
}

// The reference: a flat table computing the texts from the same items.
class FlatModel : public QAbstractTableModel
{
public:
    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : m_items.size(); }
    int columnCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : kColumns; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return QVariant();
        const QVariant &item = m_items.at(index.row());
        switch (role) {
        case Qt::DisplayRole:
            return cellText(index.column(), item);
        case Qt::TextAlignmentRole:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        case Qt::UserRole:
            return item;
        default:
            return QVariant();
        }
    }

private:
    QList<QVariant> m_items = items();
};

// Owns the store (and with it the stack) built over the items.
struct Stack
{
    explicit Stack(bool cached)
    {
        QList<std::shared_ptr<Model>> columns;
        for (int column = 0; column < kColumns; ++column)
            columns.append(Column({Header(QString("Column %1").arg(column)),
                                   Data([column](const QVariant &item) { return cellText(column, item); }),
                                   RightAligned()}));
        auto stage = ItemModelBuilder(store.get(), Qt::UserRole).withColumns(columns);
        if (cached)
            stage.withCache();
        model = stage.build();
    }

    std::unique_ptr<StandardTableItemModel> store = std::make_unique<StandardTableItemModel>(items());
    QAbstractProxyModel *model = nullptr;
};

void readAll(const QAbstractItemModel &model)
{
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column)
            benchmark::DoNotOptimize(model.data(model.index(row, column), Qt::DisplayRole));
    }
}

void DataOurs(benchmark::State &state)
{
    application();
    Stack stack(false);
    for (auto _ : state)
        readAll(*stack.model);
}

void DataReference(benchmark::State &state)
{
    application();
    FlatModel flat;
    for (auto _ : state)
        readAll(flat);
}

void CachedDataOurs(benchmark::State &state)
{
    application();
    Stack stack(true);
    readAll(*stack.model);
    for (auto _ : state)
        readAll(*stack.model);
}

void insertRows(benchmark::State &state, bool cached)
{
    application();
    QList<QVariant> inserted;
    for (int row = 0; row < kInserted; ++row)
        inserted.append(QString("inserted %1").arg(row));
    for (auto _ : state) {
        state.PauseTiming();
        auto stack = std::make_unique<Stack>(cached);
        readAll(*stack->model);
        state.ResumeTiming();
        ItemCrudModel(stack->model, Qt::UserRole).insertItems(kRows / 2, inserted);
        state.PauseTiming();
        stack.reset();
        state.ResumeTiming();
    }
}

void InsertOurs(benchmark::State &state)
{
    insertRows(state, true);
}

void InsertReference(benchmark::State &state)
{
    insertRows(state, false);
}

// A sort proxy comparing display texts with one collator.
class CollatorSortProxy : public QSortFilterProxyModel
{
public:
    explicit CollatorSortProxy(const QLocale &locale)
        : m_collator(locale)
    {
        m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    }

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override
    {
        return m_collator.compare(left.data().toString(), right.data().toString()) < 0;
    }

private:
    QCollator m_collator;
};

QStringListModel &strings()
{
    static QStringListModel model;
    if (model.rowCount() == 0) {
        QStringList texts;
        for (const QVariant &item : items())
            texts.append(item.toString() + (texts.size() % 3 ? " Straße" : " strasse"));
        model.setStringList(texts);
    }
    return model;
}

void SortOurs(benchmark::State &state)
{
    application();
    for (auto _ : state) {
        LocaleAwareSortFilterProxyModel proxy(kGerman, nullptr);
        proxy.setSourceModel(&strings());
        proxy.sort(0);
        benchmark::DoNotOptimize(proxy.index(0, 0));
    }
}

void SortReference(benchmark::State &state)
{
    application();
    for (auto _ : state) {
        CollatorSortProxy proxy(kGerman);
        proxy.setSourceModel(&strings());
        proxy.sort(0);
        benchmark::DoNotOptimize(proxy.index(0, 0));
    }
}

constexpr int kListColumns = 5;

QList<std::shared_ptr<Model>> listColumns()
{
    QList<std::shared_ptr<Model>> columns;
    for (int column = 0; column < kListColumns; ++column)
        columns.append(Column({Header(QString("Column %1").arg(column)),
                               Data([column](const QVariant &item) { return cellText(column, item); })}));
    return columns;
}

void readAll(const QAbstractItemModel &model, int columns)
{
    const int rows = model.rowCount();
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column)
            benchmark::DoNotOptimize(model.data(model.index(row, column), Qt::DisplayRole));
    }
}

// The grid over an observed list, owned by its parent.
struct ListStack
{
    explicit ListStack(const QList<QVariant> &values)
        : list(values)
    {
        model = ZrObservableListModelBuilder::AModelFor(list.proxy(), &owner).withColumns(listColumns()).build();
    }

    ZrObservableTestList<QVariant> list;
    QObject owner;
    QAbstractItemModel *model = nullptr;
};

// The same columns over an item store.
struct StoreStack
{
    explicit StoreStack(const QList<QVariant> &values)
        : store(std::make_unique<StandardTableItemModel>(values))
    {
        model = ItemModelBuilder(store.get(), Qt::UserRole).withColumns(listColumns()).build();
    }

    std::unique_ptr<StandardTableItemModel> store;
    QAbstractProxyModel *model = nullptr;
};

void ListDataOurs(benchmark::State &state)
{
    application();
    ListStack stack(items());
    for (auto _ : state)
        readAll(*stack.model, kListColumns);
}

void ListDataReference(benchmark::State &state)
{
    application();
    StoreStack stack(items());
    for (auto _ : state)
        readAll(*stack.model, kListColumns);
}

void ListAppendOurs(benchmark::State &state)
{
    application();
    for (auto _ : state) {
        state.PauseTiming();
        auto stack = std::make_unique<ListStack>(QList<QVariant>());
        state.ResumeTiming();
        for (const QVariant &item : items())
            stack->list.append(item);
        state.PauseTiming();
        benchmark::DoNotOptimize(stack->model->rowCount());
        stack.reset();
        state.ResumeTiming();
    }
}

void ListAppendReference(benchmark::State &state)
{
    application();
    for (auto _ : state) {
        state.PauseTiming();
        auto stack = std::make_unique<StoreStack>(QList<QVariant>());
        ItemCrudModel crud(stack->model, Qt::UserRole);
        state.ResumeTiming();
        for (const QVariant &item : items())
            crud.appendItem(item);
        state.PauseTiming();
        benchmark::DoNotOptimize(stack->model->rowCount());
        stack.reset();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(ListDataOurs)->Name("ModernGridsListData/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(ListDataReference)->Name("ModernGridsListData/reference")->Unit(benchmark::kMillisecond);
BENCHMARK(ListAppendOurs)->Name("ModernGridsListAppend/ours")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ListAppendReference)->Name("ModernGridsListAppend/reference")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(DataOurs)->Name("ModernGridsData/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(DataReference)->Name("ModernGridsData/reference")->Unit(benchmark::kMillisecond);
BENCHMARK(CachedDataOurs)->Name("ModernGridsCachedData/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(DataReference)->Name("ModernGridsCachedData/reference")->Unit(benchmark::kMillisecond);
BENCHMARK(InsertOurs)->Name("ModernGridsInsert/ours")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(InsertReference)->Name("ModernGridsInsert/reference-uncached")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SortOurs)->Name("ModernGridsSort/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(SortReference)->Name("ModernGridsSort/reference")->Unit(benchmark::kMillisecond);
