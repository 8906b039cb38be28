#include "ZrWebTestSupport.h"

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
#include <QTimer>

#include <functional>
#include <memory>

using namespace ZrWebTestSupport;

namespace {

// Answers the file dialogs of an export one after another, each step on the dialog then open.
class FileDialogDriver : public QObject
{
public:
    using Step = std::function<void(QFileDialog &)>;

    explicit FileDialogDriver(QList<Step> steps)
        : m_steps(std::move(steps))
    {
        m_timer.setInterval(50);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            if (modal && (!dialog || (dialog != m_last && m_steps.isEmpty()))) {
                // A dialog the test did not plan for fails the test instead of waiting forever.
                ADD_FAILURE() << "unexpected dialog " << modal->metaObject()->className();
                if (auto *other = qobject_cast<QDialog *>(modal))
                    other->reject();
                return;
            }
            if (dialog && dialog == m_last && ++m_ticksOnLast > 200) {
                // A choice that left its dialog open: fail instead of waiting forever.
                ADD_FAILURE() << "the file dialog stayed open after its step";
                dialog->reject();
                return;
            }
            if (!dialog || dialog == m_last)
                return;
            m_ticksOnLast = 0;
            m_last = dialog;
            m_selectedAtOpen.append(dialog->selectedFiles().value(0));
            m_steps.takeFirst()(*dialog);
        });
        m_timer.start();
    }

    const QStringList &selectedAtOpen() const { return m_selectedAtOpen; }

private:
    QList<Step> m_steps;
    QTimer m_timer;
    QPointer<QFileDialog> m_last;
    int m_ticksOnLast = 0;
    QStringList m_selectedAtOpen;
};

FileDialogDriver::Step choose(const QString &path)
{
    return [path](QFileDialog &dialog) {
        // selectFile leaves the name field alone while it has the focus, which it gets as soon
        // as the dialog's window is active.
        if (QWidget *focus = dialog.focusWidget())
            focus->clearFocus();
        dialog.selectFile(path);
        static_cast<QDialog &>(dialog).accept();
    };
}

} // namespace

TEST_F(ZrWebTest, ContentViewNavigationsFollowTheCallbackOrRefuseAddressesForOutside)
{
    ZrTestHttpServer server;
    server.setRoute("/web", {200, "text/html", "<html><body>web</body></html>", {}, 0});
    QTemporaryDir dir;
    const QString localPath = dir.filePath(QStringLiteral("local.html"));
    {
        QFile file(localPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html><body>local</body></html>");
    }
    const QUrl web(server.baseUrl() + QStringLiteral("/web"));
    const QUrl local = QUrl::fromLocalFile(localPath);
    const QUrl resource(QStringLiteral("qrc:///Animations/Load.gif"));

    enum Callback { None, Refuse, Accept };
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
                    asked.append(url);
                    return accept || url != target;
                });
        QSignalSpy reported(&view, &ZrWebContentView::linkClicked);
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
        bool targetReported = false;
        for (const QList<QVariant> &signal : qAsConst(reported))
            targetReported = targetReported || signal.constFirst().toUrl() == c.url;
        EXPECT_EQ(targetReported, c.reported);
        if (c.callback != None)
            EXPECT_TRUE(asked.contains(c.url));
        if (c.url == web)
            EXPECT_EQ(server.requestedPaths().count("/web") - webRequests, c.shown ? 1 : 0);
    }
}

TEST_F(ZrWebTest, TheBackMenuShowsTheNearestTenPagesNearestFirst)
{
    ZrTestHttpServer server;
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
        ASSERT_TRUE(waitForLoad(*view.page()));
    }
    QMenu *back = view.pageAction(QWebEnginePage::Back)->menu();
    ASSERT_NE(back, nullptr);
    const QList<QAction *> entries = back->actions();
    ASSERT_EQ(entries.size(), 10);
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
    ASSERT_EQ(forward.size(), 3);
    EXPECT_EQ(forward.constFirst()->text(), QStringLiteral("Page 10"));
    EXPECT_EQ(forward.constLast()->text(), QStringLiteral("Page 12"));
}

TEST_F(ZrWebTest, TheContextMenuKeepsOnlyNavigationAndLinkOpening)
{
    ZrWebContentView view;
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

    const QString chosen = dir.filePath(QStringLiteral("report.PDF"));
    FileDialogDriver driver({choose(dir.filePath(QStringLiteral("report"))), choose(chosen)});
    QSignalSpy printed(view->page(), &QWebEnginePage::pdfPrintingFinished);
    view->exportPdf();
    ASSERT_EQ(driver.selectedAtOpen().size(), 2);
    EXPECT_TRUE(driver.selectedAtOpen().at(0).endsWith(QStringLiteral("/MonthlyReport")))
        << driver.selectedAtOpen().at(0).toStdString();
    EXPECT_EQ(driver.selectedAtOpen().at(1), dir.filePath(QStringLiteral("report")));

    ASSERT_TRUE(printed.wait(20000));
    EXPECT_EQ(printed.constFirst().at(0).toString(), chosen);
    EXPECT_TRUE(printed.constFirst().at(1).toBool());
    QFile pdf(chosen);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");

    // The PDF opens as the browser's new current tab.
    QTabWidget *tabs = browser.tabWidget();
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->currentIndex(), 1);
    ASSERT_NE(browser.lastActiveView(), view);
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
    FileDialogDriver driver({[](QFileDialog &dialog) { dialog.reject(); }});
    QSignalSpy printed(view->page(), &QWebEnginePage::pdfPrintingFinished);
    view->exportPdf();
    EXPECT_EQ(driver.selectedAtOpen().size(), 1);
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
    QPointer<ZrNewWebView> guard(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->size(), browser.size());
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
