/*
 * Reverses or keeps the byte order of numbers in place, behind one interface with two stateless
 * implementations. Instance() picks the implementation from the byte order, so that callers
 * convert unconditionally and need no branch of their own. The reversing overloads all go through
 * reverseAs(), which works on an unsigned integer of the same width.
 */
#include "ZrByteOrder.h"

#include <cstring>

namespace ZrByteUtilities {

namespace {

template <typename T, typename U>
void reverseAs(T &value)
{
    // A wider U would make the memcpy below read past the value.
    static_assert(sizeof(T) == sizeof(U), "same width");
    U bits;
    // Copying the bits avoids a cast between unrelated pointer types, and no reversed pattern is
    // ever handled as a float or double.
    std::memcpy(&bits, &value, sizeof bits);
    // For two bytes 0x1234 becomes 0x3412. The last branch takes eight-byte types.
    if constexpr (sizeof(U) == 2)
        bits = __builtin_bswap16(bits);
    else if constexpr (sizeof(U) == 4)
        bits = __builtin_bswap32(bits);
    else
        bits = __builtin_bswap64(bits);
    std::memcpy(&value, &bits, sizeof bits);
}

} // namespace

const ZrSwapByteOrderInterface &ZrSwapByteOrderInterface::Instance(ZrByteOrder byteOrder)
{
    // Compares with LittleEndian, so an out-of-range value such as 2 also selects reversal.
    if (byteOrder != LittleEndian)
        return ZrSwapByteOrder::Instance();
    return ZrSwapByteOrderDummy::Instance();
}

void ZrSwapByteOrder::swapByteOrder(double &value) const { reverseAs<double, uint64_t>(value); }
void ZrSwapByteOrder::swapByteOrder(float &value) const { reverseAs<float, uint32_t>(value); }
void ZrSwapByteOrder::swapByteOrder(uint64_t &value) const { reverseAs<uint64_t, uint64_t>(value); }
void ZrSwapByteOrder::swapByteOrder(int64_t &value) const { reverseAs<int64_t, uint64_t>(value); }
void ZrSwapByteOrder::swapByteOrder(uint32_t &value) const { reverseAs<uint32_t, uint32_t>(value); }
void ZrSwapByteOrder::swapByteOrder(int32_t &value) const { reverseAs<int32_t, uint32_t>(value); }
void ZrSwapByteOrder::swapByteOrder(uint16_t &value) const { reverseAs<uint16_t, uint16_t>(value); }
void ZrSwapByteOrder::swapByteOrder(int16_t &value) const { reverseAs<int16_t, uint16_t>(value); }
void ZrSwapByteOrder::swapByteOrder(char16_t &value) const { reverseAs<char16_t, uint16_t>(value); }

const ZrSwapByteOrder &ZrSwapByteOrder::Instance()
{
    // Built on the first call; initialization of a local static is thread-safe.
    static const ZrSwapByteOrder instance;
    return instance;
}

void ZrSwapByteOrderDummy::swapByteOrder(double &) const {}
void ZrSwapByteOrderDummy::swapByteOrder(float &) const {}
void ZrSwapByteOrderDummy::swapByteOrder(uint64_t &) const {}
void ZrSwapByteOrderDummy::swapByteOrder(int64_t &) const {}
void ZrSwapByteOrderDummy::swapByteOrder(uint32_t &) const {}
void ZrSwapByteOrderDummy::swapByteOrder(int32_t &) const {}
void ZrSwapByteOrderDummy::swapByteOrder(uint16_t &) const {}
void ZrSwapByteOrderDummy::swapByteOrder(int16_t &) const {}
void ZrSwapByteOrderDummy::swapByteOrder(char16_t &) const {}

const ZrSwapByteOrderDummy &ZrSwapByteOrderDummy::Instance()
{
    static const ZrSwapByteOrderDummy instance;
    return instance;
}

} // namespace ZrByteUtilities
