/*
 * Runs the add, edit and remove operations of a view. Each one gets its input from the edit
 * function or the selection, changes the repository and then updates the view's items, so an
 * exception from the repository in add() or edit() leaves the shown items as they were. The item
 * role must be the one under which the items are stored in the model.
 */
#include "ZrItemCrudViewModel.h"

#include "ZrCustomParentForModalChilds.h"
#include "ZrItemView.h"
#include "ZrItemViewCrudModel.h"
#include "ZrMessageBox.h"

#include <QItemSelectionModel>

// The view is neither owned nor checked for null, so it must outlive the calls made here.
ZrItemCrudViewModel::ZrItemCrudViewModel(ZrItemView *view,
                                         const std::shared_ptr<ZrWriteRepository<QVariant>> &repository,
                                         const EditFunction &editFunction, QObject *parent)
    : QObject(parent)
    , m_view(view)
    , m_repository(repository)
    , m_editFunction(editFunction)
{
}

ZrItemCrudViewModel::~ZrItemCrudViewModel() = default;

void ZrItemCrudViewModel::setCustomParentForModalChilds(ZrCustomParentForModalChilds *parent)
{
    m_customParent = parent;
}

void ZrItemCrudViewModel::setItemRole(int role)
{
    m_itemRole = role;
}

void ZrItemCrudViewModel::add()
{
    const std::optional<QVariant> item = m_editFunction(std::nullopt);
    if (!item)
        return;
    // The view gets the item the repository returns, not the one from the edit function, so values
    // set while storing are shown.
    const QVariant created = m_repository->create(*item);
    m_view->itemsModel(m_itemRole)->appendItem(created, QModelIndex());
}

void ZrItemCrudViewModel::edit()
{
    // No selection model until the view has a model: nothing is selected.
    const QItemSelectionModel *selection = m_view->selectionModel();
    if (!selection)
        return;
    const QModelIndexList rows = selection->selectedRows();
    // Editing needs exactly one selected row; with none or several nothing happens.
    if (rows.size() != 1 || !rows.first().isValid())
        return;
    const QModelIndex index = rows.first();
    const std::optional<QVariant> item = m_editFunction(index.data(m_itemRole));
    if (!item)
        return;
    const QVariant updated = m_repository->update(*item);
    m_view->itemsModel(m_itemRole)->updateItem(index, updated);
}

void ZrItemCrudViewModel::remove()
{
    const QItemSelectionModel *selection = m_view->selectionModel();
    if (!selection)
        return;
    const QModelIndexList rows = selection->selectedRows();
    if (rows.isEmpty())
        return;
    QWidget *parent = m_customParent ? m_customParent->customParentForModalChilds() : m_view;
    const QString question = rows.size() == 1 ? tr("Do you want to delete this item?")
                                              : tr("Do you want to delete these %1 items?").arg(rows.size());
    if (ZrQuestion(parent, QString(), question, Zr::Yes | Zr::No, Zr::Yes) != Zr::Yes)
        return;
    // The repository goes first because the items are read through the row indexes, which
    // removeItems() would make stale.
    for (const QModelIndex &row : rows)
        m_repository->drop(row.data(m_itemRole));
    m_view->itemsModel(m_itemRole)->removeItems(rows);
}
