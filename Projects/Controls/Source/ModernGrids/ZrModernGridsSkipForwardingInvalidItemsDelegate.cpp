#include "ZrModernGridsSkipForwardingInvalidItemsDelegate.h"

using namespace ZrModernGrids;

// Keeps the base's name.
SkipForwardingInvalidItemsDelegate::SkipForwardingInvalidItemsDelegate(int itemRole, QObject *parent)
    : IdentityProxyModel(parent), m_itemRole(itemRole)
{
}

SkipForwardingInvalidItemsDelegate::~SkipForwardingInvalidItemsDelegate() = default;

QVariant SkipForwardingInvalidItemsDelegate::data(const QModelIndex &index, int role) const
{
    if (role != m_itemRole && !QIdentityProxyModel::data(index, m_itemRole).isValid())
        return QVariant();
    return QIdentityProxyModel::data(index, role);
}
