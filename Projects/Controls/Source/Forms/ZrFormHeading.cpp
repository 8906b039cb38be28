/*
 * Gives a plain label the heading style that page headings use too.
 */
#include "ZrFormHeading.h"

#include "ZrHeadingStyle_p.h"

ZrFormHeading::ZrFormHeading(const QString &text)
    : QLabel(text)
{
    zrApplyHeadingStyle(this);
}
