#pragma once

#include "ZrBackgroundAnimation.h"
#include "ZrControlsExport.h"

#include <QIcon>
#include <QList>
#include <QString>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <functional>
#include <unordered_map>

class QMenu;
class QTabWidget;
class QWebEngineHistoryItem;
class QWebEngineProfile;
class ZrWebContentView;
class ZrWebViewTabInfo;

using ZrAcceptingNavigationRequestCallback =
    std::function<bool(const QUrl &url, QWebEnginePage::NavigationType type, bool isMainFrame)>;
using ZrOpenInNewTabRequestCallback =
    std::function<ZrWebContentView *(ZrWebViewTabInfo *tabInfo, QWebEnginePage::WebWindowType type)>;
using ZrOpenInNewWindowRequestCallback = std::function<ZrWebContentView *()>;

// The page of a browser tab: an owner's callback decides every navigation (without one,
// addresses to be opened outside the program are refused); drop-down history menus on Back and
// Forward.
class ZRCONTROLS_EXPORT ZrNewWebPage : public QWebEnginePage
{
    Q_OBJECT

public:
    explicit ZrNewWebPage(QObject *parent = nullptr);
    // A null profile means the default one.
    ZrNewWebPage(QWebEngineProfile *profile, QObject *parent);
    ~ZrNewWebPage() override;

    void setAcceptingNavigationRequestCallback(const ZrAcceptingNavigationRequestCallback &callback);

signals:
    void linkClicked(QUrl url);

protected:
    bool acceptNavigationRequest(const QUrl &url, QWebEnginePage::NavigationType type,
                                 bool isMainFrame) override;
    void updateHistoryMenu();

private:
    void setup();
    void fillHistoryMenu(QMenu *menu, const QList<QWebEngineHistoryItem> &items, bool reversed);

    ZrAcceptingNavigationRequestCallback m_acceptingNavigationRequestCallback;
    int m_historyMenuSize = 10;
    std::unordered_map<QString, QIcon> m_iconCache;
    QMenu *m_backMenu = nullptr;
    QMenu *m_forwardMenu = nullptr;
};

// The web view of a browser tab: a context menu trimmed to navigation and link opening,
// printing, PDF export (the PDF opens in a new tab), new windows and tabs from the owner's
// callbacks or built here.
class ZRCONTROLS_EXPORT ZrWebContentView : public QWebEngineView, public ZrBackgroundAnimation
{
    Q_OBJECT

public:
    explicit ZrWebContentView(QWidget *parent = nullptr);
    ZrWebContentView(QWebEngineProfile *profile, QWidget *parent);
    ~ZrWebContentView() override;

    ZrNewWebPage *page() const;
    QAction *pageAction(QWebEnginePage::WebAction action) const;
    // The nearest tab widget that holds this view, none outside one.
    QTabWidget *parentAsTabWidget();

    void setAcceptingNavigationRequestCallback(const ZrAcceptingNavigationRequestCallback &callback);
    void setOpenInNewTabRequestCallback(const ZrOpenInNewTabRequestCallback &callback);
    void setOpenInNewWindowRequestCallback(const ZrOpenInNewWindowRequestCallback &callback);

signals:
    void linkClicked(QUrl url);
    void loadFinished(bool ok);
    void urlChanged(QUrl url);

public slots:
    void printArticle();
    void exportPdf();
    void triggerOpenInNewTabAction(QUrl url);
    void triggerOpenInNewBackgroundTabAction(QUrl url);
    void triggerOpenInNewWindowAction(QUrl url);

protected:
    QWebEngineView *createWindow(QWebEnginePage::WebWindowType type) override;

private:
    void setupActions();
    void onPdfPrintingFinished(const QString &filePath, bool success);
    void openInNew(QWebEnginePage::WebWindowType type, const QUrl &url);
    void debug();

    ZrNewWebPage *m_page = nullptr;
    ZrOpenInNewTabRequestCallback m_openInNewTabRequestCallback;
    ZrOpenInNewWindowRequestCallback m_openInNewWindowRequestCallback;
    ZrAcceptingNavigationRequestCallback m_acceptingNavigationRequestCallback;
};
