/*
 * Filters a tree so that the ancestors of a match stay in place: a row that fails the base filter
 * is tried again through its children, and the two filter methods call each other downwards until
 * a match ends the search.
 */
#include "ZrHierarchalSortFilterProxyModel.h"

ZrHierarchalSortFilterProxyModel::ZrHierarchalSortFilterProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
}

ZrHierarchalSortFilterProxyModel::~ZrHierarchalSortFilterProxyModel() = default;

bool ZrHierarchalSortFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent))
        return true;
    return filterAcceptsRowOfSomeChild(sourceModel()->index(sourceRow, 0, sourceParent));
}

bool ZrHierarchalSortFilterProxyModel::filterAcceptsRowOfSomeChild(const QModelIndex &sourceIndex) const
{
    const int rows = sourceModel()->rowCount(sourceIndex);
    for (int r = 0; r < rows; ++r)
        if (filterAcceptsRow(r, sourceIndex))
            return true;
    return false;
}

bool ZrHierarchalSortFilterProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    // Siblings compare by row number first, so cell data plays no part.
    return left < right;
}
