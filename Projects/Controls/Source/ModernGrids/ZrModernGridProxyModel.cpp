/*
 * Presets the filter; key column -1 makes QSortFilterProxyModel search every column.
 */
#include "ZrModernGridProxyModel.h"

ZrModernGridProxyModel::ZrModernGridProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    setRecursiveFilteringEnabled(false);
    setFilterCaseSensitivity(Qt::CaseInsensitive);
    setFilterKeyColumn(-1);
}
