#pragma once

#include "ZrControlsExport.h"
#include "ZrValidator.h"

#include <QRegularExpression>

// E-mail addresses: a local part of word characters, "-" and ".", "@", one to 126 labels each
// followed by ".", and a last label of two to 63 characters; case ignored.
class ZRCONTROLS_EXPORT ZrEmailValidator : public ZrValidator
{
    Q_OBJECT

public:
    explicit ZrEmailValidator(QObject *parent = nullptr);
    ~ZrEmailValidator() override;

    using ZrValidator::validate;
    State validate(QString &input, int &pos, QString *errorMessage, int *errorPosition) const override;

    bool getAllowEmpty() const;
    void setAllowEmpty(bool allowEmpty);

    static const QRegularExpression &GetRegularExpression();
    static const QString &GetRegularExpressionPattern();

private:
    bool m_allowEmpty = false;
};
