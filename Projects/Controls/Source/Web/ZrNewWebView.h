#pragma once

#include "ZrControlsExport.h"
#include "ZrWebContentView.h"
#include "ZrWidget.h"

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QAction;
class QTabWidget;
class ZrWebViewContainer;
class ZrZoomInAction;
class ZrZoomOutAction;
class ZrZoomResetAction;

// The tab registry of a browser, a child of the tab widget it serves: keeps tab texts, icons and
// tool tips in step with the pages, follows the current tab and closes tabs on request.
class ZRCONTROLS_EXPORT ZrWebViewTabInfo : public QObject
{
    Q_OBJECT

public:
    explicit ZrWebViewTabInfo(QTabWidget *tabWidget);
    ~ZrWebViewTabInfo() override;

    int addContainer(ZrWebViewContainer *container);
    void removeContainer(ZrWebViewContainer *container);
    int tabIndexOf(ZrWebViewContainer *container) const;
    ZrWebViewContainer *containerAt(int index) const;
    ZrWebViewContainer *currentContainer() const;

    void updateTabTitle(ZrWebViewContainer *container, const QString &title);
    void updateTabIcon(ZrWebViewContainer *container, const QIcon &icon);
    void updateTabToolTip(ZrWebViewContainer *container, const QString &text);

signals:
    void currentTitleChanged(QString title);
    void currentIconChanged(QIcon icon);
    void currentTooltipChanged(QString text);
    void containerVisibilityChanged(ZrWebViewContainer *container, bool visible);

private:
    QTabWidget *tabWidget() const;
    void onCurrentChanged(int index);
    void onTabCloseRequested(int index);

    QPointer<ZrWebViewContainer> m_currentContainer;
};

// One browser tab: a tool bar (back, forward, reload, print, PDF export, zoom) above its web view.
class ZRCONTROLS_EXPORT ZrWebViewContainer : public ZrWidget
{
    Q_OBJECT

public:
    // With a tab widget, that tab widget's ZrWebViewTabInfo registers the container as a tab.
    explicit ZrWebViewContainer(QTabWidget *tabWidget = nullptr);
    ~ZrWebViewContainer() override;

    ZrWebContentView *view() const;
    // The nearest tab widget that holds this container, none outside one.
    QTabWidget *parentAsTabWidget();

signals:
    void linkClicked(QUrl url);
    void loadFinished(bool ok);
    void urlChanged(QUrl url);

private:
    enum class ZoomStep { In, Out, Reset };
    void zoom(ZoomStep step);

    ZrWebContentView *m_view = nullptr;
    ZrZoomInAction *m_zoomIn = nullptr;
    ZrZoomOutAction *m_zoomOut = nullptr;
    ZrZoomResetAction *m_zoomReset = nullptr;
};

// A browser widget with tabs; operations act on the view of the current tab.
class ZRCONTROLS_EXPORT ZrNewWebView : public ZrWidget
{
    Q_OBJECT

public:
    explicit ZrNewWebView(QWidget *parent = nullptr);
    ~ZrNewWebView() override;

    // None without a current tab.
    ZrWebContentView *lastActiveView() const;
    void openInLastActiveTab(const QUrl &url);
    void openInNewTab(const QUrl &url);
    void openInNewBackgroundTab(const QUrl &url);
    void openInNewWindow(const QUrl &url);
    QAction *pageAction(QWebEnginePage::WebAction action) const;

    // Each keeps a copy and gives it to the current tab's view only.
    void setAcceptingNavigationRequestCallback(const ZrAcceptingNavigationRequestCallback &callback);
    void setOpenInNewTabRequestCallback(const ZrOpenInNewTabRequestCallback &callback);
    void setOpenInNewWindowRequestCallback(const ZrOpenInNewWindowRequestCallback &callback);

    ZrWebViewTabInfo &tabInfo();
    QTabWidget *tabWidget();

signals:
    void linkClicked(QUrl url);
    void urlChanged(QUrl url);
    void urlOfActiveTabChanged(QUrl url);
    void loadFinished(bool ok);
    void visibilityChanged(ZrWebContentView *view, bool visible);

private:
    QTabWidget *m_tabWidget = nullptr;
    ZrWebViewTabInfo *m_tabInfo = nullptr;
    ZrOpenInNewTabRequestCallback m_openInNewTabRequestCallback;
    ZrOpenInNewWindowRequestCallback m_openInNewWindowRequestCallback;
    ZrAcceptingNavigationRequestCallback m_acceptingNavigationRequestCallback;
};
