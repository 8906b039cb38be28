/*
 * Checks ZrByteBuffer and its byte-order converters against hand-written byte images, exact
 * exception texts and exact positions. A table of typed values, each wrapped in lambdas for
 * relative and indexed access, drives the byte order and boundary tests, so one body covers each
 * integer width, float and double. The remaining tests build small buffers, move position and
 * limit, and compare the raw storage through bytes(). A refused access must leave position and
 * contents as they were, so failures are followed by state checks.
 */
#include "ZrByteBuffer.h"
#include "ZrException.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>

#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// Snapshots the storage itself, regardless of position and limit. QByteArray copies the bytes, so
// a result taken before an operation stays comparable afterwards. Nothing checks the range: from +
// count must stay within the capacity.
QByteArray bytes(const ZrByteBuffer &buffer, size_t from, size_t count)
{
    return QByteArray(buffer.direct() + from, static_cast<int>(count));
}

// Two digits make one byte, so the result's size also serves as the width of a type: "0201" gives
// 2.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// One typed access of the buffer, written, read back and compared in one go.
struct TypedCase
{
    const char *name;
    std::function<void(ZrByteBuffer &)> put;                // relative put
    std::function<void(ZrByteBuffer &, size_t)> putAt;      // absolute put
    std::function<bool(ZrByteBuffer &)> getMatches;         // relative get == value
    std::function<bool(const ZrByteBuffer &, size_t)> getAtMatches;
    const char *little;
    const char *big;
};

// Hides T behind std::function so that all types fit in one vector. The parameter types also pick
// the overload, since each member pointer type matches either the relative or the indexed form.
// The lambdas capture by copy because the parameters are gone when the table is used.
template <typename T>
TypedCase typed(const char *name, T value, void (ZrByteBuffer::*put)(T),
                void (ZrByteBuffer::*putAt)(T, size_t), void (ZrByteBuffer::*get)(T *),
                void (ZrByteBuffer::*getAt)(T *, size_t) const, const char *little,
                const char *big)
{
    return TypedCase{
        name,
        [=](ZrByteBuffer &b) { (b.*put)(value); },
        [=](ZrByteBuffer &b, size_t i) { (b.*putAt)(value, i); },
        [=](ZrByteBuffer &b) {
            // The zero start makes a get that stores nothing fail, since no value in the table is
            // zero.
            T read{};
            (b.*get)(&read);
            return std::memcmp(&read, &value, sizeof(T)) == 0;
        },
        [=](const ZrByteBuffer &b, size_t i) {
            T read{};
            (b.*getAt)(&read, i);
            return std::memcmp(&read, &value, sizeof(T)) == 0;
        },
        little,
        big,
    };
}

// The name is pasted into the method names, so it must be the suffix used by ZrByteBuffer. Each
// address appears twice, and the parameter receiving it decides between relative and indexed
// overload. An explicit T lets a plain literal such as -2 convert.
#define ZR_TYPED(T, name, value, little, big)                                                    \
    typed<T>(#name, value, &ZrByteBuffer::put_##name, &ZrByteBuffer::put_##name,                  \
             &ZrByteBuffer::get_##name, &ZrByteBuffer::get_##name, little, big)

const std::vector<TypedCase> &typedCases()
{
    // Built on the first call and kept until the program ends. The images follow from the values:
    // 258 is 0x0102, stored as 02 01 or 01 02; -16909061 is 0xFEFDFCFB in two's complement, hence
    // fb fc fd fe or its reverse.
    static const std::vector<TypedCase> cases = {
        ZR_TYPED(int8_t, int8, -2, "fe", "fe"),
        ZR_TYPED(uint8_t, uint8, 0xAB, "ab", "ab"),
        ZR_TYPED(int16_t, int16, -2, "feff", "fffe"),
        ZR_TYPED(uint16_t, uint16, 258, "0201", "0102"),
        ZR_TYPED(int32_t, int32, -16909061, "fbfcfdfe", "fefdfcfb"),
        ZR_TYPED(uint32_t, uint32, 0x01020304u, "04030201", "01020304"),
        ZR_TYPED(int64_t, int64, -2, "feffffffffffffff", "fffffffffffffffe"),
        ZR_TYPED(uint64_t, uint64, 0x0102030405060708ull, "0807060504030201", "0102030405060708"),
        ZR_TYPED(float, float, 1.0f, "0000803f", "3f800000"),
        ZR_TYPED(double, double, 1.0, "000000000000f03f", "3ff0000000000000"),
    };
    return cases;
}

// Demands exactly the type E, not a subclass: catching by reference lets typeid see the dynamic
// type. Exceptions outside the ZrException family are not caught here and pass on to the caller.
template <typename E>
void expectThrows(const std::function<void()> &action, const std::string &message)
{
    try {
        action();
        ADD_FAILURE() << "no exception, expected: " << message;
    } catch (const ZrException &e) {
        EXPECT_EQ(typeid(e), typeid(E)) << message;
        EXPECT_EQ(e.getMessage(), message);
    }
}

} // namespace

TEST(ZrByteBuffer, TypedWritesStoreBytesInTheBufferByteOrder)
{
    // Any nonzero order acts as big-endian.
    const ZrByteOrder orders[] = {LittleEndian, BigEndian, static_cast<ZrByteOrder>(5)};
    for (const TypedCase &c : typedCases()) {
        for (const ZrByteOrder order : orders) {
            SCOPED_TRACE(std::string(c.name) + " order " + std::to_string(order));
            const QByteArray expected = hex(order == LittleEndian ? c.little : c.big);
            const size_t n = static_cast<size_t>(expected.size());

            ZrByteBuffer buffer(32, order);
            // The filler byte shifts the value to the odd offset 1. For an 8-byte type the value
            // then fills 1 to 8 and the position ends at 9.
            buffer.put_uint8(0x55);
            c.put(buffer);
            EXPECT_EQ(buffer.getPosition(), 1 + n);
            EXPECT_EQ(bytes(buffer, 1, n), expected);

            c.putAt(buffer, 20);
            EXPECT_EQ(buffer.getPosition(), 1 + n);
            EXPECT_EQ(bytes(buffer, 20, n), expected);

            // The limit becomes 1 + n, right behind the first value, so the relative get must
            // succeed with no byte to spare.
            buffer.flip();
            buffer.setPosition(1);
            EXPECT_TRUE(c.getMatches(buffer));
            EXPECT_EQ(buffer.getPosition(), 1 + n);
            // The flip left index 20 beyond the limit, which is at most 9 here; without raising it
            // the indexed get would throw.
            buffer.setLimit(32);
            EXPECT_TRUE(c.getAtMatches(buffer, 20));
            EXPECT_EQ(buffer.getPosition(), 1 + n);
        }
    }
}

TEST(ZrByteBuffer, TypedAccessPastTheLimitThrowsAndChangesNothing)
{
    // Capacity 16 but limit 3: every bound is the limit, also for absolute access.
    struct Case
    {
        std::function<void(ZrByteBuffer &)> action;
        bool overflow;
        const char *message;
    };
    // Position in a message is the index for indexed access and the buffer's own position for
    // relative access. The huge indexes are printed as 64-bit numbers, so their texts need a
    // 64-bit size_t. In the get, SIZE_MAX - 1 plus 4 would wrap to 2 and look smaller than the
    // limit 3.
    const Case cases[] = {
        {[](ZrByteBuffer &b) { int8_t v; b.get_int8(&v); }, false,
         "ZrByteBuffer::get_int8(int8_t*) Remaining data < sizeof(int8_t) | Position: 3, Limit: 3"},
        {[](ZrByteBuffer &b) { int8_t v; b.get_int8(&v, 3); }, false,
         "ZrByteBuffer::get_int8(int8_t*, size_t) Remaining data < sizeof(int8_t) | Position: 3, Limit: 3"},
        {[](ZrByteBuffer &b) { b.put_int8(1); }, true,
         "ZrByteBuffer::put_int8(int8_t) Remaining capacity < sizeof(int8_t)) | Position: 3, Limit: 3"},
        {[](ZrByteBuffer &b) { b.put_int8(1, 3); }, true,
         "ZrByteBuffer::put_int8(int8_t, size_t) Remaining capacity < sizeof(int8_t)) | Position: 3, Limit: 3"},
        {[](ZrByteBuffer &b) { b.put_uint8(1); }, true,
         "ZrByteBuffer::put_uint8(uint8_t) Remaining capacity < sizeof(uint8_t) | Position: 3, Limit: 3"},
        {[](ZrByteBuffer &b) { b.put_uint8(1, 3); }, true,
         "ZrByteBuffer::put_uint8(uint8_t, size_t) Remaining capacity < sizeof(uint8_t)) | Position: 3, Limit: 3"},
        {[](ZrByteBuffer &b) { uint16_t v; b.get_uint16(&v); }, false,
         "ZrByteBuffer::get_uint16(uint16_t*) Remaining data < sizeof(uint16_t) | Position: 3, Limit: 3"},
        {[](ZrByteBuffer &b) { int16_t v; b.get_int16(&v, 2); }, false,
         "ZrByteBuffer::get_int16(int16_t*, size_t) Remaining data < sizeof(int16_t) | Position: 2, Limit: 3"},
        {[](ZrByteBuffer &b) { b.put_int16(1, 2); }, true,
         "ZrByteBuffer::put_int16(int16_t, size_t) Remaining capacity < sizeof(int16_t) | Position: 2, Limit: 3"},
        {[](ZrByteBuffer &b) { int32_t v; b.get_int32(&v, 0); }, false,
         "ZrByteBuffer::get_int32(int32_t*, size_t) Remaining data < sizeof(int32_t) | Position: 0, Limit: 3"},
        {[](ZrByteBuffer &b) { b.put_uint32(1); }, true,
         "ZrByteBuffer::put_uint32(uint32_t) Remaining capacity < sizeof(uint32_t) | Position: 3, Limit: 3"},
        {[](ZrByteBuffer &b) { b.put_int64(1, 0); }, true,
         "ZrByteBuffer::put_int64(int64_t, size_t) Remaining capacity < sizeof(int64_t) | Position: 0, Limit: 3"},
        {[](ZrByteBuffer &b) { uint64_t v; b.get_uint64(&v); }, false,
         "ZrByteBuffer::get_uint64(uint64_t*) Remaining data < sizeof(uint64_t) | Position: 3, Limit: 3"},
        {[](ZrByteBuffer &b) { b.put_float(1); }, true,
         "ZrByteBuffer::put_float(float) Remaining capacity < sizeof(float) | Position: 3, Limit: 3"},
        {[](ZrByteBuffer &b) { double v; b.get_double(&v, 1); }, false,
         "ZrByteBuffer::get_double(double*, size_t) Remaining data < sizeof(double) | Position: 1, Limit: 3"},
        // Indexes near SIZE_MAX must not wrap around the bound check.
        {[](ZrByteBuffer &b) { int32_t v; b.get_int32(&v, SIZE_MAX - 1); }, false,
         "ZrByteBuffer::get_int32(int32_t*, size_t) Remaining data < sizeof(int32_t) | Position: 18446744073709551614, Limit: 3"},
        {[](ZrByteBuffer &b) { b.put_uint64(1, SIZE_MAX - 3); }, true,
         "ZrByteBuffer::put_uint64(uint64_t, size_t) Remaining capacity < sizeof(uint64_t) | Position: 18446744073709551612, Limit: 3"},
    };
    for (const Case &c : cases) {
        ZrByteBuffer buffer(16, BigEndian);
        std::memset(buffer.direct(), 0x77, 16);
        buffer.setLimit(3);
        buffer.setPosition(3);
        // Covers the whole capacity, not just the three bytes below the limit, to catch writes
        // beyond it too.
        const QByteArray before = bytes(buffer, 0, 16);
        if (c.overflow)
            expectThrows<ZrBufferOverflowException>([&] { c.action(buffer); }, c.message);
        else
            expectThrows<ZrBufferUnderflowException>([&] { c.action(buffer); }, c.message);
        EXPECT_EQ(buffer.getPosition(), 3u);
        EXPECT_EQ(buffer.getLimit(), 3u);
        EXPECT_EQ(bytes(buffer, 0, 16), before);
    }
}

// Tries the last place where a value fits and the place one byte further. With limit 9 an 8-byte
// value fits at 1 and fails at 2.
TEST(ZrByteBuffer, TypedAccessAtTheLimitFitsAndOneByteShortThrows)
{
    // Exactly full takes the inline path, one byte short the checked one; the limit below the
    // capacity is the bound for both, in either byte order.
    for (const TypedCase &c : typedCases()) {
        for (const ZrByteOrder order : {LittleEndian, BigEndian}) {
            SCOPED_TRACE(std::string(c.name) + " order " + std::to_string(order));
            const QByteArray expected = hex(order == LittleEndian ? c.little : c.big);
            const size_t n = static_cast<size_t>(expected.size());
            // Larger than the widest type, so limit - n cannot wrap below zero, and smaller than
            // the capacity, so a check against the wrong bound is noticed.
            const size_t limit = 9;

            ZrByteBuffer buffer(16, order);
            buffer.setLimit(limit);
            buffer.setPosition(limit - n);
            c.put(buffer);
            EXPECT_EQ(buffer.getPosition(), limit);
            EXPECT_EQ(bytes(buffer, limit - n, n), expected);
            // The position stands at the limit here; the indexed put must judge by its index and
            // not by the position.
            c.putAt(buffer, limit - n);
            buffer.setPosition(limit - n);
            EXPECT_TRUE(c.getMatches(buffer));
            EXPECT_EQ(buffer.getPosition(), limit);
            EXPECT_TRUE(c.getAtMatches(buffer, limit - n));

            const QByteArray before = bytes(buffer, 0, 16);
            buffer.setPosition(limit - n + 1);
            EXPECT_THROW(c.put(buffer), ZrBufferOverflowException);
            EXPECT_THROW(c.putAt(buffer, limit - n + 1), ZrBufferOverflowException);
            EXPECT_THROW(c.getMatches(buffer), ZrBufferUnderflowException);
            EXPECT_THROW(c.getAtMatches(buffer, limit - n + 1), ZrBufferUnderflowException);
            EXPECT_EQ(buffer.getPosition(), limit - n + 1);
            EXPECT_EQ(bytes(buffer, 0, 16), before);
        }
    }
    // A buffer without storage has no room at all.
    ZrByteBuffer empty;
    EXPECT_THROW(empty.put_uint8(1), ZrBufferOverflowException);
    EXPECT_THROW(empty.put_uint8(1, 0), ZrBufferOverflowException);
}

// Both gets fail the bound check: position 4 leaves 2 bytes for a uint32_t, and index 0 leaves 6
// for a double. The destination may change only after a passed check.
TEST(ZrByteBuffer, FailedGetLeavesTheDestinationAlone)
{
    ZrByteBuffer buffer(16, BigEndian);
    buffer.setLimit(6);
    buffer.setPosition(4);
    uint32_t relative = 0xDEADBEEF;
    EXPECT_THROW(buffer.get_uint32(&relative), ZrBufferUnderflowException);
    EXPECT_EQ(relative, 0xDEADBEEFu);
    double indexed = 2.5;
    EXPECT_THROW(buffer.get_double(&indexed, 0), ZrBufferUnderflowException);
    EXPECT_EQ(indexed, 2.5);
    EXPECT_EQ(buffer.getPosition(), 4u);
}

// A position equal to the limit is valid and means full: after eight puts it is 8, and the ninth
// is refused.
TEST(ZrByteBuffer, CapacityEightTakesExactlyEightBytes)
{
    ZrByteBuffer buffer(8, LittleEndian);
    for (uint8_t i = 0; i < 8; ++i)
        buffer.put_uint8(i);
    expectThrows<ZrBufferOverflowException>(
        [&] { buffer.put_uint8(8); },
        "ZrByteBuffer::put_uint8(uint8_t) Remaining capacity < sizeof(uint8_t) | Position: 8, Limit: 8");
    EXPECT_EQ(buffer.getPosition(), 8u);
    EXPECT_FALSE(buffer.hasRemaining());
}

// The order belongs to the access, not to the stored bytes. 258 goes in as 01 02; read as
// little-endian the same bytes give 0x0201, which is 513.
TEST(ZrByteBuffer, ByteOrderAppliesWhenReadingNotToStoredData)
{
    ZrByteBuffer buffer(2, BigEndian);
    buffer.put_uint16(258);
    buffer.flip();
    uint16_t value = 0;
    buffer.get_uint16(&value);
    EXPECT_EQ(value, 258);
    buffer.rewind();
    buffer.setByteOrder(LittleEndian);
    EXPECT_EQ(buffer.getByteOrder(), LittleEndian);
    buffer.get_uint16(&value);
    EXPECT_EQ(value, 513);
}

// Position may not exceed the limit, nor the limit the capacity. Lowering the limit below the
// position pulls the position down, whereas moving the position above the limit is refused.
TEST(ZrByteBuffer, PositionAndLimitKeepTheirInvariant)
{
    ZrByteBuffer buffer(10, LittleEndian);
    expectThrows<ZrIllegalArgumentException>(
        [&] { buffer.setLimit(11); },
        "ZrByteBuffer::setLimit(size_t) Limit > Capacity | Limit: 11, Capacity: 10");
    buffer.setPosition(5);
    buffer.setLimit(2);
    EXPECT_EQ(buffer.getPosition(), 2u);
    EXPECT_EQ(buffer.getLimit(), 2u);
    // The text names the capacity although the bound is the limit.
    expectThrows<ZrIllegalArgumentException>(
        [&] { buffer.setPosition(3); },
        "ZrByteBuffer::setPosition(size_t) Position > Capacity | Position: 3, Capacity: 10");
    EXPECT_EQ(buffer.getPosition(), 2u);

    // Clearing opens the limit to the capacity again. The later flip turns the written length, 4
    // bytes, into the limit and restarts at position 0.
    buffer.clear();
    EXPECT_EQ(buffer.getLimit(), 10u);
    EXPECT_EQ(buffer.getPosition(), 0u);
    buffer.put_uint32(7);
    buffer.flip();
    EXPECT_EQ(buffer.getLimit(), 4u);
    EXPECT_EQ(buffer.getRemaining(), 4u);
}

// Moves the bytes between position and limit to the front and prepares for further puts. Position
// 5 and limit 8 leave three bytes, so the position becomes 3 and the limit the capacity.
TEST(ZrByteBuffer, CompactKeepsUnreadBytesAtTheFront)
{
    ZrByteBuffer buffer(8, LittleEndian);
    buffer.put_data("abcdefgh", 8);
    buffer.flip();
    buffer.setPosition(5);
    buffer.compact();
    EXPECT_EQ(buffer.getPosition(), 3u);
    EXPECT_EQ(buffer.getLimit(), 8u);
    EXPECT_EQ(bytes(buffer, 0, 3), QByteArray("fgh"));

    buffer.setLimit(3);
    buffer.setPosition(3);
    buffer.compact();
    EXPECT_EQ(buffer.getPosition(), 0u);
    EXPECT_EQ(buffer.getLimit(), 8u);
}

// Relative bulk access moves the position by the byte count, indexed access leaves it alone. A get
// also compares the stated destination size with the count, so a small target is refused even when
// enough data is there.
TEST(ZrByteBuffer, BulkAccessChecksDestinationAndBounds)
{
    ZrByteBuffer buffer(8, LittleEndian);
    buffer.put_data("abcd", 4);
    buffer.put_data("XY", 2, 6);
    EXPECT_EQ(buffer.getPosition(), 4u);
    expectThrows<ZrBufferOverflowException>(
        [&] { buffer.put_data("12345", 5); },
        "ZrByteBuffer::put_data(void *, size_t) Remaining capacity < bytes to write | Position: 4, Limit: 8, NumBytes: 5");
    expectThrows<ZrBufferOverflowException>(
        [&] { buffer.put_data("123", 3, 6); },
        "ZrByteBuffer::put_data(void *, size_t, size_t) Remaining capacity < bytes to write | Position: 6, Limit: 8, NumBytes: 3");
    // The count is SIZE_MAX: added to index 1 it would wrap to 0 and pass a check written as a
    // sum.
    expectThrows<ZrBufferOverflowException>(
        [&] { buffer.put_data("1", SIZE_MAX, 1); },
        "ZrByteBuffer::put_data(void *, size_t, size_t) Remaining capacity < bytes to write | Position: 1, Limit: 8, NumBytes: 18446744073709551615");

    buffer.flip();
    char out[4] = {};
    expectThrows<ZrBufferUnderflowException>(
        [&] { buffer.get_data(out, 2, 3); },
        "ZrByteBuffer::get_data(void *, size_t, size_t) Destination buffer size < bytes to read | DstSize: 2, NumBytes: 3");
    expectThrows<ZrBufferUnderflowException>(
        [&] { buffer.get_data(out, 2, 3, 0); },
        "ZrByteBuffer::get_data(void *, size_t, size_t, size_t) Destination buffer size < bytes to read | DstSize: 2, NumBytes: 3");
    expectThrows<ZrBufferUnderflowException>(
        [&] { buffer.get_data(out, 4, 2, 3); },
        "ZrByteBuffer::get_data(void *, size_t, size_t, size_t) Remaining data < bytes to read | Position: 3, Limit: 4, NumBytes: 2");
    buffer.get_data(out, 4, 3);
    EXPECT_EQ(QByteArray(out, 3), QByteArray("abc"));
    expectThrows<ZrBufferUnderflowException>(
        [&] { buffer.get_data(out, 4, 2); },
        "ZrByteBuffer::get_data(void *, size_t, size_t) Remaining data < bytes to read | Position: 3, Limit: 4, NumBytes: 2");
    EXPECT_EQ(buffer.getPosition(), 3u);
}

// The QByteArray overloads throw a ZrIOException that keeps the overflow exception as its parent.
// Five bytes exceed the capacity 4, and three bytes at index 2 would end at 5.
TEST(ZrByteBuffer, PutOfQByteArrayWrapsTheOverflow)
{
    ZrByteBuffer buffer(4, LittleEndian);
    const struct
    {
        std::function<void()> action;
        const char *message;
    } cases[] = {
        {[&] { buffer.put_data(QByteArray("12345")); }, "ZrByteBuffer::put_data(QByteArray) Failed writing"},
        {[&] { buffer.put_data(QByteArray("123"), 2); },
         "ZrByteBuffer::put_data(QByteArray, size_t) Failed writing"},
    };
    for (const auto &c : cases) {
        try {
            c.action();
            ADD_FAILURE() << "no exception";
        } catch (const ZrException &e) {
            EXPECT_EQ(typeid(e), typeid(ZrIOException));
            EXPECT_EQ(e.getMessage(), c.message);
            // Has to be fatal, because the next check dereferences the parent.
            ASSERT_NE(e.getParent(), nullptr);
            EXPECT_EQ(typeid(*e.getParent()), typeid(ZrBufferOverflowException));
        }
    }
    // Four bytes fit only if the two refused puts left the position at 0.
    buffer.put_data(QByteArray("1234"));
    EXPECT_EQ(bytes(buffer, 0, 4), QByteArray("1234"));
}

// Copies the range from the source's position to its limit and advances both buffers by its
// length. The differing byte orders have no effect, since raw bytes are copied.
TEST(ZrByteBuffer, PutCopiesTheSourceRemainingBytes)
{
    ZrByteBuffer target(4, LittleEndian);
    expectThrows<ZrIllegalArgumentException>([&] { target.put(&target); },
                                             "ZrByteBuffer::put(ZrByteBuffer*) Illegal put to self");
    ZrByteBuffer source(8, BigEndian);
    source.put_data("abcdef", 6);
    source.flip();
    source.setPosition(1);
    expectThrows<ZrBufferOverflowException>(
        [&] { target.put(&source); },
        "ZrByteBuffer::put(ZrByteBuffer*) Remaining capacity < bytes to write | Position: 0, Limit: 4, NumBytes: 5");
    source.setLimit(4);
    target.put(&source);
    EXPECT_EQ(bytes(target, 0, 3), QByteArray("bcd"));
    EXPECT_EQ(target.getPosition(), 3u);
    EXPECT_EQ(source.getPosition(), 4u);

    target.put_zeros();
    EXPECT_EQ(target.getPosition(), 4u);
    EXPECT_EQ(bytes(target, 3, 1), QByteArray(1, '\0'));
}

// Null, zero-length and empty sources are refused. Wrapped memory stays the caller's: it has to
// outlive the buffer and is still usable after the buffer is destroyed, with the written values in
// it.
TEST(ZrByteBuffer, WrapUsesForeignMemoryWithoutOwningIt)
{
    expectThrows<ZrException>([] { ZrByteBuffer::wrap(nullptr, 4, LittleEndian); },
                              "ZrByteBuffer::wrap(void*, size_t, ZrByteOrder) Cannot wrap null data");
    char memory[4] = {};
    expectThrows<ZrException>([&] { ZrByteBuffer::wrap(memory, 0, LittleEndian); },
                              "ZrByteBuffer::wrap(void*,size_t,  ZrByteOrder) Cannot wrap zero data");
    QByteArray empty;
    expectThrows<ZrException>([&] { ZrByteBuffer::wrap(empty, LittleEndian); },
                              "ZrByteBuffer::wrap(QByteArray&, ZrByteOrder) Cannot wrap an empty QByteArray");

    QByteArray array(4, '\0');
    const QByteArray shared = array; // the wrap detaches, the copy stays untouched
    {
        // The inner scope destroys the buffer before the array is checked, so the values must sit
        // in the array's own memory.
        ZrByteBuffer buffer = ZrByteBuffer::wrap(array, BigEndian);
        EXPECT_EQ(buffer.getCapacity(), 4u);
        EXPECT_EQ(buffer.getLimit(), 4u);
        buffer.put_uint32(0x01020304);
    }
    EXPECT_EQ(array, hex("01020304"));
    EXPECT_EQ(shared, QByteArray(4, '\0'));
    {
        ZrByteBuffer buffer = ZrByteBuffer::wrap(memory, sizeof memory, LittleEndian);
        buffer.put_uint16(0x0102);
    }
    EXPECT_EQ(memory[0], 2); // the memory outlives the buffer (AddressSanitizer checks the rest)
}

// A copy gets storage of its own with all capacity bytes, even those beyond the limit, and takes
// over position, limit and byte order.
TEST(ZrByteBuffer, CopiesOwnAllCapacityBytesAndMovesTakeOwnership)
{
    QByteArray array("abcdef");
    ZrByteBuffer wrapped = ZrByteBuffer::wrap(array, BigEndian);
    wrapped.setLimit(4);
    wrapped.setPosition(2);

    ZrByteBuffer copy(wrapped);
    EXPECT_EQ(copy.getCapacity(), 6u);
    EXPECT_EQ(copy.getLimit(), 4u);
    EXPECT_EQ(copy.getPosition(), 2u);
    EXPECT_EQ(copy.getByteOrder(), BigEndian);
    EXPECT_EQ(bytes(copy, 0, 6), QByteArray("abcdef"));
    copy.put_uint8('X', 0);
    EXPECT_EQ(array, QByteArray("abcdef"));

    ZrByteBuffer assigned(2, LittleEndian);
    assigned = copy;
    // Self-assignment must keep the contents; releasing the old storage before copying would lose
    // them.
    assigned = *&assigned;
    EXPECT_EQ(bytes(assigned, 0, 6), QByteArray("Xbcdef"));
    EXPECT_EQ(assigned.getLimit(), 4u);
    EXPECT_EQ(assigned.getByteOrder(), BigEndian);

    ZrByteBuffer moved(std::move(assigned));
    EXPECT_TRUE(assigned.isNull());
    EXPECT_EQ(assigned.getCapacity(), 0u);
    EXPECT_EQ(moved.getCapacity(), 6u);

    ZrByteBuffer target(3, LittleEndian);
    // Move assignment leaves the target's former capacity 3 in the source, unlike move
    // construction, which leaves a null buffer behind.
    target = std::move(moved);
    EXPECT_EQ(target.getCapacity(), 6u);
    EXPECT_EQ(moved.getCapacity(), 3u);

    const ZrByteBuffer null;
    EXPECT_TRUE(null.isNull());
    EXPECT_EQ(null.getCapacity() + null.getLimit() + null.getPosition(), 0u);
    ZrByteBuffer nullCopy(null);
    EXPECT_TRUE(nullCopy.isNull());
}

// Transfers cover the bytes between position and limit: position 2 of 6 reads four bytes, and
// position 3 later writes the last three.
TEST(ZrByteBuffer, DeviceTransfersMoveThePositionByTheDeviceCount)
{
    QByteArray storage("0123456789");
    QBuffer device(&storage);
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    ZrByteBuffer buffer(6, LittleEndian);
    buffer.setPosition(2);
    EXPECT_EQ(buffer.read_data_from(device), 4);
    EXPECT_EQ(buffer.getPosition(), 6u);
    EXPECT_EQ(bytes(buffer, 2, 4), QByteArray("0123"));
    EXPECT_EQ(buffer.read_data_from(device), 0); // no room left

    QByteArray written;
    QBuffer sink(&written);
    ASSERT_TRUE(sink.open(QIODevice::WriteOnly));
    buffer.setPosition(3);
    EXPECT_EQ(buffer.write_data_to(sink), 3);
    EXPECT_EQ(written, QByteArray("123"));
    EXPECT_EQ(buffer.getPosition(), 6u);

    // Reading from a device that is not open returns -1, which must not be added to the position.
    QBuffer closed;
    buffer.setPosition(0);
    EXPECT_EQ(buffer.read_data_from(closed), -1);
    EXPECT_EQ(buffer.getPosition(), 0u);
}

// The converters are single instances, so comparing addresses tells which one was chosen.
// LittleEndian gets the one that changes nothing, the other values tried here get the swapping
// one.
TEST(ZrByteBuffer, ConverterInstanceFollowsTheByteOrder)
{
    using namespace ZrByteUtilities;
    EXPECT_EQ(&ZrSwapByteOrderInterface::Instance(static_cast<ZrByteOrder>(5)),
              &ZrSwapByteOrder::Instance());
    EXPECT_EQ(&ZrSwapByteOrderInterface::Instance(BigEndian), &ZrSwapByteOrder::Instance());
    EXPECT_EQ(&ZrSwapByteOrderInterface::Instance(LittleEndian), &ZrSwapByteOrderDummy::Instance());

    const ZrSwapByteOrderInterface &swap = ZrSwapByteOrder::Instance();
    uint16_t u16 = 0x0102;
    int32_t i32 = 0x01020304;
    uint64_t u64 = 0x0102030405060708ull;
    char16_t c16 = 0x00e4;
    double d = 1.0;
    float f = 1.0f;
    unsigned char byte = 0xAB;
    swap.swapByteOrder(u16);
    swap.swapByteOrder(i32);
    swap.swapByteOrder(u64);
    swap.swapByteOrder(c16);
    swap.swapByteOrder(d);
    swap.swapByteOrder(f);
    swap.swapByteOrder(byte);
    EXPECT_EQ(u16, 0x0201);
    EXPECT_EQ(i32, 0x04030201);
    EXPECT_EQ(u64, 0x0807060504030201ull);
    EXPECT_EQ(c16, 0xe400);
    // A swapped floating-point value is no longer a meaningful number, so its memory is compared.
    // On a little-endian host the bytes of 1.0 end in f0 3f and come out starting with 3f f0.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(&d), 8), hex("3ff0000000000000"));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(&f), 4), hex("3f800000"));
    EXPECT_EQ(byte, 0xAB);

    int64_t unchanged = 0x0102;
    ZrSwapByteOrderDummy::Instance().swapByteOrder(unchanged);
    EXPECT_EQ(unchanged, 0x0102);
}
