#pragma once

#include "ZrCoreExport.h"

#include <cstdint>

// A contiguous, inclusive range of item indexes [first, last]; it holds last - first + 1 items.
// Arithmetic is unsigned 32-bit and wraps: the first page of size 0 is [0, 4294967295].
struct ZRCORE_EXPORT ZrCollectionPage
{
    ZrCollectionPage(uint32_t first, uint32_t last);

    // The following page of the same size.
    ZrCollectionPage next() const;

    uint32_t first;
    uint32_t last;
};

ZRCORE_EXPORT bool operator==(const ZrCollectionPage &left, const ZrCollectionPage &right);
ZRCORE_EXPORT bool operator!=(const ZrCollectionPage &left, const ZrCollectionPage &right);

// [0, pageSize - 1]
struct ZRCORE_EXPORT ZrCollectionFirstPage : ZrCollectionPage
{
    explicit ZrCollectionFirstPage(uint32_t pageSize);
};

// [previousLast + 1, previousLast + pageSize]
struct ZRCORE_EXPORT ZrCollectionNextPage : ZrCollectionPage
{
    ZrCollectionNextPage(uint32_t previousLast, uint32_t pageSize);
};
