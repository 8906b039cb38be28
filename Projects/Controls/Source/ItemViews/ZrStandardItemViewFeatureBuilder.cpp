/*
 * Collects the features of a list or tree screen and turns them into live objects in build. The
 * with and without steps store settings and create no widget or view model. In build, the view,
 * tool bar and view models come first, because the feature blocks connect to them and add layers
 * to a local model builder. The finished model stack is then set on the view, and selection and
 * search are attached last since they need that stack. Repositories are held by shared pointer,
 * while the extra action, the conditions and the custom parent are plain pointers that must still
 * be valid when build runs.
 */
#include "ZrStandardItemViewFeatureBuilder.h"

#include "ZrControlledActionsViewModel.h"
#include "ZrFullAccessUserPermissions.h"
#include "ZrHeaderCaptionItemModel.h"
#include "ZrItemMoveUpDownViewModel.h"
#include "ZrItemReadViewModel.h"
#include "ZrItemTableView.h"
#include "ZrItemTreeView.h"
#include "ZrItemViewConditionsStandardViewModel.h"
#include "ZrItemViewToolbar.h"
#include "ZrPrependedAllItemModel.h"
#include "ZrRoleValueExistsFilterProxyModel.h"
#include "ZrSortIdBasedSortFilterProxyModel.h"
#include "ZrStandardActions.h"
#include "ZrUserPermissions.h"
#include "ZrWidgetInitializeDataExtension.h"

#include <QAbstractProxyModel>
#include <QLocale>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The reload action of a loading view model: triggered once after the parent's first show (the
// view's, without a parent).
ZrReloadAction *addReload(QWidget *parent, ZrItemView *itemView, ZrItemViewToolbar *toolbar)
{
    auto *reload = new ZrReloadAction(parent);
    auto *initializeData = new ZrWidgetInitializeDataExtension(parent ? parent : itemView);
    QObject::connect(initializeData, &ZrWidgetInitializeDataExtension::initializeRequired, reload,
                     &QAction::trigger);
    toolbar->addActionAtCenter(reload);
    return reload;
}

// Holds a screen's share of its source model.
class SourceModelShare : public QObject
{
public:
    SourceModelShare(std::shared_ptr<QAbstractItemModel> source, QObject *parent)
        : QObject(parent)
        , m_source(std::move(source))
    { }

private:
    // Released when Qt deletes this object along with its parent; nothing reads it.
    std::shared_ptr<QAbstractItemModel> m_source;
};

} // namespace

// The permissions start as a real object, so build can query them without a null check when
// withUserPermissions was not called.
ZrStandardItemViewFeatureBuilder::ZrStandardItemViewFeatureBuilder(
    bool tableKind, const std::shared_ptr<ZrSettingsStore> &store,
    const ZrModernGrids::ItemModelCustomizationBuilder &modelBuilder)
    : m_store(store)
    , m_tableKind(tableKind)
    , m_permissions(std::make_shared<ZrFullAccessUserPermissions>())
    , m_modelBuilder(modelBuilder)
{ }

// There is room for one extra action: a second call replaces the first.
ZrStandardItemViewFeatureBuilder ZrStandardItemViewFeatureBuilder::withAction(QAction *action)
{
    m_hasExtraAction = true;
    m_extraAction = action;
    return *this;
}

ZrStandardItemViewFeatureBuilder ZrStandardItemViewFeatureBuilder::withCreateReadUpdateDelete(
    const std::shared_ptr<ZrRepository<QVariant>> &repository, const EditFunction &editFunction)
{
    // The explicit template arguments pick the overload that wraps the repository as a variant
    // write repository. The read half is then set on the copy that call returned.
    return withCreateUpdateDelete<QVariant, std::shared_ptr<ZrRepository<QVariant>>>(repository,
                                                                                     editFunction)
        .withRead(repository);
}

ZrStandardItemViewFeatureBuilder ZrStandardItemViewFeatureBuilder::withCreateUpdateDelete(
    const std::shared_ptr<ZrVariantWriteRepository> &repository, const EditFunction &editFunction)
{
    // The mode is a set of bits that build tests one by one: 1 for add, 2 for edit and 4 for
    // delete, so 7 is all three. It is assigned, not combined, so the last of the write steps
    // called decides the mode.
    m_crudMode = 7;
    m_writeRepository = repository;
    m_editFunction = editFunction;
    return *this;
}

ZrStandardItemViewFeatureBuilder ZrStandardItemViewFeatureBuilder::withEdit(
    const std::shared_ptr<ZrWriteRepository<QVariant>> &repository,
    const EditFunction &editFunction)
{
    m_crudMode = 2;
    m_writeRepository = repository;
    m_editFunction = editFunction;
    return *this;
}

ZrStandardItemViewFeatureBuilder ZrStandardItemViewFeatureBuilder::withDelete(
    const std::shared_ptr<ZrRepository<QVariant>> &repository)
{
    m_crudMode = 4;
    m_writeRepository = repository;
    return *this;
}

ZrStandardItemViewFeatureBuilder ZrStandardItemViewFeatureBuilder::withRead(
    const std::shared_ptr<ZrReadRepository<QVariant>> &repository)
{
    m_readRepository = repository;
    return *this;
}

ZrStandardItemViewFeatureBuilder ZrStandardItemViewFeatureBuilder::withPagedRead(
    const std::shared_ptr<ZrPagedItemsViewModel::Collection> &collection,
    ZrItemViewConditionsStandardViewModel *conditions)
{
    // The conditions may be null; build then connects neither search nor sorting to the paged view
    // model.
    m_pagedCollection = collection;
    m_conditions = conditions;
    return withoutFiltering();
}

ZrStandardItemViewFeatureBuilder
ZrStandardItemViewFeatureBuilder::withSortIdSorting(const SortIdGetter &getter,
                                                    const SortIdSetter &setter, int role)
{
    m_sortIdRole = role;
    m_sortIdGetter = getter;
    m_sortIdSetter = setter;
    // The order comes from the sort ids, so the user must not re-sort by clicking a header.
    return withoutSorting();
}

ZrStandardItemViewFeatureBuilder
ZrStandardItemViewFeatureBuilder::withCustomFilteringUsingColumnsAsTarget(std::optional<int> role)
{
    m_filteringEnabled = false;
    // Has an effect only while in-memory filtering is off, because build tests that first and adds
    // one kind of search or the other.
    m_columnTargetedSearch = true;
    m_targetRole = role;
    return withoutFiltering();
}

ZrStandardItemViewFeatureBuilder ZrStandardItemViewFeatureBuilder::withCustomParentForModalChilds(
    ZrCustomParentForModalChilds *parent)
{
    m_customParent = parent;
    return *this;
}

ZrStandardItemViewFeatureBuilder ZrStandardItemViewFeatureBuilder::withFocusToolBar()
{
    m_focusToolBar = true;
    return *this;
}

ZrStandardItemViewFeatureBuilder
ZrStandardItemViewFeatureBuilder::withHeaderSettings(const QString &key)
{
    m_headerSettingsKey = key;
    return *this;
}

ZrStandardItemViewFeatureBuilder ZrStandardItemViewFeatureBuilder::withUserPermissions(
    const std::shared_ptr<ZrUserPermissions> &permissions)
{
    // Must not be null: build calls it without a check. The answers are taken once, at build, so a
    // later change of rights does not reach a finished screen.
    m_permissions = permissions;
    return *this;
}

ZrStandardItemViewFeatureBuilder ZrStandardItemViewFeatureBuilder::withoutFiltering()
{
    m_filteringEnabled = false;
    return *this;
}

ZrStandardItemViewFeatureBuilder ZrStandardItemViewFeatureBuilder::withoutSorting()
{
    m_sortingEnabled = false;
    return *this;
}

ZrItemView *ZrStandardItemViewFeatureBuilder::build(QWidget *parent)
{
    // The steps below wrap the stack of this screen only; the builder stays as it was.
    ZrModernGrids::ItemModelCustomizationBuilder modelBuilder = *m_modelBuilder;

    ZrItemView *itemView = m_tableKind
        ? static_cast<ZrItemView *>(new ZrItemTableView(m_store, parent))
        : new ZrItemTreeView(m_store, parent);
    if (!m_headerSettingsKey.isEmpty())
        itemView->setHeaderSettingKey(m_headerSettingsKey, false, false);
    itemView->setSortingEnabled(m_sortingEnabled);
    auto *toolbar = new ZrItemViewToolbar(itemView, parent);
    auto *controlledActions = new ZrControlledActionsViewModel(parent);

    if (m_readRepository) {
        auto *reader = new ZrItemReadViewModel(itemView, m_readRepository, parent);
        QObject::connect(addReload(parent, itemView, toolbar), &QAction::triggered, reader,
                         &ZrItemReadViewModel::load);
    }

    if (m_pagedCollection) {
        auto *paged = new ZrPagedItemsViewModel(itemView, m_pagedCollection, parent);
        QObject::connect(paged, &ZrPagedItemsViewModel::conditionsChanged, itemView,
                         &ZrItemView::reset);
        QObject::connect(addReload(parent, itemView, toolbar), &QAction::triggered, paged,
                         &ZrPagedItemsViewModel::load);
        // The conditions object is not owned here. The sort function below outlives build, so it
        // holds a weak pointer and does nothing once the object is gone.
        QPointer<ZrItemViewConditionsStandardViewModel> conditions = m_conditions;
        if (conditions) {
            QObject::connect(conditions, &ZrItemViewConditionsViewModel::sortChanged, paged,
                             &ZrPagedItemsViewModel::setSortAttributes);
            QObject::connect(conditions, &ZrItemViewConditionsViewModel::filterChanged, paged,
                             &ZrPagedItemsViewModel::setFilterAttributes);
            QObject::connect(toolbar, &ZrItemViewToolbar::searchTermChanged, conditions,
                             &ZrItemViewConditionsStandardViewModel::setSearchTerm);
            QObject::connect(toolbar, &ZrItemViewToolbar::searchTargetChanged, conditions,
                             &ZrItemViewConditionsStandardViewModel::setSearchTarget);
            // Sorting is handed to the conditions, whose sortChanged signal is connected to the
            // paged view model above, instead of reordering only the rows loaded so far.
            modelBuilder.withSortUsingModel(
                [conditions](int column, Qt::SortOrder order, QAbstractItemModel *model) {
                    if (conditions)
                        conditions->setSortOrder(column, order, model);
                });
        }
        // The fetch functions live in the model stack. Once the paged view model is deleted they
        // report no more data and request none.
        QPointer<ZrPagedItemsViewModel> pagedModel = paged;
        modelBuilder.withFetchMore(
            [pagedModel](const QModelIndex &index) {
                return pagedModel && pagedModel->moreDataAvailable(index);
            },
            // A request while one is out would append the pages in the order they arrive.
            [pagedModel](const QModelIndex &index) {
                if (pagedModel && pagedModel->moreDataAvailable(index))
                    pagedModel->fetchMoreData(index);
            });
    }

    const bool canEdit = m_permissions->canEdit();
    if (m_crudMode != 0) {
        auto *crud = new ZrItemCrudViewModel(itemView, m_writeRepository, m_editFunction, parent);
        crud->setCustomParentForModalChilds(m_customParent);
        // An action added to the view as well as the tool bar can also be reached by its shortcut
        // from the view.
        auto place = [&](QAction *action) {
            toolbar->addActionAtCenter(action);
            itemView->addAction(action);
        };
        if (m_crudMode & 1) {
            auto *add = new ZrAddAction(parent);
            QObject::connect(add, &QAction::triggered, crud, &ZrItemCrudViewModel::add);
            place(add);
            controlledActions->addAction(add)
                .forAnySelectedItems()
                .withConstCondition(m_permissions->canAdd())
                .build();
        }
        if (m_crudMode & 2) {
            auto *edit = new ZrEditAction(parent);
            // Activating an item goes through the action, not straight to the view model, so a
            // missing permission or an unsuitable selection blocks it too.
            QObject::connect(itemView, &ZrItemView::activated, edit, &ZrAction::triggerIfEnabled);
            QObject::connect(edit, &QAction::triggered, crud, &ZrItemCrudViewModel::edit);
            place(edit);
            controlledActions->addAction(edit)
                .forOneSelectedItem()
                .withConstCondition(canEdit)
                .build();
        }
        if (m_crudMode & 4) {
            auto *remove = new ZrDeleteAction(parent);
            QObject::connect(remove, &QAction::triggered, crud, &ZrItemCrudViewModel::remove);
            place(remove);
            controlledActions->addAction(remove)
                .forAtLeastOneSelectedItem()
                .withConstCondition(m_permissions->canRemove())
                .build();
        }
    }

    // The extra action is not registered with the controlled actions, so its enabled state stays
    // with the caller.
    if (m_hasExtraAction) {
        toolbar->addActionAtCenter(m_extraAction);
        itemView->addAction(m_extraAction);
    }

    if (m_sortIdRole) {
        const int role = *m_sortIdRole;
        auto *sortIdProxy = new ZrSortIdBasedSortFilterProxyModel(role, QLocale::system(), parent);
        // The proxy has no source yet, but it remembers column and order and applies them when one
        // is set. Column 0 only selects the indexes passed to lessThan; the values compared come
        // from the role.
        sortIdProxy->sort(0, Qt::AscendingOrder);
        // Copied so that the function below does not refer to this builder, which may be gone
        // while the screen is in use.
        const SortIdSetter setter = m_sortIdSetter;
        // A sort id is part of the item, not a value of its own. Reading the role calls the
        // getter; writing 4 to it calls the setter with 4 and stores the item it returns under
        // Qt::UserRole, so the whole item is replaced.
        modelBuilder.withSortAndFilter(sortIdProxy)
            .withData(role, m_sortIdGetter)
            .withSetDataUsingModel(role,
                                   [setter](const QModelIndex &index, const QVariant &value,
                                            QAbstractItemModel *model) {
                                       return model->setData(index, setter(index, value),
                                                             Qt::UserRole);
                                   });
        auto *moves = new ZrItemMoveUpDownViewModel(itemView, parent);
        moves->setSortIdRole(role);
        auto *moveUp = new ZrMoveUpAction(parent);
        QObject::connect(moveUp, &QAction::triggered, moves, &ZrItemMoveUpDownViewModel::moveUp);
        auto *moveDown = new ZrMoveDownAction(parent);
        QObject::connect(moveDown, &QAction::triggered, moves,
                         &ZrItemMoveUpDownViewModel::moveDown);
        // Moving a row changes items, so it needs the edit permission. While a filter is active,
        // the row above on screen need not be the previous one in the full order, so the tool
        // bar's filterActivated signal switches both moves off.
        for (QAction *move : {static_cast<QAction *>(moveUp), static_cast<QAction *>(moveDown)}) {
            controlledActions->addAction(move)
                .forAtLeastOneSelectedItem()
                .withConstCondition(canEdit)
                .withInactiveOnSignalCondition(toolbar, SIGNAL(filterActivated(bool)))
                .build();
            toolbar->addActionAtCenter(move);
            itemView->addAction(move);
        }
    }

    if (parent) {
        // The parent must not have a layout yet, since Qt does not replace an existing one.
        auto *layout = new QVBoxLayout(parent);
        layout->addWidget(toolbar);
        layout->addWidget(itemView);
    }

    // A proxy that is already configured, such as the sort id one above, is kept, so search
    // filters the same proxy that orders the rows.
    if (m_filteringEnabled && !modelBuilder.isSortFilterProxyConfigured())
        modelBuilder.withSortAndFilter(0, QLocale::system());

    const ZrModernGrids::ItemModelBundleWithComponents bundle = modelBuilder.buildWithComponents();
    itemView->setModel(bundle.model);
    // Has to follow setModel, because a Qt item view gets a new selection model with each model it
    // is given.
    controlledActions->setSelectionModel(itemView->selectionModel());

    if (m_filteringEnabled) {
        toolbar->addInMemorySearch(bundle.sortFilterProxy, std::nullopt);
    } else if (m_columnTargetedSearch) {
        // The search targets are built in layers: the header captions of the finished model, then
        // optionally only those with a value under the target role, then an entry for all columns
        // in front.
        QAbstractItemModel *targets = new ZrHeaderCaptionItemModel(bundle.model, parent);
        if (m_targetRole)
            targets = new ZrRoleValueExistsFilterProxyModel(*m_targetRole, targets, parent);
        toolbar->addSearchWithTargets(new ZrPrependedAllItemModel(targets, parent));
    }

    // The zero timer delays the focus until control is back in the event loop, after the caller
    // has finished setting up. With the tool bar as context, nothing runs if it is deleted first.
    if (m_focusToolBar)
        QTimer::singleShot(0, toolbar, &ZrItemViewToolbar::focusSearch);
    // Made last, so it goes after every view and model of the screen that uses the source.
    if (m_ownedSource)
        new SourceModelShare(m_ownedSource, parent ? static_cast<QObject *>(parent) : itemView);
    return itemView;
}
