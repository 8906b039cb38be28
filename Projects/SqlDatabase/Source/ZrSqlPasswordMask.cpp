#include "ZrSqlPasswordMask.h"

#include <QRegularExpression>

QString zrMaskSqlPasswords(const QString &aSql)
{
    // Cheap exit for the usual statement: no allocation, no regular expression.
    if (!aSql.contains(QLatin1String("password"), Qt::CaseInsensitive))
        return aSql;

    // A quote inside a literal is written doubled ('').
    static const QRegularExpression s_literal(
        QStringLiteral("\\bPASSWORD\\s*'(?:[^']|'')*(?:'|$)"),
        QRegularExpression::CaseInsensitiveOption);

    QString masked;
    masked.reserve(aSql.size());
    int copied = 0;
    QRegularExpressionMatchIterator it = s_literal.globalMatch(aSql);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const int open = aSql.indexOf(QLatin1Char('\''), match.capturedStart());
        const bool closed = match.capturedLength() > open - match.capturedStart() + 1
                            && aSql.at(match.capturedEnd() - 1) == QLatin1Char('\'');
        masked += aSql.midRef(copied, open + 1 - copied);
        masked += QLatin1String("***");
        if (closed)
            masked += QLatin1Char('\'');
        copied = match.capturedEnd();
    }
    masked += aSql.midRef(copied);
    return masked;
}
