/*
 * Stand-alone text functions that keep no state between calls. Those that return a QString or
 * QByteArray build a new value, while the char pointer functions change the caller's buffer in
 * place. A few build on others: EscapeHtml ends with ReplaceUmlauts, QStringToLocal8Bit leaves its
 * cutting to ToLocal8BitBounded, and StrAllTrim chains the two one-sided trims. StripComments is
 * the most involved one, a state machine that reads the text once, character by character.
 */
#include "ZrTextHelpers.h"

#include <QDir>
#include <QTextDocument>

#include <algorithm>
#include <cstring>

QString EnsureDirSeparator(const QString &path)
{
    // Either separator counts as present on any platform, so a path ending in '/' does not get a
    // second, native one.
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))
        return path;
    return path + QDir::toNativeSeparators(QStringLiteral("/"));
}

QString EscapeHtml(const QString &text)
{
    // The order matters: convertFromPlainText turns '&' into "&amp;", so entities inserted before
    // it would come out as "&amp;auml;".
    return ReplaceUmlauts(Qt::convertFromPlainText(text, Qt::WhiteSpacePre));
}

QString FormatTimeSpan(int hours, int minutes, int seconds)
{
    // 64 bits: a large hour count must not overflow.
    const qint64 total = std::max(seconds, 0) + qint64(std::max(minutes, 0)) * 60
        + qint64(std::max(hours, 0)) * 3600;
    // The total is split anew, so excess minutes carry over: 1 h, 75 min, 30 s is 8130 s and gives
    // h = 2, m = 135 - 120 = 15, s = 30, thus "02:15:30". The width of 2 is a minimum; 100 hours
    // print three digits.
    const qint64 h = total / 3600;
    const qint64 m = total / 60 - h * 60;
    const qint64 s = total % 60;
    const QChar zero(QLatin1Char('0'));
    // Tests the argument itself, because the total already counts a negative value as 0.
    if (seconds < 0)
        return QStringLiteral("%1:%2").arg(h, 2, 10, zero).arg(m, 2, 10, zero);
    return QStringLiteral("%1:%2:%3").arg(h, 2, 10, zero).arg(m, 2, 10, zero).arg(s, 2, 10, zero);
}

QString NativeNewline()
{
    // A fixed CR LF pair, whatever platform the code runs on.
    return QStringLiteral("\r\n");
}

int QStringToLocal8Bit(const QString &text, char *buffer, int size)
{
    const QByteArray local = text.toLocal8Bit();
    if (!buffer || size <= 0) {
        // A multi-byte local code page needs more bytes than characters.
        return std::max(text.size(), local.size()) + 1;
    }
    // Cut by whole characters: a host never gets half of a multi-byte sequence.
    const QByteArray fitting = local.size() < size ? local : ToLocal8BitBounded(text, size - 1);
    // At most size - 1 in both cases, which leaves room for the NUL. With size 1 nothing is copied
    // and the buffer becomes an empty string.
    const int count = fitting.size();
    std::memcpy(buffer, fitting.constData(), size_t(count));
    buffer[count] = '\0';
    return 0;
}

QByteArray ToLocal8BitBounded(const QString &text, int maxBytes)
{
    QByteArray encoded = text.toLocal8Bit();
    if (encoded.size() <= maxBytes)
        return encoded;
    // Characters one by one, a surrogate pair as one, while they fit.
    int bytes = 0;
    int end = 0;
    while (end < text.size()) {
        const int length = text.at(end).isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
        // Each character is encoded alone to learn its byte count. With a UTF-8 locale and
        // maxBytes 2, "aä" takes 1 byte, then 1 + 2 = 3 exceeds the limit, so only "a" is
        // returned.
        const int size = text.mid(end, length).toLocal8Bit().size();
        if (bytes + size > maxBytes)
            break;
        bytes += size;
        end += length;
    }
    return text.left(end).toLocal8Bit();
}

QString ReplaceToUsAscii(const QString &text, const QString &replacement)
{
    QString result;
    result.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() <= 128) {
            result += c;
            continue;
        }
        // One replacement per character, whatever its length; an empty replacement drops the
        // character.
        result += replacement;
        // A surrogate pair is one character.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
    }
    return result;
}

QString ReplaceUmlauts(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        // Only the precomposed characters match. A base letter followed by a combining diaeresis
        // (U+0308) passes through unchanged.
        switch (c.unicode()) {
        case 0x00E4: result += QLatin1String("&auml;"); break;
        case 0x00C4: result += QLatin1String("&Auml;"); break;
        case 0x00F6: result += QLatin1String("&ouml;"); break;
        case 0x00D6: result += QLatin1String("&Ouml;"); break;
        case 0x00FC: result += QLatin1String("&uuml;"); break;
        case 0x00DC: result += QLatin1String("&Uuml;"); break;
        case 0x00DF: result += QLatin1String("&szlig;"); break;
        default: result += c;
        }
    }
    return result;
}

QString ReplaceUmlautsToText(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case 0x00E4: result += QLatin1String("ae"); break;
        case 0x00C4: result += QLatin1String("Ae"); break;
        case 0x00F6: result += QLatin1String("oe"); break;
        case 0x00D6: result += QLatin1String("Oe"); break;
        case 0x00FC: result += QLatin1String("ue"); break;
        case 0x00DC: result += QLatin1String("Ue"); break;
        // Meant for text that is not escaped yet: an existing "&amp;" would become "&amp;amp;".
        case u'&': result += QLatin1String("&amp;"); break;
        default: result += c;
        }
    }
    return result;
}

QString StrDequote(const QString &text)
{
    // A lone quote would otherwise match itself as both first and last character.
    if (text.size() < 2)
        return text;
    const QChar first = text.front();
    const QChar last = text.back();
    const bool quoted = (first == u'"' || first == u'\'' || first == u'`') && last == first;
    const bool bracketed = first == u'[' && last == u']';
    // Removes one layer only: a text in two pairs of quotes keeps the inner pair, and a bare pair
    // gives an empty text.
    return quoted || bracketed ? text.mid(1, text.size() - 2) : text;
}

QString StripComments(const QString &text)
{
    // Pending means that a '/' or '-' has been read but not yet written, since only the next
    // character tells whether it starts a comment. The two After states follow the line break that
    // ended a line comment.
    enum State { Normal, Pending, Block, Line, AfterLineFeed, AfterCarriageReturn, Single, Double };
    State state = Normal;
    QChar pending;
    QChar previous;
    QString result;
    result.reserve(text.size());

    // Handles a character outside quotes and comments. Other states call it too when a character
    // that ended them still has to be judged as ordinary text.
    const auto normal = [&](QChar c) {
        if (c == u'/' || c == u'-') {
            pending = c;
            state = Pending;
        } else if (c == u'\'') {
            result += c;
            state = Single;
        } else {
            result += c;
            if (c == u'"')
                state = Double;
        }
    };

    for (const QChar c : text) {
        switch (state) {
        case Normal:
            normal(c);
            break;
        case Pending:
            if (c == pending) {
                state = Line;
            } else if (pending == u'/' && c == u'*') {
                state = Block;
                previous = c; // "/*/" is a whole comment
            } else {
                // The held character was plain text, but the current one may itself start a
                // comment. In "-//x" the '-' is written, the first '/' becomes pending and the
                // second one opens the line comment.
                result += pending;
                state = Normal;
                normal(c);
            }
            break;
        case Block:
            if (c == u'/' && previous == u'*')
                state = Normal;
            previous = c;
            break;
        case Line:
            if (c == u'\n')
                state = AfterLineFeed;
            else if (c == u'\r')
                state = AfterCarriageReturn;
            break;
        case AfterLineFeed:
        case AfterCarriageReturn: {
            // The second half of a "\n\r" or "\r\n" pair goes with the comment too.
            const QChar pairedBreak = state == AfterLineFeed ? u'\r' : u'\n';
            state = Normal;
            // Only one line break is swallowed: in "a--x\n\nb" the second '\n' is no pair for the
            // first and is kept, giving "a\nb".
            if (c != pairedBreak)
                normal(c);
            break;
        }
        case Single:
            result += c;
            // A doubled quote as in 'it''s' closes the literal and opens it again at once, so it
            // is copied intact. A backslash has no special meaning here.
            if (c == u'\'')
                state = Normal;
            break;
        case Double:
            result += c;
            if (c == u'"')
                state = Normal;
            break;
        }
    }
    // A text ending in a single '/' or '-' must not lose it.
    if (state == Pending)
        result += pending;
    return result;
}

char *StrTrim(char *buffer)
{
    if (!buffer)
        return buffer;
    for (size_t length = std::strlen(buffer); length > 0 && buffer[length - 1] == ' '; --length)
        buffer[length - 1] = '\0';
    return buffer;
}

char *StrLTrim(char *buffer)
{
    if (!buffer)
        return buffer;
    const size_t blanks = std::strspn(buffer, " ");
    // The ranges overlap, hence memmove; the extra byte moves the NUL along.
    if (blanks > 0)
        std::memmove(buffer, buffer + blanks, std::strlen(buffer + blanks) + 1);
    return buffer;
}

char *StrAllTrim(char *buffer)
{
    // Trimming the end first leaves fewer bytes to move. A null buffer passes through both calls.
    return StrLTrim(StrTrim(buffer));
}

void StrDelEol(char *buffer)
{
    if (!buffer)
        return;
    if (char *lineFeed = std::strrchr(buffer, '\n'))
        *lineFeed = '\0';
    // Searches the text already shortened above: "ab\r\n" is cut to "ab\r" and then to "ab".
    if (char *carriageReturn = std::strrchr(buffer, '\r'))
        *carriageReturn = '\0';
}
