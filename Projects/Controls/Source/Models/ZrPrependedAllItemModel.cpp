/*
 * Shows a source model as a flat table with an extra "All" row on top. Row 0 belongs to the proxy
 * and source row n appears as row n + 1; mapToSource and mapFromSource hold that shift for data
 * and flags. Row signals carry plain numbers that no mapping touches, so setSourceModel replaces
 * the base class's forwarding with its own, shifted by one.
 */
#include "ZrPrependedAllItemModel.h"

#include <algorithm>

ZrPrependedAllItemModel::ZrPrependedAllItemModel(QAbstractItemModel *source, QObject *parent)
    : QIdentityProxyModel(parent)
{
    // In a constructor this reaches the override of this class, so the shifted forwarding is set
    // up here too.
    setSourceModel(source);
}

ZrPrependedAllItemModel::ZrPrependedAllItemModel(QObject *parent)
    : QIdentityProxyModel(parent)
{
}

ZrPrependedAllItemModel::~ZrPrependedAllItemModel() = default;

void ZrPrependedAllItemModel::setSourceModel(QAbstractItemModel *source)
{
    // Cuts the handlers on the previous source; otherwise it would go on announcing rows here, and
    // setting the same source twice would announce each change twice.
    for (const QMetaObject::Connection &connection : qAsConst(m_rowForwarding))
        disconnect(connection);
    m_rowForwarding.clear();
    QIdentityProxyModel::setSourceModel(source);
    // Must follow the base call, which makes the very connections that are removed next.
    if (source)
        forwardRowChangesOneRowLower(source);
}

void ZrPrependedAllItemModel::forwardRowChangesOneRowLower(QAbstractItemModel *source)
{
    // The identity proxy announces the source's row numbers unchanged; ours sit one row lower.
    disconnect(source, SIGNAL(rowsAboutToBeInserted(QModelIndex, int, int)), this, nullptr);
    // The null method matches every connection from this signal to this object, our own handlers
    // included, so the disconnects have to come before the connects.
    disconnect(source, SIGNAL(rowsInserted(QModelIndex, int, int)), this, nullptr);
    disconnect(source, SIGNAL(rowsAboutToBeRemoved(QModelIndex, int, int)), this, nullptr);
    disconnect(source, SIGNAL(rowsRemoved(QModelIndex, int, int)), this, nullptr);
    disconnect(source, SIGNAL(rowsAboutToBeMoved(QModelIndex, int, int, QModelIndex, int)), this, nullptr);
    disconnect(source, SIGNAL(rowsMoved(QModelIndex, int, int, QModelIndex, int)), this, nullptr);

    // Rows below the source root do not exist here.
    m_rowForwarding << connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex &parent, int first, int last) {
                // Inserting source rows 0 to 1 is announced as rows 1 to 2.
                if (!parent.isValid())
                    beginInsertRows(QModelIndex(), first + 1, last + 1);
            });
    // Repeats the parent test of the handler before it, so that each end call has its begin call.
    m_rowForwarding << connect(source, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &parent) {
        if (!parent.isValid())
            endInsertRows();
    });
    m_rowForwarding << connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex &parent, int first, int last) {
                if (!parent.isValid())
                    beginRemoveRows(QModelIndex(), first + 1, last + 1);
            });
    m_rowForwarding << connect(source, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex &parent) {
        if (!parent.isValid())
            endRemoveRows();
    });
    m_rowForwarding << connect(source, &QAbstractItemModel::rowsAboutToBeMoved, this,
            [this](const QModelIndex &from, int first, int last, const QModelIndex &to, int row) {
                // The destination shifts as well: moving source row 0 in front of row 3 becomes
                // row 1 in front of row 4.
                if (!from.isValid() && !to.isValid())
                    beginMoveRows(QModelIndex(), first + 1, last + 1, QModelIndex(), row + 1);
            });
    m_rowForwarding << connect(source, &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex &from, int, int, const QModelIndex &to) {
                if (!from.isValid() && !to.isValid())
                    endMoveRows();
            });
}

bool ZrPrependedAllItemModel::isAllRow(const QModelIndex &index) const
{
    return isAllRow(index.row());
}

// An invalid index has row -1 and so does not count as the "All" row.
bool ZrPrependedAllItemModel::isAllRow(int row) const
{
    return row == 0;
}

QModelIndex ZrPrependedAllItemModel::index(int row, int column, const QModelIndex &parent) const
{
    // rowCount() includes the "All" row: three source rows make rows 0 to 3 valid.
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return QModelIndex();
    // Carries no internal pointer; row and column are enough to find the source index again.
    return createIndex(row, column);
}

QModelIndex ZrPrependedAllItemModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int ZrPrependedAllItemModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // Without a source the "All" row is still there, so the count is 1.
    return (sourceModel() ? sourceModel()->rowCount() : 0) + 1;
}

int ZrPrependedAllItemModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // The "All" row needs its column even over a model without any.
    return std::max(1, sourceModel() ? sourceModel()->columnCount() : 0);
}

QModelIndex ZrPrependedAllItemModel::sibling(int row, int column, const QModelIndex &) const
{
    // Flat: every sibling is a top-level index of ours, the "All" row included.
    return index(row, column);
}

bool ZrPrependedAllItemModel::hasChildren(const QModelIndex &parent) const
{
    // The root has the "All" row at least.
    return !parent.isValid();
}

QVariant ZrPrependedAllItemModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    // Answered before the source is asked, as this row has no source index. Other roles and
    // columns stay empty.
    if (isAllRow(index))
        return role == Qt::DisplayRole && index.column() == 0 ? QVariant(tr("All")) : QVariant();
    return sourceModel() ? sourceModel()->data(mapToSource(index), role) : QVariant();
}

Qt::ItemFlags ZrPrependedAllItemModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Selectable and enabled, whatever the source's own rows allow.
    if (isAllRow(index))
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    return sourceModel() ? sourceModel()->flags(mapToSource(index)) : Qt::NoItemFlags;
}

QModelIndex ZrPrependedAllItemModel::buddy(const QModelIndex &) const
{
    return QModelIndex();
}

QModelIndex ZrPrependedAllItemModel::mapToSource(const QModelIndex &proxyIndex) const
{
    // Callers get an invalid index for the "All" row and must handle it apart.
    if (!sourceModel() || !proxyIndex.isValid() || isAllRow(proxyIndex))
        return QModelIndex();
    // Row 1 here is source row 0.
    return sourceModel()->index(proxyIndex.row() - 1, proxyIndex.column());
}

QModelIndex ZrPrependedAllItemModel::mapFromSource(const QModelIndex &sourceIndex) const
{
    // Children in a source tree have no place in the flat table.
    if (!sourceIndex.isValid() || sourceIndex.parent().isValid())
        return QModelIndex();
    // Goes through index(), so a position outside the table comes back invalid.
    return index(sourceIndex.row() + 1, sourceIndex.column());
}
