#pragma once

#include "ZrControlsExport.h"
#include "ZrValidator.h"

#include <QString>

// Accepts an input with at least one character that is not white space. An empty or blank
// input is Intermediate, never Invalid, so a line edit still lets the user delete its last
// character.
class ZRCONTROLS_EXPORT ZrNotEmptyValidator : public ZrValidator
{
    Q_OBJECT

public:
    explicit ZrNotEmptyValidator(QObject *parent = nullptr);
    ~ZrNotEmptyValidator() override;

    using ZrValidator::validate;
    State validate(QString &input, int &pos, QString *errorMessage, int *errorPosition) const override;
};
