/*
 * Answers requests of a web page from native handlers and mapped folders. A request interceptor of
 * the engine can block or redirect but not deliver content, so intercept works out the answer,
 * keeps it in a queue and redirects the request to a private scheme, whose handler, serve, claims
 * the answer and replies. Links of such a document arrive at serve directly and are traced back to
 * the address their host came from; if nobody answers, they are sent there with a mark that lets
 * them through intercept once. The scheme must be registered before the engine starts, and
 * ensureRequestHandler must succeed before a mapping or interceptor is stored.
 */
#include "ZrWebResourceHost.h"

#include "ZrLogger.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QRegularExpression>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

#include <algorithm>
#include <deque>
#include <vector>

// The hosting belongs to the platform web view's operations and logs under its category.
static const ZrLogger s_logger = ZrLogger::create("ZrControls", "ZrPlatformWebView.cpp");

namespace {

// Must stay above s_schemeRegistered: objects of one file are initialized from top to bottom, and
// registering the scheme reads this name.
const QByteArray kHostedScheme = QByteArrayLiteral("zrhosted");

// An answer (or a pass-through mark) waits this long for the engine to follow its redirect; a
// redirect the engine drops must not leave it to a later request for the same address.
int s_answerLifetimeMs = 10000;
// Limit of each queue; a 257th entry pushes out the oldest even if it has not expired.
constexpr std::size_t kMaximumWaiting = 256;

// Before any web engine object exists: while the library loads.
const bool s_schemeRegistered = [] {
    ZrWebResourceHost::registerScheme();
    return true;
}();

struct Interceptor
{
    QString pattern;
    // Compiled once on registration and matched against the full, percent-encoded address.
    QRegularExpression expression;
    // Not empty, since addResourceInterceptor turns empty handlers away.
    ZrPlatformWebViewResourceHandler handler;
};

struct FolderMapping
{
    QString folder;
    ZrPlatformWebViewHostResourceAccessKind accessKind = ZrPlatformWebViewHostResourceAccessKind::DenyCors;
};

// An answer kept for the redirected request, or with an empty response a mark that the request
// goes on unanswered.
struct Waiting
{
    // In the answers queue this is answerKey of the redirect target, in the pass-through queue the
    // full encoded address. Storing and claiming must build it the same way, or the entry is never
    // found.
    QString key;
    ZrPlatformWebViewResourceResponse response;
    QDeadlineTimer expiry;
};

// Where an answered request was redirected from, so that relative links of a hosted document can
// be asked for under their own address again.
struct Origin
{
    QString scheme;
    // QUrl's value for an address that names no port; setting it removes the port again.
    int port = -1;
};

// Leaves out scheme, port and fragment, and decodes the rest, so a different percent-encoding by
// the engine does not matter. Host App, path /a%20b.js and query v=1 give app, a line break and /a
// b.js?v=1.
QString answerKey(const QUrl &url)
{
    return url.host().toLower() + QLatin1Char('\n') + url.path(QUrl::FullyDecoded) + QLatin1Char('?')
           + url.query(QUrl::FullyDecoded);
}

// QUrl keeps schemes in lower case, so a plain comparison is enough.
bool isWebScheme(const QString &scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

ZrPlatformWebViewResourceResponse plainResponse(qint32 statusCode, const QByteArray &body,
                                                const QString &reasonPhrase)
{
    ZrPlatformWebViewResourceResponse response;
    response.body = body;
    response.contentType = QStringLiteral("text/plain; charset=utf-8");
    response.statusCode = statusCode;
    response.reasonPhrase = reasonPhrase;
    return response;
}

// A file of the mapped folder; only files inside it (after resolving links) are served.
ZrPlatformWebViewResourceResponse folderResponse(const QString &folder, const QUrl &url)
{
    // Decoded before cleaning, so that encoded dots and slashes are resolved like plain ones.
    QString path = QDir::cleanPath(url.path(QUrl::FullyDecoded));
    // Tests the text, not the path segments: a file called a..b.js is refused too.
    if (path.contains(QLatin1String("..")))
        return plainResponse(403, QByteArrayLiteral("Forbidden"), QStringLiteral("Forbidden"));
    if (!path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    // Canonical paths have their links resolved and are empty for something that does not exist,
    // hence the checks for empty below. The address of the folder itself ends there as well, not
    // being a file.
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QFileInfo file(folder + path);
    const QString canonical = file.canonicalFilePath();
    if (root.isEmpty() || canonical.isEmpty() || !file.isFile())
        return ZrWebResources::notFoundResponse();
    // The slash matters: without it the root /data/web would also admit /data/web2/a.js.
    if (!canonical.startsWith(root + QLatin1Char('/')))
        return plainResponse(403, QByteArrayLiteral("Forbidden"), QStringLiteral("Forbidden"));
    // Opens the path that was checked, not the one the request spelled.
    QFile content(canonical);
    if (!content.open(QIODevice::ReadOnly))
        return ZrWebResources::notFoundResponse();
    ZrPlatformWebViewResourceResponse response;
    response.body = content.readAll();
    response.contentType = ZrWebResources::contentTypeForFile(canonical);
    // Any other phrase would make reply log it as not delivered.
    response.reasonPhrase = QStringLiteral("OK");
    return response;
}

// Value of the first Location line, split at either kind of line end; 9 is the length of the name
// with its colon. The line "Location: /b.html" gives /b.html, and headers without such a line give
// an empty string.
QString locationOf(const QString &headers)
{
    const QStringList lines = headers.split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("Location:"), Qt::CaseInsensitive))
            return line.mid(9).trimmed();
    }
    return {};
}

} // namespace

// State and engine callbacks of the host. The two engine-facing objects are members holding a
// plain pointer back, so they must be unhooked before this object goes.
class ZrWebResourceHost::Private
{
public:
    class RequestInterceptor : public QWebEngineUrlRequestInterceptor
    {
    public:
        explicit RequestInterceptor(Private *host) : m_host(host) {}
        void interceptRequest(QWebEngineUrlRequestInfo &info) override { m_host->intercept(info); }

    private:
        Private *m_host;
    };

    class SchemeHandler : public QWebEngineUrlSchemeHandler
    {
    public:
        explicit SchemeHandler(Private *host) : m_host(host) {}
        void requestStarted(QWebEngineUrlRequestJob *job) override { m_host->serve(job); }

    private:
        Private *m_host;
    };

    // A null page is accepted; ensureRequestHandler then refuses, and nothing gets installed.
    explicit Private(QWebEnginePage *page)
        : page(page)
        , profile(page ? page->profile() : nullptr)
        , requestInterceptor(this)
        , schemeHandler(this)
    {
    }

    // Takes both members out of the engine while they still exist. Page and profile may have been
    // destroyed earlier, which their guarded pointers show.
    ~Private()
    {
        if (!handlerInstalled)
            return;
        if (page)
            page->setUrlRequestInterceptor(nullptr);
        if (profile)
            profile->removeUrlSchemeHandler(&schemeHandler);
    }

    // The first engaged answer of the interceptors, when a pattern matches the request at all.
    std::optional<ZrPlatformWebViewResourceResponse> ask(const ZrPlatformWebViewResourceRequest &request) const
    {
        const QString address = request.url.toString(QUrl::FullyEncoded);
        // One matching pattern is enough to have the handlers asked; without any, none is called.
        const bool matched = std::any_of(interceptors.cbegin(), interceptors.cend(), [&](const Interceptor &entry) {
            return entry.expression.match(address).hasMatch();
        });
        if (!matched)
            return std::nullopt;
        // Copies: a handler may change the list.
        const std::vector<Interceptor> entries = interceptors;
        // Handlers are asked in order of registration until one answers, including those whose own
        // pattern did not match. With patterns for a.js and b.js, a request for a.js reaches both
        // handlers, so each should look at the address it is given.
        for (const Interceptor &entry : entries) {
            if (auto response = entry.handler(request))
                return response;
        }
        return std::nullopt;
    }

    // Looks at the host alone, whatever the port. The result points into the hash and holds only
    // until the mappings change.
    const FolderMapping *folderFor(const QUrl &url) const
    {
        if (!isWebScheme(url.scheme()))
            return nullptr;
        const auto found = folders.constFind(url.host().toLower());
        return found == folders.constEnd() ? nullptr : &found.value();
    }

    // An empty initiator, meaning no document is behind the request, counts as the same host.
    // Scheme and port are ignored, so a document under the private scheme still belongs to the
    // host it was served for.
    static bool sameHost(const QUrl &initiator, const QUrl &url)
    {
        return initiator.isEmpty() || initiator.host().compare(url.host(), Qt::CaseInsensitive) == 0;
    }

    void intercept(QWebEngineUrlRequestInfo &info)
    {
        const QUrl url = info.requestUrl();
        // The target of our own redirect; it goes on to serve, and redirecting it again would
        // never end.
        if (url.scheme() == QLatin1String(kHostedScheme))
            return;
        const QString key = url.toString(QUrl::FullyEncoded);
        // Sent back by serve because nobody answered. Claiming removes the mark, so the next
        // request for this address is asked about again.
        if (claim(passThrough, key))
            return;
        const ZrPlatformWebViewResourceRequest request{url, QString::fromLatin1(info.requestMethod())};
        // Interceptors come first; a mapped folder is a fallback for what they leave open.
        std::optional<ZrPlatformWebViewResourceResponse> response = ask(request);
        if (!response) {
            const FolderMapping *mapping = folderFor(url);
            if (!mapping)
                return;
            // Deny lets through main-frame loads and documents of the host itself. DenyCors also
            // lets other hosts embed the files, so their image passes while their XHR is blocked.
            // Allow skips both tests.
            const bool mainFrame = info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame;
            const bool ownHost = sameHost(info.initiator(), url);
            bool allowed = true;
            if (mapping->accessKind == ZrPlatformWebViewHostResourceAccessKind::Deny)
                allowed = mainFrame || ownHost;
            else if (mapping->accessKind == ZrPlatformWebViewHostResourceAccessKind::DenyCors)
                allowed = ownHost || info.resourceType() != QWebEngineUrlRequestInfo::ResourceTypeXhr;
            if (!allowed) {
                ZR_LOG(s_logger, ZrLogger::Debug, "ZrPlatformWebView::setVirtualHostNameToFolderMapping",
                       QStringLiteral("Refused %1 to a document of %2"), key, info.initiator().toString());
                info.block(true);
                return;
            }
            response = folderResponse(mapping->folder, url);
        }
        // Same host, path and query under the private scheme, which is registered without ports:
        // https on host app, port 8443, path /a.js becomes zrhosted on app with /a.js.
        QUrl target = url;
        target.setScheme(QString::fromLatin1(kHostedScheme));
        target.setPort(-1);
        target.setFragment(QString());
        // One entry per host, the latest answered request winning; serve needs it to trace links
        // back.
        origins.insert(url.host().toLower(), Origin{url.scheme(), url.port()});
        // Queued before the redirect, since serve looks for it as soon as the redirected request
        // arrives.
        keep(answers, Waiting{answerKey(target), *response, QDeadlineTimer(s_answerLifetimeMs)});
        info.redirect(target);
    }

    void serve(QWebEngineUrlRequestJob *job)
    {
        const QUrl url = job->requestUrl();
        // An answer serves one request. Two equal requests under way leave two entries with the
        // same key, and the older is claimed first.
        if (const std::optional<Waiting> pending = claim(answers, answerKey(url))) {
            reply(job, pending->response, url);
            return;
        }

        // A link of a hosted document: asked for under the address its host came from.
        QUrl original = url;
        // For a host without an entry the address keeps the private scheme; interceptors may still
        // match it, but folderFor finds nothing.
        const auto origin = origins.constFind(url.host().toLower());
        if (origin != origins.constEnd()) {
            original.setScheme(origin->scheme);
            original.setPort(origin->port);
        }
        const ZrPlatformWebViewResourceRequest request{original, QString::fromLatin1(job->requestMethod())};
        std::optional<ZrPlatformWebViewResourceResponse> response = ask(request);
        if (!response) {
            const FolderMapping *mapping = folderFor(original);
            if (mapping) {
                if (mapping->accessKind == ZrPlatformWebViewHostResourceAccessKind::Deny
                    && !sameHost(job->initiator(), url)) {
                    job->fail(QWebEngineUrlRequestJob::RequestDenied);
                    return;
                }
                response = folderResponse(mapping->folder, original);
            }
        }
        if (response) {
            // The traced address is the base here, so a relative Location leads back to the web
            // address.
            reply(job, *response, original);
        } else if (original.scheme() != QLatin1String(kHostedScheme)) {
            // Nobody answers: the request goes on under its own address, not asked again.
            keep(passThrough, Waiting{original.toString(QUrl::FullyEncoded), {}, QDeadlineTimer(s_answerLifetimeMs)});
            job->redirect(original);
        } else {
            // The host has no known origin, so there is no address to send the request on to.
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        }
    }

    // Oldest first; expired entries and those beyond the limit go.
    static void dropStale(std::deque<Waiting> &queue)
    {
        // Looking at the front is enough, because entries are appended in order of time with the
        // same lifetime and so expire in that order.
        while (!queue.empty() && (queue.front().expiry.hasExpired() || queue.size() > kMaximumWaiting)) {
            ZR_LOG(s_logger, ZrLogger::Debug, "ZrPlatformWebView::webResourceRequested",
                   QStringLiteral("Dropped an unclaimed redirect, Key: %1"), queue.front().key);
            queue.pop_front();
        }
    }

    static void keep(std::deque<Waiting> &queue, Waiting waiting)
    {
        queue.push_back(std::move(waiting));
        dropStale(queue);
    }

    // Removes and returns the oldest entry with this key. Stale ones go first, so an answer whose
    // redirect was dropped is not given to a later request.
    static std::optional<Waiting> claim(std::deque<Waiting> &queue, const QString &key)
    {
        dropStale(queue);
        const auto found = std::find_if(queue.begin(), queue.end(),
                                        [&](const Waiting &waiting) { return waiting.key == key; });
        if (found == queue.end())
            return std::nullopt;
        // Moved out before erase, which invalidates the iterator.
        Waiting claimed = std::move(*found);
        queue.erase(found);
        return claimed;
    }

    void reply(QWebEngineUrlRequestJob *job, const ZrPlatformWebViewResourceResponse &response, const QUrl &base)
    {
        // Location counts only with a 3xx status. A 3xx without one goes on below and is delivered
        // with its body.
        const QString location = response.statusCode >= 300 && response.statusCode < 400
                                     ? locationOf(response.headers)
                                     : QString();
        if ((!response.reasonPhrase.isEmpty() && response.reasonPhrase != QLatin1String("OK"))
            || (!response.headers.isEmpty() && location.isEmpty()))
            ZR_LOG(s_logger, ZrLogger::Debug, "ZrPlatformWebView::webResourceRequested",
                   QStringLiteral("Reason phrase and headers are not delivered, Url: %1, Status: %2, "
                                  "ReasonPhrase: \"%3\", Headers: \"%4\""),
                   base.toString(), response.statusCode, response.reasonPhrase, response.headers);
        if (!location.isEmpty()) {
            // A relative target is resolved against the request: b.html for /dir/a.html leads to
            // /dir/b.html.
            job->redirect(base.resolved(QUrl(location, QUrl::TolerantMode)));
            return;
        }
        // A job can fail only with one of the engine's error codes, so the status is mapped to the
        // nearest one and the body is not sent.
        if (response.statusCode >= 400) {
            if (response.statusCode == 404 || response.statusCode == 410)
                job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            else if (response.statusCode == 401 || response.statusCode == 403)
                job->fail(QWebEngineUrlRequestJob::RequestDenied);
            else
                job->fail(QWebEngineUrlRequestJob::RequestFailed);
            return;
        }
        // The engine reads the buffer on its own thread until the job ends.
        auto *buffer = new QBuffer(job);
        buffer->setData(response.body);
        buffer->open(QIODevice::ReadOnly);
        job->reply(response.contentType.toUtf8(), buffer);
    }

    // Guarded pointers, because the page or its profile may be destroyed before the host.
    QPointer<QWebEnginePage> page;
    QPointer<QWebEngineProfile> profile;
    RequestInterceptor requestInterceptor;
    SchemeHandler schemeHandler;
    bool handlerInstalled = false;
    std::vector<Interceptor> interceptors;
    // Keyed by host name in lower case, like the origins; lookups must lower the name too.
    QHash<QString, FolderMapping> folders;
    QHash<QString, Origin> origins;
    std::deque<Waiting> answers;
    std::deque<Waiting> passThrough;
};

// Touches neither page nor profile settings; the engine is hooked up by the first mapping or
// interceptor.
ZrWebResourceHost::ZrWebResourceHost(QWebEnginePage *page, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>(page))
{
}

// Defined here, where Private is a complete type that can be deleted.
ZrWebResourceHost::~ZrWebResourceHost() = default;

void ZrWebResourceHost::registerScheme()
{
    // The static makes the registration run once, however often this is called.
    static const bool registered = [] {
        QWebEngineUrlScheme scheme(kHostedScheme);
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
        scheme.setDefaultPort(QWebEngineUrlScheme::PortUnspecified);
        // Secure, so that a page loaded over https may be redirected here without being stopped
        // for mixed content; CORS, so that cross-origin requests to the scheme are possible.
        scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
        QWebEngineUrlScheme::registerScheme(scheme);
        return true;
    }();
    Q_UNUSED(registered)
    Q_UNUSED(s_schemeRegistered)
}

// Installs once and answers true from then on. A failure is not remembered, so a later call tries
// again. A profile has one handler per scheme, so a second host on the same profile is refused
// while the first is installed.
bool ZrWebResourceHost::ensureRequestHandler()
{
    if (d->handlerInstalled)
        return true;
    // Another page of the same profile may already serve the scheme.
    if (!d->page || !d->profile || d->profile->urlSchemeHandler(kHostedScheme)
        || QWebEngineUrlScheme::schemeByName(kHostedScheme).name().isEmpty()) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrPlatformWebView::ensureWebResourceRequestedHandler",
               QStringLiteral("Failed to register WebResourceRequested handler"));
        return false;
    }
    // The scheme handler goes in first, so that a redirect by the interceptor finds someone to
    // serve it.
    d->profile->installUrlSchemeHandler(kHostedScheme, &d->schemeHandler);
    d->page->setUrlRequestInterceptor(&d->requestInterceptor);
    d->handlerInstalled = true;
    return true;
}

void ZrWebResourceHost::setVirtualHostNameToFolderMapping(const QString &hostName, const QString &folderPath,
                                                          ZrPlatformWebViewHostResourceAccessKind accessKind)
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrPlatformWebView::setVirtualHostNameToFolderMapping",
           QStringLiteral("Mapping virtual host: %1 -> %2"), hostName, folderPath);
    if (hostName.isEmpty() || !ensureRequestHandler())
        return;
    const int kind = static_cast<int>(accessKind);
    // Replaces an earlier mapping of the same host.
    d->folders.insert(hostName.toLower(),
                      FolderMapping{folderPath, kind == 0   ? ZrPlatformWebViewHostResourceAccessKind::Deny
                                                : kind == 1 ? ZrPlatformWebViewHostResourceAccessKind::Allow
                                                            : ZrPlatformWebViewHostResourceAccessKind::DenyCors});
}

// Affects later lookups; an answer already queued is still delivered, and the engine hooks stay.
void ZrWebResourceHost::clearVirtualHostNameToFolderMapping(const QString &hostName)
{
    d->folders.remove(hostName.toLower());
}

bool ZrWebResourceHost::addResourceInterceptor(const QString &pattern, const ZrPlatformWebViewResourceHandler &handler)
{
    // Checked first, so that an unusable call does not install anything in the engine.
    if (pattern.isEmpty() || !handler)
        return false;
    if (!ensureRequestHandler()) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrPlatformWebView::addResourceInterceptor",
               QStringLiteral("Failed to register WebResourceRequested handler for pattern: %1"), pattern);
        return false;
    }
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrPlatformWebView::addResourceInterceptor",
           QStringLiteral("Registered resource interceptor for pattern: %1"), pattern);
    d->interceptors.push_back(Interceptor{pattern, ZrWebResources::filterPatternExpression(pattern), handler});
    return true;
}

// Mapped folders keep working, and requests already answered are still served.
void ZrWebResourceHost::clearResourceInterceptors()
{
    d->interceptors.clear();
}

int ZrWebResourceHost::resourceInterceptorCount() const
{
    return static_cast<int>(d->interceptors.size());
}

// Shared by the hosts in the process; entries already queued keep the expiry they were given.
void ZrWebResourceHost::setAnswerLifetimeForTesting(int milliseconds)
{
    s_answerLifetimeMs = milliseconds;
}
