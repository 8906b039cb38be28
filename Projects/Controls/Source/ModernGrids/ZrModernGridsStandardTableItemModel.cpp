/*
 * Serves a flat list of values as the top-level rows of a model, with each row holding one value
 * under the item role. Reads and writes of other roles find nothing here. Changes to the list are
 * bracketed by Qt's begin and end calls, or followed by dataChanged, so that views and proxies
 * keep step with it.
 */
#include "ZrModernGridsStandardTableItemModel.h"

#include "ZrModernGridsIdentityProxyModel.h"

using namespace ZrModernGrids;

StandardTableItemModel::StandardTableItemModel(const QList<QVariant> &values, int itemRole, QObject *parent)
    : QAbstractItemModel(parent), m_itemRole(itemRole), m_values(values)
{
    setObjectName(readableTypeName(typeid(StandardTableItemModel)));
}

StandardTableItemModel::StandardTableItemModel(const QList<QVariant> &values, QObject *parent)
    : StandardTableItemModel(values, Qt::UserRole, parent)
{
}

StandardTableItemModel::StandardTableItemModel(int itemRole, QObject *parent)
    : StandardTableItemModel(QList<QVariant>(), itemRole, parent)
{
}

StandardTableItemModel::~StandardTableItemModel() = default;

QModelIndex StandardTableItemModel::index(int row, int column, const QModelIndex &parent) const
{
    // Rows have no children, so a valid parent gives no index. The column is not checked.
    if (row < 0 || row >= m_values.size() || parent.isValid())
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex StandardTableItemModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int StandardTableItemModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_values.size();
}

int StandardTableItemModel::columnCount(const QModelIndex &) const
{
    // No columns are reported, yet index still hands out cells, such as the column-0 ones that
    // match returns.
    return 0;
}

bool StandardTableItemModel::hasChildren(const QModelIndex &parent) const
{
    // True for the root even when the list is empty.
    return !parent.isValid();
}

QVariant StandardTableItemModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || role != m_itemRole)
        return QVariant();
    // A row past the end, from an outdated index, gives an invalid QVariant instead of an
    // assertion.
    return m_values.value(index.row());
}

const QVariant *StandardTableItemModel::storedData(const QModelIndex &index, int role) const
{
    if (!index.isValid() || role != m_itemRole || index.row() >= m_values.size())
        return nullptr;
    // Points into the list itself, so it must not be kept across a change of the list.
    return &m_values.at(index.row());
}

bool StandardTableItemModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != m_itemRole || index.row() >= m_values.size())
        return false;
    m_values[index.row()] = value;
    // An empty role list tells receivers that any role may have changed.
    emit dataChanged(index, index, {});
    return true;
}

void StandardTableItemModel::insertRows(int row, const QList<QVariant> &values)
{
    // A row equal to the size is allowed and appends.
    if (values.isEmpty() || row < 0 || row > m_values.size())
        return;
    // The last row is inclusive: 3 values at row 2 announce rows 2 to 4.
    beginInsertRows(QModelIndex(), row, row + values.size() - 1);
    for (int i = 0; i < values.size(); ++i)
        m_values.insert(row + i, values.at(i));
    endInsertRows();
}

bool StandardTableItemModel::insertRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || count < 0 || row > m_values.size())
        return false;
    if (count == 0)
        return true;
    beginInsertRows(QModelIndex(), row, row + count - 1);
    // The new rows are all invalid values, so inserting them at the same place does not affect
    // their order.
    for (int i = 0; i < count; ++i)
        m_values.insert(row, QVariant());
    endInsertRows();
    return true;
}

bool StandardTableItemModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || count <= 0 || row < 0 || row + count > m_values.size())
        return false;
    // Emptying the whole list is announced as a reset, so listeners get modelReset and not
    // rowsRemoved.
    if (row == 0 && count == rowCount()) {
        beginResetModel();
        m_values.clear();
        endResetModel();
        return true;
    }
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    // Goes backwards so that the rows still to be removed keep their numbers: 3 rows from row 2
    // are taken as 4, 3, 2.
    for (int n = count - 1; n >= 0; --n)
        m_values.removeAt(row + n);
    endRemoveRows();
    return true;
}

QModelIndexList StandardTableItemModel::match(const QModelIndex &start, int role, const QVariant &value, int hits,
                                              Qt::MatchFlags flags) const
{
    if (role != m_itemRole)
        return QAbstractItemModel::match(start, role, value, hits, flags);
    QModelIndexList result;
    const int size = m_values.size();
    // Minus one means no limit, and there cannot be more matches than rows.
    int remaining = hits == -1 ? size : hits;
    int from = start.row();
    do {
        // Can apply on the first pass alone. An invalid start has row -1, which counts from the
        // end: with 5 rows the search begins at row 4.
        if (from < 0) {
            from += size;
            if (from < 0)
                from = 0;
        }
        // Also ends the search after a match in the last row, where from has become the size.
        if (from >= size)
            break;
        // Compares whole values for equality; the match flags are not used for the item role.
        const int position = m_values.indexOf(value, from);
        if (position < 0)
            break;
        result.append(index(position, 0));
        from = position + 1;
        --remaining;
    } while (remaining > 0);
    return result;
}
