/*
 * Configures proxies over the window list and reads back the item they filter on.
 */
#include "ZrWindowListProxySupport.h"

#include "ZrWindowManagerWindowListModel.h"

#include <QSortFilterProxyModel>

void ZrSetUpWindowListProxy(QSortFilterProxyModel &proxy, ZrWindowManagerWindowListModel &model)
{
    // The proxy does not take ownership, so the model must outlive its use.
    proxy.setSourceModel(&model);
    proxy.setSortRole(model.lastActiveTimestampRole);
    proxy.setFilterRole(model.itemRole);
    proxy.setFilterKeyColumn(0);
}

ZrWindowManagerWindowListModelItem *ZrWindowListItemOfRow(const QSortFilterProxyModel &proxy,
                                                          int sourceRow,
                                                          const QModelIndex &sourceParent)
{
    const QAbstractItemModel *source = proxy.sourceModel();
    // Column and role come from the proxy, matching what the setup stored.
    const QModelIndex index = source->index(sourceRow, proxy.filterKeyColumn(), sourceParent);
    // Null when the data holds no such item pointer.
    return source->data(index, proxy.filterRole()).value<ZrWindowManagerWindowListModelItem *>();
}
