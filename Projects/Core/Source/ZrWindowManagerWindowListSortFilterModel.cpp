/*
 * Presents the shared window list as a single filtered column. For each source row the filter
 * fetches the item and weighs its state against three flags, while data rewrites the label of dock
 * windows and leaves every other request to the base class.
 */
#include "ZrWindowManagerWindowListSortFilterModel.h"

#include "ZrWindowListProxySupport.h"
#include "ZrWindowManagerWindowListModel.h"

ZrWindowManagerWindowListSortFilterModel::ZrWindowManagerWindowListSortFilterModel(
    const std::shared_ptr<ZrWindowManagerWindowListModel> &model, QObject *parent)
    : QSortFilterProxyModel(parent)
    , m_model(model)
{
    // The model is dereferenced at once, so it must not be null; the shared pointer then keeps it
    // alive as long as this proxy.
    ZrSetUpWindowListProxy(*this, *m_model);
}

ZrWindowManagerWindowListSortFilterModel::~ZrWindowManagerWindowListSortFilterModel() = default;

int ZrWindowManagerWindowListSortFilterModel::columnCount(const QModelIndex &) const
{
    return 1;
}

ZrWindowManagerWindowListModelItem *
ZrWindowManagerWindowListSortFilterModel::itemOfRow(int sourceRow,
                                                    const QModelIndex &sourceParent) const
{
    return ZrWindowListItemOfRow(*this, sourceRow, sourceParent);
}

void ZrWindowManagerWindowListSortFilterModel::setShowVisibleWindows(bool show)
{
    m_showVisibleWindows = show;
}

void ZrWindowManagerWindowListSortFilterModel::setShowHiddenWindows(bool show)
{
    m_showHiddenWindows = show;
}

void ZrWindowManagerWindowListSortFilterModel::setShowClosedWindows(bool show)
{
    m_showClosedWindows = show;
}

bool ZrWindowManagerWindowListSortFilterModel::showVisibleWindows() const
{
    return m_showVisibleWindows;
}

bool ZrWindowManagerWindowListSortFilterModel::showHiddenWindows() const
{
    return m_showHiddenWindows;
}

bool ZrWindowManagerWindowListSortFilterModel::showClosedWindows() const
{
    return m_showClosedWindows;
}

bool ZrWindowManagerWindowListSortFilterModel::filterAcceptsRow(
    int sourceRow, const QModelIndex &sourceParent) const
{
    ZrWindowManagerWindowListModelItem *item = itemOfRow(sourceRow, sourceParent);
    if (!item || !item->isValid())
        return false;
    // Visible and hidden windows each follow their own flag, but the closed state overrides both.
    // With the defaults, a hidden and closed window is first accepted as hidden and then refused
    // as closed.
    bool accepted = item->isVisible() && m_showVisibleWindows;
    if (!item->isVisible())
        accepted = m_showHiddenWindows || accepted;
    if (item->isClosed())
        return m_showClosedWindows;
    return accepted;
}

QVariant ZrWindowManagerWindowListSortFilterModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (index.row() <= rowCount() - 1 && index.column() <= columnCount() - 1 && index.column() == 0
        && role == Qt::DisplayRole) {
        // The index belongs to this proxy, so it is mapped to the source before the item is
        // fetched.
        auto *item = sourceModel()
                         ->data(mapToSource(index), m_model->itemRole)
                         .value<ZrWindowManagerWindowListModelItem *>();
        if (item && item->isDockWindow()) {
            const ZrGlobalWindowHandle::Pointer parent = item->handle()->logicalParent();
            // A dock window without a logical parent keeps its plain title.
            if (!parent)
                return QSortFilterProxyModel::data(index, Qt::DisplayRole);
            // A dock "Tools" under "Main" reads "Tools  —  (Main)". The argument is filled into
            // the literal alone, so a "%1" in the dock's own title stays as it is.
            return item->title() + QStringLiteral("  \u2014  (%1)").arg(parent->windowTitle());
        }
    }
    return QSortFilterProxyModel::data(index, role);
}
