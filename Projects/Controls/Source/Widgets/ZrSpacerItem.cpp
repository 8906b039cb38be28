/*
 * Implements a spacer with separate access to width, height and the two policies. The values live
 * in QSpacerItem; each setter reads the ones it leaves alone and writes the full set with
 * changeSize().
 */
#include "ZrSpacerItem.h"

ZrSpacerItem::ZrSpacerItem(int width, int height, QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical)
    : QSpacerItem(width, height, horizontal, vertical)
{
}

// An alignment set on the other item is not copied.
ZrSpacerItem::ZrSpacerItem(const ZrSpacerItem &other)
    : QSpacerItem(other.width(), other.height(), other.horizontalPolicy(), other.verticalPolicy())
{
}

// Moving copies, and leaves the source unchanged.
ZrSpacerItem::ZrSpacerItem(ZrSpacerItem &&other)
    : ZrSpacerItem(static_cast<const ZrSpacerItem &>(other))
{
}

ZrSpacerItem &ZrSpacerItem::operator=(const ZrSpacerItem &other)
{
    // If the item is already in a layout, the layout must be invalidated to notice the change.
    changeSize(other.width(), other.height(), other.horizontalPolicy(), other.verticalPolicy());
    return *this;
}

ZrSpacerItem &ZrSpacerItem::operator=(ZrSpacerItem &&other)
{
    return *this = static_cast<const ZrSpacerItem &>(other);
}

ZrSpacerItem::~ZrSpacerItem() = default;

int ZrSpacerItem::width() const
{
    return sizeHint().width();
}

int ZrSpacerItem::height() const
{
    return sizeHint().height();
}

QSizePolicy::Policy ZrSpacerItem::horizontalPolicy() const
{
    return sizePolicy().horizontalPolicy();
}

QSizePolicy::Policy ZrSpacerItem::verticalPolicy() const
{
    return sizePolicy().verticalPolicy();
}

void ZrSpacerItem::setWidth(int width)
{
    // The parameter hides width(), while height() still reads the stored value: setWidth(30) turns
    // 10 by 20 into 30 by 20.
    changeSize(width, height(), horizontalPolicy(), verticalPolicy());
}

void ZrSpacerItem::setHeight(int height)
{
    changeSize(width(), height, horizontalPolicy(), verticalPolicy());
}

void ZrSpacerItem::setHorizontalPolicy(QSizePolicy::Policy policy)
{
    changeSize(width(), height(), policy, verticalPolicy());
}

void ZrSpacerItem::setVerticalPolicy(QSizePolicy::Policy policy)
{
    changeSize(width(), height(), horizontalPolicy(), policy);
}
