#pragma once

#include "ZrUtilitiesExport.h"

#include <QString>

#include <cstdarg>
#include <optional>
#include <string>
#include <string_view>

// Helpers for Qt texts, standard wide strings and C strings. 8-bit text is taken byte for
// character (U+0000 to U+00FF); case-insensitive comparisons of the standard strings fold the
// ASCII letters only, whatever locale the process runs in. C-string arguments must not be null.
namespace ZrStringUtilities {

// The text, or its first maxLength - 3 characters followed by "..." (UTF-16 code units).
ZRUTILITIES_EXPORT QString Elide(const QString &text, int maxLength);
ZRUTILITIES_EXPORT QString Elide(const QString &text, const std::optional<int> &maxLength);

// Replaces every occurrence of the variable by the value; with a maximum length each value is
// shortened so that the fixed text keeps its room, and the result is elided to the maximum.
ZRUTILITIES_EXPORT QString ReplaceVariable(const QString &text, const QString &variable,
                                           const QString &value,
                                           const std::optional<int> &maxLength);

// The code points in reverse order; a surrogate pair stays one character.
ZRUTILITIES_EXPORT QString Reverse(const QString &text);

// printf-style formatting; an empty string when the result is empty or formatting fails.
ZRUTILITIES_EXPORT std::string FormatAStr(const char *format, va_list arguments)
    __attribute__((format(printf, 1, 0)));
ZRUTILITIES_EXPORT std::string FormatAStr(const char *format, ...)
    __attribute__((format(printf, 1, 2)));
ZRUTILITIES_EXPORT std::wstring FormatWStr(const wchar_t *format, va_list arguments);
ZRUTILITIES_EXPORT std::wstring FormatWStr(const wchar_t *format, ...);

// Conversions stop at the first zero; a character above U+00FF has no 8-bit form and makes
// the whole conversion to 8 bits fail (empty result).
ZRUTILITIES_EXPORT std::wstring ConvertMultiByteToWideChar(const std::string &text);
ZRUTILITIES_EXPORT std::wstring ConvertMultiByteToWideChar(const char *text);
ZRUTILITIES_EXPORT std::wstring ConvertMultiByteToWideChar(const char *text, unsigned int count);
ZRUTILITIES_EXPORT std::string ConvertWideCharToMultiByte(const std::wstring &text);
ZRUTILITIES_EXPORT std::string ConvertWideCharToMultiByte(const wchar_t *text);
ZRUTILITIES_EXPORT std::string ConvertWideCharToMultiByte(const wchar_t *text, unsigned int count);

// caseSensitive false folds A-Z onto a-z only (QString: full Unicode case folding).
ZRUTILITIES_EXPORT bool StringEquals(const std::wstring &a, const std::wstring &b, bool caseSensitive);
ZRUTILITIES_EXPORT bool StringEquals(const std::wstring &a, const wchar_t *b, bool caseSensitive);
ZRUTILITIES_EXPORT bool StringEquals(const wchar_t *a, const std::wstring &b, bool caseSensitive);
ZRUTILITIES_EXPORT bool StringEquals(const wchar_t *a, const wchar_t *b, bool caseSensitive);
ZRUTILITIES_EXPORT bool StringEquals(const QString &a, const QString &b, bool caseSensitive);

ZRUTILITIES_EXPORT bool StringEndsWith(const std::string_view &text, const std::string_view &suffix,
                                       bool caseSensitive);
ZRUTILITIES_EXPORT bool StringEndsWith(const std::wstring_view &text,
                                       const std::wstring_view &suffix, bool caseSensitive);

// The first case-insensitive occurrence of sought in text, the text itself for an empty
// sought string, or null.
ZRUTILITIES_EXPORT const wchar_t *wcsistr(const wchar_t *text, const wchar_t *sought);

} // namespace ZrStringUtilities
