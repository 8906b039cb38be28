/*
 * Converts between a mailto link and its address, subject and body, parsing in one constructor and
 * composing in toString.
 */
#include "ZrMailToUrl.h"

#include <QUrlQuery>

ZrMailToUrl::ZrMailToUrl(const QString &emailAddress, const QString &subject, const QString &body)
    : m_emailAddress(emailAddress)
    , m_subject(subject)
    , m_body(body)
{
}

ZrMailToUrl::ZrMailToUrl(const QString &link)
{
    const QUrl url(link, QUrl::TolerantMode);
    // The query is split into items before the values are fully decoded, so an escaped "&" (%26)
    // inside a subject does not end it.
    const QUrlQuery query(url.query(QUrl::PrettyDecoded));
    // Fully decoded, so that line breaks and percent signs come back as text, not as escapes.
    m_subject = query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded);
    m_body = query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
    // With the two slashes the address is parsed as user and host and must be put together again;
    // otherwise it is the path.
    if (link.startsWith(QLatin1String("mailto://")))
        m_emailAddress = QStringLiteral("%1@%2").arg(url.userName(QUrl::FullyDecoded), url.host(QUrl::FullyDecoded));
    else
        m_emailAddress = url.path(QUrl::FullyDecoded);
}

QString ZrMailToUrl::toString(QUrl::ComponentFormattingOptions options) const
{
    QUrl url(QStringLiteral("mailto:%1").arg(m_emailAddress), QUrl::TolerantMode);
    QUrlQuery query;
    if (!m_subject.isEmpty())
        query.addQueryItem(QStringLiteral("subject"), m_subject);
    if (!m_body.isEmpty())
        query.addQueryItem(QStringLiteral("body"), m_body);
    if (!query.isEmpty())
        url.setQuery(query.toString(options), QUrl::TolerantMode);
    return url.toString(options);
}
