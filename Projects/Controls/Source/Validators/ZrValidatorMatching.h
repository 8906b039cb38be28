#pragma once

#include <QRegularExpression>
#include <QString>
#include <QValidator>

// Matching shared by the pattern validators (internal, not exported).
namespace ZrValidatorMatching {

// Acceptable for a complete match, Intermediate for a partial one, else Invalid; matched gets
// the complete match.
inline QValidator::State partialMatchState(const QRegularExpression &expression, const QString &input,
                                           QString *matched = nullptr)
{
    const QRegularExpressionMatch match = expression.match(input, 0, QRegularExpression::PartialPreferCompleteMatch);
    if (match.hasMatch()) {
        if (matched)
            *matched = match.captured(0);
        return QValidator::Acceptable;
    }
    return match.hasPartialMatch() ? QValidator::Intermediate : QValidator::Invalid;
}

// The e-mail pattern's answer. Without "@" the input can only be the start of a local part, so
// it is partial exactly when every character may stand there ([\w.-], ASCII like the pattern's
// \w): one pass instead of the matcher's walk back over the local part.
inline QValidator::State emailMatchState(const QRegularExpression &expression, const QString &input,
                                         QString *matched = nullptr)
{
    if (input.isEmpty() || input.contains(QLatin1Char('@')))
        return partialMatchState(expression, input, matched);
    bool local = true;
    for (const QChar c : input) {
        const ushort u = c.unicode();
        local &= (u - 'a' < 26u) | (u - 'A' < 26u) | (u - '0' < 10u) | (u == '_') | (u == '.') | (u == '-');
    }
    return local ? QValidator::Intermediate : QValidator::Invalid;
}

} // namespace ZrValidatorMatching
