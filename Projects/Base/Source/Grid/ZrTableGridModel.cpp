/*
 * Presents the buffer's top-level items to the views as a flat table. Views see the announced row
 * count, which can differ from what the buffer holds, so each insertion or removal changes the
 * buffer and that count between the matching begin and end calls. Items are looked up in the
 * buffer by row number.
 */
#include "ZrTableGridModel.h"

#include "ZrGridItem.h"
#include "ZrSqlGridBuffer.h"

ZrTableGridModel::ZrTableGridModel(const std::shared_ptr<ZrSqlGridBuffer> &buffer, QObject *parent)
    : ZrGridModel(buffer, parent)
{
    setModelType(Table);
}

ZrTableGridModel::~ZrTableGridModel() = default;

QModelIndex ZrTableGridModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!hasIndex(row, column, parent) || parent.isValid() || !buffer())
        return QModelIndex();
    // A row the buffer dropped before the model announced it stays addressable (without an item)
    // until the removal is announced.
    return createIndex(row, column, buffer()->rowAt(row, nullptr, false));
}

QModelIndex ZrTableGridModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int ZrTableGridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !buffer())
        return 0;
    return announcedRows();
}

bool ZrTableGridModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (!buffer() || parent.isValid() || row < 0 || count < 1 || row + count > rowCount())
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    // The same row is removed each time because the following ones move up: row 2 with count 3
    // takes out the former rows 2, 3 and 4.
    for (int n = 0; n < count; ++n)
        buffer()->removeByRow(row, nullptr);
    // Must come before endRemoveRows, after which views ask for rowCount again.
    changeAnnouncedRows(-count);
    endRemoveRows();
    return true;
}

void ZrTableGridModel::insertRow(int id, int, int row)
{
    if (!buffer())
        return;
    // With 4 rows, a wish for row 9 becomes 4, an append, and -1 becomes 0.
    row = qBound(0, row, rowCount());
    beginInsertRows(QModelIndex(), row, row);
    buffer()->insert(row, id, nullptr);
    changeAnnouncedRows(1);
    endInsertRows();
    // After the insertion is complete, so that the views know the row that is repainted.
    invalidateById(id);
}

int ZrTableGridModel::idFromIndex(QModelIndex index)
{
    if (!index.isValid() || !buffer())
        return -1;
    return buffer()->keyAt(index.row(), nullptr);
}

ZrGridItem *ZrTableGridModel::rowFromIndex(const QModelIndex &index) const
{
    if (!index.isValid() || !buffer())
        return nullptr;
    // Asks by row number instead of using the index's internal pointer, which is null for a row
    // without an item.
    return buffer()->rowAt(index.row(), nullptr, true);
}

QModelIndex ZrTableGridModel::indexOfRow(ZrGridItem *item) const
{
    if (!item || !buffer())
        return QModelIndex();
    const int row = buffer()->indexOf(item);
    // The buffer may already hold a row that is not announced; the views must not get an index for
    // it.
    if (row < 0 || row >= rowCount())
        return QModelIndex();
    return createIndex(row, 0, item);
}

QVariant ZrTableGridModel::internalData(const QModelIndex &index)
{
    ZrGridItem *item = rowFromIndex(index);
    // The item may have fewer values than the model has columns.
    if (!item || index.column() < 0 || index.column() >= item->countData())
        return QVariant();
    return item->variantAt(index.column());
}
