/*
 * Switches a proxy between the ordinary filter and a view of checked rows; each switch makes the
 * base class ask filterAcceptsRow again.
 */
#include "ZrMultiMarkFilterProxyModel.h"

ZrMultiMarkFilterProxyModel::ZrMultiMarkFilterProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
}

ZrMultiMarkFilterProxyModel::~ZrMultiMarkFilterProxyModel() = default;

void ZrMultiMarkFilterProxyModel::showAll()
{
    onlyShowMarkedRows(false);
}

void ZrMultiMarkFilterProxyModel::onlyShowMarkedRows(bool checked)
{
    m_onlyMarked = checked;
    invalidateFilter();
}

void ZrMultiMarkFilterProxyModel::runFilter()
{
    invalidateFilter();
}

bool ZrMultiMarkFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    // The two filters do not combine: with marks on, the base filter is not consulted.
    if (!m_onlyMarked)
        return QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
    const QModelIndex index = sourceModel()->index(sourceRow, filterKeyColumn(), sourceParent);
    // Partially checked rows fail too.
    return index.data(Qt::CheckStateRole) == QVariant(int(Qt::Checked));
}
