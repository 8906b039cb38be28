#pragma once

#include <QModelIndex>

class QSortFilterProxyModel;
class ZrWindowManagerWindowListModel;
class ZrWindowManagerWindowListModelItem;

// Shared by the proxies over the window list model: the model as source, sorted by the last
// activation, filtered on the item of the first column.
void ZrSetUpWindowListProxy(QSortFilterProxyModel &proxy, ZrWindowManagerWindowListModel &model);

// The item that such a proxy filters for a row of its source.
ZrWindowManagerWindowListModelItem *ZrWindowListItemOfRow(const QSortFilterProxyModel &proxy,
                                                          int sourceRow,
                                                          const QModelIndex &sourceParent);
