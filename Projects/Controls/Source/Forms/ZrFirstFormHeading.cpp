/*
 * Lets the base class style the heading, then removes the gap that style added.
 */
#include "ZrFirstFormHeading.h"

#include "ZrHeadingStyle_p.h"

ZrFirstFormHeading::ZrFirstFormHeading(const QString &text)
    : ZrFormHeading(text)
{
    zrRemoveHeadingGap(this);
}
