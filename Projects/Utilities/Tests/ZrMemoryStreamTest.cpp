/*
 * Checks the byte streams over memory: a reader and a writer over a fixed block, and a writer
 * whose buffer grows. Tables of typed values supply the bytes expected in either byte order, so
 * the classes are held to the same stored format. Error cases compare the message text, and failed
 * calls must leave position and content as they were. A stream without memory behind it counts as
 * closed and refuses to read or write; the growing writer can be opened again by asking it for
 * room.
 */
#include "ZrDynamicMemoryOutputStream.h"
#include "ZrStaticMemoryInputStream.h"
#include "ZrStaticMemoryOutputStream.h"
#include "ZrStreamTestCases.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using ZrStreamTest::expectThrowWithMessage;
using ZrStreamTest::TypedCase;

namespace {

// Each byte equals its own index, so a value read from the array shows the position it came from.
const QByteArray tenBytes = QByteArray::fromHex("00010203040506070809");

} // namespace

TEST(ZrStaticMemoryOutputStream, TypedWritesConvertEveryValueToTheByteOrder)
{
    for (const TypedCase &c : ZrStreamTest::typedCases()) {
        for (ZrByteOrder order : {LittleEndian, BigEndian}) {
            // The filler 0xAA differs from zero, so a byte that the writer skips is not mistaken
            // for a written zero.
            QByteArray block(16, '\xAA');
            ZrStaticMemoryOutputStream stream(block, order);
            c.write(stream);
            // The position after the write tells how many bytes the value took; the untouched
            // filler behind it is cut off.
            EXPECT_EQ(block.left(int(stream.getPosition())).toHex(),
                      (order == LittleEndian ? c.little : c.big).toHex())
                << c.name << " order " << order;
        }
    }
}

TEST(ZrDynamicMemoryOutputStream, TypedWritesConvertAllButWideCharacters)
{
    for (const TypedCase &c : ZrStreamTest::typedCases()) {
        for (ZrByteOrder order : {LittleEndian, BigEndian}) {
            ZrDynamicMemoryOutputStream stream(16, order);
            c.write(stream);
            // Wide characters stay in native order: the stored format has them so.
            const QByteArray &expected = (order == BigEndian && !c.isWideCharacter) ? c.big : c.little;
            EXPECT_EQ(stream.toByteArray().toHex(), expected.toHex()) << c.name << " order " << order;
        }
    }
}

TEST(ZrStaticMemoryInputStream, TypedReadsConvertEveryValueFromTheByteOrder)
{
    for (const TypedCase &c : ZrStreamTest::typedCases()) {
        for (ZrByteOrder order : {LittleEndian, BigEndian}) {
            const QByteArray bytes = order == LittleEndian ? c.little : c.big;
            ZrStaticMemoryInputStream stream(bytes, order);
            c.readAndExpect(stream);
            // Nothing may be left over, which shows that the read consumed exactly the size of its
            // type.
            EXPECT_EQ(stream.remaining(), 0u) << c.name;
        }
    }
}

TEST(ZrDynamicMemoryOutputStream, WideCharacterDoesNotRoundTripInBigEndian)
{
    ZrDynamicMemoryOutputStream out(16, BigEndian);
    out.writeWChar(u'A').writeUInt16(0x4142);
    const QByteArray bytes = out.toByteArray();
    // The wide character 0x0041 stays in native order as 41 00, while 0x4142 is converted and
    // becomes 41 42. The reader converts both, so it returns 0x4100 for the first and the right
    // value for the second.
    EXPECT_EQ(bytes.toHex(), "41004142");
    ZrStaticMemoryInputStream in(bytes, BigEndian);
    EXPECT_EQ(in.readWChar(), char16_t(0x4100));
    EXPECT_EQ(in.readUInt16(), 0x4142);
}

TEST(ZrDynamicMemoryOutputStream, GrowsByHalfAgainAtLeast32)
{
    ZrDynamicMemoryOutputStream stream;
    EXPECT_EQ(stream.getLimit(), 16u);
    struct Step
    {
        int writes;
        // The steps fit a new capacity of the needed length plus half of it, but at least 32.
        // Needing 17 gives 17 + 8 = 25, raised to 32; needing 33 gives 33 + 16 = 49; needing 50
        // gives 50 + 25 = 75. Growth starts from the needed length, not from the old capacity.
        size_t capacity;
    } steps[] = {{16, 16}, {17, 32}, {32, 32}, {33, 49}, {49, 49}, {50, 75}};
    // Lives outside the loop because all steps continue on the same stream; each step writes only
    // the bytes still missing to reach its count.
    int written = 0;
    for (const Step &s : steps) {
        for (; written < s.writes; ++written)
            stream.writeUInt8(uint8_t(written));
        EXPECT_EQ(stream.getLimit(), s.capacity) << s.writes;
    }
    QByteArray expected;
    for (int i = 0; i < 50; ++i)
        expected.append(char(i));
    EXPECT_EQ(stream.toByteArray(), expected);
}

TEST(ZrDynamicMemoryOutputStream, TypedWriteThatFillsOrOverrunsTheCapacity)
{
    // Exactly full stays in the buffer, one byte more grows it; the bytes are the same.
    for (const TypedCase &c : ZrStreamTest::typedCases()) {
        for (ZrByteOrder order : {LittleEndian, BigEndian}) {
            const QByteArray &value = (order == BigEndian && !c.isWideCharacter) ? c.big : c.little;
            for (const int extra : {0, 1}) {
                // Places the value so that it ends at byte 16 or 17. A four-byte value gets 12
                // leading bytes and fits exactly, or 13 and forces growth to 32 in the middle of a
                // typed write.
                const int lead = 16 - value.size() + extra;
                ZrDynamicMemoryOutputStream stream(16, order);
                for (int i = 0; i < lead; ++i)
                    stream.writeUInt8(uint8_t(i));
                c.write(stream);
                EXPECT_EQ(stream.getLimit(), extra ? 32u : 16u) << c.name;
                // Compares only the value behind the leading bytes, which would reveal a
                // conversion lost or done twice on the path that grows.
                EXPECT_EQ(stream.toByteArray().mid(lead).toHex(), value.toHex())
                    << c.name << " order " << order << " lead " << lead;
                EXPECT_EQ(stream.getPosition(), size_t(lead + value.size())) << c.name;
            }
        }
    }
}

TEST(ZrDynamicMemoryOutputStream, PositionIsTheLengthOfTheContent)
{
    ZrDynamicMemoryOutputStream stream;
    stream.write(tenBytes);
    // Seeking back shortens the content, since toByteArray returns the bytes from the start up to
    // the position. The next write therefore continues after the first four bytes.
    stream.seek(4, ZrStream::Begin);
    EXPECT_EQ(stream.toByteArray(), tenBytes.left(4));
    stream.write("xy", 2);
    EXPECT_EQ(stream.toByteArray(), tenBytes.left(4) + "xy");

    ZrDynamicMemoryOutputStream fresh;
    fresh.seek(10, ZrStream::Begin);
    EXPECT_EQ(fresh.toByteArray().size(), 10);
    // seek may move forward within the capacity of 16 but does not grow the buffer, so 17 is
    // refused and the position stays at 10. The skip below covers the same distance from 0 and
    // does grow it.
    expectThrowWithMessage<ZrIOException>([&] { fresh.seek(17, ZrStream::Begin); },
                                          "ZrDynamicMemoryOutputStream::seek(int64_t, ZrOrigin) Illegal new_position > capacity");
    EXPECT_EQ(fresh.tell(), 10u);
    fresh.seek(0, ZrStream::Begin);
    fresh.skip(17);
    EXPECT_EQ(fresh.tell(), 17u);
    EXPECT_GE(fresh.getLimit(), 17u);
    EXPECT_FALSE(fresh.isEof());
}

TEST(ZrDynamicMemoryOutputStream, GrowingKeepsTheContentAndShowsNoOldHeapBytes)
{
    // Growth reallocates in place where it can; what lies beyond the old capacity starts zeroed
    // (the sanitizer build fills fresh heap blocks, so a missing fill shows here).
    ZrDynamicMemoryOutputStream stream;
    stream.write(tenBytes);
    // Forces growth far beyond the first 16 bytes without writing anything, so the gap shows what
    // the new memory contained.
    stream.skip(3000);
    stream.write("end", 3);
    const QByteArray content = stream.toByteArray();
    ASSERT_EQ(content.size(), 3013);
    EXPECT_EQ(content.left(10), tenBytes);
    EXPECT_EQ(content.mid(10, 3000), QByteArray(3000, '\0'));
    EXPECT_EQ(content.right(3), "end");
    for (int i = 0; i < 100000; ++i)
        stream.writeUInt8(uint8_t(i));
    EXPECT_EQ(stream.getPosition(), 103013u);
    // The many small writes make the buffer grow repeatedly; the first 3013 bytes must survive
    // each move.
    EXPECT_EQ(stream.toByteArray().left(3013), content);
    // The last index is 3013 + 100000 - 1 = 103012. It holds the low byte of 99999, which is 159.
    EXPECT_EQ(stream.toByteArray().at(103012), char(uint8_t(99999)));
}

TEST(ZrDynamicMemoryOutputStream, ClosedStreamFailsUntilItGrowsAgain)
{
    // An initial capacity of 0 leaves the stream without memory, which is the closed state.
    ZrDynamicMemoryOutputStream stream(0);
    EXPECT_TRUE(stream.isClosed());
    expectThrowWithMessage<ZrIOException>([&] { stream.write("a", 1); },
                                          "ZrDynamicMemoryOutputStream::write(const void*, size_t) Stream not open");
    // A typed write reports a failure under its own name and keeps the underlying error as the
    // cause. The helper checks the outer message and returns the inner one, so both levels are
    // tested.
    const std::string cause = expectThrowWithMessage<ZrIOException>(
        [&] { stream.writeInt64(1); }, "ZrDynamicMemoryOutputStream::writeInt64(int64_t) Write failed");
    EXPECT_EQ(cause, "ZrDynamicMemoryOutputStream::write(const void*, size_t) Stream not open");
    expectThrowWithMessage<ZrIOException>([&] { stream.skip(1); },
                                          "ZrDynamicMemoryOutputStream::skip(uint64_t) Stream not open");
    expectThrowWithMessage<ZrIOException>([&] { stream.tell(); },
                                          "ZrDynamicMemoryOutputStream::tell() Stream not open");
    EXPECT_TRUE(stream.toByteArray().isEmpty());

    // Asking for room gives the stream memory again and so reopens it. Five bytes are needed, but
    // the minimum of 32 applies, and the position starts at 0.
    stream.ensureRemaining(5);
    EXPECT_TRUE(stream.isOpen());
    EXPECT_EQ(stream.getLimit(), 32u);
    EXPECT_EQ(stream.getPosition(), 0u);

    stream.close();
    EXPECT_TRUE(stream.isClosed());
    EXPECT_EQ(stream.getLimit(), 0u);
}

TEST(ZrDynamicMemoryOutputStream, RequestsBeyondTheSizeTypeFailAndChangeNothing)
{
    ZrDynamicMemoryOutputStream stream;
    stream.write("abc", 3);
    // With position 3 the sum would wrap round to 2 and look like a small request, so the limit
    // has to be checked without trusting the sum.
    EXPECT_THROW(stream.skip(std::numeric_limits<uint64_t>::max()), ZrIOException);
    // A capacity that cannot be had is reported as std::bad_alloc, not as ZrIOException like the
    // other two calls.
    EXPECT_THROW(stream.ensureCapacity(std::numeric_limits<size_t>::max()), std::bad_alloc);
    // Here 3 plus the size would wrap to 1. The failure must come before any copying, because the
    // source has only two bytes.
    EXPECT_THROW(stream.write("x", std::numeric_limits<size_t>::max() - 1), ZrIOException);
    EXPECT_EQ(stream.toByteArray(), "abc");
    EXPECT_EQ(stream.getLimit(), 16u);
}

TEST(ZrStaticMemoryInputStream, EmptyOrNullMemoryGivesAClosedStream)
{
    const char byte = 0;
    ZrStaticMemoryInputStream overNothing(&byte, 0, LittleEndian);
    // A null pointer gives a closed stream whatever size is passed with it.
    ZrStaticMemoryInputStream overNull(nullptr, 10, LittleEndian);
    ZrStaticMemoryInputStream overEmptyArray(QByteArray(), BigEndian);
    for (ZrStaticMemoryInputStream *stream : {&overNothing, &overNull, &overEmptyArray}) {
        char buffer[4];
        EXPECT_TRUE(stream->isClosed());
        // A closed stream also reports its end, so a loop that reads until isEof does not start.
        EXPECT_TRUE(stream->isEof());
        EXPECT_EQ(stream->remaining(), 0u);
        struct Case
        {
            // The calls capture stream and buffer by reference, so the table is built anew for
            // each stream. Even calls that would move nothing, such as skip(0) and seek(0), must
            // fail on a closed stream.
            std::function<void()> call;
            const char *message;
        } cases[] = {
            {[&] { stream->read(buffer, 1); }, "ZrStaticMemoryInputStream::read(void*, size_t) Stream not open"},
            {[&] { stream->peek(buffer, 1); }, "ZrStaticMemoryInputStream::peek(void*, size_t) Stream not open"},
            {[&] { stream->seek(0, ZrStream::Begin); }, "ZrStaticMemoryInputStream::seek(int64_t, ZrOrigin) Stream not open"},
            {[&] { stream->skip(0); }, "ZrStaticMemoryInputStream::skip(uint64_t) Stream not open"},
            {[&] { stream->tell(); }, "ZrStaticMemoryInputStream::tell() Stream not open"},
            {[&] { stream->readInt32(); }, "ZrStaticMemoryInputStream:readT() Stream not open"},
            {[&] { stream->setPosition(0); }, "ZrStaticMemoryInputStream::setPosition(size_t) Stream not open"},
            {[&] { stream->substream(0, LittleEndian); }, "ZrStaticMemoryInputStream::substream(size_t) Stream not open"},
        };
        for (const Case &c : cases)
            expectThrowWithMessage<ZrIOException>(c.call, c.message);
    }
}

TEST(ZrStaticMemoryInputStream, FailedOperationsThrowAndKeepThePosition)
{
    ZrStaticMemoryInputStream stream(tenBytes, LittleEndian);
    // Three bytes remain from here, so requests for four fail by a single byte.
    stream.setPosition(7);
    char buffer[8];
    struct Case
    {
        // The rows share one stream and assume position 7: seek by -8 lands on -1, just below the
        // start. Null destinations are refused even for size 0. Adding the largest int64_t to 7
        // would overflow, and it must be reported as beyond the capacity instead of wrapping to a
        // negative position.
        std::function<void()> call;
        const char *message;
    } cases[] = {
        {[&] { stream.readInt32(); }, "ZrStaticMemoryInputStream::readT() Incomplete read"},
        {[&] { stream.read(buffer, 4); }, "ZrStaticMemoryInputStream::read(void*, size_t) Incomplete read: Remaining < destinationSize"},
        {[&] { stream.read(nullptr, 0); }, "ZrStaticMemoryInputStream::read(void*, size_t) Illegal parameter: destination is null"},
        {[&] { stream.peek(buffer, 4); }, "ZrStaticMemoryInputStream::peek(void*, size_t) Incomplete read: Remaining < destinationSize"},
        {[&] { stream.peek(nullptr, 0); }, "ZrStaticMemoryInputStream::peek(void*, size_t) Illegal parameter: destination is null"},
        {[&] { stream.skip(4); }, "ZrStaticMemoryInputStream::skip(uint64_t) Incomplete skip: Remaining < numberOfBytes"},
        {[&] { stream.setPosition(11); }, "ZrStaticMemoryInputStream::setPosition(size_t) Illegal parameter: position > limit"},
        {[&] { stream.substream(4, LittleEndian); }, "ZrStaticMemoryInputStream::substream(size_t) Illegal parameter: dataSize > remaining"},
        {[&] { stream.seek(0, ZrStream::ZrOrigin(3)); }, "ZrStaticMemoryInputStream::seek(int64_t, ZrOrigin) Illegal origin"},
        {[&] { stream.seek(-8, ZrStream::Current); }, "ZrStaticMemoryInputStream::seek(int64_t, ZrOrigin) Illegal new_position < 0"},
        {[&] { stream.seek(-1, ZrStream::Begin); }, "ZrStaticMemoryInputStream::seek(int64_t, ZrOrigin) Illegal new_position < 0"},
        {[&] { stream.seek(11, ZrStream::Begin); }, "ZrStaticMemoryInputStream::seek(int64_t, ZrOrigin) Illegal new_position > capacity"},
        {[&] { stream.seek(4, ZrStream::End); }, "ZrStaticMemoryInputStream::seek(int64_t, ZrOrigin) Illegal new_position > capacity"},
        {[&] { stream.seek(std::numeric_limits<int64_t>::max(), ZrStream::Current); },
         "ZrStaticMemoryInputStream::seek(int64_t, ZrOrigin) Illegal new_position > capacity"},
        {[&] { stream.skip(std::numeric_limits<uint64_t>::max()); }, "ZrStaticMemoryInputStream::skip(uint64_t) Incomplete skip: Remaining < numberOfBytes"},
    };
    for (const Case &c : cases) {
        expectThrowWithMessage<ZrIOException>(c.call, c.message);
        // Checked after each row because the next one relies on the position still being 7.
        EXPECT_EQ(stream.getPosition(), 7u) << c.message;
    }
}

TEST(ZrStaticMemoryInputStream, PositioningAndSubstreams)
{
    ZrStaticMemoryInputStream stream(tenBytes, LittleEndian);
    stream.setPosition(5);
    stream.seek(-2, ZrStream::End);
    EXPECT_EQ(stream.tell(), 3u);
    stream.seek(2, ZrStream::Current);
    EXPECT_EQ(stream.tell(), 5u);
    stream.setPosition(10);
    EXPECT_TRUE(stream.isEof());
    // The position just behind the last byte is valid and means the end; only 11 and above are
    // refused.
    stream.seek(10, ZrStream::Begin);
    EXPECT_EQ(stream.remaining(), 0u);

    stream.setPosition(2);
    // The part starts at the parent's current position and has its own limit and byte order. It
    // covers bytes 2 to 5, which read as 0x02030405 in big-endian order, and the parent does not
    // move.
    ZrStaticMemoryInputStream sub = stream.substream(4, BigEndian);
    EXPECT_EQ(stream.getPosition(), 2u);
    EXPECT_EQ(sub.getLimit(), 4u);
    EXPECT_EQ(sub.getByteOrder(), BigEndian);
    EXPECT_EQ(sub.readUInt32(), 0x02030405u);
    // A part of length 0 has no memory to read and is therefore closed, like a stream over an
    // empty array.
    EXPECT_TRUE(stream.substream(0, LittleEndian).isClosed());

    char byte = 0;
    // peek copies without advancing, so the skip of 8 below still starts at 2 and ends exactly at
    // 10.
    stream.peek(&byte, 1);
    EXPECT_EQ(byte, 2);
    EXPECT_EQ(stream.getPosition(), 2u);
    stream.skip(8);
    EXPECT_TRUE(stream.isEof());
    stream.close();
    EXPECT_TRUE(stream.isClosed());
    EXPECT_EQ(stream.getLimit(), 0u);
}

TEST(ZrStaticMemoryOutputStream, WritesStopAtTheEndOfTheBlock)
{
    QByteArray block(6, '\0');
    // Shares its data with block through Qt's implicit sharing. The writer must detach block
    // before it writes, or the bytes would show up in this copy as well.
    const QByteArray shared = block;
    ZrStaticMemoryOutputStream stream(block, LittleEndian);
    stream.writeUInt16(0x0201);
    EXPECT_EQ(stream.getRemaining(), 4u);
    stream.writeUInt32(0x06050403);
    EXPECT_TRUE(stream.isEof());
    const std::string cause = expectThrowWithMessage<ZrIOException>(
        [&] { stream.writeUInt8(1); }, "ZrStaticMemoryOutputStream::writeUInt8(uint8_t) Write failed");
    EXPECT_EQ(cause, "ZrStaticMemoryOutputStream::write(const void*, uint64_t) Incomplete write: Remaining < sourceSize");
    EXPECT_EQ(block.toHex(), "010203040506");
    EXPECT_EQ(shared, QByteArray(6, '\0')) << "the written array was detached first";

    // Five bytes remain from position 1, so the skip and the write of six both miss by one.
    // Neither may write a part of its data or move the position.
    stream.seek(1, ZrStream::Begin);
    expectThrowWithMessage<ZrIOException>([&] { stream.skip(6); },
                                          "ZrStaticMemoryOutputStream::skip(uint64_t) Incomplete skip: Remaining < sourceSize");
    expectThrowWithMessage<ZrIOException>([&] { stream.write(nullptr, 0); },
                                          "ZrStaticMemoryOutputStream::write(const void*, uint64_t) Illegal parameter: source is null");
    expectThrowWithMessage<ZrIOException>([&] { stream.write("abcdef", 6); },
                                          "ZrStaticMemoryOutputStream::write(const void*, uint64_t) Incomplete write: Remaining < sourceSize");
    EXPECT_EQ(stream.tell(), 1u);
    // Skipping leaves the old bytes 02 and 03 in place; the three letters then fill positions 3 to
    // 5 up to the end of the block.
    stream.skip(2);
    stream.write(QByteArray("xyz"));
    EXPECT_EQ(block.toHex(), "01020378797a");

    // As with the reader, null memory means closed even though the size is 4.
    ZrStaticMemoryOutputStream closed(nullptr, 4, LittleEndian);
    EXPECT_TRUE(closed.isClosed());
    EXPECT_TRUE(closed.isEof());
    const std::string closedCause = expectThrowWithMessage<ZrIOException>(
        [&] { closed.writeDouble(1.0); }, "ZrStaticMemoryOutputStream::writeDouble(double) Write failed");
    EXPECT_EQ(closedCause, "ZrStaticMemoryOutputStream::write(const void*, uint64_t) Stream not open");
    expectThrowWithMessage<ZrIOException>([&] { closed.seek(0, ZrStream::Begin); },
                                          "ZrStaticMemoryOutputStream::seek(int64_t, ZrOrigin) Stream not open");
    expectThrowWithMessage<ZrIOException>([&] { closed.tell(); }, "ZrStaticMemoryOutputStream::tell() Stream not open");
}

TEST(ZrInputStream, SizedReadsAndPeeks)
{
    ZrStaticMemoryInputStream stream(tenBytes, LittleEndian);
    EXPECT_EQ(stream.readSrict(0).size(), 0);
    EXPECT_EQ(stream.peekSrict(0).size(), 0);
    // Peeking first and then reading the same three bytes shows that the peek did not advance.
    EXPECT_EQ(stream.peekRelaxed(3), tenBytes.left(3));
    EXPECT_EQ(stream.readRelaxed(3), tenBytes.left(3));
    EXPECT_EQ(stream.tell(), 3u);

    // Four bytes remain from here. Asking for ten makes the readSrict and peekSrict calls throw
    // without moving, while readRelaxed returns the four that are there.
    stream.setPosition(6);
    expectThrowWithMessage<ZrIOException>(
        [&] { stream.readSrict(10); },
        "ZrInputStream::read(const std::optional<size_t>&) Incomplete read: Remaining < destinationSize");
    expectThrowWithMessage<ZrIOException>([&] { stream.peekSrict(10); },
                                          "ZrInputStream::peek(const std::optional<size_t>&) Incomplete read: Remaining < size");
    EXPECT_EQ(stream.tell(), 6u);
    // Without a size the request means everything that remains, so it cannot ask for too much.
    EXPECT_EQ(stream.peekSrict(std::nullopt), tenBytes.mid(6));
    EXPECT_EQ(stream.readRelaxed(10), tenBytes.mid(6));
    EXPECT_EQ(stream.tell(), 10u);
    EXPECT_TRUE(stream.readRelaxed(std::nullopt).isEmpty());
    // At the end "everything" is zero bytes, which is an empty result and no error, even for
    // readSrict.
    EXPECT_TRUE(stream.readSrict(std::nullopt).isEmpty());
}

TEST(ZrStream, AnyNonzeroByteOrderIsBigEndian)
{
    struct Case
    {
        // Values other than 0 and 1 reach the stream through a cast. They must be turned into
        // BigEndian on the way in, because getByteOrder is compared with that value itself.
        int32_t value;
        ZrByteOrder expected;
    } cases[] = {{0, LittleEndian}, {1, BigEndian}, {5, BigEndian}, {-1, BigEndian}};
    for (const Case &c : cases) {
        ZrDynamicMemoryOutputStream stream(16, ZrByteOrder(c.value));
        EXPECT_EQ(stream.getByteOrder(), c.expected) << c.value;
        // 258 is 0x0102, so its two bytes differ and show the order in which they were written.
        stream.writeUInt16(258);
        EXPECT_EQ(stream.toByteArray().toHex(), c.expected == LittleEndian ? "0201" : "0102");
    }
}
