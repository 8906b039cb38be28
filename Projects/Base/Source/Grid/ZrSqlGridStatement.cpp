/*
 * Builds the text and the parameter list of a stored statement. Whether a condition is joined by
 * where or by and is decided on a scratch copy of the SQL, in which quotes, comments and
 * sub-selects are blanked before the keyword is looked for. Text and parameters come from two
 * separate methods, which must take the conditions in the same order because '?' marks are matched
 * by position.
 */
#include "ZrSqlGridStatement.h"

#include <QRegularExpression>

namespace {

void blankRange(QString &text, int from, int to)
{
    // Callers pass end + 1 even when no closing character was found, so the size check keeps the
    // loop inside the text.
    for (int i = from; i < to && i < text.size(); ++i)
        text[i] = QLatin1Char(' ');
}

// Quoted texts, quoted names and comments become blanks of the same length.
void blankQuotesAndComments(QString &text)
{
    int i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int end = i + 1;
            while (end < text.size()) {
                if (text.at(end) == c) {
                    // A doubled quote is part of the text: in 'a''b' the scan jumps over both
                    // middle quotes and stops at the last one.
                    if (end + 1 < text.size() && text.at(end + 1) == c) {
                        end += 2;
                        continue;
                    }
                    break;
                }
                ++end;
            }
            blankRange(text, i, end + 1);
            i = end + 1;
        } else if (text.midRef(i, 2) == QLatin1String("--")) {
            int end = text.indexOf(QLatin1Char('\n'), i);
            end = end < 0 ? text.size() : end;
            blankRange(text, i, end);
            i = end;
        } else if (text.midRef(i, 2) == QLatin1String("/*")) {
            int end = text.indexOf(QLatin1String("*/"), i + 2);
            end = end < 0 ? text.size() : end + 2;
            blankRange(text, i, end);
            i = end;
        } else {
            ++i;
        }
    }
}

// Every parenthesised sub-select, nested ones within it included, becomes blanks; an unclosed one
// runs to the end.
void blankSubSelects(QString &text)
{
    static const QRegularExpression opening(QStringLiteral("\\(\\s*select\\s"),
                                            QRegularExpression::CaseInsensitiveOption);
    int from = 0;
    QRegularExpressionMatch match;
    while ((match = opening.match(text, from)).hasMatch()) {
        const int start = match.capturedStart();
        // In (select a from b where (c = 1)) the depth runs 1, 2, 1, 0, so the range ends at the
        // outer parenthesis.
        int depth = 0;
        int end = start;
        for (; end < text.size(); ++end) {
            if (text.at(end) == QLatin1Char('('))
                ++depth;
            else if (text.at(end) == QLatin1Char(')') && --depth == 0)
                break;
        }
        blankRange(text, start, end + 1);
        from = end + 1;
    }
}

} // namespace

bool ZrSqlGridStatement::isValid() const
{
    return !sql.isEmpty() && static_cast<unsigned int>(sql.count(QLatin1Char('?'))) == parameters.count();
}

bool ZrSqlGridStatement::hasWhereClause(const QString &sql)
{
    static const QRegularExpression where(QStringLiteral("\\bwhere\\b"), QRegularExpression::CaseInsensitiveOption);
    QString text = sql;
    // Quotes go first: a parenthesis inside a quoted text would upset the depth count in
    // blankSubSelects.
    blankQuotesAndComments(text);
    blankSubSelects(text);
    return where.match(text).hasMatch();
}

QString ZrSqlGridStatement::statementSql() const
{
    QString text = sql;
    bool where = hasWhereClause(sql);
    for (const QString &condition : {searchCondition, deletedCondition}) {
        if (condition.isEmpty())
            continue;
        // Without a WHERE, the conditions x = ? and y = 0 append where (x = ?) and then and (y =
        // 0). The two-argument arg fills both places in one pass, so a %1 inside a condition stays
        // as it is.
        text += QStringLiteral(" %1 (%2)").arg(where ? QStringLiteral(" and") : QStringLiteral(" where"), condition);
        where = true;
    }
    return text;
}

ZrSqlVariantList ZrSqlGridStatement::statementParameters() const
{
    ZrSqlVariantList result = parameters;
    // The condition decides, not the list: parameters without a condition would have no '?' in the
    // text.
    if (!searchCondition.isEmpty())
        result.append(searchParameters);
    if (!deletedCondition.isEmpty())
        result.append(deletedParameters);
    return result;
}
