#pragma once

#include "ZrBackgroundAnimation.h"
#include "ZrControlsExport.h"

#include <QString>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

class QKeyEvent;
class QPaintEvent;
class QPrinter;

// A web page that can hand clicked links to its owner instead of following them.
class ZRCONTROLS_EXPORT ZrWebPage : public QWebEnginePage
{
    Q_OBJECT

public:
    explicit ZrWebPage(QObject *parent = nullptr);
    ~ZrWebPage() override;

    void setDelegateLinks(bool local, bool external);
    bool getDelegateLocalLinks() const;
    bool getDelegateExternalLinks() const;

    // Prints and returns once the engine has reported the result; true on success.
    bool printWaiting(QPrinter *printer);

signals:
    void linkClicked(QUrl url);

protected:
    QWebEnginePage *createWindow(QWebEnginePage::WebWindowType type) override;
    bool acceptNavigationRequest(const QUrl &url, QWebEnginePage::NavigationType type,
                                 bool isMainFrame) override;

    // Not the engine's console hook (that one has a level): a helper for subclasses.
    void javaScriptConsoleMessage(const QString &message, int lineNumber, const QString &sourceId);

private:
    bool m_delegateLocalLinks = false;
    bool m_delegateExternalLinks = false;
};

// The plain embedded browser: a loading animation for loads slower than a second, link
// delegation, content too large for the engine's in-memory limit served from memory by URL,
// blocking print and wait, fixed zoom steps.
class ZRCONTROLS_EXPORT ZrWebView : public QWebEngineView, public ZrBackgroundAnimation
{
    Q_OBJECT

public:
    enum ZrWaitForFinishLoadingError : int {
        Finished = 0,
        NotStarted = 1,
        AlreadyFinished = 2,
    };

    explicit ZrWebView(QWidget *parent);
    ~ZrWebView() override;

    ZrWebPage *getPage() const;

    void setDelegateLinks(bool local, bool external);
    bool getDelegateLocalLinks() const;
    bool getDelegateExternalLinks() const;

    // Below 1,000,000 bytes through the engine's setContent; larger contents served from memory
    // under a private URL of their own (base URL unused then, an empty type taken as HTML).
    void setSafeContent(const QByteArray &data, const QString &mimeType, const QUrl &baseUrl);
    void setShowScrollBars(bool show);
    bool printWaiting(QPrinter *printer);
    // Waits up to the time-out for a load to start and finish; a load already running is
    // waited for to its end.
    ZrWaitForFinishLoadingError waitForFinishLoading(int timeout);

signals:
    void linkClicked(QUrl url);

public slots:
    void onLoadStarted();
    void onLoadFinished(bool ok);
    void zoomIn();
    void zoomOut();

protected slots:
    void startLoadAnimation();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    QWebEngineView *createWindow(QWebEnginePage::WebWindowType type) override;

private slots:
    void finish();

private:
    void releaseContent();

    ZrWebPage *m_page = nullptr;
    bool m_finished = false;
    bool m_loading = false;
    QTimer m_loadTimer;
    QString m_contentHost;
};
