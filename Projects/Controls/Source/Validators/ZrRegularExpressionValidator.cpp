/*
 * Rates input against an expression that can be replaced at run time. The pattern setter goes
 * through the expression setter, which stores and announces real changes only, and validate reads
 * the stored expression on each call.
 */
#include "ZrRegularExpressionValidator.h"

ZrRegularExpressionValidator::ZrRegularExpressionValidator(const QRegularExpression &expression, QObject *parent)
    : ZrValidator(parent)
    , m_expression(expression)
{
}

ZrRegularExpressionValidator::ZrRegularExpressionValidator(const QString &pattern,
                                                           const QRegularExpression::PatternOptions &options,
                                                           QObject *parent)
    : ZrValidator(parent)
    , m_expression(pattern, options)
{
}

ZrRegularExpressionValidator::ZrRegularExpressionValidator(QObject *parent)
    : ZrValidator(parent)
{
}

ZrRegularExpressionValidator::~ZrRegularExpressionValidator() = default;

QRegularExpression ZrRegularExpressionValidator::regularExpression() const
{
    return m_expression;
}

bool ZrRegularExpressionValidator::setRegularExpression(const QRegularExpression &expression)
{
    // Staying silent for an equal expression keeps a listener that writes the value back from
    // looping.
    if (expression == m_expression)
        return false;
    m_expression = expression;
    emit regularExpressionChanged();
    return true;
}

bool ZrRegularExpressionValidator::setRegularExpression(const QString &pattern,
                                                        const QRegularExpression::PatternOptions &options)
{
    // The pattern is not checked here; an invalid one is stored and announced like any other.
    return setRegularExpression(QRegularExpression(pattern, options));
}

QValidator::State ZrRegularExpressionValidator::validate(QString &input, int &pos, QString *errorMessage,
                                                         int *) const
{
    if (m_expression.pattern().isEmpty() || !m_expression.isValid())
        return Acceptable;
    // For the pattern "\d{2}", "1" is a partial match and "12" a complete one.
    const QRegularExpressionMatch match =
        m_expression.match(input, 0, QRegularExpression::PartialPreferCompleteMatch);
    if (match.hasMatch())
        return Acceptable;
    // Empty input is tested explicitly because the matcher need not report a partial match for it,
    // and Invalid would keep a line edit from being cleared.
    if (input.isEmpty() || match.hasPartialMatch())
        return Intermediate;
    if (errorMessage)
        *errorMessage = tr("No match found for pattern \"%1\"").arg(m_expression.pattern());
    // Only an Invalid result moves the cursor, to the end of the input.
    pos = input.length();
    return Invalid;
}
