/*
 * Tests the conversion helpers in two groups. The first needs no database: it puts text, HTML and
 * raw Windows clipboard data on the clipboard and checks the extracted HTML and its links, and it
 * looks at the bitmaps behind system ids. The second uses the database fixture: rows are inserted
 * by SQL, the Data connection is opened, a conversion runs on it, and the outcome is read back by
 * separate queries. Rows that a conversion must not touch stand beside those it must change.
 */
#include "ZrBaseTestSupport.h"

#include "ZrBaseConversions.h"
#include "ZrSqlConnections.h"

#include <QClipboard>
#include <QDomDocument>
#include <QFile>
#include <QImage>
#include <QMimeData>

#include <memory>

namespace {

// The name under which Qt exposes the Windows clipboard format "HTML Format" when its bytes are
// passed on unconverted.
const char kRawFormat[] = "application/x-qt-windows-mime;value=\"HTML Format\"";

// The raw Windows clipboard text of a page whose fragment lies between the two markers.
QByteArray rawHtml(const QByteArray &page, const QByteArray &sourceUrl)
{
    const QByteArray header = "Version:0.9\r\nStartHTML:%1\r\nEndHTML:%2\r\nStartFragment:%3\r\nEndFragment:%4\r\n"
                              + (sourceUrl.isEmpty() ? QByteArray() : "SourceURL:" + sourceUrl + "\r\n");
    // The offsets count from the start of the header, whose length depends on the offsets written
    // into it. Fixed widths solve this: four placeholders of 2 characters give way to four numbers
    // of 10. Without a source URL the template has 73 characters, so the page starts at 73 - 8 +
    // 40 = 105.
    const int headerSize = header.size() - 8 + 40;
    // Pads with zeros to the ten digits assumed above: 105 becomes 0000000105.
    const auto number = [](int value) { return QByteArray::number(value).rightJustified(10, '0'); };
    QByteArray text = header;
    text.replace("%1", number(headerSize));
    text.replace("%2", number(headerSize + page.size()));
    // "<!--StartFragment-->" has 20 characters, so the fragment starts right behind the marker,
    // while its end is the first character of the closing marker.
    text.replace("%3", number(headerSize + page.indexOf("<!--StartFragment-->") + 20));
    text.replace("%4", number(headerSize + page.indexOf("<!--EndFragment-->")));
    return text + page;
}

void setClipboard(const QString &text, const QString &html, const QByteArray &raw)
{
    auto *data = new QMimeData;
    // Null leaves a format out altogether, whereas an empty but non-null value would still be
    // offered. The same holds for the other two arguments.
    if (!text.isNull())
        data->setText(text);
    if (!html.isNull())
        data->setHtml(html);
    if (!raw.isNull())
        data->setData(QLatin1String(kRawFormat), raw);
    // The clipboard takes ownership of the data object, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

// Walks depth first and notes an element before its children, which gives document order. The
// element passed in is not examined itself, so attributes of the root do not appear.
void collect(const QDomElement &element, const QString &name, QStringList &values)
{
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.hasAttribute(name))
            values << child.attribute(name);
        collect(child, name, values);
    }
}

// The attribute of every element with that name, in document order, joined by "|".
QString attributes(const QString &html, const QString &name)
{
    QDomDocument document;
    // The HTML is read as XML, so a converted text has to be well formed for its attributes to be
    // found.
    document.setContent(html);
    QStringList values;
    collect(document.documentElement(), name, values);
    return values.join(QLatin1Char('|'));
}

QString hexLiteral(const QByteArray &bytes)
{
    // Firebird's notation for binary strings: the bytes 01 02 become x'0102'.
    return QStringLiteral("x'%1'").arg(QString::fromLatin1(bytes.toHex()));
}

class ZrBaseConversionsTest : public ZrBaseTest::DatabaseTest
{
};

} // namespace

TEST(ZrBaseConversions, HeaderOffsets)
{
    struct Case
    {
        const char *raw;
        int expected;
    };
    // The number is read directly after the key and its colon, with or without a line end behind
    // it. A missing or non-numeric value, a zero and a key in other case all give -1.
    const Case cases[] = {{"StartHTML:0000000105\r\n", 105},
                          {"Version:0.9\r\nEndHTML:0000004711", 4711},
                          {"StartHTML:", -1},
                          {"StartHTML", -1},
                          {"StartHTML:0000000000\r\n", -1},
                          {"StartHTML:none\r\n", -1},
                          {"starthtml:0000000105\r\n", -1},
                          {"", -1}};
    for (const Case &c : cases) {
        const QString raw = QLatin1String(c.raw);
        // Picks the key that the case is about; the cases without either key ask for StartHTML.
        const QString key = raw.contains(QLatin1String("EndHTML")) ? QStringLiteral("EndHTML") : QStringLiteral("StartHTML");
        EXPECT_EQ(ZrBaseConversions::htmlHeaderOffset(raw, key), c.expected) << c.raw;
    }
}

TEST(ZrBaseConversions, ClipboardHtmlWithLinksMadeAbsolute)
{
    ZrBaseTest::application();
    const QString keep = QStringLiteral("kept");

    // Plain text only: no HTML, the result stays as it was.
    setClipboard(QStringLiteral("plain"), QString(), QByteArray());
    // Starts with a known text, so that a return value of 0 can be shown to leave the argument
    // alone.
    ZrString result = keep;
    EXPECT_EQ(ExtractClipboardHtmlFragment(result), 0);
    EXPECT_EQ(result, keep);
    // HTML made only of the fragment markers counts as none.
    setClipboard(QString(), QStringLiteral("<!--StartFragment--><!--EndFragment-->"), QByteArray());
    EXPECT_EQ(ExtractClipboardHtmlFragment(result), 0);
    EXPECT_EQ(result, keep);

    // Qt's HTML alone (what every program here offers): resolved against its base element.
    setClipboard(QString(), QStringLiteral("<html><base href=\"http://example.com/docs/\"/><body><!--StartFragment-->"
                                           "<a href=\"a.html\">a</a><img src=\"http://cdn.example.org/p.png\"/>"
                                           "<!--EndFragment--></body></html>"),
                 QByteArray());
    ASSERT_EQ(ExtractClipboardHtmlFragment(result), 1);
    // The base element has an href of its own and comes first in the document, so it is listed
    // before the completed link.
    EXPECT_EQ(attributes(result, "href"), QStringLiteral("http://example.com/docs/|http://example.com/docs/a.html"));
    EXPECT_EQ(attributes(result, "src"), QStringLiteral("http://cdn.example.org/p.png"));
    EXPECT_FALSE(result.contains(QLatin1String("StartFragment")));
    // Without a base the links stay as they are.
    setClipboard(QString(), QStringLiteral("<p><a href=\"b.html\">b</a></p>"), QByteArray());
    ASSERT_EQ(ExtractClipboardHtmlFragment(result), 1);
    EXPECT_EQ(attributes(result, "href"), QStringLiteral("b.html"));

    // The raw format: its page around Qt's fragment, sources relative to the page's folder.
    // Both formats carry the same fragment, as on Windows.
    const QString fragment = QStringLiteral("<img src=\"img/a.png\"/><a href=\"../list.html?x=1\">l</a>"
                                            "<a href=\"https://other.org/x\">x</a><img src=\"/top.png\"/>");
    // The same fragment wrapped in a page, so the markers and the header offsets refer to a text
    // that contains it.
    const QByteArray page = "<html><body><!--StartFragment-->" + fragment.toLatin1() + "<!--EndFragment--></body></html>";
    setClipboard(QString(), fragment, rawHtml(page, "http://example.com/shop/page.html?id=7"));
    ASSERT_EQ(ExtractClipboardHtmlFragment(result), 1);
    // "img/a.png" is resolved against the folder /shop/ of the source page, whose file name and
    // query fall away. "/top.png" starts at the root of the host.
    EXPECT_EQ(attributes(result, "src"), QStringLiteral("http://example.com/shop/img/a.png|http://example.com/top.png"))
        << qPrintable(result);
    // "../" climbs from /shop/ to the root and the link keeps its own query; an address that is
    // already absolute stays unchanged.
    EXPECT_EQ(attributes(result, "href"), QStringLiteral("http://example.com/list.html?x=1|https://other.org/x"))
        << qPrintable(result);
    // With the raw format the result is the page and not just the fragment.
    EXPECT_TRUE(result.startsWith(QLatin1String("<html>"))) << qPrintable(result);
    EXPECT_EQ(ClipboardHtmlFragment(), result);

    // A raw text without SourceURL leaves relative links alone; one without offsets gives nothing.
    setClipboard(QString(), fragment, rawHtml(page, QByteArray()));
    ASSERT_EQ(ExtractClipboardHtmlFragment(result), 1);
    EXPECT_EQ(attributes(result, "src"), QStringLiteral("img/a.png|/top.png"))
        << qPrintable(result);
    // The return value is still 1, as HTML was on offer, but without offsets no page can be cut
    // out of the raw text.
    setClipboard(QString(), fragment, QByteArray("Version:0.9\r\n") + page);
    ASSERT_EQ(ExtractClipboardHtmlFragment(result), 1);
    EXPECT_TRUE(result.isEmpty()) << qPrintable(result);
    // The clipboard is shared by the whole process, so it is emptied for the tests that follow.
    QGuiApplication::clipboard()->clear();
}

TEST(ZrBaseConversions, IconsForSystemIds)
{
    ZrBaseTest::application();
    for (int id : {287, 288, 289, 290, 291, 293, 469, 470, 471, 472}) {
        // The function hands over a new byte array that the caller has to delete.
        const std::unique_ptr<QByteArray> bytes(GetIconForSystemId(id));
        ASSERT_TRUE(bytes) << id;
        // "BM" is the signature of a BMP file; the next check decodes the image, so a bare header
        // would not pass.
        EXPECT_TRUE(bytes->startsWith("BM")) << id;
        EXPECT_EQ(QImage::fromData(*bytes, "BMP").size(), QSize(16, 16)) << id;
    }
    // 292 is a gap inside the known range, and 286 and 473 lie just outside its ends. All of these
    // give null instead of an empty array.
    for (int id : {292, 0, -1, 286, 473})
        EXPECT_EQ(GetIconForSystemId(id), nullptr) << id;
}

TEST_F(ZrBaseConversionsTest, ConvertIconsWritesTheBitmapsOfKnownSystemIds)
{
    // Rows 1 and 4 have known ids, once without an icon and once with other bytes to replace. Row
    // 2 has the id without a bitmap and row 3 none at all, so their bytes must stay.
    other(QStringLiteral("insert into sys_icons(id, systemid, icon) values (1, 287, null);\n"
                         "insert into sys_icons(id, systemid, icon) values (2, 292, x'0102');\n"
                         "insert into sys_icons(id, systemid, icon) values (3, null, x'0304');\n"
                         "insert into sys_icons(id, systemid, icon) values (4, 472, x'0506');"));
    connectData();
    ConvertIcons(*GetDatabaseData());
    for (const auto &[id, systemId] : {std::pair<int, int> {1, 287}, {4, 472}}) {
        const std::unique_ptr<QByteArray> icon(GetIconForSystemId(systemId));
        // The comparison is left to the server: the count is 1 only if that row holds exactly
        // these bytes.
        EXPECT_EQ(m_databases.value(QStringLiteral("select count(*) from sys_icons where id = %1 and icon = %2;")
                                        .arg(id)
                                        .arg(hexLiteral(*icon))),
                  QStringLiteral("1"))
            << id;
    }
    EXPECT_EQ(m_databases.value(QStringLiteral("select count(*) from sys_icons where id = 2 and icon = x'0102';")),
              QStringLiteral("1"));
    EXPECT_EQ(m_databases.value(QStringLiteral("select count(*) from sys_icons where id = 3 and icon = x'0304';")),
              QStringLiteral("1"));
}

TEST_F(ZrBaseConversionsTest, AttachmentNamesComeFromTheFilesDatabase)
{
    // An ordinary name, so the conversion has nothing to look up, although file 10 does not exist.
    other(QStringLiteral("insert into log_email_attachments(id, filename, files$id_file) values (1, 'report.pdf', 10);"));
    connectData();
    // No name to mend: the files database is not needed (none could be opened here).
    ZrTest::ModalDriver closer;
    ConvertWrongAttachmentNames(*GetDatabaseData());
    // The driver records message boxes; a failed attempt to reach the files database would be
    // expected to show here.
    EXPECT_EQ(closer.boxes().size(), 0);
    EXPECT_EQ(GetDatabaseFiles(), nullptr);

    // Rows 2 and 3 can be mended from the files 20 and 21. Row 4 points to a path without a file
    // name, row 5 to a file that does not exist, and row 6 has its placeholder in capitals; these
    // three keep their names.
    other(QStringLiteral("insert into log_email_attachments(id, filename, files$id_file) values (2, 'mailatt1', 20);\n"
                         "insert into log_email_attachments(id, filename, files$id_file) values (3, 'mailatt2', 21);\n"
                         "insert into log_email_attachments(id, filename, files$id_file) values (4, 'mailatt3', 22);\n"
                         "insert into log_email_attachments(id, filename, files$id_file) values (5, 'mailatt4', 99);\n"
                         "insert into log_email_attachments(id, filename, files$id_file) values (6, 'MAILATT5', 20);"));
    bool ok = false;
    // Paths of both styles: what follows the last backslash or slash is the name, so
    // 'C:\Mail\Offer 2.pdf' gives 'Offer 2.pdf' and 'C:\Mail\' gives nothing.
    const QString output = m_databases.isql(QStringLiteral("insert into files(id, filename) values (20, 'C:\\Mail\\Offer 2.pdf');\n"
                                                           "insert into files(id, filename) values (21, '/var/mail/plan.odt');\n"
                                                           "insert into files(id, filename) values (22, 'C:\\Mail\\');"),
                                            &ok, QString(), QString(), m_databases.filesPath());
    ASSERT_TRUE(ok) << qPrintable(output);
    QString error;
    // This time the connection is opened before the conversion, which then works with the one it
    // finds.
    ASSERT_TRUE(ConnectDatabaseFiles(m_databases.filesSettings(), error)) << qPrintable(error);
    ConvertWrongAttachmentNames(*GetDatabaseData());
    EXPECT_EQ(closer.boxes().size(), 0);
    // The held files connection stays.
    EXPECT_NE(GetDatabaseFiles(), nullptr);
    // The inner query sorts by id, so the names appear in the order of the rows; the cast turns
    // the blob that list returns into plain text.
    const QString names = m_databases.value(
        QStringLiteral("select cast(list(filename, '|') as varchar(500)) from (select filename from log_email_attachments order by id);"));
    EXPECT_EQ(names, QStringLiteral("report.pdf|Offer 2.pdf|plan.odt|mailatt3|mailatt4|MAILATT5"));
}

TEST_F(ZrBaseConversionsTest, PrintOptionsOfTheEntriesOneThreeFourAndFive)
{
    // The entries to be written start out filled, null and empty, so the conversion has to
    // overwrite each of these states. Entry 2 must stay as it is.
    other(QStringLiteral("insert into sys_printoptions_entries(id, print_options) values (1, 'old');\n"
                         "insert into sys_printoptions_entries(id, print_options) values (2, 'second');\n"
                         "insert into sys_printoptions_entries(id, print_options) values (3, null);\n"
                         "insert into sys_printoptions_entries(id, print_options) values (4, '');\n"
                         "insert into sys_printoptions_entries(id, print_options) values (5, 'x');"));
    connectData();
    SetPrintOptionsEntries(*GetDatabaseData());

    // The fixture holds the table of keys and the values of the entries 1, 3, 4 and 5.
    QFile fixture(QString::fromUtf8(ZR_BASE_TEST_DATA) + QStringLiteral("/print-options-entries.txt"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    // One expected text per column of the fixture, each beginning with the section line.
    QVector<QString> texts(4, QStringLiteral("[AddPrint]"));
    int keys = 0;
    for (const QByteArray &line : fixture.readAll().split('\n')) {
        const QList<QByteArray> cells = line.trimmed().split(' ');
        // A table line has a key and four values. Lines with another number of cells, such as the
        // empty one after the last line feed, are passed over.
        if (cells.size() != 5)
            continue;
        ++keys;
        // The line break goes in front of each "key=value", so the text does not end with one.
        for (int column = 0; column < 4; ++column)
            texts[column] += QStringLiteral("\r\n%1=%2").arg(QString::fromLatin1(cells[0]), QString::fromLatin1(cells[column + 1]));
    }
    // Makes sure that the table was read completely; with fewer keys the expected texts would be
    // wrong as well.
    ASSERT_EQ(keys, 41);
    // Maps a column to its entry: column 0 belongs to id 1, and columns 1 to 3 to the ids 3, 4 and
    // 5.
    const int ids[] = {1, 3, 4, 5};
    for (int column = 0; column < 4; ++column) {
        // The server compares the bytes: the line feeds as CR LF, none after the last line.
        QString literal = QLatin1Char('\'') + texts[column] + QLatin1Char('\'');
        // Each line break closes the SQL literal, adds the two characters by code and opens the
        // next one: a break between a and b becomes 'a' || ascii_char(13) || ascii_char(10) ||
        // 'b'.
        literal.replace(QLatin1String("\r\n"), QLatin1String("' || ascii_char(13) || ascii_char(10) || '"));
        // The length is checked besides the content, so surplus characters at the end cannot slip
        // through. It counts bytes, which equals the size of the text as long as that is ASCII.
        EXPECT_EQ(m_databases.value(QStringLiteral("select count(*) from sys_printoptions_entries where id = %1 "
                                                   "and print_options = %2 and octet_length(print_options) = %3;")
                                        .arg(ids[column])
                                        .arg(literal)
                                        .arg(texts[column].size())),
                  QStringLiteral("1"))
            << ids[column];
    }
    EXPECT_EQ(m_databases.value(QStringLiteral("select cast(print_options as varchar(20)) from sys_printoptions_entries where id = 2;")),
              QStringLiteral("second"));
}
