/*
 * Turns clipboard HTML into a page with absolute links, and rewrites icons, attachment names and
 * print options in a database. The clipboard path reads the raw Windows format where it is
 * offered, takes the page from it and resolves its links against a base address found in the page
 * or in the format's header. The database conversions each work in one write transaction and
 * commit as their last step, so an exception on the way leaves the commit undone. Rows to be
 * changed are read into a list first and updated afterwards.
 */
#include "ZrBaseConversions.h"

#include "ZrBaseInternal.h"
#include "ZrLogger.h"
#include "ZrSqlConnections.h"
#include "ZrSqlDatabase.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"
#include "ZrSqlVariantList.h"

#include <QClipboard>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTextCodec>
#include <QUrl>

#include <memory>
#include <tuple>

static const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);

namespace {

// Qt's MIME name for the native Windows clipboard format "HTML Format", whose bytes begin with a
// text header of keys such as StartHTML and SourceURL.
const char kRawHtmlFormat[] = "application/x-qt-windows-mime;value=\"HTML Format\"";

// Walks the tree below element depth first; the attributes of element itself are not looked at. A
// QDomElement is a handle on a shared node, so setting an attribute on child changes the document
// the caller holds.
void makeHtmlLinksAbsolute(const QDomElement &element, const QUrl &base)
{
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        for (const QString &name : {QStringLiteral("href"), QStringLiteral("src")}) {
            const QString value = child.attribute(name);
            // An address without a scheme counts as relative. With a base path of /docs/,
            // "img/a.png" becomes /docs/img/a.png, while a link that has its own scheme stays as
            // it is.
            if (!value.isEmpty() && QUrl(value).isRelative())
                child.setAttribute(name, base.resolved(QUrl(value)).toString());
        }
        makeHtmlLinksAbsolute(child, base);
    }
}

// The name after the last folder separator of either kind.
QString fileNamePart(const QString &path)
{
    // Without a separator both searches give -1, so mid(0) returns the whole text. A path that
    // ends in a separator gives an empty name, which ConvertWrongAttachmentNames skips.
    const int separator = qMax(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return path.mid(separator + 1);
}

// Ties a value of sys_icons.systemid to a bitmap in the application's resources.
// GetIconForSystemId searches the table from the front and stops at the first row with the id.
struct IconFile
{
    int systemId;
    const char *name;
};

const IconFile kIconFiles[] = {{287, "convert-letter.bmp"},
                               {288, "convert-phone.bmp"},
                               {289, "convert-email.bmp"},
                               {290, "convert-group.bmp"},
                               {291, "convert-direction-external.bmp"},
                               {293, "convert-fax.bmp"},
                               {469, "convert-direction.bmp"},
                               {470, "convert-direction-inbound.bmp"},
                               {471, "convert-direction-internal.bmp"},
                               {472, "convert-direction-outbound.bmp"}};

// The print options of the entries 1, 3, 4 and 5: one value character per entry.
struct PrintOption
{
    const char *key;
    // Four value characters and the terminating zero. The position is the column in
    // SetPrintOptionsEntries: "1000" sets the option to 1 for entry 1 and to 0 for entries 3, 4
    // and 5.
    const char values[5];
};

const PrintOption kPrintOptions[] = {
    {"CbAddressInfo", "1000"},        {"CbDetailsContact", "0111"},     {"CbDetailsProject", "0111"},
    {"RbEntryPrintAll", "0000"},      {"RbEntryPrintFiltered", "0000"}, {"RbEntryPrintTagged", "1111"},
    {"RbContactPrintAll", "0000"},    {"RbContactPrintTagged", "1000"}, {"RbContactPrintNo", "0111"},
    {"Contact", "1000"},              {"Address", "1111"},              {"CB_ContactWithAdd", "0000"},
    {"CB_ContactPosition", "0000"},   {"CB_ContactDepartment", "1000"}, {"CB_PageBreakC", "0000"},
    {"CB_PageBreakA", "0000"},        {"CB_QualEmpty", "0000"},         {"RB_QualAC", "0000"},
    {"RB_QualC", "0000"},             {"RB_QualA", "0000"},             {"RB_QualNo", "1111"},
    {"CB_ToDoSub", "0000"},           {"CB_ToDoComment", "0001"},       {"RB_ToDoAC", "0000"},
    {"RB_ToDoC", "0000"},             {"RB_ToDoA", "0001"},             {"RB_ToDoNo", "1110"},
    {"CB_HistoryComment", "0100"},    {"RB_HistoryAC", "0000"},         {"RB_HistoryC", "0000"},
    {"RB_HistoryA", "0100"},          {"RB_HistoryNo", "1011"},         {"CB_DateComment", "0010"},
    {"RB_DateAC", "0000"},            {"RB_DateC", "0000"},             {"RB_DateA", "0010"},
    {"RB_DateNo", "1101"},            {"RB_ComAC", "1000"},             {"RB_ComC", "0000"},
    {"RB_ComA", "0000"},              {"RB_ComNo", "0111"},
};

} // namespace

namespace ZrBaseConversions {

// Reads the number behind a header key: for "StartHTML:0000000105" it skips the key and one
// character and converts the next ten, giving 105. A missing key, text that is not a number and an
// offset of zero all give -1. The first occurrence of the key counts.
int htmlHeaderOffset(const QString &raw, const QString &key)
{
    const int found = raw.indexOf(key);
    if (found < 0)
        return -1;
    const int start = found + key.size() + 1;
    if (start >= raw.size())
        return -1;
    const int offset = raw.mid(start, 10).toInt();
    return offset == 0 ? -1 : offset;
}

// Parses html as XML and returns it serialized again with an indent of 1, even when no base is
// found and the links stay as they are. The raw text serves only to find the SourceURL line, so it
// may be empty.
QString resolveClipboardHtmlLinks(const QString &raw, const QString &html)
{
    QDomDocument document;
    document.setContent(html);
    // Without a root element there is nothing to search for a base or links.
    if (document.documentElement().isNull())
        return document.toString(1);

    // A base element directly below the root takes precedence; the SourceURL line is consulted
    // only when this gives no address.
    QString base = document.documentElement().firstChildElement(QStringLiteral("base")).attribute(QStringLiteral("href"));
    if (base.isEmpty()) {
        const int source = raw.indexOf(QLatin1String("SourceURL"));
        // The line must end in a carriage return and line feed. Without them the base stays empty
        // and no link is changed.
        const int lineEnd = source < 0 ? -1 : raw.indexOf(QLatin1String("\r\n"), source);
        if (source >= 0 && lineEnd >= 0) {
            QString text = raw.mid(source, lineEnd - source);
            text.remove(QLatin1String("SourceURL:"));
            base = QUrl(text).toString(QUrl::RemoveQuery | QUrl::StripTrailingSlash);
            // A backslash, as in a Windows path, is preferred as the separator. A path of
            // /docs/page.html is cut to /docs/.
            int separator = base.lastIndexOf(QLatin1Char('\\'));
            if (separator < 0)
                separator = base.lastIndexOf(QLatin1Char('/'));
            // The folder keeps its separator, so that relative links resolve inside it.
            if (separator >= 0)
                base = base.left(separator + 1);
        }
    }

    QDomDocument result;
    result.setContent(html);
    if (!base.isEmpty())
        makeHtmlLinksAbsolute(result.documentElement(), QUrl(base));
    return result.toString(1);
}

} // namespace ZrBaseConversions

int ExtractClipboardHtmlFragment(ZrString &result)
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return 0;
    QString html = data->html();
    // The markers go before the test for emptiness, so a clipboard with nothing but markers counts
    // as holding no HTML.
    html.remove(QLatin1String("<!--StartFragment-->"));
    html.remove(QLatin1String("<!--EndFragment-->"));
    if (html.isEmpty())
        return 0;

    const QString format = QString::fromLatin1(kRawHtmlFormat);
    QString page;
    QString raw;
    if (data->hasFormat(format)) {
        // Windows-1252 gives one character per byte, so the header's offsets, which count bytes,
        // can be used as positions in the decoded text. A multi-byte decoding would shift them.
        raw = ZrBaseInternal::windows1252()->toUnicode(data->data(format));
        const int startHtml = ZrBaseConversions::htmlHeaderOffset(raw, QStringLiteral("StartHTML"));
        const int endHtml = ZrBaseConversions::htmlHeaderOffset(raw, QStringLiteral("EndHTML"));
        const int startFragment = ZrBaseConversions::htmlHeaderOffset(raw, QStringLiteral("StartFragment"));
        const int endFragment = ZrBaseConversions::htmlHeaderOffset(raw, QStringLiteral("EndFragment"));
        page = raw;
        page.replace(startFragment, endFragment - startFragment, html);
        page = page.mid(startHtml, endHtml - startHtml);
    } else {
        // Only programs on Windows offer the raw format: elsewhere the page is Qt's HTML.
        page = html;
    }
    result = ZrBaseConversions::resolveClipboardHtmlLinks(raw, page);
    return 1;
}

QString ClipboardHtmlFragment()
{
    ZrString result;
    // The result code is dropped: without HTML on the clipboard the caller gets the text as
    // default-constructed.
    ExtractClipboardHtmlFragment(result);
    return result;
}

// Null stands both for an id that is not in the table and for a resource that cannot be opened, so
// ConvertIcons leaves the row's icon alone in either case.
QByteArray *GetIconForSystemId(int systemId)
{
    for (const IconFile &icon : kIconFiles) {
        if (icon.systemId != systemId)
            continue;
        QFile file(QStringLiteral(":/Icons/ConvertIcons/") + QLatin1String(icon.name));
        if (!file.open(QIODevice::ReadOnly))
            return nullptr;
        return new QByteArray(file.readAll());
    }
    return nullptr;
}

void ConvertIcons(ZrSqlDatabase &database)
{
    ZrSqlTransaction transaction(database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    ZrSqlStatement select(database, transaction);
    select.prepareWaiting(QStringLiteral("select s.id, s.systemid from sys_icons s where s.systemid is not null"));
    select.executeWaiting();
    // All rows are fetched before the first update, so the query is not still reading sys_icons
    // while its rows change.
    QList<std::pair<int, int>> rows;
    ZrSqlVariantList row;
    while (select.fetchRow(row))
        rows.append({row.at(0).asInt32(0), row.at(1).asInt32(0)});

    ZrSqlStatement update(database, transaction);
    for (const auto &[id, systemId] : rows) {
        // GetIconForSystemId hands over a new array; the unique_ptr frees it on each pass, also
        // when an update throws.
        const std::unique_ptr<QByteArray> icon(GetIconForSystemId(systemId));
        if (!icon)
            continue;
        update.prepareWaiting(QStringLiteral("update sys_icons set icon=? where id=?"));
        ZrSqlVariant blob;
        blob.setBlob(icon->constData(), unsigned(icon->size()));
        update.executeWaiting(ZrSqlVariantList() << blob << ZrSqlVariant(id));
    }
    transaction.commitWaiting();
}

// Replaces attachment names that begin with "mailatt" by the name stored in the files database.
// Two databases take part: the given one is read and updated, the files database is only read.
// Attachments without a files row or with an empty name there keep their old name.
void ConvertWrongAttachmentNames(ZrSqlDatabase &database)
{
    ZrSqlTransaction transaction(database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    QList<std::tuple<int, QString, int>> attachments;
    {
        ZrSqlStatement select(database, transaction);
        select.prepareWaiting(QStringLiteral("select l.id, l.filename, l.files$id_file from log_email_attachments l "
                                             "where l.filename like 'mailatt%'"));
        select.executeWaiting();
        ZrSqlVariantList row;
        while (select.fetchRow(row))
            attachments.append({row.at(0).asInt32(0), row.at(1).asString(), row.at(2).asInt32(0)});
    }
    // With nothing to convert, the connection to the files database is not needed at all.
    if (attachments.isEmpty())
        return;

    ZrScopedFilesConnection files;
    ZrSqlDatabase &filesDatabase = files.get();
    ZrSqlTransaction filesTransaction(filesDatabase, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    ZrSqlStatement lookup(filesDatabase, filesTransaction);
    // Both statements are prepared once and executed with new parameters for each attachment.
    lookup.prepareWaiting(QStringLiteral("select f.filename from files f where f.id=?"));
    ZrSqlStatement update(database, transaction);
    update.prepareWaiting(QStringLiteral("update log_email_attachments set filename=? where id = ?"));
    for (const auto &[id, name, fileId] : attachments) {
        lookup.executeWaiting(ZrSqlVariantList() << ZrSqlVariant(fileId));
        ZrSqlVariantList row;
        if (!lookup.fetchRow(row))
            continue;
        const QString fileName = fileNamePart(row.at(0).asString());
        if (fileName.isEmpty())
            continue;
        // The two names go into one arg call, which fills both places at once. In separate calls a
        // name containing "%3" would be taken for a place marker.
        ZR_LOG(s_logger, ZrLogger::Debug, "ConvertWrongAttachmentNames",
               QStringLiteral("Attachment %1: %2 becomes %3").arg(id).arg(name, fileName));
        update.executeWaiting(ZrSqlVariantList() << ZrSqlVariant(fileName) << ZrSqlVariant(id));
    }
    filesTransaction.commitWaiting();
    transaction.commitWaiting();
}

// Overwrites the whole print_options text of four entries with an [AddPrint] section built from
// kPrintOptions, so earlier settings in these rows are lost.
void SetPrintOptionsEntries(ZrSqlDatabase &database)
{
    const int ids[] = {1, 3, 4, 5};
    ZrSqlTransaction transaction(database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    ZrSqlStatement update(database, transaction);
    update.prepareWaiting(QStringLiteral("update sys_printoptions_entries set print_options = ? where id = ?"));
    // The column picks both the id and the value character, so ids and the values strings must
    // keep the same order. Column 2 is entry 4, where "0010" of CB_DateComment yields the line
    // CB_DateComment=1.
    for (int column = 0; column < 4; ++column) {
        QStringList lines {QStringLiteral("[AddPrint]")};
        for (const PrintOption &option : kPrintOptions)
            lines << QLatin1String(option.key) + QLatin1Char('=') + QLatin1Char(option.values[column]);
        update.executeWaiting(ZrSqlVariantList() << ZrSqlVariant(lines.join(QStringLiteral("\r\n")))
                                                 << ZrSqlVariant(ids[column]));
    }
    transaction.commitWaiting();
}
