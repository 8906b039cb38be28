#pragma once

#include "ZrBaseExport.h"

#include "ZrAbstractItemModel.h"

#include <QList>

class ZrSqlDatabase;

// The favourite-icon picker's tree: "Remove Icon" (user role -1), the user's last used icons
// (newest first) and all icons of sys_icons in their sort order. A child's user role is the icon
// id; texts and pictures come from ZrDatabaseIcons. Top-level indexes carry the internal id -1,
// children their parent's row. SQL errors of the constructor throw ZrSqlException.
class ZRBASE_EXPORT ZrFavIconListModel : public ZrAbstractItemModel
{
    Q_OBJECT

public:
    ZrFavIconListModel(int userId, ZrSqlDatabase *database, QObject *parent);
    ~ZrFavIconListModel() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) override;
    using ZrAbstractItemModel::data;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void load(int userId);
    const QList<int> *ids(const QModelIndex &parent) const;

    ZrSqlDatabase *m_database;
    QList<int> m_favourites;
    QList<int> m_all;
};
