#pragma once

#include "ZrModernGridsIdentityProxyModel.h"

#include <QList>

#include <utility>
#include <vector>

namespace ZrModernGrids {

// Takes the data and header data of each column from a model of its own (not owned); rows,
// indexes, flags and edits are those of its source.
class ZRCONTROLS_EXPORT ColumnDispatchModelDecorator : public IdentityProxyModel
{
    Q_OBJECT

public:
    explicit ColumnDispatchModelDecorator(const QList<QAbstractItemModel *> &columns, QObject *parent = nullptr);
    ~ColumnDispatchModelDecorator() override;

    QList<QAbstractItemModel *> columns() const;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The source's where every layer of the cell's column passes the role on to it.
    const QVariant *storedData(const QModelIndex &index, int role) const override;

private:
    // A column's model when it is a chain of structure-keeping decorators over this model's
    // source: its index at a cell is made directly instead of walking the chain down.
    const IdentityProxyModel *directColumn(int column) const;
    // Whether a column is direct, without a call once the direct columns are known.
    bool isDirect(size_t column) const
    {
        return m_directColumnsKnown ? m_directColumns[column] != nullptr : directColumn(int(column)) != nullptr;
    }
    void forgetDirectColumns();
    // Where a read of a direct column and role starts, learnt on the first read.
    size_t knownStart(size_t column, int role) const;
    size_t startLayer(int column, int role) const;

    QList<QAbstractItemModel *> m_columns;
    mutable std::vector<const IdentityProxyModel *> m_directColumns;
    // The layers of each direct column from its top down; a read of a cell starts at the first
    // layer that answers it itself, or at this model's source when every layer passes it on.
    mutable std::vector<std::vector<const IdentityProxyModel *>> m_layers;
    // Per direct column, the roles read so far and where their read starts: the position of the
    // first layer that answers the role itself, or the number of layers for this model's source.
    mutable std::vector<std::vector<std::pair<int, size_t>>> m_starts;
    mutable bool m_directColumnsKnown = false;
};

} // namespace ZrModernGrids
