#include "ZrSqlPasswordMask.h"

#include "ZrSqlText_p.h"

#include <QRegularExpression>

namespace {

// Index of the first character at or after aFrom that is neither white space nor part of a comment.
// An unterminated block comment, or a line comment that runs to the end, sets aOpenComment to
// where its content starts and answers the text's size.
int skipSpaceAndComments(const QString &aSql, int aFrom, int &aOpenComment)
{
    const int size = aSql.size();
    int i = aFrom;
    while (i < size) {
        if (aSql.at(i).isSpace()) {
            ++i;
            continue;
        }
        if (i + 1 >= size)
            break;
        if (aSql.at(i) == QLatin1Char('/') && aSql.at(i + 1) == QLatin1Char('*')) {
            const int end = aSql.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0) {
                aOpenComment = i + 2;
                return size;
            }
            i = end + 2;
        } else if (aSql.at(i) == QLatin1Char('-') && aSql.at(i + 1) == QLatin1Char('-')) {
            const int end = aSql.indexOf(QLatin1Char('\n'), i + 2);
            if (end < 0) {
                aOpenComment = i + 2;
                return size;
            }
            i = end + 1;
        } else {
            break;
        }
    }
    return i;
}

bool isIdentifierChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

} // namespace

QString zrMaskSqlPasswords(const QString &aSql)
{
    // Cheap exit for the usual statement: no allocation, no regular expression.
    if (!aSql.contains(QLatin1String("password"), Qt::CaseInsensitive))
        return aSql;

    static const QRegularExpression s_keyword(QStringLiteral("\\bPASSWORD"),
                                              QRegularExpression::CaseInsensitiveOption);

    QString masked;
    masked.reserve(aSql.size());
    int copied = 0;
    int from = 0;
    const int size = aSql.size();
    while (from < size) {
        const QRegularExpressionMatch match = s_keyword.match(aSql, from);
        if (!match.hasMatch())
            break;
        from = match.capturedEnd();
        int contentStart = -1;
        int contentEnd = size; // an unterminated literal or comment is masked to the end
        bool closed = false;
        int at = skipSpaceAndComments(aSql, from, contentStart);
        // An optional character-set introducer (_UTF8 'x').
        if (contentStart < 0 && at < size && aSql.at(at) == QLatin1Char('_')) {
            int end = at + 1;
            while (end < size && isIdentifierChar(aSql.at(end)))
                ++end;
            at = skipSpaceAndComments(aSql, end, contentStart);
        }
        if (contentStart >= 0) {
            // Comments running to the end: whatever follows may be the password.
        } else if ((at < size && aSql.at(at) == QLatin1Char('\''))
                   || (at + 1 < size
                       && (aSql.at(at) == QLatin1Char('x') || aSql.at(at) == QLatin1Char('X'))
                       && aSql.at(at + 1) == QLatin1Char('\''))) {
            // A plain or hexadecimal literal; a quote inside is written doubled ('').
            contentStart = aSql.at(at) == QLatin1Char('\'') ? at + 1 : at + 2;
            for (int i = contentStart; i < size; ++i) {
                if (aSql.at(i) != QLatin1Char('\''))
                    continue;
                if (i + 1 < size && aSql.at(i + 1) == QLatin1Char('\'')) {
                    ++i;
                    continue;
                }
                contentEnd = i;
                closed = true;
                break;
            }
        } else if (at + 2 < size
                   && (aSql.at(at) == QLatin1Char('q') || aSql.at(at) == QLatin1Char('Q'))
                   && aSql.at(at + 1) == QLatin1Char('\'')) {
            // Alternative quoting: q'<d>text<d>' with matching brackets.
            const QChar close = ZrSqlQuoteClosing(aSql.at(at + 2));
            contentStart = at + 3;
            for (int i = contentStart; i + 1 < size; ++i) {
                if (aSql.at(i) == close && aSql.at(i + 1) == QLatin1Char('\'')) {
                    contentEnd = i;
                    closed = true;
                    break;
                }
            }
        }
        if (contentStart < 0)
            continue;
        masked += aSql.midRef(copied, contentStart - copied);
        masked += QLatin1String("***");
        copied = contentEnd;
        from = closed ? contentEnd + 1 : size;
    }
    masked += aSql.midRef(copied);
    return masked;
}
