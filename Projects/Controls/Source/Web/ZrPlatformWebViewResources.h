#pragma once

#include "ZrControlsExport.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// A request of a page in the platform web view, as an interceptor sees it.
struct ZrPlatformWebViewResourceRequest
{
    QUrl url;
    QString method;
};

// An interceptor's answer.
struct ZrPlatformWebViewResourceResponse
{
    QByteArray body;
    QString contentType;
    qint32 statusCode = 200;
    QString reasonPhrase;
    QString headers;
};

// Which documents may use the files of a host mapped to a folder; any other value is DenyCors.
enum class ZrPlatformWebViewHostResourceAccessKind : int
{
    Deny = 0,
    Allow = 1,
    DenyCors = 2
};

// An empty result passes the request on to the next interceptor.
using ZrPlatformWebViewResourceHandler =
    std::function<std::optional<ZrPlatformWebViewResourceResponse>(const ZrPlatformWebViewResourceRequest &)>;
