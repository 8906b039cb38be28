/*
 * Runs the tabbed browser widget against a local test server and checks its tabs, its signals, the
 * zoom actions and the callbacks that decide on navigation and new tabs. New tabs are opened
 * through the last active view, so a browser whose tabs are all closed opens nothing more.
 * Loading, titles and deletion finish later in the event loop, so the tests wait for them before
 * they compare. Tab changes and visibility signals are checked directly after the call.
 */
#include "ZrWebTestSupport.h"

#include "ZrHighDpi.h"
#include "ZrNewWebView.h"
#include "ZrQtTestWaits.h"
#include "ZrStandardActions.h"

#include <QAction>
#include <QPointer>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace ZrWebTestSupport;

namespace {

// The same text serves as title and body, so the tab text tells which page was loaded.
QByteArray titled(const char *title)
{
    return QByteArray("<html><head><title>") + title + "</title></head><body>" + title + "</body></html>";
}

// Lets the pages of the test server load; it has to be set before an address is opened.
void acceptAll(ZrNewWebView &browser)
{
    browser.setAcceptingNavigationRequestCallback(
        [](const QUrl &, QWebEnginePage::NavigationType, bool) { return true; });
}

} // namespace

TEST_F(ZrWebTest, BrowserTabsOpenThroughTheViewInsideItsContainerAndTheBarShowsFromTwo)
{
    ZrTestHttpServer server;
    server.setRoute("/one", {200, "text/html", titled("One"), {}, 0});
    server.setRoute("/two", {200, "text/html", titled("Two"), {}, 0});
    server.setRoute("/three", {200, "text/html", titled("Three"), {}, 0});
    ZrNewWebView browser;
    browser.resize(480, 320);
    browser.show();
    acceptAll(browser);
    QTabWidget *tabs = browser.tabWidget();
    EXPECT_EQ(tabs->count(), 1);
    EXPECT_FALSE(tabs->tabBar()->isVisible());
    // The browser starts with one tab and its view, before any address is opened.
    ZrWebContentView *first = browser.lastActiveView();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parentAsTabWidget(), tabs);

    // Uses the existing tab, so the next one opened is at index 1.
    browser.openInLastActiveTab(QUrl(server.baseUrl() + "/one"));
    ASSERT_TRUE(waitForLoad(*first->page()));
    QTRY_COMPARE_WITH_TIMEOUT(browser.windowTitle(), QStringLiteral("One"), 5000);

    // A background tab leaves the current tab; its title still reaches the window title.
    browser.openInNewBackgroundTab(QUrl(server.baseUrl() + "/two"));
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_TRUE(tabs->tabBar()->isVisible());
    EXPECT_TRUE(tabs->tabsClosable());
    EXPECT_TRUE(tabs->isMovable());
    QTRY_COMPARE_WITH_TIMEOUT(tabs->tabText(1), QStringLiteral("Two"), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(browser.windowTitle(), QStringLiteral("Two"), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(tabs->tabToolTip(1), server.baseUrl() + "/two", 5000);
    // The window title has followed the background tab, but the active view has not.
    EXPECT_EQ(browser.lastActiveView(), first);

    browser.openInNewTab(QUrl(server.baseUrl() + "/three"));
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->currentIndex(), 2);
    EXPECT_NE(browser.lastActiveView(), first);
    QTRY_COMPARE_WITH_TIMEOUT(tabs->tabText(2), QStringLiteral("Three"), 10000);
    grab(browser, "ZrNewWebView-three-tabs");
}

TEST_F(ZrWebTest, ClosingTabsReportsTheClosedOneInvisibleFirstAndTheLastLeavesNoView)
{
    ZrNewWebView browser;
    browser.show();
    QTabWidget *tabs = browser.tabWidget();
    browser.openInNewTab(QUrl(QStringLiteral("about:blank")));
    ASSERT_EQ(tabs->count(), 2);
    ASSERT_EQ(tabs->currentIndex(), 1);
    ZrWebContentView *firstView = browser.tabInfo().containerAt(0)->view();
    // Guarded, because the container is deleted some time after its tab has gone.
    QPointer<ZrWebViewContainer> second = browser.tabInfo().containerAt(1);

    QSignalSpy visibility(&browser, &ZrNewWebView::visibilityChanged);
    // Sends the signal that the tab's close button would send.
    emit tabs->tabCloseRequested(1);
    ASSERT_EQ(visibility.count(), 2);
    // The closed view is reported as invisible before the remaining one is reported as visible. It
    // can still be compared here, since its container is deleted later.
    EXPECT_EQ(visibility.at(0).at(0).value<ZrWebContentView *>(), second->view());
    EXPECT_FALSE(visibility.at(0).at(1).toBool());
    EXPECT_EQ(visibility.at(1).at(0).value<ZrWebContentView *>(), firstView);
    EXPECT_TRUE(visibility.at(1).at(1).toBool());
    EXPECT_EQ(browser.lastActiveView(), firstView);
    QTRY_VERIFY_WITH_TIMEOUT(second.isNull(), 5000);

    visibility.clear();
    emit tabs->tabCloseRequested(0);
    EXPECT_EQ(tabs->count(), 0);
    // No other tab takes over, so there is no second signal.
    ASSERT_EQ(visibility.count(), 1);
    EXPECT_FALSE(visibility.at(0).at(1).toBool());
    EXPECT_EQ(browser.lastActiveView(), nullptr);
    EXPECT_EQ(browser.pageAction(QWebEnginePage::Back), nullptr);
    // Without a view these calls have to return without opening a tab or crashing, and setting a
    // callback has to be possible as well.
    browser.openInLastActiveTab(QUrl(QStringLiteral("about:blank")));
    browser.openInNewTab(QUrl(QStringLiteral("about:blank")));
    browser.setOpenInNewWindowRequestCallback([] { return nullptr; });
    EXPECT_EQ(tabs->count(), 0);
}

TEST_F(ZrWebTest, EveryUrlChangeOfTheBrowserIsFollowedByTheActiveTabsSignal)
{
    ZrNewWebView browser;
    browser.show();
    QList<QUrl> changed;
    QList<QUrl> active;
    QObject::connect(&browser, &ZrNewWebView::urlChanged, &browser, [&changed](const QUrl &url) { changed << url; });
    QObject::connect(&browser, &ZrNewWebView::urlOfActiveTabChanged, &browser,
                     [&active](const QUrl &url) { active << url; });
    // The second argument becomes the page's address, so the URL changes without a server.
    browser.lastActiveView()->setHtml(QStringLiteral("<p>x</p>"), QUrl(QStringLiteral("qrc:/page")));
    ASSERT_TRUE(waitForLoad(*browser.lastActiveView()->page()));
    browser.lastActiveView()->setHtml(QStringLiteral("<p>y</p>"), QUrl(QStringLiteral("qrc:/other")));
    ASSERT_TRUE(waitForLoad(*browser.lastActiveView()->page()));
    // Without this check two empty lists would count as equal. The comparison below then covers
    // both the addresses and their order.
    ASSERT_GE(changed.size(), 2);
    EXPECT_EQ(active, changed);
}

TEST_F(ZrWebTest, ContainerZoomStepsFollowTheScreensFactorWithinTheBounds)
{
    struct Step
    {
        enum { In, Out, Reset, Set } kind;
        double set;
        double zoom;
        // Whether the three actions are enabled after the step: zooming in stops at 5.0, zooming
        // out at 0.25, and reset is off at the initial zoom.
        bool in, out, reset;
    };
    const struct
    {
        int forcedDpi; // 0: the screen's own
        double initial;
        QList<Step> steps;
    } cases[] = {
        {0, 1.0,
         {{Step::In, 0, 1.1, true, true, true},
          {Step::In, 0, 1.2, true, true, true},
          {Step::Reset, 0, 1.0, true, true, false},
          {Step::Set, 0.3, 0.3, true, true, true},
          {Step::Out, 0, 0.25, true, false, true},
          {Step::Out, 0, 0.25, true, false, true},
          {Step::In, 0, 0.35, true, true, true},
          {Step::Set, 4.95, 4.95, true, true, true},
          {Step::In, 0, 5.0, false, true, true}}},
        {144, 1.5,
         {{Step::In, 0, 1.65, true, true, true},
          {Step::Out, 0, 1.5, true, true, false},
          {Step::Out, 0, 1.35, true, true, true},
          {Step::Reset, 0, 1.5, true, true, false}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.forcedDpi);
        // The container has to be created after this, because it starts with the zoom of the
        // screen's factor.
        ZrHighDpi::setDpiCorrectionEnabled(c.forcedDpi != 0, 96, c.forcedDpi);
        ZrWebViewContainer container;
        container.show();
        container.view()->setHtml(QStringLiteral("<p>zoom</p>"));
        ASSERT_TRUE(waitForLoad(*container.view()->page()));
        auto *in = container.findChild<ZrZoomInAction *>();
        auto *out = container.findChild<ZrZoomOutAction *>();
        auto *reset = container.findChild<ZrZoomResetAction *>();
        ASSERT_TRUE(in && out && reset);
        // Adding tenths is not exact in binary, so the zoom is compared with a tolerance.
        EXPECT_NEAR(container.view()->zoomFactor(), c.initial, 1e-9);
        EXPECT_FALSE(reset->isEnabled());
        for (const Step &step : c.steps) {
            switch (step.kind) {
            case Step::In: in->trigger(); break;
            case Step::Out: out->trigger(); break;
            case Step::Reset: reset->trigger(); break;
            // The continue belongs to the loop over the steps: a direct set prepares the next
            // step, and its own row is not compared.
            case Step::Set: container.view()->setZoomFactor(step.set); continue;
            }
            EXPECT_NEAR(container.view()->zoomFactor(), step.zoom, 1e-9);
            EXPECT_EQ(in->isEnabled(), step.in) << step.zoom;
            EXPECT_EQ(out->isEnabled(), step.out) << step.zoom;
            EXPECT_EQ(reset->isEnabled(), step.reset) << step.zoom;
        }
        if (c.forcedDpi == 0)
            grab(container, "ZrWebViewContainer-toolbar");
    }
}

TEST_F(ZrWebTest, AnOpenInNewTabCallbackSuppliesTheViewWhichGetsTheCreatorsCallbacks)
{
    ZrTestHttpServer server;
    server.setRoute("/tab", {200, "text/html", titled("Tab"), {}, 0});
    ZrNewWebView browser;
    browser.show();
    QList<QUrl> decided;
    // The list records which addresses this callback was asked about, which later shows whether
    // the supplied view uses it too.
    browser.setAcceptingNavigationRequestCallback([&decided](const QUrl &url, QWebEnginePage::NavigationType, bool) {
        decided << url;
        return true;
    });
    // This view gets no navigation callback from the test and belongs to no tab of the browser.
    ZrWebContentView supplied;
    supplied.resize(320, 200);
    supplied.show();
    QList<QPair<ZrWebViewTabInfo *, QWebEnginePage::WebWindowType>> asked;
    browser.setOpenInNewTabRequestCallback([&](ZrWebViewTabInfo *tabInfo, QWebEnginePage::WebWindowType type) {
        asked.append({tabInfo, type});
        return &supplied;
    });

    const QUrl url(server.baseUrl() + "/tab");
    browser.openInNewBackgroundTab(url);
    ASSERT_EQ(asked.size(), 1);
    // The callback receives the tab information of the browser that asks, and the kind of tab that
    // was requested.
    EXPECT_EQ(asked.at(0).first, &browser.tabInfo());
    EXPECT_EQ(asked.at(0).second, QWebEnginePage::WebBrowserBackgroundTab);
    // The supplied view takes the place of a new tab, so the browser keeps its single one.
    EXPECT_EQ(browser.tabWidget()->count(), 1);
    // The web address loads in the supplied view only through the copied callback.
    ASSERT_TRUE(waitForLoad(*supplied.page()));
    EXPECT_EQ(supplied.title(), QStringLiteral("Tab"));
    // The browser's callback was asked about a load in the other view, so it was passed on to that
    // view.
    EXPECT_TRUE(decided.contains(url));
}
