#pragma once

#include "ZrControlsExport.h"
#include "ZrPlatformWebViewResources.h"

#include <QString>

class QRegularExpression;
class QUrl;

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
