#include "ZrFixedRootLevelSortFilterProxyModel.h"

ZrFixedRootLevelSortFilterProxyModel::ZrFixedRootLevelSortFilterProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
}

ZrFixedRootLevelSortFilterProxyModel::~ZrFixedRootLevelSortFilterProxyModel() = default;

bool ZrFixedRootLevelSortFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    return !sourceParent.isValid() || QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
}

bool ZrFixedRootLevelSortFilterProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    // The sort is stable: false at the root level keeps the source order in both directions.
    return left.parent().isValid() && QSortFilterProxyModel::lessThan(left, right);
}
