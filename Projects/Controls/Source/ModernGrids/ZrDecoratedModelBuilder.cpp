/*
 * Grows a chain of proxies from the source model upwards: each step creates a decorator, sets the
 * current top as its source and makes it the new top. Unlike ZrColumnModelBuilder it acts at once,
 * so the order of the calls is the order of the layers, and a later step sees the values an
 * earlier one produced. build closes the chain with the recorded sort/filter proxy or an identity
 * proxy. Decorators created here get m_parent as their parent; proxies passed in keep the one they
 * have.
 */
#include "ZrDecoratedModelBuilder.h"

#include "ZrModernGridsAlternateRowShadingModelDecorator.h"
#include "ZrModernGridsCachedDataModelDecorator.h"
#include "ZrModernGridsCheckboxMultiMarkModelDecorator.h"
#include "ZrModernGridsDataModelDecorator.h"
#include "ZrModernGridsFetchmoreModelDecorator.h"
#include "ZrModernGridsHeaderDataModelDecorator.h"
#include "ZrModernGridsIdentityProxyModel.h"
#include "ZrModernGridsSetDataModelDecorator.h"
#include "ZrModernGridsSortModelDecorator.h"

#include <QSortFilterProxyModel>

using namespace ZrModernGrids;

// The model is both the bottom of the chain and the QObject parent, so the decorators are deleted
// together with it.
ZrDecoratedModelBuilder::ZrDecoratedModelBuilder(QAbstractItemModel *model)
    : m_parent(model), m_current(model), m_sortFilterProxy(nullptr)
{
}

// A null proxy is allowed and makes build end with an identity proxy; a later withSortAndFilter
// replaces the one given here.
ZrDecoratedModelBuilder::ZrDecoratedModelBuilder(QAbstractItemModel *model, QSortFilterProxyModel *proxy, QObject *parent)
    : m_parent(parent), m_current(model), m_sortFilterProxy(proxy)
{
}

ZrDecoratedModelBuilder &ZrDecoratedModelBuilder::withAlternateRowShading(const QColor &first, const QColor &second)
{
    return embeddNewModel(new AlternateRowShadingModelDecorator(first, second, m_parent));
}

// Only the answers of the layers already stacked are cached; steps added after this one run again
// on each read.
ZrDecoratedModelBuilder &ZrDecoratedModelBuilder::withCache()
{
    return embeddNewModel(new CachedDataModelDecorator(m_parent));
}

ZrDecoratedModelBuilder &ZrDecoratedModelBuilder::withCheckboxMultiMark(
    std::function<void(const QModelIndex &, Qt::CheckState)> setter, std::function<bool(const QModelIndex &)> getter)
{
    return embeddNewModel(new CheckboxMultiMarkModelDecorator(std::move(setter), std::move(getter), m_parent));
}

ZrDecoratedModelBuilder &ZrDecoratedModelBuilder::withData(int role, std::function<QVariant(const QModelIndex &, int)> data)
{
    return embeddNewModel(new RoleBasedDataModelDecorator(role, DataFunction(std::move(data)), m_parent));
}

ZrDecoratedModelBuilder &ZrDecoratedModelBuilder::withData(
    int role, std::function<QVariant(const QModelIndex &, int, const Fallback &)> data)
{
    return embeddNewModel(new RoleBasedDataModelDecorator(role, DataWithValueFallbackFunction(std::move(data)), m_parent));
}

ZrDecoratedModelBuilder &ZrDecoratedModelBuilder::withData(std::function<QVariant(const QModelIndex &, int)> data)
{
    return embeddNewModel(new DataModelDecorator(DataFunction(std::move(data)), m_parent));
}

// The function is asked for any role, so it has to return the fallback's value for those it leaves
// alone.
ZrDecoratedModelBuilder &ZrDecoratedModelBuilder::withData(
    std::function<QVariant(const QModelIndex &, int, const Fallback &)> data)
{
    return embeddNewModel(new DataModelDecorator(DataWithValueFallbackFunction(std::move(data)), m_parent));
}

ZrDecoratedModelBuilder &ZrDecoratedModelBuilder::withFetchMore(std::function<bool(const QModelIndex &)> canFetchMore,
                                                                std::function<void(const QModelIndex &)> fetchMore)
{
    return embeddNewModel(new FetchmoreModelDecorator(std::move(canFetchMore), std::move(fetchMore), m_parent));
}

ZrDecoratedModelBuilder &ZrDecoratedModelBuilder::withHorizontalHeaderData(std::function<QVariant(int, int)> header)
{
    return embeddNewModel(new HeaderDataModelDecorator(Qt::Horizontal, HeaderFunction(std::move(header)), m_parent));
}

ZrDecoratedModelBuilder &ZrDecoratedModelBuilder::withVerticalHeaderData(std::function<QVariant(int, int)> header)
{
    return embeddNewModel(new HeaderDataModelDecorator(Qt::Vertical, HeaderFunction(std::move(header)), m_parent));
}

ZrDecoratedModelBuilder &ZrDecoratedModelBuilder::withSetData(
    int role, std::function<bool(const QModelIndex &, const QVariant &)> setData)
{
    return embeddNewModel(new RoleBasedSetDataModelDecorator(role, SetDataFunction(std::move(setData)), m_parent));
}

ZrDecoratedModelBuilder &ZrDecoratedModelBuilder::withSort(std::function<void(int, Qt::SortOrder)> sort)
{
    return embeddNewModel(new SortModelDecorator(SortFunction(std::move(sort)), m_parent));
}

// The proxy must not be null, since its source is set at once; a source it had before is replaced.
ZrDecoratedModelBuilder &ZrDecoratedModelBuilder::withProxy(QAbstractProxyModel *proxy)
{
    return embeddNewModel(proxy);
}

// Steps called after this one still end up below the proxy, because its source is set only in
// build: withSortAndFilter(p).withCache() gives model, cache, p.
ZrDecoratedModelBuilder &ZrDecoratedModelBuilder::withSortAndFilter(QSortFilterProxyModel *proxy)
{
    m_sortFilterProxy = proxy;
    return *this;
}

QAbstractProxyModel *ZrDecoratedModelBuilder::build()
{
    if (m_sortFilterProxy) {
        m_sortFilterProxy->setSourceModel(m_current);
        return m_sortFilterProxy;
    }
    // The identity proxy gives the caller a QAbstractProxyModel even when no step was called.
    // m_current stays as it is, so a second build makes another identity proxy over the same
    // chain.
    auto *top = new IdentityProxyModel(m_parent);
    top->setSourceModel(m_current);
    return top;
}

ZrDecoratedModelBuilder &ZrDecoratedModelBuilder::embeddNewModel(QAbstractProxyModel *proxy)
{
    proxy->setSourceModel(m_current);
    // Moved up only after the source is set; the other way round the proxy would become its own
    // source.
    m_current = proxy;
    return *this;
}
