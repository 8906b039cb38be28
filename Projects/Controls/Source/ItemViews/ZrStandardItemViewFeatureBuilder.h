#pragma once

#include "ZrControlsExport.h"
#include "ZrItemCrudViewModel.h"
#include "ZrModernGridsItemModelBuilder.h"
#include "ZrPagedItemsViewModel.h"
#include "ZrReadRepository.h"
#include "ZrRepository.h"
#include "ZrVariantWriteRepository.h"
#include "ZrWrappingVariantWriteRepository.h"

#include <QModelIndex>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QWidget;
class ZrCustomParentForModalChilds;
class ZrItemView;
class ZrItemViewConditionsStandardViewModel;
class ZrSettingsStore;
class ZrUserPermissions;

// The second stage of a list or tree screen: the features, then build. Every step changes this
// builder and returns a copy of it; copies share what they point to. build creates the view, its
// tool bar, view models, actions and model stack as children of the parent and lays out the
// parent with the tool bar over the view.
class ZRCONTROLS_EXPORT ZrStandardItemViewFeatureBuilder
{
public:
    using EditFunction = ZrItemCrudViewModel::EditFunction;
    using SortIdGetter = std::function<QVariant(const QModelIndex &)>;
    // Takes the index and the new sort id, returns the new item.
    using SortIdSetter = std::function<QVariant(const QModelIndex &, const QVariant &)>;

    ZrStandardItemViewFeatureBuilder(
        bool tableKind, const std::shared_ptr<ZrSettingsStore> &store,
        const ZrModernGrids::ItemModelCustomizationBuilder &modelBuilder);

    ZrStandardItemViewFeatureBuilder withAction(QAction *action);
    // This builder takes the create/update/delete part only; the copy returned reads as well.
    ZrStandardItemViewFeatureBuilder
    withCreateReadUpdateDelete(const std::shared_ptr<ZrRepository<QVariant>> &repository,
                               const EditFunction &editFunction);
    template<typename T, typename Ptr>
    ZrStandardItemViewFeatureBuilder withCreateUpdateDelete(const Ptr &repository,
                                                            const EditFunction &editFunction);
    ZrStandardItemViewFeatureBuilder
    withCreateUpdateDelete(const std::shared_ptr<ZrVariantWriteRepository> &repository,
                           const EditFunction &editFunction);
    ZrStandardItemViewFeatureBuilder
    withEdit(const std::shared_ptr<ZrWriteRepository<QVariant>> &repository,
             const EditFunction &editFunction);
    ZrStandardItemViewFeatureBuilder
    withDelete(const std::shared_ptr<ZrRepository<QVariant>> &repository);
    ZrStandardItemViewFeatureBuilder
    withRead(const std::shared_ptr<ZrReadRepository<QVariant>> &repository);
    // Switches the in-memory search off.
    ZrStandardItemViewFeatureBuilder
    withPagedRead(const std::shared_ptr<ZrPagedItemsViewModel::Collection> &collection,
                  ZrItemViewConditionsStandardViewModel *conditions);
    // Switches header sorting off; adds the move up and down actions.
    ZrStandardItemViewFeatureBuilder withSortIdSorting(const SortIdGetter &getter,
                                                       const SortIdSetter &setter, int role);
    // A search field with a combo box of columns (the first entry for all of them); with a role,
    // only the columns whose header data holds a value under it.
    ZrStandardItemViewFeatureBuilder
    withCustomFilteringUsingColumnsAsTarget(std::optional<int> role);
    ZrStandardItemViewFeatureBuilder
    withCustomParentForModalChilds(ZrCustomParentForModalChilds *parent);
    ZrStandardItemViewFeatureBuilder withFocusToolBar();
    ZrStandardItemViewFeatureBuilder withHeaderSettings(const QString &key);
    ZrStandardItemViewFeatureBuilder
    withUserPermissions(const std::shared_ptr<ZrUserPermissions> &permissions);
    ZrStandardItemViewFeatureBuilder withoutFiltering();
    ZrStandardItemViewFeatureBuilder withoutSorting();

    ZrItemView *build(QWidget *parent);

private:
    friend class ZrStandardItemViewBuilder;

    std::shared_ptr<ZrSettingsStore> m_store;
    QString m_headerSettingsKey;
    ZrCustomParentForModalChilds *m_customParent = nullptr;
    bool m_sortingEnabled = true;
    bool m_filteringEnabled = true;
    bool m_tableKind;
    bool m_hasExtraAction = false;
    bool m_focusToolBar = false;
    QAction *m_extraAction = nullptr;
    std::optional<int> m_sortIdRole;
    SortIdGetter m_sortIdGetter;
    SortIdSetter m_sortIdSetter;
    std::shared_ptr<ZrUserPermissions> m_permissions;
    std::optional<ZrModernGrids::ItemModelCustomizationBuilder> m_modelBuilder;
    int m_crudMode = 0;
    EditFunction m_editFunction;
    // A variant repository, or the write side that withEdit or withDelete was given.
    std::shared_ptr<ZrWriteRepository<QVariant>> m_writeRepository;
    std::shared_ptr<ZrReadRepository<QVariant>> m_readRepository;
    std::shared_ptr<ZrPagedItemsViewModel::Collection> m_pagedCollection;
    ZrItemViewConditionsStandardViewModel *m_conditions = nullptr;
    bool m_columnTargetedSearch = false;
    std::optional<int> m_targetRole;
    // The table model that withTableColumns made: kept by the builders and the screens built
    // from them, deleted with the last of them.
    std::shared_ptr<QAbstractItemModel> m_ownedSource;
};

template<typename T, typename Ptr>
ZrStandardItemViewFeatureBuilder
ZrStandardItemViewFeatureBuilder::withCreateUpdateDelete(const Ptr &repository,
                                                         const EditFunction &editFunction)
{
    EditFunction unwrapping = [editFunction](std::optional<QVariant> item) {
        if (item)
            item = ZrWrappingVariantWriteRepository<T, Ptr>::unwrapped(*item);
        return editFunction(std::move(item));
    };
    return withCreateUpdateDelete(
        std::shared_ptr<ZrVariantWriteRepository>(
            std::make_shared<ZrWrappingVariantWriteRepository<T, Ptr>>(repository)),
        unwrapping);
}
