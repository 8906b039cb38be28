/*
 * Sends a version to the update server with an HTTP GET and turns the reply into a state and one
 * of two signals. start() builds the address and sends the request, and the reply's finished
 * signal leads to validateAnswer(), which stores the state first and then emits. A server that
 * can't be reached gives the same signal as a current version, so only state() tells NoAnswer from
 * UpToDate. The server address is shared by all queries in the process.
 */
#include "ZrUpdateRequiredQuery.h"

#include "ZrVersion.h"

#include <ZrLogger.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

static const ZrLogger s_logger = ZrLogger::create("ZrCore", __FILE__);

namespace {

const char defaultServerAddress[] = "https://update.corvella.com/version-check";

// The e-invoice toolkit has its own release line on the server.
constexpr int eInvoiceApplicationType = 17;

// Returns a reference, so setServerAddressForTesting() writes straight into the static that
// serverAddress() reads.
QString &serverAddressOverride()
{
    static QString address;
    return address;
}

QString serverAddress()
{
    const QString &address = serverAddressOverride();
    return address.isEmpty() ? QString::fromLatin1(defaultServerAddress) : address;
}

// True for failures such as a refused connection or a timeout, where no usable reply came. Content
// errors lie outside this range: a 404 gives false here and is judged by its status instead.
bool isNetworkLevelError(QNetworkReply::NetworkError error)
{
    return (error >= QNetworkReply::ConnectionRefusedError && error <= QNetworkReply::InsecureRedirectError) ||
           error == QNetworkReply::UnknownNetworkError;
}

} // namespace

ZrUpdateRequiredQuery::ZrUpdateRequiredQuery(QObject *parent)
    : ZrUpdateRequiredQuery(std::make_shared<QNetworkAccessManager>(), parent)
{
}

ZrUpdateRequiredQuery::ZrUpdateRequiredQuery(std::shared_ptr<QNetworkAccessManager> manager, QObject *parent)
    : QObject(parent)
    , m_manager(std::move(manager))
{
}

ZrUpdateRequiredQuery::~ZrUpdateRequiredQuery() = default;

QString ZrUpdateRequiredQuery::requestAddress(const ZrVersion &version, int applicationType)
{
    QString address = QStringLiteral("%1/%2/%3/%4")
                          .arg(serverAddress())
                          .arg(version.getReleaseMajor())
                          .arg(version.getReleaseMinor())
                          .arg(version.getBuildMinor());
    if (applicationType == eInvoiceApplicationType)
        address += QStringLiteral("/FacturX");
    return address;
}

void ZrUpdateRequiredQuery::setServerAddressForTesting(const QString &baseAddress)
{
    serverAddressOverride() = baseAddress;
}

void ZrUpdateRequiredQuery::start(const ZrVersion &version, int applicationType, bool cacheOnly)
{
    QNetworkRequest request(QUrl(requestAddress(version, applicationType), QUrl::TolerantMode));
    if (cacheOnly)
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysCache);
    // Set before the request goes out, so the state is Sent while the reply is pending.
    m_state = Sent;
    QNetworkReply *reply = m_manager->get(request);
    connect(reply, &QNetworkReply::finished, this, &ZrUpdateRequiredQuery::validateAnswer);
}

void ZrUpdateRequiredQuery::validateAnswer()
{
    // The reply is known only as the sender of the signal, so a direct call of this slot finds
    // none and ends as NoAnswer.
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply || isNetworkLevelError(reply->error())) {
        if (reply)
            ZR_LOG(s_logger, ZrLogger::Info, "ZrUpdateRequiredQuery::validateAnswer",
                   "No answer from the update server. Error: %1", reply->errorString());
        m_state = NoAnswer;
    } else {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // A reply that carries no HTTP status says nothing about the version and must not be
        // counted as outdated.
        if (!status.isValid())
            m_state = NoAnswer;
        else
            m_state = status.toInt() == 200 ? UpToDate : Outdated;
    }
    // The reply is still emitting finished here, so its deletion has to wait for the event loop.
    if (reply)
        reply->deleteLater();

    if (m_state == Outdated)
        emit versionOutdated();
    else
        emit versionUpToDate();
}

ZrUpdateRequiredQuery *ZrUpdateRequiredQuery::create(const ZrVersion &version, int applicationType)
{
    auto *query = new ZrUpdateRequiredQuery();
    // Each finished request emits exactly one of the two signals, so both need the connection.
    // Deletion is deferred, which lets the caller's slots still read state(); the pointer must not
    // be used after that.
    connect(query, &ZrUpdateRequiredQuery::versionOutdated, query, &QObject::deleteLater);
    connect(query, &ZrUpdateRequiredQuery::versionUpToDate, query, &QObject::deleteLater);
    query->start(version, applicationType, false);
    return query;
}
