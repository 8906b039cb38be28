/*
 * Keeps a tree of values in QTreeWidgetItem nodes under one root item and serves it through the Qt
 * model interface, without a tree widget. Each index carries its node as internal pointer, and
 * mappedItem turns an index back into the node, with the invalid index standing for the root.
 * Reads, writes and row changes go through that mapping, so an index from a different model must
 * not be passed in. Insertions and removals are announced to views before and after the nodes
 * change.
 */
#include "ZrModernGridsStandardTreeItemModel.h"

#include "ZrModernGridsIdentityProxyModel.h"

#include <QTreeWidgetItem>

using namespace ZrModernGrids;

StandardTreeItemModel::StandardTreeItemModel(int itemRole, QObject *parent)
    : QAbstractItemModel(parent), m_itemRole(itemRole), m_rootItem(std::make_unique<QTreeWidgetItem>())
{
    setObjectName(readableTypeName(typeid(StandardTreeItemModel)));
}

StandardTreeItemModel::StandardTreeItemModel(QObject *parent)
    : StandardTreeItemModel(Qt::UserRole, parent)
{
}

StandardTreeItemModel::~StandardTreeItemModel() = default;

QTreeWidgetItem *StandardTreeItemModel::mappedItem(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<QTreeWidgetItem *>(index.internalPointer()) : m_rootItem.get();
}

QModelIndex StandardTreeItemModel::index(int row, int column, const QModelIndex &parent) const
{
    QTreeWidgetItem *child = row >= 0 ? mappedItem(parent)->child(row) : nullptr;
    return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex StandardTreeItemModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return QModelIndex();
    QTreeWidgetItem *parentItem = mappedItem(child)->parent();
    // Top-level items hang on the root, which views know only as the invalid index, so it must not
    // get an index of its own.
    if (!parentItem || parentItem == m_rootItem.get())
        return QModelIndex();
    QTreeWidgetItem *grandParent = parentItem->parent();
    return createIndex(grandParent->indexOfChild(parentItem), 0, parentItem);
}

int StandardTreeItemModel::rowCount(const QModelIndex &parent) const
{
    return mappedItem(parent)->childCount();
}

int StandardTreeItemModel::columnCount(const QModelIndex &) const
{
    return 0;
}

bool StandardTreeItemModel::hasChildren(const QModelIndex &parent) const
{
    return mappedItem(parent)->childCount() > 0;
}

QVariant StandardTreeItemModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || role != m_itemRole)
        return QVariant();
    // The value sits in column 0 of the item under Qt::UserRole whatever m_itemRole is; m_itemRole
    // is only the role that callers ask with.
    return mappedItem(index)->data(0, Qt::UserRole);
}

bool StandardTreeItemModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != m_itemRole)
        return false;
    mappedItem(index)->setData(0, Qt::UserRole, value);
    emit dataChanged(index, index, {});
    return true;
}

bool StandardTreeItemModel::insertRows(int row, int count, const QModelIndex &parent)
{
    QTreeWidgetItem *parentItem = mappedItem(parent);
    if (row < 0 || count < 0 || row > parentItem->childCount())
        return false;
    // Must return before the announcement: for count 0 the last row would be row - 1.
    if (count == 0)
        return true;
    beginInsertRows(parent, row, row + count - 1);
    for (int i = 0; i < count; ++i)
        parentItem->insertChild(row, new QTreeWidgetItem());
    endInsertRows();
    return true;
}

bool StandardTreeItemModel::removeRows(int row, int count, const QModelIndex &parent)
{
    QTreeWidgetItem *parentItem = mappedItem(parent);
    if (count <= 0 || row < 0 || row + count > parentItem->childCount())
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    // takeChild hands over ownership, hence the delete. Going from the last row down keeps the
    // other positions valid: row 2 and count 3 delete 4, 3, 2.
    for (int n = count - 1; n >= 0; --n)
        delete parentItem->takeChild(row + n);
    endRemoveRows();
    return true;
}
