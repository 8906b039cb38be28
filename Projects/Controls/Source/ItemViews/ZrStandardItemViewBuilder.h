#pragma once

#include "ZrControlsExport.h"
#include "ZrStandardItemViewFeatureBuilder.h"

#include <QList>

#include <memory>

class ZrSettingsStore;

namespace ZrModernGrids {
class Model;
}

// The first stage of a list or tree screen: the kind of view and where its header state is kept.
class ZRCONTROLS_EXPORT ZrStandardItemViewBuilder
{
public:
    ZrStandardItemViewBuilder(bool tableKind, const std::shared_ptr<ZrSettingsStore> &store);

    static ZrStandardItemViewBuilder ATableView(const std::shared_ptr<ZrSettingsStore> &store);
    static ZrStandardItemViewBuilder ATreeView(const std::shared_ptr<ZrSettingsStore> &store);

    ZrStandardItemViewFeatureBuilder
    withModelBuilder(const ZrModernGrids::ItemModelCustomizationBuilder &modelBuilder) const;
    // Over a new, empty table model of items under Qt::UserRole; the screen's parent widget
    // takes that model at build.
    ZrStandardItemViewFeatureBuilder
    withTableColumns(const QList<std::shared_ptr<ZrModernGrids::Model>> &columns) const;

private:
    std::shared_ptr<ZrSettingsStore> m_store;
    bool m_tableKind;
};
