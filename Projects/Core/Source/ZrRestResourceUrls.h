#pragma once

#include "ZrCoreExport.h"

#include <QString>

// Builds the URLs of a REST service's resources: address, port, path and access token.
class ZRCORE_EXPORT ZrRestResourceUrls
{
public:
    // Kept with the object; every URL is plain http whatever the value.
    enum class Protocol { Http, Https };

    ZrRestResourceUrls(Protocol protocol, const QString &address, const QString &port,
                       const QString &token);
    ZrRestResourceUrls(const ZrRestResourceUrls &other);
    ZrRestResourceUrls(ZrRestResourceUrls &&other) noexcept;
    ~ZrRestResourceUrls();

    // Nothing is percent-encoded: the service expects the texts as given.
    QString resourceAsUrl(const QString &resourcePath) const;

private:
    QString protocol() const;
    QString addressAndPort() const;
    static QString normalizedUri(const QString &path);
    QString tokenAsQueryParameter() const;

    Protocol m_protocol;
    QString m_address;
    QString m_port;
    QString m_token;
};
