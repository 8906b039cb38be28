#pragma once

#include "ZrControlsExport.h"

#include <QIdentityProxyModel>

// A flat list model with one extra row in front, "All": proxy row 0 is that row, proxy row r
// is source row r - 1. Without a source model the "All" row stands alone.
class ZRCONTROLS_EXPORT ZrPrependedAllItemModel : public QIdentityProxyModel
{
    Q_OBJECT

public:
    ZrPrependedAllItemModel(QAbstractItemModel *source, QObject *parent);
    explicit ZrPrependedAllItemModel(QObject *parent = nullptr);
    ~ZrPrependedAllItemModel() override;

    void setSourceModel(QAbstractItemModel *source) override;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex sibling(int row, int column, const QModelIndex &index) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QModelIndex buddy(const QModelIndex &index) const override;
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;

private:
    bool isAllRow(const QModelIndex &index) const;
    bool isAllRow(int row) const;
    void forwardRowChangesOneRowLower(QAbstractItemModel *source);

    QList<QMetaObject::Connection> m_rowForwarding;
};
