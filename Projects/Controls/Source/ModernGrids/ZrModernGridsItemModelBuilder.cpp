/*
 * Builds a stack of proxy models over a source of items, in two stages. ItemModelBuilder puts a
 * fixed set of columns on the source, either plain or with a model stack of its own for each
 * column, and hands the result to ItemModelCustomizationBuilder. There, the steps that decorate
 * the model pass through embeddNewModel, which moves m_model up one layer, so the order of calls
 * is the order of layers from the inside out. A sort and filter proxy is only remembered until
 * build, which connects it, or else a default outer layer, to whatever m_model is by then.
 */
#include "ZrModernGridsItemModelBuilder.h"

#include "ZrModernGridsAlternateRowShadingModelDecorator.h"
#include "ZrModernGridsCachedDataModelDecorator.h"
#include "ZrModernGridsColumnDispatchModelDecorator.h"
#include "ZrModernGridsColumnModelDecorator.h"
#include "ZrModernGridsDataModelDecorator.h"
#include "ZrModernGridsFetchmoreModelDecorator.h"
#include "ZrModernGridsHeaderDataModelDecorator.h"
#include "ZrModernGridsLocaleAwareSortFilterProxyModel.h"
#include "ZrModernGridsMatchRowsOnSameLevelModelDecorator.h"
#include "ZrModernGridsObservableSortFilterProxyModelExtension.h"
#include "ZrModernGridsSetDataModelDecorator.h"
#include "ZrModernGridsSkipForwardingInvalidItemsDelegate.h"
#include "ZrModernGridsSortModelDecorator.h"
#include "ZrModernGridsStandardTableItemModel.h"
#include "ZrModernGridsStandardTreeItemModel.h"

using namespace ZrModernGrids;

ItemModelCustomizationBuilder::ItemModelCustomizationBuilder(QAbstractItemModel *model, int itemRole, QObject *parent)
    : m_itemRole(itemRole), m_parent(parent), m_model(model)
{
}

// Takes Qt::UserRole as the item role, the same default that the table factories use when no role
// is given.
ItemModelCustomizationBuilder::ItemModelCustomizationBuilder(QAbstractItemModel *model, QObject *parent)
    : ItemModelCustomizationBuilder(model, Qt::UserRole, parent)
{
}

// The proxy reads from the current top and then becomes the top itself, so a later step sees the
// output of the earlier ones. With withCache() followed by withData(), a request reaches the data
// decorator first and the cache below it second. The source has to be set before m_model is
// overwritten, or the proxy would become its own source.
ItemModelCustomizationBuilder &ItemModelCustomizationBuilder::embeddNewModel(QAbstractProxyModel *proxy)
{
    proxy->setSourceModel(m_model);
    m_model = proxy;
    return *this;
}

ItemModelCustomizationBuilder &ItemModelCustomizationBuilder::withData(int role,
                                                                       std::function<QVariant(const QModelIndex &)> data)
{
    // The decorator is registered for one role, so the role it passes on is dropped and the
    // caller's function needs only the index.
    const DataFunction wrapped = [data = std::move(data)](const QModelIndex &index, int) { return data(index); };
    return embeddNewModel(new RoleBasedDataModelDecorator(role, QSet<int> {m_itemRole}, wrapped, m_parent));
}

ItemModelCustomizationBuilder &ItemModelCustomizationBuilder::withData(
    int role, std::function<QVariant(const QModelIndex &, const SourceData &)> data)
{
    // As in the overload above, but the function also receives a way to ask for other roles, which
    // is passed through untouched. Naming the wrapper's type selects the decorator's constructor
    // that supplies this fallback.
    const DataWithRoleFallbackFunction wrapped
        = [data = std::move(data)](const QModelIndex &index, int, const RoleFallback &source) {
              return data(index, source);
          };
    return embeddNewModel(new RoleBasedDataModelDecorator(role, QSet<int> {m_itemRole}, wrapped, m_parent));
}

ItemModelCustomizationBuilder &ItemModelCustomizationBuilder::withData(std::function<QVariant(const QModelIndex &, int)> data)
{
    // Without a fixed role the function is given the role with each request and has to tell the
    // roles apart itself.
    return embeddNewModel(new DataModelDecorator(QSet<int> {m_itemRole}, DataFunction(std::move(data)), m_parent));
}

ItemModelCustomizationBuilder &ItemModelCustomizationBuilder::withData(
    std::function<QVariant(const QModelIndex &, int, const SourceData &)> data)
{
    // The explicit conversion keeps this call apart from the DataFunction form of the same
    // decorator.
    return embeddNewModel(
        new DataModelDecorator(QSet<int> {m_itemRole}, DataWithRoleFallbackFunction(std::move(data)), m_parent));
}

ItemModelCustomizationBuilder &ItemModelCustomizationBuilder::withSetData(
    int role, std::function<bool(const QModelIndex &, const QVariant &)> setData)
{
    return embeddNewModel(new RoleBasedSetDataModelDecorator(role, SetDataFunction(std::move(setData)), m_parent));
}

ItemModelCustomizationBuilder &ItemModelCustomizationBuilder::withSetDataUsingModel(
    int role, std::function<bool(const QModelIndex &, const QVariant &, QAbstractItemModel *)> setData)
{
    // SetDataWithModelFunction selects the form of the decorator whose function also takes a
    // model, where withSetData uses the plain SetDataFunction.
    return embeddNewModel(
        new RoleBasedSetDataModelDecorator(role, SetDataWithModelFunction(std::move(setData)), m_parent));
}

ItemModelCustomizationBuilder &ItemModelCustomizationBuilder::withHorizontalHeaderData(int role,
                                                                                       std::function<QVariant(int)> header)
{
    // The role is fixed in the decorator, so only the section reaches the caller's function. With
    // role Qt::DisplayRole and section 2 it is called as header(2).
    const HeaderFunction wrapped = [header = std::move(header)](int section, int) { return header(section); };
    return embeddNewModel(new RoleBasedHeaderDataModelDecorator(role, Qt::Horizontal, wrapped, m_parent));
}

ItemModelCustomizationBuilder &ItemModelCustomizationBuilder::withHorizontalHeaderData(
    std::function<QVariant(int, int)> header)
{
    // Here both section and role are left to the caller's function, in that order; both are int,
    // so swapped parameters would still compile.
    return embeddNewModel(new HeaderDataModelDecorator(Qt::Horizontal, HeaderFunction(std::move(header)), m_parent));
}

ItemModelCustomizationBuilder &ItemModelCustomizationBuilder::withVerticalHeaderData(int role,
                                                                                     std::function<QVariant(int)> header)
{
    // Same adapter as for the horizontal header; only the orientation given to the decorator
    // differs, and here the section is a row.
    const HeaderFunction wrapped = [header = std::move(header)](int section, int) { return header(section); };
    return embeddNewModel(new RoleBasedHeaderDataModelDecorator(role, Qt::Vertical, wrapped, m_parent));
}

ItemModelCustomizationBuilder &ItemModelCustomizationBuilder::withVerticalHeaderData(
    std::function<QVariant(int, int)> header)
{
    return embeddNewModel(new HeaderDataModelDecorator(Qt::Vertical, HeaderFunction(std::move(header)), m_parent));
}

ItemModelCustomizationBuilder &ItemModelCustomizationBuilder::withSort(std::function<void(int, Qt::SortOrder)> sort)
{
    // SortModelDecorator takes two kinds of function, and the conversion to SortFunction picks the
    // one without a model argument.
    return embeddNewModel(new SortModelDecorator(SortFunction(std::move(sort)), m_parent));
}

ItemModelCustomizationBuilder &ItemModelCustomizationBuilder::withSortUsingModel(
    std::function<void(int, Qt::SortOrder, QAbstractItemModel *)> sort)
{
    return embeddNewModel(new SortModelDecorator(SortWithModelFunction(std::move(sort)), m_parent));
}

ItemModelCustomizationBuilder &ItemModelCustomizationBuilder::withCustomRowCompare(
    std::function<bool(QVariant, QVariant)> compare, int role)
{
    // The parameter order is reversed here: the decorator takes the role first and the comparison
    // second.
    return embeddNewModel(new MatchRowsOnSameLevelModelDecorator(role, std::move(compare), m_parent));
}

ItemModelCustomizationBuilder &ItemModelCustomizationBuilder::withFetchMore(
    std::function<bool(const QModelIndex &)> canFetchMore, std::function<void(const QModelIndex &)> fetchMore)
{
    return embeddNewModel(new FetchmoreModelDecorator(std::move(canFetchMore), std::move(fetchMore), m_parent));
}

ItemModelCustomizationBuilder &ItemModelCustomizationBuilder::withCache()
{
    return embeddNewModel(new CachedDataModelDecorator(m_parent));
}

ItemModelCustomizationBuilder &ItemModelCustomizationBuilder::withAlternateRowShading(const QColor &even,
                                                                                      const QColor &odd)
{
    return embeddNewModel(new AlternateRowShadingModelDecorator(even, odd, m_parent));
}

// Takes a proxy made by the caller and replaces its source model. Its parent object is left as it
// is, so its lifetime remains a matter for whoever created it.
ItemModelCustomizationBuilder &ItemModelCustomizationBuilder::withProxy(QAbstractProxyModel *proxy)
{
    return embeddNewModel(proxy);
}

ItemModelCustomizationBuilder &ItemModelCustomizationBuilder::withSortAndFilter(QSortFilterProxyModel *proxy)
{
    // The proxy is not stacked here and m_model stays unchanged, so steps called later still go
    // underneath it. A second call replaces the remembered proxy, and only the last one is
    // connected at build. No extension is created for a proxy supplied this way.
    m_sortFilterProxy = proxy;
    return *this;
}

ItemModelCustomizationBuilder &ItemModelCustomizationBuilder::withSortAndFilter(int sortRole, const QLocale &locale)
{
    auto *proxy = new LocaleAwareSortFilterProxyModel(locale, m_parent);
    proxy->setSortRole(sortRole);
    m_sortFilterProxy = proxy;
    // The extension is made for this proxy only. It is what both withActionOnSortAndFilter forms
    // connect to, so this overload has to be called before them.
    m_extension = new ObservableSortFilterProxyModelExtension(proxy, proxy);
    return *this;
}

ItemModelCustomizationBuilder &ItemModelCustomizationBuilder::withActionOnSortAndFilter(const char *signal,
                                                                                        const QObject *receiver,
                                                                                        const char *method)
{
    // The extension is the sender here. The signal and method are strings as made by the SIGNAL
    // and SLOT macros, so a mismatch shows up at run time and not when compiling.
    QObject::connect(m_extension, signal, receiver, method);
    return *this;
}

ItemModelCustomizationBuilder &ItemModelCustomizationBuilder::withActionOnSortAndFilter(const QObject *sender,
                                                                                        const char *signal,
                                                                                        const char *method)
{
    // The opposite direction: the extension receives, and method names one of its own slots or
    // signals.
    QObject::connect(sender, signal, m_extension, method);
    return *this;
}

bool ItemModelCustomizationBuilder::isSortFilterProxyConfigured() const
{
    return m_sortFilterProxy != nullptr;
}

QAbstractProxyModel *ItemModelCustomizationBuilder::build()
{
    return buildRaw();
}

QAbstractProxyModel *ItemModelCustomizationBuilder::buildRaw()
{
    if (m_sortFilterProxy) {
        // The source is set only now, so the proxy covers every layer added before build. The
        // calls withCache(), withSortAndFilter(...), withData(...) give, from the outside in, sort
        // proxy, data decorator, cache.
        m_sortFilterProxy->setSourceModel(m_model);
        return m_sortFilterProxy;
    }
    // Without a sort and filter proxy this layer goes on the outside instead. It is created anew
    // by each build and m_model is not moved up to it, so two builds give two outer models over
    // the same stack.
    auto *outer = new SkipForwardingInvalidItemsDelegate(m_itemRole, m_parent);
    outer->setSourceModel(m_model);
    return outer;
}

ItemModelBundleWithComponents ItemModelCustomizationBuilder::buildWithComponents()
{
    // With a sort and filter proxy configured, model and sortFilterProxy point to the same object;
    // without one, sortFilterProxy is null.
    QAbstractProxyModel *model = build();
    return {model, m_sortFilterProxy, m_extension};
}

// The source doubles as the parent object, so the layers created later are deleted together with
// it.
ItemModelBuilder::ItemModelBuilder(QAbstractItemModel *source, int itemRole)
    : m_parent(source), m_itemRole(itemRole), m_source(source)
{
}

ItemModelBuilder ItemModelBuilder::ATableModel(const QList<QVariant> &items, int itemRole, QObject *parent)
{
    // The role goes to both the table model and the builder, as the later layers must look for
    // items under the role the table stores them in.
    return ItemModelBuilder(new StandardTableItemModel(items, itemRole, parent), itemRole);
}

ItemModelBuilder ItemModelBuilder::ATableModel(const QList<QVariant> &items, QObject *parent)
{
    return ATableModel(items, Qt::UserRole, parent);
}

ItemModelBuilder ItemModelBuilder::ATableModel(int itemRole, QObject *parent)
{
    return ATableModel(QList<QVariant>(), itemRole, parent);
}

ItemModelBuilder ItemModelBuilder::ATableModel(QObject *parent)
{
    return ATableModel(QList<QVariant>(), Qt::UserRole, parent);
}

ItemModelBuilder ItemModelBuilder::ATreeModel(QObject *parent)
{
    // The tree model takes no item role, so the builder is fixed to Qt::UserRole.
    return ItemModelBuilder(new StandardTreeItemModel(parent), Qt::UserRole);
}

// Gives each column its own model stack, all of them resting on one shared column model. The
// dispatcher also has that column model as its source and receives the stacks in list order, so
// position 0 in the list serves column 0.
ItemModelCustomizationBuilder ItemModelBuilder::withColumns(const QList<std::shared_ptr<Model>> &columns) const
{
    auto *columnModel = new ColumnModelDecorator(columns.size(), m_parent);
    // Connected before the loop, so that each column builds on a model that already has its rows
    // and columns.
    columnModel->setSourceModel(m_source);
    QList<QAbstractItemModel *> columnStacks;
    for (int column = 0; column < columns.size(); ++column)
        columnStacks.append(columns.at(column)->model(column, columnModel));
    auto *dispatch = new ColumnDispatchModelDecorator(columnStacks, m_parent);
    dispatch->setSourceModel(columnModel);
    return ItemModelCustomizationBuilder(dispatch, m_itemRole, m_parent);
}

ItemModelCustomizationBuilder ItemModelBuilder::withColumn(const std::shared_ptr<Model> &column) const
{
    // A one-element list, so the single column is number 0 and still goes through a dispatcher.
    return withColumns(QList<std::shared_ptr<Model>> {column});
}

ItemModelCustomizationBuilder ItemModelBuilder::withColumns(int count) const
{
    // Only a column count is given, so no dispatcher is needed and cell contents are left to the
    // customization steps.
    auto *columnModel = new ColumnModelDecorator(count, m_parent);
    columnModel->setSourceModel(m_source);
    return ItemModelCustomizationBuilder(columnModel, m_itemRole, m_parent);
}
