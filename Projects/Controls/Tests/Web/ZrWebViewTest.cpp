/*
 * Runs the web view and its pages in the real engine, with files in temporary folders and a local
 * HTTP server in place of the network. Most tests start a load, wait for it, and then read the
 * page back by script or count signals with a spy. Loads, clicks and new windows complete only
 * while events are processed, so their results are waited for or polled. The server's delays and
 * its record of requests show how long a load was kept running and whether a link was really
 * followed.
 */
#include "ZrWebTestSupport.h"

#include "ZrLogCapture.h"
#include "ZrQtTestWaits.h"
#include "ZrTempDirectory.h"
#include "ZrWebView.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEngineSettings>

#include <algorithm>
#include <memory>


using namespace ZrWebTestSupport;

namespace {

// A megabyte of content loads slowly on a busy machine.
constexpr int LargeLoadTimeoutMs = 90000;

// Gives exactly the size asked for, since the tests probe a limit to the byte. The markup takes 35
// bytes before the padding and 17 after it, so 1000000 gets 999948 of 'x'. Below 52 bytes there is
// no padding and the page stays at 52.
QByteArray pageOfSize(int size)
{
    QByteArray page = "<html><body><p id='p'>sized</p><!--";
    const QByteArray tail = "--></body></html>";
    page += QByteArray(size - page.size() - tail.size(), 'x');
    page += tail;
    return page;
}

// A missing element gives an empty string, and so does a script that timed out; compare with a
// text that is not empty to prove that the page is there.
QString textOf(QWebEnginePage &page, const char *id)
{
    return runJavaScript(page, QStringLiteral("document.getElementById('%1') ? "
                                              "document.getElementById('%1').textContent : ''")
                                   .arg(QLatin1String(id)))
        .toString();
}

// QDir sorts by name unless told otherwise, so two listings of an unchanged folder compare equal.
QStringList htmlFilesIn(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.html")}, QDir::Files);
}

} // namespace

// Pins the switch between two ways of serving: 999999 bytes still load from a data: address,
// 1000000 bytes from a zrhosted: one. The listing of HTML files in the temporary folder, taken
// first and compared later, shows that the large contents left no such file there.
TEST_F(ZrWebTest, SafeContentFromAMillionBytesIsServedFromMemoryUnderAnAddressOfItsOwn)
{
    const QString folder = ZrTempDirectory::instance()->getTemporaryDirectoryPath();
    ASSERT_FALSE(folder.isEmpty());
    const QStringList before = htmlFilesIn(folder);
    auto view = std::make_unique<ZrWebView>(nullptr);
    view->resize(320, 200);
    view->show();

    view->setSafeContent(pageOfSize(999999), QStringLiteral("text/html"), QUrl());
    ASSERT_TRUE(waitForLoad(*view->page(), LargeLoadTimeoutMs));
    EXPECT_EQ(textOf(*view->page(), "p"), QStringLiteral("sized"));
    EXPECT_EQ(view->url().scheme().toStdString(), "data");

    view->setSafeContent(pageOfSize(1000000), QStringLiteral("text/html"), QUrl());
    ASSERT_TRUE(waitForLoad(*view->page(), LargeLoadTimeoutMs));
    EXPECT_EQ(textOf(*view->page(), "p"), QStringLiteral("sized"));
    // Whole: the padding's closing comment arrived.
    EXPECT_EQ(runJavaScript(*view->page(), QStringLiteral("document.body.lastChild.nodeType")).toInt(), 8);
    // Kept for two later checks: the next content must have another host, and this address must
    // stop working once its content is replaced.
    const QUrl first = view->url();
    EXPECT_EQ(first.scheme().toStdString(), "zrhosted") << first.toString().toStdString();

    // Each content its own address; an empty type is HTML.
    view->setSafeContent(pageOfSize(1200000), QString(), QUrl());
    ASSERT_TRUE(waitForLoad(*view->page(), LargeLoadTimeoutMs));
    EXPECT_EQ(textOf(*view->page(), "p"), QStringLiteral("sized"));
    EXPECT_NE(view->url().host().toStdString(), first.host().toStdString());
    EXPECT_EQ(htmlFilesIn(folder), before);

    // A replaced content is no longer answered.
    view->load(first);
    // waitForLoad is false for a time-out as well as for a failed load, so the text is checked
    // too: the old content must not be showing.
    EXPECT_FALSE(waitForLoad(*view->page(), LargeLoadTimeoutMs));
    EXPECT_NE(textOf(*view->page(), "p"), QStringLiteral("sized"));
}

namespace {

// What a page's script could read of a local file and of a cross-origin server without CORS
// headers, as "file:<outcome> http:<outcome>".
QByteArray probingPage(const QString &fileUrl, const QString &httpUrl, int size)
{
    // The file is tried with a synchronous request, where an exception counts as refused, and the
    // server with an asynchronous fetch. done() sets window.__result only when both outcomes are
    // in, so the test never reads half a result. Both addresses go into one arg() call, which
    // replaces in a single pass and leaves percent signs within them alone.
    QByteArray page = QStringLiteral(
        "<html><head><title>probe</title></head><body><script>"
        "var result = {};"
        "function done(key, value) { result[key] = value;"
        "  if ('file' in result && 'http' in result) window.__result = 'file:' + result.file + ' http:' + result.http; }"
        "try { var xhr = new XMLHttpRequest(); xhr.open('GET', '%1', false); xhr.send();"
        "  done('file', xhr.responseText.indexOf('local secret') >= 0 ? 'read' : 'refused'); }"
        "catch (e) { done('file', 'refused'); }"
        "fetch('%2').then(function (r) { return r.text(); })"
        "  .then(function (t) { done('http', t.indexOf('remote secret') >= 0 ? 'read' : 'refused'); },"
        "        function () { done('http', 'refused'); });"
        "</script><!--").arg(fileUrl, httpUrl).toUtf8();
    const QByteArray tail = "--></body></html>";
    // Keeps the padding from going negative when the script alone is longer than the size asked
    // for; the page is then larger than that size.
    page += QByteArray(std::max(0, size - page.size() - tail.size()), 'x');
    page += tail;
    return page;
}

} // namespace

// Foreign content (a mail body, a document) gets the same rights at every size and with any base
// address, its own folder's among them: no local files, no remote data another origin does not
// share.
TEST_F(ZrWebTest, SafeContentReadsNeitherLocalFilesNorCrossOriginDataAtAnySize)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString secret = dir.filePath(QStringLiteral("secret.txt"));
    ASSERT_TRUE(writeFile(secret, "local secret"));
    ZrTestHttpServer server;
    server.setRoute("/secret", {200, "text/plain", "remote secret", {}, 0});

    // Four views in all. 4000 and 1000777 bytes lie on either side of the million-byte switch, so
    // both ways of serving are tried, each without a base address and with the folder that holds
    // the secret.
    for (const QUrl &base : {QUrl(), QUrl::fromLocalFile(dir.path() + QLatin1Char('/'))}) {
        for (const int size : {4000, 1000777}) {
            SCOPED_TRACE(base.toString().toStdString() + " " + std::to_string(size));
            ZrWebView view(nullptr);
            view.resize(320, 200);
            view.show();
            view.setSafeContent(
                probingPage(QUrl::fromLocalFile(secret).toString(), server.baseUrl() + "/secret", size),
                QStringLiteral("text/html"), base);
            ASSERT_TRUE(waitForLoad(*view.page(), LargeLoadTimeoutMs));
            QString outcome;
            // The fetch may end after loadFinished, so the result is polled; the script gives an
            // empty string until both probes have reported.
            ASSERT_TRUE(QTest::qWaitFor([&] {
                outcome = runJavaScript(*view.page(), QStringLiteral("window.__result || ''")).toString();
                return !outcome.isEmpty();
            }, 30000)) << "the page reported nothing";
            EXPECT_EQ(outcome.toStdString(), "file:refused http:refused");
        }
    }
}

// Views that show foreign content, and the tabs it opens, run no plugins and give local content
// no access to remote addresses.
TEST_F(ZrWebTest, ViewsAndTheirPagesRunNoPluginsAndKeepLocalContentFromRemoteAddresses)
{
    ZrWebView view(nullptr);
    ZrWebPage page;
    // Checks the view's settings, those of the page it shows, and those of a page made without a
    // view.
    for (QWebEngineSettings *settings : {view.settings(), view.getPage()->settings(), page.settings()}) {
        EXPECT_FALSE(settings->testAttribute(QWebEngineSettings::PluginsEnabled));
        EXPECT_FALSE(settings->testAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls));
    }
}

TEST_F(ZrWebTest, WaitForFinishLoadingTellsNotStartedAlreadyFinishedAndWaitsForARunningLoad)
{
    ZrTestHttpServer server;
    server.setRoute("/slow", {200, "text/html", "<html><body><p id='p'>slow</p></body></html>", {}, 1500});
    ZrWebView view(nullptr);
    view.resize(320, 200);
    view.show();

    // With no load begun, neither a zero time-out nor one that runs out may be reported as a
    // finished load.
    EXPECT_EQ(view.waitForFinishLoading(0), ZrWebView::NotStarted);
    EXPECT_EQ(view.waitForFinishLoading(50), ZrWebView::NotStarted);

    // A load started during the wait is waited for.
    QTimer::singleShot(0, &view, [&] { view.setHtml(QStringLiteral("<p id='p'>quick</p>")); });
    EXPECT_EQ(view.waitForFinishLoading(20000), ZrWebView::Finished);
    EXPECT_EQ(textOf(*view.page(), "p"), QStringLiteral("quick"));
    EXPECT_EQ(view.waitForFinishLoading(0), ZrWebView::AlreadyFinished);

    // A running load is waited for to its end, whatever the time-out.
    QSignalSpy started(&view, &QWebEngineView::loadStarted);
    view.load(QUrl(server.baseUrl() + QStringLiteral("/slow")));
    // The next call must meet a load that is already running. The server holds its answer back for
    // 1500 ms, so the load is still under way when the wait with a time-out of 0 begins.
    ASSERT_TRUE(started.wait(10000));
    EXPECT_EQ(view.waitForFinishLoading(0), ZrWebView::Finished);
    EXPECT_EQ(textOf(*view.page(), "p"), QStringLiteral("slow"));
}

// Compares an immediate answer with one held back for 2500 ms. The timer's timeout signal stands
// for the start of the animation, so the test counts it instead of looking at pixels.
TEST_F(ZrWebTest, TheLoadingAnimationStartsOnlyForLoadsSlowerThanASecond)
{
    ZrTestHttpServer server;
    server.setRoute("/fast", {200, "text/html", "<html><body>fast</body></html>", {}, 0});
    server.setRoute("/slow", {200, "text/html", "<html><body>slow</body></html>", {}, 2500});
    ZrWebView view(nullptr);
    view.resize(320, 200);
    view.show();
    // Found by its object name, which has to stay the same in the view for this test to work.
    auto *timer = view.findChild<QTimer *>(QStringLiteral("loadAnimationTimer"));
    ASSERT_NE(timer, nullptr);
    // The first load also starts the page's process; the one measured comes after.
    view.load(QUrl(server.baseUrl() + QStringLiteral("/fast")));
    ASSERT_TRUE(waitForLoad(*view.page()));
    QSignalSpy animationStarts(timer, &QTimer::timeout);

    // The server has no route for this query and falls back to "/fast".
    view.load(QUrl(server.baseUrl() + QStringLiteral("/fast?again")));
    ASSERT_TRUE(waitForLoad(*view.page()));
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(animationStarts.count(), 0);

    view.load(QUrl(server.baseUrl() + QStringLiteral("/slow")));
    ASSERT_TRUE(waitForLoad(*view.page()));
    // Exactly one: a timer repeating every second would have fired twice within the 2500 ms.
    EXPECT_EQ(animationStarts.count(), 1);
    EXPECT_FALSE(timer->isActive());
    grab(view, "ZrWebView-after-slow-load");
}

TEST_F(ZrWebTest, OnlyControlCReachingTheViewActsAndTriggersCopy)
{
    ZrWebView view(nullptr);
    QSignalSpy copies(view.page()->action(QWebEnginePage::Copy), &QAction::triggered);
    QSignalSpy pastes(view.page()->action(QWebEnginePage::Paste), &QAction::triggered);
    const struct
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        // How many times the copy action must fire for this key press.
        int copies;
    } cases[] = {
        {Qt::Key_C, Qt::ControlModifier, 1},
        {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, 1},
        {Qt::Key_C, Qt::NoModifier, 0},
        {Qt::Key_V, Qt::ControlModifier, 0},
        {Qt::Key_A, Qt::ControlModifier, 0},
    };
    for (const auto &c : cases) {
        copies.clear();
        QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
        // sendEvent delivers the key to the view itself and returns after it was handled, so the
        // counts can be read at once without a focused window.
        QApplication::sendEvent(&view, &event);
        EXPECT_EQ(copies.count(), c.copies) << c.key << " " << int(c.modifiers);
    }
    // Never cleared in the loop, so this covers all the cases, Ctrl+V among them.
    EXPECT_EQ(pastes.count(), 0);
}

TEST_F(ZrWebTest, ClickedLinksAreDelegatedByTheirFlagTypedOnesNever)
{
    ZrTestHttpServer server;
    server.setRoute("/web", {200, "text/html", "<html><body><p id='p'>web target</p></body></html>", {}, 0});
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QUrl localTarget = QUrl::fromLocalFile(dir.filePath(QStringLiteral("target.html")));
    const QUrl webTarget(server.baseUrl() + QStringLiteral("/web"));
    {
        // The inner scope closes the file, which writes out its buffer before a view loads it.
        QFile target(localTarget.toLocalFile());
        ASSERT_TRUE(target.open(QIODevice::WriteOnly));
        target.write("<html><body><p id='p'>local target</p></body></html>");
    }
    const QUrl start = QUrl::fromLocalFile(dir.filePath(QStringLiteral("start.html")));
    {
        QFile page(start.toLocalFile());
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write(QStringLiteral("<html><body><a id='local' href='%1'>local</a><a id='web' href='%2'>web</a>"
                                  "</body></html>")
                       .arg(localTarget.toString(), webTarget.toString())
                       .toUtf8());
    }

    // The first two fields are the view's flags for local and external links, and link is the id
    // of the anchor. With clicked false the same target is opened by load(), which must not be
    // delegated whatever the flags. Four cases aim at "web" and two of them are delegated, so the
    // server must see "/web" exactly twice at the end.
    const struct
    {
        bool local;
        bool external;
        const char *link;
        bool clicked;
        bool delegated;
    } cases[] = {
        {true, false, "local", true, true},   {true, false, "web", true, false},
        {true, false, "local", false, false}, {false, true, "web", true, true},
        {false, true, "local", true, false},  {false, true, "web", false, false},
        {true, true, "web", true, true},      {false, false, "local", true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.local << c.external << " " << c.link << " clicked " << c.clicked);
        ZrWebView view(nullptr);
        view.resize(320, 200);
        view.show();
        view.setDelegateLinks(c.local, c.external);
        EXPECT_EQ(view.getDelegateLocalLinks(), c.local);
        EXPECT_EQ(view.getDelegateExternalLinks(), c.external);
        view.load(start);
        ASSERT_TRUE(waitForLoad(*view.page()));
        // Made after the start page has loaded, so it counts only what the click or the load below
        // causes.
        QSignalSpy clicked(&view, &ZrWebView::linkClicked);
        const QUrl target = QByteArray(c.link) == "local" ? localTarget : webTarget;
        if (c.clicked)
            runJavaScript(*view.page(), QStringLiteral("document.getElementById('%1').click()").arg(c.link));
        else
            view.load(target);
        if (c.delegated) {
            // The click's navigation is decided after the script returns, so the signal is waited
            // for.
            QTRY_VERIFY_WITH_TIMEOUT(!clicked.isEmpty(), 10000);
            EXPECT_EQ(clicked.constFirst().constFirst().toUrl(), target);
            // The page stays where it was.
            EXPECT_EQ(runJavaScript(*view.page(), QStringLiteral("document.getElementById('local') !== null"))
                          .toBool(),
                      true);
            EXPECT_EQ(view.url(), start);
        } else {
            ASSERT_TRUE(waitForLoad(*view.page()));
            EXPECT_EQ(view.url(), target);
            EXPECT_EQ(clicked.count(), 0);
        }
    }
    // Delegated web links never reached the server.
    EXPECT_EQ(server.requestedPaths().count("/web"), 2);
}

TEST_F(ZrWebTest, ALinkOpeningATabShowsASeparateViewWindowThatDelegatesNothing)
{
    ZrTestHttpServer server;
    server.setRoute("/new", {200, "text/html",
                             "<html><body><p id='p'>new tab</p><a id='b' href='/other'>other</a></body></html>",
                             {}, 0});
    ZrWebView view(nullptr);
    view.resize(320, 200);
    view.show();
    // Both flags are on in the opener, so the checks below show that the new window does not take
    // them over.
    view.setDelegateLinks(true, true);
    // A scripted click opens windows only with this allowed.
    view.settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
    view.setHtml(QStringLiteral("<a id='a' target='_blank' href='%1/new'>new</a>").arg(server.baseUrl()),
                 QUrl(server.baseUrl()));
    ASSERT_TRUE(waitForLoad(*view.page()));
    // The new window is recognised as a top-level ZrWebView that is not in this list.
    const QList<QWidget *> before = QApplication::topLevelWidgets();
    QSignalSpy clicked(&view, &ZrWebView::linkClicked);

    runJavaScript(*view.page(), QStringLiteral("document.getElementById('a').click()"));
    ZrWebView *window = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                 for (QWidget *widget : QApplication::topLevelWidgets())
                                     if (!before.contains(widget) && qobject_cast<ZrWebView *>(widget))
                                         window = static_cast<ZrWebView *>(widget);
                                 return window != nullptr;
                             }()),
                             10000);
    // The test does not delete the window; closing it must do so, and this pointer shows that at
    // the end.
    QPointer<ZrWebView> guard(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isWindow());
    auto *page = qobject_cast<ZrWebPage *>(window->page());
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->getDelegateLocalLinks());
    EXPECT_FALSE(page->getDelegateExternalLinks());
    // The window can appear before its page has loaded, so the text is polled.
    QTRY_COMPARE_WITH_TIMEOUT(textOf(*page, "p"), QStringLiteral("new tab"), 10000);
    EXPECT_EQ(clicked.count(), 0);

    // The window's own operations act on the page it shows.
    EXPECT_EQ(window->getPage(), window->page());
    // Set on the window but read from the page, to prove that the call reaches the page on show.
    // The link to "/other" then has to be signalled by this window, not by its opener, and must
    // not be requested from the server.
    window->setDelegateLinks(false, true);
    EXPECT_TRUE(page->getDelegateExternalLinks());
    QSignalSpy windowClicked(window, &ZrWebView::linkClicked);
    runJavaScript(*page, QStringLiteral("document.getElementById('b').click()"));
    QTRY_VERIFY_WITH_TIMEOUT(!windowClicked.isEmpty(), 10000);
    EXPECT_EQ(windowClicked.constFirst().constFirst().toUrl(), QUrl(server.baseUrl() + QStringLiteral("/other")));
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(server.requestedPaths().count("/other"), 0);
    window->close();
    QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), 5000);
}

TEST_F(ZrWebTest, ZoomStepsAndPrintingToAPdfPrinter)
{
    ZrWebView view(nullptr);
    view.resize(320, 200);
    view.show();
    view.setHtml(QStringLiteral("<html><body><h1>Printed</h1></body></html>"));
    ASSERT_TRUE(waitForLoad(*view.page()));

    // Each step is 0.1: from 1.0 two steps in give 1.2, and one out gives 1.1. The tolerance
    // allows for rounding in the repeated additions.
    view.zoomIn();
    view.zoomIn();
    EXPECT_NEAR(view.zoomFactor(), 1.2, 1e-9);
    view.zoomOut();
    EXPECT_NEAR(view.zoomFactor(), 1.1, 1e-9);

    // Without a printer the call must report failure.
    EXPECT_FALSE(view.printWaiting(nullptr));
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
    // The file is opened straight after this call, so it must not return before the PDF is
    // written; the first five bytes then identify the format.
    ASSERT_TRUE(view.printWaiting(&printer));
    QFile pdf(printer.outputFileName());
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
}
