#pragma once

#include "ZrModernGridsIdentityProxyModel.h"

#include <QList>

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

private:
    QList<QAbstractItemModel *> m_columns;
};

} // namespace ZrModernGrids
