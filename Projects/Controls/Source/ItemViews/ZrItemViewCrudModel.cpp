/*
 * Edits rows through a short-lived ZrModernGrids::ItemCrudModel built on the view's model at the
 * time of the call, then makes the outcome visible to the user. Inserts and updates pass the
 * resulting indexes to updateSelection(), which selects them, picks a current row, scrolls and
 * takes focus; removals pass the row to go to next, if there is one. setItems() and clearItems()
 * bypass updateSelection(). The object keeps no state besides the view pointer and the item role.
 */
#include "ZrItemViewCrudModel.h"

#include "ZrModernGridsItemCrudModel.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

ZrItemViewCrudModel::ZrItemViewCrudModel(QAbstractItemView *view, int itemRole)
    : m_view(view)
    , m_itemRole(itemRole)
{
}

QModelIndex ZrItemViewCrudModel::appendItem(const QVariant &item, const QModelIndex &parent)
{
    const QModelIndex index = ZrModernGrids::ItemCrudModel(m_view->model(), m_itemRole).appendAndLocateItem(item, parent);
    updateSelection({index});
    return index;
}

QList<QModelIndex> ZrItemViewCrudModel::appendItems(const QList<QVariant> &items, const QModelIndex &parent)
{
    // Returning early matters beyond saving work: updateSelection() reads the first index of its
    // list and must not get an empty one.
    if (items.isEmpty())
        return {};
    const QList<QModelIndex> indexes =
        ZrModernGrids::ItemCrudModel(m_view->model(), m_itemRole).appendAndLocateItems(items, parent);
    if (!indexes.isEmpty())
        updateSelection(indexes);
    return indexes;
}

QModelIndex ZrItemViewCrudModel::prependItem(const QVariant &item, const QModelIndex &parent)
{
    const QModelIndex index = ZrModernGrids::ItemCrudModel(m_view->model(), m_itemRole).prependAndLocateItem(item, parent);
    updateSelection({index});
    return index;
}

QList<QModelIndex> ZrItemViewCrudModel::prependItems(const QList<QVariant> &items, const QModelIndex &parent)
{
    if (items.isEmpty())
        return {};
    const QList<QModelIndex> indexes =
        ZrModernGrids::ItemCrudModel(m_view->model(), m_itemRole).prependAndLocateItems(items, parent);
    if (!indexes.isEmpty())
        updateSelection(indexes);
    return indexes;
}

QModelIndex ZrItemViewCrudModel::insertItem(int row, const QVariant &item, const QModelIndex &parent)
{
    const QModelIndex index =
        ZrModernGrids::ItemCrudModel(m_view->model(), m_itemRole).insertAndLocateItem(row, item, parent);
    updateSelection({index});
    return index;
}

QList<QModelIndex> ZrItemViewCrudModel::insertItems(int row, const QList<QVariant> &items, const QModelIndex &parent)
{
    if (items.isEmpty())
        return {};
    const QList<QModelIndex> indexes =
        ZrModernGrids::ItemCrudModel(m_view->model(), m_itemRole).insertAndLocateItems(row, items, parent);
    if (!indexes.isEmpty())
        updateSelection(indexes);
    return indexes;
}

QModelIndex ZrItemViewCrudModel::updateItem(const QModelIndex &index, const QVariant &item)
{
    const QModelIndex updated = ZrModernGrids::ItemCrudModel(m_view->model(), m_itemRole).updateItem(index, item);
    updateSelection({updated});
    return updated;
}

QModelIndex ZrItemViewCrudModel::removeItem(const QModelIndex &index)
{
    const QModelIndex next = ZrModernGrids::ItemCrudModel(m_view->model(), m_itemRole).removeItemAndLocateNext(index);
    // An invalid index means there is no row to move to, so selection, scroll position and focus
    // are left as the removal leaves them.
    if (next.isValid())
        updateSelection({next});
    return next;
}

QModelIndex ZrItemViewCrudModel::removeItems(const QList<QModelIndex> &indexes)
{
    if (indexes.isEmpty())
        return {};
    ZrModernGrids::ItemCrudModel crud(m_view->model(), m_itemRole);
    // Compares the number of indexes with the top-level row count, so it counts on one index per
    // row, as selectedRows() delivers. With 5 rows and 2 indexes the neighbour is located and
    // selected; with 5 of 5 no row can remain, so the rows are just removed and an invalid index
    // is returned. The view must have a model here.
    if (indexes.size() != m_view->model()->rowCount()) {
        const QModelIndex next = crud.removeItemsAndLocateNext(indexes);
        if (next.isValid())
            updateSelection({next});
        return next;
    }
    crud.removeItems(indexes);
    return {};
}

QModelIndex ZrItemViewCrudModel::removeCurrent()
{
    // No selection model until the view has a model: nothing is selected.
    const QItemSelectionModel *selection = m_view->selectionModel();
    return selection ? removeItems(selection->selectedRows()) : QModelIndex();
}

void ZrItemViewCrudModel::setItems(const QList<QVariant> &items, const QModelIndex &parent)
{
    QAbstractItemModel *model = m_view->model();
    QItemSelectionModel *selection = m_view->selectionModel();
    if (items.isEmpty() || !model || !selection)
        return;
    ZrModernGrids::ItemCrudModel(model, m_itemRole).setItems(items, parent);
    // A selection that survived the new items is kept. Otherwise the first top-level row becomes
    // current, whatever parent was given; a model without rows yields an invalid index and nothing
    // happens.
    if (selection->selectedRows().isEmpty()) {
        const QModelIndex first = model->index(0, 0);
        if (first.isValid())
            m_view->setCurrentIndex(first);
    }
}

void ZrItemViewCrudModel::clearItems()
{
    ZrModernGrids::ItemCrudModel(m_view->model(), m_itemRole).clearItems();
}

// Needs a non-empty list and a view that has a selection model; the callers with lists check for
// emptiness first.
void ZrItemViewCrudModel::updateSelection(const QList<QModelIndex> &indexes)
{
    QItemSelectionModel *selection = m_view->selectionModel();
    const auto rows = QItemSelectionModel::Select | QItemSelectionModel::Rows;
    // Drops the old selection but not the current index, which is moved separately below.
    selection->clearSelection();
    for (const QModelIndex &index : indexes)
        selection->select(index, rows);
    // Read back from the selection model, so the current index is one that really ended up in a
    // fully selected row. If none did, the current index stays where it was.
    const QModelIndexList selected = selection->selectedRows();
    if (!selected.isEmpty())
        selection->setCurrentIndex(selected.first(), rows | QItemSelectionModel::Current);
    // Setting the current index may have replaced the selection: select again.
    for (const QModelIndex &index : indexes)
        selection->select(index, rows);
    m_view->scrollTo(indexes.first(), QAbstractItemView::EnsureVisible);
    m_view->setFocus();
}
