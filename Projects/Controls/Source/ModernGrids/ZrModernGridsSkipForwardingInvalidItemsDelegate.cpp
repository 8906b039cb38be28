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
    // Both reads go to the same source index, mapped once.
    const QAbstractItemModel *source = this->source();
    if (!source)
        return QVariant();
    const QModelIndex below = sourceIndex(index);
    if (role != m_itemRole && !source->data(below, m_itemRole).isValid())
        return QVariant();
    return source->data(below, role);
}
