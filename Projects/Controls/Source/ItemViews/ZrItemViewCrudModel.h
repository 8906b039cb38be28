#pragma once

#include "ZrControlsExport.h"

#include <QList>
#include <QModelIndex>
#include <QVariant>

class QAbstractItemView;

// Changes the items (one QVariant per row under the item role) of a view's current model, then
// selects, scrolls to and focuses the result. Made anew for every use; must not outlive the view.
class ZRCONTROLS_EXPORT ZrItemViewCrudModel
{
public:
    ZrItemViewCrudModel(QAbstractItemView *view, int itemRole);

    QModelIndex appendItem(const QVariant &item, const QModelIndex &parent = QModelIndex());
    QList<QModelIndex> appendItems(const QList<QVariant> &items, const QModelIndex &parent = QModelIndex());
    QModelIndex prependItem(const QVariant &item, const QModelIndex &parent = QModelIndex());
    QList<QModelIndex> prependItems(const QList<QVariant> &items, const QModelIndex &parent = QModelIndex());
    QModelIndex insertItem(int row, const QVariant &item, const QModelIndex &parent = QModelIndex());
    QList<QModelIndex> insertItems(int row, const QList<QVariant> &items, const QModelIndex &parent = QModelIndex());
    QModelIndex updateItem(const QModelIndex &index, const QVariant &item);
    QModelIndex removeItem(const QModelIndex &index);
    QModelIndex removeItems(const QList<QModelIndex> &indexes);
    // Nothing while the view has no model (and so no selection).
    QModelIndex removeCurrent();
    // An empty list keeps the rows shown; a view without a model is left alone.
    void setItems(const QList<QVariant> &items, const QModelIndex &parent = QModelIndex());
    void clearItems();

private:
    void updateSelection(const QList<QModelIndex> &indexes);

    QAbstractItemView *m_view;
    int m_itemRole;
};
