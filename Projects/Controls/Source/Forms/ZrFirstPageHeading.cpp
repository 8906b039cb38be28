/*
 * Lets the base class style the heading, then removes the gap that style added.
 */
#include "ZrFirstPageHeading.h"

#include "ZrHeadingStyle_p.h"

ZrFirstPageHeading::ZrFirstPageHeading(const QString &text, QWidget *parent)
    : ZrPageHeading(text, parent)
{
    zrRemoveHeadingGap(this);
}
