/*
 * Drives ZrPlatformWebView from outside: through its public calls, the text it logs, the pixels it
 * paints and scripts run in the QWebEnginePage it creates. Calls made before a view is shown are
 * held back and replayed when the engine starts, so many tests queue work first, then show the
 * view and wait until a report, a signal or a log line turns up. Page scripts talk back through
 * functions bound with bind or bindAsync, whose callbacks append the JSON array of arguments to a
 * local list the test compares. Running without the engine process needs a changed environment, so
 * one test starts this same executable again and judges the child's output.
 */
#include "ZrWebTestSupport.h"

#include "ZrLogCapture.h"
#include "ZrModalDriver.h"
#include "ZrPlatformWebView.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>


#include <cmath>
#include <limits>

namespace {

// Environment variable that tells the two runs apart: the parent test sets it for the child
// process, and ChildRun skips itself when it is empty, so an ordinary run of the whole program
// does not expect a missing engine.
const char kMissingRuntimeChild[] = "ZR_WEB_MISSING_RUNTIME_CHILD";

// The messages the platform web view logs while this lives, at every level.
class LogCapture : public ZrTest::LogCapture
{
public:
    LogCapture()
        : ZrTest::LogCapture("ZrControls", "ZrPlatformWebView.cpp")
    {
    }
};

// Finds the engine view as a child widget. It exists only once the view has started, so the result
// is null before that and after a failed start.
QWebEnginePage *pageOf(ZrPlatformWebView &view)
{
    auto *engine = view.findChild<QWebEngineView *>();
    return engine ? engine->page() : nullptr;
}

// Gives an invalid QVariant when there is no page. Its toString() is empty and its toBool() false,
// so a caller sees a failed expectation and not a crash.
QVariant js(ZrPlatformWebView &view, const QString &script)
{
    QWebEnginePage *page = pageOf(view);
    return page ? ZrWebTestSupport::runJavaScript(*page, script) : QVariant();
}

// What the last promise of the page ended in, once it has.
QString outcomeOf(ZrPlatformWebView &view)
{
    // An empty window.__out means still pending. The script under test clears it before it makes
    // the call, so an answer left by an earlier case cannot be taken for the new one.
    QString outcome;
    const bool ended = QTest::qWaitFor([&] {
        outcome = js(view, QStringLiteral("window.__out")).toString();
        return !outcome.isEmpty();
    }, 10000);
    return ended ? outcome : QStringLiteral("(still pending)");
}


// Fixture for tests that need a running engine. start() queues a small document, shows the widget
// and waits for the load, so a view passed to it has one deferred command of its own on top of
// those the test queued.
class PlatformWebViewTest : public ZrWebTest
{
protected:
    // Shown, started and showing a document of its own.
    void start(ZrPlatformWebView &view)
    {
        // The spy is connected before the view is shown, so the first loadFinished cannot be
        // missed. The ASSERT macros below return from the function, which is why this helper has
        // to stay void.
        QSignalSpy loaded(&view, &ZrPlatformWebView::loadFinished);
        view.setHtml(QStringLiteral("<html><head><title>t</title></head><body>ready</body></html>"));
        view.resize(400, 300);
        view.show();
        ASSERT_TRUE(loaded.wait(30000));
        ASSERT_TRUE(view.isReady());
    }
};

using PlatformWebViewMissingRuntime = ZrWebTest;

} // namespace

// Queues six commands on a view that is not shown: one init script, two binds, a folder mapping,
// an interceptor and a navigation. The first page then shows that they were in place before its
// own script ran, and the log shows the order in which they were replayed.
TEST_F(PlatformWebViewTest, CommandsGivenBeforeTheStartAreInPlaceForTheFirstPage)
{
    LogCapture log;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The page calls at once, before the bridge's channel is connected.
    ASSERT_TRUE(ZrWebTestSupport::writeFile(folder.filePath("page.html"),
                          "<html><body><script>"
                          "report(window.zrInit, typeof second).then(function (v) {"
                          "  report('after', v === undefined); });"
                          "</script></body></html>"));
    ZrPlatformWebView view;
    QStringList reports;
    // Counts its own runs. The page reports the value as its first argument, so "[1,..." in the
    // first report proves the script ran before the page's script and ran once for that document.
    view.addInitScript(QStringLiteral("window.zrInit = (window.zrInit || 0) + 1;"));
    view.bind(QStringLiteral("report"), [&reports](const std::string &request) {
        reports << QString::fromStdString(request);
    });
    view.bind(QStringLiteral("second"), [](const std::string &) {});
    view.setVirtualHostNameToFolderMapping(QStringLiteral("app.test"), folder.path(),
                                           ZrPlatformWebViewHostResourceAccessKind::Allow);
    // Returning nullopt declines the request, so the folder mapping still serves the page. The
    // interceptor is here only to have its place in the replay order checked.
    view.addResourceInterceptor(QStringLiteral("https://app.test/*"),
                                [](const ZrPlatformWebViewResourceRequest &) { return std::nullopt; });
    const QUrl page(QStringLiteral("https://app.test/page.html"));
    view.navigate(page);
    QSignalSpy loaded(&view, &ZrPlatformWebView::loadFinished);
    // Nothing may start on the calls alone: no engine view and no start message exist until the
    // widget is shown.
    EXPECT_FALSE(view.isReady());
    EXPECT_EQ(view.findChild<QWebEngineView *>(), nullptr);
    EXPECT_EQ(log.find(QStringLiteral("Initializing WebView2")), -1);

    view.resize(400, 300);
    view.show();
    grab(view, "PlatformView-initializing");
    // Two reports are due: the direct call, then the one made when its promise resolves. The
    // second holds true only if bind resolved the promise with undefined.
    ASSERT_TRUE(QTest::qWaitFor([&] { return reports.size() == 2; }, 30000));
    EXPECT_EQ(reports.at(0), QStringLiteral("[1,\"function\"]"));
    EXPECT_EQ(reports.at(1), QStringLiteral("[\"after\",true]"));
    EXPECT_TRUE(view.isReady());
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.count() >= 1; }, 30000));
    EXPECT_EQ(view.findChild<QWebEngineView *>()->geometry(), view.rect());

    // Replayed once, in call order, the resource calls among the others.
    const int applying = log.find(QStringLiteral("Applying 6 deferred command(s)"));
    ASSERT_GE(applying, 0) << log.lines().join('\n').toStdString();
    const int mapping =
        log.find(QStringLiteral("Mapping virtual host: app.test -> %1").arg(folder.path()), applying);
    // Each search begins at the "Applying" line, so an earlier mention of the same text cannot
    // satisfy the order checks that follow.
    const int interceptor = log.find(QStringLiteral("pattern: https://app.test/*"), applying);
    const int navigating = log.find(QStringLiteral("Navigating to: %1").arg(page.toString()), applying);
    EXPECT_GT(mapping, applying);
    EXPECT_GT(interceptor, mapping);
    EXPECT_GT(navigating, interceptor);
    // The inner search finds the first start message and the outer one begins right behind it, so
    // a result of -1 means there was no second start.
    EXPECT_EQ(log.find(QStringLiteral("Initializing WebView2"), 1 + log.find(QStringLiteral("Initializing WebView2"))),
              -1);

    // Resizing and showing again keep the browser over the whole widget.
    view.resize(500, 240);
    // Checked straight after resize with no event loop in between, so the browser has to follow
    // within the resize itself and not through a queued event.
    EXPECT_EQ(view.findChild<QWebEngineView *>()->geometry(), QRect(0, 0, 500, 240));
    // On a view that is already running, initialize simply answers true.
    EXPECT_TRUE(view.initialize());
}

// The start is queued and not run inside show or paint, which leaves a span in which the view can
// be destroyed. Both blocks destroy a view with commands waiting: those are dropped, and the print
// callback is not called even with false.
TEST_F(PlatformWebViewTest, AViewNeverShownStartsNothingAndDropsItsCommands)
{
    LogCapture log;
    bool called = false;
    {
        ZrPlatformWebView view;
        view.printToPdf(QStringLiteral("/tmp/never.pdf"), [&called](bool) { called = true; });
        view.navigate(QUrl(QStringLiteral("about:blank")));
        QCoreApplication::processEvents();
    }
    {
        // Shown and painted, then gone before the queued start runs.
        ZrPlatformWebView view;
        view.printToPdf(QStringLiteral("/tmp/never.pdf"), [&called](bool) { called = true; });
        view.resize(200, 100);
        view.show();
        view.grab();
    }
    // Runs what was still queued after the second view is gone. A start that outlived its view
    // would show up here as a log line or a crash.
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
    EXPECT_EQ(log.find(QStringLiteral("Initializing WebView2")), -1);
    EXPECT_EQ(log.find(QStringLiteral("Applying")), -1);
}

namespace {

// Counts pixels with a grey value below 128. The tests use it to tell painted text from an empty
// background without depending on a font or an exact image: 0 means no text, more than 20 means
// some.
int darkPixels(const QImage &image)
{
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    }
    return dark;
}

} // namespace

// Turns the message off, on and off again on one view, so the last grab proves that switching off
// also removes a text that had been painted.
TEST_F(PlatformWebViewTest, TheInitializingMessageFollowsItsSwitchBeforeTheStart)
{
    ZrPlatformWebView view; // never shown: nothing starts
    view.resize(400, 300);
    view.setShowInitializationStatusMessage(false);
    EXPECT_EQ(darkPixels(view.grab().toImage()), 0);
    view.setShowInitializationStatusMessage(true);
    EXPECT_GT(darkPixels(view.grab().toImage()), 20);
    view.setShowInitializationStatusMessage(false);
    EXPECT_EQ(darkPixels(view.grab().toImage()), 0);
}

// Each of these calls lacks something it cannot work without: the pattern, the handler, the
// resource path, the host or the scheme. They must be ignored when made and not queued, so the
// only command left to replay is the setHtml from start().
TEST_F(PlatformWebViewTest, ResourceCallsWithoutATargetAreNotHeldBack)
{
    LogCapture log;
    ZrPlatformWebView view;
    const ZrPlatformWebViewResourceHandler declining = [](const ZrPlatformWebViewResourceRequest &) {
        return std::optional<ZrPlatformWebViewResourceResponse>();
    };
    view.addResourceInterceptor(QString(), declining);
    view.addResourceInterceptor(QStringLiteral("https://app.test/*"), {});
    view.addQtResourceInterceptor(QStringLiteral("app.test"), QString(), QStringLiteral("https"));
    view.addQtResourceInterceptor(QString(), QStringLiteral(":/"), QStringLiteral("https"));
    view.addQtResourceInterceptor(QStringLiteral("app.test"), QStringLiteral(":/"), QString());
    start(view);
    EXPECT_GE(log.find(QStringLiteral("Applying 1 deferred command(s)")), 0); // the page only
    EXPECT_EQ(log.find(QStringLiteral("pattern:")), -1);

    struct Case
    {
        const char *host;
        const char *path;
        const char *scheme;
        const char *url;
    };
    const Case cases[] = {
        {"app.test", "html/start.html", "https", "https://app.test/html/start.html"},
        {"App.Test", "/a b.html", "app", "app://app.test/a%20b.html"},
        {"app.test", "", "https", "https://app.test"},
    };
    for (const Case &c : cases) {
        // Compared in fully encoded form because the default QUrl text may show an encoded space
        // as a plain one, which would hide a difference.
        EXPECT_EQ(ZrPlatformWebView::GetHostedResourceUrl(QString::fromLatin1(c.host), QString::fromLatin1(c.path),
                                                          QString::fromLatin1(c.scheme))
                      .toString(QUrl::FullyEncoded),
                  QString::fromLatin1(c.url))
            << c.path;
    }
}

// Follows a call from the page to the callback and back. With bindAsync the promise stays open
// until resolve is called with the id the callback received, while bind settles it by itself.
TEST_F(PlatformWebViewTest, BoundFunctionPromisesFollowTheAnswers)
{
    ZrPlatformWebView view;
    start(view);
    // A view built without an argument does not offer the inspect entry; the PDF test builds one
    // with true and expects the entry to be visible.
    EXPECT_FALSE(pageOf(view)->action(QWebEnginePage::InspectElement)->isVisible());
    QStringList ids;
    QStringList requests;
    view.bindAsync(QStringLiteral("ask"), [&](const std::string &id, const std::string &request) {
        ids << QString::fromStdString(id);
        requests << QString::fromStdString(request);
    });
    QStringList firstNotes;
    QStringList secondNotes;
    view.bind(QStringLiteral("note"), [&](const std::string &r) { firstNotes << QString::fromStdString(r); });
    view.bind(QStringLiteral("note"), [&](const std::string &r) { secondNotes << QString::fromStdString(r); });

    // Template that starts a call and stores how its promise ends. A thrown Error gives its
    // message, other values go through JSON.stringify. For undefined that yields undefined, which
    // the string concatenation turns into "resolved:undefined".
    const QString outcome = QStringLiteral(
        "window.__out = ''; %1.then(function (v) { window.__out = 'resolved:' + JSON.stringify(v); },"
        " function (e) { window.__out = 'rejected:' + (e instanceof Error ? e.message : JSON.stringify(e)); });");
    // An answer given to resolve and what the page must see. Status 0 resolves and the 7 rejects,
    // both with the result parsed as JSON; text that does not parse rejects even with status 0.
    struct Case
    {
        int status;
        const char *result;
        const char *expected;
    };
    const Case cases[] = {
        {0, "{\"a\":[1,2]}", "resolved:{\"a\":[1,2]}"},
        {0, "", "resolved:undefined"},
        {7, "\"refused\"", "rejected:\"refused\""},
        {0, "not json", "rejected:Failed to parse binding result as JSON"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        // The lists grow over the cases, so each case waits for exactly one more id than there was
        // before its call.
        const int before = ids.size();
        js(view, outcome.arg(QStringLiteral("ask(1, 'two', {three: 3})")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return ids.size() == before + 1; }, 10000));
        EXPECT_EQ(requests.constLast(), QStringLiteral("[1,\"two\",{\"three\":3}]"));
        // The id is 32 lowercase hex digits. The test hands it back unchanged, as the only link
        // between the answer and the waiting promise.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(ids.constLast()).hasMatch());
        view.resolve(ids.constLast().toStdString(), c.status, c.result);
        EXPECT_EQ(outcomeOf(view), QString::fromLatin1(c.expected));
    }

    // bind resolves with undefined once its callback has run; the second bind of a name is ignored.
    js(view, outcome.arg(QStringLiteral("note(5)")));
    EXPECT_EQ(outcomeOf(view), QStringLiteral("resolved:undefined"));
    EXPECT_EQ(firstNotes, QStringList{QStringLiteral("[5]")});
    EXPECT_TRUE(secondNotes.isEmpty());

    // A name the page's window already has is refused there and stays the page's own.
    view.bind(QStringLiteral("alert"), [](const std::string &) {});
    EXPECT_TRUE(js(view, QStringLiteral("String(window.alert).indexOf('native code') >= 0")).toBool());
    EXPECT_TRUE(js(view, QStringLiteral("try { window.__webview__.onBind('alert'); '' } catch (e) { e.message }"))
                    .toString()
                    .contains(QStringLiteral("already exists")));
}

// Bindings exist for the view's own documents only. The page from the HTTP server calls report
// while loading and is made to call it again afterwards; neither call may reach the callback.
TEST_F(PlatformWebViewTest, APageFromTheNetworkReachesNoBoundFunction)
{
    LogCapture log;
    ZrTestHttpServer server;
    server.setRoute("/net", {200, "text/html", "<html><body><script>report('net');</script></body></html>", {}, 0});
    ZrPlatformWebView view;
    QStringList reports;
    view.bind(QStringLiteral("report"), [&reports](const std::string &r) { reports << QString::fromStdString(r); });
    start(view);

    QSignalSpy loaded(&view, &ZrPlatformWebView::loadFinished);
    const QString netPage = server.baseUrl() + QStringLiteral("/net");
    view.navigate(QUrl(netPage));
    ASSERT_TRUE(loaded.wait(30000));
    EXPECT_TRUE(server.requestedPaths().contains("/net"));
    js(view, QStringLiteral("report('again')"));
    // Waits for the logged refusal, because the call travels from the page to the view
    // asynchronously and an empty list right after it would prove nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.find(QStringLiteral("Bound function call refused, Page: %1").arg(netPage)) >= 0; }, 10000));

    // A document of the view's own after it is answered; nothing of the network page arrived.
    view.setHtml(QStringLiteral("<html><body><script>report('local');</script></body></html>"));
    // Compares the whole list and not just its last entry, so a network call that had slipped
    // through would keep this from ever becoming true.
    ASSERT_TRUE(QTest::qWaitFor([&] { return reports == QStringList{QStringLiteral("[\"local\"]")}; }, 30000));
}

// A call counts for the document that made it, not for whatever the view shows when it arrives:
// a local file is not the view's own, and a page that is left keeps calling on its way out.
TEST_F(PlatformWebViewTest, CallsOfALocalFileOrOfALeftPageReachNoBoundFunction)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(ZrWebTestSupport::writeFile(folder.filePath("file.html"),
                                            "<html><body><script>report('file');</script></body></html>"));
    ASSERT_TRUE(ZrWebTestSupport::writeFile(folder.filePath("site/page.html"),
                                            "<html><body><script>report('served');</script></body></html>"));
    ZrTestHttpServer server;
    // A page being left calls on its way out, holding the navigation for a while.
    server.setRoute("/leaving", {200, "text/html",
                                 "<html><body><script>"
                                 "addEventListener('beforeunload', function () {"
                                 "  report('leaving'); var end = Date.now() + 300; while (Date.now() < end) {} });"
                                 "</script></body></html>",
                                 {}, 0});
    ZrPlatformWebView view;
    QStringList reports;
    view.bind(QStringLiteral("report"), [&reports](const std::string &r) { reports << QString::fromStdString(r); });
    view.setVirtualHostNameToFolderMapping(QStringLiteral("app.test"), folder.filePath("site"),
                                           ZrPlatformWebViewHostResourceAccessKind::Allow);
    start(view);

    // One spy serves the three navigations: each wait needs a further loadFinished, so a load that
    // ended earlier does not count for the next page.
    QSignalSpy loaded(&view, &ZrPlatformWebView::loadFinished);
    view.navigate(QUrl::fromLocalFile(folder.filePath("file.html")));
    ASSERT_TRUE(loaded.wait(30000));
    view.navigate(QUrl(server.baseUrl() + QStringLiteral("/leaving")));
    ASSERT_TRUE(loaded.wait(30000));
    view.navigate(QUrl(QStringLiteral("qrc:/hosted/other/index.html")));
    ASSERT_TRUE(loaded.wait(30000));
    // The only page here whose call may arrive. It comes last, so the exact comparison below also
    // covers the calls of the file, of the page being left and of the resource page before it.
    view.navigate(QUrl(QStringLiteral("https://app.test/page.html")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return reports.contains(QStringLiteral("[\"served\"]")); }, 30000))
        << reports.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(reports.join(QLatin1Char(' ')).toStdString(), "[\"served\"]");
}

// A document that moves within itself (the history API, a fragment, going back) or whose
// navigation brings no document keeps its bound functions; a new document, also one at the same
// address, gets a key of its own, and the calls of the one it replaces are refused from its
// navigation on.
TEST_F(PlatformWebViewTest, ADocumentKeepsItsBoundFunctionsWhileItMovesWithinItself)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(ZrWebTestSupport::writeFile(folder.filePath("page.html"),
                                            "<html><body><script>"
                                            "report('loaded', location.pathname);"
                                            "addEventListener('pagehide', function () { report('leaving'); });"
                                            "addEventListener('popstate', function () {"
                                            "  report('popstate', location.pathname + location.search); });"
                                            "</script></body></html>"));
    ZrTestHttpServer server;
    // Status 204 has no content, so the engine ends the navigation and keeps the current document.
    // The last step relies on that.
    server.setRoute("/empty", {204, "text/html", "", {}, 0});
    ZrPlatformWebView view;
    QStringList reports;
    view.bind(QStringLiteral("report"), [&reports](const std::string &r) { reports << QString::fromStdString(r); });
    view.setVirtualHostNameToFolderMapping(QStringLiteral("app.test"), folder.path(),
                                           ZrPlatformWebViewHostResourceAccessKind::Allow);
    start(view);
    const auto reported = [&](const QString &expected) {
        return QTest::qWaitFor([&] { return reports.contains(expected); }, 10000);
    };
    view.navigate(QUrl(QStringLiteral("https://app.test/page.html")));
    ASSERT_TRUE(reported(QStringLiteral("[\"loaded\",\"/page.html\"]")));

    // A script run in the current document and the report it must lead to. The steps build on each
    // other's history and address, so their order matters.
    struct Step
    {
        const char *script;
        const char *report;
    };
    // The page starts at /page.html. pushState adds /moved/deeper?x=1, replaceState resolves
    // "replaced" against it and gives /moved/replaced, and the hash adds a third entry. Going back
    // by two therefore lands on /page.html, still in the same document, and fires popstate. The
    // report of the last step waits 500 ms so that the navigation without content is over first.
    const Step steps[] = {
        {"history.pushState({}, '', '/moved/deeper?x=1'); report('pushed', location.pathname + location.search)",
         "[\"pushed\",\"/moved/deeper?x=1\"]"},
        {"history.replaceState({}, '', 'replaced'); report('replaced', location.pathname)",
         "[\"replaced\",\"/moved/replaced\"]"},
        {"location.hash = 'part'; report('fragment', location.hash)", "[\"fragment\",\"#part\"]"},
        {"history.go(-2)", "[\"popstate\",\"/page.html\"]"},
        {"location.href = '%1/empty'; setTimeout(function () { report('after no content') }, 500)",
         "[\"after no content\"]"},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.script);
        // Uses replace because only one script holds the marker; QString::arg would print a
        // warning for the others.
        js(view, QString::fromLatin1(step.script).replace(QStringLiteral("%1"), server.baseUrl()));
        EXPECT_TRUE(reported(QString::fromLatin1(step.report))) << reports.join(QLatin1Char(' ')).toStdString();
    }
    EXPECT_TRUE(server.requestedPaths().contains("/empty"));

    // A new document at the address the first one had.
    view.navigate(QUrl(QStringLiteral("https://app.test/page.html")));
    // The address is the same as before, so only the count of two "loaded" reports shows that a
    // new document has arrived.
    ASSERT_TRUE(QTest::qWaitFor([&] { return reports.count(QStringLiteral("[\"loaded\",\"/page.html\"]")) == 2; },
                                30000))
        << reports.join(QLatin1Char(' ')).toStdString();
    js(view, QStringLiteral("report('new')"));
    EXPECT_TRUE(reported(QStringLiteral("[\"new\"]")));
    // The pagehide handler of the first document did call report. By then its navigation had
    // begun, so that call must have been refused, while "new" from its successor got through.
    EXPECT_FALSE(reports.contains(QStringLiteral("[\"leaving\"]"))) << reports.join(QLatin1Char(' ')).toStdString();
}

// The callback deletes the view that is calling it, so the view must not touch itself once a
// callback returns. QPointer turns null on deletion and tells the test when that happened.
TEST_F(PlatformWebViewTest, ABoundCallbackMayDestroyTheView)
{
    auto *view = new ZrPlatformWebView;
    QPointer<ZrPlatformWebView> watched(view);
    view->bind(QStringLiteral("done"), [&view](const std::string &) {
        delete view;
        view = nullptr;
    });
    view->setHtml(QStringLiteral("<html><body><script>done();</script></body></html>"));
    view->resize(300, 200);
    view->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }, 30000));
    // Leaves time for events still pending after the deletion, so that late work on the destroyed
    // view would surface inside this test.
    QTest::qWait(100);
}

TEST_F(PlatformWebViewTest, ZoomIsClampedStoredAndHeldBackUntilTheStart)
{
    ZrPlatformWebView view;
    // A requested factor and the one kept. The range is 0.25 to 5, so 10 becomes 5 and both 0.1
    // and -3 become 0.25. NaN compares false with everything and needs its own check; it must end
    // at 0.25 as well.
    struct Case
    {
        double factor;
        double stored;
    };
    const Case cases[] = {{10.0, 5.0}, {5.0, 5.0}, {0.1, 0.25}, {0.25, 0.25}, {-3.0, 0.25},
                          {std::numeric_limits<double>::quiet_NaN(), 0.25}, {1.5, 1.5}};
    for (const Case &c : cases) {
        view.setZoomFactor(c.factor);
        EXPECT_DOUBLE_EQ(view.zoomFactor(), c.stored) << c.factor;
    }
    view.zoomReset();
    EXPECT_DOUBLE_EQ(view.zoomFactor(), 1.0);
    view.zoomIn();
    view.zoomIn();
    // Each zoomIn multiplies by 1.1, so from 1.0 two of them give 1.21. The comparison has a
    // tolerance because 1.1 has no exact binary form.
    EXPECT_NEAR(view.zoomFactor(), 1.21, 1e-9);

    LogCapture log;
    start(view);
    // Zoom calls are stored at once and also queued one by one without merging: seven factors, one
    // reset and two zoomIn make ten, and the setHtml in start() is the eleventh.
    EXPECT_GE(log.find(QStringLiteral("Applying 11 deferred command(s)")), 0);
    EXPECT_NEAR(view.findChild<QWebEngineView *>()->zoomFactor(), 1.21, 1e-9);
    view.zoomOut();
    EXPECT_NEAR(view.zoomFactor(), 1.1, 1e-9);
    EXPECT_NEAR(view.findChild<QWebEngineView *>()->zoomFactor(), 1.1, 1e-9);
}

TEST_F(PlatformWebViewTest, HtmlGetsItsBaseAndBackgroundRightAfterTheFirstHeadOrHtmlTag)
{
    ZrPlatformWebView view;
    start(view);
    // A document given to setHtml with its base address and colour, and what the page must look
    // like afterwards. The rows vary the case and attributes of the tags, leave out the head or
    // both tags, and finally give neither base nor colour.
    struct Case
    {
        const char *html;
        const char *baseUrl;
        QColor colour;
        const char *expected; // the head's elements | the page's background | its base
    };
    // The order BASE, STYLE, TITLE shows that both elements go in directly behind the head tag,
    // ahead of what the document brought along. Without a head tag the HTML parser still places
    // them in the head it creates. The last row must get neither element and keeps the transparent
    // default background.
    const Case cases[] = {
        {"<HTML><HEAD lang=\"en\"><title>t</title></HEAD><body>x</body></HTML>", "https://base.test/dir/",
         QColor(255, 0, 0), "BASE,STYLE,TITLE|rgb(255, 0, 0)|https://base.test/dir/"},
        {"<html lang=\"en\"><body>x</body></html>", "https://base.test/", QColor(0, 0, 255, 255),
         "BASE,STYLE|rgb(0, 0, 255)|https://base.test/"},
        {"<p>plain</p>", "https://base.test/other/", QColor(0, 128, 0), "BASE,STYLE|rgb(0, 128, 0)|https://base.test/other/"},
        {"<html><head><title>t</title></head><body>x</body></html>", "", QColor(), "TITLE|rgba(0, 0, 0, 0)|"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.html);
        QSignalSpy loaded(&view, &ZrPlatformWebView::loadFinished);
        view.setHtml(QString::fromLatin1(c.html), QUrl(QString::fromLatin1(c.baseUrl)), c.colour);
        ASSERT_TRUE(loaded.wait(30000));
        // document.baseURI has a value even without a base element, so it is read only when such
        // an element exists.
        const QString seen =
            js(view, QStringLiteral("Array.prototype.map.call(document.head.children, function (e) { return e.tagName; })"
                                    ".join(',') + '|' + getComputedStyle(document.documentElement).backgroundColor"
                                    " + '|' + (document.querySelector('base') ? document.baseURI : '')"))
                .toString();
        EXPECT_EQ(seen, QString::fromLatin1(c.expected));
    }
}

// A print needs a path and someone to answer. Without a path the callback gets false immediately,
// and without a callback the call is not queued, which is why start() later replays a single
// command.
TEST_F(PlatformWebViewTest, PrintsThePageToPdfAndAnswersEveryCallback)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    LogCapture log;
    ZrPlatformWebView view(true);
    QList<bool> early;
    view.printToPdf(QString(), [&early](bool ok) { early << ok; });
    EXPECT_EQ(early, QList<bool>{false}); // at once, before any start
    view.printToPdf(folder.filePath("unanswered.pdf"), {});

    start(view);
    EXPECT_GE(log.find(QStringLiteral("Applying 1 deferred command(s)")), 0); // the page only
    EXPECT_TRUE(pageOf(view)->action(QWebEnginePage::InspectElement)->isVisible());
    QList<bool> printed;
    const QString path = folder.filePath("page.pdf");
    view.printToPdf(path, [&printed](bool ok) { printed << ok; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !printed.isEmpty(); }, 30000));
    EXPECT_EQ(printed, QList<bool>{true});
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // The callback's true alone does not show that a document was written, so the file must also
    // open and begin with the PDF signature.
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    view.printToPdf(folder.filePath("unanswered.pdf"), {});
    EXPECT_FALSE(QFile::exists(folder.filePath("unanswered.pdf")));
}

// The missing engine process, in a child run of this program: Qt would end a process that starts
// the engine without it.
TEST_F(PlatformWebViewTest, WithoutTheEngineProcessTheViewFailsAndTheProgramLivesOn)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QTWEBENGINEPROCESS_PATH"), QStringLiteral("/nonexistent/QtWebEngineProcess"));
    environment.insert(QString::fromLatin1(kMissingRuntimeChild), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=PlatformWebViewMissingRuntime.*")});
    ASSERT_TRUE(child.waitForFinished(180000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.constData();
    EXPECT_EQ(child.exitCode(), 0) << output.constData();
    // Exit code 0 is not enough: googletest also returns it when the filter matches nothing or the
    // test skipped itself. The summary has to report one passed test, and no skip may appear.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.constData();
    EXPECT_FALSE(output.contains("SKIPPED")) << output.constData();
}

// Runs with the engine process missing. It checks the installation message first, then a view
// whose start fails: queued commands are discarded without effect, but prints are answered with
// false and the zoom factor is kept.
TEST_F(PlatformWebViewMissingRuntime, ChildRun)
{
    if (qEnvironmentVariableIsEmpty(kMissingRuntimeChild))
        GTEST_SKIP() << "the child run of the missing engine process test";
    LogCapture log;
    EXPECT_FALSE(ZrPlatformWebView::IsWebView2RuntimeInstalled());

    // The message boxes the driver closed, as "<title>|<text>".
    ZrTest::ModalDriver closer;
    const auto boxesOf = [&closer] {
        QStringList boxes;
        for (const ZrTest::ModalDriver::Notice &notice : closer.notices) {
            if (notice.isMessageBox)
                boxes << notice.caption + QLatin1Char('|') + notice.description;
        }
        return boxes;
    };
    QWidget parent;
    parent.show();
    // No box may appear without a parent widget, nor when the second argument is false. Only the
    // later call with both shows one.
    EXPECT_FALSE(ZrPlatformWebView::InstallWebView2Runtime(nullptr, true));
    EXPECT_FALSE(ZrPlatformWebView::InstallWebView2Runtime(&parent, false));
    QTest::qWait(200);
    EXPECT_TRUE(boxesOf().isEmpty());
    EXPECT_FALSE(ZrPlatformWebView::InstallWebView2Runtime(&parent, true));
    const QStringList boxes = boxesOf();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.at(0).startsWith(QStringLiteral("Failed to install WebView2 Runtime|")));
    EXPECT_TRUE(boxes.at(0).contains(QStringLiteral("libqt5webenginecore5"))) << boxes.at(0).toStdString();
    EXPECT_FALSE(boxes.at(0).contains(QStringLiteral("libqt5webengine-data")));

    ZrPlatformWebView view;
    QList<bool> printed;
    view.printToPdf(QStringLiteral("/tmp/first.pdf"), [&printed](bool ok) { printed << ok; });
    view.setZoomFactor(2.0);
    view.setVirtualHostNameToFolderMapping(QStringLiteral("app.test"), QStringLiteral("/tmp"),
                                           ZrPlatformWebViewHostResourceAccessKind::Deny);
    view.addResourceInterceptor(QStringLiteral("https://app.test/*"), [](const ZrPlatformWebViewResourceRequest &) {
        return std::optional<ZrPlatformWebViewResourceResponse>();
    });
    view.navigate(QUrl(QStringLiteral("about:blank")));
    view.printToPdf(QStringLiteral("/tmp/second.pdf"), [&printed](bool ok) { printed << ok; });
    view.resize(400, 300);
    view.show();
    // Both queued prints must be answered, not just the first, because a caller may be waiting on
    // each callback.
    ASSERT_TRUE(QTest::qWaitFor([&] { return printed == (QList<bool>{false, false}); }, 30000));
    EXPECT_FALSE(view.isReady());
    EXPECT_EQ(view.findChild<QWebEngineView *>(), nullptr);
    EXPECT_GE(log.find(QStringLiteral("WebView2 initialization failed, runtime not available")), 0);
    EXPECT_GE(log.find(QStringLiteral("printToPdf skipped, FilePath: /tmp/second.pdf, Failed: 1")), 0);
    EXPECT_EQ(log.find(QStringLiteral("Navigating to")), -1);
    EXPECT_EQ(log.find(QStringLiteral("Mapping virtual host")), -1);
    EXPECT_EQ(log.find(QStringLiteral("pattern:")), -1);
    // Print, zoom, mapping, interceptor, navigation and print make six. They are still gone
    // through after the failed start, yet the searches above find no navigation, mapping or
    // pattern being carried out.
    EXPECT_GE(log.find(QStringLiteral("Applying 6 deferred command(s)")), 0);
    EXPECT_DOUBLE_EQ(view.zoomFactor(), 2.0);
    EXPECT_FALSE(view.initialize());

    // Dropped from now on; prints still get their answer, the factor is still stored.
    view.navigate(QUrl(QStringLiteral("about:blank")));
    view.printToPdf(QStringLiteral("/tmp/third.pdf"), [&printed](bool ok) { printed << ok; });
    // Checked with no event loop in between: after a failed start a print is answered inside the
    // call itself.
    EXPECT_EQ(printed.size(), 3);
    view.zoomIn();
    EXPECT_NEAR(view.zoomFactor(), 2.2, 1e-9);
    EXPECT_EQ(log.find(QStringLiteral("Navigating to")), -1);

    // The failure text stays when the initializing message is switched off.
    view.setShowInitializationStatusMessage(false);
    // The switch covers the initializing message only, so a view that failed must still have
    // visible text to explain its empty area.
    EXPECT_GT(darkPixels(grab(view, "PlatformView-failed")), 20);
}

// A page of the program's own resources, as the suite's programs show one: set up before the
// start, served under its host with its links, and its script reaches the bound functions.
TEST_F(PlatformWebViewTest, HostedResourcesServeAPageThatReachesTheBindings)
{
    ZrPlatformWebView view;
    QStringList reports;
    view.bind(QStringLiteral("report"), [&reports](const std::string &request) {
        reports << QString::fromStdString(request);
    });
    view.addQtResourceInterceptor(QStringLiteral("app.test"), QStringLiteral("hosted/site/"),
                                  QStringLiteral("https"));
    // The address is built with an empty path, so the interceptor must find the page to show for
    // the bare host inside hosted/site/.
    view.navigate(ZrPlatformWebView::GetHostedResourceUrl(QStringLiteral("app.test"), QString(),
                                                          QStringLiteral("https")));
    QSignalSpy loaded(&view, &ZrPlatformWebView::loadFinished);
    view.resize(400, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.count() >= 1; }, 30000));

    EXPECT_EQ(js(view, QStringLiteral("document.getElementById('root').textContent")).toString(),
              QStringLiteral("site"));
    EXPECT_EQ(js(view, QStringLiteral("document.contentType")).toString(), QStringLiteral("text/html"));
    EXPECT_EQ(js(view, QStringLiteral("window.appScriptLoaded === true")).toBool(), true);
    js(view, QStringLiteral("report(location.protocol, location.host)"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return reports.size() == 1; }, 10000));
    // The view was asked for https, yet the page sees the scheme zrhosted with the host unchanged.
    // Page scripts that compare location.protocol have to expect this.
    EXPECT_EQ(reports.at(0), QStringLiteral("[\"zrhosted:\",\"app.test\"]"));
}
