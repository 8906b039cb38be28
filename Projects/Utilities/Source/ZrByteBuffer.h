#pragma once

#include "ZrUtilitiesExport.h"

#include "ZrByteOrder.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstring>

class QByteArray;
class QIODevice;

// A typed access: the bound check and the copy inline. Past the bound an out-of-line function
// throws; since it never returns, a run of accesses keeps the position in a register. The members
// are read before the check, where every access reads them, so that a run of gets reads them once.
// A put stores the position after the value, so that the value's byte store, which may alias any
// member, cannot force a reload of it. The relative forms rely on position <= limit, which every
// member keeps.
#define ZR_BYTE_BUFFER_TYPED(T, name)                                                            \
    void get_##name(T *value)                                                                    \
    {                                                                                            \
        const size_t position = m_position;                                                      \
        const uint8_t *const data = m_data;                                                      \
        const bool swap = m_swap;                                                                \
        if (Q_UNLIKELY(m_limit - position < sizeof(T)))                                          \
            fail_get_##name();                                                                   \
        load(value, data + position, swap);                                                      \
        m_position = position + sizeof(T);                                                       \
    }                                                                                            \
    void get_##name(T *value, size_t index) const                                                \
    {                                                                                            \
        const uint8_t *const data = m_data;                                                      \
        const bool swap = m_swap;                                                                \
        if (Q_UNLIKELY(!fits(index, sizeof(T))))                                                 \
            fail_get_##name(index);                                                              \
        load(value, data + index, swap);                                                         \
    }                                                                                            \
    void put_##name(T value)                                                                     \
    {                                                                                            \
        const size_t position = m_position;                                                      \
        uint8_t *const data = m_data;                                                            \
        const bool swap = m_swap;                                                                \
        if (Q_UNLIKELY(m_limit - position < sizeof(T)))                                          \
            fail_put_##name();                                                                   \
        store(value, data + position, swap);                                                    \
        m_position = position + sizeof(T);                                                       \
    }                                                                                            \
    void put_##name(T value, size_t index)                                                       \
    {                                                                                            \
        uint8_t *const data = m_data;                                                            \
        const bool swap = m_swap;                                                                \
        if (Q_UNLIKELY(!fits(index, sizeof(T))))                                                 \
            fail_put_##name(index);                                                              \
        store(value, data + index, swap);                                                        \
    }

// A fixed-capacity byte buffer with a position and a limit (position <= limit <= capacity).
// Writes fill it from the position up to the limit, flip() turns what was written into what
// can be read, compact() keeps the unread rest and makes room behind it. Typed values are
// stored in the buffer's byte order. Failures throw the ZrException family and leave the
// buffer unchanged.
class ZRUTILITIES_EXPORT ZrByteBuffer
{
public:
    explicit ZrByteBuffer(ZrByteOrder byteOrder = LittleEndian);
    ZrByteBuffer(size_t capacity, ZrByteOrder byteOrder);
    ZrByteBuffer(const ZrByteBuffer &other);
    ZrByteBuffer(ZrByteBuffer &&other) noexcept;
    ZrByteBuffer &operator=(const ZrByteBuffer &other);
    ZrByteBuffer &operator=(ZrByteBuffer &&other) noexcept;
    ~ZrByteBuffer();

    // Wraps memory owned by someone else; it must outlive the buffer and stay in place.
    static ZrByteBuffer wrap(QByteArray &array, ZrByteOrder byteOrder);
    static ZrByteBuffer wrap(void *data, size_t size, ZrByteOrder byteOrder);

    void swap(ZrByteBuffer &other) noexcept;

    size_t getCapacity() const { return m_capacity; }
    size_t getLimit() const { return m_limit; }
    size_t getPosition() const { return m_position; }
    size_t getRemaining() const { return m_limit - m_position; }
    bool hasRemaining() const { return m_position < m_limit; }
    bool isNull() const { return m_data == nullptr; }
    ZrByteOrder getByteOrder() const { return m_byteOrder; }
    // The first byte of the storage, not the position.
    char *direct() { return reinterpret_cast<char *>(m_data); }
    const char *direct() const { return reinterpret_cast<const char *>(m_data); }

    void setPosition(size_t position);
    void setLimit(size_t limit);
    void flip();
    void clear();
    void rewind();
    void compact();
    void setByteOrder(ZrByteOrder byteOrder);

    // Relative forms read or write at the position and advance it; the forms with an index
    // leave the position alone. The bound of all of them is the limit.
    // Inline; past the limit they throw and change nothing.
    ZR_BYTE_BUFFER_TYPED(int8_t, int8)
    ZR_BYTE_BUFFER_TYPED(uint8_t, uint8)
    ZR_BYTE_BUFFER_TYPED(int16_t, int16)
    ZR_BYTE_BUFFER_TYPED(uint16_t, uint16)
    ZR_BYTE_BUFFER_TYPED(int32_t, int32)
    ZR_BYTE_BUFFER_TYPED(uint32_t, uint32)
    ZR_BYTE_BUFFER_TYPED(int64_t, int64)
    ZR_BYTE_BUFFER_TYPED(uint64_t, uint64)
    ZR_BYTE_BUFFER_TYPED(float, float)
    ZR_BYTE_BUFFER_TYPED(double, double)

    void get_data(void *destination, size_t destinationSize, size_t numBytes);
    void get_data(void *destination, size_t destinationSize, size_t numBytes, size_t index) const;
    void put_data(const void *source, size_t numBytes);
    void put_data(const void *source, size_t numBytes, size_t index);
    void put_data(const QByteArray &data);
    void put_data(const QByteArray &data, size_t index);

    // Copies the source's remaining bytes to the position; both positions advance.
    void put(ZrByteBuffer *source);
    // Fills the bytes from the position to the limit with zeros.
    void put_zeros();

    // Read into / write from position..limit; the device's count is returned unchanged
    // (-1 for an error) and the position advances by a positive count.
    qint64 read_data_from(QIODevice &device);
    qint64 write_data_to(QIODevice &device);

private:
    ZrByteBuffer(uint8_t *data, size_t size, ZrByteOrder byteOrder, bool wraps);

    bool fits(size_t index, size_t numBytes) const
    {
        return index <= m_limit && numBytes <= m_limit - index;
    }
    template <typename T>
    static void load(T *value, const uint8_t *at, bool swap)
    {
        std::memcpy(value, at, sizeof(T));
        if (swap)
            *value = ZrByteUtilities::reversedBytes(*value);
    }
    template <typename T>
    static void store(T value, uint8_t *at, bool swap)
    {
        if (swap)
            value = ZrByteUtilities::reversedBytes(value);
        std::memcpy(at, &value, sizeof(T));
    }
    void release();

    // The throwing halves of the typed accesses: the exception with the position (or index) and
    // the limit in its message.
    [[noreturn]] void fail_get_int8() const;
    [[noreturn]] void fail_get_int8(size_t index) const;
    [[noreturn]] void fail_put_int8() const;
    [[noreturn]] void fail_put_int8(size_t index) const;
    [[noreturn]] void fail_get_uint8() const;
    [[noreturn]] void fail_get_uint8(size_t index) const;
    [[noreturn]] void fail_put_uint8() const;
    [[noreturn]] void fail_put_uint8(size_t index) const;
    [[noreturn]] void fail_get_int16() const;
    [[noreturn]] void fail_get_int16(size_t index) const;
    [[noreturn]] void fail_put_int16() const;
    [[noreturn]] void fail_put_int16(size_t index) const;
    [[noreturn]] void fail_get_uint16() const;
    [[noreturn]] void fail_get_uint16(size_t index) const;
    [[noreturn]] void fail_put_uint16() const;
    [[noreturn]] void fail_put_uint16(size_t index) const;
    [[noreturn]] void fail_get_int32() const;
    [[noreturn]] void fail_get_int32(size_t index) const;
    [[noreturn]] void fail_put_int32() const;
    [[noreturn]] void fail_put_int32(size_t index) const;
    [[noreturn]] void fail_get_uint32() const;
    [[noreturn]] void fail_get_uint32(size_t index) const;
    [[noreturn]] void fail_put_uint32() const;
    [[noreturn]] void fail_put_uint32(size_t index) const;
    [[noreturn]] void fail_get_int64() const;
    [[noreturn]] void fail_get_int64(size_t index) const;
    [[noreturn]] void fail_put_int64() const;
    [[noreturn]] void fail_put_int64(size_t index) const;
    [[noreturn]] void fail_get_uint64() const;
    [[noreturn]] void fail_get_uint64(size_t index) const;
    [[noreturn]] void fail_put_uint64() const;
    [[noreturn]] void fail_put_uint64(size_t index) const;
    [[noreturn]] void fail_get_float() const;
    [[noreturn]] void fail_get_float(size_t index) const;
    [[noreturn]] void fail_put_float() const;
    [[noreturn]] void fail_put_float(size_t index) const;
    [[noreturn]] void fail_get_double() const;
    [[noreturn]] void fail_get_double(size_t index) const;
    [[noreturn]] void fail_put_double() const;
    [[noreturn]] void fail_put_double(size_t index) const;

    uint8_t *m_data = nullptr;
    size_t m_capacity = 0;
    size_t m_limit = 0;
    size_t m_position = 0;
    ZrByteOrder m_byteOrder = LittleEndian;
    bool m_swap = false;
    bool m_wraps = false;
};

#undef ZR_BYTE_BUFFER_TYPED
