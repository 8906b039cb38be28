/*
 * Finds MIME types, shows files in the desktop's file manager and looks up the default browser. A
 * MIME type comes from the registry if it has one for the suffix, then from the sorted extension
 * table, then from the wildcard patterns, and is "application/unknown" otherwise. The browser
 * lookup follows two registry values, from the user's choice for .html to the command of that
 * class, and takes the program out of the command with ZrCommandLineToArgV. Registry reads go
 * through readRegistryString, where an empty text stands for every kind of failure, so callers
 * test only for emptiness.
 */
#include "ZrOSFileTypes.h"

#include "ZrOS.h"
#include "ZrRegistryStore.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <cstring>

namespace {

// Row of both tables below. The pointers refer to string literals, so rows own nothing and can be
// copied freely.
struct ExtensionType
{
    // In kExtensions a literal suffix without its point, in lower case because GetMimeType lowers
    // the suffix before the search; a row with capitals would not be found. In kPatterns a
    // wildcard pattern.
    const char *extension;
    // Needs exactly one slash with text on both sides, since GetMimeType splits it there into
    // media type and subtype.
    const char *type;
};

// Sorted by extension for a binary search.
const ExtensionType kExtensions[] = {
    {"3g2", "video/3gpp2"},
    {"3gp", "video/3gpp"},
    {"3gpp", "video/3gpp"},
    {"ac", "application/pkix-attr-cert"},
    {"adp", "audio/adpcm"},
    {"ai", "application/postscript"},
    {"apng", "image/apng"},
    {"appcache", "text/cache-manifest"},
    {"asc", "application/pgp-signature"},
    {"atom", "application/atom+xml"},
    {"atomcat", "application/atomcat+xml"},
    {"atomsvc", "application/atomsvc+xml"},
    {"au", "audio/basic"},
    {"aw", "application/applixware"},
    {"bdoc", "application/bdoc"},
    {"bin", "application/octet-stream"},
    {"bmp", "image/bmp"},
    {"bpk", "application/octet-stream"},
    {"buffer", "application/octet-stream"},
    {"ccxml", "application/ccxml+xml"},
    {"cdmia", "application/cdmi-capability"},
    {"cdmic", "application/cdmi-container"},
    {"cdmid", "application/cdmi-domain"},
    {"cdmio", "application/cdmi-object"},
    {"cdmiq", "application/cdmi-queue"},
    {"cer", "application/pkix-cert"},
    {"cgm", "image/cgm"},
    {"class", "application/java-vm"},
    {"coffee", "text/coffeescript"},
    {"conf", "text/plain"},
    {"cpt", "application/mac-compactpro"},
    {"crl", "application/pkix-crl"},
    {"css", "text/css"},
    {"csv", "text/csv"},
    {"cu", "application/cu-seeme"},
    {"davmount", "application/davmount+xml"},
    {"dbk", "application/docbook+xml"},
    {"deb", "application/octet-stream"},
    {"def", "text/plain"},
    {"deploy", "application/octet-stream"},
    {"disposition-notification", "message/disposition-notification"},
    {"dist", "application/octet-stream"},
    {"distz", "application/octet-stream"},
    {"dll", "application/octet-stream"},
    {"dmg", "application/octet-stream"},
    {"dms", "application/octet-stream"},
    {"doc", "application/msword"},
    {"dot", "application/msword"},
    {"drle", "image/dicom-rle"},
    {"dssc", "application/dssc+der"},
    {"dtd", "application/xml-dtd"},
    {"dump", "application/octet-stream"},
    {"ear", "application/java-archive"},
    {"ecma", "application/ecmascript"},
    {"elc", "application/octet-stream"},
    {"emf", "image/emf"},
    {"eml", "message/rfc822"},
    {"emma", "application/emma+xml"},
    {"eps", "application/postscript"},
    {"epub", "application/epub+zip"},
    {"es", "application/ecmascript"},
    {"exe", "application/octet-stream"},
    {"exi", "application/exi"},
    {"exr", "image/aces"},
    {"ez", "application/andrew-inset"},
    {"fits", "image/fits"},
    {"g3", "image/g3fax"},
    {"gbr", "application/rpki-ghostbusters"},
    {"geojson", "application/geo+json"},
    {"gif", "image/gif"},
    {"glb", "model/gltf-binary"},
    {"gltf", "model/gltf+json"},
    {"gml", "application/gml+xml"},
    {"gpx", "application/gpx+xml"},
    {"gram", "application/srgs"},
    {"grxml", "application/srgs+xml"},
    {"gxf", "application/gxf"},
    {"gz", "application/gzip"},
    {"h261", "video/h261"},
    {"h263", "video/h263"},
    {"h264", "video/h264"},
    {"heic", "image/heic"},
    {"heics", "image/heic-sequence"},
    {"heif", "image/heif"},
    {"heifs", "image/heif-sequence"},
    {"hjson", "application/hjson"},
    {"hlp", "application/winhlp"},
    {"hqx", "application/mac-binhex40"},
    {"htm", "text/html"},
    {"html", "text/html"},
    {"ics", "text/calendar"},
    {"ief", "image/ief"},
    {"ifb", "text/calendar"},
    {"iges", "model/iges"},
    {"igs", "model/iges"},
    {"img", "application/octet-stream"},
    {"in", "text/plain"},
    {"ini", "text/plain"},
    {"ink", "application/inkml+xml"},
    {"inkml", "application/inkml+xml"},
    {"ipfix", "application/ipfix"},
    {"iso", "application/octet-stream"},
    {"jade", "text/jade"},
    {"jar", "application/java-archive"},
    {"jls", "image/jls"},
    {"jp2", "image/jp2"},
    {"jpe", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"jpf", "image/jpx"},
    {"jpg", "image/jpeg"},
    {"jpg2", "image/jp2"},
    {"jpgm", "video/jpm"},
    {"jpgv", "video/jpeg"},
    {"jpm", "image/jpm"},
    {"jpx", "image/jpx"},
    {"js", "application/javascript"},
    {"json", "application/json"},
    {"json5", "application/json5"},
    {"jsonld", "application/ld+json"},
    {"jsonml", "application/jsonml+json"},
    {"jsx", "text/jsx"},
    {"kar", "audio/midi"},
    {"ktx", "image/ktx"},
    {"less", "text/less"},
    {"list", "text/plain"},
    {"litcoffee", "text/coffeescript"},
    {"log", "text/plain"},
    {"lostxml", "application/lost+xml"},
    {"lrf", "application/octet-stream"},
    {"m1v", "video/mpeg"},
    {"m21", "application/mp21"},
    {"m2a", "audio/mpeg"},
    {"m2v", "video/mpeg"},
    {"m3a", "audio/mpeg"},
    {"m4a", "audio/mp4"},
    {"m4p", "application/mp4"},
    {"ma", "application/mathematica"},
    {"mads", "application/mads+xml"},
    {"man", "text/troff"},
    {"manifest", "text/cache-manifest"},
    {"map", "application/json"},
    {"mar", "application/octet-stream"},
    {"markdown", "text/markdown"},
    {"mathml", "application/mathml+xml"},
    {"mb", "application/mathematica"},
    {"mbox", "application/mbox"},
    {"md", "text/markdown"},
    {"me", "text/troff"},
    {"mesh", "model/mesh"},
    {"meta4", "application/metalink4+xml"},
    {"metalink", "application/metalink+xml"},
    {"mets", "application/mets+xml"},
    {"mft", "application/rpki-manifest"},
    {"mid", "audio/midi"},
    {"midi", "audio/midi"},
    {"mime", "message/rfc822"},
    {"mj2", "video/mj2"},
    {"mjp2", "video/mj2"},
    {"mjs", "application/javascript"},
    {"mml", "text/mathml"},
    {"mods", "application/mods+xml"},
    {"mov", "video/quicktime"},
    {"mp2", "audio/mpeg"},
    {"mp21", "application/mp21"},
    {"mp2a", "audio/mpeg"},
    {"mp3", "audio/mpeg"},
    {"mp4", "video/mp4"},
    {"mp4a", "audio/mp4"},
    {"mp4s", "application/mp4"},
    {"mp4v", "video/mp4"},
    {"mpd", "application/dash+xml"},
    {"mpe", "video/mpeg"},
    {"mpeg", "video/mpeg"},
    {"mpg", "video/mpeg"},
    {"mpg4", "video/mp4"},
    {"mpga", "audio/mpeg"},
    {"mrc", "application/marc"},
    {"mrcx", "application/marcxml+xml"},
    {"ms", "text/troff"},
    {"mscml", "application/mediaservercontrol+xml"},
    {"msh", "model/mesh"},
    {"msi", "application/octet-stream"},
    {"msm", "application/octet-stream"},
    {"msp", "application/octet-stream"},
    {"mxf", "application/mxf"},
    {"mxml", "application/xv+xml"},
    {"n3", "text/n3"},
    {"nb", "application/mathematica"},
    {"oda", "application/oda"},
    {"oga", "audio/ogg"},
    {"ogg", "audio/ogg"},
    {"ogv", "video/ogg"},
    {"ogx", "application/ogg"},
    {"omdoc", "application/omdoc+xml"},
    {"onepkg", "application/onenote"},
    {"onetmp", "application/onenote"},
    {"onetoc", "application/onenote"},
    {"onetoc2", "application/onenote"},
    {"opf", "application/oebps-package+xml"},
    {"otf", "font/otf"},
    {"owl", "application/rdf+xml"},
    {"oxps", "application/oxps"},
    {"p10", "application/pkcs10"},
    {"p7c", "application/pkcs7-mime"},
    {"p7m", "application/pkcs7-mime"},
    {"p7s", "application/pkcs7-signature"},
    {"p8", "application/pkcs8"},
    {"pdf", "application/pdf"},
    {"pfr", "application/font-tdpfr"},
    {"pgp", "application/pgp-encrypted"},
    {"pkg", "application/octet-stream"},
    {"pki", "application/pkixcmp"},
    {"pkipath", "application/pkix-pkipath"},
    {"pls", "application/pls+xml"},
    {"png", "image/png"},
    {"prf", "application/pics-rules"},
    {"ps", "application/postscript"},
    {"pskcxml", "application/pskc+xml"},
    {"qt", "video/quicktime"},
    {"raml", "application/raml+yaml"},
    {"rdf", "application/rdf+xml"},
    {"rif", "application/reginfo+xml"},
    {"rl", "application/resource-lists+xml"},
    {"rld", "application/resource-lists-diff+xml"},
    {"rmi", "audio/midi"},
    {"rnc", "application/relax-ng-compact-syntax"},
    {"rng", "application/xml"},
    {"roa", "application/rpki-roa"},
    {"roff", "text/troff"},
    {"rq", "application/sparql-query"},
    {"rs", "application/rls-services+xml"},
    {"rsd", "application/rsd+xml"},
    {"rss", "application/rss+xml"},
    {"rtf", "application/rtf"},
    {"rtx", "text/richtext"},
    {"s3m", "audio/s3m"},
    {"sbml", "application/sbml+xml"},
    {"scq", "application/scvp-cv-request"},
    {"scs", "application/scvp-cv-response"},
    {"sdp", "application/sdp"},
    {"ser", "application/java-serialized-object"},
    {"setpay", "application/set-payment-initiation"},
    {"setreg", "application/set-registration-initiation"},
    {"sgi", "image/sgi"},
    {"sgm", "text/sgml"},
    {"sgml", "text/sgml"},
    {"shex", "text/shex"},
    {"shf", "application/shf+xml"},
    {"shtml", "text/html"},
    {"sig", "application/pgp-signature"},
    {"sil", "audio/silk"},
    {"silo", "model/mesh"},
    {"slim", "text/slim"},
    {"slm", "text/slim"},
    {"smi", "application/smil+xml"},
    {"smil", "application/smil+xml"},
    {"snd", "audio/basic"},
    {"so", "application/octet-stream"},
    {"spp", "application/scvp-vp-response"},
    {"spq", "application/scvp-vp-request"},
    {"spx", "audio/ogg"},
    {"sru", "application/sru+xml"},
    {"srx", "application/sparql-results+xml"},
    {"ssdl", "application/ssdl+xml"},
    {"ssml", "application/ssml+xml"},
    {"stk", "application/hyperstudio"},
    {"styl", "text/stylus"},
    {"stylus", "text/stylus"},
    {"svg", "image/svg+xml"},
    {"svgz", "image/svg+xml"},
    {"t", "text/troff"},
    {"t38", "image/t38"},
    {"tei", "application/tei+xml"},
    {"teicorpus", "application/tei+xml"},
    {"text", "text/plain"},
    {"tfi", "application/thraud+xml"},
    {"tfx", "image/tiff-fx"},
    {"tif", "image/tiff"},
    {"tiff", "image/tiff"},
    {"tr", "text/troff"},
    {"ts", "video/mp2t"},
    {"tsd", "application/timestamped-data"},
    {"tsv", "text/tab-separated-values"},
    {"ttc", "font/collection"},
    {"ttf", "font/ttf"},
    {"ttl", "text/turtle"},
    {"txt", "text/plain"},
    {"u8dsn", "message/global-delivery-status"},
    {"u8hdr", "message/global-headers"},
    {"u8mdn", "message/global-disposition-notification"},
    {"u8msg", "message/global"},
    {"uri", "text/uri-list"},
    {"uris", "text/uri-list"},
    {"urls", "text/uri-list"},
    {"vcard", "text/vcard"},
    {"vrml", "model/vrml"},
    {"vtt", "text/vtt"},
    {"vxml", "application/voicexml+xml"},
    {"war", "application/java-archive"},
    {"wasm", "application/wasm"},
    {"wav", "audio/wav"},
    {"weba", "audio/webm"},
    {"webm", "video/webm"},
    {"webmanifest", "application/manifest+json"},
    {"webp", "image/webp"},
    {"wgt", "application/widget"},
    {"wmf", "image/wmf"},
    {"woff", "font/woff"},
    {"woff2", "font/woff2"},
    {"wrl", "model/vrml"},
    {"wsdl", "application/wsdl+xml"},
    {"wspolicy", "application/wspolicy+xml"},
    {"x3d", "model/x3d+xml"},
    {"x3db", "model/x3d+binary"},
    {"x3dbz", "model/x3d+binary"},
    {"x3dv", "model/x3d+vrml"},
    {"x3dvz", "model/x3d+vrml"},
    {"x3dz", "model/x3d+xml"},
    {"xaml", "application/xaml+xml"},
    {"xdf", "application/xcap-diff+xml"},
    {"xdssc", "application/dssc+xml"},
    {"xenc", "application/xenc+xml"},
    {"xer", "application/patch-ops-error+xml"},
    {"xht", "application/xhtml+xml"},
    {"xhtml", "application/xhtml+xml"},
    {"xhvml", "application/xv+xml"},
    {"xm", "audio/xm"},
    {"xml", "application/xml"},
    {"xop", "application/xop+xml"},
    {"xpl", "application/xproc+xml"},
    {"xsd", "application/xml"},
    {"xsl", "application/xml"},
    {"xslt", "application/xslt+xml"},
    {"xspf", "application/xspf+xml"},
    {"xvm", "application/xv+xml"},
    {"xvml", "application/xv+xml"},
    {"yaml", "text/yaml"},
    {"yang", "application/yang"},
    {"yin", "application/yin+xml"},
    {"yml", "text/yaml"},
    {"zip", "application/zip"},
};

// Tried in this order after the extension table.
const ExtensionType kPatterns[] = {
    {"*3gpp", "audio/3gpp"}, {"*jpm", "video/jpm"},   {"*mp3", "audio/mp3"},
    {"*rtf", "text/rtf"},    {"*wav", "audio/wave"}, {"*xml", "text/xml"},
};

// A text value of the registry as the native settings read it; empty when missing.
QString readRegistryString(ZrRegistryStore::Key root, const QString &path, const QString &name)
{
    using namespace ZrRegistryStore;
    Key key = 0;
    // On failure there is no open key, so this return must not reach closeKey. A missing key and
    // one that cannot be opened look the same to the caller.
    if (openKey(root, path, 0, KeyRead, &key) != 0)
        return QString();
    uint32_t type = 0;
    QByteArray data;
    const uint32_t code = queryValue(key, name, &type, &data);
    // Closed before the result is examined, so that a failed query does not leave the key open.
    closeKey(key);
    if (code != 0)
        return QString();
    switch (type) {
    case String:
    case ExpandString: {
        // The data is UTF-16, two bytes for each character. The division drops an odd last byte,
        // so 7 bytes give 3 characters and the copy below takes 6. The text starts uninitialized,
        // which is why the copy has to fill its whole length.
        QString text(data.size() / 2, Qt::Uninitialized);
        // Copied as bytes rather than read through a cast pointer, because a byte array promises
        // no alignment for 16-bit characters.
        std::memcpy(text.data(), data.constData(), size_t(text.size()) * 2);
        // Stored strings may or may not include their terminator. Cutting at the first null
        // character handles both, and it also drops whatever follows a null in the middle.
        // References such as %ProgramFiles% in an ExpandString are returned unexpanded.
        const int end = text.indexOf(QChar(0));
        return end < 0 ? text : text.left(end);
    }
    case Dword:
        // Guards the four-byte copy against a shorter value, which counts as missing; bytes after
        // the fourth are ignored.
        if (data.size() >= 4) {
            // Signed, so a value with all 32 bits set reads as "-1" and not as 4294967295.
            int32_t value;
            std::memcpy(&value, data.constData(), 4);
            return QString::number(value);
        }
        return QString();
    // Binary data and other types have no text form here and are treated like a missing value.
    default:
        return QString();
    }
}

// Looks for an exact row first and tries the patterns only when there is none. Expects the suffix
// in lower case, as the table search compares bytes. A null text means that neither table knows
// the suffix.
QString typeFromTables(const QString &suffix)
{
    const QByteArray key = suffix.toUtf8();
    const auto end = std::end(kExtensions);
    // Gives the first row that is not less than the key, which need not be a match: "jpgx" lands
    // on the row "jpm". The order has to be that of strcmp, digits before letters, or the binary
    // search misses rows that are present.
    const auto it = std::lower_bound(std::begin(kExtensions), end, key,
                                     [](const ExtensionType &row, const QByteArray &k) { return std::strcmp(row.extension, k.constData()) < 0; });
    // The test against end comes first, because a key behind the last row, such as "zzz", leaves
    // no row to read.
    if (it != end && key == it->extension)
        return QString::fromLatin1(it->type);
    // Each pattern's literal ending is also a row of the extension table, so these rows decide
    // only for longer suffixes: "xml" gives application/xml above, while "myxml" gets text/xml
    // here. No ending is the tail of another, so at most one pattern can match; a new row that
    // breaks this makes the order matter.
    for (const ExtensionType &pattern : kPatterns) {
        // The converted expression is anchored at both ends, so the pattern has to cover the whole
        // suffix: "xmlx" does not match "*xml". It is built anew for each pattern, a cost paid
        // only after a miss in the table.
        const QRegularExpression expression(QRegularExpression::wildcardToRegularExpression(QString::fromLatin1(pattern.extension)),
                                            QRegularExpression::CaseInsensitiveOption);
        if (expression.match(suffix).hasMatch())
            return QString::fromLatin1(pattern.type);
    }
    return QString();
}

} // namespace

// Works on the name alone, so the file need not exist. Both output pointers may be null, and the
// full type is returned in any case.
QString ZrOS::GetMimeType(const QString &filePath, QString *mediaType, QString *subType)
{
    // Only the part after the last point counts: "archive.tar.GZ" gives "gz" and, without a
    // registry entry, application/gzip.
    const QString suffix = QFileInfo(filePath).suffix().toLower();
    // The key is named by the suffix itself, without a leading point.
    QString type = readRegistryString(ZrRegistryStore::ClassesRoot, suffix, QStringLiteral("Content Type"));
    // The registry has precedence, so an entry there overrides the built-in row. Without a suffix
    // the tables are skipped.
    if (type.isEmpty() && !suffix.isEmpty())
        type = typeFromTables(suffix);
    if (type.isEmpty())
        type = QStringLiteral("application/unknown");
    // Empty pieces are dropped, so "text/" yields one part and not two.
    const QStringList parts = type.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // A registry value can be any text. If it does not have exactly two parts, the outputs become
    // "application" and "unknown", while the returned type keeps the text as it was found. The
    // built-in rows and the fallback always have two.
    const bool twoParts = parts.size() == 2;
    if (mediaType)
        *mediaType = twoParts ? parts[0] : QStringLiteral("application");
    if (subType)
        *subType = twoParts ? parts[1] : QStringLiteral("unknown");
    return type;
}

// Asks the file manager on the session bus to show the item itself. Without a bus, or without a
// proper reply, xdg-open gets the folder that contains it, so the folder opens but the item is not
// pointed out.
void ZrOS::ShowInExplorer(const QString &path)
{
    const QFileInfo file(QDir::fromNativeSeparators(path));
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Sessions without a desktop may have no bus; the call is then skipped and the fallback used
    // directly.
    if (bus.isConnected()) {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                                           QStringLiteral("/org/freedesktop/FileManager1"),
                                                           QStringLiteral("org.freedesktop.FileManager1"),
                                                           QStringLiteral("ShowItems"));
        call << QStringList{QUrl::fromLocalFile(file.absoluteFilePath()).toString(QUrl::FullyEncoded)} << QString();
        // Blocks the calling thread for up to 5000 milliseconds. A missing service, an error and a
        // timeout all come back as something other than a reply message and lead on to the
        // fallback.
        if (bus.call(call, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage)
            return;
    }
    // Without a file manager on the bus, open the folder; the argument goes to the program
    // as it stands, never through a shell.
    QProcess::startDetached(QStringLiteral("xdg-open"), {file.absolutePath()});
}

bool ZrOS::ZrExtractIconExW(const QString &, QPixmap &, QPixmap &)
{
    return false;
}

// Goes from the user's choice to a program in three steps, each of which can end the search with
// false: the ProgId chosen for .html, the open command of that class, and the first argument of
// the command. The caller's path is written only after the last step.
bool ZrOS::ZrGetDefaultInternetBrowserPath(QString &path)
{
    const QString progId = readRegistryString(
        ZrRegistryStore::CurrentUser,
        QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.html\\UserChoice"),
        QStringLiteral("ProgId"));
    if (progId.isEmpty())
        return false;
    // The ProgId names a key below the classes root: "SomeHTML" leads to
    // "SomeHTML\shell\open\command". The empty value name stands for the key's default value,
    // where Windows keeps the command.
    const QString command = readRegistryString(ZrRegistryStore::ClassesRoot,
                                               progId + QStringLiteral("\\shell\\open\\command"), QString());
    if (command.isEmpty())
        return false;
    QStringList arguments;
    // The command usually goes on after the program with options and a placeholder for the
    // address. Splitting by the Windows quoting rules, rather than at the first blank, keeps a
    // quoted program path with blanks in one piece. The emptiness test protects first(), which
    // needs at least one element.
    if (!ZrOS::ZrCommandLineToArgV(command, arguments) || arguments.isEmpty())
        return false;
    path = arguments.first();
    return true;
}

bool ZrOS::ZrGetDefaultInternetBrowserPixmap(QPixmap &smallIcon, QPixmap &largeIcon)
{
    QString browser;
    // The order matters: browser holds a path only if the lookup succeeded, and the short circuit
    // keeps an empty one from being used.
    if (ZrGetDefaultInternetBrowserPath(browser) && ZrExtractIconExW(browser, smallIcon, largeIcon))
        return true;
    const QString icon = readRegistryString(ZrRegistryStore::ClassesRoot, QStringLiteral("http\\DefaultIcon"), QString());
    // Pieces are tried from left to right and empty ones are skipped. A missing registry value
    // gives an empty text and no rounds at all, so the answer is then false.
    for (const QString &piece : icon.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (ZrExtractIconExW(piece, smallIcon, largeIcon))
            return true;
    }
    return false;
}
