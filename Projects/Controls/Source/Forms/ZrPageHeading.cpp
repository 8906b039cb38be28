/*
 * Defines the heading style shared by page and form headings, and applies it to page headings.
 */
#include "ZrPageHeading.h"

#include "ZrHeadingStyle_p.h"
#include "ZrHighDpi.h"

void zrApplyHeadingStyle(QLabel *label)
{
    const double factor = ZrHighDpi::getDpiAdjustFactor(label);
    QFont font = label->font();
    // The cast cuts off the fraction: with a factor of 1, 9 points give 11.7 and so 11.
    font.setPointSize(int(font.pointSizeF() * 1.3 * factor));
    font.setBold(true);
    label->setFont(font);
    QMargins margins = label->contentsMargins();
    margins.setTop(ZrHighDpi::getDpiAdjustedMargin(15, label));
    label->setContentsMargins(margins);
}

// Works only after zrApplyHeadingStyle(), which would set the top margin again.
void zrRemoveHeadingGap(QLabel *label)
{
    QMargins margins = label->contentsMargins();
    margins.setTop(margins.bottom());
    label->setContentsMargins(margins);
}

ZrPageHeading::ZrPageHeading(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    zrApplyHeadingStyle(this);
}
