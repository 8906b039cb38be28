#include "ZrWindowSwitcherShowOnlyMainWindowFilterModel.h"

#include "ZrWindowManagerWindowListModel.h"

ZrWindowSwitcherShowOnlyMainWindowFilterModel::ZrWindowSwitcherShowOnlyMainWindowFilterModel(
    const std::shared_ptr<ZrWindowManagerWindowListModel> &model, QObject *parent)
    : QSortFilterProxyModel(parent)
    , m_model(model)
{
    setSourceModel(m_model.get());
    setSortRole(m_model->lastActiveTimestampRole);
    setFilterRole(m_model->itemRole);
    setFilterKeyColumn(0);
}

ZrWindowSwitcherShowOnlyMainWindowFilterModel::~ZrWindowSwitcherShowOnlyMainWindowFilterModel()
    = default;

int ZrWindowSwitcherShowOnlyMainWindowFilterModel::columnCount(const QModelIndex &) const
{
    return 1;
}

ZrWindowManagerWindowListModelItem *
ZrWindowSwitcherShowOnlyMainWindowFilterModel::itemOfRow(int sourceRow,
                                                         const QModelIndex &sourceParent) const
{
    const QModelIndex index = m_model->index(sourceRow, filterKeyColumn(), sourceParent);
    return m_model->data(index, filterRole()).value<ZrWindowManagerWindowListModelItem *>();
}

bool ZrWindowSwitcherShowOnlyMainWindowFilterModel::filterAcceptsRow(
    int sourceRow, const QModelIndex &sourceParent) const
{
    ZrWindowManagerWindowListModelItem *item = itemOfRow(sourceRow, sourceParent);
    if (!item || !item->isValid() || item->handle()->isDockWindow())
        return false;
    const ZrGlobalWindowHandle::Pointer parent = item->handle()->logicalParent();
    return parent && parent == ZrGlobalWindowHandle::GetMainWindowHandle();
}
