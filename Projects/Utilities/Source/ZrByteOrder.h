#pragma once

#include "ZrUtilitiesExport.h"

#include <cstdint>
#include <cstring>

// Byte order of the multi-byte values of a buffer or stream. Every consumer treats any
// nonzero value as BigEndian.
enum ZrByteOrder : int32_t {
    LittleEndian = 0, // values as they lie in memory: nothing is converted
    BigEndian = 1,    // the bytes of every multi-byte value are reversed
};

namespace ZrByteUtilities {

// The value with its bytes in reverse order (float and double as raw bit patterns); inline
// for the fast paths of the buffers and streams.
template <typename T>
inline T reversedBytes(T value)
{
    static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8);
    if constexpr (sizeof(T) == 1) {
        return value;
    } else if constexpr (sizeof(T) == 2) {
        uint16_t raw;
        std::memcpy(&raw, &value, sizeof raw);
        raw = __builtin_bswap16(raw);
        std::memcpy(&value, &raw, sizeof raw);
        return value;
    } else if constexpr (sizeof(T) == 4) {
        uint32_t raw;
        std::memcpy(&raw, &value, sizeof raw);
        raw = __builtin_bswap32(raw);
        std::memcpy(&value, &raw, sizeof raw);
        return value;
    } else {
        uint64_t raw;
        std::memcpy(&raw, &value, sizeof raw);
        raw = __builtin_bswap64(raw);
        std::memcpy(&value, &raw, sizeof raw);
        return value;
    }
}

// Converts values in place between memory order and a stream's byte order. The 16-bit
// overload takes char16_t: a wide character on the wire is one UTF-16 code unit, while
// wchar_t is 32 bits wide here. Converters are never deleted through this interface.
struct ZRUTILITIES_EXPORT ZrSwapByteOrderInterface
{
    ZrSwapByteOrderInterface() = default;
    ZrSwapByteOrderInterface(const ZrSwapByteOrderInterface &) = default;
    ZrSwapByteOrderInterface(ZrSwapByteOrderInterface &&) = default;
    ZrSwapByteOrderInterface &operator=(const ZrSwapByteOrderInterface &) { return *this; }
    ZrSwapByteOrderInterface &operator=(ZrSwapByteOrderInterface &&) { return *this; }

    virtual void swapByteOrder(double &value) const = 0;
    virtual void swapByteOrder(float &value) const = 0;
    virtual void swapByteOrder(uint64_t &value) const = 0;
    virtual void swapByteOrder(int64_t &value) const = 0;
    virtual void swapByteOrder(uint32_t &value) const = 0;
    virtual void swapByteOrder(int32_t &value) const = 0;
    virtual void swapByteOrder(uint16_t &value) const = 0;
    virtual void swapByteOrder(int16_t &value) const = 0;
    virtual void swapByteOrder(char16_t &value) const = 0;

    // One-byte values have no byte order.
    void swapByteOrder(signed char &) const {}
    void swapByteOrder(char &) const {}
    void swapByteOrder(unsigned char &) const {}

    // The reversing converter for a nonzero order, the one that does nothing for 0.
    static const ZrSwapByteOrderInterface &Instance(ZrByteOrder byteOrder);

protected:
    ~ZrSwapByteOrderInterface() = default;
};

// Reverses the bytes of every multi-byte value (float and double as raw bit patterns).
struct ZRUTILITIES_EXPORT ZrSwapByteOrder final : ZrSwapByteOrderInterface
{
    using ZrSwapByteOrderInterface::swapByteOrder;

    void swapByteOrder(double &value) const override;
    void swapByteOrder(float &value) const override;
    void swapByteOrder(uint64_t &value) const override;
    void swapByteOrder(int64_t &value) const override;
    void swapByteOrder(uint32_t &value) const override;
    void swapByteOrder(int32_t &value) const override;
    void swapByteOrder(uint16_t &value) const override;
    void swapByteOrder(int16_t &value) const override;
    void swapByteOrder(char16_t &value) const override;

    static const ZrSwapByteOrder &Instance();
};

// Leaves every value as it is.
struct ZRUTILITIES_EXPORT ZrSwapByteOrderDummy final : ZrSwapByteOrderInterface
{
    using ZrSwapByteOrderInterface::swapByteOrder;

    void swapByteOrder(double &value) const override;
    void swapByteOrder(float &value) const override;
    void swapByteOrder(uint64_t &value) const override;
    void swapByteOrder(int64_t &value) const override;
    void swapByteOrder(uint32_t &value) const override;
    void swapByteOrder(int32_t &value) const override;
    void swapByteOrder(uint16_t &value) const override;
    void swapByteOrder(int16_t &value) const override;
    void swapByteOrder(char16_t &value) const override;

    static const ZrSwapByteOrderDummy &Instance();
};

} // namespace ZrByteUtilities
