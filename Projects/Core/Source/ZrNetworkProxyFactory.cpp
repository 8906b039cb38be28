/*
 * Chooses proxies by query type: URL requests get the system's list, other queries a single
 * NoProxy entry.
 */
#include "ZrNetworkProxyFactory.h"

ZrNetworkProxyFactory::~ZrNetworkProxyFactory() = default;

QList<QNetworkProxy> ZrNetworkProxyFactory::queryProxy(const QNetworkProxyQuery &query)
{
    if (query.queryType() == QNetworkProxyQuery::UrlRequest)
        return QNetworkProxyFactory::systemProxyForQuery(query);
    return {QNetworkProxy(QNetworkProxy::NoProxy)};
}
