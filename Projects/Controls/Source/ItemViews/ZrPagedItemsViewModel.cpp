/*
 * Requests pages from the collection and puts the arriving items into the view's models. A caller
 * asks moreDataAvailable() and then calls fetchMoreData(), which starts one request; its result
 * comes back through arrived() or failed(). load() itself fetches nothing: it returns to the first
 * page and emits conditionsChanged(), after which paging can begin anew. The pending task and the
 * flag for more data are the shared state that decides whether another page may be requested.
 */
#include "ZrPagedItemsViewModel.h"

#include "ZrItemView.h"
#include "ZrItemViewCrudModel.h"
#include "ZrLogger.h"
#include "ZrModernGridsItemCrudModel.h"
#include "ZrWatchedTask.h"

#include <QPointer>
#include <QScrollBar>

static const ZrLogger s_logger = ZrLogger::create("ZrControls", __FILE__);

struct ZrPagedItemsViewModel::Private
{
    Private(ZrItemView *view, int pageSize, const std::shared_ptr<Collection> &collection)
        : view(view)
        , pageSize(pageSize)
        , nextPage(ZrCollectionFirstPage(uint32_t(pageSize)))
        , collection(collection)
    {
    }

    ZrItemView *view;
    // Must be positive: it is cast to uint32_t for the page and compared with the number of items
    // that arrive.
    int pageSize;
    int itemRole = Qt::UserRole;
    // Taken in load() and applied again by arrived() once the first page is in place.
    int savedHorizontalScroll = 0;
    // Advanced when a request starts, not when its items arrive.
    ZrCollectionPage nextPage;
    bool hasMore = true;
    std::shared_ptr<Collection> collection;
    QVariant filterAttributes;
    QVariant sortAttributes;
    // Declared last: destroyed first, so an outstanding request is cancelled before the rest goes.
    std::shared_ptr<ZrWatchedTask> watchedTask;
};

// Requests nothing yet, but the first page is already set as the next one, so paging can start
// without load().
ZrPagedItemsViewModel::ZrPagedItemsViewModel(ZrItemView *view, const std::shared_ptr<Collection> &collection,
                                             int pageSize, QObject *parent)
    : QObject(parent)
    , d(new Private(view, pageSize, collection))
{
}

ZrPagedItemsViewModel::ZrPagedItemsViewModel(ZrItemView *view, const std::shared_ptr<Collection> &collection,
                                             QObject *parent)
    : ZrPagedItemsViewModel(view, collection, DefaultPageSize, parent)
{
}

ZrPagedItemsViewModel::~ZrPagedItemsViewModel() = default;

void ZrPagedItemsViewModel::setItemRole(int role)
{
    d->itemRole = role;
}

ZrCollectionPage ZrPagedItemsViewModel::nextPage() const
{
    return d->nextPage;
}

bool ZrPagedItemsViewModel::moreDataAvailable(const QModelIndex &) const
{
    // A pending request also answers false, which keeps callers from starting a second one before
    // the first has finished.
    return d->hasMore && !d->watchedTask;
}

void ZrPagedItemsViewModel::load()
{
    // This copy keeps the task object alive through cancel(), even if the member is reset
    // meanwhile.
    const std::shared_ptr<ZrWatchedTask> outstanding = d->watchedTask;
    if (outstanding)
        outstanding->cancel();
    d->view->itemsModel(d->itemRole)->clearItems();
    d->nextPage = ZrCollectionFirstPage(uint32_t(d->pageSize));
    d->watchedTask.reset();
    d->hasMore = true;
    d->savedHorizontalScroll = d->view->rawView()->horizontalScrollBar()->value();
    emit conditionsChanged();
}

void ZrPagedItemsViewModel::setFilterAttributes(const QVariant &filterAttributes)
{
    // Equal attributes leave the loaded rows and the paging position as they are;
    // setSortAttributes() does the same.
    if (filterAttributes == d->filterAttributes)
        return;
    d->filterAttributes = filterAttributes;
    load();
}

QVariant ZrPagedItemsViewModel::filterAttributes() const
{
    return d->filterAttributes;
}

void ZrPagedItemsViewModel::setSortAttributes(const QVariant &sortAttributes)
{
    if (sortAttributes == d->sortAttributes)
        return;
    d->sortAttributes = sortAttributes;
    load();
}

// Does not check for a pending request or the end of the data itself; callers ask
// moreDataAvailable() first.
void ZrPagedItemsViewModel::fetchMoreData(const QModelIndex &)
{
    // Copied because nextPage moves on below, while arrived() still has to know which page its
    // items belong to.
    const ZrCollectionPage page = d->nextPage;
    std::optional<ZrTask<QList<QVariant>>> task;
    try {
        task = d->collection->fetchPage(page, d->filterAttributes, d->sortAttributes);
    } catch (...) {
        // A source that throws instead of failing its task ends the paging all the same.
        failed(std::current_exception());
        return;
    }
    // The steps run only while the token is uncancelled; destroying this model cancels it.
    QPointer<ZrPagedItemsViewModel> self(this);
    task->then(
        [self, page](QList<QVariant> items) {
            if (self)
                self->arrived(page, items);
        },
        [self](std::exception_ptr exception) {
            if (self)
                self->failed(exception);
        });
    d->nextPage = page.next();
    d->watchedTask = std::make_shared<ZrWatchedTask>(task->token());
}

void ZrPagedItemsViewModel::arrived(const ZrCollectionPage &page, const QList<QVariant> &items)
{
    // Only a full page suggests more. With a page size of 100, 99 items end the paging; a total of
    // exactly 200 takes a third request, which returns nothing and ends it.
    d->hasMore = items.size() == d->pageSize;
    // Cleared before the items are inserted, so a view that asks for more data during the
    // insertion is not told that a request is still pending.
    d->watchedTask.reset();
    try {
        if (page == ZrCollectionFirstPage(uint32_t(d->pageSize))) {
            d->view->itemsModel(d->itemRole)->setItems(items, QModelIndex());
            d->view->rawView()->horizontalScrollBar()->setValue(d->savedHorizontalScroll);
        } else {
            d->view->itemsNonVisualModel(d->itemRole)->appendItems(items, QModelIndex());
        }
    } catch (const std::exception &exception) {
        // A page that could not be shown would leave a gap below the next one: stop paging.
        d->hasMore = false;
        if (s_logger.canLog(ZrLogger::Warning))
            s_logger.log(ZrLogger::Warning, "ZrPagedItemsViewModel::arrived", __LINE__,
                         QString("Page not applied, Error: %1").arg(QString::fromUtf8(exception.what())));
    } catch (...) {
        d->hasMore = false;
        if (s_logger.canLog(ZrLogger::Warning))
            s_logger.log(ZrLogger::Warning, "ZrPagedItemsViewModel::arrived", __LINE__,
                         QStringLiteral("Page not applied, Error: unknown"));
    }
}

void ZrPagedItemsViewModel::failed(std::exception_ptr exception)
{
    // Paging stays stopped until load() sets the flag again; the page that failed is not retried.
    d->hasMore = false;
    d->watchedTask.reset();
    try {
        // Rethrowing is the way to reach the message inside an exception_ptr; exceptions not
        // derived from std::exception end the paging without a log entry.
        std::rethrow_exception(exception);
    } catch (const std::exception &error) {
        if (s_logger.canLog(ZrLogger::Debug))
            s_logger.log(ZrLogger::Debug, "ZrPagedItemsViewModel::failed", __LINE__,
                         QString("Page request failed, Error: %1").arg(QString::fromUtf8(error.what())));
    } catch (...) {
    }
}
