#pragma once

#include "ZrControlsExport.h"
#include "ZrModernGridsStoredData.h"

#include <QAbstractItemModel>
#include <QList>
#include <QVariant>

namespace ZrModernGrids {

// A flat list of items, one per row, served under the item role in any column; it reports no
// columns of its own (a column decorator gives it those).
class ZRCONTROLS_EXPORT StandardTableItemModel : public QAbstractItemModel, public StoredData
{
    Q_OBJECT

public:
    StandardTableItemModel(const QList<QVariant> &values, int itemRole, QObject *parent = nullptr);
    explicit StandardTableItemModel(const QList<QVariant> &values, QObject *parent = nullptr);
    explicit StandardTableItemModel(int itemRole = Qt::UserRole, QObject *parent = nullptr);
    ~StandardTableItemModel() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // The item of an index's row under the item role.
    const QVariant *storedData(const QModelIndex &index, int role) const override;
    // Inserts the values as rows from row on; nothing for an empty list or a row outside 0..rowCount.
    void insertRows(int row, const QList<QVariant> &values);
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    QModelIndexList match(const QModelIndex &start, int role, const QVariant &value, int hits = 1,
                          Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith | Qt::MatchWrap)) const override;

private:
    int m_itemRole;
    QList<QVariant> m_values;
};

} // namespace ZrModernGrids
