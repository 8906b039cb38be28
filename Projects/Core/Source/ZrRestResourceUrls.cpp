#include "ZrRestResourceUrls.h"

ZrRestResourceUrls::ZrRestResourceUrls(Protocol protocol, const QString &address,
                                       const QString &port, const QString &token)
    : m_protocol(protocol)
    , m_address(address)
    , m_port(port)
    , m_token(token)
{ }

ZrRestResourceUrls::ZrRestResourceUrls(const ZrRestResourceUrls &other) = default;
ZrRestResourceUrls::ZrRestResourceUrls(ZrRestResourceUrls &&other) noexcept = default;
ZrRestResourceUrls::~ZrRestResourceUrls() = default;

QString ZrRestResourceUrls::resourceAsUrl(const QString &resourcePath) const
{
    // The path must not bring its own query, because the token part always starts with a question
    // mark.
    return protocol() + addressAndPort() + normalizedUri(resourcePath) + tokenAsQueryParameter();
}

QString ZrRestResourceUrls::protocol() const
{
    return QStringLiteral("http://");
}

QString ZrRestResourceUrls::addressAndPort() const
{
    return m_address + QLatin1Char(':') + m_port;
}

QString ZrRestResourceUrls::normalizedUri(const QString &path)
{
    // An empty path becomes "/".
    return path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path;
}

QString ZrRestResourceUrls::tokenAsQueryParameter() const
{
    return QStringLiteral("?token=") + m_token;
}
