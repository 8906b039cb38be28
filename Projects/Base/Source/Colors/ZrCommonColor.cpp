/*
 * Compares common colours by system id alone, so records with equal ids but different colours or
 * dates are equal.
 */
#include "ZrCommonColor.h"

ZrUserCreatable::~ZrUserCreatable() = default;

ZrUserChangeable::~ZrUserChangeable() = default;

ZrCommonColor::~ZrCommonColor() = default;

bool operator==(const ZrCommonColor &aLeft, const ZrCommonColor &aRight)
{
    return aLeft.systemId() == aRight.systemId();
}

bool operator!=(const ZrCommonColor &aLeft, const ZrCommonColor &aRight)
{
    return !(aLeft == aRight);
}
