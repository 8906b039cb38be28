/*
 * Pins the free text helper functions with tables of inputs and expected outputs, from time
 * formatting and comment stripping to cutting text to a byte limit. Helpers that work on char
 * buffers change the text in place, so they run on local copies. The tests share no state, except
 * that the last one swaps the process-wide locale codec and puts it back.
 */
#include "ZrTextHelpers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTextCodec>

#include <cstring>

namespace {

QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

// Minutes and seconds may exceed 59 and carry over: 1 hour and 75 minutes give 02:15. Negative
// seconds also drop the seconds field, so -1 gives "00:00" while 0 gives a trailing ":00". Hours
// grow beyond two digits without wrapping into days.
TEST(ZrTextHelpers, FormatTimeSpanCountsNegativeArgumentsAsZero)
{
    struct Case
    {
        int hours, minutes, seconds;
        const char *expected;
    } cases[] = {
        {1, 75, 5, "02:15:05"},   {0, 0, -1, "00:00"},     {-1, -1, 59, "00:00:59"},
        {100, 0, 0, "100:00:00"}, {0, 0, 3599, "00:59:59"}, {0, 90, -5, "01:30"},
        {1000000, 0, 0, "1000000:00:00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatTimeSpan(c.hours, c.minutes, c.seconds), QLatin1String(c.expected))
            << c.hours << " " << c.minutes << " " << c.seconds;
}

// The first and last character must belong together: brackets count in opening order, so "]x["
// stays, and a single quote character is not a pair with itself. Doubled quotes inside the text
// are left alone.
TEST(ZrTextHelpers, StrDequoteRemovesOneMatchingPair)
{
    struct Case
    {
        const char *text;
        const char *expected;
    } cases[] = {
        {"[x]", "x"},     {"'a\"", "'a\""}, {"\"", "\""},   {"\"\"", ""},  {"`cmd`", "cmd"},
        {"'it''s'", "it''s"}, {"]x[", "]x["}, {"", ""},    {"ab", "ab"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StrDequote(QLatin1String(c.text)), QLatin1String(c.expected)) << c.text;
}

TEST(ZrTextHelpers, StripCommentsKeepsQuotedTextAndDropsCommentsWithTheirLineBreak)
{
    struct Case
    {
        const char *text;
        const char *expected;
    } cases[] = {
        {"a -- note\nb", "a b"},
        {"x = 5-3", "x = 5-3"},
        {"a/", "a/"},
        {"a-", "a-"},
        {"'--' /* c */ \"/*\"", "'--'  \"/*\""},
        {"a/*/b", "ab"},
        {"a/**/b", "ab"},
        {"a // c\r\nb", "a b"},
        {"a // c\n\rb", "a b"},
        {"a // c\n\nb", "a \nb"},
        {"a -- c\rb", "a b"},
        {"a/-b", "a/-b"},
        {"-'--'", "-'--'"},
        {"x /* open", "x "},
        {"it''s -- gone", "it''s "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StripComments(QLatin1String(c.text)), QLatin1String(c.expected)) << c.text;
}

TEST(ZrTextHelpers, UmlautReplacements)
{
    // The two functions differ on purpose in what they touch: the first leaves ß and escapes the
    // ampersand, the second turns ß into an entity and leaves the ampersand.
    EXPECT_EQ(ReplaceUmlautsToText(u8("Größe & Maß")), u8("Groeße &amp; Maß"));
    EXPECT_EQ(ReplaceUmlautsToText(u8("ÄÖÜäöü")), QLatin1String("AeOeUeaeoeue"));
    EXPECT_EQ(ReplaceUmlauts(u8("Größe & Maß Ü")), QLatin1String("Gr&ouml;&szlig;e & Ma&szlig; &Uuml;"));
    EXPECT_EQ(ReplaceUmlauts(u8("ÄäÖ")), QLatin1String("&Auml;&auml;&Ouml;"));
}

TEST(ZrTextHelpers, ReplaceToUsAsciiReplacesCharactersAbove128)
{
    // 0x80 is exactly 128 and stays. The four marks stand for 0x81, é, € and the emoji, whose two
    // UTF-16 units are replaced as one character.
    const QString text = QStringLiteral("a") + QChar(0x80) + QChar(0x81) + u8("é€😀") + "z";
    EXPECT_EQ(ReplaceToUsAscii(text, QStringLiteral("?")),
              QStringLiteral("a") + QChar(0x80) + QStringLiteral("????z"));
    EXPECT_EQ(ReplaceToUsAscii(u8("Maß"), QString()), QLatin1String("Ma"));
}

TEST(ZrTextHelpers, EscapeHtmlMakesAPreformattedParagraphWithUmlautEntities)
{
    // Preformatted white space: blanks become non-breaking spaces, line breaks <br>.
    const QChar nbsp(0x00A0);
    EXPECT_EQ(EscapeHtml(u8("a <b>  ä\nÖ&")),
              QStringLiteral("<p>a") + nbsp + QStringLiteral("&lt;b&gt;") + nbsp + nbsp
                  + QStringLiteral("&auml;<br>\n&Ouml;&amp;</p>"));
}

TEST(ZrTextHelpers, EnsureDirSeparatorAppendsOnlyWhenMissing)
{
    const QString native = QDir::toNativeSeparators(QStringLiteral("/"));
    // An empty path stays empty, since a separator alone would name the root directory.
    EXPECT_EQ(EnsureDirSeparator(QString()), QString());
    EXPECT_EQ(EnsureDirSeparator(QStringLiteral("C:/data/")), QStringLiteral("C:/data/"));
    EXPECT_EQ(EnsureDirSeparator(QStringLiteral("C:\\data\\")), QStringLiteral("C:\\data\\"));
    // The native separator is added even where the path itself uses the other kind.
    EXPECT_EQ(EnsureDirSeparator(QStringLiteral("C:/data")), QStringLiteral("C:/data") + native);
    EXPECT_EQ(NativeNewline(), QStringLiteral("\r\n"));
}

TEST(ZrTextHelpers, QStringToLocal8BitReportsTheSizeAndCutsToTheBuffer)
{
    char buffer[4] = {'x', 'x', 'x', 'x'};
    // Returns 0 once text was written: three characters and the terminator fill the four bytes.
    // With a null buffer or size 0 nothing is written and the needed size comes back, 6 + 1 = 7
    // here.
    EXPECT_EQ(QStringToLocal8Bit(QStringLiteral("abcdef"), buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(QStringToLocal8Bit(QStringLiteral("abcdef"), nullptr, 10), 7);
    EXPECT_EQ(QStringToLocal8Bit(QStringLiteral("abcdef"), buffer, 0), 7);
    EXPECT_STREQ(buffer, "abc");

    // The reported size always holds the whole local text.
    const QString umlauts = u8("äöü");
    const int needed = QStringToLocal8Bit(umlauts, nullptr, 0);
    EXPECT_GE(needed, umlauts.toLocal8Bit().size() + 1);
    QByteArray big(needed, 'x');
    EXPECT_EQ(QStringToLocal8Bit(umlauts, big.data(), needed), 0);
    EXPECT_EQ(QString::fromLocal8Bit(big.constData()), umlauts);

    // A short buffer ends before a character that does not fit whole.
    if (umlauts.toLocal8Bit().size() == 6) {
        char cut[4] = {'x', 'x', 'x', 'x'};
        EXPECT_EQ(QStringToLocal8Bit(umlauts, cut, sizeof cut), 0);
        EXPECT_EQ(QString::fromLocal8Bit(cut), u8("ä"));
        EXPECT_EQ(QStringToLocal8Bit(umlauts, cut, 2), 0);
        EXPECT_STREQ(cut, "");
    }
}

TEST(ZrTextHelpers, BufferTrimsAndLineEnds)
{
    // The trims remove blanks but no tabs; StrTrim works on the end, StrLTrim on the start.
    struct Case
    {
        const char *text;
        char *(*function)(char *);
        const char *expected;
    } cases[] = {
        {"  a b  ", StrTrim, "  a b"},  {"  a b  ", StrLTrim, "a b  "},
        {"  a b  ", StrAllTrim, "a b"}, {"\t a \t", StrAllTrim, "\t a \t"},
        {"    ", StrAllTrim, ""},       {"", StrAllTrim, ""},
    };
    for (const Case &c : cases) {
        char buffer[32];
        std::strcpy(buffer, c.text);
        // The same pointer has to come back, so trimming the start must move the text down and not
        // return an advanced pointer.
        EXPECT_EQ(c.function(buffer), buffer);
        EXPECT_STREQ(buffer, c.expected) << "'" << c.text << "'";
    }
    EXPECT_EQ(StrTrim(nullptr), nullptr);

    struct EolCase
    {
        const char *text;
        // The text ends at the first CR or LF, wherever it stands: "a\rb\n" leaves "a".
        const char *expected;
    } eolCases[] = {{"abc\r\n", "abc"}, {"a\nb", "a"}, {"abc", "abc"}, {"a\rb\n", "a"}};
    for (const EolCase &c : eolCases) {
        char buffer[16];
        std::strcpy(buffer, c.text);
        StrDelEol(buffer);
        EXPECT_STREQ(buffer, c.expected);
    }
}

TEST(ZrTextHelpers, ToLocal8BitBoundedShortensByWholeCharacters)
{
    QTextCodec *previous = QTextCodec::codecForLocale();
    // A fixed codec makes the byte counts below hold on every machine. It applies to the whole
    // process, so keep to EXPECT checks here: an ASSERT would return before the codec is restored.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    const QString a253 = QString(253, QLatin1Char('a'));
    const QString clef = QStringLiteral("\U0001D11E"); // four bytes, two UTF-16 units
    struct Case
    {
        const char *name;
        QString text;
        int maxBytes;
        QString kept;
    };
    // Worked at the bound of 254: 253 + 2 bytes for é make 255, so é goes as a whole; 251 + 4 for
    // the clef make 255 too, while 250 + 4 just fit and the z is dropped.
    const Case cases[] = {
        {"fits", QStringLiteral("abc"), 254, QStringLiteral("abc")},
        {"exactly the bound", a253 + QLatin1Char('b'), 254, a253 + QLatin1Char('b')},
        {"300 ASCII characters", QString(300, QLatin1Char('x')), 254, QString(254, QLatin1Char('x'))},
        {"two-byte character across the bound", a253 + QStringLiteral("\u00e9"), 254, a253},
        {"two-byte character inside the bound", QString(252, QLatin1Char('a')) + QStringLiteral("\u00e9z"), 254,
         QString(252, QLatin1Char('a')) + QStringLiteral("\u00e9")},
        {"surrogate pair across the bound", QString(251, QLatin1Char('a')) + clef, 254, QString(251, QLatin1Char('a'))},
        {"surrogate pair inside the bound", QString(250, QLatin1Char('a')) + clef + QLatin1Char('z'), 254,
         QString(250, QLatin1Char('a')) + clef},
        {"nothing fits", QStringLiteral("\u00e9"), 1, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bounded = ToLocal8BitBounded(c.text, c.maxBytes);
        EXPECT_LE(bounded.size(), c.maxBytes);
        EXPECT_EQ(QString::fromUtf8(bounded), c.kept);
    }
    QTextCodec::setCodecForLocale(previous);
}
