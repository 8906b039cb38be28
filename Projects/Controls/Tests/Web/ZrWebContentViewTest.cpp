/*
 * Drives the browser widgets against a local HTTP server and temporary files, checking which
 * navigations a view shows, what its menus hold, how a PDF export is asked for and how a new
 * window is set up. The engine works asynchronously, so the tests act on a view and then wait for
 * a load, a signal or a polled condition. Without an accepting callback a web address is reported
 * but not shown, so tests that load from the server install one. The export tests queue their
 * dialog answers before calling exportPdf(), because the dialogs are answered while that call
 * runs.
 */
#include "ZrWebTestSupport.h"

#include "ZrModalDriver.h"
#include "ZrNewWebView.h"
#include "ZrQtTestWaits.h"
#include "ZrWebContentView.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace ZrWebTestSupport;

namespace {

// A step on the next file dialog: keeps the file it offered when it opened, then answers it.
ZrTest::ModalDriver::Step onFileDialog(QStringList *offered, std::function<void(QFileDialog &)> answer)
{
    // The flag lives on the heap because the lambda cannot change its own captures, and because
    // copies of the lambda must agree on whether the dialog was seen. The list is held as a plain
    // pointer and has to outlive the driver.
    auto seen = std::make_shared<bool>(false);
    return ZrTest::ModalDriver::Step(
        [offered, answer, seen](QWidget *modal) {
            // Another kind of modal widget is left alone: the step returns false, and neither the
            // list nor the flag changes.
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            if (!dialog)
                return false;
            // Only the first run records a name. A step that runs again on its dialog answers it
            // again but adds no entry, so the length of the list tells how many steps met a file
            // dialog.
            if (!*seen) {
                *seen = true;
                offered->append(dialog->selectedFiles().value(0));
            }
            answer(*dialog);
            return true;
        },
        QStringLiteral("the export's file dialog"));
}

// Answers a dialog by typing the path and accepting it. The path is captured by value, so the step
// can run after the caller's string is gone.
ZrTest::ModalDriver::Step choose(QStringList *offered, const QString &path)
{
    return onFileDialog(offered, [path](QFileDialog &dialog) { ZrTest::typeAndAccept(&dialog, path); });
}

} // namespace

TEST_F(ZrWebTest, ContentViewNavigationsFollowTheCallbackOrRefuseAddressesForOutside)
{
    ZrTestHttpServer server;
    server.setRoute("/web", {200, "text/html", "<html><body>web</body></html>", {}, 0});
    QTemporaryDir dir;
    const QString localPath = dir.filePath(QStringLiteral("local.html"));
    {
        // The block closes the file, so its content is on disk before a view reads it.
        QFile file(localPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html><body>local</body></html>");
    }
    const QUrl web(server.baseUrl() + QStringLiteral("/web"));
    const QUrl local = QUrl::fromLocalFile(localPath);
    const QUrl resource(QStringLiteral("qrc:///Animations/Load.gif"));

    enum Callback { None, Refuse, Accept };
    // Shown means that the view loads the address itself, reported means that linkClicked carried
    // it. Without a callback the web address is only reported, while the local file and the qrc
    // address are both shown and reported. With a callback its answer decides both, so a refused
    // address is not even reported.
    const struct
    {
        Callback callback;
        QUrl url;
        bool shown;
        bool reported;
    } cases[] = {
        {None, web, false, true},     {None, local, true, true},   {None, resource, true, true},
        {Refuse, local, false, false}, {Refuse, web, false, false}, {Accept, web, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.callback << " " << c.url.toString().toStdString());
        ZrWebContentView view;
        view.resize(320, 200);
        view.show();
        QList<QUrl> asked;
        if (c.callback != None)
            view.setAcceptingNavigationRequestCallback(
                [&asked, target = c.url, accept = c.callback == Accept](const QUrl &url,
                                                                        QWebEnginePage::NavigationType, bool) {
                    // Only the address of the case is ever refused. Other addresses pass, so the
                    // setHtml() further down is not blocked in the Refuse cases.
                    asked.append(url);
                    return accept || url != target;
                });
        QSignalSpy reported(&view, &ZrWebContentView::linkClicked);
        // The server lives through all the cases and its list of requests keeps growing, so only
        // the difference from this count belongs to the current case.
        const int webRequests = server.requestedPaths().count("/web");
        view.load(c.url);
        if (c.shown) {
            ASSERT_TRUE(waitForLoad(*view.page()));
            EXPECT_EQ(view.url(), c.url);
        } else {
            if (c.reported)
                QTRY_VERIFY_WITH_TIMEOUT(!reported.isEmpty(), 10000);
            else
                QTRY_VERIFY_WITH_TIMEOUT(asked.contains(c.url), 10000);
            // The next page loads as usual: the refused one never went anywhere. (A late
            // loadFinished(false) of the refused navigation may come first, so wait on the text.)
            view.setHtml(QStringLiteral("<p>after</p>"));
            QTRY_COMPARE_WITH_TIMEOUT(
                runJavaScript(*view.page(), QStringLiteral("document.body ? document.body.textContent : ''"))
                    .toString(),
                QStringLiteral("after"), 30000);
        }
        // The spy may hold other addresses as well, such as that of the page set afterwards, so
        // the target is searched for instead of being expected at a fixed place.
        bool targetReported = false;
        for (const QList<QVariant> &signal : qAsConst(reported))
            targetReported = targetReported || signal.constFirst().toUrl() == c.url;
        EXPECT_EQ(targetReported, c.reported);
        if (c.callback != None) {
            EXPECT_TRUE(asked.contains(c.url));
        }
        // A web page that is shown must be fetched exactly once; one that is refused or merely
        // reported must not reach the server at all.
        if (c.url == web) {
            EXPECT_EQ(server.requestedPaths().count("/web") - webRequests, c.shown ? 1 : 0);
        }
    }
}

TEST_F(ZrWebTest, TheBackMenuShowsTheNearestTenPagesNearestFirst)
{
    ZrTestHttpServer server;
    // Pages 0 to 12 leave twelve pages behind the last one, two more than the menu lists.
    for (int i = 0; i <= 12; ++i)
        server.setRoute(QStringLiteral("/p%1").arg(i).toUtf8(),
                        {200, "text/html",
                         QStringLiteral("<html><head><title>Page %1</title></head><body>%1</body></html>")
                             .arg(i)
                             .toUtf8(),
                         {},
                         0});
    ZrWebContentView view;
    view.resize(320, 200);
    view.show();
    view.setAcceptingNavigationRequestCallback([](const QUrl &, QWebEnginePage::NavigationType, bool) { return true; });
    for (int i = 0; i <= 12; ++i) {
        view.load(QUrl(server.baseUrl() + QStringLiteral("/p%1").arg(i)));
        // Each load has to finish before the next one starts, or a page could be replaced before
        // it got its history entry and title.
        ASSERT_TRUE(waitForLoad(*view.page()));
    }
    QMenu *back = view.pageAction(QWebEnginePage::Back)->menu();
    ASSERT_NE(back, nullptr);
    const QList<QAction *> entries = back->actions();
    ASSERT_EQ(entries.size(), 10);
    // Seen from Page 12 the nearest is Page 11, so entry 0 is 11 - 0 and entry 9 is 11 - 9, Page
    // 2. Page 1 and Page 0 drop off the end.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(entries.at(i)->text(), QStringLiteral("Page %1").arg(11 - i));
        EXPECT_TRUE(entries.at(i)->icon().isNull());
    }
    EXPECT_TRUE(view.pageAction(QWebEnginePage::Forward)->menu()->actions().isEmpty());

    // An entry goes back to its page; the forward menu then lists the pages after it.
    entries.at(2)->trigger();
    ASSERT_TRUE(waitForLoad(*view.page()));
    EXPECT_EQ(view.title(), QStringLiteral("Page 9"));
    const QList<QAction *> forward = view.pageAction(QWebEnginePage::Forward)->menu()->actions();
    // Entry 2 was 11 - 2, Page 9. That leaves Pages 10, 11 and 12 ahead, again with the nearest
    // first.
    ASSERT_EQ(forward.size(), 3);
    EXPECT_EQ(forward.constFirst()->text(), QStringLiteral("Page 10"));
    EXPECT_EQ(forward.constLast()->text(), QStringLiteral("Page 12"));
}

TEST_F(ZrWebTest, TheContextMenuKeepsOnlyNavigationAndLinkOpening)
{
    ZrWebContentView view;
    // Actions are gathered by rising enum value, so the expected list below has to keep that order
    // too.
    QList<int> visible;
    for (int value = 0; value < QWebEnginePage::WebActionCount; ++value) {
        QAction *action = view.pageAction(static_cast<QWebEnginePage::WebAction>(value));
        if (action && action->isVisible())
            visible.append(value);
    }
    EXPECT_EQ(visible, (QList<int> {QWebEnginePage::Back, QWebEnginePage::Forward, QWebEnginePage::Stop,
                                    QWebEnginePage::Reload, QWebEnginePage::ReloadAndBypassCache,
                                    QWebEnginePage::OpenLinkInThisWindow, QWebEnginePage::OpenLinkInNewTab}));
    EXPECT_EQ(view.pageAction(QWebEnginePage::OpenLinkInNewTab)->text(), QStringLiteral("Show Link in new Tab"));
    EXPECT_TRUE(view.pageAction(QWebEnginePage::OpenLinkInNewTab)->isEnabled());
    // The new window action has a text of its own although it is not among the visible ones above.
    EXPECT_EQ(view.pageAction(QWebEnginePage::OpenLinkInNewWindow)->text(), QStringLiteral("Show Link in new Window"));
    EXPECT_FALSE(view.pageAction(QWebEnginePage::Copy)->isEnabled());
    EXPECT_FALSE(view.pageAction(QWebEnginePage::SavePage)->isVisible());
    EXPECT_FALSE(view.pageAction(QWebEnginePage::ViewSource)->isVisible());
}

TEST_F(ZrWebTest, ExportAsksAgainForANameWithoutPdfAndOpensThePdfAsANewTab)
{
    QTemporaryDir dir;
    ZrNewWebView browser;
    browser.resize(480, 320);
    browser.show();
    ZrWebContentView *view = browser.lastActiveView();
    view->setHtml(QStringLiteral("<html><head><title>Monthly report</title></head><body><h1>Report</h1></body></html>"));
    ASSERT_TRUE(waitForLoad(*view->page()));

    // The first answer, report, has no suffix and brings up a second dialog. The upper-case
    // report.PDF is then taken as it is, so the suffix counts in either case.
    const QString chosen = dir.filePath(QStringLiteral("report.PDF"));
    QStringList offered;
    // The spy must be connected before the export starts, or it could miss the signal.
    QSignalSpy printed(view->page(), &QWebEnginePage::pdfPrintingFinished);
    {
        // The steps stand in the order in which the dialogs open, and both are used up by the time
        // exportPdf() returns.
        ZrTest::ModalDriver driver({choose(&offered, dir.filePath(QStringLiteral("report"))), choose(&offered, chosen)});
        view->exportPdf();
        EXPECT_TRUE(driver.boxes().isEmpty()) << driver.boxes().value(0).text.toStdString();
    }
    ASSERT_EQ(offered.size(), 2);
    // The first name offered comes from the page title, with Monthly report turned into
    // MonthlyReport. The second is the name just typed, so that it only needs completing.
    EXPECT_TRUE(offered.at(0).endsWith(QStringLiteral("/MonthlyReport"))) << offered.at(0).toStdString();
    EXPECT_EQ(offered.at(1), dir.filePath(QStringLiteral("report")));

    // Printing goes on after exportPdf() has returned, so the signal is awaited here. Its
    // arguments are the file path and whether printing succeeded.
    ASSERT_TRUE(printed.wait(20000));
    EXPECT_EQ(printed.constFirst().at(0).toString(), chosen);
    EXPECT_TRUE(printed.constFirst().at(1).toBool());
    QFile pdf(chosen);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // A PDF begins with these five characters, so they show that a document was written and not
    // merely that a file exists.
    EXPECT_TRUE(pdf.read(5) == "%PDF-");

    // The PDF opens as the browser's new current tab.
    QTabWidget *tabs = browser.tabWidget();
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->currentIndex(), 1);
    ASSERT_NE(browser.lastActiveView(), view);
    // The tab exists by now, but the address of its view may settle later, so it is polled.
    QTRY_COMPARE_WITH_TIMEOUT(browser.lastActiveView()->url(), QUrl::fromLocalFile(chosen), 5000);
    grab(*tabs->tabBar(), "ZrNewWebView-exported-pdf-tab");
}

TEST_F(ZrWebTest, CancellingTheExportDialogExportsNothing)
{
    QTemporaryDir dir;
    ZrNewWebView browser;
    browser.show();
    ZrWebContentView *view = browser.lastActiveView();
    view->setHtml(QStringLiteral("<html><body>nothing</body></html>"));
    ASSERT_TRUE(waitForLoad(*view->page()));
    QStringList offered;
    QSignalSpy printed(view->page(), &QWebEnginePage::pdfPrintingFinished);
    {
        // A rejected dialog ends the export, unlike a name without the suffix, which leads to
        // another question. Hence one offered name, no print signal and still a single tab.
        ZrTest::ModalDriver driver({onFileDialog(&offered, [](QFileDialog &dialog) { dialog.reject(); })});
        view->exportPdf();
        EXPECT_TRUE(driver.boxes().isEmpty()) << driver.boxes().value(0).text.toStdString();
    }
    EXPECT_EQ(offered.size(), 1);
    EXPECT_EQ(printed.count(), 0);
    EXPECT_EQ(browser.tabWidget()->count(), 1);
}

TEST_F(ZrWebTest, ANewWindowWithoutCallbackIsABrowserOffsetByFortyPixels)
{
    ZrTestHttpServer server;
    server.setRoute("/w", {200, "text/html", "<html><body><p id='p'>window</p></body></html>", {}, 0});
    ZrNewWebView browser;
    browser.setGeometry(100, 120, 500, 340);
    browser.show();
    // openInNewWindow() is not asked for a result, so the window is found as the ZrNewWebView
    // among the top-level widgets that was not there before the call.
    const QList<QWidget *> before = QApplication::topLevelWidgets();
    int acceptedByCopy = 0;
    browser.setAcceptingNavigationRequestCallback([&acceptedByCopy](const QUrl &, QWebEnginePage::NavigationType, bool) {
        ++acceptedByCopy;
        return true;
    });

    browser.openInNewWindow(QUrl(server.baseUrl() + QStringLiteral("/w")));
    ZrNewWebView *window = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (!before.contains(widget) && qobject_cast<ZrNewWebView *>(widget))
            window = static_cast<ZrNewWebView *>(widget);
    ASSERT_NE(window, nullptr);
    // The pointer turns null once the window is destroyed, which lets the end of the test see that
    // close() also deletes it.
    QPointer<ZrNewWebView> guard(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->size(), browser.size());
    // Without a window frame, 100, 120 becomes 140, 160, while the size stays 500 by 340.
    EXPECT_EQ(window->pos(), browser.pos() + QPoint(40, 40));
    ASSERT_TRUE(waitForLoad(*window->lastActiveView()->page()));
    // The new view got the creating view's callback, so the web address was let through.
    EXPECT_EQ(runJavaScript(*window->lastActiveView()->page(), QStringLiteral("document.getElementById('p').textContent"))
                  .toString(),
              QStringLiteral("window"));
    EXPECT_GT(acceptedByCopy, 0);
    window->close();
    QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), 5000);
}
