/*
 * Exercises a queue of byte blocks: data is cut into blocks or blocks are appended one by one,
 * they are taken from the front, and the rest can be joined or hashed. Joining leaves the queue
 * intact while taking shortens it, so the order of these calls decides what a check sees. The
 * tests also fix what happens to the queue on a refused block size, a copy and a move.
 */
#include "ZrDataTransfer.h"
#include "ZrException.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Takes the transfer by value, so the loop drains a copy and the caller can still join its own
// blocks afterwards.
std::vector<int> blockSizes(ZrDataTransfer transfer)
{
    std::vector<int> sizes;
    while (transfer.hasNext())
        sizes.push_back(transfer.getNext().size());
    return sizes;
}

} // namespace

TEST(ZrDataTransfer, BuildBlocksCutsFullBlocksAndOneShorterRest)
{
    // 10 bytes cut by 4 leave a rest of 2, 8 bytes leave no empty block at the end, and no data
    // gives no block at all.
    struct Case
    {
        int length;
        int blockSize;
        std::vector<int> expected;
    } cases[] = {
        {10, 4, {4, 4, 2}},
        {8, 4, {4, 4}},
        {0, 4, {}},
        {3, 100, {3}},
        {5, 1, {1, 1, 1, 1, 1}},
    };
    for (const Case &c : cases) {
        QByteArray data(c.length, Qt::Uninitialized);
        // Consecutive letters reveal swapped or repeated blocks, which a constant fill would hide.
        for (int i = 0; i < c.length; ++i)
            data[i] = char('a' + i);
        ZrDataTransfer transfer;
        transfer.buildBlocks(data, c.blockSize);
        EXPECT_EQ(blockSizes(transfer), c.expected) << c.length << "/" << c.blockSize;
        EXPECT_EQ(transfer.combinedBlocks(), data);
    }
}

TEST(ZrDataTransfer, BlocksTakenFromOneAndAddedToAnotherGiveTheDataBack)
{
    const QByteArray data("The quick brown fox jumps over the lazy dog");
    ZrDataTransfer sender;
    // The 43 bytes give six blocks of 7 and a last one of a single byte.
    sender.buildBlocks(data, 7);
    ZrDataTransfer receiver;
    while (sender.hasNext()) {
        const QByteArray block = sender.getNext();
        // Works because no block of this sentence occurs again further on; with repeating data the
        // check would fail although the block was taken.
        EXPECT_FALSE(sender.combinedBlocks().contains(block)) << "a taken block leaves the queue";
        receiver.addBlock(block);
    }
    EXPECT_EQ(receiver.combinedBlocks(), data);
    EXPECT_EQ(receiver.combinedBlocks(), data) << "combining does not consume";
    // Taking from an empty queue gives an empty array instead of throwing.
    EXPECT_TRUE(sender.getNext().isEmpty());
    EXPECT_FALSE(sender.hasNext());
    EXPECT_EQ(sender.hash().toHex(), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(ZrDataTransfer, BuildBlocksReplacesAddedBlocks)
{
    ZrDataTransfer transfer;
    QByteArray moved("tail");
    transfer.addBlock(QByteArray("head"));
    transfer.addBlock(std::move(moved));
    EXPECT_EQ(transfer.combinedBlocks(), "headtail");
    // Cutting new data drops what was queued before, so the result is not "headtailxyz".
    transfer.buildBlocks("xyz", 2);
    EXPECT_EQ(transfer.combinedBlocks(), "xyz");
    EXPECT_EQ(blockSizes(transfer), (std::vector<int>{2, 1}));
}

TEST(ZrDataTransfer, HashIsTheMd5OfTheQueuedBytesWhereverTheyWereCut)
{
    // RFC 1321, appendix A.5.
    struct Case
    {
        QByteArray data;
        QByteArray md5;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case &c : cases) {
        // The sizes cut the inputs at different places, and 1000 exceeds the longest input of 80
        // bytes, which then stays in one block. The digest must not depend on the cuts.
        for (int blockSize : {1, 3, 16, 64, 1000}) {
            ZrDataTransfer transfer;
            transfer.buildBlocks(c.data, blockSize);
            const QByteArray digest = transfer.hash();
            EXPECT_EQ(digest.size(), 16);
            EXPECT_EQ(digest.toHex(), c.md5) << c.data.constData() << " / " << blockSize;
        }
    }
}

TEST(ZrDataTransfer, BlockSizeOfZeroOrBelowIsRefusedAndKeepsTheQueue)
{
    for (int blockSize : {0, -1, -4096}) {
        ZrDataTransfer transfer;
        // The block queued first shows that a refused size leaves the old content in place.
        transfer.addBlock(QByteArray("kept"));
        EXPECT_THROW(transfer.buildBlocks("data", blockSize), ZrIllegalArgumentException) << blockSize;
        EXPECT_EQ(transfer.combinedBlocks(), "kept");
    }
}

TEST(ZrDataTransfer, CopiesAreIndependentAndMovingEmptiesTheSource)
{
    ZrDataTransfer original;
    original.buildBlocks("abcdef", 2);
    ZrDataTransfer copy(original);
    // If the copy shared its queue with the original, taking a block here would shorten both.
    copy.getNext();
    EXPECT_EQ(original.combinedBlocks(), "abcdef");
    EXPECT_EQ(copy.combinedBlocks(), "cdef");

    ZrDataTransfer moved(std::move(original));
    EXPECT_EQ(moved.combinedBlocks(), "abcdef");
    // Stricter than the usual valid but unspecified state after a move: the source must be empty.
    EXPECT_FALSE(original.hasNext()); // NOLINT(bugprone-use-after-move): the moved-from state is specified

    ZrDataTransfer assigned;
    assigned = std::move(moved);
    EXPECT_EQ(assigned.combinedBlocks(), "abcdef");
    EXPECT_FALSE(moved.hasNext()); // NOLINT(bugprone-use-after-move)
}
