/*
 * Checks a list of SQL values both as a container and as a user of a per-thread pool, which hands
 * the storage of destroyed lists on to new ones. The pool tests work through a fixture that takes
 * and returns blocks directly, and they run their bodies on new threads so that no earlier list
 * has left a block behind. Blocks are recognised by capacity or address, since pooled storage
 * holds no values. Counting the blocks empties the pool, so it comes last in a body.
 */
#include "ZrSqlVariantList.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

// Reaches the list's storage pool; each test runs on a thread of its own, so it starts empty.
class ZrSqlVariantListPoolTest : public ::testing::Test
{
protected:
    static ZrSqlVariantList::Columns take() { return ZrSqlVariantList::CreateColumns(); }
    // The vector is passed on by reference, so it loses its storage only if the pool accepts the
    // block. The tests read its capacity afterwards to see which happened.
    static void give(ZrSqlVariantList::Columns &&columns) { ZrSqlVariantList::DestoryColumns(std::move(columns)); }

    static ZrSqlVariantList::Columns block(std::size_t capacity)
    {
        ZrSqlVariantList::Columns columns;
        columns.reserve(capacity);
        return columns;
    }

    // Empties the pool and answers how many blocks it held.
    static int drain()
    {
        int blocks = 0;
        // An empty pool answers with a vector without storage, which ends the loop. Each block
        // taken is a plain temporary vector that frees its memory and does not go back to the
        // pool.
        while (take().capacity() > 0)
            ++blocks;
        return blocks;
    }

    template <class Function>
    static void onFreshThread(Function function)
    {
        // Joining before the return lets the functions passed in capture the caller's locals by
        // reference.
        std::thread thread(function);
        thread.join();
    }
};

TEST(ZrSqlVariantList, IndexAtOrBeyondCountThrows)
{
    ZrSqlVariantList list;
    EXPECT_EQ(list.count(), 0u);
    EXPECT_TRUE(list.isEmpty());
    // The plain index operator is checked as well, unlike that of std::vector.
    EXPECT_THROW(list[0], std::out_of_range);
    EXPECT_THROW(list.at(0), std::out_of_range);

    list << ZrSqlVariant(1) << ZrSqlVariant(QString("two"));
    const ZrSqlVariantList &constList = list;
    EXPECT_TRUE(constList[1] == ZrSqlVariant(QString("two")));
    EXPECT_THROW(constList[2], std::out_of_range);
    // EXPECT_THROW looks only at the type of the exception, so the message needs a catch of its
    // own.
    try {
        list.at(2);
        FAIL();
    } catch (const std::out_of_range &e) {
        EXPECT_STREQ(e.what(), "invalid vector subscript");
    }
    EXPECT_EQ(list.count(), 2u);
}

TEST(ZrSqlVariantList, MovesExchangeOrEmpty)
{
    ZrSqlVariantList a{ZrSqlVariant(1)};
    ZrSqlVariantList b{ZrSqlVariant(2), ZrSqlVariant(3)};
    // Move assignment swaps the two lists, so b ends up with the old value of a. Move construction
    // below has nothing to swap and leaves its source empty.
    a = std::move(b);
    EXPECT_EQ(a, (ZrSqlVariantList{ZrSqlVariant(2), ZrSqlVariant(3)}));
    EXPECT_EQ(b, ZrSqlVariantList{ZrSqlVariant(1)});

    ZrSqlVariantList c(std::move(a));
    EXPECT_EQ(c.count(), 2u);
    EXPECT_TRUE(a.isEmpty());

    ZrSqlVariantList copy(c);
    copy[0] = ZrSqlVariant(99);
    EXPECT_TRUE(c[0] == ZrSqlVariant(2)) << "a copy owns its values";
    copy = c;
    EXPECT_EQ(copy, c);
}

TEST(ZrSqlVariantList, Equality)
{
    // Two nulls are equal here, unlike in SQL, and the type counts: 1 as an int differs from 1 as
    // a long long.
    struct Case
    {
        ZrSqlVariantList a;
        ZrSqlVariantList b;
        bool equal;
    } cases[] = {
        {ZrSqlVariantList(), ZrSqlVariantList(), true},
        {ZrSqlVariantList{ZrSqlVariant(1)}, ZrSqlVariantList(), false},
        {ZrSqlVariantList{ZrSqlVariant()}, ZrSqlVariantList{ZrSqlVariant()}, true},
        {ZrSqlVariantList{ZrSqlVariant(1)}, ZrSqlVariantList{ZrSqlVariant(1LL)}, false},
        {ZrSqlVariantList{ZrSqlVariant(1), ZrSqlVariant(QString("x"))},
         ZrSqlVariantList{ZrSqlVariant(1), ZrSqlVariant(QString("x"))}, true},
    };
    int index = 0;
    for (const Case &c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << "case " << index;
        EXPECT_EQ(c.a != c.b, !c.equal) << "case " << index++;
    }
}

TEST(ZrSqlVariantList, InsertPrependAppendResizeKeepOrder)
{
    ZrSqlVariantList list;
    // Growing fills the new places with nulls; shrinking drops values from the end.
    list.resize(3);
    EXPECT_EQ(list, (ZrSqlVariantList{ZrSqlVariant(), ZrSqlVariant(), ZrSqlVariant()}));
    list[0] = ZrSqlVariant(1);
    list.resize(1);
    EXPECT_EQ(list, ZrSqlVariantList{ZrSqlVariant(1)});

    // Inserting at count() is allowed and appends. From 1 the list goes to 1, 4, then 1, 3, 4, and
    // the prepended list keeps its own order in front: -1, 0, 1, 3, 4.
    list.insert(list.count(), ZrSqlVariant(4));
    list.insert(1, ZrSqlVariant(3));
    list.prepend(ZrSqlVariantList{ZrSqlVariant(-1), ZrSqlVariant(0)});
    list.append(ZrSqlVariantList{ZrSqlVariant(5)});
    list.prepend(ZrSqlVariant(-2));
    EXPECT_EQ(list, (ZrSqlVariantList{ZrSqlVariant(-2), ZrSqlVariant(-1), ZrSqlVariant(0), ZrSqlVariant(1),
                                      ZrSqlVariant(3), ZrSqlVariant(4), ZrSqlVariant(5)}));
    EXPECT_TRUE(list.front() == ZrSqlVariant(-2));
    EXPECT_TRUE(list.back() == ZrSqlVariant(5));
    list.removeLast();
    EXPECT_TRUE(list.back() == ZrSqlVariant(4));

    int sum = 0;
    for (const ZrSqlVariant &value : list)
        sum += value.asInt32(0);
    EXPECT_EQ(sum, 5);

    // Appending or prepending a list to itself doubles it.
    ZrSqlVariantList twice{ZrSqlVariant(1), ZrSqlVariant(2)};
    twice.append(twice);
    EXPECT_EQ(twice, (ZrSqlVariantList{ZrSqlVariant(1), ZrSqlVariant(2), ZrSqlVariant(1), ZrSqlVariant(2)}));
    twice.removeLast();
    // The list is 1, 2, 1 at this point, so it becomes 1, 2, 1, 1, 2, 1 and index 3 is the start
    // of the old contents.
    twice.prepend(twice);
    EXPECT_EQ(twice.count(), 6u);
    EXPECT_TRUE(twice[3] == ZrSqlVariant(1));
}

TEST(ZrSqlVariantList, ClearKeepsTheStorage)
{
    ZrSqlVariantList list;
    for (int i = 0; i < 10; ++i)
        list << ZrSqlVariant(i);
    // The address of the first value stands for the storage: if refilling the list had to
    // allocate, it would normally change.
    const ZrSqlVariant *storage = &list[0];
    list.clear();
    EXPECT_TRUE(list.isEmpty());
    for (int i = 0; i < 10; ++i)
        list << ZrSqlVariant(QString::number(i));
    EXPECT_EQ(&list[0], storage);
}

TEST(ZrSqlVariantList, IsAQtMetaTypeUnderBothNames)
{
    const ZrSqlRow row{ZrSqlVariant(1), ZrSqlVariant(QString("x"))};
    // Stored under one name and fetched under the other, which works only if Qt sees both as the
    // same type.
    const QVariant variant = QVariant::fromValue(row);
    EXPECT_EQ(variant.value<ZrSqlVariantList>(), row);
}

TEST_F(ZrSqlVariantListPoolTest, ListsReuseTheStorageOfDestroyedLists)
{
    onFreshThread([] {
        const ZrSqlVariant *storage = nullptr;
        {
            ZrSqlVariantList first{ZrSqlVariant(1), ZrSqlVariant(2), ZrSqlVariant(3)};
            // Kept only for comparing addresses; it is not dereferenced once the list is gone. The
            // end of this block destroys the list and hands its storage to the pool.
            storage = &first[0];
        }
        ZrSqlVariantList second;
        EXPECT_TRUE(second.isEmpty()) << "a pooled block holds no values";
        second << ZrSqlVariant(7);
        EXPECT_EQ(&second[0], storage);
        ZrSqlVariantList copy(second);
        EXPECT_EQ(copy, second);
        // The one pooled block is in use by the second list, which is still alive, so nothing is
        // left to count.
        EXPECT_EQ(drain(), 0);
    });
}

TEST_F(ZrSqlVariantListPoolTest, AcceptsBlocksOfOneToSixtyFourValues)
{
    struct Case
    {
        std::size_t capacity;
        bool pooled;
    } cases[] = {{0, false}, {1, true}, {10, true}, {64, true}, {65, false}, {1000, false}};
    for (const Case &c : cases) {
        onFreshThread([&c] {
            ZrSqlVariantList::Columns columns = block(c.capacity);
            // Leaves a value in the block, so that the empty vector taken later proves the pool
            // cleared it. With capacity 0 this would allocate and spoil the case.
            if (c.capacity > 0)
                columns.emplace_back(1);
            give(std::move(columns));
            EXPECT_EQ(columns.capacity(), c.pooled ? 0u : c.capacity) << "a pooled block leaves the vector";
            const ZrSqlVariantList::Columns taken = take();
            EXPECT_EQ(taken.capacity(), c.pooled ? c.capacity : 0u) << "capacity " << c.capacity;
            EXPECT_TRUE(taken.empty());
        });
    }
}

TEST_F(ZrSqlVariantListPoolTest, HoldsAtMostOneHundredTwentyNineBlocks)
{
    onFreshThread([] {
        // Fills the pool to one below its limit, so the next two blocks fall on either side of it.
        for (int i = 0; i < 128; ++i)
            give(block(10));
        ZrSqlVariantList::Columns accepted = block(10);
        give(std::move(accepted));
        EXPECT_EQ(accepted.capacity(), 0u) << "the 129th block is taken";
        ZrSqlVariantList::Columns refused = block(10);
        give(std::move(refused));
        EXPECT_EQ(refused.capacity(), 10u) << "the 130th block is not";
        EXPECT_EQ(drain(), 129);
    });
}

TEST_F(ZrSqlVariantListPoolTest, ListsOfMoreThanSixtyFourValuesAreNotPooled)
{
    struct Case
    {
        unsigned int capacity;
        int pooled;
    } cases[] = {{64, 1}, {65, 0}};
    for (const Case &c : cases) {
        onFreshThread([&c] {
            {
                ZrSqlVariantList list;
                // Reserving before the resize fixes the capacity, which is what decides on
                // pooling; growth by itself could round it up. The list ends with the inner block,
                // before the count.
                list.reserve(c.capacity);
                list.resize(c.capacity);
            }
            EXPECT_EQ(drain(), c.pooled) << "capacity " << c.capacity;
        });
    }
}

TEST_F(ZrSqlVariantListPoolTest, ListsDestroyedOnAnotherThreadFillThatThreadsPool)
{
    ZrSqlVariantList *list = nullptr;
    // The list is held by a plain pointer so that one thread can create it and another delete it.
    // The join between the two calls keeps them in order.
    onFreshThread([&list] { list = new ZrSqlVariantList{ZrSqlVariant(1), ZrSqlVariant(2)}; });
    onFreshThread([&list] {
        delete list;
        // The block lands in the pool of the thread that destroys the list, even though another
        // thread allocated it.
        EXPECT_EQ(drain(), 1);
    });
}
