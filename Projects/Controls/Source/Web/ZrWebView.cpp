/*
 * Shows web content in a widget, with a delayed loading animation, link clicks that can be handed
 * to the owner, and blocking calls for printing and for the end of a load. The view creates its
 * own page and forwards link and print calls to it; load signals drive two flags, a one-shot timer
 * and the animation. Large contents go into a table shared by the views, under a random host name,
 * from which the scheme handler answers the engine's request. A view holds at most one such entry
 * and removes it before taking new content and on destruction.
 */
#include "ZrWebView.h"

#include "ZrLogger.h"

#include <QAction>
#include <QBuffer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QPrinter>
#include <QUuid>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlSchemeHandler>
#include <QWidget>

static const ZrLogger s_logger = ZrLogger::create("ZrControls", __FILE__);

namespace {
constexpr int MaximumInMemoryContent = 1000000;
constexpr int LoadAnimationDelayMs = 1000;
const QByteArray ContentScheme = QByteArrayLiteral("zrhosted");

// Large contents are answered from memory under a host of their own: no file origin, no rights a
// small content does not have.
class ContentSchemeHandler : public QWebEngineUrlSchemeHandler
{
public:
    struct Content
    {
        QByteArray data;
        QByteArray mimeType;
    };

    static ContentSchemeHandler &instance()
    {
        static ContentSchemeHandler handler;
        return handler;
    }

    bool installOn(QWebEngineProfile *profile)
    {
        // A profile holds one handler per scheme, and ZrWebResourceHost uses the same scheme. A
        // foreign handler is therefore left in place and reported as false, while finding this one
        // again counts as success.
        const QWebEngineUrlSchemeHandler *installed = profile->urlSchemeHandler(ContentScheme);
        if (installed == this)
            return true;
        if (installed)
            return false;
        profile->installUrlSchemeHandler(ContentScheme, this);
        return true;
    }

    void insert(const QString &host, Content content) { m_contents.insert(host, std::move(content)); }
    void remove(const QString &host) { m_contents.remove(host); }

    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        const QUrl url = job->requestUrl();
        // QUrl gives the host in lower case, which fits the keys: QUuid writes its hex digits in
        // lower case.
        const auto found = m_contents.constFind(url.host());
        // Only the root document exists under a host. A request for "/style.css" there fails, as
        // does one for a host whose content has been released.
        if (found == m_contents.constEnd() || url.path() != QLatin1String("/")) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        // The engine reads the buffer on its own thread until the job ends.
        auto *buffer = new QBuffer(job);
        // QByteArray is implicitly shared, so the bytes are not copied, and the buffer keeps them
        // alive if the table entry is removed while the job still reads.
        buffer->setData(found->data);
        buffer->open(QIODevice::ReadOnly);
        job->reply(found->mimeType, buffer);
    }

private:
    QHash<QString, Content> m_contents;
};

} // namespace

// Content set from memory with a local base address takes the local origin: without this its
// scripts could read any local file, which large safe content (served under an address of its
// own) never can. A local file loaded by its address still shows the files it refers to.
ZrWebPage::ZrWebPage(QObject *parent)
    : QWebEnginePage(parent)
{
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
}

ZrWebPage::~ZrWebPage() = default;

void ZrWebPage::setDelegateLinks(bool local, bool external)
{
    m_delegateLocalLinks = local;
    m_delegateExternalLinks = external;
}

bool ZrWebPage::getDelegateLocalLinks() const
{
    return m_delegateLocalLinks;
}

bool ZrWebPage::getDelegateExternalLinks() const
{
    return m_delegateExternalLinks;
}

bool ZrWebPage::printWaiting(QPrinter *printer)
{
    if (!printer)
        return false;
    // print() is asynchronous. The nested loop holds the caller here until the result comes, while
    // other events and slots go on running.
    QEventLoop loop;
    // The loop may be gone when a late result arrives.
    QPointer<QEventLoop> guard(&loop);
    print(printer, [guard](bool success) {
        if (guard)
            guard->exit(success ? 0 : 1);
    });
    return loop.exec() == 0;
}

QWebEnginePage *ZrWebPage::createWindow(QWebEnginePage::WebWindowType type)
{
    QWebEnginePage *page = nullptr;
    if (type == QWebEnginePage::WebBrowserTab || type == QWebEnginePage::WebBrowserBackgroundTab) {
        auto *view = new ZrWebView(nullptr);
        // The view has no parent to delete it, so closing its window has to.
        view->setAttribute(Qt::WA_DeleteOnClose);
        // The view's own page, a child of the window that shows it: the view's delegation,
        // printing and finish signal act on the page shown.
        page = view->getPage();
    } else {
        page = QWebEnginePage::createWindow(type);
    }
    // The base class may return no page, and a page that no widget shows has no view.
    if (page && page->view()) {
        page->view()->show();
        page->view()->raise();
    }
    return page;
}

bool ZrWebPage::acceptNavigationRequest(const QUrl &url, QWebEnginePage::NavigationType type,
                                        bool isMainFrame)
{
    // Loads started by code, form submissions and reloads are not clicks and keep the engine's
    // handling, whatever the delegation flags say.
    if (type != QWebEnginePage::NavigationTypeLinkClicked)
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    // A URL that is not a local file counts as external, "mailto:" links included. isMainFrame is
    // not consulted, so a click inside a frame can be handed over too.
    const bool delegate = url.isLocalFile() ? m_delegateLocalLinks : m_delegateExternalLinks;
    if (!delegate)
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    // Returning false below cancels the navigation; what happens to the URL is up to the receivers
    // of this signal.
    emit linkClicked(url);
    return false;
}

void ZrWebPage::javaScriptConsoleMessage(const QString &message, int lineNumber, const QString &sourceId)
{
    Q_UNUSED(sourceId)
    qDebug().noquote() << QStringLiteral("JavaScript error in Line ") + QString::number(lineNumber)
                              + QStringLiteral(": ") + message;
}

ZrWebView::ZrWebView(QWidget *parent)
    : QWebEngineView(parent)
    , ZrBackgroundAnimation(this)
    , m_loadTimer(this)
{
    m_page = new ZrWebPage(this);
    setPage(m_page);
    connect(this, &QWebEngineView::loadStarted, this, &ZrWebView::onLoadStarted);
    connect(this, &QWebEngineView::loadFinished, this, &ZrWebView::onLoadFinished);
    connect(m_page, &ZrWebPage::linkClicked, this, &ZrWebView::linkClicked);
    // The view's and the page's loadFinished both lead to finish(), which must therefore tolerate
    // running twice for one load.
    connect(m_page, &QWebEnginePage::loadFinished, this, &ZrWebView::finish);
    m_loadTimer.setObjectName(QStringLiteral("loadAnimationTimer"));
    m_loadTimer.setSingleShot(true);
    connect(&m_loadTimer, &QTimer::timeout, this, &ZrWebView::startLoadAnimation);
    // Prepares the movie without running it; startAnimation() does nothing until a movie exists.
    setAnimation(ZrBackgroundAnimationLoad, false);
}

ZrWebView::~ZrWebView()
{
    // The scheme handler is a static object that outlives the view, so without this the content
    // would stay in its table.
    releaseContent();
}

ZrWebPage *ZrWebView::getPage() const
{
    return m_page;
}

void ZrWebView::setDelegateLinks(bool local, bool external)
{
    m_page->setDelegateLinks(local, external);
}

bool ZrWebView::getDelegateLocalLinks() const
{
    return m_page->getDelegateLocalLinks();
}

bool ZrWebView::getDelegateExternalLinks() const
{
    return m_page->getDelegateExternalLinks();
}

void ZrWebView::setSafeContent(const QByteArray &data, const QString &mimeType, const QUrl &baseUrl)
{
    // Runs for small contents as well, so the previous large content does not linger in memory.
    // Its URL stops resolving from here on, even if the handler cannot be installed below.
    releaseContent();
    // 999,999 bytes still go through setContent; 1,000,000 bytes take the route by URL.
    if (data.size() < MaximumInMemoryContent) {
        setContent(data, mimeType, baseUrl);
        return;
    }
    if (!ContentSchemeHandler::instance().installOn(m_page->profile())) {
        if (s_logger.canLog(ZrLogger::Warning))
            s_logger.log(ZrLogger::Warning, "ZrWebView::setSafeContent", __LINE__,
                         QStringLiteral("Failed to serve content, FileSize: %1").arg(data.size()));
        return;
    }
    m_contentHost = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString type = mimeType.isEmpty() ? QStringLiteral("text/html") : mimeType;
    // The entry must be in the table before load(), because requestStarted looks it up when the
    // engine asks for the URL.
    ContentSchemeHandler::instance().insert(m_contentHost, {data, type.toUtf8()});
    QUrl url;
    url.setScheme(QString::fromLatin1(ContentScheme));
    url.setHost(m_contentHost);
    url.setPath(QStringLiteral("/"));
    load(url);
}

void ZrWebView::setShowScrollBars(bool show)
{
    settings()->setAttribute(QWebEngineSettings::ShowScrollBars, show);
}

bool ZrWebView::printWaiting(QPrinter *printer)
{
    return m_page->printWaiting(printer);
}

ZrWebView::ZrWaitForFinishLoadingError ZrWebView::waitForFinishLoading(int timeout)
{
    // m_finished stays true from the end of one load until the next loadStarted, so a repeated
    // call returns here at once.
    if (m_finished)
        return AlreadyFinished;
    // With nothing running, this waits for loadFinished or the time-out, whichever comes first. A
    // load that starts at once and takes 5 s, with a time-out of 2000, leaves m_loading set and
    // goes on to the unlimited wait below.
    if (!m_loading && timeout > 0) {
        QEventLoop loop;
        QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
        connect(m_page, &QWebEnginePage::loadFinished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (m_finished)
        return Finished;
    if (!m_loading)
        return NotStarted;
    // A running load is waited for to its end, without a time limit.
    QEventLoop loop;
    // finish() was connected in the constructor and Qt calls slots in connection order, so
    // m_finished is already set when these connections end the loop.
    connect(m_page, &QWebEnginePage::loadFinished, &loop, &QEventLoop::quit);
    connect(this, &QWebEngineView::loadFinished, &loop, &QEventLoop::quit);
    while (!m_finished)
        loop.exec();
    return Finished;
}

void ZrWebView::onLoadStarted()
{
    m_finished = false;
    m_loading = true;
    // Starting a running timer restarts it, so the delay counts from the latest loadStarted, and a
    // load that ends sooner shows no animation.
    m_loadTimer.start(LoadAnimationDelayMs);
}

void ZrWebView::onLoadFinished(bool ok)
{
    Q_UNUSED(ok)
    finish();
}

void ZrWebView::zoomIn()
{
    // Steps are added, not multiplied: 1.0 goes to 1.1 and then to 1.2.
    setZoomFactor(zoomFactor() + 0.1);
}

void ZrWebView::zoomOut()
{
    setZoomFactor(zoomFactor() - 0.1);
}

void ZrWebView::startLoadAnimation()
{
    m_loadTimer.stop();
    startAnimation();
}

void ZrWebView::finish()
{
    m_finished = true;
    m_loading = false;
    // Otherwise a start still pending would bring up the animation after the load has ended.
    if (m_loadTimer.isActive())
        m_loadTimer.stop();
    stopAnimation();
    // stopAnimation() only halts the movie; without hiding it too, its last frame would still be
    // painted.
    hideAnimation();
}

void ZrWebView::keyPressEvent(QKeyEvent *event)
{
    // The mask test allows further modifiers next to Ctrl, so Ctrl+Shift+C copies as well.
    if ((event->modifiers() & Qt::ControlModifier) && event->key() == Qt::Key_C)
        pageAction(QWebEnginePage::Copy)->trigger();
}

void ZrWebView::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    paintAnimation(event);
}

QWebEngineView *ZrWebView::createWindow(QWebEnginePage::WebWindowType type)
{
    if (type == QWebEnginePage::WebBrowserTab || type == QWebEnginePage::WebBrowserBackgroundTab)
        return new ZrWebView(nullptr);
    return QWebEngineView::createWindow(type);
}

void ZrWebView::releaseContent()
{
    // An empty host means that this view has no entry in the table; clearing it below makes a
    // second call do nothing.
    if (m_contentHost.isEmpty())
        return;
    ContentSchemeHandler::instance().remove(m_contentHost);
    m_contentHost.clear();
}
