/*
 * Covers two ways of reading INI files: ZrIniDocument parses a whole file into sections,
 * ReadIniFileValue looks up one value. The tests write bytes to a temporary file, read it back and
 * compare. The two differ on purpose in these expectations: the document keeps the last of several
 * equal keys and rejects a file with a malformed line, while the lookup returns the first match
 * and meets a bad line only if it has found nothing before it. The last test checks the document
 * against Python's configparser on generated text.
 */
#include "ZrIniDocument.h"
#include "ZrIniFileReader.h"

#include "ZrFileFormatsTestSupport.h"

#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextCodec>

using namespace ZrFileFormatsTest;

namespace {

// GoogleTest builds a new fixture for each test, so every test has its own folder and m_count
// starts at 0 again.
class ZrIniDocumentTest : public ::testing::Test
{
protected:
    // The counter gives each call its own name (test0.ini, test1.ini, ...), so files written
    // earlier in the same test stay intact.
    QString file(const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("test%1.ini").arg(m_count++));
        writeFile(path, bytes);
        return path;
    }

    // The syntax error's text, or empty when the file reads.
    static std::string readError(const QString &path)
    {
        try {
            ZrIniDocument document(path);
        } catch (const std::runtime_error &error) {
            // Parsing happens in the constructor, so building the document is enough to provoke
            // the error. Exceptions of other types pass through and fail the test.
            return error.what();
        }
        return std::string();
    }

    QTemporaryDir m_dir;
    int m_count = 0;
};

} // namespace

TEST_F(ZrIniDocumentTest, LinesGiveTheirValues)
{
    const struct Case
    {
        const char *line;
        const char *key;
        const char *value; // null: no value
    } cases[] = {
        {"key=value ; note", "key", "value "},
        {"key = value", "key", "value"},
        {"key=", "key", ""},
        {"key = a=b", "key", "a=b"},
        {"key=a;b", "key", "a"},
        {"\t key \t=\t value  ", "key", "value  "},
        {"my_key=1", "MY_KEY", "1"},
        {"1key=x", "1key", "x"},
        {"key= ; only a comment", "key", ""},
        {"  ; note", "note", nullptr},
        {"", "key", nullptr},
        {" \t ", "key", nullptr},
    };
    for (const Case &c : cases) {
        const ZrIniDocument document(file(QByteArray("[S]\n") + c.line + "\n"));
        // The file says [S] and the lookup says "s", so each row also relies on section names
        // ignoring case. A null pointer means no such key, whereas "key=" gives a pointer to an
        // empty string.
        const QString *value = document.value(u"s", QString::fromLatin1(c.key));
        if (!c.value) {
            EXPECT_EQ(value, nullptr) << c.line;
        } else {
            // This must be an ASSERT because the next line dereferences the pointer.
            ASSERT_NE(value, nullptr) << c.line;
            EXPECT_EQ(*value, QString::fromLatin1(c.value)) << c.line;
        }
    }
}

TEST_F(ZrIniDocumentTest, MalformedLinesNameTheirLine)
{
    // The last literal is split because a hex escape swallows every hex digit that follows, and
    // the "e" would be one.
    const char *bad[] = {"[two words]", "[]", "[ a]", "[a-b]", "[abc", "[A] x", "key.name=1", "key name=1",
                         "=1", "key", "#note", "Stra\xdf" "e=1"};
    for (const char *line : bad) {
        // Six blank or comment lines come first, so the bad line is number 7 only if skipped lines
        // are counted too.
        const QByteArray text = QByteArray("\n; c\n  \n;\n\n\t\n") + line + "\nkey=1\n";
        EXPECT_EQ(readError(file(text)), "syntax error in line: 7") << line;
    }
    EXPECT_EQ(readError(file("[two words]\n")), "syntax error in line: 1");
    EXPECT_EQ(readError(m_dir.filePath("missing.ini")),
              "opening file \"" + m_dir.filePath("missing.ini").toStdString() + "\" for readonly failed");
}

TEST_F(ZrIniDocumentTest, SectionsAndKeysFoldCase)
{
    // A key before the first header belongs to the section named "". [Empty] and [Last] hold no
    // keys and create no section, and [DIRECTORIES] and [A] join the sections already there.
    const ZrIniDocument document(file("top=0\n[Directories]\nDocuments=a\n[Empty]\n[DIRECTORIES]\ndocuments=b\n"
                                      "[a]\nx=1\n[A]\nX=2\n[Last]\n"));
    ASSERT_EQ(document.sections().size(), 3u); // "", Directories, a
    EXPECT_EQ(*document.value(u"", u"TOP"), "0");
    EXPECT_EQ(*document.value(u"directories", u"DOCUMENTS"), "b");
    EXPECT_EQ(document.sections().begin()->first, "");
    const auto directories = document.sections().find(QStringLiteral("DIRECTORIES"));
    // The merged entry keeps the spelling seen first, although its value is the last one, "b".
    EXPECT_EQ(directories->first, "Directories");
    EXPECT_EQ(directories->second.begin()->first, "Documents");
    EXPECT_EQ(*document.value(u"a", u"x"), "2");
    EXPECT_EQ(document.value(u"Empty", u"x"), nullptr);
    EXPECT_EQ(document.value(u"Directories", u"Missing"), nullptr);
    // The single lookup stops at the first match, so the same duplicate gives "a" here.
    EXPECT_EQ(ReadIniFileValue(file("[Directories]\nDocuments=a\n[DIRECTORIES]\ndocuments=b\n"), u"directories",
                               u"documents"),
              QStringLiteral("a"));
}

TEST_F(ZrIniDocumentTest, FirstValueIsReadBeforeAMalformedLine)
{
    const QString path = file("[S]\nkey=first\nthis is no ini line\nkey=second\n");
    EXPECT_EQ(ReadIniFileValue(path, u"s", u"KEY"), QStringLiteral("first"));
    EXPECT_THROW(ReadIniFileValue(path, u"s", u"other"), std::runtime_error);
    EXPECT_EQ(readError(path), "syntax error in line: 3");
    const QString empty = file("");
    EXPECT_TRUE(ZrIniDocument(empty).sections().empty());
    EXPECT_FALSE(ReadIniFileValue(empty, u"s", u"key").has_value());
}

TEST_F(ZrIniDocumentTest, DecodesWindows1252AndUnicodeMarks)
{
    // The euro sign tells Windows-1252 from Latin-1, which has no such character.
    const QString umlauts = QStringLiteral("Gr\u00e4\u00dfe \u20ac");
    const ZrIniDocument plain(file("[S]\r\nk=" + QTextCodec::codecForName("Windows-1252")->fromUnicode(umlauts) + "\r\n"));
    EXPECT_EQ(*plain.value(u"S", u"k"), umlauts);
    const ZrIniDocument utf8(file("\xef\xbb\xbf[S]\nk=" + umlauts.toUtf8() + "\n"));
    EXPECT_EQ(*utf8.value(u"S", u"k"), umlauts);
    // Without its mark the same UTF-8 text is read as Windows-1252.
    const ZrIniDocument unmarked(file("[S]\nk=" + umlauts.toUtf8() + "\n"));
    EXPECT_EQ(*unmarked.value(u"S", u"k"), QTextCodec::codecForName("Windows-1252")->toUnicode(umlauts.toUtf8()));
}

// Where the two grammars agree, a generated file reads as Python's configparser reads it.
TEST_F(ZrIniDocumentTest, GeneratedFileReadsLikeConfigparser)
{
    // The fixed seed produces the same file on each run, so a failure can be repeated.
    QRandomGenerator random(815);
    // configparser keeps sections apart by their exact name: the names differ in more than case.
    const QStringList sections{"Alpha", "beta", "Gamma_1"};
    // "Key" and "key" differ only in case and must end up as one entry.
    const QStringList keys{"Key", "key", "Other", "x_1", "Path"};
    QByteArray text;
    for (int i = 0; i < 300; ++i) {
        switch (random.bounded(6)) {
        case 0:
            text += "[" + sections.at(random.bounded(sections.size())).toLatin1() + "]\n";
            break;
        case 1:
            text += "; comment = [x]\n";
            break;
        case 2:
            text += "\n";
            break;
        default:
            // The loop index makes each value unique, as in "Key = v17=a b", so it shows which of
            // several duplicates won.
            text += keys.at(random.bounded(keys.size())).toLatin1() + (random.bounded(2) ? " = " : "=") + "v"
                    + QByteArray::number(i) + (random.bounded(2) ? "=a b" : "") + "\n";
        }
        // The first round's text is replaced by a header because configparser refuses keys that
        // stand before any section.
        if (i == 0)
            text = "[Alpha]\n";
    }
    const QString path = file(text);
    // strict=False lets sections and keys repeat with the later value winning, as in
    // ZrIniDocument, and lower-casing the keys imitates its case folding.
    const QJsonArray python = runPythonJson(QStringLiteral(R"(
import configparser, json, sys
parser = configparser.ConfigParser(interpolation=None, strict=False)
parser.optionxform = str.lower
parser.read(sys.argv[1], encoding='cp1252')
json.dump([{name.lower(): dict(parser.items(name)) for name in parser.sections()}], sys.stdout)
)"),
                                            QJsonArray(), {path});
    ASSERT_EQ(python.size(), 1);
    const QJsonObject expected = python.at(0).toObject();
    const ZrIniDocument document(path);
    const QJsonObject &folded = expected;
    // configparser lists sections without keys but the document doesn't, so the counts agree only
    // if every generated section holds a key.
    ASSERT_EQ(int(document.sections().size()), folded.size());
    for (const auto &section : document.sections()) {
        const QJsonObject pythonSection = folded.value(section.first.toLower()).toObject();
        EXPECT_EQ(int(section.second.size()), pythonSection.size()) << section.first.toStdString();
        for (const auto &entry : section.second)
            EXPECT_EQ(entry.second, pythonSection.value(entry.first.toLower()).toString())
                << section.first.toStdString() << "/" << entry.first.toStdString();
    }
}
