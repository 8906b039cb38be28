/*
 * Filters the shared window list down to the non-dock windows that belong directly to the main
 * window handle.
 */
#include "ZrWindowSwitcherShowOnlyMainWindowFilterModel.h"

#include "ZrWindowListProxySupport.h"
#include "ZrWindowManagerWindowListModel.h"

ZrWindowSwitcherShowOnlyMainWindowFilterModel::ZrWindowSwitcherShowOnlyMainWindowFilterModel(
    const std::shared_ptr<ZrWindowManagerWindowListModel> &model, QObject *parent)
    : QSortFilterProxyModel(parent)
    , m_model(model)
{
    ZrSetUpWindowListProxy(*this, *m_model);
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
    return ZrWindowListItemOfRow(*this, sourceRow, sourceParent);
}

bool ZrWindowSwitcherShowOnlyMainWindowFilterModel::filterAcceptsRow(
    int sourceRow, const QModelIndex &sourceParent) const
{
    // The item must be present and valid before its handle is asked for.
    ZrWindowManagerWindowListModelItem *item = itemOfRow(sourceRow, sourceParent);
    if (!item || !item->isValid() || item->handle()->isDockWindow())
        return false;
    const ZrGlobalWindowHandle::Pointer parent = item->handle()->logicalParent();
    // Should there be no main window handle, two null pointers would compare equal; the first test
    // keeps parentless windows out in that case.
    return parent && parent == ZrGlobalWindowHandle::GetMainWindowHandle();
}
