/*
 * Rates text as one or several BT references by matching it against one of two anchored patterns.
 * validate decides empty input from m_allowEmpty, picks the pattern by m_allowMultiple and leaves
 * the three-way rating to ZrValidatorMatching::partialMatchState. The patterns and their compiled
 * expressions are function-local statics, built on first use and shared by all instances.
 */
#include "ZrBtValidator.h"

#include "ZrValidatorMatching.h"

ZrBtValidator::ZrBtValidator(QObject *parent)
    : ZrValidator(parent)
{
}

ZrBtValidator::~ZrBtValidator() = default;

const QString &ZrBtValidator::GetRegularExpressionPatternSingle()
{
    static const QString pattern = QStringLiteral(R"(^(?:BT(?:-X)?-\d+(?:-\d+)?(?:-T\d+)?)$)");
    return pattern;
}

const QString &ZrBtValidator::GetRegularExpressionPatternMultiple()
{
    // The repeated group demands a reference after each "|", so "BT-1|BT-2" is Acceptable while
    // "BT-1|" is only a partial match and stays Intermediate.
    static const QString pattern =
        QStringLiteral(R"(^(?:BT(?:-X)?-\d+(?:-\d+)?(?:-T\d+)?)(?:\|(?:BT(?:-X)?-\d+(?:-\d+)?(?:-T\d+)?))*$)");
    return pattern;
}

const QRegularExpression &ZrBtValidator::GetRegularExpressionSingle()
{
    static const QRegularExpression expression = [] {
        QRegularExpression e(GetRegularExpressionPatternSingle(), QRegularExpression::CaseInsensitiveOption);
        e.optimize();
        return e;
    }();
    return expression;
}

const QRegularExpression &ZrBtValidator::GetRegularExpressionMultiple()
{
    static const QRegularExpression expression = [] {
        QRegularExpression e(GetRegularExpressionPatternMultiple(), QRegularExpression::CaseInsensitiveOption);
        e.optimize();
        return e;
    }();
    return expression;
}

QValidator::State ZrBtValidator::validate(QString &input, int &, QString *, int *) const
{
    // Neither pattern matches empty text, so empty input can become Acceptable only through this
    // branch.
    if (input.isEmpty())
        return m_allowEmpty ? Acceptable : Intermediate;
    return ZrValidatorMatching::partialMatchState(m_allowMultiple ? GetRegularExpressionMultiple() : GetRegularExpressionSingle(), input);
}

bool ZrBtValidator::getAllowEmpty() const
{
    return m_allowEmpty;
}

void ZrBtValidator::setAllowEmpty(bool allowEmpty)
{
    m_allowEmpty = allowEmpty;
}

bool ZrBtValidator::getAllowMultiple() const
{
    return m_allowMultiple;
}

void ZrBtValidator::setAllowMultiple(bool allowMultiple)
{
    m_allowMultiple = allowMultiple;
}
