/*
 * Adds a lower date bound to the standard pattern filter. The proxy starts disabled, so a date
 * given to the constructor has no effect until setEnabled(true), and each later change of state or
 * date filters the rows again.
 */
#include "ZrMinimumDateSortFilterProxyModel.h"

ZrMinimumDateSortFilterProxyModel::ZrMinimumDateSortFilterProxyModel(const QDateTime &minimumDate, QObject *parent)
    : QSortFilterProxyModel(parent)
    , m_minimumDate(minimumDate)
{
}

ZrMinimumDateSortFilterProxyModel::~ZrMinimumDateSortFilterProxyModel() = default;

bool ZrMinimumDateSortFilterProxyModel::isEnabled() const
{
    return m_enabled;
}

void ZrMinimumDateSortFilterProxyModel::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    invalidateFilter();
}

QDateTime ZrMinimumDateSortFilterProxyModel::minimumDate() const
{
    return m_minimumDate;
}

void ZrMinimumDateSortFilterProxyModel::setMinimumDate(const QDateTime &minimumDate)
{
    m_minimumDate = minimumDate;
    invalidateFilter();
}

void ZrMinimumDateSortFilterProxyModel::toggleEnabled()
{
    setEnabled(!isEnabled());
}

bool ZrMinimumDateSortFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (!QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent))
        return false;
    // An invalid minimum date means no bound: a default-constructed proxy hides nothing by date
    // even when enabled.
    if (!m_enabled || !m_minimumDate.isValid())
        return true;
    const QModelIndex index = sourceModel()->index(sourceRow, filterKeyColumn(), sourceParent);
    // The bound is inclusive: with a minimum of 12:00, a row at 12:00 stays and one at 11:59 that
    // day is hidden.
    return !(index.data(Qt::DisplayRole).toDateTime() < m_minimumDate);
}
