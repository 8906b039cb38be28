/*
 * Pins what a CSV export puts on a device, byte for byte, and how it finds, flags and copies its
 * columns. A table of cases runs calls against an in-memory buffer and compares the result with
 * CRLF-terminated lines in which a separator also follows the last field. Columns are set first,
 * then fields by position or name; writing a line brings the header along unless it is already
 * out. Further checks use a failing device and read an exported file back through two readers.
 */
#include "ZrCsvExport.h"
#include "ZrTestSupport.h"
#include "ZrCsvReader.h"

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QChar csvSemicolon(QLatin1Char(';'));
const QChar csvDoubleQuote(QLatin1Char('"'));
// The escape text that stands for a quote inside a quoted value: say "x" is written as "say
// ""x""".
const QString twoQuotes(QStringLiteral("\"\""));

// What the calls write through an export over a buffer, and what each write returned.
QByteArray written(const QChar &quote, const QString &escape, const std::function<void(ZrCsvExport &)> &calls)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ZrCsvExport csv(buffer, csvSemicolon, quote, escape);
    calls(csv);
    // The bytes are taken while csv still exists, so a line has to be on the device once its write
    // returns; output held back until destruction would be missing here.
    return buffer.data();
}

} // namespace

TEST(ZrCsvExport, WritesLines)
{
    struct Case
    {
        const char *name;
        QChar quote;
        QString escape;
        std::function<void(ZrCsvExport &)> calls;
        QByteArray bytes;
    };
    const QChar apostrophe(QLatin1Char('\''));
    const Case cases[] = {
        {"text column with escaped quote", apostrophe, QStringLiteral("''"),
         [](ZrCsvExport &csv) {
             csv.setColumns({"a", "b"});
             // The text flag quotes the header as well as the value, so b is written as 'b'. The
             // escape turns x'y into 'x''y', while the unflagged column a stays bare.
             csv.setIsText(QStringLiteral("b"), true);
             csv.setField(0, QStringLiteral("1"));
             csv.setField(QStringLiteral("b"), QStringLiteral("x'y"));
             EXPECT_TRUE(csv.writeLine());
         },
         "a;'b';\r\n1;'x''y';\r\n"},
        {"no columns", csvDoubleQuote, twoQuotes, [](ZrCsvExport &csv) { EXPECT_TRUE(csv.writeHeader()); }, "\r\n"},
        {"empty text and lone quote", csvDoubleQuote, twoQuotes,
         [](ZrCsvExport &csv) {
             // Quotes around a name mark a text column. Field 0 is left unset and still gives a
             // quoted empty value; the lone quote in field 1 becomes four: opening, doubled,
             // closing.
             csv.setColumns({"\"e\"", "\"q\""});
             csv.setField(1, QStringLiteral("\""));
             EXPECT_TRUE(csv.writeLine());
         },
         "\"e\";\"q\";\r\n\"\";\"\"\"\";\r\n"},
        {"header once, fields cleared", csvDoubleQuote, twoQuotes,
         [](ZrCsvExport &csv) {
             csv.setColumns({"a", "b"});
             csv.setField(0, QStringLiteral("1"));
             csv.setField(1, QStringLiteral("2"));
             EXPECT_TRUE(csv.writeLine());
             // Nothing was set since the last line, so the row is ;; and not a repeat of 1;2;.
             EXPECT_TRUE(csv.writeLine());
         },
         "a;b;\r\n1;2;\r\n;;\r\n"},
        {"header written before and again", csvDoubleQuote, twoQuotes,
         [](ZrCsvExport &csv) {
             csv.setColumns({"a"});
             EXPECT_TRUE(csv.writeHeader());
             EXPECT_TRUE(csv.writeLine());
             // A call by hand repeats the header; the once-only rule holds for the one writeLine
             // adds by itself.
             EXPECT_TRUE(csv.writeHeader());
         },
         "a;\r\n;\r\na;\r\n"},
        {"plain values that would split the row are quoted", csvDoubleQuote, twoQuotes,
         [](ZrCsvExport &csv) {
             csv.setColumns({"a", "b", "c", "d"});
             // One reason for quoting per field: the separator, the quote, a line feed, a carriage
             // return. The columns are not text columns, so the header stays bare.
             csv.setField(0, QStringLiteral("1;2"));
             csv.setField(1, QStringLiteral("say \"x\""));
             csv.setField(2, QStringLiteral("two\nlines"));
             csv.setField(3, QStringLiteral("cr\r"));
             EXPECT_TRUE(csv.writeLine());
         },
         "a;b;c;d;\r\n\"1;2\";\"say \"\"x\"\"\";\"two\nlines\";\"cr\r\";\r\n"},
        {"formula-like cells verbatim, Windows-1252", csvDoubleQuote, twoQuotes,
         [](ZrCsvExport &csv) {
             csv.setColumns({"f", "\"t\""});
             // The last value is UTF-8 for a euro sign and an a-umlaut, which leave as the single
             // bytes 80 and E4.
             for (const char *value : {"=1+2", "+49 221 4711", "-5", "@SUM(A1)", "\xE2\x82\xAC 5 \xC3\xA4"}) {
                 csv.setField(0, QString::fromUtf8(value));
                 csv.setField(1, QString::fromUtf8(value));
                 EXPECT_TRUE(csv.writeLine());
             }
         },
         "f;\"t\";\r\n=1+2;\"=1+2\";\r\n+49 221 4711;\"+49 221 4711\";\r\n-5;\"-5\";\r\n@SUM(A1);\"@SUM(A1)\";\r\n"
         "\x80 5 \xE4;\"\x80 5 \xE4\";\r\n"},
        {"character outside the code page refuses the line", csvDoubleQuote, twoQuotes,
         [](ZrCsvExport &csv) {
             csv.setColumns({"a"});
             EXPECT_TRUE(csv.writeHeader());
             // Omega does not exist in Windows-1252. The refused line must leave no bytes behind,
             // not even a separator or a line end.
             csv.setField(0, QStringLiteral("\u03A9"));
             EXPECT_FALSE(csv.writeLine());
             csv.setField(0, QStringLiteral("ok"));
             EXPECT_TRUE(csv.writeLine());
         },
         "a;\r\nok;\r\n"},
        {"no quote character refuses a value that needs one", QChar(), QString(),
         [](ZrCsvExport &csv) {
             csv.setColumns({"a", "b"});
             // Without a quote character the flag has no effect on the output: b and x are written
             // bare.
             csv.setIsText(1, true);
             EXPECT_TRUE(csv.writeHeader());
             csv.setField(0, QStringLiteral("1;2"));
             EXPECT_FALSE(csv.writeLine());
             // Quotes are ordinary characters here and pass through. Field 0 is set afresh, so the
             // case does not rest on what a refused line does with its fields.
             csv.setField(0, QStringLiteral("\"1\""));
             csv.setField(1, QStringLiteral("x"));
             EXPECT_TRUE(csv.writeLine());
         },
         "a;b;\r\n\"1\";x;\r\n"},
    };
    for (const Case &c : cases) {
        // The callbacks run inside written, so the trace also names the case when an expectation
        // in them fails.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(written(c.quote, c.escape, c.calls), c.bytes);
    }
}

TEST(ZrCsvExport, ColumnsByNameAndPosition)
{
    // Left unopened, because nothing is written here.
    QBuffer buffer;
    ZrCsvExport csv(buffer, csvSemicolon, csvDoubleQuote, twoQuotes);
    // A name with something between an opening and a closing quote loses them and becomes a text
    // column. Two bare quotes and the one-sided "x stay as they are and count as plain.
    csv.setColumns({"\"\"", "\"name\"", "plain", "\"x", "\"y\""});
    const QStringList names {"\"\"", "name", "plain", "\"x", "y"};
    for (int i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(csv.column(static_cast<unsigned int>(i)).name, names.at(i));
        EXPECT_EQ(csv.isText(static_cast<unsigned int>(i)), i == 1 || i == 4);
    }
    EXPECT_EQ(csv.column(QStringLiteral("plain")), &csv.column(2u));
    EXPECT_EQ(csv.column(QStringLiteral("missing")), nullptr);
    EXPECT_FALSE(csv.isText(QStringLiteral("missing")));
    csv.setIsText(QStringLiteral("missing"), true);
    csv.setIsText(QStringLiteral("plain"), true);
    EXPECT_TRUE(csv.isText(QStringLiteral("plain")));

    const ZrCsvExport copy(csv);
    EXPECT_TRUE(copy.isText(2u));
    // The lookup by name must lead into the copy's own columns, not back into those of csv.
    EXPECT_EQ(copy.column(QStringLiteral("name")), &copy.column(1u));
}

TEST(ZrCsvExport, CopiesAndMovesKeepTheirOwnColumns)
{
    QBuffer buffer;
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ZrCsvExport original(buffer, csvSemicolon, csvDoubleQuote, twoQuotes);
    original.setColumns({QStringLiteral("Nummer"), QStringLiteral("\"Name\"")});
    ZrCsvExport copy(original);
    copy.setIsText(0u, true);
    EXPECT_FALSE(original.isText(0u));
    EXPECT_TRUE(original.isText(1u));
    ZrCsvExport moved(std::move(copy));
    EXPECT_TRUE(moved.isText(0u));
    // Both write to the one device, each with its own columns.
    ASSERT_TRUE(moved.writeHeader());
    ASSERT_TRUE(original.writeHeader());
    original.setField(0u, QStringLiteral("A;1"));
    // The header is already out, so one row follows. A;1 is quoted for its separator although
    // Nummer is plain here; the unset Name is a text column and gives two quotes.
    ASSERT_TRUE(original.writeLine());
    EXPECT_EQ(buffer.data().toStdString(), std::string("\"Nummer\";\"Name\";\r\nNummer;\"Name\";\r\n\"A;1\";\"\";\r\n"));
}

TEST(ZrCsvExport, FullDeviceGivesFalse)
{
    // On Linux, writes to this device fail as if the disk were full. Unbuffered, the error reaches
    // the write itself instead of a later flush.
    QFile full(QStringLiteral("/dev/full"));
    ASSERT_TRUE(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    ZrCsvExport csv(full, csvSemicolon, csvDoubleQuote, twoQuotes);
    csv.setColumns({"a"});
    EXPECT_FALSE(csv.writeHeader());
    EXPECT_FALSE(csv.writeLine());
}

// Python's csv module and our reader read an exported file back to the fields.
TEST(ZrCsvExport, ReadersGetTheFieldsBack)
{
    const QList<QStringList> rows {
        {"1", "plain", "", "x"},
        {"2", "semi;colon", "say \"hi\"", "\""},
        {"3", "two\nlines", "crlf\r\ninside", ""},
        {"=1+2", "+49 221 4711", "-5", "@A1"},
        {"4", QString::fromUtf8("\xC3\x84rger \xE2\x82\xAC"), "'", ""},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    {
        // The destructor closes the file at the end of this block, so both readers find it
        // complete.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ZrCsvExport csv(file, csvSemicolon, csvDoubleQuote, twoQuotes);
        csv.setColumns({"Number", "\"Text\"", "\"Note\"", "Last"});
        for (const QStringList &row : rows) {
            for (int i = 0; i < row.size(); ++i)
                csv.setField(static_cast<unsigned int>(i), row.at(i));
            ASSERT_TRUE(csv.writeLine());
        }
    }
    QJsonArray expected;
    for (const QStringList &row : rows)
        expected.append(QJsonArray::fromStringList(row));

    // Every line ends with a separator: Python sees one more, empty field.
    QProcess python;
    // newline='' leaves line breaks inside fields untouched. The slices drop the header and the
    // trailing empty field, and json.dumps escapes non-ASCII text, so the output does not depend
    // on the console encoding.
    python.start(ZrTest::python3(),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, json, sys\n"
                                 "with open(sys.argv[1], newline='', encoding='cp1252') as f:\n"
                                 "    rows = list(csv.reader(f, delimiter=';', quotechar='\"', doublequote=True))\n"
                                 "assert all(r[-1] == '' for r in rows)\n"
                                 "print(json.dumps([r[:-1] for r in rows[1:]]))\n"),
                  path});
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(python.readAllStandardOutput()), QJsonDocument(expected));

    ZrCsvReader reader;
    ASSERT_TRUE(reader.open(path, true, csvSemicolon, csvDoubleQuote, QStringLiteral("Windows-1252")));
    EXPECT_EQ(reader.columns(), (QStringList {"Number", "Text", "Note", "Last"}));
    QJsonArray ours;
    QStringList fields;
    while (reader.readLine(fields))
        ours.append(QJsonArray::fromStringList(fields));
    EXPECT_EQ(QJsonDocument(ours), QJsonDocument(expected));
}
