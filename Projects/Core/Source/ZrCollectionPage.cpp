/*
 * Computes inclusive index ranges for paging, deriving a following page from the last index and
 * the size of the current one.
 */
#include "ZrCollectionPage.h"

ZrCollectionPage::ZrCollectionPage(uint32_t first, uint32_t last)
    : first(first)
    , last(last)
{
}

ZrCollectionPage ZrCollectionPage::next() const
{
    // For [10, 19] the size is 19 - 10 + 1 = 10, which gives [20, 29].
    return ZrCollectionNextPage(last, last - first + 1);
}

bool operator==(const ZrCollectionPage &left, const ZrCollectionPage &right)
{
    return left.first == right.first && left.last == right.last;
}

bool operator!=(const ZrCollectionPage &left, const ZrCollectionPage &right)
{
    return !(left == right);
}

ZrCollectionFirstPage::ZrCollectionFirstPage(uint32_t pageSize)
    : ZrCollectionPage(0, pageSize - 1)
{
}

ZrCollectionNextPage::ZrCollectionNextPage(uint32_t previousLast, uint32_t pageSize)
    : ZrCollectionPage(previousLast + 1, previousLast + pageSize)
{
}
