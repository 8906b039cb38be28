#pragma once

#include "ZrControlsExport.h"
#include "ZrDecoratedModelBuilder.h"

#include <QList>

#include <memory>

class ZrObservableVariantListModel;
class ZrObservableVariantListProxy;

namespace ZrModernGrids {
class Model;
}

// Makes the model of an observable list and puts the grid's columns over it.
class ZRCONTROLS_EXPORT ZrObservableListModelWithColumnsBuilder
{
public:
    ZrObservableListModelWithColumnsBuilder(const ZrObservableVariantListProxy &list, QObject *parent);

    // A column model decorator with that many columns over the list's model.
    ZrDecoratedModelBuilder withColumns(int count);
    // The same, with each spec's decorators stacked for its column, the first spec lowest.
    ZrDecoratedModelBuilder withColumns(const QList<std::shared_ptr<ZrModernGrids::Model>> &specs);

private:
    QObject *m_parent;
    ZrObservableVariantListModel *m_model;
};
