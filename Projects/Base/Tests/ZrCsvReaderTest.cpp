/*
 * Checks how CSV text is split into fields and how whole files are read as records, including
 * character sets, line ends inside quotes, padding of short records and input that cannot be read.
 * Most tests write bytes to a temporary file, open a reader on it and collect records until
 * readLine returns false. That result means either the end of the file or an error, so hasError is
 * asked afterwards. The last test lets Python's csv module write the files and compares the
 * reader's records with Python's own rows.
 */
#include "ZrCsvReader.h"
#include "ZrTestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QChar semicolon(QLatin1Char(';'));
const QChar doubleQuote(QLatin1Char('"'));

// Replaces the file if it exists, so tests that keep the default name rewrite in.csv for each
// case. The bytes are on disk on return, because the local QFile is closed then.
QString writeFile(const QTemporaryDir &dir, const QByteArray &bytes, const QString &name = QStringLiteral("in.csv"))
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
}

// Every record the reader hands out until readLine returns false.
QList<QStringList> readAll(ZrCsvReader &reader)
{
    QList<QStringList> records;
    QStringList fields;
    // Stops at the end of the file and at an unreadable record alike; the caller has to check
    // hasError to tell the two apart.
    while (reader.readLine(fields))
        records.append(fields);
    return records;
}

// JSON escapes line breaks and NUL characters, so a failed comparison shows them, and the text can
// be set against Python's output.
std::string show(const QList<QStringList> &records)
{
    QJsonArray array;
    for (const QStringList &record : records)
        array.append(QJsonArray::fromStringList(record));
    return QJsonDocument(array).toJson(QJsonDocument::Compact).toStdString();
}

} // namespace

TEST(ZrCsvReader, ParseCsvLineSplitsFieldsAsTheStateMachineDoes)
{
    struct Case
    {
        QString text;
        QChar quote;
        QStringList fields;
    };
    // A default QChar has the value 0 and equals a NUL in the text, so the parser has to tell a
    // missing quote character from a real NUL. The last case covers this.
    const QChar none;
    // A separator at the end opens no further field: a;b; gives two fields and a single ; gives
    // one empty field. A closed pair of quotes at the end does count as an empty field, a lone
    // opening quote does not. Quotes inside a field that did not begin with one are ordinary text.
    // The texts with a NUL need an explicit length, since the NUL would otherwise end them.
    const Case cases[] = {
        {QStringLiteral("a;\"b;c\";;d"), doubleQuote, {"a", "b;c", "", "d"}},
        // A doubled quote is one quote of the field.
        {QStringLiteral("\"x\"\"y\";z"), doubleQuote, {"x\"y", "z"}},
        {QStringLiteral("\"\"\"\""), doubleQuote, {"\""}},
        {QStringLiteral("\"a\"\"\""), doubleQuote, {"a\""}},
        // After the closing quote the rest up to the separator is dropped.
        {QStringLiteral("\"ab\"cd;e"), doubleQuote, {"ab", "e"}},
        {QStringLiteral("a;b;"), doubleQuote, {"a", "b"}},
        {QStringLiteral("a;\"\""), doubleQuote, {"a", ""}},
        {QStringLiteral("a;\""), doubleQuote, {"a"}},
        {QStringLiteral(";"), doubleQuote, {""}},
        {QString(), doubleQuote, {}},
        {QStringLiteral("ab\"c;d"), doubleQuote, {"ab\"c", "d"}},
        {QStringLiteral("\"open;rest"), doubleQuote, {"open;rest"}},
        {QStringLiteral("\"line\nbreak\";x"), doubleQuote, {"line\nbreak", "x"}},
        // Without a quote character quotes are ordinary, and a NUL is not taken for one.
        {QStringLiteral("\"a\";b"), none, {"\"a\"", "b"}},
        {QString::fromUtf16(u"a\u0000b;\u0000", 5), none, {QString::fromUtf16(u"a\u0000b", 3), QString(QChar(0))}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(ZrCsvReader::parseCsvLine(c.text, semicolon, c.quote), c.fields);
    }
}

TEST(ZrCsvReader, ReadsRecordsOfFiles)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        bool hasHeader;
        QString codec;
        QStringList columns;
        QList<QStringList> records;
    };
    // Short records are filled with empty fields up to the width of the header or, without one, of
    // the first record, so c after a;b becomes c and an empty field. The NUL case passes its
    // length of 6 explicitly. In one byte-order mark case the literal is split, because the letter
    // a would otherwise be read as part of the hex escape before it.
    const Case cases[] = {
        {"padded to the header", "h1;h2;h3\r\na;b;\r\n", true, "UTF-8", {"h1", "h2", "h3"}, {{"a", "b", ""}}},
        {"bare line feeds end records", "a;b\nc;d\n", false, "UTF-8", {}, {{"a", "b"}, {"c", "d"}}},
        {"line feed in a quoted field", "a;\"x\ny\"\r\nb;c\r\n", false, "UTF-8", {}, {{"a", "x\ny"}, {"b", "c"}}},
        {"CR LF in a quoted field", "\"x\r\ny\";z\n", false, "UTF-8", {}, {{"x\r\ny", "z"}}},
        {"quoted field after a doubled quote", "\"a\"\"\nb\";c\nd\n", false, "UTF-8", {}, {{"a\"\nb", "c"}, {"d", ""}}},
        {"last record without line end", "a;b\r\nc;d", false, "UTF-8", {}, {{"a", "b"}, {"c", "d"}}},
        {"unclosed quote runs to the end", "a;\"b\nc\r\nd", false, "UTF-8", {}, {{"a", "b\nc\r\nd"}}},
        {"header only", "h\r\n", true, "UTF-8", {"h"}, {}},
        {"first record read again", "a;b\r\nc\r\n", false, "UTF-8", {}, {{"a", "b"}, {"c", ""}}},
        {"blank line", "a\r\n\r\nb\r\n", false, "UTF-8", {}, {{"a"}, {""}, {"b"}}},
        {"byte-order mark dropped", "\xEF\xBB\xBFName;X\r\n\xC3\x84;1\r\n", true, "UTF-8", {"Name", "X"}, {{"Ä", "1"}}},
        {"byte-order mark without header", "\xEF\xBB\xBF" "a\r\n", false, "UTF-8", {}, {{"a"}}},
        {"ISO-8859-1 umlauts", "\xC4h\r\n\xD6;\xFC\r\n", true, "ISO-8859-1", {"Äh"}, {{"Ö", "ü"}}},
        {"unknown character set is Latin-1", "\xC4h\r\n\xDF\r\n", true, "no-such-set", {"Äh"}, {{"ß"}}},
        {"NUL bytes", QByteArray("a\0b;c\n", 6), false, "UTF-8", {}, {{QString::fromUtf16(u"a\u0000b", 3), "c"}}},
        {"empty file without header", "", false, "UTF-8", {}, {}},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ZrCsvReader reader;
        ASSERT_TRUE(reader.open(writeFile(dir, c.bytes), c.hasHeader, semicolon, doubleQuote, c.codec));
        EXPECT_EQ(reader.columns(), c.columns);
        // Compared as JSON text, so that a mismatch prints readable records.
        EXPECT_EQ(show(readAll(reader)), show(c.records));
        EXPECT_FALSE(reader.hasError());
        // Reaching the end of the file does not close the reader; only close does.
        EXPECT_TRUE(reader.isOpen());
        reader.close();
        EXPECT_FALSE(reader.isOpen());
    }
}

TEST(ZrCsvReader, OpenFailsWithoutFileOrHeader)
{
    QTemporaryDir dir;
    ZrCsvReader reader;
    EXPECT_FALSE(reader.open(dir.filePath(QStringLiteral("missing.csv")), true, semicolon, doubleQuote, "UTF-8"));
    // An empty file fails only because a header is demanded; without one it opens and yields no
    // records, as the table above shows.
    EXPECT_FALSE(reader.open(writeFile(dir, QByteArray()), true, semicolon, doubleQuote, "UTF-8"));
    EXPECT_FALSE(reader.isOpen());
    QStringList fields;
    // Reading from a reader that is not open returns false.
    EXPECT_FALSE(reader.readLine(fields));
}

TEST(ZrCsvReader, ColumnsAndMapRecords)
{
    QTemporaryDir dir;
    ZrCsvReader reader;
    ASSERT_TRUE(reader.open(writeFile(dir, "NUMBER;Text\r\n1;one\r\n2\r\n"), true, semicolon, doubleQuote, "UTF-8"));
    EXPECT_EQ(reader.columnCount(), 2u);
    // Columns are looked up without regard to case, while columnName and the map keys keep the
    // spelling of the header.
    EXPECT_EQ(reader.column(QStringLiteral("Number")), 0);
    EXPECT_EQ(reader.column(QStringLiteral("TEXT")), 1);
    EXPECT_EQ(reader.column(QStringLiteral("price")), -1);
    EXPECT_EQ(reader.columnName(1), QStringLiteral("Text"));
    EXPECT_EQ(reader.columnName(2), QString());

    // The map is not cleared by readLine: the foreign entry stays. The header's columns are all
    // written each time, so the short second record sets Text to an empty value and does not leave
    // one from the record before.
    QMap<QString, QString> values {{QStringLiteral("kept"), QStringLiteral("x")}};
    ASSERT_TRUE(reader.readLine(values));
    EXPECT_EQ(values, (QMap<QString, QString> {{"NUMBER", "1"}, {"Text", "one"}, {"kept", "x"}}));
    ASSERT_TRUE(reader.readLine(values));
    EXPECT_EQ(values, (QMap<QString, QString> {{"NUMBER", "2"}, {"Text", ""}, {"kept", "x"}}));
    EXPECT_FALSE(reader.readLine(values));
}

// Unreadable input stops the reading at its line and stays stopped; the next open starts afresh.
TEST(ZrCsvReader, UnreadableRecordsStopWithLineAndReason)
{
    // Together with CR LF this is a record of exactly maxRecordBytes, which is still read, so the
    // line end counts towards the limit. With xxx added, the field alone is one byte over it.
    const QByteArray limit(ZrCsvReader::maxRecordBytes - 2, 'x');
    // Little-endian UTF-16 with its byte-order mark. The byte FF never occurs in valid UTF-8, so
    // the header already fails to decode and open returns false.
    QByteArray utf16("\xFF\xFE", 2);
    for (char c : QByteArray("h;i\r\na;b\r\n"))
        utf16.append(c).append('\0');
    QByteArray manyLines("h\n\"");
    for (int i = 0; i < 600000; ++i)
        manyLines.append("a\n");

    struct Case
    {
        const char *name;
        QByteArray bytes;
        bool opens;
        int goodRecords;
        // Expected error line, or 0 where it is not compared.
        int line;
        // Part of the expected error text; null means that the file must be read without an error.
        const char *reason;
    };
    const Case cases[] = {
        {"invalid UTF-8 at line 3", "h\r\nok\r\nbad \xFF\r\nlater\r\n", true, 1, 3,
         "The text at line 3 is not valid in the character set UTF-8"},
        {"truncated UTF-8 at the end", "h\r\nok\r\n\xC3", true, 1, 3, "at line 3 is not valid in the character set"},
        {"UTF-16 read as UTF-8", utf16, false, 0, 1, "at line 1 is not valid in the character set"},
        {"field of 1 MiB + 1", "h\r\n" + limit + "xxx\r\n" + "after\r\n", true, 0, 2,
         "The record that starts at line 2 is longer than 1048576 bytes"},
        {"quoted record over many lines", manyLines, true, 0, 0, "starts at line 2 is longer than"},
        {"record of exactly 1 MiB", "h\r\n" + limit + "\r\n", true, 1, 0, nullptr},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ZrCsvReader reader;
        const QString path = writeFile(dir, c.bytes);
        ASSERT_EQ(reader.open(path, true, semicolon, doubleQuote, QStringLiteral("UTF-8")), c.opens);
        if (c.opens) {
            EXPECT_EQ(readAll(reader).size(), c.goodRecords);
        }
        EXPECT_EQ(reader.hasError(), c.reason != nullptr);
        if (c.reason) {
            EXPECT_TRUE(reader.errorString().contains(QLatin1String(c.reason))) << reader.errorString().toStdString();
            if (c.line) {
                EXPECT_EQ(reader.errorLine(), c.line);
            }
            // The error is lasting: another call does not skip to the lines behind the bad one.
            QStringList fields;
            EXPECT_FALSE(reader.readLine(fields));
        }
    }

    // A failed reader opened again, in a character set that decodes every byte, reads it all.
    ZrCsvReader reader;
    const QString path = writeFile(dir, cases[0].bytes);
    ASSERT_TRUE(reader.open(path, true, semicolon, doubleQuote, QStringLiteral("UTF-8")));
    EXPECT_EQ(readAll(reader).size(), 1);
    // The reader is opened again without a close in between. ISO-8859-1 gives every byte a
    // character, so the bad line and the one behind it are now read too, three records and not
    // one.
    ASSERT_TRUE(reader.open(path, true, semicolon, doubleQuote, QStringLiteral("ISO-8859-1")));
    EXPECT_FALSE(reader.hasError());
    EXPECT_EQ(readAll(reader).size(), 3);
}

// Files written by Python's csv module read back to Python's rows.
TEST(ZrCsvReader, ReadsWhatPythonsCsvModuleWrites)
{
    QTemporaryDir dir;
    // The raw string leaves the backslashes for Python to interpret. An empty newline setting
    // stops Python from changing the line ends, and json.dumps writes plain ASCII, so the output
    // does not depend on the console's character set. The header is cut off because the reader
    // hands it out through columns().
    const QString program = QStringLiteral(R"(
import csv, json, sys
rows = [['Number', 'Text', 'Note', 'Last'],
        ['1', 'plain', '', 'x'],
        ['2', 'semi;colon', 'say "hi"', ''],
        ['3', 'two\nlines', 'crlf\r\ninside', '"'],
        ['4', '\u00c4rger \u00fcber \u20ac', '', ''],
        ['', '', '', '']]
folder = sys.argv[1]
for name, terminator, quoting in [('min-crlf', '\r\n', csv.QUOTE_MINIMAL), ('min-lf', '\n', csv.QUOTE_MINIMAL),
                                  ('all-crlf', '\r\n', csv.QUOTE_ALL), ('all-lf', '\n', csv.QUOTE_ALL)]:
    with open(folder + '/' + name + '.csv', 'w', newline='', encoding='utf-8') as f:
        csv.writer(f, delimiter=';', quotechar='"', lineterminator=terminator, quoting=quoting).writerows(rows)
print(json.dumps(rows[1:]))
)");
    QProcess python;
    // With -c the first further argument is sys.argv[1], here the folder to write to.
    python.start(ZrTest::python3(), {QStringLiteral("-c"), program, dir.path()});
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QByteArray expected = python.readAllStandardOutput().trimmed();

    for (const char *name : {"min-crlf", "min-lf", "all-crlf", "all-lf"}) {
        SCOPED_TRACE(name);
        ZrCsvReader reader;
        ASSERT_TRUE(reader.open(dir.filePath(QLatin1String(name) + QStringLiteral(".csv")), true, semicolon,
                                doubleQuote, QStringLiteral("UTF-8")));
        EXPECT_EQ(reader.columns(), (QStringList {"Number", "Text", "Note", "Last"}));
        const QList<QStringList> records = readAll(reader);
        // Both sides are parsed before comparing, so the blanks Python puts into its JSON do not
        // matter. The row of empty texts comes back with four fields although a trailing separator
        // opens none, because records are filled up to the header's width.
        EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(show(records))),
                  QJsonDocument::fromJson(expected));
        EXPECT_FALSE(reader.hasError());
    }
}
