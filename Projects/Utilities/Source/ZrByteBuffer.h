#pragma once

#include "ZrUtilitiesExport.h"

#include "ZrByteOrder.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>

class QByteArray;
class QIODevice;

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
    void get_int8(int8_t *value);
    void get_int8(int8_t *value, size_t index) const;
    void put_int8(int8_t value);
    void put_int8(int8_t value, size_t index);
    void get_uint8(uint8_t *value);
    void get_uint8(uint8_t *value, size_t index) const;
    void put_uint8(uint8_t value);
    void put_uint8(uint8_t value, size_t index);
    void get_int16(int16_t *value);
    void get_int16(int16_t *value, size_t index) const;
    void put_int16(int16_t value);
    void put_int16(int16_t value, size_t index);
    void get_uint16(uint16_t *value);
    void get_uint16(uint16_t *value, size_t index) const;
    void put_uint16(uint16_t value);
    void put_uint16(uint16_t value, size_t index);
    void get_int32(int32_t *value);
    void get_int32(int32_t *value, size_t index) const;
    void put_int32(int32_t value);
    void put_int32(int32_t value, size_t index);
    void get_uint32(uint32_t *value);
    void get_uint32(uint32_t *value, size_t index) const;
    void put_uint32(uint32_t value);
    void put_uint32(uint32_t value, size_t index);
    void get_int64(int64_t *value);
    void get_int64(int64_t *value, size_t index) const;
    void put_int64(int64_t value);
    void put_int64(int64_t value, size_t index);
    void get_uint64(uint64_t *value);
    void get_uint64(uint64_t *value, size_t index) const;
    void put_uint64(uint64_t value);
    void put_uint64(uint64_t value, size_t index);
    void get_float(float *value);
    void get_float(float *value, size_t index) const;
    void put_float(float value);
    void put_float(float value, size_t index);
    void get_double(double *value);
    void get_double(double *value, size_t index) const;
    void put_double(double value);
    void put_double(double value, size_t index);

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
    void load(T *value, size_t index) const;
    template <typename T>
    void store(T value, size_t index);
    void release();

    uint8_t *m_data = nullptr;
    size_t m_capacity = 0;
    size_t m_limit = 0;
    size_t m_position = 0;
    ZrByteOrder m_byteOrder = LittleEndian;
    bool m_swap = false;
    bool m_wraps = false;
};
