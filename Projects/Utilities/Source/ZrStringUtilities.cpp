/*
 * Shortens, fills in, reverses, formats, converts, compares and searches text. The formatters and
 * the conversions to narrow text report failure as an empty string, which a caller cannot tell
 * from an empty result. Conversions between narrow and wide text treat bytes as Latin-1 and stop
 * at the first zero character. Ignoring case covers just the letters A to Z for standard strings
 * and C strings, while the QString comparison leaves it to Qt.
 */
#include "ZrStringUtilities.h"

#include <boost/container/small_vector.hpp>

#include <QVector>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>

namespace {

// Results up to this many characters are formatted without a heap allocation.
constexpr size_t StackCharacters = 1024;

// Changes A to Z alone, whatever the locale; an accented capital stays as it is and so differs
// from its small form.
template <typename Char>
Char foldAscii(Char c)
{
    return (c >= Char('A') && c <= Char('Z')) ? Char(c - Char('A') + Char('a')) : c;
}

template <typename Char>
Char upperAscii(Char c)
{
    return (c >= Char('a') && c <= Char('z')) ? Char(c - Char('a') + Char('A')) : c;
}

// Length-limited C-string comparison: stops at a zero character common to both.
template <typename Char>
bool equalLimited(const Char *a, const Char *b, size_t count, bool caseSensitive)
{
    for (size_t i = 0; i < count; ++i) {
        const Char x = caseSensitive ? a[i] : foldAscii(a[i]);
        const Char y = caseSensitive ? b[i] : foldAscii(b[i]);
        if (x != y)
            return false;
        // Characters after a common zero are not compared, so "ab\0x" and "ab\0y" count as equal.
        if (x == Char(0))
            return true;
    }
    return true;
}

// Both strings must end in a zero. The loop cannot run past the shorter one, because its zero
// either differs from the other character or ends both.
bool equalCStrings(const wchar_t *a, const wchar_t *b, bool caseSensitive)
{
    for (;; ++a, ++b) {
        const wchar_t x = caseSensitive ? *a : foldAscii(*a);
        const wchar_t y = caseSensitive ? *b : foldAscii(*b);
        if (x != y)
            return false;
        if (x == L'\0')
            return true;
    }
}

template <typename Char>
bool endsWith(std::basic_string_view<Char> text, std::basic_string_view<Char> suffix,
              bool caseSensitive)
{
    // Needed before the subtraction below, which would wrap around for a longer suffix. With 8
    // characters of text and a suffix of 4, the comparison starts at index 4; an empty suffix
    // matches any text.
    if (suffix.size() > text.size())
        return false;
    return equalLimited(text.data() + (text.size() - suffix.size()), suffix.data(), suffix.size(),
                        caseSensitive);
}

// Looks at no more than count characters, so the text needs no terminator within that range:
// "ab\0c" with count 4 gives 2, "abcd" gives 4.
size_t boundedLength(const char *text, size_t count)
{
    const void *zero = std::memchr(text, '\0', count);
    return zero ? static_cast<size_t>(static_cast<const char *>(zero) - text) : count;
}

size_t boundedLength(const wchar_t *text, size_t count)
{
    const wchar_t *zero = std::wmemchr(text, L'\0', count);
    return zero ? static_cast<size_t>(zero - text) : count;
}

// 8-bit text is Latin-1: each byte is the character of the same number.
std::wstring toWide(const char *text, size_t count)
{
    const size_t length = boundedLength(text, count);
    std::wstring result(length, L'\0');
    // Without the step through unsigned char, a byte such as 0xE9 would be sign-extended where
    // char is signed.
    for (size_t i = 0; i < length; ++i)
        result[i] = static_cast<wchar_t>(static_cast<unsigned char>(text[i]));
    return result;
}

std::string toNarrow(const wchar_t *text, size_t count)
{
    const size_t length = boundedLength(text, count);
    std::string result(length, '\0');
    for (size_t i = 0; i < length; ++i) {
        const auto c = static_cast<uint32_t>(text[i]);
        // One character outside Latin-1 discards the whole result instead of being replaced. The
        // unsigned type also sends negative wchar_t values here.
        if (c > 0xFF)
            return {};
        result[i] = static_cast<char>(c);
    }
    return result;
}

// Formats wide text through a growing memory stream, which reports the length that
// vswprintf cannot measure.
std::wstring formatWideOnHeap(const wchar_t *format, va_list arguments)
{
    wchar_t *buffer = nullptr;
    size_t size = 0;
    FILE *stream = open_wmemstream(&buffer, &size);
    if (!stream)
        return {};
    const int count = std::vfwprintf(stream, format, arguments);
    // The buffer pointer and size are final only after the stream is closed, so they are read
    // after this and the buffer, which the caller must free, gets its owner next.
    const bool closed = std::fclose(stream) == 0;
    std::unique_ptr<wchar_t, decltype(&std::free)> owner(buffer, &std::free);
    if (count <= 0 || !closed || !buffer || size != static_cast<size_t>(count))
        return {};
    return std::wstring(buffer, size);
}

} // namespace

namespace ZrStringUtilities {

// The dots count towards maxLength: "abcdefgh" with 5 becomes "ab...", and with 2 just "..".
// Lengths are UTF-16 units, so a cut can split a surrogate pair.
QString Elide(const QString &text, int maxLength)
{
    if (maxLength <= 0)
        return QString();
    if (maxLength >= text.size())
        return text;
    const QString dots = QStringLiteral("...");
    if (maxLength < dots.size())
        return dots.left(maxLength);
    return text.left(maxLength - dots.size()) + dots;
}

QString Elide(const QString &text, const std::optional<int> &maxLength)
{
    return maxLength ? Elide(text, *maxLength) : text;
}

// With a limit, the value is shortened before the surrounding text is. For "Hi $n!", variable
// "$n", value "Alexander" and a limit of 8, the fixed text takes 4, which leaves room for 4, and
// the result is "Hi A...!".
QString ReplaceVariable(const QString &text, const QString &variable, const QString &value,
                        const std::optional<int> &maxLength)
{
    // An empty variable occurs nowhere; Qt would insert the value between all characters.
    if (!maxLength) {
        if (variable.isEmpty())
            return text;
        QString result = text;
        return result.replace(variable, value, Qt::CaseSensitive);
    }
    const int max = *maxLength;
    if (max <= 0)
        return QString();
    // count() includes overlapping matches while replace() does not: "aa" is counted twice in
    // "aaa" but replaced once. The room computed from it is then an estimate.
    const int64_t occurrences = variable.isEmpty() ? 0 : text.count(variable, Qt::CaseSensitive);
    if (occurrences == 0)
        return Elide(text, max);
    // 64-bit: overlapping occurrences times the variable's length can exceed int.
    const int64_t fixedLength = int64_t(text.size()) - occurrences * variable.size();
    // Shares the free space evenly and rounds down, so 7 free characters for two occurrences give
    // 3 each.
    const int64_t room = (int64_t(max) - fixedLength) / occurrences;
    const QString shortValue = room <= 0 ? QString() : Elide(value, int(std::min<int64_t>(room, max)));
    QString result = text;
    // Still needs a cut when the fixed text alone is too long: "abcdef$n" with a limit of 5 drops
    // the value and ends as "ab...".
    return Elide(result.replace(variable, shortValue, Qt::CaseSensitive), max);
}

QString Reverse(const QString &text)
{
    // Reversing whole code points keeps surrogate pairs intact. Combining marks are moved on their
    // own and end up before their base character.
    QVector<uint> codePoints = text.toUcs4();
    std::reverse(codePoints.begin(), codePoints.end());
    return QString::fromUcs4(codePoints.constData(), codePoints.size());
}

// Formats twice, first to measure and then to write. The measuring pass uses up its argument list,
// hence the copy; the caller's list is used up by the second pass.
std::string FormatAStr(const char *format, va_list arguments)
{
    va_list counting;
    va_copy(counting, arguments);
    const int count = std::vsnprintf(nullptr, 0, format, counting);
    va_end(counting);
    if (count <= 0)
        return {};
    // One more than the count for the terminator: 1234 through "%d" measures 4 and needs 5.
    boost::container::small_vector<char, StackCharacters> buffer(static_cast<size_t>(count) + 1);
    const int written = std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
    if (written != count)
        return {};
    return std::string(buffer.data(), static_cast<size_t>(count));
}

std::string FormatAStr(const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::string result = FormatAStr(format, arguments);
    va_end(arguments);
    return result;
}

std::wstring FormatWStr(const wchar_t *format, va_list arguments)
{
    // vswprintf reports -1 both for a short buffer and for a failure, so only the first try
    // on the stack uses it.
    wchar_t buffer[StackCharacters];
    va_list first;
    // The copy keeps the original list unread for the second attempt on the heap. A real
    // formatting error fails there again and comes back empty.
    va_copy(first, arguments);
    const int count = std::vswprintf(buffer, StackCharacters, format, first);
    va_end(first);
    if (count >= 0)
        return std::wstring(buffer, static_cast<size_t>(count));
    return formatWideOnHeap(format, arguments);
}

std::wstring FormatWStr(const wchar_t *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::wstring result = FormatWStr(format, arguments);
    va_end(arguments);
    return result;
}

std::wstring ConvertMultiByteToWideChar(const std::string &text)
{
    return toWide(text.data(), text.size());
}

std::wstring ConvertMultiByteToWideChar(const char *text)
{
    return toWide(text, std::strlen(text));
}

// Here count is an upper bound, not an exact length: conversion ends earlier at a zero character.
std::wstring ConvertMultiByteToWideChar(const char *text, unsigned int count)
{
    return toWide(text, count);
}

std::string ConvertWideCharToMultiByte(const std::wstring &text)
{
    return toNarrow(text.data(), text.size());
}

std::string ConvertWideCharToMultiByte(const wchar_t *text)
{
    return toNarrow(text, std::wcslen(text));
}

std::string ConvertWideCharToMultiByte(const wchar_t *text, unsigned int count)
{
    return toNarrow(text, count);
}

// The size check makes strings of different length unequal even when they match up to an embedded
// zero. The overloads taking a pointer have no such check: there L"ab\0c" held in a wstring of 4
// equals L"ab".
bool StringEquals(const std::wstring &a, const std::wstring &b, bool caseSensitive)
{
    if (a.size() != b.size())
        return false;
    return equalCStrings(a.c_str(), b.c_str(), caseSensitive);
}

bool StringEquals(const std::wstring &a, const wchar_t *b, bool caseSensitive)
{
    return equalCStrings(a.c_str(), b, caseSensitive);
}

bool StringEquals(const wchar_t *a, const std::wstring &b, bool caseSensitive)
{
    return equalCStrings(a, b.c_str(), caseSensitive);
}

bool StringEquals(const wchar_t *a, const wchar_t *b, bool caseSensitive)
{
    return equalCStrings(a, b, caseSensitive);
}

bool StringEquals(const QString &a, const QString &b, bool caseSensitive)
{
    return QString::compare(a, b, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}

bool StringEndsWith(const std::string_view &text, const std::string_view &suffix, bool caseSensitive)
{
    return endsWith(text, suffix, caseSensitive);
}

bool StringEndsWith(const std::wstring_view &text, const std::wstring_view &suffix, bool caseSensitive)
{
    return endsWith(text, suffix, caseSensitive);
}

// Returns a pointer into text at the first match, or null. An empty sought string matches at the
// start, even in empty text.
const wchar_t *wcsistr(const wchar_t *text, const wchar_t *sought)
{
    if (*sought == L'\0')
        return text;
    const wchar_t lower = foldAscii(*sought);
    const wchar_t upper = upperAscii(*sought);
    for (const wchar_t *candidate = text; *candidate != L'\0'; ++candidate) {
        if (*candidate != lower && *candidate != upper)
            continue;
        const wchar_t *t = candidate + 1;
        const wchar_t *s = sought + 1;
        // Stops at a mismatch or at the end of either string; only reaching the end of sought is a
        // match. For "AB" in "aab", the candidate at index 0 fails on its second character and the
        // one at index 1 is returned.
        while (*s != L'\0' && *t != L'\0' && foldAscii(*t) == foldAscii(*s)) {
            ++t;
            ++s;
        }
        if (*s == L'\0')
            return candidate;
    }
    return nullptr;
}

} // namespace ZrStringUtilities
