/*
 * Drives the paged view model against a scripted collection and checks what lands in the store
 * behind the view. ListSource records the requests made to fetchPage() and answers from worker
 * threads, either after a delay or when the test releases a held answer. The fixture's fetch()
 * asks for one page and waits until the request's token is canceled, which marks the answer as
 * taken. The tests then compare row counts, recorded pages and moreDataAvailable() after short,
 * empty, oversized, failed and outdated answers.
 */
#include "ZrControlsTestSupport.h"
#include "ZrItemTableView.h"
#include "ZrPagedItemsViewModel.h"
#include "ZrQtTestWaits.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTreeView>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace PagedItemsViewModelTests {

struct Request
{
    ZrCollectionPage page;
    QVariant filter;
    QVariant sort;
    std::shared_ptr<ZrTaskCancelationToken> token;
};

// Items "0".."n-1" handed out by a worker thread after a delay; a negative delay holds the
// answer until the test releases it. Requests are recorded.
class ListSource : public ZrPagedItemsViewModel::Collection
{
public:
    explicit ListSource(int count)
    {
        for (int i = 0; i < count; ++i)
            items << QString::number(i);
    }
    // A std::thread that is still joinable ends the program when it is destroyed, so the workers
    // are joined here. A test that joins them itself must clear the list, because joining twice
    // throws.
    ~ListSource() override
    {
        for (std::thread &worker : workers)
            worker.join();
    }

    ZrTask<QList<QVariant>> fetchPage(const std::optional<ZrCollectionPage> &page, const QVariant &filter,
                                      const QVariant &sort) override
    {
        ZrTask<QList<QVariant>> task;
        // A page must be given, as it is dereferenced at once. The token is kept so that tests can
        // see when the request ends.
        requests.push_back({*page, filter, sort, task.token()});
        // Both ends of a page count, hence the + 1: page 200 to 299 over 250 items asks for 100
        // and gets the last 50. A start at or past the end gives an empty answer.
        QList<QVariant> answer = items.mid(int(page->first), int(page->last - page->first + 1));
        if (oversized)
            answer = items;
        if (delayMs < 0)
            held.push_back([task, answer]() mutable { task.setValue(answer); });
        else
            answer_(task, answer);
        return task;
    }

    void answer_(ZrTask<QList<QVariant>> task, QList<QVariant> answer)
    {
        // Delay and failure are read on the calling thread and copied into the worker, so a test
        // may change them while an answer is on its way. failNext covers one answer and resets
        // itself.
        const int delay = delayMs;
        const bool fail = failNext;
        failNext = false;
        workers.emplace_back([task, answer, delay, fail]() mutable {
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
            if (fail)
                task.setException(std::make_exception_ptr(std::runtime_error("store offline")));
            else
                task.setValue(answer);
        });
    }

    void releaseHeld()
    {
        for (auto &answer : held)
            workers.emplace_back(answer);
        held.clear();
    }

    QList<QVariant> items;
    std::vector<Request> requests;
    std::vector<std::thread> workers;
    std::vector<std::function<void()>> held;
    int delayMs = 5;
    bool failNext = false;
    bool oversized = false;
};

// A store that can refuse new rows by throwing.
class Store : public QStandardItemModel
{
public:
    bool insertRows(int row, int count, const QModelIndex &parent) override
    {
        if (throwOnInsert)
            throw std::runtime_error("no room");
        return QStandardItemModel::insertRows(row, count, parent);
    }
    bool throwOnInsert = false;
};

class PagedItemsViewModelTest : public ZrWidgetTest
{
protected:
    void SetUp() override
    {
        store.setColumnCount(1);
        view.setModel(&store);
    }

    // Requests the next page and waits until its answer was taken (the arrival or failure step
    // releases the request, which cancels its token).
    void fetch()
    {
        ASSERT_TRUE(paged->moreDataAvailable(QModelIndex()));
        paged->fetchMoreData(QModelIndex());
        // While a request is out no more data may be offered, or the same page could be asked for
        // twice.
        EXPECT_FALSE(paged->moreDataAvailable(QModelIndex()));
        // The shared pointer is copied, so the token can still be watched after the model has let
        // go of the request.
        const auto token = source->requests.back().token;
        QTRY_VERIFY_WITH_TIMEOUT(token->isCanceled(), 5000);
    }

    QList<QPair<uint32_t, uint32_t>> pages() const
    {
        QList<QPair<uint32_t, uint32_t>> result;
        for (const Request &request : source->requests)
            result << qMakePair(request.page.first, request.page.last);
        return result;
    }

    Store store;
    ZrItemTableView view;
    std::shared_ptr<ListSource> source = std::make_shared<ListSource>(250);
    // Declared last and so destroyed first, while the view and the source it was built with still
    // exist.
    std::unique_ptr<ZrPagedItemsViewModel> paged = std::make_unique<ZrPagedItemsViewModel>(&view, source, nullptr);
};

TEST_F(PagedItemsViewModelTest, PagesUntilAShortPage)
{
    fetch();
    EXPECT_EQ(store.rowCount(), 100);
    EXPECT_EQ(view.currentIndex().row(), 0);
    fetch();
    fetch();
    EXPECT_EQ(pages(), (QList<QPair<uint32_t, uint32_t>>({{0, 99}, {100, 199}, {200, 299}})));
    EXPECT_EQ(store.rowCount(), 250);
    EXPECT_EQ(store.index(249, 0).data(Qt::UserRole).toString(), "249");
    EXPECT_FALSE(paged->moreDataAvailable(QModelIndex()));
}

TEST_F(PagedItemsViewModelTest, AnExactMultipleEndsWithAnEmptyPageAndAnOversizedPageEndsAtOnce)
{
    source->items = source->items.mid(0, 200);
    fetch();
    fetch();
    // The second page was full with 100 rows, so the model cannot know yet that nothing follows;
    // the third request gets 0 rows and ends the paging.
    EXPECT_TRUE(paged->moreDataAvailable(QModelIndex()));
    fetch();
    EXPECT_EQ(store.rowCount(), 200);
    EXPECT_FALSE(paged->moreDataAvailable(QModelIndex()));

    // All 200 items now come back for a page of 100. They are all shown, but paging stops, as the
    // row count no longer fits the page borders.
    source->oversized = true;
    paged->load();
    EXPECT_EQ(store.rowCount(), 0);
    fetch();
    EXPECT_EQ(store.rowCount(), 200);
    EXPECT_FALSE(paged->moreDataAvailable(QModelIndex()));
}

TEST_F(PagedItemsViewModelTest, ChangedConditionsStartAgainAndDropTheOutstandingAnswer)
{
    QSignalSpy conditions(paged.get(), &ZrPagedItemsViewModel::conditionsChanged);
    paged->setFilterAttributes("a");
    paged->setFilterAttributes("a");
    EXPECT_EQ(conditions.count(), 1);
    EXPECT_EQ(paged->filterAttributes().toString(), "a");

    fetch();
    source->delayMs = -1;
    paged->fetchMoreData(QModelIndex());
    const auto outstanding = source->requests.back().token;
    paged->setSortAttributes("name desc");
    EXPECT_EQ(conditions.count(), 2);
    EXPECT_TRUE(outstanding->isCanceled());
    EXPECT_EQ(store.rowCount(), 0);
    EXPECT_TRUE(paged->moreDataAvailable(QModelIndex()));
    source->releaseHeld();
    // Joining makes sure the outdated answer has been set. The wait then lets queued deliveries
    // run, so an empty store means the answer was dropped and is not merely late.
    for (std::thread &worker : source->workers)
        worker.join();
    source->workers.clear();
    QTest::qWait(50);
    EXPECT_EQ(store.rowCount(), 0);

    source->delayMs = 5;
    fetch();
    const Request &next = source->requests.back();
    EXPECT_EQ(next.page, ZrCollectionFirstPage(100));
    EXPECT_EQ(next.filter.toString(), "a");
    EXPECT_EQ(next.sort.toString(), "name desc");
    EXPECT_EQ(store.rowCount(), 100);
}

TEST_F(PagedItemsViewModelTest, FailuresEndThePagingButKeepTheRows)
{
    fetch();
    source->failNext = true;
    fetch();
    EXPECT_FALSE(paged->moreDataAvailable(QModelIndex()));
    EXPECT_EQ(store.rowCount(), 100);

    paged->load();
    EXPECT_TRUE(paged->moreDataAvailable(QModelIndex()));
}

TEST_F(PagedItemsViewModelTest, APageThatCannotBeShownEndsThePaging)
{
    fetch();
    store.throwOnInsert = true;
    fetch();
    // No later page may land behind the gap.
    EXPECT_FALSE(paged->moreDataAvailable(QModelIndex()));
    EXPECT_EQ(store.rowCount(), 100);
}

TEST_F(PagedItemsViewModelTest, AReloadKeepsTheHorizontalScrollPosition)
{
    store.setColumnCount(12);
    view.rawTreeView()->header()->setDefaultSectionSize(150);
    view.resize(300, 200);
    view.show();
    fetch();
    QScrollBar *bar = view.rawView()->horizontalScrollBar();
    // Twelve columns of 150 in a view 300 wide leave plenty to scroll. With a range below 200,
    // setValue() would clamp and the final comparison would say little.
    ASSERT_GT(bar->maximum(), 200);
    bar->setValue(200);
    paged->load();
    fetch();
    EXPECT_EQ(bar->value(), 200);
    EXPECT_EQ(store.rowCount(), 100);
}

TEST_F(PagedItemsViewModelTest, DestroyingTheModelCancelsItsRequest)
{
    source->delayMs = -1;
    paged->fetchMoreData(QModelIndex());
    const auto token = source->requests.back().token;
    paged.reset();
    EXPECT_TRUE(token->isCanceled());
    // The held answer is still set after the model is gone; the source joins that worker when the
    // fixture ends.
    source->releaseHeld();
}

} // namespace PagedItemsViewModelTests
