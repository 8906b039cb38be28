/*
 * Checks the arithmetic of pages given by an unsigned first and last index, and the comparison of
 * pages and of attribute sort orders. The table rows hold ready-built values, and the loops
 * compare them with literal results, naming the row that fails.
 */
#include "ZrAttributeSortOrder.h"
#include "ZrCollectionPage.h"

#include <gtest/gtest.h>

#include <optional>

TEST(ZrCollectionPage, PagesFollowEachOtherAndWrapUnsigned)
{
    // The last index is inclusive and next keeps the size: 3 to 5 holds three entries, so 6 to 8
    // follows. A size of 0 gives 0 - 1 as the last index, which wraps to 4294967295 in 32 bits.
    struct Case
    {
        const char *name;
        ZrCollectionPage page;
        uint32_t first;
        uint32_t last;
    } cases[] = {
        {"first of 50", ZrCollectionFirstPage(50), 0, 49},
        {"next of first of 50", ZrCollectionFirstPage(50).next(), 50, 99},
        {"next of next of first of 50", ZrCollectionFirstPage(50).next().next(), 100, 149},
        {"first of 1", ZrCollectionFirstPage(1), 0, 0},
        {"next of first of 1", ZrCollectionFirstPage(1).next(), 1, 1},
        {"first of 0 wraps", ZrCollectionFirstPage(0), 0, 4294967295u},
        {"next page of 9 and 10", ZrCollectionNextPage(9, 10), 10, 19},
        {"next of an odd page", ZrCollectionPage(3, 5).next(), 6, 8},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.page.first, c.first) << c.name;
        EXPECT_EQ(c.page.last, c.last) << c.name;
    }
}

TEST(ZrCollectionPage, EqualityComparesBothIndexes)
{
    // The first argument is the last index of the page before, the second the size: 9 and 10 give
    // 10 to 19.
    EXPECT_TRUE(ZrCollectionNextPage(9, 10) == ZrCollectionFirstPage(10).next());
    EXPECT_TRUE(ZrCollectionPage(0, 9) == ZrCollectionFirstPage(10));
    EXPECT_FALSE(ZrCollectionPage(0, 9) == ZrCollectionPage(0, 10));
    EXPECT_FALSE(ZrCollectionPage(1, 9) == ZrCollectionPage(0, 9));
}

TEST(ZrAttributeSortOrder, DefaultIsAttributeZeroAscending)
{
    const ZrAttributeSortOrder order;
    EXPECT_EQ(order.attribute(), 0);
    EXPECT_EQ(order.sortOrder(), Qt::AscendingOrder);
}

TEST(ZrAttributeSortOrder, OptionalSortOrdersAreEqualWhenBothEmptyOrBothMatch)
{
    using Optional = std::optional<ZrAttributeSortOrder>;
    // std::optional compares the contents only when both sides hold one, so an empty side differs
    // even from a default sort order.
    struct Case
    {
        Optional left;
        Optional right;
        bool equal;
    } cases[] = {
        {std::nullopt, std::nullopt, true},
        {std::nullopt, ZrAttributeSortOrder(), false},
        {ZrAttributeSortOrder(), std::nullopt, false},
        {ZrAttributeSortOrder(3, Qt::DescendingOrder), ZrAttributeSortOrder(3, Qt::DescendingOrder),
         true},
        {ZrAttributeSortOrder(3, Qt::DescendingOrder), ZrAttributeSortOrder(3), false},
        {ZrAttributeSortOrder(3), ZrAttributeSortOrder(4), false},
    };
    int row = 0;
    for (const Case &c : cases) {
        EXPECT_EQ(c.left == c.right, c.equal) << "row " << row;
        ++row;
    }
}
