/*
 * Presents the buffer's items as a tree whose indexes carry the item itself as internal pointer.
 * Top-level rows are counted by the announced count, children by a mark on their parent that says
 * the views were told of them. When the buffer reports fetched children, insertChildRows announces
 * them and sets the mark; until then rowCount gives 0 for that parent. Code that adds rows has to
 * keep buffer, mark and announcements in step.
 */
#include "ZrTreeGridModel.h"

#include "ZrGridItem.h"
#include "ZrSqlGridBuffer.h"

namespace {

// Item user data: the item's children were announced to the views.
const int s_childrenAnnounced = Qt::UserRole + 1000;

bool childrenAnnounced(const ZrGridItem *item)
{
    return item->userData(s_childrenAnnounced).toBool();
}

} // namespace

ZrTreeGridModel::ZrTreeGridModel(const std::shared_ptr<ZrSqlGridBuffer> &buffer, QObject *parent)
    : ZrGridModel(buffer, parent)
{
    setModelType(Tree);
    // The direct connection runs insertChildRows inside the emit, so the children are announced
    // before the buffer call that fetched them goes on.
    if (buffer)
        connect(buffer.get(), &ZrGridBuffer::childsFetched, this, &ZrTreeGridModel::insertChildRows,
                Qt::DirectConnection);
}

ZrTreeGridModel::~ZrTreeGridModel() = default;

ZrGridItem *ZrTreeGridModel::rowFromIndex(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<ZrGridItem *>(index.internalPointer()) : nullptr;
}

QModelIndex ZrTreeGridModel::index(int row, int column, const QModelIndex &parent) const
{
    // hasIndex goes by rowCount, so items that are not announced yet get no index.
    if (!buffer() || !hasIndex(row, column, parent))
        return QModelIndex();
    // A top-level row the buffer dropped before the model announced it stays addressable (without
    // an item) until the removal is announced.
    if (!parent.isValid())
        return createIndex(row, column, buffer()->rowAt(row, nullptr, false));
    ZrGridItem *item = buffer()->rowAt(row, rowFromIndex(parent), true);
    return item ? createIndex(row, column, item) : QModelIndex();
}

QModelIndex ZrTreeGridModel::parent(const QModelIndex &index) const
{
    const ZrGridItem *item = rowFromIndex(index);
    // An index without an item can only be a top-level one, as index() refuses children without an
    // item, so no parent is the right answer.
    if (!item || !item->parent() || !buffer())
        return QModelIndex();
    ZrGridItem *parentItem = const_cast<ZrGridItem *>(item->parent());
    // The parent's row is its place among the grandparent's children or, when it is top-level
    // itself, its place in the buffer. Column 0 matches rowCount, which gives children to that
    // column alone.
    if (const ZrGridItem *grandParent = parentItem->parent())
        return createIndex(grandParent->indexOfChild(parentItem), 0, parentItem);
    return createIndex(buffer()->indexOf(parentItem), 0, parentItem);
}

int ZrTreeGridModel::rowCount(const QModelIndex &parent) const
{
    if (!buffer())
        return 0;
    if (!parent.isValid())
        return announcedRows();
    // Children hang from the first column only.
    if (parent.column() != 0)
        return 0;
    const ZrGridItem *item = rowFromIndex(parent);
    if (!item || !childrenAnnounced(item))
        return 0;
    return std::max(item->countChilds(), 0);
}

bool ZrTreeGridModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (!buffer() || row < 0 || count < 1 || row + count > rowCount(parent))
        return false;
    ZrGridItem *parentItem = rowFromIndex(parent);
    beginRemoveRows(parent, row, row + count - 1);
    // Later rows move up after each removal, so the same row number is used throughout.
    for (int n = 0; n < count; ++n)
        buffer()->removeByRow(row, parentItem);
    bool emptied = false;
    if (parentItem) {
        // The last child is gone: the possible count is set to 0 so that the parent no longer
        // promises children.
        if (parentItem->countChildsReal() == 0) {
            parentItem->setPossibleChildCount(0);
            emptied = true;
        }
    } else {
        changeAnnouncedRows(-count);
    }
    endRemoveRows();
    if (emptied) {
        // Sent after endRemoveRows, since a layout change must not fall inside a removal; it makes
        // the views lay out the emptied parent again.
        emit layoutAboutToBeChanged();
        emit layoutChanged();
    }
    return true;
}

// Whether the views know the item, not whether it is on screen: every ancestor needs the mark and
// the top-level one a row below the announced count. Callers must have checked the buffer.
bool ZrTreeGridModel::isVisible(const ZrGridItem *item) const
{
    if (const ZrGridItem *parentItem = item->parent())
        return childrenAnnounced(parentItem) && isVisible(parentItem);
    const int row = buffer()->indexOf(item);
    return row >= 0 && row < announcedRows();
}

void ZrTreeGridModel::insertChildRows(ZrGridItem *aParent)
{
    // The mark also stops a second announcement when the same parent is reported again.
    if (!aParent || !buffer() || childrenAnnounced(aParent))
        return;
    const int count = aParent->possibleChildCount();
    if (count < 1)
        return;
    // A parent the views do not know yet shows its children when it is announced itself.
    if (!isVisible(aParent)) {
        aParent->setUserData(s_childrenAnnounced, true);
        return;
    }
    const bool announced = beginInsertRowsInternal(indexOfRow(aParent), 0, count - 1);
    // Set between begin and end: rowCount must still give 0 before the insertion and the children
    // after it.
    aParent->setUserData(s_childrenAnnounced, true);
    if (announced)
        endInsertRowsInternal();
}

QModelIndex ZrTreeGridModel::indexOfRow(ZrGridItem *item) const
{
    if (!item || !buffer())
        return QModelIndex();
    if (const ZrGridItem *parentItem = item->parent())
        return createIndex(parentItem->indexOfChild(item), 0, item);
    const int row = buffer()->indexOf(item);
    return row < 0 ? QModelIndex() : createIndex(row, 0, item);
}

int ZrTreeGridModel::idFromIndex(QModelIndex index)
{
    const ZrGridItem *item = rowFromIndex(index);
    return item && buffer() ? item->key() : -1;
}

QVariant ZrTreeGridModel::internalData(const QModelIndex &index)
{
    ZrGridItem *item = rowFromIndex(index);
    if (!item || !buffer())
        return QVariant();
    // The result is not needed, as the item is known from the index; the call comes before
    // countData so that the values are read in the state the buffer leaves them in.
    buffer()->rowAt(index.row(), item->parent(), true);
    if (index.column() < 0 || index.column() >= item->countData())
        return QVariant();
    return item->variantAt(index.column());
}

void ZrTreeGridModel::insertRow(int id, int parentId, int row)
{
    if (!buffer())
        return;
    ZrGridItem *parentItem = buffer()->indexByKey(parentId);
    // An id the buffer does not know as a parent leads to a top-level row.
    if (!parentItem) {
        row = qBound(0, row, announcedRows());
        beginInsertRows(QModelIndex(), row, row);
        buffer()->insert(row, id, nullptr);
        changeAnnouncedRows(1);
        endInsertRows();
        // After the insertion, so that the views know the row that is read again.
        buffer()->invalidateByKey(id, false);
        return;
    }
    // The children are loaded and announced first: loading announces nothing inside the insertion.
    if (parentItem->possibleChildCount() != 0)
        buffer()->rowAt(0, parentItem, true);
    if (!childrenAnnounced(parentItem) && parentItem->countChilds() > 0) {
        // insertChildRows announces as many rows as the possible count says, so it is first set to
        // the number of children present.
        parentItem->setPossibleChildCount(parentItem->countChilds());
        insertChildRows(parentItem);
    }
    const QModelIndex parentIndex = indexOfRow(parentItem);
    const bool visible = isVisible(parentItem);
    // The children are loaded by now, so the limit is their real number; with 2 children, row 5
    // becomes 2.
    row = qBound(0, row, parentItem->countChildsReal());
    if (visible)
        beginInsertRows(parentIndex, row, row);
    buffer()->insert(row, id, parentItem);
    // Set even when the parent is unknown to the views, so that its children count once it is
    // announced.
    parentItem->setUserData(s_childrenAnnounced, true);
    if (visible)
        endInsertRows();
}
