#pragma once

#include "ZrControlsExport.h"

#include <QList>
#include <QModelIndex>
#include <QVariant>

#include <functional>

class QAbstractItemModel;

namespace ZrModernGrids {

// Create, read, update and delete of items (one QVariant per row, in column 0 under the item
// role) in any model, also through proxies: insertions and clearing reach the innermost model.
// The locating forms return the indexes a view should select afterwards. A parent given in
// another column stands for its column-0 sibling.
class ZRCONTROLS_EXPORT ItemCrudModel
{
public:
    using Compare = std::function<bool(const QVariant &, const QVariant &)>;

    ItemCrudModel(QAbstractItemModel *model, int itemRole);

    QVariant item(const QModelIndex &index);
    QModelIndex find(const QVariant &value, const Compare &compare, const QModelIndex &parent = QModelIndex());

    void appendItem(const QVariant &item, const QModelIndex &parent = QModelIndex());
    void appendItems(const QList<QVariant> &items, const QModelIndex &parent = QModelIndex());
    QModelIndex appendAndLocateItem(const QVariant &item, const QModelIndex &parent = QModelIndex());
    QList<QModelIndex> appendAndLocateItems(const QList<QVariant> &items, const QModelIndex &parent = QModelIndex());
    void prependItem(const QVariant &item, const QModelIndex &parent = QModelIndex());
    void prependItems(const QList<QVariant> &items, const QModelIndex &parent = QModelIndex());
    QModelIndex prependAndLocateItem(const QVariant &item, const QModelIndex &parent = QModelIndex());
    QList<QModelIndex> prependAndLocateItems(const QList<QVariant> &items, const QModelIndex &parent = QModelIndex());
    void insertItem(int row, const QVariant &item, const QModelIndex &parent = QModelIndex());
    void insertItems(int row, const QList<QVariant> &items, const QModelIndex &parent = QModelIndex());
    QModelIndex insertAndLocateItem(int row, const QVariant &item, const QModelIndex &parent = QModelIndex());
    QList<QModelIndex> insertAndLocateItems(int row, const QList<QVariant> &items,
                                            const QModelIndex &parent = QModelIndex());

    // Where the row is after the update (a sorting proxy may move it).
    QModelIndex updateItem(const QModelIndex &index, const QVariant &item);
    // Updates the existing rows from row on; adds none.
    void replaceItems(int row, const QList<QVariant> &items, const QModelIndex &parent = QModelIndex());
    void setItems(const QList<QVariant> &items, const QModelIndex &parent = QModelIndex());
    void clearItems(const QModelIndex &parent = QModelIndex());

    void removeItem(const QModelIndex &index);
    QModelIndex removeItemAndLocateNext(const QModelIndex &index);
    // A row listed twice (in several columns) is removed once; a descendant of a listed row goes
    // with its ancestor.
    void removeItems(const QList<QModelIndex> &indexes);
    QModelIndex removeItemsAndLocateNext(const QList<QModelIndex> &indexes);

private:
    QAbstractItemModel *m_model;
    int m_itemRole;
};

} // namespace ZrModernGrids
