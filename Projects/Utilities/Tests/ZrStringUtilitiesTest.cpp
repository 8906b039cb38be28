/*
 * Exercises the string helpers of ZrStringUtilities through literal inputs and expected results,
 * often as tables whose rows print their input on failure. Covered are eliding, replacement within
 * a length budget, reversal, printf-like formatting, conversion between bytes and wide characters,
 * comparison, suffix test and search. The tests share no state, so their order does not matter.
 * The suffix test builds its wide inputs with the conversion that another test checks, so a broken
 * conversion can fail both.
 */
#include "ZrStringUtilities.h"

#include <gtest/gtest.h>

#include <QString>

#include <optional>
#include <string>

using namespace ZrStringUtilities;

TEST(ZrStringUtilities, ElideCutsToExactLengthWithFullStops)
{
    const QString ten = QStringLiteral("0123456789");
    // The three full stops count towards the limit: 8 leaves 5 characters plus "...", 4 leaves 1.
    // Below 3 only that many full stops remain, and a negative limit acts like 0. At 10 or more
    // the text fits and stays whole.
    struct Case
    {
        int max;
        const char *expected;
    } cases[] = {
        {8, "01234..."}, {10, "0123456789"}, {11, "0123456789"}, {4, "0..."},
        {3, "..."},      {2, ".."},          {1, "."},           {0, ""},
        {-5, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Elide(ten, c.max), QString::fromLatin1(c.expected)) << c.max;
    // An empty optional means no limit, which differs from a limit of 0.
    EXPECT_EQ(Elide(ten, std::optional<int>()), ten);
    EXPECT_EQ(Elide(ten, std::optional<int>(8)), QStringLiteral("01234..."));
    // Qt treats null and empty strings as equal, so this pins the emptiness of the result, not its
    // nullness.
    EXPECT_EQ(Elide(QString(), 0), QString());
}

TEST(ZrStringUtilities, ReplaceVariableKeepsWithinBudget)
{
    // The value is shortened first, then the whole text. With a limit of 9, "Hello NAME" has 6
    // fixed characters, which leaves 3 for the value: "World" becomes "...". With 5 even the fixed
    // part is too long, so "Hello " itself is cut to "He...". With 13 and two occurrences, the 5
    // fixed characters leave 8, so 4 for each value: "W...". An empty variable replaces nothing,
    // but the limit still applies.
    struct Case
    {
        const char *text;
        const char *variable;
        const char *value;
        std::optional<int> max;
        const char *expected;
    } cases[] = {
        {"Hello NAME", "NAME", "World", std::nullopt, "Hello World"},
        {"Hello NAME", "NAME", "World", 9, "Hello ..."},
        {"Hello NAME", "NAME", "World", 5, "He..."},
        {"Hello NAME", "NAME", "World", 11, "Hello World"},
        {"Hello NAME", "NAME", "World", 0, ""},
        {"Hello", "NAME", "World", 0, ""},
        {"Hello there", "NAME", "World", 8, "Hello..."},
        {"Hello there", "NAME", "World", std::nullopt, "Hello there"},
        {"A NAME B NAME", "NAME", "World", 13, "A W... B W..."},
        {"aaaa", "aa", "X", std::nullopt, "XX"},
        // Overlapping occurrences count: c = 3, room = (2 - (4 - 6)) / 3 = 1.
        {"aaaa", "aa", "XY", 2, ".."},
        {"aaaa", "aa", "X", 2, "XX"},
        {"case name", "NAME", "World", std::nullopt, "case name"},
        {"abc", "", "X", std::nullopt, "abc"},
        {"abc", "", "X", 2, ".."},
    };
    for (const Case &c : cases) {
        // An unlimited row shows up as -999 in the failure message, a number that no row uses as
        // its limit.
        EXPECT_EQ(ReplaceVariable(QString::fromLatin1(c.text), QString::fromLatin1(c.variable),
                                  QString::fromLatin1(c.value), c.max),
                  QString::fromLatin1(c.expected))
            << c.text << " / " << c.max.value_or(-999);
    }
}

TEST(ZrStringUtilities, ReverseKeepsSurrogatePairs)
{
    // The clef lies outside the 16-bit range and takes two UTF-16 units, so three characters give
    // a size of 4. Swapping unit by unit would put the low surrogate first, which is no valid
    // character.
    const QString clef = QString::fromUcs4(U"a\U0001D11Eb");
    const QString reversed = Reverse(clef);
    EXPECT_EQ(reversed, QString::fromUcs4(U"b\U0001D11Ea"));
    EXPECT_EQ(reversed.size(), 4);
    EXPECT_TRUE(reversed.at(1).isHighSurrogate());
    EXPECT_EQ(Reverse(QString()), QString());
}

TEST(ZrStringUtilities, FormatAStrFormatsAndReturnsEmptyForEmptyResult)
{
    EXPECT_EQ(FormatAStr("%s", ""), "");
    // The largest 64-bit value shows that %zu reads the full width of its argument.
    EXPECT_EQ(FormatAStr("%d-%s-%zu", -4, "x", size_t(18446744073709551615ULL)),
              "-4-x-18446744073709551615");
    const std::string big(5000, 'z');
    EXPECT_EQ(FormatAStr("[%s]", big.c_str()), "[" + big + "]");
    // 1023 characters and the terminator fill 1024 exactly, the case where an off-by-one would
    // drop the last character.
    const std::string exact(1023, 'q');
    EXPECT_EQ(FormatAStr("%s", exact.c_str()), exact);
}

TEST(ZrStringUtilities, FormatWStrFormatsBeyondTheStackBuffer)
{
    EXPECT_EQ(FormatWStr(L"%ls", L""), L"");
    EXPECT_EQ(FormatWStr(L"%d:%ls:%lc", 42, L"\u00e4\u20ac", wchar_t(0x20AC)), L"42:\u00e4\u20ac:\u20ac");
    // The lengths stand around 1024: 1023 still fits with its terminator, 1024 needs one place
    // more. 70000 is far beyond, so a single small enlargement would not be enough.
    struct Case
    {
        size_t length;
    } cases[] = {{1022}, {1023}, {1024}, {1025}, {70000}};
    for (const Case &c : cases) {
        const std::wstring text(c.length, L'\u00fc');
        EXPECT_EQ(FormatWStr(L"%ls", text.c_str()), text) << c.length;
    }
}

TEST(ZrStringUtilities, ConversionsTakeBytesAsLatin1)
{
    // Each byte becomes the character of the same number, 0xE4 to U+00E4, whatever the locale.
    EXPECT_EQ(ConvertMultiByteToWideChar(std::string("A\xE4")), std::wstring(L"A\u00e4"));
    EXPECT_EQ(ConvertMultiByteToWideChar("A\xE4\xFF"), std::wstring(L"A\u00e4\u00ff"));
    EXPECT_EQ(ConvertMultiByteToWideChar("ABCDE", 3u), L"ABC");
    // The string holds five characters, but the conversion ends at the embedded null, so "cd" is
    // lost.
    EXPECT_EQ(ConvertMultiByteToWideChar(std::string("ab\0cd", 5)), L"ab");
    EXPECT_EQ(ConvertMultiByteToWideChar(std::string()), L"");

    EXPECT_EQ(ConvertWideCharToMultiByte(std::wstring(L"A\u00e4")), "A\xE4");
    // One character above U+00FF empties the whole result; there is no partial text and no
    // substitute character.
    EXPECT_EQ(ConvertWideCharToMultiByte(L"Preis 5\u20ac"), "");
    EXPECT_EQ(ConvertWideCharToMultiByte(L"\U0001D11E"), "");
    EXPECT_EQ(ConvertWideCharToMultiByte(L"ABCDE", 2u), "AB");
    // The character beyond the count is not looked at.
    EXPECT_EQ(ConvertWideCharToMultiByte(L"AB\u20ac", 2u), "AB");
    // The euro sign stands behind the null and is not reached, so it does not empty the result as
    // it does above.
    EXPECT_EQ(ConvertWideCharToMultiByte(std::wstring(L"x\0\u20ac", 3)), "x");
    // One byte per character; UTF-8 would need 3 bytes here.
    EXPECT_EQ(ConvertWideCharToMultiByte(std::wstring(L"A\u00e4")).size(), 2u);
}

TEST(ZrStringUtilities, StringEqualsFoldsAsciiOnlyAndChecksLength)
{
    const std::wstring hello = L"Hello";
    EXPECT_TRUE(StringEquals(hello, std::wstring(L"hELLO"), false));
    EXPECT_FALSE(StringEquals(hello, std::wstring(L"hELLO"), true));
    EXPECT_FALSE(StringEquals(hello, std::wstring(L"Hello "), false));
    EXPECT_TRUE(StringEquals(hello, L"HELLO", false));
    EXPECT_TRUE(StringEquals(L"hello", hello, false));
    EXPECT_TRUE(StringEquals(L"Hello", L"Hello", true));
    // A mere prefix is not equal, so the lengths have to match as well.
    EXPECT_FALSE(StringEquals(L"Hello", L"Hell", false));
    // Only A-Z fold in the wide comparison; Qt folds all of Unicode.
    EXPECT_FALSE(StringEquals(L"\u00c4", L"\u00e4", false));
    EXPECT_TRUE(StringEquals(QStringLiteral("\u00c4x"), QStringLiteral("\u00e4X"), false));
    EXPECT_FALSE(StringEquals(QStringLiteral("\u00c4x"), QStringLiteral("\u00e4X"), true));
}

TEST(ZrStringUtilities, StringEndsWith)
{
    // Each row runs through the narrow and the wide overload with the same expectation. A suffix
    // longer than the text does not match, an empty one matches even an empty text, and the last
    // row shows that letters beyond ASCII are not folded.
    struct Case
    {
        const char *text;
        const char *suffix;
        bool caseSensitive;
        bool expected;
    } cases[] = {
        {"report.PDF", ".pdf", false, true}, {"report.PDF", ".pdf", true, false},
        {"report.pdf", ".pdf", true, true},  {"pdf", "x.pdf", false, false},
        {"abc", "", true, true},             {"", "", false, true},
        {"abc", "abc", true, true},          {"\xC4", "\xE4", false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(StringEndsWith(std::string_view(c.text), std::string_view(c.suffix), c.caseSensitive),
                  c.expected)
            << c.text << " " << c.suffix;
        // The conversion gives one wide character per byte, so the row means the same in both
        // forms.
        const std::wstring text = ConvertMultiByteToWideChar(c.text);
        const std::wstring suffix = ConvertMultiByteToWideChar(c.suffix);
        EXPECT_EQ(StringEndsWith(std::wstring_view(text), std::wstring_view(suffix), c.caseSensitive),
                  c.expected)
            << c.text << " " << c.suffix;
    }
}

TEST(ZrStringUtilities, WcsistrFindsFirstCaseInsensitiveOccurrence)
{
    // The result is a pointer into the searched text. The text is kept in a variable because two
    // equal literals need not share an address.
    const wchar_t *hello = L"Hello World";
    EXPECT_EQ(wcsistr(hello, L"WORLD"), hello + 6);
    EXPECT_EQ(wcsistr(hello, L"o"), hello + 4);
    EXPECT_EQ(wcsistr(hello, L"lo w"), hello + 3);
    const wchar_t *abc = L"abc";
    EXPECT_EQ(wcsistr(abc, L""), abc);
    EXPECT_EQ(wcsistr(L"ab", L"abc"), nullptr);
    EXPECT_EQ(wcsistr(L"", L"a"), nullptr);
    // The match at index 0 fails on its second character, and the search must go on at index 1,
    // not behind the characters already compared.
    const wchar_t *repeated = L"aaB";
    EXPECT_EQ(wcsistr(repeated, L"AB"), repeated + 1);
}
