/*
 * Shows the rows of the source with a fixed number of columns, however many the source has. Each
 * index made here carries the internal pointer of the source's column 0 in that row, which leads
 * back to the row from any column. Children hang only under column 0, and index, rowCount and
 * hasChildren must agree on that. A change in the source is widened to whole rows.
 */
#include "ZrModernGridsColumnModelDecorator.h"

namespace {

const QString kColumnsFormat = QStringLiteral("%1 (Columns: %2)");

} // namespace

using namespace ZrModernGrids;

ColumnModelDecorator::ColumnModelDecorator(int columnCount, QObject *parent)
    : IdentityProxyModel(parent), m_columnCount(columnCount)
{
    setObjectName(kColumnsFormat.arg(readableTypeName(typeid(ColumnModelDecorator))).arg(columnCount));
}

ColumnModelDecorator::~ColumnModelDecorator() = default;

QModelIndex ColumnModelDecorator::index(int row, int column, const QModelIndex &parent) const
{
    // The row is checked against the source's count under the same parent, as rowCount does.
    const QAbstractItemModel *source = this->source();
    if (!source || row < 0 || column < 0 || column >= m_columnCount || parent.column() > 0)
        return QModelIndex();
    const QModelIndex sourceParent = parent.isValid() ? mapToSource(parent) : QModelIndex();
    if (row >= source->rowCount(sourceParent))
        return QModelIndex();
    // Column 0 stands for the row, so a source that has no index there gives none here either.
    const QModelIndex first = source->index(row, 0, sourceParent);
    return first.isValid() ? createIndex(row, column, first.internalPointer()) : QModelIndex();
}

// Within the same row the pointer is reused, which saves the parent lookup and the row count
// check; another row goes through index.
QModelIndex ColumnModelDecorator::sibling(int row, int column, const QModelIndex &index) const
{
    // Every column of a row carries the internal pointer of its column 0.
    if (index.isValid() && row == index.row())
        return column >= 0 && column < m_columnCount ? createIndex(row, column, index.internalPointer()) : QModelIndex();
    return this->index(row, column, parent(index));
}

int ColumnModelDecorator::rowCount(const QModelIndex &parent) const
{
    return parent.column() > 0 ? 0 : QIdentityProxyModel::rowCount(parent);
}

int ColumnModelDecorator::columnCount(const QModelIndex &) const
{
    return m_columnCount;
}

bool ColumnModelDecorator::hasChildren(const QModelIndex &parent) const
{
    // The invalid root index has column -1, so it passes this test as column 0 does.
    return parent.column() <= 0 && m_columnCount > 0 && QIdentityProxyModel::hasChildren(parent);
}

bool ColumnModelDecorator::keepsSourceStructure() const
{
    // ColumnDispatchModelDecorator makes indexes directly only through layers that answer true
    // here; false makes it ask the column's model for its own index.
    return false;
}

const QVariant *ColumnModelDecorator::storedData(const QModelIndex &index, int role) const
{
    const StoredData *stored = storedSource();
    return stored && index.isValid() ? stored->storedData(mapToSource(index), role) : nullptr;
}

void ColumnModelDecorator::setSourceModel(QAbstractItemModel *source)
{
    // Done before the base replaces the source, while the old one is still known; setting the same
    // model twice thus leaves one connection.
    if (QAbstractItemModel *previous = sourceModel())
        disconnect(previous, &QAbstractItemModel::dataChanged, this, &ColumnModelDecorator::forwardDataChanged);
    QIdentityProxyModel::setSourceModel(source);
    if (source)
        connect(source, &QAbstractItemModel::dataChanged, this, &ColumnModelDecorator::forwardDataChanged);
}

void ColumnModelDecorator::forwardDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    if (m_columnCount <= 0 || !topLeft.isValid() || !bottomRight.isValid())
        return;
    // Built here rather than as siblings of the source, which may have fewer columns of its own.
    const QModelIndex first = mapFromSource(topLeft.sibling(topLeft.row(), 0));
    const QModelIndex lastRow = mapFromSource(bottomRight.sibling(bottomRight.row(), 0));
    if (!first.isValid() || !lastRow.isValid())
        return;
    // With 4 columns, a source change from row 2 to row 5 in column 1 is announced as (2, 0) to
    // (5, 3). The last index takes the column 0 pointer of its row, as index does.
    emit dataChanged(first, createIndex(lastRow.row(), m_columnCount - 1, lastRow.internalPointer()), {});
}
