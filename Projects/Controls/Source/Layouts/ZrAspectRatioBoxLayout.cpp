/*
 * Narrows the rectangle Qt hands to a box layout to a centred square before the base class places
 * the items.
 */
#include "ZrAspectRatioBoxLayout.h"

ZrAspectRatioBoxLayout::ZrAspectRatioBoxLayout(QBoxLayout::Direction direction, QWidget *parent)
    : QBoxLayout(direction, parent)
{
}

ZrAspectRatioBoxLayout::~ZrAspectRatioBoxLayout() = default;

void ZrAspectRatioBoxLayout::setGeometry(const QRect &rect)
{
    QRect square = rect;
    if (rect.width() > rect.height())
        square.setWidth(rect.height());
    else if (rect.height() > rect.width())
        square.setHeight(rect.width());
    // 100 x 60 at x 0 gives a 60-wide square moved right by 20.
    square.translate(rect.center() - square.center());
    QBoxLayout::setGeometry(square);
}
