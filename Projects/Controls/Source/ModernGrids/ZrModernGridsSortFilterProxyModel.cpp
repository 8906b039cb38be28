/*
 * Starts the proxy with its two filter defaults, which the inherited setters can still change.
 */
#include "ZrModernGridsSortFilterProxyModel.h"

ZrModernGrids::SortFilterProxyModel::SortFilterProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    setFilterCaseSensitivity(Qt::CaseInsensitive);
    setDynamicSortFilter(true);
}

ZrModernGrids::SortFilterProxyModel::~SortFilterProxyModel() = default;
