/*
 * Translates between UNC paths and local folders shared by this computer, and replaces host names
 * in UNC paths. The exported functions are thin shells: wide strings go through fromWide and
 * toWide, ZrString is passed on directly, and both forms use the same QString helpers. The share
 * table is asked again on each call that needs it, so results follow changes to the shares. A path
 * that cannot be translated comes back as it was instead of raising an error.
 */
#include "ZrUncPaths.h"

#include "ZrShareTable.h"
#include "ZrString.h"
#include "ZrSystemInfo.h"

#include <QDir>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QSysInfo>
#include <QUrl>

#include <cstdlib>
#include <optional>

namespace {

bool isSeparator(QChar c)
{
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}

// Something must follow the two separators, which may be mixed; two separators alone do not count.
bool isUncPath(const QString &path)
{
    return path.size() > 2 && isSeparator(path.at(0)) && isSeparator(path.at(1));
}

int indexOfSeparator(const QString &text, int from)
{
    for (int i = from; i < text.size(); ++i) {
        if (isSeparator(text.at(i)))
            return i;
    }
    return -1;
}

struct UncParts
{
    QString server;
    QString share;
    QString rest;
};

// "\\srv\data\a\b" gives "srv", "data" and "a\b"; "\\srv" gives only a server. Anything else
// leaves all three parts empty.
UncParts splitUncPath(const QString &path)
{
    UncParts parts;
    if (!isUncPath(path))
        return parts;
    const int serverEnd = indexOfSeparator(path, 2);
    if (serverEnd < 0) {
        parts.server = path.mid(2);
        return parts;
    }
    parts.server = path.mid(2, serverEnd - 2);
    const int shareEnd = indexOfSeparator(path, serverEnd + 1);
    if (shareEnd < 0) {
        parts.share = path.mid(serverEnd + 1);
        return parts;
    }
    parts.share = path.mid(serverEnd + 1, shareEnd - serverEnd - 1);
    parts.rest = path.mid(shareEnd + 1);
    return parts;
}

QString fromWide(const wchar_t *text)
{
    return QString::fromWCharArray(text);
}

// Uses malloc because callers release the string with free(). toWCharArray writes at most one
// wchar_t per UTF-16 unit, so size() + 1 is enough for any width of wchar_t. Null when memory runs
// out.
wchar_t *toWide(const QString &text)
{
    auto *result = static_cast<wchar_t *>(std::malloc((size_t(text.size()) + 1) * sizeof(wchar_t)));
    if (!result)
        return nullptr;
    result[text.toWCharArray(result)] = L'\0';
    return result;
}

void copyBounded(const QString &text, wchar_t *buffer)
{
    if (!buffer)
        return;
    // A character outside the BMP takes two UTF-16 units but one wchar_t: cutting on UTF-16 units
    // keeps the copy inside the buffer.
    const QString cut = text.left(ZrUncPathBufferSize - 1);
    buffer[cut.toWCharArray(buffer)] = L'\0';
}

// A failed enumeration counts as no shares; a partly filled list is dropped.
QList<ZrShareInfo> shares()
{
    QList<ZrShareInfo> result;
    if (ZrShareTable::enumerate(&result) != 0)
        result.clear();
    return result;
}

// The part of path below folder ("" for the folder itself), matching whole components only.
std::optional<QString> below(const QString &path, const QString &folder)
{
    if (path == folder)
        return QString();
    // Appending a slash to the root would give "//", which no cleaned local path starts with, so
    // the root is handled apart.
    if (folder == QLatin1String("/"))
        return path.startsWith(folder) ? std::optional<QString>(path.mid(1)) : std::nullopt;
    // The added slash keeps "/srv/data2" from matching the folder "/srv/data".
    if (path.startsWith(folder + QLatin1Char('/')))
        return path.mid(folder.size() + 1);
    return std::nullopt;
}

QString computerName()
{
    return ZrSystemInfo::computerName().value_or(QSysInfo::machineHostName());
}

// Accepts names without regard to case, and address literals that are loopback or belong to a
// local interface. Names are not looked up on the network.
bool isThisComputer(const QString &server)
{
    if (server.compare(computerName(), Qt::CaseInsensitive) == 0
        || server.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0
        || server.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QString literal = server;
    // IPv6 literals may come in brackets: "[::1]" is tested as "::1".
    if (literal.startsWith(QLatin1Char('[')) && literal.endsWith(QLatin1Char(']')))
        literal = literal.mid(1, literal.size() - 2);
    const QHostAddress address(literal);
    return !address.isNull() && (address.isLoopback() || QNetworkInterface::allAddresses().contains(address));
}

// With "/srv" shared as s and "/srv/data" as d, "/srv/data/a/b" becomes "\\computer\d\a\b". Of
// folders equally long, the first listed wins.
QString pathToUncPath(const QString &path)
{
    if (isUncPath(path) || !QDir::isAbsolutePath(path))
        return path;
    const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(path));
    const ZrShareInfo *best = nullptr;
    QString rest;
    // best points into this list, so the list has to live until the result is built.
    const QList<ZrShareInfo> all = shares();
    for (const ZrShareInfo &share : all) {
        const std::optional<QString> remainder = below(clean, share.path);
        if (remainder && (!best || share.path.size() > best->path.size())) {
            best = &share;
            rest = *remainder;
        }
    }
    if (!best)
        return path;
    QString result = QStringLiteral("\\\\%1\\%2").arg(computerName(), best->name);
    if (!rest.isEmpty())
        result += QLatin1Char('\\') + rest.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return result;
}

QString uncPathToPath(const QString &path)
{
    if (!isUncPath(path))
        return path;
    const UncParts parts = splitUncPath(path);
    if (parts.share.isEmpty() || !isThisComputer(parts.server))
        return path;
    ZrShareInfo share;
    if (ZrShareTable::get(parts.share, &share) != 0 || share.path.isEmpty())
        return path;
    if (parts.rest.isEmpty())
        return QDir::toNativeSeparators(share.path);
    // A server never serves a path above its share; neither do we.
    const QString local = QDir::cleanPath(share.path + QLatin1Char('/') + QString(parts.rest).replace(QLatin1Char('\\'), QLatin1Char('/')));
    // The cleaned path has ".." resolved: below "/srv/data" the rest "..\data2" becomes
    // "/srv/data2" and is refused. The shared folder itself passes, since below then returns an
    // empty but present string.
    if (!below(local, share.path))
        return path;
    return QDir::toNativeSeparators(local);
}

// For a UNC path only the text counts, without asking the share table: "\\srv\docs.old" gives
// "docs", and a trailing separator gives an empty name. A local path must equal the share's folder
// exactly; it is not cleaned first.
std::optional<QString> netShareName(const QString &path)
{
    if (isUncPath(path)) {
        // The last component without its extension: the share of "\\server\share".
        const int start = [&] {
            for (int i = path.size() - 1; i >= 0; --i) {
                if (isSeparator(path.at(i)))
                    return i + 1;
            }
            return 0;
        }();
        QString name = path.mid(start);
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0)
            name.truncate(dot);
        return name;
    }
    const QList<ZrShareInfo> all = shares();
    for (const ZrShareInfo &share : all) {
        if (share.path == path)
            return share.name;
    }
    return std::nullopt;
}

} // namespace

bool IsUNCPathW(const wchar_t *path)
{
    return path && isUncPath(fromWide(path));
}

bool IsUNCPathA(const char *path)
{
    return path && isUncPath(QString::fromUtf8(path));
}

// A null path empties all the buffers; a null buffer is skipped, so callers can ask for single
// parts.
void SplitUNCPath(const wchar_t *path, wchar_t *server, wchar_t *share, wchar_t *rest)
{
    const UncParts parts = path ? splitUncPath(fromWide(path)) : UncParts();
    copyBounded(parts.server, server);
    copyBounded(parts.share, share);
    copyBounded(parts.rest, rest);
}

wchar_t *PathToUNCPathW(const wchar_t *path)
{
    return path ? toWide(pathToUncPath(fromWide(path))) : nullptr;
}

// Returns 1 even if the path came back unchanged.
int PathToUNCPath(ZrString &result, const ZrString &path)
{
    result = pathToUncPath(path);
    return 1;
}

wchar_t *UNCPathToPathW(const wchar_t *path)
{
    return path ? toWide(uncPathToPath(fromWide(path))) : nullptr;
}

int UNCPathToPath(ZrString &result, const ZrString &path)
{
    result = uncPathToPath(path);
    return 1;
}

wchar_t *GetNetShareNameW(const wchar_t *path)
{
    if (!path)
        return nullptr;
    const std::optional<QString> name = netShareName(fromWide(path));
    return name ? toWide(*name) : nullptr;
}

bool GetNetShareName(ZrString &result, const ZrString &path)
{
    const std::optional<QString> name = netShareName(path);
    if (!name)
        return false;
    result = *name;
    return true;
}

// Empty also when no share was found; the bool overload tells that from an empty name.
ZrString GetNetShareName(const ZrString &path)
{
    return netShareName(path).value_or(QString());
}

// As a file URL, "//host/share/x" splits into host and path, so only the host is exchanged. A
// local path has no host and gives 0. The lookup blocks the calling thread until it finishes.
int HostNameToIP(ZrString &result, const ZrString &path)
{
    QUrl url = QUrl::fromLocalFile(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')));
    const QString host = url.host();
    if (host.isEmpty())
        return 0;
    const QList<QHostAddress> addresses = QHostInfo::fromName(host).addresses();
    if (addresses.isEmpty())
        return 0;
    url.setHost(addresses.first().toString());
    result = url.toLocalFile().replace(QLatin1Char('/'), QLatin1Char('\\'));
    return 1;
}
