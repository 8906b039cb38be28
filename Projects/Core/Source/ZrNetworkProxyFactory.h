#pragma once

#include "ZrCoreExport.h"

#include <QNetworkProxyFactory>

// URL requests follow the system's proxy settings; plain sockets and servers always connect
// directly.
class ZRCORE_EXPORT ZrNetworkProxyFactory : public QNetworkProxyFactory
{
public:
    ~ZrNetworkProxyFactory() override;

    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override;
};
