/*
 * Compiles the typed text as a regular expression with the options of the edit it belongs to and
 * turns the outcome into a validator state.
 */
#include "ZrRegularExpressionEditValidator.h"

#include "ZrRegularExpressionEdit.h"

ZrRegularExpressionEditValidator::ZrRegularExpressionEditValidator(ZrRegularExpressionEdit *edit)
    : ZrValidator(edit)
{
}

ZrRegularExpressionEditValidator::~ZrRegularExpressionEditValidator() = default;

QRegularExpression::PatternOptions ZrRegularExpressionEditValidator::getPatternOptions() const
{
    // The edit is asked on each call, so changed options count from the next validation on.
    if (auto *edit = qobject_cast<ZrRegularExpressionEdit *>(parent()))
        return edit->getPatternOptions();
    return QRegularExpression::NoPatternOption;
}

QValidator::State ZrRegularExpressionEditValidator::validate(QString &input, int &, QString *errorMessage,
                                                             int *errorPosition) const
{
    const QRegularExpression expression(input, getPatternOptions());
    if (expression.isValid())
        return Acceptable;
    // Both output pointers may be null, and neither target is written for a valid pattern.
    if (errorMessage)
        *errorMessage = expression.errorString();
    if (errorPosition)
        *errorPosition = expression.patternErrorOffset();
    return Intermediate;
}
