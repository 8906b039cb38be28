#pragma once

#include "ZrControlsExport.h"

#include <QAbstractItemModel>

#include <memory>

class QTreeWidgetItem;

namespace ZrModernGrids {

// A tree of items, one per row, served under the item role; it reports no columns of its own.
// Rows can be added at every level.
class ZRCONTROLS_EXPORT StandardTreeItemModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    StandardTreeItemModel(int itemRole, QObject *parent);
    explicit StandardTreeItemModel(QObject *parent = nullptr);
    ~StandardTreeItemModel() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

private:
    QTreeWidgetItem *mappedItem(const QModelIndex &index) const;

    int m_itemRole;
    std::unique_ptr<QTreeWidgetItem> m_rootItem;
};

} // namespace ZrModernGrids
