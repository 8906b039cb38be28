#include "ZrWindowSwitcherShowOnlyDocksAndTabsFilterModel.h"

#include "ZrWindowManagerWindowListModel.h"

ZrWindowSwitcherShowOnlyDocksAndTabsFilterModel::ZrWindowSwitcherShowOnlyDocksAndTabsFilterModel(
    const std::shared_ptr<ZrWindowManagerWindowListModel> &model, QObject *parent)
    : QSortFilterProxyModel(parent)
    , m_model(model)
{
    setSourceModel(m_model.get());
    setSortRole(m_model->lastActiveTimestampRole);
    setFilterRole(m_model->itemRole);
    setFilterKeyColumn(0);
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
    const QModelIndex index = m_model->index(sourceRow, filterKeyColumn(), sourceParent);
    return m_model->data(index, filterRole()).value<ZrWindowManagerWindowListModelItem *>();
}

void ZrWindowSwitcherShowOnlyDocksAndTabsFilterModel::setShowOnlyDocksAndTabsFilterForHandle(
    unsigned int handleId)
{
    m_filterHandleId = handleId;
    invalidate();
}

bool ZrWindowSwitcherShowOnlyDocksAndTabsFilterModel::filterAcceptsRow(
    int sourceRow, const QModelIndex &sourceParent) const
{
    ZrWindowManagerWindowListModelItem *item = itemOfRow(sourceRow, sourceParent);
    if (!item || !item->isValid() || !item->isDockWindow())
        return false;
    const ZrGlobalWindowHandle::Pointer parent = item->handle()->logicalParent();
    return parent && parent->handleId() == m_filterHandleId && !item->isClosed();
}
