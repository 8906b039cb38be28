/*
 * Turns interceptor URL patterns into regular expressions and answers web requests for one scheme
 * and host from the Qt resource system. qtResourceHandler normalises the root once and returns a
 * closure; for a matching request the closure maps the URL to a ":/" file name, reads that file
 * and attaches a content type, or gives the 404 reply. Names decoded from a URL are checked for
 * control characters before they reach a file or the type database. The functions share no
 * changeable state: the static values are filled once and then only read.
 */
#include "ZrWebResources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace {

// A resource name comes from a URL: "%00" and other control characters decode into it, and a
// name that holds them names no resource (and is not safe to ask the type database about).
bool hasControlCharacter(const QString &name)
{
    return std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

// QRegularExpression::escape writes NUL as \0, which a digit after it turns into another
// character (\07 is BEL): NUL is written as \x{0} instead.
QString escaped(const QString &text)
{
    // Text made of "a", NUL and "7" splits into "a" and "7", and the join gives a\x{0}7, where the
    // braces end the code before the digit.
    QStringList pieces = text.split(QChar(0));
    for (QString &piece : pieces)
        piece = QRegularExpression::escape(piece);
    return pieces.join(QLatin1String("\\x{0}"));
}

} // namespace

QRegularExpression ZrWebResources::filterPatternExpression(const QString &pattern)
{
    // A run of "*" matches what one does; one ".*" for it spares the engine trying every split of
    // the text among them (with enough of them it gives up and nothing matches).
    const QStringList pieces = pattern.split(QLatin1Char('*'));
    QStringList parts;
    for (int i = 0; i < pieces.size(); ++i) {
        // Only empty pieces between two stars are dropped: "a**b" splits into "a", "" and "b" and
        // becomes a.*b. A lone "*" splits into two empty end pieces that must stay, since joining
        // them is what produces the ".*".
        if (pieces.at(i).isEmpty() && i > 0 && i < pieces.size() - 1)
            continue;
        parts.append(escaped(pieces.at(i)));
    }
    // DotMatchesEverythingOption lets a star run across line breaks too. An empty pattern matches
    // only empty text.
    return QRegularExpression(QRegularExpression::anchoredPattern(parts.join(QLatin1String(".*"))),
                              QRegularExpression::CaseInsensitiveOption
                                  | QRegularExpression::DotMatchesEverythingOption);
}

// "web/" becomes "/web/", then ":/web/", then ":/web". Running this on its own result changes
// nothing, so qtResourceFileName can apply it again to a root the handler has already normalised.
QString ZrWebResources::normalizeQtResourceRoot(const QString &root)
{
    // An empty root stays empty instead of turning into ":/", which would open the whole resource
    // tree; the callers below take empty as a refusal.
    if (root.isEmpty())
        return root;
    QString normal = root;
    if (!normal.startsWith(QLatin1String(":/"))) {
        if (!normal.startsWith(QLatin1Char('/')))
            normal.prepend(QLatin1Char('/'));
        normal.prepend(QLatin1Char(':'));
    }
    // The bare root ":/" keeps its slash; without the exception it would shrink to ":".
    while (normal.endsWith(QLatin1Char('/')) && normal != QLatin1String(":/"))
        normal.chop(1);
    return normal;
}

QString ZrWebResources::qtResourceFileName(const QUrl &url, const QString &root)
{
    // Decoding comes first so that "%2e%2e" is seen as ".." by the cleaning and by the check
    // below. cleanPath also drops a trailing slash, so "/docs/" asks for "/docs" and not for an
    // index page inside it.
    QString path = QDir::cleanPath(url.path(QUrl::FullyDecoded));
    if (path == QLatin1String("."))
        path.clear();
    if (path.isEmpty() || path == QLatin1String("/"))
        path = QStringLiteral("/index.html");
    // Inner steps such as "/a/../b.css" are already resolved to "/b.css" here. Whatever still
    // holds ".." is refused, which includes a plain name like "/a..b.js".
    if (path.contains(QLatin1String("..")) || hasControlCharacter(path))
        return {};
    const QString normalRoot = normalizeQtResourceRoot(root);
    if (normalRoot.isEmpty())
        return {};
    if (!path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    return normalRoot + path;
}

QString ZrWebResources::contentTypeForFile(const QString &fileName)
{
    // A fallback keyed by lower-case extension, consulted when the type database knows nothing
    // better than the unknown type.
    static const QHash<QString, QString> table = {
        {QStringLiteral("css"), QStringLiteral("text/css; charset=utf-8")},
        {QStringLiteral("csv"), QStringLiteral("text/csv; charset=utf-8")},
        {QStringLiteral("gif"), QStringLiteral("image/gif")},
        {QStringLiteral("htm"), QStringLiteral("text/html; charset=utf-8")},
        {QStringLiteral("html"), QStringLiteral("text/html; charset=utf-8")},
        {QStringLiteral("ico"), QStringLiteral("image/x-icon")},
        {QStringLiteral("jpeg"), QStringLiteral("image/jpeg")},
        {QStringLiteral("jpg"), QStringLiteral("image/jpeg")},
        {QStringLiteral("js"), QStringLiteral("text/javascript; charset=utf-8")},
        {QStringLiteral("json"), QStringLiteral("application/json; charset=utf-8")},
        {QStringLiteral("map"), QStringLiteral("application/json; charset=utf-8")},
        {QStringLiteral("mjs"), QStringLiteral("text/javascript; charset=utf-8")},
        {QStringLiteral("otf"), QStringLiteral("font/otf")},
        {QStringLiteral("png"), QStringLiteral("image/png")},
        {QStringLiteral("svg"), QStringLiteral("image/svg+xml")},
        {QStringLiteral("txt"), QStringLiteral("text/plain; charset=utf-8")},
        {QStringLiteral("ttf"), QStringLiteral("font/ttf")},
        {QStringLiteral("webp"), QStringLiteral("image/webp")},
        {QStringLiteral("woff"), QStringLiteral("font/woff")},
        {QStringLiteral("woff2"), QStringLiteral("font/woff2")},
    };
    static const QString unknown = QStringLiteral("application/octet-stream");
    if (hasControlCharacter(fileName))
        return unknown;
    // The folder part is cut off first, so the dot in "/v1.2/readme" is not taken for the start of
    // an extension.
    const QString name = fileName.mid(fileName.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : name.mid(dot + 1).trimmed().toLower();
    if (extension.isEmpty())
        return unknown;
    // MatchExtension decides by the name alone, without reading the file. A specific answer wins
    // over the table, so the table's charset suffixes appear only for names the database does not
    // know.
    const QString known = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension).name();
    if (!known.isEmpty() && known != unknown)
        return known;
    return table.value(extension, unknown);
}

ZrPlatformWebViewResourceResponse ZrWebResources::notFoundResponse()
{
    ZrPlatformWebViewResourceResponse response;
    response.body = QByteArrayLiteral("Not found");
    response.contentType = QStringLiteral("text/plain; charset=utf-8");
    response.statusCode = 404;
    response.reasonPhrase = QStringLiteral("Not Found");
    return response;
}

ZrPlatformWebViewResourceHandler ZrWebResources::qtResourceHandler(const QString &hostName, const QString &root,
                                                                   const QString &scheme)
{
    const QString normalRoot = normalizeQtResourceRoot(root);
    // The caller gets an empty handler here and has to test for that before calling it.
    if (hostName.isEmpty() || normalRoot.isEmpty() || scheme.isEmpty())
        return {};
    // The strings are captured by value because the handler is called after this function has
    // returned.
    return [hostName, normalRoot, scheme](const ZrPlatformWebViewResourceRequest &request)
               -> std::optional<ZrPlatformWebViewResourceResponse> {
        // nullopt declines the request. Once scheme and host match, the failures below are
        // answered with a 404 instead.
        if (request.url.scheme().compare(scheme, Qt::CaseInsensitive) != 0
            || request.url.host().compare(hostName, Qt::CaseInsensitive) != 0)
            return std::nullopt;
        const QString fileName = qtResourceFileName(request.url, normalRoot);
        if (fileName.isEmpty())
            return notFoundResponse();
        // A folder of the resources opens as an empty file: it is not served either.
        QFile file(fileName);
        if (QFileInfo(fileName).isDir() || !file.open(QIODevice::ReadOnly))
            return notFoundResponse();
        ZrPlatformWebViewResourceResponse response;
        response.body = file.readAll();
        response.contentType = contentTypeForFile(fileName);
        response.reasonPhrase = QStringLiteral("OK");
        return response;
    };
}
