/*
 * Bridges QValidator's interface to the four-argument overload, where subclasses do the rating.
 */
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
