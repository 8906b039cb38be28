#include "ZrModernGridsColumnDispatchModelDecorator.h"

namespace {

const QString kColumnsFormat = QStringLiteral("%1 (Columns: %2)");

// The column model's index of a cell: along the cell's row path, parents in column 0.
QModelIndex columnModelIndex(const QAbstractItemModel *columnModel, const QModelIndex &index)
{
    const QModelIndex parent = index.parent();
    return columnModel->index(index.row(), index.column(),
                              parent.isValid() ? columnModelIndex(columnModel, parent) : QModelIndex());
}

} // namespace

using namespace ZrModernGrids;

ColumnDispatchModelDecorator::ColumnDispatchModelDecorator(const QList<QAbstractItemModel *> &columns, QObject *parent)
    : IdentityProxyModel(parent), m_columns(columns)
{
    setObjectName(kColumnsFormat.arg(readableTypeName(typeid(ColumnDispatchModelDecorator))).arg(columns.size()));
}

ColumnDispatchModelDecorator::~ColumnDispatchModelDecorator() = default;

QList<QAbstractItemModel *> ColumnDispatchModelDecorator::columns() const
{
    return m_columns;
}

QVariant ColumnDispatchModelDecorator::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= m_columns.size())
        return QVariant();
    const QAbstractItemModel *columnModel = m_columns.at(index.column());
    return columnModel->data(columnModelIndex(columnModel, index), role);
}

QVariant ColumnDispatchModelDecorator::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section < 0 || section >= m_columns.size())
        return QVariant();
    return m_columns.at(section)->headerData(section, orientation, role);
}
