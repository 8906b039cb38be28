#include "ZrDefaultCommonColors.h"

namespace {

QColor orDefault(const QColor &aColor, int aRed, int aGreen, int aBlue)
{
    const QColor fallback(aRed, aGreen, aBlue, 255);
    return aColor.isValid() ? aColor : fallback;
}

} // namespace

ZrDefaultCommonColors::ZrDefaultCommonColors(const std::shared_ptr<ZrCommonColors> &aSource)
    : source(aSource)
{
}

ZrDefaultCommonColors::~ZrDefaultCommonColors() = default;

QColor ZrDefaultCommonColors::alternativeRowColor1()
{
    return orDefault(source->alternativeRowColor1(), 244, 250, 252);
}

QColor ZrDefaultCommonColors::alternativeRowColor2()
{
    return orDefault(source->alternativeRowColor2(), 255, 255, 255);
}

QColor ZrDefaultCommonColors::selectionInList()
{
    return orDefault(source->selectionInList(), 210, 232, 240);
}

QColor ZrDefaultCommonColors::deletedData()
{
    return orDefault(source->deletedData(), 200, 200, 200);
}

QColor ZrDefaultCommonColors::highlightingInList()
{
    return orDefault(source->highlightingInList(), 210, 232, 240);
}

QColor ZrDefaultCommonColors::postedItemsInDocument()
{
    return orDefault(source->postedItemsInDocument(), 210, 232, 240);
}

QColor ZrDefaultCommonColors::trafficlightRed()
{
    return orDefault(source->trafficlightRed(), 250, 193, 196);
}

QColor ZrDefaultCommonColors::trafficlightYellow()
{
    return orDefault(source->trafficlightYellow(), 251, 235, 160);
}

QColor ZrDefaultCommonColors::trafficlightGreen()
{
    return orDefault(source->trafficlightGreen(), 209, 234, 169);
}

QColor ZrDefaultCommonColors::highlightingInInput()
{
    return orDefault(source->highlightingInInput(), 255, 255, 0);
}

QColor ZrDefaultCommonColors::highlightingInStatus()
{
    return orDefault(source->highlightingInStatus(), 255, 255, 0);
}
