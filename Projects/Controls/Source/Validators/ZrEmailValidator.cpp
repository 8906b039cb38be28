/*
 * Rates text as an e-mail address against one anchored pattern, compiled on first use and shared
 * by all instances. validate decides empty input itself and passes the rest to
 * ZrValidatorMatching::emailMatchState, which runs the pattern only when the input holds an "@".
 */
#include "ZrEmailValidator.h"

#include "ZrValidatorMatching.h"

ZrEmailValidator::ZrEmailValidator(QObject *parent)
    : ZrValidator(parent)
{
}

ZrEmailValidator::~ZrEmailValidator() = default;

const QString &ZrEmailValidator::GetRegularExpressionPattern()
{
    static const QString pattern = QStringLiteral(R"(^[\w\-\.]+@(?:[\w\-]{1,63}\.){1,126}[\w\-]{2,63}$)");
    return pattern;
}

const QRegularExpression &ZrEmailValidator::GetRegularExpression()
{
    static const QRegularExpression expression = [] {
        QRegularExpression e(GetRegularExpressionPattern(), QRegularExpression::CaseInsensitiveOption);
        e.optimize();
        return e;
    }();
    return expression;
}

QValidator::State ZrEmailValidator::validate(QString &input, int &, QString *, int *) const
{
    if (input.isEmpty())
        return m_allowEmpty ? Acceptable : Intermediate;
    return ZrValidatorMatching::emailMatchState(GetRegularExpression(), input);
}

bool ZrEmailValidator::getAllowEmpty() const
{
    return m_allowEmpty;
}

void ZrEmailValidator::setAllowEmpty(bool allowEmpty)
{
    m_allowEmpty = allowEmpty;
}
