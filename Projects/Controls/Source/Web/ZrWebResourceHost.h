#pragma once

#include "ZrControlsExport.h"
#include "ZrPlatformWebViewResources.h"

#include <QObject>

#include <memory>

class QRegularExpression;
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

// The Qt resource interceptor's pieces.
namespace ZrWebResources {

// The expression of an interceptor's URL pattern: "*" matches any run of characters, everything
// else itself; it must match the whole URL (letter case aside).
ZRCONTROLS_EXPORT QRegularExpression filterPatternExpression(const QString &pattern);

ZRCONTROLS_EXPORT QString normalizeQtResourceRoot(const QString &root);
// The resource file for a request under a normalised root; empty when the path is refused.
ZRCONTROLS_EXPORT QString qtResourceFileName(const QUrl &url, const QString &root);
ZRCONTROLS_EXPORT QString contentTypeForFile(const QString &fileName);
ZRCONTROLS_EXPORT ZrPlatformWebViewResourceResponse notFoundResponse();
// The handler serving scheme://hostName from the Qt resources under root (normalised); it answers
// its own scheme and host only and declines every other request.
ZRCONTROLS_EXPORT ZrPlatformWebViewResourceHandler qtResourceHandler(const QString &hostName,
                                                                     const QString &root,
                                                                     const QString &scheme);

} // namespace ZrWebResources
