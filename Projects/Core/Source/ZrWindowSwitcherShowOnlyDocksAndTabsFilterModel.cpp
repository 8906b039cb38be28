/*
 * Filters the shared window list down to the open docks of one chosen parent window, comparing
 * handle ids row by row.
 */
#include "ZrWindowSwitcherShowOnlyDocksAndTabsFilterModel.h"

#include "ZrWindowListProxySupport.h"
#include "ZrWindowManagerWindowListModel.h"

ZrWindowSwitcherShowOnlyDocksAndTabsFilterModel::ZrWindowSwitcherShowOnlyDocksAndTabsFilterModel(
    const std::shared_ptr<ZrWindowManagerWindowListModel> &model, QObject *parent)
    : QSortFilterProxyModel(parent)
    , m_model(model)
{
    ZrSetUpWindowListProxy(*this, *m_model);
}

ZrWindowSwitcherShowOnlyDocksAndTabsFilterModel::~ZrWindowSwitcherShowOnlyDocksAndTabsFilterModel()
    = default;

int ZrWindowSwitcherShowOnlyDocksAndTabsFilterModel::columnCount(const QModelIndex &) const
{
    return 1;
}

ZrWindowManagerWindowListModelItem *
ZrWindowSwitcherShowOnlyDocksAndTabsFilterModel::itemOfRow(int sourceRow,
                                                           const QModelIndex &sourceParent) const
{
    return ZrWindowListItemOfRow(*this, sourceRow, sourceParent);
}

void ZrWindowSwitcherShowOnlyDocksAndTabsFilterModel::setShowOnlyDocksAndTabsFilterForHandle(
    unsigned int handleId)
{
    m_filterHandleId = handleId;
    // The source model knows nothing of the chosen id, so the rows must be filtered again here, or
    // the old parent's docks would stay in view.
    invalidate();
}

bool ZrWindowSwitcherShowOnlyDocksAndTabsFilterModel::filterAcceptsRow(
    int sourceRow, const QModelIndex &sourceParent) const
{
    // Rows without a valid item are dropped before the handle is used. A dock with no logical
    // parent is rejected too, whatever id is set.
    ZrWindowManagerWindowListModelItem *item = itemOfRow(sourceRow, sourceParent);
    if (!item || !item->isValid() || !item->isDockWindow())
        return false;
    const ZrGlobalWindowHandle::Pointer parent = item->handle()->logicalParent();
    return parent && parent->handleId() == m_filterHandleId && !item->isClosed();
}
