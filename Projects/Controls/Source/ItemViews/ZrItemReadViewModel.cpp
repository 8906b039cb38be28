/*
 * Fills a view from a repository on request. Each load() reads the whole list before touching the
 * view, so an exception while reading leaves the shown items alone. The items are placed at the
 * top level under the item role, which must therefore be set before loading.
 */
#include "ZrItemReadViewModel.h"

#include "ZrItemView.h"
#include "ZrItemViewCrudModel.h"

ZrItemReadViewModel::ZrItemReadViewModel(ZrItemView *view,
                                         const std::shared_ptr<ZrReadRepository<QVariant>> &repository,
                                         QObject *parent)
    : QObject(parent)
    , m_view(view)
    , m_repository(repository)
{
}

ZrItemReadViewModel::~ZrItemReadViewModel() = default;

void ZrItemReadViewModel::setItemRole(int role)
{
    m_itemRole = role;
}

void ZrItemReadViewModel::load()
{
    const QList<QVariant> items = m_repository->readAll();
    // Items deleted elsewhere must not stay on show.
    if (items.isEmpty()) {
        m_view->itemsModel(m_itemRole)->clearItems();
        return;
    }
    m_view->itemsModel(m_itemRole)->setItems(items, QModelIndex());
}
