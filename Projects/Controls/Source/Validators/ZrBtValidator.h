#pragma once

#include "ZrControlsExport.h"
#include "ZrValidator.h"

#include <QRegularExpression>

// Reference numbers: "BT", an optional "-X", "-" and digits, optionally "-" and digits, and
// optionally "-T" and digits, case ignored; several joined by "|" unless allowMultiple is off.
class ZRCONTROLS_EXPORT ZrBtValidator : public ZrValidator
{
    Q_OBJECT

public:
    explicit ZrBtValidator(QObject *parent = nullptr);
    ~ZrBtValidator() override;

    using ZrValidator::validate;
    State validate(QString &input, int &pos, QString *errorMessage, int *errorPosition) const override;

    bool getAllowEmpty() const;
    void setAllowEmpty(bool allowEmpty);
    bool getAllowMultiple() const;
    void setAllowMultiple(bool allowMultiple);

    static const QRegularExpression &GetRegularExpressionSingle();
    static const QRegularExpression &GetRegularExpressionMultiple();
    static const QString &GetRegularExpressionPatternSingle();
    static const QString &GetRegularExpressionPatternMultiple();

private:
    bool m_allowEmpty = false;
    bool m_allowMultiple = true;
};
