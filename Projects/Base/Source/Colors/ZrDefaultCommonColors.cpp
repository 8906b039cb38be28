/*
 * Puts a fixed palette behind another colour source. Each getter asks the source first and passes
 * the result with its own id through orDefault, which keeps a valid colour and replaces an invalid
 * one from the palette. Nothing is stored here, so every call reaches the source again, and an
 * exception thrown by the source passes through to the caller.
 */
#include "ZrDefaultCommonColors.h"

namespace {

// Validity is the only test: a valid black or fully transparent colour is kept, while a
// default-constructed QColor is replaced.
QColor orDefault(const QColor &aColor, ZrCommonColorId aId)
{
    return aColor.isValid() ? aColor : ZrDefaultCommonColors::defaultColor(aId);
}

} // namespace

QColor ZrDefaultCommonColors::defaultColor(ZrCommonColorId aId)
{
    switch (aId) {
    case ZrAlternativeRowColor1:
        return QColor(244, 250, 252);
    case ZrAlternativeRowColor2:
        return QColor(255, 255, 255);
    // Three ids share one colour, so an invalid selectionInList and an invalid highlightingInList
    // both come back as 210, 232, 240.
    case ZrSelectionInListColor:
    case ZrHighlightingInListColor:
    case ZrPostedItemsInDocumentColor:
        return QColor(210, 232, 240);
    case ZrDeletedDataColor:
        return QColor(200, 200, 200);
    case ZrTrafficlightRedColor:
        return QColor(250, 193, 196);
    case ZrTrafficlightYellowColor:
        return QColor(251, 235, 160);
    case ZrTrafficlightGreenColor:
        return QColor(209, 234, 169);
    case ZrHighlightingInInputColor:
    case ZrHighlightingInStatusColor:
        return QColor(255, 255, 0);
    }
    // Reached only with a value outside the cases above. The result is invalid, and orDefault
    // would hand it on as it is.
    return QColor();
}

ZrDefaultCommonColors::ZrDefaultCommonColors(const std::shared_ptr<ZrCommonColors> &aSource)
    : source(aSource)
{
}

ZrDefaultCommonColors::~ZrDefaultCommonColors() = default;

QColor ZrDefaultCommonColors::alternativeRowColor1()
{
    return orDefault(source->alternativeRowColor1(), ZrAlternativeRowColor1);
}

QColor ZrDefaultCommonColors::alternativeRowColor2()
{
    return orDefault(source->alternativeRowColor2(), ZrAlternativeRowColor2);
}

QColor ZrDefaultCommonColors::selectionInList()
{
    return orDefault(source->selectionInList(), ZrSelectionInListColor);
}

QColor ZrDefaultCommonColors::deletedData()
{
    return orDefault(source->deletedData(), ZrDeletedDataColor);
}

QColor ZrDefaultCommonColors::highlightingInList()
{
    return orDefault(source->highlightingInList(), ZrHighlightingInListColor);
}

QColor ZrDefaultCommonColors::postedItemsInDocument()
{
    return orDefault(source->postedItemsInDocument(), ZrPostedItemsInDocumentColor);
}

QColor ZrDefaultCommonColors::trafficlightRed()
{
    return orDefault(source->trafficlightRed(), ZrTrafficlightRedColor);
}

QColor ZrDefaultCommonColors::trafficlightYellow()
{
    return orDefault(source->trafficlightYellow(), ZrTrafficlightYellowColor);
}

QColor ZrDefaultCommonColors::trafficlightGreen()
{
    return orDefault(source->trafficlightGreen(), ZrTrafficlightGreenColor);
}

QColor ZrDefaultCommonColors::highlightingInInput()
{
    return orDefault(source->highlightingInInput(), ZrHighlightingInInputColor);
}

QColor ZrDefaultCommonColors::highlightingInStatus()
{
    return orDefault(source->highlightingInStatus(), ZrHighlightingInStatusColor);
}
