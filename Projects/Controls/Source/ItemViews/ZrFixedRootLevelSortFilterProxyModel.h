#pragma once

#include "ZrControlsExport.h"

#include <QSortFilterProxyModel>

// Sorts and filters only below the root level: root rows are all kept, in source order.
class ZRCONTROLS_EXPORT ZrFixedRootLevelSortFilterProxyModel : public QSortFilterProxyModel
{
public:
    explicit ZrFixedRootLevelSortFilterProxyModel(QObject *parent = nullptr);
    ~ZrFixedRootLevelSortFilterProxyModel() override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
};
