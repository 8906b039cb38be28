/*
 * Offers list-like editing of items held in column 0 of any item model, under one role. Inserting
 * and clearing descend through proxies to the innermost model, while finding, updating and
 * removing work on the given model itself. Most insert variants end in insertAndLocateItems;
 * insertItems has its own path with a shortcut for table stores. Parents are moved to column 0
 * before children are counted or inserted, and removals first reduce the indexes to distinct rows.
 */
#include "ZrModernGridsItemCrudModel.h"

#include "ZrModernGridsStandardTableItemModel.h"

#include <QAbstractProxyModel>

#include <algorithm>

using namespace ZrModernGrids;

namespace {

// Children conventionally hang under column 0, so a parent taken from another cell of the row
// would seem to have none. An invalid index, meaning the root, passes through.
QModelIndex firstColumn(const QModelIndex &index)
{
    return index.isValid() && index.column() != 0 ? index.sibling(index.row(), 0) : index;
}

// Runs insert at the innermost model below any proxies, with the parent mapped down and the
// row unchanged; the indexes it returns are mapped back up level by level.
QList<QModelIndex> atInnermost(
    QAbstractItemModel *model, const QModelIndex &parent,
    const std::function<QList<QModelIndex>(QAbstractItemModel *, const QModelIndex &)> &insert)
{
    // One recursion per proxy. On the way back, an index that a proxy filters out becomes invalid
    // but stays in the list, so positions still match the items.
    if (auto *proxy = qobject_cast<QAbstractProxyModel *>(model)) {
        QList<QModelIndex> indexes = atInnermost(proxy->sourceModel(), proxy->mapToSource(parent), insert);
        for (QModelIndex &index : indexes)
            index = proxy->mapFromSource(index);
        return indexes;
    }
    return insert(model, parent);
}

// Inserts the items as rows and writes them one by one; nothing is written when the model
// refuses the rows.
QList<QModelIndex> insertAndWrite(QAbstractItemModel *model, int row, const QList<QVariant> &items,
                                  const QModelIndex &parent, int role)
{
    QList<QModelIndex> indexes;
    if (!model->insertRows(row, items.size(), parent))
        return indexes;
    for (int i = 0; i < items.size(); ++i) {
        const QModelIndex index = model->index(row + i, 0, parent);
        model->setData(index, items.at(i), role);
        indexes.append(index);
    }
    return indexes;
}

bool hasAncestorIn(const QModelIndex &index, const QList<QModelIndex> &rows)
{
    // parent() conventionally yields column 0, which is why the listed rows must be column-0
    // indexes for contains() to match.
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent()) {
        if (rows.contains(parent))
            return true;
    }
    return false;
}

// Sorted column-0 indexes, each row once, without rows whose ancestor is listed too.
QList<QModelIndex> rowsToRemove(const QList<QModelIndex> &indexes)
{
    QList<QModelIndex> rows;
    // Cells (3,0) and (3,2) under one parent both become (3,0) and count once; invalid indexes are
    // dropped.
    for (const QModelIndex &index : indexes) {
        const QModelIndex row = firstColumn(index);
        if (row.isValid() && !rows.contains(row))
            rows.append(row);
    }
    // Removing an ancestor takes its descendants along, so a listed descendant would be an index
    // to a row already gone.
    QList<QModelIndex> kept;
    for (const QModelIndex &row : rows) {
        if (!hasAncestorIn(row, rows))
            kept.append(row);
    }
    // QModelIndex compares by row first, so callers walking from the end remove a parent's rows
    // bottom-up. With rows 2 and 5, removing 2 first would shift 5 to 4.
    std::sort(kept.begin(), kept.end());
    return kept;
}

} // namespace

ItemCrudModel::ItemCrudModel(QAbstractItemModel *model, int itemRole)
    : m_model(model), m_itemRole(itemRole)
{
}

QVariant ItemCrudModel::item(const QModelIndex &index)
{
    return m_model->data(index, m_itemRole);
}

// Searches only the direct children of parent, in row order, and returns the first match or an
// invalid index. The sought value is the first argument of compare, the row's item the second.
QModelIndex ItemCrudModel::find(const QVariant &value, const Compare &compare, const QModelIndex &parent)
{
    const QModelIndex under = firstColumn(parent);
    const int rows = m_model->rowCount(under);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = m_model->index(row, 0, under);
        if (compare(value, m_model->data(index, m_itemRole)))
            return index;
    }
    return QModelIndex();
}

// The row count serves as the insert position: with 3 children the new item goes to row 3, after
// the last one.
void ItemCrudModel::appendItem(const QVariant &item, const QModelIndex &parent)
{
    insertItem(m_model->rowCount(firstColumn(parent)), item, parent);
}

void ItemCrudModel::appendItems(const QList<QVariant> &items, const QModelIndex &parent)
{
    insertItems(m_model->rowCount(firstColumn(parent)), items, parent);
}

QModelIndex ItemCrudModel::appendAndLocateItem(const QVariant &item, const QModelIndex &parent)
{
    return insertAndLocateItem(m_model->rowCount(firstColumn(parent)), item, parent);
}

QList<QModelIndex> ItemCrudModel::appendAndLocateItems(const QList<QVariant> &items, const QModelIndex &parent)
{
    return insertAndLocateItems(m_model->rowCount(firstColumn(parent)), items, parent);
}

void ItemCrudModel::prependItem(const QVariant &item, const QModelIndex &parent)
{
    insertItem(0, item, parent);
}

void ItemCrudModel::prependItems(const QList<QVariant> &items, const QModelIndex &parent)
{
    insertItems(0, items, parent);
}

QModelIndex ItemCrudModel::prependAndLocateItem(const QVariant &item, const QModelIndex &parent)
{
    return insertAndLocateItem(0, item, parent);
}

QList<QModelIndex> ItemCrudModel::prependAndLocateItems(const QList<QVariant> &items, const QModelIndex &parent)
{
    return insertAndLocateItems(0, items, parent);
}

// Takes the locating path, so the item is written with setData under m_itemRole even on a table
// store, unlike insertItems.
void ItemCrudModel::insertItem(int row, const QVariant &item, const QModelIndex &parent)
{
    insertAndLocateItem(row, item, parent);
}

void ItemCrudModel::insertItems(int row, const QList<QVariant> &items, const QModelIndex &parent)
{
    if (items.isEmpty())
        return;
    const int role = m_itemRole;
    atInnermost(m_model, firstColumn(parent), [&](QAbstractItemModel *model, const QModelIndex &under) {
        // The table store takes the whole list in one step, under its own role.
        if (auto *table = qobject_cast<StandardTableItemModel *>(model))
            table->insertRows(row, items);
        else
            insertAndWrite(model, row, items, under, role);
        // No caller needs the positions here, so there is nothing to map back up.
        return QList<QModelIndex>();
    });
}

QModelIndex ItemCrudModel::insertAndLocateItem(int row, const QVariant &item, const QModelIndex &parent)
{
    const QList<QModelIndex> indexes = insertAndLocateItems(row, {item}, parent);
    // Invalid when the model refused the row, or when a proxy above doesn't show it.
    return indexes.isEmpty() ? QModelIndex() : indexes.first();
}

QList<QModelIndex> ItemCrudModel::insertAndLocateItems(int row, const QList<QVariant> &items, const QModelIndex &parent)
{
    if (items.isEmpty())
        return {};
    const int role = m_itemRole;
    return atInnermost(m_model, firstColumn(parent), [&](QAbstractItemModel *model, const QModelIndex &under) {
        return insertAndWrite(model, row, items, under, role);
    });
}

QModelIndex ItemCrudModel::updateItem(const QModelIndex &index, const QVariant &item)
{
    if (!index.isValid())
        return QModelIndex();
    // Writing can make a sorting or filtering proxy move or drop the row. The persistent index
    // follows it, so the result is the item's new place, or invalid if it is no longer shown.
    const QPersistentModelIndex where(index);
    m_model->setData(index, item, m_itemRole);
    return where;
}

// Overwrites existing rows and adds none: where the model has no row and gives an invalid index,
// updateItem skips that item.
void ItemCrudModel::replaceItems(int row, const QList<QVariant> &items, const QModelIndex &parent)
{
    const QModelIndex under = firstColumn(parent);
    for (int i = 0; i < items.size(); ++i)
        updateItem(m_model->index(row + i, 0, under), items.at(i));
}

// An empty list just clears, since insertItems returns at once.
void ItemCrudModel::setItems(const QList<QVariant> &items, const QModelIndex &parent)
{
    clearItems(parent);
    appendItems(items, parent);
}

// Works on the innermost model so that rows hidden by a filtering proxy are removed too.
void ItemCrudModel::clearItems(const QModelIndex &parent)
{
    atInnermost(m_model, firstColumn(parent), [](QAbstractItemModel *model, const QModelIndex &under) {
        const int rows = model->rowCount(under);
        if (rows > 0)
            model->removeRows(0, rows, under);
        return QList<QModelIndex>();
    });
}

void ItemCrudModel::removeItem(const QModelIndex &index)
{
    if (index.isValid())
        m_model->removeRow(index.row(), index.parent());
}

QModelIndex ItemCrudModel::removeItemAndLocateNext(const QModelIndex &index)
{
    if (!index.isValid())
        return QModelIndex();
    // Read before the removal, after which index no longer refers to the item.
    const QModelIndex parent = index.parent();
    const int row = index.row();
    m_model->removeRow(row, parent);
    // The row that moved up into the gap comes first, then the one above. Removing row 4 of 0 to 4
    // leaves nothing at 4, so row 3 is returned; with no sibling left the parent is.
    for (const int candidate : {row, row - 1}) {
        const QModelIndex next = m_model->index(candidate, 0, parent);
        if (next.isValid())
            return next;
    }
    return parent;
}

void ItemCrudModel::removeItems(const QList<QModelIndex> &indexes)
{
    const QList<QModelIndex> rows = rowsToRemove(indexes);
    for (int i = rows.size() - 1; i >= 0; --i)
        m_model->removeRow(rows.at(i).row(), rows.at(i).parent());
}

QModelIndex ItemCrudModel::removeItemsAndLocateNext(const QList<QModelIndex> &indexes)
{
    const QList<QModelIndex> rows = rowsToRemove(indexes);
    if (rows.isEmpty())
        return QModelIndex();
    const QModelIndex parent = rows.last().parent();
    const int lastRow = rows.last().row();
    int blockStart = lastRow;
    int separateRowsAbove = 0;
    // Finds where the row after the last removed block ends up. For rows 2, 3, 5 and 6 of one
    // parent, blockStart goes from 6 to 5 and rows 2 and 3 count as separate, so the candidate is
    // 5 - 2 = 3, the place of former row 7. Rows under other parents are removed but don't count.
    for (int i = rows.size() - 1; i >= 0; --i) {
        const QModelIndex &row = rows.at(i);
        const QModelIndex rowParent = row.parent();
        m_model->removeRow(row.row(), rowParent);
        if (rowParent != parent)
            continue;
        if (row.row() == blockStart - 1)
            blockStart = row.row();
        else if (row.row() != blockStart)
            ++separateRowsAbove;
    }
    for (const int candidate : {blockStart - separateRowsAbove, lastRow, lastRow - 1}) {
        const QModelIndex next = m_model->index(candidate, 0, parent);
        if (next.isValid())
            return next;
    }
    // Reached when nothing follows the removed block; the last remaining sibling is taken, or the
    // parent when none is left.
    const int remaining = m_model->rowCount(parent);
    return remaining > 0 ? m_model->index(remaining - 1, 0, parent) : parent;
}
