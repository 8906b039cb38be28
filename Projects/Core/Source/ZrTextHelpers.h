#pragma once

#include "ZrCoreExport.h"

#include <QString>

// Free text functions of the framework.

// The path with a directory separator at its end (the native one when it has to be added);
// an empty path stays empty.
ZRCORE_EXPORT QString EnsureDirSeparator(const QString &path);
// The text as an HTML paragraph with preformatted white space and umlauts as entities.
ZRCORE_EXPORT QString EscapeHtml(const QString &text);
// "hh:mm:ss", or "hh:mm" when seconds is negative; negative arguments count as 0.
ZRCORE_EXPORT QString FormatTimeSpan(int hours, int minutes, int seconds);
ZRCORE_EXPORT QString NativeNewline();
// With a null buffer or a size of 0 or less returns the buffer size the text needs and writes
// nothing; otherwise writes the local 8-bit text, cut by whole characters to at most size - 1
// bytes, with a NUL and returns 0.
ZRCORE_EXPORT int QStringToLocal8Bit(const QString &text, char *buffer, int size);
// The local 8-bit text, shortened by whole characters to at most maxBytes bytes.
ZRCORE_EXPORT QByteArray ToLocal8BitBounded(const QString &text, int maxBytes);
// Every character above U+0080 becomes the replacement.
ZRCORE_EXPORT QString ReplaceToUsAscii(const QString &text, const QString &replacement);
// German umlauts and sharp s as HTML entities; nothing else changes.
ZRCORE_EXPORT QString ReplaceUmlauts(const QString &text);
// Umlauts as two letters ("ae", "Oe", ...) and '&' as "&amp;"; sharp s stays.
ZRCORE_EXPORT QString ReplaceUmlautsToText(const QString &text);
// The quotes, backquotes or brackets around a text removed.
ZRCORE_EXPORT QString StrDequote(const QString &text);
// SQL and C comments ("--", "//", "/* */") removed outside quotes; a line comment takes its
// line break with it.
ZRCORE_EXPORT QString StripComments(const QString &text);

// In-place helpers on NUL-terminated 8-bit buffers; the trims know only the space character.
ZRCORE_EXPORT char *StrAllTrim(char *buffer);
ZRCORE_EXPORT char *StrLTrim(char *buffer);
ZRCORE_EXPORT char *StrTrim(char *buffer);
// Cuts the text at its last '\n', then at its last '\r'.
ZRCORE_EXPORT void StrDelEol(char *buffer);
