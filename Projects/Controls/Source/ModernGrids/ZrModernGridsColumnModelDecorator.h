#pragma once

#include "ZrModernGridsIdentityProxyModel.h"

namespace ZrModernGrids {

// Gives a source a fixed number of columns; every column of a row stands for the source row.
// Child rows hang under column 0 only.
class ZRCONTROLS_EXPORT ColumnModelDecorator : public IdentityProxyModel
{
    Q_OBJECT

public:
    explicit ColumnModelDecorator(int columnCount, QObject *parent = nullptr);
    ~ColumnModelDecorator() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex sibling(int row, int column, const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    void setSourceModel(QAbstractItemModel *sourceModel) override;
    bool keepsSourceStructure() const override;
    // The source's, as its data is.
    const QVariant *storedData(const QModelIndex &index, int role) const override;

private slots:
    // Announces a change of the source once more, widened to whole rows.
    void forwardDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);

private:
    int m_columnCount;
};

} // namespace ZrModernGrids
