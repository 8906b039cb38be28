/*
 * Rates input by what is left after trimming a copy, so surrounding spaces stay in the input
 * itself.
 */
#include "ZrNotEmptyValidator.h"

#include "ZrValidator.h"

ZrNotEmptyValidator::ZrNotEmptyValidator(QObject *parent)
    : ZrValidator(parent)
{
}

ZrNotEmptyValidator::~ZrNotEmptyValidator() = default;

QValidator::State ZrNotEmptyValidator::validate(QString &input, int &, QString *, int *) const
{
    return input.trimmed().isEmpty() ? Intermediate : Acceptable;
}
