/*
 * Filters rows by whether they carry data for one role, fixed at construction.
 */
#include "ZrRoleValueExistsFilterProxyModel.h"

ZrRoleValueExistsFilterProxyModel::ZrRoleValueExistsFilterProxyModel(int role, QObject *parent)
    : QSortFilterProxyModel(parent)
    , m_role(role)
{
}

ZrRoleValueExistsFilterProxyModel::ZrRoleValueExistsFilterProxyModel(int role, QAbstractItemModel *source,
                                                                     QObject *parent)
    : ZrRoleValueExistsFilterProxyModel(role, parent)
{
    // The delegated constructor has already stored the role that filterAcceptsRow() reads.
    setSourceModel(source);
}

ZrRoleValueExistsFilterProxyModel::~ZrRoleValueExistsFilterProxyModel() = default;

bool ZrRoleValueExistsFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    // Only an invalid QVariant counts as missing: a stored 0, false or empty string keeps the row.
    return sourceModel()->index(sourceRow, 0, sourceParent).data(m_role).isValid();
}
