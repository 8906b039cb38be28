#include "ZrSqlPasswordMask.h"

#include <QRegularExpression>

namespace {

QChar closingDelimiter(QChar open)
{
    switch (open.unicode()) {
    case '(': return QLatin1Char(')');
    case '[': return QLatin1Char(']');
    case '{': return QLatin1Char('}');
    case '<': return QLatin1Char('>');
    default: return open;
    }
}

} // namespace

QString zrMaskSqlPasswords(const QString &aSql)
{
    // Cheap exit for the usual statement: no allocation, no regular expression.
    if (!aSql.contains(QLatin1String("password"), Qt::CaseInsensitive))
        return aSql;

    // The keyword, then an optional character-set introducer (_UTF8 'x').
    static const QRegularExpression s_keyword(QStringLiteral("\\bPASSWORD\\s*(?:_\\w+\\s*)?"),
                                              QRegularExpression::CaseInsensitiveOption);

    QString masked;
    masked.reserve(aSql.size());
    int copied = 0;
    int from = 0;
    const int size = aSql.size();
    for (;;) {
        const QRegularExpressionMatch match = s_keyword.match(aSql, from);
        if (!match.hasMatch())
            break;
        int at = match.capturedEnd();
        from = at;
        int contentStart = -1;
        int contentEnd = size; // an unterminated literal is masked to the end
        bool closed = false;
        if (at < size && aSql.at(at) == QLatin1Char('\'')) {
            // A quote inside the literal is written doubled ('').
            contentStart = at + 1;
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
        } else if (at + 2 < size && (aSql.at(at) == QLatin1Char('q') || aSql.at(at) == QLatin1Char('Q'))
                   && aSql.at(at + 1) == QLatin1Char('\'')) {
            // Alternative quoting: q'<d>text<d>' with matching brackets.
            const QChar close = closingDelimiter(aSql.at(at + 2));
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
        if (from >= size)
            break;
    }
    masked += aSql.midRef(copied);
    return masked;
}
