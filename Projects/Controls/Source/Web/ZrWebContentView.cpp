/*
 * Puts a Qt WebEngine page and view behind a browser tab. The view creates its page, passes the
 * page's signals on as its own and then hides the menu actions it does not offer. A navigation is
 * decided in the page, by the owner's callback or by a default rule, and announced through
 * linkClicked. Requests for a window or tab, whether they come from the engine, the trigger slots
 * or a finished PDF export, meet in createWindow, which asks the owner's callbacks or builds the
 * widget itself and hands the view's three callbacks on to the new view.
 */
#include "ZrWebContentView.h"

#include "ZrControlHelpers.h"
#include "ZrFileHelpers.h"
#include "ZrNewWebView.h"

#include <QAction>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMap>
#include <QMenu>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QTabWidget>
#include <QWebEngineHistory>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include <memory>

ZrNewWebPage::ZrNewWebPage(QObject *parent)
    : QWebEnginePage(parent)
{
    setup();
}

ZrNewWebPage::ZrNewWebPage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile ? profile : QWebEngineProfile::defaultProfile(), parent)
{
    setup();
}

ZrNewWebPage::~ZrNewWebPage()
{
    // The menus were made without a parent and an action does not own its menu, so the page has to
    // free them.
    delete m_backMenu;
    delete m_forwardMenu;
}

void ZrNewWebPage::setup()
{
    m_backMenu = new QMenu;
    action(QWebEnginePage::Back)->setMenu(m_backMenu);
    m_forwardMenu = new QMenu;
    action(QWebEnginePage::Forward)->setMenu(m_forwardMenu);
    // History items carry just the address of their icon, so each icon is remembered here under
    // that address for fillHistoryMenu.
    connect(this, &QWebEnginePage::iconChanged, this,
            [this](const QIcon &icon) { m_iconCache[iconUrl().toString()] = icon; });
    connect(this, &QWebEnginePage::loadFinished, this, &ZrNewWebPage::updateHistoryMenu);
    // The engine's PDF viewer, which shows an exported PDF in a tab, needs plugins.
    settings()->setAttribute(QWebEngineSettings::PluginsEnabled, true);
}

// An empty callback brings the default rule of acceptNavigationRequest back.
void ZrNewWebPage::setAcceptingNavigationRequestCallback(const ZrAcceptingNavigationRequestCallback &callback)
{
    m_acceptingNavigationRequestCallback = callback;
}

// The callback, when set, replaces the default rule altogether. Without one the base class is
// asked first, and an address meant for an outside program is then refused.
bool ZrNewWebPage::acceptNavigationRequest(const QUrl &url, QWebEnginePage::NavigationType type,
                                           bool isMainFrame)
{
    bool accepted = false;
    if (m_acceptingNavigationRequestCallback) {
        if (!m_acceptingNavigationRequestCallback(url, type, isMainFrame))
            return false;
        accepted = true;
    } else {
        if (!QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame))
            return false;
        accepted = !GetUrlShouldBeOpenedExternally(url);
    }
    // Reached with accepted false as well: an address to be opened externally is announced
    // although the page does not load it, so a listener can act on it. Refusals by the callback or
    // the base class have returned before and stay silent.
    emit linkClicked(url);
    return accepted;
}

void ZrNewWebPage::updateHistoryMenu()
{
    QWebEngineHistory *pageHistory = history();
    // The engine lists back items oldest first. Reversing them puts the page just left at the top,
    // as the forward list already has the nearest page first.
    fillHistoryMenu(m_backMenu, pageHistory->backItems(m_historyMenuSize), true);
    fillHistoryMenu(m_forwardMenu, pageHistory->forwardItems(m_historyMenuSize), false);
}

void ZrNewWebPage::fillHistoryMenu(QMenu *menu, const QList<QWebEngineHistoryItem> &items, bool reversed)
{
    // Clearing also deletes the old entries, which belong to the menu, together with their
    // connections.
    menu->clear();
    for (int i = 0; i < items.size(); ++i) {
        // With three items and reversed set, i = 0, 1, 2 reads the indexes 2, 1, 0.
        const QWebEngineHistoryItem &item = items.at(reversed ? items.size() - 1 - i : i);
        // An address not seen yet gives an empty icon and leaves an empty entry, which iconChanged
        // overwrites later.
        const QIcon icon = m_iconCache[item.iconUrl().toString()];
        QAction *entry = menu->addAction(icon, item.title());
        entry->setShortcut(QKeySequence());
        // The item is captured by value because the list it comes from is gone when the user opens
        // the menu.
        connect(
            entry, &QAction::triggered, this,
            [this, item] { history()->goToItem(item); }, Qt::DirectConnection);
    }
}

ZrWebContentView::ZrWebContentView(QWidget *parent)
    : ZrWebContentView(nullptr, parent)
{
}

ZrWebContentView::ZrWebContentView(QWebEngineProfile *profile, QWidget *parent)
    : QWebEngineView(parent)
    , ZrBackgroundAnimation(this)
{
    // The page is a child of the view and dies with it. It has to exist before setupActions, which
    // reaches the actions through it.
    m_page = new ZrNewWebPage(profile, this);
    connect(m_page, &ZrNewWebPage::linkClicked, this, &ZrWebContentView::linkClicked);
    connect(m_page, &QWebEnginePage::urlChanged, this, &ZrWebContentView::urlChanged);
    connect(m_page, &QWebEnginePage::loadFinished, this, &ZrWebContentView::loadFinished);
    connect(m_page, &QWebEnginePage::pdfPrintingFinished, this, &ZrWebContentView::onPdfPrintingFinished);
    QWebEngineView::setPage(m_page);
    setupActions();
}

ZrWebContentView::~ZrWebContentView() = default;

// Hides the base class accessor of the same name to give callers the derived type.
ZrNewWebPage *ZrWebContentView::page() const
{
    return m_page;
}

QAction *ZrWebContentView::pageAction(QWebEnginePage::WebAction action) const
{
    return m_page ? m_page->action(action) : nullptr;
}

QTabWidget *ZrWebContentView::parentAsTabWidget()
{
    // Inside a browser tab the direct parent is the tab's container in the tab widget's stack.
    for (QObject *object = parent(); object; object = object->parent()) {
        if (auto *tabWidget = qobject_cast<QTabWidget *>(object))
            return tabWidget;
    }
    return nullptr;
}

// Kept in two places: the page applies it to its own navigations, and the view needs it to pass on
// to the views that createWindow returns.
void ZrWebContentView::setAcceptingNavigationRequestCallback(const ZrAcceptingNavigationRequestCallback &callback)
{
    m_acceptingNavigationRequestCallback = callback;
    m_page->setAcceptingNavigationRequestCallback(callback);
}

// Read at the time of each request in createWindow; an empty callback means that the tab is built
// there.
void ZrWebContentView::setOpenInNewTabRequestCallback(const ZrOpenInNewTabRequestCallback &callback)
{
    m_openInNewTabRequestCallback = callback;
}

void ZrWebContentView::setOpenInNewWindowRequestCallback(const ZrOpenInNewWindowRequestCallback &callback)
{
    m_openInNewWindowRequestCallback = callback;
}

// Disables and hides the page actions with the values 0 to 44, apart from the seven skipped in the
// switch. The second bound keeps the loop inside the enumeration of the Qt in use; actions above
// 44 stay as the engine made them.
void ZrWebContentView::setupActions()
{
    for (int value = 0; value <= 44 && value < QWebEnginePage::WebActionCount; ++value) {
        switch (value) {
        case QWebEnginePage::Back:
        case QWebEnginePage::Forward:
        case QWebEnginePage::Stop:
        case QWebEnginePage::Reload:
        case QWebEnginePage::ReloadAndBypassCache:
        case QWebEnginePage::OpenLinkInThisWindow:
        case QWebEnginePage::OpenLinkInNewTab:
            continue;
        default:
            break;
        }
        if (QAction *action = pageAction(static_cast<QWebEnginePage::WebAction>(value))) {
            action->setEnabled(false);
            action->setVisible(false);
        }
    }
    QAction *newTab = pageAction(QWebEnginePage::OpenLinkInNewTab);
    newTab->setEnabled(true);
    newTab->setVisible(true);
    newTab->setText(tr("Show Link in new Tab"));
    QAction *newWindow = pageAction(QWebEnginePage::OpenLinkInNewWindow);
    newWindow->setEnabled(false);
    newWindow->setVisible(false);
    newWindow->setText(tr("Show Link in new Window"));
}

// Returns the view the engine shall load into, or null to drop the request. Windows and tabs are
// handled here, other types by the base class.
QWebEngineView *ZrWebContentView::createWindow(QWebEnginePage::WebWindowType type)
{
    ZrWebContentView *view = nullptr;
    if (type == QWebEnginePage::WebBrowserWindow) {
        if (m_openInNewWindowRequestCallback) {
            view = m_openInNewWindowRequestCallback();
        } else {
            auto *browser = new ZrNewWebView(nullptr);
            // The new browser has no parent, so closing it is what frees it.
            browser->setAttribute(Qt::WA_DeleteOnClose);
            view = browser->lastActiveView();
            const QWidget *topLevel = window();
            // Same size as the current window, shifted so that both stay visible: a window at 100,
            // 100 gets its successor at 140, 140.
            browser->setGeometry(topLevel->geometry());
            browser->move(topLevel->pos() + QPoint(40, 40));
            browser->show();
        }
    } else if (type == QWebEnginePage::WebBrowserTab || type == QWebEnginePage::WebBrowserBackgroundTab) {
        // Needed even when the owner supplies the tab: a view outside a tab widget opens no tabs.
        QTabWidget *tabWidget = parentAsTabWidget();
        if (!tabWidget)
            return nullptr;
        // May be null; the owner's callback gets it unchanged and must be ready for that.
        ZrWebViewTabInfo *tabInfo = tabWidget->findChild<ZrWebViewTabInfo *>();
        if (m_openInNewTabRequestCallback) {
            view = m_openInNewTabRequestCallback(tabInfo, type);
        } else {
            // A tab widget that is not a browser's gets no tabs from here.
            if (!tabInfo)
                return nullptr;
            auto *container = new ZrWebViewContainer(tabWidget);
            // The new tab reports through this view, so whoever listens here also hears the tabs
            // opened from here, and the tabs opened from those in turn.
            connect(container, &ZrWebViewContainer::linkClicked, this, &ZrWebContentView::linkClicked);
            connect(container, &ZrWebViewContainer::urlChanged, this, &ZrWebContentView::urlChanged);
            connect(container, &ZrWebViewContainer::loadFinished, this, &ZrWebContentView::loadFinished);
            view = container->view();
            // A background tab is added without taking the focus from the current one.
            if (type == QWebEnginePage::WebBrowserTab)
                tabWidget->setCurrentWidget(container);
        }
    } else {
        return QWebEngineView::createWindow(type);
    }
    // An owner's callback may return null. Otherwise the new view takes over this view's
    // callbacks, so windows opened from it follow the same rules; this overwrites what was set on
    // it before, also with empty callbacks.
    if (view) {
        view->setOpenInNewTabRequestCallback(m_openInNewTabRequestCallback);
        view->setOpenInNewWindowRequestCallback(m_openInNewWindowRequestCallback);
        view->setAcceptingNavigationRequestCallback(m_acceptingNavigationRequestCallback);
    }
    return view;
}

// Cancelling the dialog returns before the zoom is touched; otherwise the user's zoom is read
// first and put back after the print call.
void ZrWebContentView::printArticle()
{
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setColorMode(QPrinter::Color);
    printer->setFullPage(true);
    QPrintDialog dialog(printer.get());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const qreal zoom = zoomFactor();
    setZoomFactor(1.2);
    // The callback keeps the printer alive until the engine is done with it.
    m_page->print(printer.get(), [printer](bool) {});
    setZoomFactor(zoom);
}

void ZrWebContentView::exportPdf()
{
    // Suggests a file in the home directory, named after the page title once PathRename has turned
    // it into a file name.
    QString path = QDir::toNativeSeparators(
        QDir::homePath() + QDir::separator()
        + PathRename(title(), ZrPathRenameWhitespaceCapitalize, ZrPathRenameSpecialTransliterate,
                     ZrPathRenameTypeName));
    // Asks again until the name ends in .pdf in any case or the user cancels, which gives an empty
    // path. Entering report.txt brings the dialog back with that path as the suggestion;
    // Report.PDF is accepted.
    do {
        path = QFileDialog::getSaveFileName(this, tr("Export PDF"), path, tr("PDF-Files (*.pdf)"));
    } while (!path.isEmpty() && !path.toLower().endsWith(QLatin1String(".pdf")));
    if (path.isEmpty())
        return;
    // Returns before the file is written; the outcome arrives in onPdfPrintingFinished.
    m_page->printToPdf(path, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Point));
}

// A failed export ends here without a message. A good one is shown in a new foreground tab, or
// nowhere if createWindow has no tab widget to put it in.
void ZrWebContentView::onPdfPrintingFinished(const QString &filePath, bool success)
{
    if (!success || !QFileInfo::exists(filePath))
        return;
    if (QWebEngineView *view = createWindow(QWebEnginePage::WebBrowserTab))
        view->load(QUrl::fromLocalFile(filePath));
}

// Takes the same way as a request of the engine, callbacks included; the address is dropped when
// no view comes back.
void ZrWebContentView::openInNew(QWebEnginePage::WebWindowType type, const QUrl &url)
{
    if (QWebEngineView *view = createWindow(type))
        view->load(url);
}

void ZrWebContentView::triggerOpenInNewTabAction(QUrl url)
{
    openInNew(QWebEnginePage::WebBrowserTab, url);
}

void ZrWebContentView::triggerOpenInNewBackgroundTabAction(QUrl url)
{
    openInNew(QWebEnginePage::WebBrowserBackgroundTab, url);
}

void ZrWebContentView::triggerOpenInNewWindowAction(QUrl url)
{
    openInNew(QWebEnginePage::WebBrowserWindow, url);
}

// Writes the link, image and media actions with their state to the debug output, in ascending
// order of their enum values, as QMap sorts them.
void ZrWebContentView::debug()
{
    static const QMap<int, const char *> names {
        {QWebEnginePage::OpenLinkInThisWindow, "OpenLinkInThisWindow"},
        {QWebEnginePage::OpenLinkInNewWindow, "OpenLinkInNewWindow"},
        {QWebEnginePage::OpenLinkInNewTab, "OpenLinkInNewTab"},
        {QWebEnginePage::CopyLinkToClipboard, "CopyLinkToClipboard"},
        {QWebEnginePage::DownloadLinkToDisk, "DownloadLinkToDisk"},
        {QWebEnginePage::CopyImageToClipboard, "CopyImageToClipboard"},
        {QWebEnginePage::CopyImageUrlToClipboard, "CopyImageUrlToClipboard"},
        {QWebEnginePage::DownloadImageToDisk, "DownloadImageToDisk"},
        {QWebEnginePage::CopyMediaUrlToClipboard, "CopyMediaUrlToClipboard"},
        {QWebEnginePage::DownloadMediaToDisk, "DownloadMediaToDisk"},
        {QWebEnginePage::SavePage, "SavePage"},
        {QWebEnginePage::OpenLinkInNewBackgroundTab, "OpenLinkInNewBackgroundTab"},
        {QWebEnginePage::ViewSource, "ViewSource"},
    };
    // The two pointers are the addresses of this view's callback members, not of what they hold.
    qDebug() << "ZrWebContentView::debug" << parentAsTabWidget()
             << static_cast<const void *>(&m_openInNewTabRequestCallback)
             << static_cast<const void *>(&m_openInNewWindowRequestCallback) << "Actions:";
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        QAction *action = pageAction(static_cast<QWebEnginePage::WebAction>(it.key()));
        if (!action)
            continue;
        QStringList shortcuts;
        for (const QKeySequence &shortcut : action->shortcuts())
            shortcuts << shortcut.toString();
        qDebug().noquote() << "\t" << action << it.key() << it.value() << "isEnabled:" << action->isEnabled()
                           << "isVisible" << action->isVisible()
                           << "schortcuts:" << QStringLiteral("(%1)").arg(shortcuts.join(QStringLiteral(", ")))
                           << "text:" << action->text();
    }
}
