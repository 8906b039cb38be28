/*
 * Carries the choice of table or tree and the settings store into a new feature builder, where the
 * rest of the screen is configured. The caller either brings a model builder or gives columns
 * alone, in which case a source model is created for them.
 */
#include "ZrStandardItemViewBuilder.h"

#include "ZrModernGridsStandardTableItemModel.h"

ZrStandardItemViewBuilder::ZrStandardItemViewBuilder(bool tableKind,
                                                     const std::shared_ptr<ZrSettingsStore> &store)
    : m_store(store)
    , m_tableKind(tableKind)
{ }

ZrStandardItemViewBuilder
ZrStandardItemViewBuilder::ATableView(const std::shared_ptr<ZrSettingsStore> &store)
{
    return ZrStandardItemViewBuilder(true, store);
}

ZrStandardItemViewBuilder
ZrStandardItemViewBuilder::ATreeView(const std::shared_ptr<ZrSettingsStore> &store)
{
    return ZrStandardItemViewBuilder(false, store);
}

ZrStandardItemViewFeatureBuilder ZrStandardItemViewBuilder::withModelBuilder(
    const ZrModernGrids::ItemModelCustomizationBuilder &modelBuilder) const
{
    return ZrStandardItemViewFeatureBuilder(m_tableKind, m_store, modelBuilder);
}

ZrStandardItemViewFeatureBuilder ZrStandardItemViewBuilder::withTableColumns(
    const QList<std::shared_ptr<ZrModernGrids::Model>> &columns) const
{
    auto *source
        = new ZrModernGrids::StandardTableItemModel(QList<QVariant>(), Qt::UserRole, nullptr);
    ZrStandardItemViewFeatureBuilder builder(
        m_tableKind, m_store,
        ZrModernGrids::ItemModelBuilder(source, Qt::UserRole).withColumns(columns));
    // The source is created without a parent, so this shared pointer is what ends its life. It is
    // set before the return, and each later copy of the builder shares it.
    builder.m_ownedSource.reset(source);
    return builder;
}
