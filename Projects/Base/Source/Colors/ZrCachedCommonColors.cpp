/*
 * Answers colour requests from an array of slots and turns to the shared source only for an empty
 * one. The getters hand cached a slot id and the matching source function, and ask fills the slot.
 * Copies share the source but keep their own slots; a source colour that changes after it was
 * stored is not noticed.
 */
#include "ZrCachedCommonColors.h"

#include <utility>

ZrCachedCommonColors::ZrCachedCommonColors(const std::shared_ptr<ZrCommonColors> &aSource)
    : source(aSource)
{
}

ZrCachedCommonColors::ZrCachedCommonColors(ZrCachedCommonColors &&other) noexcept
    : ZrCommonColors(other)
    , source(std::move(other.source))
    , cache(other.cache)
{
    // The array was copied, so the old answers are cleared by hand. The moved-from source is null,
    // and the object needs a new one before it is asked again.
    other.cache.fill(Entry());
}

ZrCachedCommonColors &ZrCachedCommonColors::operator=(ZrCachedCommonColors &&other) noexcept
{
    // Without this test a self-assignment would wipe the answers in the fill below.
    if (this != &other) {
        source = std::move(other.source);
        cache = other.cache;
        other.cache.fill(Entry());
    }
    return *this;
}

ZrCachedCommonColors::~ZrCachedCommonColors() = default;

void ZrCachedCommonColors::ask(Entry &entry, QColor (ZrCommonColors::*aAsk)())
{
    // A source that throws leaves the entry empty, so the next call asks again.
    entry.color = ((*source).*aAsk)();
    entry.stored = true;
}

QColor ZrCachedCommonColors::alternativeRowColor1()
{
    // Id and function must belong to the same colour: with another colour's id, whichever was
    // asked first would answer for both.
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
