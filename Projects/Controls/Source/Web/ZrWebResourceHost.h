#pragma once

#include "ZrControlsExport.h"
#include "ZrPlatformWebViewResources.h"
#include "ZrWebResources.h"

#include <QObject>

#include <memory>

class QWebEnginePage;

// Serves one page's hosted resources: interceptors that answer requests whose URL matches their
// pattern, and host names mapped to local folders. The engine cannot answer http(s) requests
// itself, so an answered request is redirected to the private scheme "zrhosted", whose handler
// on the page's own profile replies. Used by the platform web view; GUI thread only.
class ZRCONTROLS_EXPORT ZrWebResourceHost : public QObject
{
    Q_OBJECT

public:
    // The page must have a profile of its own: the scheme handler is installed on it.
    explicit ZrWebResourceHost(QWebEnginePage *page, QObject *parent = nullptr);
    ~ZrWebResourceHost() override;

    // Registers the private scheme; must run before the first web engine object exists (the
    // library does it while it loads).
    static void registerScheme();

    // Installs the request interceptor on the page once; false when that is not possible.
    bool ensureRequestHandler();

    void setVirtualHostNameToFolderMapping(const QString &hostName, const QString &folderPath,
                                           ZrPlatformWebViewHostResourceAccessKind accessKind);
    void clearVirtualHostNameToFolderMapping(const QString &hostName);

    // False when the interceptor is not kept (empty pattern or handler, no request handler).
    bool addResourceInterceptor(const QString &pattern, const ZrPlatformWebViewResourceHandler &handler);
    void clearResourceInterceptors();
    int resourceInterceptorCount() const;

    // How long an answer waits for the engine to follow its redirect (10 s).
    static void setAnswerLifetimeForTesting(int milliseconds);

private:
    class Private;
    std::unique_ptr<Private> d;
};
