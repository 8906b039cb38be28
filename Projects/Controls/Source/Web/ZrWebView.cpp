#include "ZrWebView.h"

#include "ZrLogger.h"
#include "ZrTempDirectory.h"

#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QPointer>
#include <QPrinter>
#include <QWebEngineSettings>
#include <QWidget>

static const ZrLogger s_logger = ZrLogger::create("ZrControls", __FILE__);

namespace {
constexpr int MaximumInMemoryContent = 1000000;
constexpr int LoadAnimationDelayMs = 1000;
} // namespace

ZrWebPage::ZrWebPage(QObject *parent)
    : QWebEnginePage(parent)
{
    settings()->setAttribute(QWebEngineSettings::PluginsEnabled, true);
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
        view->setAttribute(Qt::WA_DeleteOnClose);
        // The view's own page, a child of the window that shows it: the view's delegation,
        // printing and finish signal act on the page shown.
        page = view->getPage();
    } else {
        page = QWebEnginePage::createWindow(type);
    }
    if (page && page->view()) {
        page->view()->show();
        page->view()->raise();
    }
    return page;
}

bool ZrWebPage::acceptNavigationRequest(const QUrl &url, QWebEnginePage::NavigationType type,
                                        bool isMainFrame)
{
    if (type != QWebEnginePage::NavigationTypeLinkClicked)
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    const bool delegate = url.isLocalFile() ? m_delegateLocalLinks : m_delegateExternalLinks;
    if (!delegate)
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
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
    connect(m_page, &QWebEnginePage::loadFinished, this, &ZrWebView::finish);
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    m_loadTimer.setObjectName(QStringLiteral("loadAnimationTimer"));
    m_loadTimer.setSingleShot(true);
    connect(&m_loadTimer, &QTimer::timeout, this, &ZrWebView::startLoadAnimation);
    setAnimation(ZrBackgroundAnimationLoad, false);
}

ZrWebView::~ZrWebView()
{
    deleteTempFile();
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
    deleteTempFile();
    if (data.size() < MaximumInMemoryContent) {
        setContent(data, mimeType, baseUrl);
        return;
    }
    const QString path = ZrTempDirectory::instance()->getTemporaryFilePath(QString(), QStringLiteral("html"));
    if (path.isEmpty())
        return;
    // A short write (a full disk) must not show a cut document: all or nothing.
    QFile file(path);
    const bool opened = file.open(QIODevice::WriteOnly);
    const bool written = opened && file.write(data) == data.size() && file.flush();
    file.close();
    if (!written || file.error() != QFileDevice::NoError) {
        const QString error = file.errorString();
        if (opened)
            QFile::remove(path);
        if (s_logger.canLog(ZrLogger::Warning))
            s_logger.log(ZrLogger::Warning, "ZrWebView::setSafeContent", __LINE__,
                         QStringLiteral("Failed to write temp file, FilePath: %1, FileSize: %2, Error: %3")
                             .arg(path)
                             .arg(data.size())
                             .arg(error));
        return;
    }
    m_tempFile = path;
    load(QUrl::fromLocalFile(path));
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
    if (m_finished)
        return AlreadyFinished;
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
    m_loadTimer.start(LoadAnimationDelayMs);
}

void ZrWebView::onLoadFinished(bool ok)
{
    Q_UNUSED(ok)
    finish();
}

void ZrWebView::zoomIn()
{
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
    if (m_loadTimer.isActive())
        m_loadTimer.stop();
    stopAnimation();
    hideAnimation();
}

void ZrWebView::keyPressEvent(QKeyEvent *event)
{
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

void ZrWebView::deleteTempFile()
{
    if (m_tempFile.isEmpty())
        return;
    if (QFile::remove(m_tempFile) || !QFile::exists(m_tempFile)) {
        m_tempFile.clear();
        return;
    }
    if (s_logger.canLog(ZrLogger::Warning))
        s_logger.log(ZrLogger::Warning, "ZrWebView::deleteTempFile", __LINE__,
                     QStringLiteral("Failed to delete temp file, FilePath: %1").arg(m_tempFile));
}
