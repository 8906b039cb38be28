#include "ZrWebResourceHost.h"

#include <QWebEnginePage>

// Placeholder until the hosting lands: nothing is served, nothing is kept.
class ZrWebResourceHost::Private
{
};

ZrWebResourceHost::ZrWebResourceHost(QWebEnginePage *page, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
    Q_UNUSED(page)
}

ZrWebResourceHost::~ZrWebResourceHost() = default;

void ZrWebResourceHost::registerScheme() {}

bool ZrWebResourceHost::ensureRequestHandler()
{
    return false;
}

void ZrWebResourceHost::setVirtualHostNameToFolderMapping(const QString &, const QString &,
                                                          ZrPlatformWebViewHostResourceAccessKind)
{
}

void ZrWebResourceHost::clearVirtualHostNameToFolderMapping(const QString &) {}

bool ZrWebResourceHost::addResourceInterceptor(const QString &, const ZrPlatformWebViewResourceHandler &)
{
    return false;
}

void ZrWebResourceHost::clearResourceInterceptors() {}

int ZrWebResourceHost::resourceInterceptorCount() const
{
    return 0;
}

QString ZrWebResources::normalizeQtResourceRoot(const QString &root)
{
    return root;
}

QString ZrWebResources::qtResourceFileName(const QUrl &, const QString &)
{
    return {};
}

QString ZrWebResources::contentTypeForFile(const QString &)
{
    return {};
}

ZrPlatformWebViewResourceResponse ZrWebResources::notFoundResponse()
{
    return {};
}

ZrPlatformWebViewResourceHandler ZrWebResources::qtResourceHandler(const QString &, const QString &,
                                                                   const QString &)
{
    return {};
}
