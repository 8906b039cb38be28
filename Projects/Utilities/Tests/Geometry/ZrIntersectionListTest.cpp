/*
 * Checks the eight-bit intersection code and the list that stores positions together with such
 * codes. The first test pins down what the bits mean and how they swap between the two objects;
 * the list tests build on that when codes are merged. Entries are then followed through adding,
 * walking, filtering, searching and sorting. Views come last: a view remembers how long the list
 * was when the view was made, so the order of making a view and adding entries decides which
 * entries it moves.
 */
#include "ZrIntersectionList.h"
#include "ZrIntersectionListView.h"
#include "ZrRotation.h"
#include "ZrTransform.h"
#include "ZrVector3d.h"

#include <gtest/gtest.h>

#include <QString>

TEST(ZrIntersectionType, CodesAndTexts)
{
    EXPECT_EQ(ZrIntersectionType(0).toString(), "");
    EXPECT_EQ(ZrIntersectionType(0x41).toString(), "UCA, BIA");
    EXPECT_EQ(ZrIntersectionType(0xFF).toString(), "UCA, UCB, UIA, UIB, BCA, BCB, BIA, BIB");
    // 0x81 is BIB with UCA. Swapping trades each A bit for its B neighbour, which gives BIA with
    // UCB, or 0x42.
    ZrIntersectionType t(0x81);
    t.swapObjectAB();
    EXPECT_EQ(t, ZrIntersectionType(0x42));
    ZrIntersectionType a = ZrIntersectionType::UNBOUNDED_OBJ_A;
    a.swapObjectAB();
    EXPECT_EQ(a, ZrIntersectionType::UNBOUNDED_OBJ_B);
    for (unsigned int code = 0; code < 256; ++code) {
        ZrIntersectionType twice(code);
        twice.swapObjectAB();
        twice.swapObjectAB();
        EXPECT_EQ(twice.getCode(), code);
    }
    // A valid code speaks for both objects or for neither: 0x60 pairs BIA with BCB, while 0x40 has
    // a bit for A alone.
    struct Case
    {
        unsigned int code;
        bool valid;
    } cases[] = {{0, true}, {0x60, true}, {0x09, true}, {0xC0, true}, {0x40, false}, {0x01, false}};
    for (const Case &c : cases)
        EXPECT_EQ(ZrIntersectionType(c.code).isValid(), c.valid) << c.code;
    // Bits above the low eight are dropped, so 0x1FF is stored as 0xFF.
    const ZrIntersectionType big(0x1FF);
    EXPECT_EQ(big.getCode(), 0xFFu);
    EXPECT_TRUE(big.testEquals(0x1FF));
    EXPECT_TRUE(ZrIntersectionType(0xC0).getHasBoundedIntersection());
    // 0x30 holds the two bounded contact bits, and a contact does not count as an intersection.
    EXPECT_FALSE(ZrIntersectionType(0x30).getHasIntersection());
    EXPECT_EQ(ZrIntersectionType(0xFF).getUnboundedIntersectionOrContactObjectB(), ZrIntersectionType(0x0A));
}

TEST(ZrIntersectionList, MergesOnAddAndWalks)
{
    ZrIntersectionList list;
    list.add({1, 2, 3}, 0x20);
    // Adding at a position already in the list merges the codes instead of appending: 0x20 | 0x40
    // = 0x60.
    list.add({1, 2, 3}, 0x40);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].getIntersectionType(), ZrIntersectionType(0x60));
    list.add({1, 2, 3.0000001}, 0);
    EXPECT_EQ(list.size(), 2u);
    // The position exists as the last entry, so even addFront merges into it where it stands and
    // does not move it.
    list.addFront({1, 2, 3.0000001}, 0x80);
    EXPECT_EQ(list.getBack().getIntersectionType(), ZrIntersectionType(0x80));

    ZrIntersectionList single;
    single.add({0, 0, 0}, 0);
    int calls = 0;
    const auto count = [&](const ZrIntersection &, const ZrIntersection &) { ++calls; return true; };
    EXPECT_TRUE(single.forEachCircularIntersectionPair(count));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(list.forEachCircularIntersectionPair(count));
    // The walk closes the circle, so two entries give two pairs, last to first included, while a
    // single entry gives none.
    EXPECT_EQ(calls, 2);
    const ZrIntersectionList &constList = list;
    EXPECT_FALSE(constList.forEachIntersection(ZrIntersectionList::ConstVisitor([](const ZrIntersection &) { return false; })));

    ZrIntersectionList copy = list;
    EXPECT_EQ(copy.forEachDiscardIntersection([](const ZrIntersection &) { return true; }), 2u);
    EXPECT_TRUE(copy.empty());
    copy = list;
    // No entry matches a mask without bits, so this removal keeps the list whole and the inverse
    // one below empties it.
    copy.removeAllIntersectionsMatchingAnyOfType(ZrIntersectionType::NO_INTERSECTION);
    EXPECT_EQ(copy, list);
    copy.removeAllIntersectionsNotMatchingAnyOfType(ZrIntersectionType::NO_INTERSECTION);
    EXPECT_TRUE(copy.empty());
}

TEST(ZrIntersectionList, ClosestEntriesAndViews)
{
    ZrIntersectionList list;
    unsigned int index = 9;
    EXPECT_FALSE(list.indexOfIntersectionClosestTo({0, 0, 0}, true, index));
    // A failed search still writes the index, resetting it from 9 to 0.
    EXPECT_EQ(index, 0u);
    list.add({-1, 0, 0}, 0x40);
    list.add({1, 0, 0}, 0x40);
    list.add({5, 0, 0}, 0x40);
    list.add({0, 0, 0}, 0x40);
    EXPECT_TRUE(list.indexOfIntersectionClosestTo({0.1, 0, 0}, true, index));
    EXPECT_EQ(index, 3u);
    // Against the direction, or at the reference point itself, an entry does not count.
    EXPECT_TRUE(list.indexOfIntersectionClosestToInDirection({0, 0, 0}, true, ZrVector3d(1, 0, 0),
                                                             ZrRotation::fromDegree(1), index));
    EXPECT_EQ(index, 1u);
    list.sortByDistanceTo({6, 0, 0}, true);
    EXPECT_EQ(list.getFront().getPosition(), ZrPoint3d(5, 0, 0));

    ZrIntersectionList empty;
    ZrIntersectionListView view(&empty);
    empty.add({1, 1, 0}, 0);
    view.transform(ZrTransform::Translating({10, 0, 0}));
    EXPECT_EQ(empty[0].getPosition(), ZrPoint3d(11, 1, 0));
    // This view is made when the list holds one entry, so its transform starts at index 1 and
    // leaves the first entry at x = 11.
    ZrIntersectionListView tail(&empty);
    empty.add({2, 2, 0}, 0);
    tail.transform(ZrTransform::Translating({10, 0, 0}));
    EXPECT_EQ(empty[0].getPosition(), ZrPoint3d(11, 1, 0));
    EXPECT_EQ(empty[1].getPosition(), ZrPoint3d(12, 2, 0));
    ZrIntersectionListView(nullptr).transform(ZrTransform::Translating({10, 0, 0}));
    empty.transform(ZrTransform::Translating({10, 0, 0}), 5);
    EXPECT_EQ(empty[1].getPosition(), ZrPoint3d(12, 2, 0));
}
