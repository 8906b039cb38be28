#include "ZrValidator.h"

ZrValidator::ZrValidator(QObject *parent)
    : QValidator(parent)
{
}

ZrValidator::~ZrValidator() = default;

QValidator::State ZrValidator::validate(QString &input, int &pos) const
{
    return validate(input, pos, nullptr, nullptr);
}

ZrNotEmptyValidator::ZrNotEmptyValidator(QObject *parent)
    : ZrValidator(parent)
{
}

ZrNotEmptyValidator::~ZrNotEmptyValidator() = default;

QValidator::State ZrNotEmptyValidator::validate(QString &input, int &, QString *, int *) const
{
    return input.trimmed().isEmpty() ? Intermediate : Acceptable;
}
