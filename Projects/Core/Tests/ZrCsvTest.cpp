/*
 * Checks CSV writing and reading separately, against each other and against Python's csv module.
 * ZrComposableCsv turns rows into text, and ZrParsableCsv turns text plus a ZrCsvFormat back into
 * rows; tables of cases fix the rules for each. kAwkwardRows then makes the round trip through
 * both classes and through Python in either direction. Rows pass to and from Python as JSON, so
 * the expected data never depends on the CSV rules under test.
 */
#include "ZrComposableCsv.h"
#include "ZrTestSupport.h"
#include "ZrCsvFormat.h"
#include "ZrCsvHeaderAndRows.h"
#include "ZrParsableCsv.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <stdexcept>

using Rows = QList<QStringList>;

namespace {

// Gives rows a readable form for failure messages: the rows a, b and c become (a|b)(c). Bars and
// brackets inside fields are not escaped, so the comparisons use the rows themselves and not this
// text.
std::string show(const Rows &rows)
{
    QString text;
    for (const QStringList &row : rows)
        text += QStringLiteral("(") + row.join(QStringLiteral("|")) + QStringLiteral(")");
    return text.toStdString();
}

// Text that is not a JSON array gives no rows, and a field that is not a string becomes empty;
// either way the comparison in the caller fails and no error is raised here.
Rows fromJson(const QByteArray &json)
{
    Rows rows;
    const QJsonArray array = QJsonDocument::fromJson(json).array();
    for (const QJsonValue &row : array) {
        QStringList fields;
        for (const QJsonValue &field : row.toArray())
            fields.append(field.toString());
        rows.append(fields);
    }
    return rows;
}

QByteArray toJson(const Rows &rows)
{
    QJsonArray array;
    for (const QStringList &row : rows)
        array.append(QJsonArray::fromStringList(row));
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// Runs a Python script with the given arguments and returns its standard output.
QByteArray runPython(const QString &script, const QStringList &arguments)
{
    // The checks in this function do not stop it, because it returns a value. When the interpreter
    // is not found, the later checks fail too and the caller receives empty output.
    const QString python = QStandardPaths::findExecutable(ZrTest::python3());
    EXPECT_FALSE(python.isEmpty()) << "python3 is needed";
    QProcess process;
    // With -c, Python puts the arguments after the script into sys.argv from index 1 on.
    process.start(python, QStringList({QStringLiteral("-c"), script}) + arguments);
    EXPECT_TRUE(process.waitForFinished(30000));
    // A Python exception gives a non-zero exit code, and its traceback then appears in the failure
    // message.
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

// Fields that need quoting, non-ASCII text and characters that must pass unchanged.
const Rows kAwkwardRows = {
    {"plain", "", " spaced ", "semi;colon"},
    {"quote\"inside", "\"", "\"\"", "'apostrophe'"},
    {"line\nbreak", "crlf\r\nbreak", "cr\ronly", "tab\tchar"},
    {QStringLiteral("Ünïcødé €"), QStringLiteral("emoji \U0001F600"), QStringLiteral("x§y")},
    {"single"},
    {"comma,separated", "%1", "\"starts", "ends\""},
};

} // namespace

TEST(ZrComposableCsv, ComposesQuotedFieldsSeparatedBySemicolonsWithLfPerRow)
{
    struct Case
    {
        const char *name;
        ZrComposableCsv csv;
        QString expected;
    };
    // Rows handed to a constructor lose their empty entries and an empty header writes no line,
    // whereas an empty row passed to add stays as a bare LF. Each quote inside a field is doubled
    // before the field is enclosed, so hi with a quote on either side is written with three quotes
    // on either side.
    const Case cases[] = {
        {"no rows", ZrComposableCsv(), ""},
        {"two rows", ZrComposableCsv(Rows {{"a", "b"}, {"d"}}), "\"a\";\"b\"\n\"d\"\n"},
        {"quotes doubled", ZrComposableCsv(Rows {{"\"hi\""}}), "\"\"\"hi\"\"\"\n"},
        {"empty field and CR LF kept", ZrComposableCsv(Rows {{"", "\r\n", "x;y"}}), "\"\";\"\r\n\";\"x;y\"\n"},
        {"empty header and empty rows left out", ZrComposableCsv(QStringList(), Rows {{}, {"x"}}), "\"x\"\n"},
        {"header first", ZrComposableCsv(QStringList {"h1", "h2"}, Rows {{"1", "2"}}), "\"h1\";\"h2\"\n\"1\";\"2\"\n"},
        {"header alone", ZrComposableCsv(QStringList {"h"}), "\"h\"\n"},
        {"header and rows object", ZrComposableCsv(ZrCsvHeaderAndRows({"h"}, {{}, {"r"}})), "\"h\"\n\"r\"\n"},
        {"added empty row kept", ZrComposableCsv().add({}), "\n"},
        {"add chains", ZrComposableCsv(Rows {{"a"}}).add({"b"}).add({"c", "d"}), "\"a\"\n\"b\"\n\"c\";\"d\"\n"},
        {"non-ASCII", ZrComposableCsv(Rows {{QStringLiteral("äß€\U0001F600")}}), QStringLiteral("\"äß€\U0001F600\"\n")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.csv.asString(), c.expected) << c.name;
}

// The composing cases above name no format and expect these same two characters, so text reads
// back with the default only while the two agree.
TEST(ZrCsvFormat, DefaultIsSemicolonAndDoubleQuote)
{
    const ZrCsvFormat format = ZrCsvFormat::Default();
    EXPECT_EQ(format.delimiter, QChar(';'));
    EXPECT_EQ(format.quoteCharacter, QChar('"'));
}

TEST(ZrParsableCsv, ReadsRecordsByTheQuotingAndLineBreakRules)
{
    const ZrCsvFormat standard = ZrCsvFormat::Default();
    struct Case
    {
        const char *name;
        QString text;
        Rows expected;
        ZrCsvFormat format;
    };
    // A quote opens a quoted field only as its first character, so after a space it is plain text.
    // Inside, a doubled quote stands for one, and a quote followed by other text stays in the
    // field without closing it: the stray quote case therefore runs over the semicolon and LF to
    // the end. LF LF, LF CR and CR LF each count as one break, but CR LF CR LF counts as two, with
    // a record of one empty field between them. The U+0000 case passes its length of 7 because the
    // text would otherwise end at the zero.
    const Case cases[] = {
        {"CR LF between records", "a;b\r\nd", {{"a", "b"}, {"d"}}, standard},
        {"line break at the end adds nothing", "a;b\r\nd\r\n", {{"a", "b"}, {"d"}}, standard},
        {"trailing delimiter gives an empty field", "a;b;", {{"a", "b", ""}}, standard},
        {"spaces stay", "a; b ", {{"a", " b "}}, standard},
        {"quoted delimiter, LF and doubled quote", "\"x;y\nz\"\"w\"", {{"x;y\nz\"w"}}, standard},
        {"two quotes are an empty field", "\"\"", {{""}}, standard},
        {"four quotes are one quote", "\"\"\"\"", {{"\""}}, standard},
        {"quote inside an unquoted field", "ab\"c", {{"ab\"c"}}, standard},
        {"quote after a space is ordinary", " \"a\"", {{" \"a\""}}, standard},
        {"stray quote keeps the field open", "\"a\"b;c\nd", {{"a\"b;c\nd"}}, standard},
        {"unclosed quote runs to the end", "\"abc", {{"abc"}}, standard},
        {"LF LF is one line break", "a\n\nb", {{"a"}, {"b"}}, standard},
        {"blank CR LF line is an empty field", "a\r\n\r\nb", {{"a"}, {""}, {"b"}}, standard},
        {"leading line break", "\nx", {{""}, {"x"}}, standard},
        {"byte-order mark skipped", QStringLiteral("\uFEFFa;b"), {{"a", "b"}}, standard},
        {"text ends at U+0000", QString::fromUtf8("a\0b;c\nd", 7), {{"a"}}, standard},
        {"quoted empty last field", "a;\"\"", {{"a", ""}}, standard},
        {"quoted empty last field and LF", "a;\"\"\n", {{"a", ""}}, standard},
        {"empty text", "", {}, standard},
        {"CR alone", "\r", {{""}}, standard},
        {"LF CR is one line break", "a\n\rb", {{"a"}, {"b"}}, standard},
        {"other delimiter and quote", "'a,b',c\n'it''s'", {{"a,b", "c"}, {"it's"}}, ZrCsvFormat(',', '\'')},
        {"double quote ordinary under another quote", "\"a\",b", {{"\"a\"", "b"}}, ZrCsvFormat(',', '\'')},
        {"LF as delimiter, CR still a break", "a\nb\rc", {{"a", "b"}, {"c"}}, ZrCsvFormat('\n', '"')},
        {"delimiter above U+00FF never matches", QStringLiteral("a;b☃c\nd"), {{QStringLiteral("a;b☃c")}, {"d"}},
         ZrCsvFormat(QChar(0x2603), '"')},
    };
    for (const Case &c : cases) {
        const Rows rows = ZrParsableCsv(c.text, c.format).parsed();
        EXPECT_EQ(rows, c.expected) << c.name << ": " << show(rows);
    }
}

// "§" is C2 A7 in UTF-8, "¤" C2 A4, "ä" C3 A4, "ç" C3 A7: each shares its last byte with another.
TEST(ZrParsableCsv, NonAsciiDelimiterAndQuoteMatchOnlyWholeCharacters)
{
    // These are code points, one UTF-16 unit each; the bytes named above arise only when the text
    // is encoded as UTF-8.
    const QChar section(0xA7);
    const QChar currency(0xA4);
    const QChar aUmlaut(0xE4);
    struct Case
    {
        QString text;
        Rows expected;
        ZrCsvFormat format;
    };
    // In the first case ç and § both end in byte A7. Matching that byte alone would also split
    // inside ç, while the expected result is the two fields façade and x. The later cases do the
    // same for quotes: with ä as the quote, äxääyä reads as xäy, because the doubled ä stands for
    // one.
    const Case cases[] = {
        {QStringLiteral("façade§x"), {{QStringLiteral("façade"), "x"}}, ZrCsvFormat(section, '"')},
        {QStringLiteral("bär¤x§y;z\r\nq¤"), {{QStringLiteral("bär"), QStringLiteral("x§y;z")}, {"q", ""}},
         ZrCsvFormat(currency, '"')},
        {QStringLiteral("x¤yäz"), {{QStringLiteral("x¤y"), "z"}}, ZrCsvFormat(aUmlaut, '"')},
        {QStringLiteral("äa§b\nçä§äxääyä"), {{QStringLiteral("a§b\nç"), QStringLiteral("xäy")}},
         ZrCsvFormat(section, aUmlaut)},
        {QStringLiteral("äaäb§c"), {{QStringLiteral("aäb§c")}}, ZrCsvFormat(section, aUmlaut)},
        {QStringLiteral("¤a¤¤bä¤äc\"d"), {{QStringLiteral("a¤bä"), QStringLiteral("c\"d")}}, ZrCsvFormat(aUmlaut, currency)},
        {QStringLiteral("¤ä¤"), {{QStringLiteral("ä")}}, ZrCsvFormat(section, currency)},
    };
    for (const Case &c : cases) {
        const Rows rows = ZrParsableCsv(c.text, c.format).parsed();
        EXPECT_EQ(rows, c.expected) << c.text.toStdString() << ": " << show(rows);
    }
}

TEST(ZrParsableCsv, HeaderKeepsOnlyRowsOfMatchingLength)
{
    struct Case
    {
        const char *name;
        ZrParsableCsv csv;
        QStringList header;
        Rows rows;
    };
    const ZrCsvFormat standard = ZrCsvFormat::Default();
    // The header sets the number of fields a row must have: with x;y, the rows 3 and 4;5;6 are
    // dropped without an error. Empty text on its own has no header at all, but an empty separate
    // header line counts as one empty name, so from 1, 2;3 and 4 only the single-field rows stay.
    // In the last case the texts contain %1 and %2, which would be altered if header and body were
    // joined by substituting placeholders.
    const Case cases[] = {
        {"short and long rows dropped", ZrParsableCsv("x;y\n1;2\n3\n4;5;6\n7;8", standard), {"x", "y"},
         {{"1", "2"}, {"7", "8"}}},
        {"empty text", ZrParsableCsv("", standard), {}, {}},
        {"one line", ZrParsableCsv("a;b", standard), {"a", "b"}, {}},
        {"header line joined by CR LF", ZrParsableCsv("a;b", "1;2\n3;4", standard), {"a", "b"},
         {{"1", "2"}, {"3", "4"}}},
        {"empty header line is one empty name", ZrParsableCsv("", "1\n2;3\n4", standard), {""}, {{"1"}, {"4"}}},
        {"placeholders not substituted", ZrParsableCsv("%1;%2", "%2;b", standard), {"%1", "%2"}, {{"%2", "b"}}},
    };
    for (const Case &c : cases) {
        const ZrCsvHeaderAndRows result = c.csv.parsedWithHeader();
        EXPECT_EQ(result.header(), c.header) << c.name;
        EXPECT_EQ(result.rows(), c.rows) << c.name << ": " << show(result.rows());
    }
}

TEST(ZrParsableCsv, OverlappingDelimiterAndQuoteThrow)
{
    struct Case
    {
        ZrCsvFormat format;
        QString offending;
    };
    // In the second case the two characters differ and parsing still throws: the double quote is
    // refused as a delimiter here even though the apostrophe is the quote. In the last case the
    // message names only the delimiter.
    const Case cases[] = {
        {ZrCsvFormat(';', ';'), ";"},
        {ZrCsvFormat('"', '\''), "\""},
        {ZrCsvFormat('"', '"'), "\""},
        // Both above U+00FF: both read as the same byte.
        {ZrCsvFormat(QChar(0x2603), QChar(0x2604)), QStringLiteral("☃")},
    };
    for (const Case &c : cases) {
        // Construction accepts the overlapping format; the exception comes only from parsed and
        // parsedWithHeader, so this line stays outside the try block.
        const ZrParsableCsv csv("a;b", c.format);
        const std::string expected = "There should be no overlap between the quote character, the set of possible "
                                     "delimiters and the set of whitespace characters. Offending characters: '"
                                     + c.offending.toStdString() + "'.";
        // Caught by hand because the message is compared as well; ADD_FAILURE reports the case
        // where nothing is thrown.
        try {
            csv.parsed();
            ADD_FAILURE() << "parsed did not throw for " << c.offending.toStdString();
        } catch (const std::runtime_error &error) {
            EXPECT_EQ(error.what(), expected);
        }
        EXPECT_THROW(csv.parsedWithHeader(), std::runtime_error);
        // The object still hands out its format after both calls have thrown.
        EXPECT_EQ(csv.format().delimiter, c.format.delimiter);
    }
}

TEST(ZrCsv, ComposedTextReadsBackUnchanged)
{
    const QString text = ZrComposableCsv(kAwkwardRows).asString();
    // The rows differ in length, so this needs parsed; parsedWithHeader would take the first row
    // as header and drop the rows that do not have four fields.
    EXPECT_EQ(ZrParsableCsv(text, ZrCsvFormat::Default()).parsed(), kAwkwardRows);
}

TEST(ZrCsv, PythonCsvReadsWhatWeCompose)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("composed.csv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ZrComposableCsv(kAwkwardRows).asString().toUtf8());
    // Closing flushes the buffered text; Python would otherwise open a file that may still be
    // incomplete.
    file.close();

    // newline='' stops Python from translating line breaks, so the CR, LF and CR LF inside fields
    // arrive unchanged. strict=True turns malformed quoting into an exception, which runPython
    // reports through the exit code.
    const QString script = QStringLiteral(
        "import csv, json, sys\n"
        "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
        "    json.dump(list(csv.reader(f, delimiter=';', quotechar='\"', strict=True)), sys.stdout)\n");
    const Rows rows = fromJson(runPython(script, {path}));
    EXPECT_EQ(rows, kAwkwardRows) << show(rows);
}

TEST(ZrCsv, WeReadWhatPythonCsvWrites)
{
    QTemporaryDir dir;
    const QString rowsPath = dir.filePath("rows.json");
    QFile rowsFile(rowsPath);
    ASSERT_TRUE(rowsFile.open(QIODevice::WriteOnly));
    rowsFile.write(toJson(kAwkwardRows));
    rowsFile.close();

    struct Case
    {
        // The delimiter, quote and line terminator are Python source text for a literal in single
        // quotes, so a tab is a backslash and a t, and an apostrophe needs a backslash before it.
        const char *delimiter;
        const char *quote; // as written in the Python literal
        // The real character for the parser, as the escaped form in quote can be two characters
        // long.
        char quoteCharacter;
        const char *quoting;
        const char *lineTerminator;
    };
    // Minimal quoting only with CR LF: Python then quotes fields holding a lone CR or LF too.
    const Case cases[] = {
        {";", "\"", '"', "QUOTE_MINIMAL", "\\r\\n"},
        {";", "\"", '"', "QUOTE_ALL", "\\n"},
        {"\\t", "\\'", '\'', "QUOTE_MINIMAL", "\\r\\n"},
        {",", "|", '|', "QUOTE_ALL", "\\r\\n"},
    };
    // The doubled backslashes of the table reach Python as single ones, and Python itself turns
    // them into tab, CR and LF.
    const QString script = QStringLiteral(
        "import csv, json, sys\n"
        "rows = json.load(open(sys.argv[1], encoding='utf-8'))\n"
        "with open(sys.argv[2], 'w', newline='', encoding='utf-8') as f:\n"
        "    csv.writer(f, delimiter='%1', quotechar='%2', quoting=csv.%3, lineterminator='%4').writerows(rows)\n");
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.delimiter) + " " + c.quote + " " + c.quoting + " " + c.lineTerminator);
        const QString csvPath = dir.filePath("written.csv");
        // Passing the four values in one arg call replaces all placeholders in a single pass. Each
        // case overwrites the same written.csv.
        runPython(script.arg(c.delimiter, c.quote, c.quoting, c.lineTerminator), {rowsPath, csvPath});
        QFile written(csvPath);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(written.readAll());
        // Turns the Python spelling of a tab into the tab itself; the other delimiters have no
        // escape and pass unchanged. Without this, at(0) below would give the backslash.
        const QString delimiter = QString::fromLatin1(c.delimiter).replace("\\t", "\t");
        const Rows rows = ZrParsableCsv(text, ZrCsvFormat(delimiter.at(0), QLatin1Char(c.quoteCharacter))).parsed();
        EXPECT_EQ(rows, kAwkwardRows) << show(rows);
    }
}
