#include "ZrModernGridsSkipForwardingInvalidItemsDelegate.h"

#include "ZrModernGridsKnownValue.h"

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
    if (role == m_itemRole)
        return source->data(below, role);
    // The item is looked at where the source holds it, else read once.
    QVariant read;
    const QVariant *item = storedSource() ? storedSource()->storedData(below, m_itemRole) : nullptr;
    if (!item) {
        read = source->data(below, m_itemRole);
        item = &read;
    }
    if (!item->isValid())
        return QVariant();
    // The reads below may take the item from here instead of reading it again.
    const KnownValue known(source, below, m_itemRole, *item);
    return source->data(below, role);
}
