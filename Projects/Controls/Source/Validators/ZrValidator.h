#pragma once

#include "ZrControlsExport.h"

#include <QString>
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
