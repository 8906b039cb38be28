/*
 * Builds a tabbed browser from a tab widget, a ZrWebViewTabInfo registry beneath it and
 * ZrWebViewContainer pages. A container finds the registry by searching the tab widget's children,
 * so the registry must exist before the container is made. Link, load and URL signals pass from
 * the view through the container to ZrNewWebView, while title and icon changes go to the registry,
 * which updates the tab. The registry also remembers the current container, and the browser's
 * operations act on that container's view.
 */
#include "ZrNewWebView.h"

#include "ZrHighDpi.h"
#include "ZrStandardActions.h"
#include "ZrStockIcon.h"
#include "ZrTabWidget.h"
#include "ZrToolBar.h"
#include "ZrVBoxLayout.h"

#include <QAction>
#include <QTabWidget>

namespace {
constexpr double MinimumZoom = 0.25;
constexpr double MaximumZoom = 5.0;
// A step is this share of the DPI factor, not of the current zoom: with a factor of 1.5 each step
// is 0.15.
constexpr double ZoomStepSize = 0.1;
} // namespace

ZrWebViewTabInfo::ZrWebViewTabInfo(QTabWidget *tabWidget)
    : QObject(tabWidget)
{
    connect(tabWidget, &QTabWidget::currentChanged, this, &ZrWebViewTabInfo::onCurrentChanged);
    connect(tabWidget, &QTabWidget::tabCloseRequested, this, &ZrWebViewTabInfo::onTabCloseRequested);
}

ZrWebViewTabInfo::~ZrWebViewTabInfo() = default;

// The cast relies on the constructor having made the tab widget this object's parent, so the
// registry must not be given another parent.
QTabWidget *ZrWebViewTabInfo::tabWidget() const
{
    return static_cast<QTabWidget *>(parent());
}

int ZrWebViewTabInfo::addContainer(ZrWebViewContainer *container)
{
    return tabWidget()->QTabWidget::addTab(container, container->view()->icon(), container->view()->title());
}

void ZrWebViewTabInfo::removeContainer(ZrWebViewContainer *container)
{
    const int index = tabIndexOf(container);
    if (index >= 0)
        tabWidget()->QTabWidget::removeTab(index);
}

int ZrWebViewTabInfo::tabIndexOf(ZrWebViewContainer *container) const
{
    return tabWidget()->indexOf(container);
}

// Null for an index out of range and for a page that is not a ZrWebViewContainer.
ZrWebViewContainer *ZrWebViewTabInfo::containerAt(int index) const
{
    return qobject_cast<ZrWebViewContainer *>(tabWidget()->widget(index));
}

ZrWebViewContainer *ZrWebViewTabInfo::currentContainer() const
{
    // m_currentContainer is a QPointer, so this turns null by itself if the container is
    // destroyed.
    return m_currentContainer;
}

// A container without a tab gives index -1; Qt then ignores the text and nothing is emitted. The
// icon and tool tip updates work the same way.
void ZrWebViewTabInfo::updateTabTitle(ZrWebViewContainer *container, const QString &title)
{
    const int index = tabIndexOf(container);
    tabWidget()->QTabWidget::setTabText(index, title);
    if (index >= 0 && tabWidget()->widget(index) == container)
        emit currentTitleChanged(title);
}

void ZrWebViewTabInfo::updateTabIcon(ZrWebViewContainer *container, const QIcon &icon)
{
    const int index = tabIndexOf(container);
    tabWidget()->QTabWidget::setTabIcon(index, icon);
    if (index >= 0 && tabWidget()->widget(index) == container)
        emit currentIconChanged(icon);
}

void ZrWebViewTabInfo::updateTabToolTip(ZrWebViewContainer *container, const QString &text)
{
    const int index = tabIndexOf(container);
    tabWidget()->setTabToolTip(index, text);
    if (index >= 0 && tabWidget()->widget(index) == container)
        emit currentTooltipChanged(text);
}

// Reports the old container as hidden before the new one as visible. When the last tab goes, the
// index is -1 and the branch below leaves no current container.
void ZrWebViewTabInfo::onCurrentChanged(int index)
{
    ZrWebViewContainer *container = containerAt(index);
    if (container) {
        if (m_currentContainer)
            emit containerVisibilityChanged(m_currentContainer, false);
        // Stored before the signals that follow, so their slots already get the new tab from
        // currentContainer.
        m_currentContainer = container;
        emit currentTitleChanged(container->view()->title());
        emit currentIconChanged(container->view()->icon());
        emit containerVisibilityChanged(container, true);
    } else {
        if (m_currentContainer)
            emit containerVisibilityChanged(m_currentContainer, false);
        m_currentContainer = nullptr;
    }
}

void ZrWebViewTabInfo::onTabCloseRequested(int index)
{
    if (ZrWebViewContainer *container = containerAt(index)) {
        // Removing a tab does not delete its page, hence the deleteLater. The removal can run
        // onCurrentChanged at once, and the container must still be alive there to be reported as
        // hidden.
        removeContainer(container);
        container->deleteLater();
    }
}

ZrWebViewContainer::ZrWebViewContainer(QTabWidget *tabWidget)
    : ZrWidget(tabWidget)
{
    // The view must exist before the container is registered: addContainer reads its icon and
    // title, and a first tab becomes current at once, so onCurrentChanged uses the view too. It
    // starts under the tab widget and moves under this container with setLayout.
    m_view = new ZrWebContentView(tabWidget);
    if (tabWidget) {
        // Without a registry the container is built the same way but is not added as a tab here.
        if (auto *tabInfo = tabWidget->findChild<ZrWebViewTabInfo *>()) {
            tabInfo->addContainer(this);
            // With tabInfo as the context object, these connections end when the registry is
            // destroyed.
            connect(m_view, &QWebEngineView::titleChanged, tabInfo,
                    [this, tabInfo](const QString &title) { tabInfo->updateTabTitle(this, title); });
            connect(m_view, &QWebEngineView::iconChanged, tabInfo,
                    [this, tabInfo](const QIcon &icon) { tabInfo->updateTabIcon(this, icon); });
            connect(m_view, &ZrWebContentView::urlChanged, tabInfo,
                    [this, tabInfo](const QUrl &url) { tabInfo->updateTabToolTip(this, url.toString()); });
        }
    }
    connect(m_view, &ZrWebContentView::linkClicked, this, &ZrWebViewContainer::linkClicked);
    connect(m_view, &ZrWebContentView::urlChanged, this, &ZrWebViewContainer::urlChanged);
    connect(m_view, &ZrWebContentView::loadFinished, this, &ZrWebViewContainer::loadFinished);
    setContentsMargins(0, 0, 0, 0);

    // The tool bar gets its parent from setLayout below.
    auto *toolBar = new ZrToolBar(static_cast<QWidget *>(nullptr));
    // These three actions come from the web page, which carries them out, so only their icons are
    // set and no connection is needed.
    QAction *back = m_view->pageAction(QWebEnginePage::Back);
    QAction *forward = m_view->pageAction(QWebEnginePage::Forward);
    QAction *reload = m_view->pageAction(QWebEnginePage::Reload);
    back->setIcon(ZrStockIcon::arrow_left(16));
    forward->setIcon(ZrStockIcon::arrow_right(16));
    reload->setIcon(ZrStockIcon::action_refresh(16));
    toolBar->addAction(back);
    toolBar->addAction(forward);
    toolBar->addAction(reload);

    auto *print = new ZrPrintAction(this);
    connect(print, &QAction::triggered, m_view, &ZrWebContentView::printArticle);
    toolBar->addAction(print);
    auto *exportPdf = new ZrExportAsPdfAction(this);
    connect(exportPdf, &QAction::triggered, m_view, &ZrWebContentView::exportPdf);
    toolBar->addAction(exportPdf);

    m_zoomIn = new ZrZoomInAction(this);
    m_zoomOut = new ZrZoomOutAction(this);
    m_zoomReset = new ZrZoomResetAction(this);
    m_zoomIn->setEnabled(true);
    m_zoomOut->setEnabled(true);
    m_zoomReset->setEnabled(ZrHighDpi::getDpiAdjustFactor(m_view) != 1.0);
    m_view->setZoomFactor(1.0);
    connect(m_zoomIn, &QAction::triggered, this, [this] { zoom(ZoomStep::In); });
    connect(m_zoomOut, &QAction::triggered, this, [this] { zoom(ZoomStep::Out); });
    connect(m_zoomReset, &QAction::triggered, this, [this] { zoom(ZoomStep::Reset); });
    toolBar->addAction(m_zoomIn);
    toolBar->addAction(m_zoomOut);
    toolBar->addAction(m_zoomReset);

    auto *layout = new ZrVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(toolBar);
    layout->addWidget(m_view);
    setLayout(layout);

    // Runs the reset path once so the page starts at the DPI factor: with a factor of 1.5 the zoom
    // goes from 1.0 to 1.5 and the reset action is disabled again.
    m_zoomReset->trigger();
}

ZrWebViewContainer::~ZrWebViewContainer() = default;

ZrWebContentView *ZrWebViewContainer::view() const
{
    return m_view;
}

QTabWidget *ZrWebViewContainer::parentAsTabWidget()
{
    // A tab page's direct parent is the tab widget's internal stack, so looking at parent() alone
    // would not find the tab widget.
    for (QObject *object = parent(); object; object = object->parent()) {
        if (auto *tabWidget = qobject_cast<QTabWidget *>(object))
            return tabWidget;
    }
    return nullptr;
}

void ZrWebViewContainer::zoom(ZoomStep step)
{
    const double factor = ZrHighDpi::getDpiAdjustFactor(m_view);
    // Reset takes neither branch below and so ends at the DPI factor. With factor and zoom both
    // 1.25, a step in gives 1.375.
    double zoom = factor;
    if (step == ZoomStep::In)
        zoom = m_view->zoomFactor() + factor * ZoomStepSize;
    else if (step == ZoomStep::Out)
        zoom = m_view->zoomFactor() - factor * ZoomStepSize;
    // Reaching a limit clamps the zoom and disables the action that would pass it; a value
    // strictly between the limits enables both again. With a factor of 1.0, a step out from 0.3
    // asks for 0.2 and gets 0.25.
    if (zoom <= MinimumZoom) {
        zoom = MinimumZoom;
        m_zoomOut->setEnabled(false);
    } else if (zoom >= MaximumZoom) {
        zoom = MaximumZoom;
        m_zoomIn->setEnabled(false);
    } else {
        m_zoomIn->setEnabled(true);
        m_zoomOut->setEnabled(true);
    }
    // The engine keeps zoom as a level, so a factor read back may differ in the last digits.
    m_zoomReset->setEnabled(!qFuzzyCompare(zoom, factor));
    m_view->setZoomFactor(zoom);
}

ZrNewWebView::ZrNewWebView(QWidget *parent)
    : ZrWidget(parent)
{
    // Starts under the outer parent; setLayout below moves it under this widget.
    auto *tabs = new ZrTabWidget(parent);
    m_tabWidget = tabs;
    m_tabWidget->setTabBarAutoHide(true);
    m_tabWidget->setTabsClosable(true);
    m_tabWidget->setMovable(true);
    m_tabWidget->setElideMode(Qt::ElideRight);
    // An existing registry is reused, since a second one would handle each tab change and close
    // request again.
    m_tabInfo = m_tabWidget->findChild<ZrWebViewTabInfo *>();
    if (!m_tabInfo)
        m_tabInfo = new ZrWebViewTabInfo(m_tabWidget);
    // Connected before the first container is made, because adding it already emits title, icon
    // and visibility signals.
    connect(m_tabInfo, &ZrWebViewTabInfo::currentTitleChanged, this, &QWidget::setWindowTitle);
    connect(m_tabInfo, &ZrWebViewTabInfo::currentIconChanged, this, &QWidget::setWindowIcon);
    connect(m_tabInfo, &ZrWebViewTabInfo::containerVisibilityChanged, this,
            [this](ZrWebViewContainer *container, bool visible) {
                emit visibilityChanged(container->view(), visible);
            });

    auto *first = new ZrWebViewContainer(m_tabWidget);
    // The three callbacks still hold their default values here; the setters below pass later ones
    // to the current tab's view.
    first->view()->setOpenInNewTabRequestCallback(m_openInNewTabRequestCallback);
    first->view()->setOpenInNewWindowRequestCallback(m_openInNewWindowRequestCallback);
    first->view()->setAcceptingNavigationRequestCallback(m_acceptingNavigationRequestCallback);
    connect(first, &ZrWebViewContainer::linkClicked, this, &ZrNewWebView::linkClicked);
    connect(first, &ZrWebViewContainer::loadFinished, this, &ZrNewWebView::loadFinished);
    connect(first, &ZrWebViewContainer::urlChanged, this, &ZrNewWebView::urlChanged);
    connect(this, &ZrNewWebView::urlChanged, this, &ZrNewWebView::urlOfActiveTabChanged);

    auto *layout = new ZrVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabWidget);
    setLayout(layout);
}

ZrNewWebView::~ZrNewWebView() = default;

ZrWebContentView *ZrNewWebView::lastActiveView() const
{
    ZrWebViewContainer *container = m_tabInfo->currentContainer();
    return container ? container->view() : nullptr;
}

// Does nothing when no tab is current.
void ZrNewWebView::openInLastActiveTab(const QUrl &url)
{
    if (ZrWebContentView *view = lastActiveView())
        view->load(url);
}

// The request goes through the current view, so without a current tab nothing opens. The
// background tab and window variants depend on it likewise.
void ZrNewWebView::openInNewTab(const QUrl &url)
{
    if (ZrWebContentView *view = lastActiveView())
        view->triggerOpenInNewTabAction(url);
}

void ZrNewWebView::openInNewBackgroundTab(const QUrl &url)
{
    if (ZrWebContentView *view = lastActiveView())
        view->triggerOpenInNewBackgroundTabAction(url);
}

void ZrNewWebView::openInNewWindow(const QUrl &url)
{
    if (ZrWebContentView *view = lastActiveView())
        view->triggerOpenInNewWindowAction(url);
}

// The action belongs to the tab that is current now, so a caller should fetch it again after a tab
// switch. Null without a current tab.
QAction *ZrNewWebView::pageAction(QWebEnginePage::WebAction action) const
{
    ZrWebContentView *view = lastActiveView();
    return view ? view->pageAction(action) : nullptr;
}

void ZrNewWebView::setAcceptingNavigationRequestCallback(const ZrAcceptingNavigationRequestCallback &callback)
{
    m_acceptingNavigationRequestCallback = callback;
    // Without a current tab only the stored copy changes; the two setters below behave alike.
    if (ZrWebContentView *view = lastActiveView())
        view->setAcceptingNavigationRequestCallback(callback);
}

void ZrNewWebView::setOpenInNewTabRequestCallback(const ZrOpenInNewTabRequestCallback &callback)
{
    m_openInNewTabRequestCallback = callback;
    if (ZrWebContentView *view = lastActiveView())
        view->setOpenInNewTabRequestCallback(callback);
}

void ZrNewWebView::setOpenInNewWindowRequestCallback(const ZrOpenInNewWindowRequestCallback &callback)
{
    m_openInNewWindowRequestCallback = callback;
    if (ZrWebContentView *view = lastActiveView())
        view->setOpenInNewWindowRequestCallback(callback);
}

// The reference is valid only as long as the tab widget lives, since the registry sits beneath it.
ZrWebViewTabInfo &ZrNewWebView::tabInfo()
{
    return *m_tabInfo;
}

QTabWidget *ZrNewWebView::tabWidget()
{
    return m_tabWidget;
}
