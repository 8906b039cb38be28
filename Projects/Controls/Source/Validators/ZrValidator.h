#pragma once

#include "ZrControlsExport.h"

#include <QValidator>

// The base of the library's validators: a validation that can also say why and where an input
// is wrong. Qt's two-argument entry asks it without the error outputs.
class ZRCONTROLS_EXPORT ZrValidator : public QValidator
{
    Q_OBJECT

public:
    explicit ZrValidator(QObject *parent = nullptr);
    ~ZrValidator() override;

    State validate(QString &input, int &pos) const override;
    // errorMessage and errorPosition may be null.
    virtual State validate(QString &input, int &pos, QString *errorMessage, int *errorPosition) const = 0;
};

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
