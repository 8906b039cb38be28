#pragma once

#include "ZrControlsExport.h"
#include "ZrPlatformWebViewResources.h"
#include "ZrWidget.h"

#include <QColor>
#include <QString>
#include <QUrl>

#include <functional>
#include <string>

class ZrPlatformWebViewPrivate;

enum class ZrPlatformWebViewInitializationState : int32_t
{
    NotStarted = 0,
    Initializing = 1,
    Ready = 2,
    Failed = 3
};

// The suite's browser widget. The engine starts lazily after the first paint of the visible
// widget (or through initialize); everything given before is held back and replayed in call
// order once the start has ended, and dropped after a failed start. Pages reach native code
// through bound functions; GUI thread only.
class ZRCONTROLS_EXPORT ZrPlatformWebView : public ZrWidget
{
    Q_OBJECT

public:
    explicit ZrPlatformWebView(bool devToolsEnabled = false, QWidget *parent = nullptr);
    ~ZrPlatformWebView() override;

    // Whether the web engine's process and resources are where Qt looks for them.
    static bool IsWebView2RuntimeInstalled();
    // Starts and downloads nothing: reports a missing runtime (naming the package to install) and
    // answers whether the runtime is there.
    static bool InstallWebView2Runtime(QWidget *parent, bool showErrorMessage);

    bool initialize();
    bool isReady() const;
    void setShowInitializationStatusMessage(bool show);

    void navigate(const QUrl &url);
    void setHtml(const QString &html);
    void setHtml(const QString &html, const QUrl &baseUrl, const QColor &backgroundColor);
    void evaluateJs(const QString &script);
    void addInitScript(const QString &script);
    void bind(const QString &name, const std::function<void(const std::string &)> &callback);
    void bindAsync(const QString &name,
                   const std::function<void(const std::string &, const std::string &)> &callback);
    void resolve(const std::string &id, int status, const std::string &result);
    void printToPdf(const QString &filePath, const std::function<void(bool)> &callback);

    void setZoomFactor(double factor);
    double zoomFactor() const;
    void zoomIn();
    void zoomOut();
    void zoomReset();

    void setVirtualHostNameToFolderMapping(const QString &hostName, const QString &folderPath,
                                           ZrPlatformWebViewHostResourceAccessKind accessKind);
    void clearVirtualHostNameToFolderMapping(const QString &hostName);
    void addResourceInterceptor(const QString &pattern, const ZrPlatformWebViewResourceHandler &handler);
    void clearResourceInterceptors();
    void addQtResourceInterceptor(const QString &hostName, const QString &rootPrefix, const QString &scheme);
    static QUrl GetHostedResourceUrl(const QString &hostName, const QString &path, const QString &scheme);

signals:
    void loadFinished();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void setInitFailed(const QString &message);
    bool syncNativeWidgetBounds();
    bool ensureNavigationCompletedHandler();
    bool ensureWebResourceRequestedHandler();
    void applyDeferredCommands();

    friend class ZrPlatformWebViewPrivate;
    ZrPlatformWebViewPrivate *d;
};
