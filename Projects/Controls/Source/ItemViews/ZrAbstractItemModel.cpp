/*
 * Forwards Qt's const model calls to non-const virtuals, guards change notifications and walks
 * model trees. The begin and end wrappers share m_resetDepth: while it is above zero, row, move
 * and data notifications are dropped, since the closing reset makes views read everything again.
 * The pending flags let an end through only if its begin was sent. The static walks work on a
 * plain QAbstractItemModel, and the member versions just pass *this.
 */
#include "ZrAbstractItemModel.h"

ZrAbstractItemModel::ZrAbstractItemModel(QObject *parent)
    : QAbstractItemModel(parent)
{
}

ZrAbstractItemModel::~ZrAbstractItemModel() = default;

QVariant ZrAbstractItemModel::data(const QModelIndex &index, int role) const
{
    // The cast selects the non-const overload; without it this function would call itself without
    // end.
    return const_cast<ZrAbstractItemModel *>(this)->data(index, role);
}

QMimeData *ZrAbstractItemModel::mimeData(const QModelIndexList &indexes) const
{
    return const_cast<ZrAbstractItemModel *>(this)->mimeData(indexes);
}

QMimeData *ZrAbstractItemModel::mimeData(const QModelIndexList &)
{
    // With null mime data a view starts no drag, so a draggable model has to override this.
    return nullptr;
}

void ZrAbstractItemModel::retranslateUi()
{
}

void ZrAbstractItemModel::checkIntegrity()
{
    CheckIntegrityRecursive(*this, QModelIndex());
}

bool ZrAbstractItemModel::forEachModelIndexRecursively(const ZrModelIndexVisitor &visitor,
                                                       const QModelIndex &parent) const
{
    return ForEachModelIndexRecursively(*this, visitor, parent);
}

bool ZrAbstractItemModel::forEachModelIndexOfColumnRecursively(const ZrModelIndexVisitor &visitor,
                                                               const QModelIndex &parent, int column) const
{
    return ForEachModelIndexOfColumnRecursively(*this, visitor, parent, column);
}

// Only the outermost bracket reaches Qt. Two nested begins take the depth from 0 to 1, which
// sends, and from 1 to 2, which does not; the matching ends are silent at 1 and send at 0.
bool ZrAbstractItemModel::beginResetModelInternal()
{
    if (m_resetDepth++ != 0)
        return false;
    beginResetModel();
    return true;
}

bool ZrAbstractItemModel::endResetModelInternal()
{
    // An end without its begin sends nothing: a lone modelReset would drop the views' persistent indexes.
    if (m_resetDepth == 0)
        return false;
    if (--m_resetDepth != 0)
        return false;
    endResetModel();
    return true;
}

bool ZrAbstractItemModel::beginInsertRowsInternal(const QModelIndex &parent, int first, int last)
{
    if (m_resetDepth > 0)
        return false;
    // Set only when the begin is really sent. An insert begun inside a reset leaves the flag
    // false, so its end stays silent even if the reset closed in between. One flag holds one
    // insert, so insert brackets must not nest.
    m_insertPending = true;
    beginInsertRows(parent, first, last);
    return true;
}

bool ZrAbstractItemModel::endInsertRowsInternal()
{
    if (m_resetDepth > 0 || !m_insertPending)
        return false;
    m_insertPending = false;
    endInsertRows();
    return true;
}

bool ZrAbstractItemModel::beginRemoveRowsInternal(const QModelIndex &parent, int first, int last)
{
    if (m_resetDepth > 0)
        return false;
    // Works as for inserts: a begin dropped by a reset leaves no flag, and its end sends nothing.
    m_removePending = true;
    beginRemoveRows(parent, first, last);
    return true;
}

bool ZrAbstractItemModel::endRemoveRowsInternal()
{
    if (m_resetDepth > 0 || !m_removePending)
        return false;
    m_removePending = false;
    endRemoveRows();
    return true;
}

bool ZrAbstractItemModel::beginMoveRowsInternal(const QModelIndex &sourceParent, int first, int last,
                                                const QModelIndex &destinationParent, int destinationRow)
{
    if (m_resetDepth > 0)
        return false;
    // Qt refuses a move that changes nothing or would put rows inside themselves. Under one
    // parent, rows 2 to 3 cannot go to destination 2, 3 or 4, while 5 places them after row 4. On
    // false outside a reset the caller must leave the rows where they are.
    const bool accepted = beginMoveRows(sourceParent, first, last, destinationParent, destinationRow);
    if (accepted)
        m_movePending = true;
    return accepted;
}

bool ZrAbstractItemModel::endMoveRowsInternal()
{
    if (m_resetDepth > 0 || !m_movePending)
        return false;
    m_movePending = false;
    endMoveRows();
    return true;
}

bool ZrAbstractItemModel::dataChangedInternal(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                              const QVector<int> &roles)
{
    if (m_resetDepth > 0)
        return false;
    emit dataChanged(topLeft, bottomRight, roles);
    return true;
}

// Walks the whole subtree and returns false at the first index whose parent() does not lead back
// to where it came from. An invalid index starts at the root.
bool ZrAbstractItemModel::CheckIntegrityRecursive(const QAbstractItemModel &model, const QModelIndex &index)
{
    if (!index.isValid()) {
        // The root index must be entirely empty: row and column -1, internal id 0 and no model.
        if (index.row() != -1 || index.column() != -1 || index.internalId() != 0 || index.model())
            return false;
    } else if (index.row() < 0 || index.column() < 0 || !index.model()) {
        return false;
    }
    const int rows = model.rowCount(index);
    const int columns = model.columnCount(index);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const QModelIndex child = model.index(r, c, index);
            const QModelIndex parent = model.parent(child);
            // Top-level items must report an invalid parent, deeper ones a valid one.
            if (parent.isValid() != index.isValid())
                return false;
            // The parent is expected in column 0 even when index lies in another column: for
            // children of cell (2, 1), parent() must give (2, 0) with that cell's internal id.
            if (parent.isValid()
                && (parent.column() != 0 || parent.row() != index.row()
                    || parent.internalId() != index.internalId() || parent.model() != index.model()))
                return false;
            if (!CheckIntegrityRecursive(model, child))
                return false;
        }
    }
    return true;
}

bool ZrAbstractItemModel::ForEachModelIndex(const QAbstractItemModel &model, const ZrModelIndexVisitor &visitor,
                                            const QModelIndex &parent)
{
    if (!visitor)
        return true;
    // Both counts are read again at each step, so the loop stays in range when the visitor removes
    // rows.
    for (int r = 0; r < model.rowCount(parent); ++r)
        for (int c = 0; c < model.columnCount(parent); ++c)
            if (!visitor(model.index(r, c, parent)))
                return false;
    return true;
}

bool ZrAbstractItemModel::ForEachModelIndexRecursively(const QAbstractItemModel &model,
                                                       const ZrModelIndexVisitor &visitor, const QModelIndex &parent)
{
    if (!visitor)
        return true;
    for (int r = 0; r < model.rowCount(parent); ++r) {
        for (int c = 0; c < model.columnCount(parent); ++c) {
            const QModelIndex child = model.index(r, c, parent);
            // Parents come before their children: A with A1 and A2, then B, is visited as A, A1,
            // A2, B. The child index is used again after the visitor returns, so the visitor must
            // not remove that row.
            if (!visitor(child) || !ForEachModelIndexRecursively(model, visitor, child))
                return false;
        }
    }
    return true;
}

bool ZrAbstractItemModel::ForEachModelIndexOfColumn(const QAbstractItemModel &model,
                                                    const ZrModelIndexVisitor &visitor, const QModelIndex &parent,
                                                    int column)
{
    if (!visitor || column < 0)
        return true;
    const int rows = model.rowCount(parent);
    // A column beyond the last one counts as nothing to visit and gives true.
    if (rows <= 0 || column >= model.columnCount(parent))
        return true;
    for (int r = 0; r < rows; ++r)
        if (!visitor(model.index(r, column, parent)))
            return false;
    return true;
}

bool ZrAbstractItemModel::ForEachModelIndexOfColumnRecursively(const QAbstractItemModel &model,
                                                               const ZrModelIndexVisitor &visitor,
                                                               const QModelIndex &parent, int column)
{
    if (!visitor || column < 0)
        return true;
    const int rows = model.rowCount(parent);
    if (rows <= 0)
        return true;
    // Unlike ForEachModelIndexOfColumn, a level that has rows but lacks the column ends the whole
    // walk with false, so false does not always mean that the visitor stopped it.
    if (column >= model.columnCount(parent))
        return false;
    for (int r = 0; r < rows; ++r) {
        const QModelIndex child = model.index(r, column, parent);
        // Goes down through the cell of the given column, so only children held under that cell
        // are reached.
        if (!visitor(child) || !ForEachModelIndexOfColumnRecursively(model, visitor, child, column))
            return false;
    }
    return true;
}
