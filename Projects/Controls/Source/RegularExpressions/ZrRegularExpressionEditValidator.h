#pragma once

#include "ZrControlsExport.h"
#include "ZrValidator.h"

#include <QRegularExpression>

class ZrRegularExpressionEdit;

// Checks the syntax of a pattern with the options of its edit. An invalid pattern is
// intermediate, never invalid, so typing goes on; Qt's error text and offset say what is wrong.
class ZRCONTROLS_EXPORT ZrRegularExpressionEditValidator : public ZrValidator
{
    Q_OBJECT

public:
    explicit ZrRegularExpressionEditValidator(ZrRegularExpressionEdit *edit);
    ~ZrRegularExpressionEditValidator() override;

    // None unless the parent is a regular-expression edit.
    QRegularExpression::PatternOptions getPatternOptions() const;

    using ZrValidator::validate;
    State validate(QString &input, int &pos, QString *errorMessage, int *errorPosition) const override;
};
