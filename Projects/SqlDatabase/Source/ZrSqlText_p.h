#pragma once

// Reading SQL text, for the functions that look into statements.

#include <QChar>

// The character that closes an alternative-quoting literal q'<open>...<close>': the partner of a
// bracket, else the opening character itself.
inline QChar ZrSqlQuoteClosing(QChar open)
{
    switch (open.unicode()) {
    case '(': return QLatin1Char(')');
    case '[': return QLatin1Char(']');
    case '{': return QLatin1Char('}');
    case '<': return QLatin1Char('>');
    default: return open;
    }
}
