#include "ZrCachedCommonColors.h"

ZrCachedCommonColors::ZrCachedCommonColors(const std::shared_ptr<ZrCommonColors> &aSource)
    : source(aSource)
{
}

ZrCachedCommonColors::~ZrCachedCommonColors() = default;

QColor ZrCachedCommonColors::cached(int aId, QColor (ZrCommonColors::*aAsk)())
{
    auto found = cache.constFind(aId);
    if (found == cache.constEnd())
        found = cache.insert(aId, ((*source).*aAsk)());
    return *found;
}

QColor ZrCachedCommonColors::alternativeRowColor1()
{
    return cached(ZrAlternativeRowColor1, &ZrCommonColors::alternativeRowColor1);
}

QColor ZrCachedCommonColors::alternativeRowColor2()
{
    return cached(ZrAlternativeRowColor2, &ZrCommonColors::alternativeRowColor2);
}

QColor ZrCachedCommonColors::selectionInList()
{
    return cached(ZrSelectionInListColor, &ZrCommonColors::selectionInList);
}

QColor ZrCachedCommonColors::deletedData()
{
    return cached(ZrDeletedDataColor, &ZrCommonColors::deletedData);
}

QColor ZrCachedCommonColors::highlightingInList()
{
    return cached(ZrHighlightingInListColor, &ZrCommonColors::highlightingInList);
}

QColor ZrCachedCommonColors::postedItemsInDocument()
{
    return cached(ZrPostedItemsInDocumentColor, &ZrCommonColors::postedItemsInDocument);
}

QColor ZrCachedCommonColors::trafficlightRed()
{
    return cached(ZrTrafficlightRedColor, &ZrCommonColors::trafficlightRed);
}

QColor ZrCachedCommonColors::trafficlightYellow()
{
    return cached(ZrTrafficlightYellowColor, &ZrCommonColors::trafficlightYellow);
}

QColor ZrCachedCommonColors::trafficlightGreen()
{
    return cached(ZrTrafficlightGreenColor, &ZrCommonColors::trafficlightGreen);
}

QColor ZrCachedCommonColors::highlightingInInput()
{
    return cached(ZrHighlightingInInputColor, &ZrCommonColors::highlightingInInput);
}

QColor ZrCachedCommonColors::highlightingInStatus()
{
    return cached(ZrHighlightingInStatusColor, &ZrCommonColors::highlightingInStatus);
}
