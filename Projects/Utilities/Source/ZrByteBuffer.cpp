/*
 * Manages a block of bytes with a position and a limit, through which data is written, flipped and
 * read back. The block is either owned, allocated here and deleted on release, or borrowed through
 * wrap and left to its owner. The code keeps position <= limit <= capacity; relative transfers
 * start at the position and advance it, while indexed ones leave it alone. A typical cycle is to
 * write, call flip, read, and then call clear or compact before writing again. Transfers that do
 * not fit throw before a byte is copied.
 */
#include "ZrByteBuffer.h"

#include "ZrException.h"

#include <QByteArray>
#include <QIODevice>

#include <cstring>
#include <utility>

// The swap flag is derived from the byte order and is true for anything but LittleEndian; the two
// must change together.
ZrByteBuffer::ZrByteBuffer(ZrByteOrder byteOrder)
    : m_byteOrder(byteOrder)
    , m_swap(byteOrder != LittleEndian)
{
}

// A capacity of 0 allocates nothing and leaves the pointer null. Otherwise the new bytes are
// uninitialised, so write them, for instance with put_zeros, before reading.
ZrByteBuffer::ZrByteBuffer(size_t capacity, ZrByteOrder byteOrder)
    : ZrByteBuffer(capacity ? new uint8_t[capacity] : nullptr, capacity, byteOrder, false)
{
}

// With wraps true the memory is borrowed and never deleted here; with false it must come from new
// uint8_t[], because release uses delete[]. The limit starts at the full size.
ZrByteBuffer::ZrByteBuffer(uint8_t *data, size_t size, ZrByteOrder byteOrder, bool wraps)
    : m_data(data)
    , m_capacity(size)
    , m_limit(size)
    , m_byteOrder(byteOrder)
    , m_swap(byteOrder != LittleEndian)
    , m_wraps(wraps)
{
}

// The copy always owns its memory, even when the source wraps foreign memory, so it stays valid
// after that memory is gone.
ZrByteBuffer::ZrByteBuffer(const ZrByteBuffer &other)
    : ZrByteBuffer(other.m_capacity, other.m_byteOrder)
{
    // Copies the whole capacity rather than stopping at the limit, so bytes beyond the limit are
    // still there if the copy's limit is raised later.
    if (m_capacity)
        std::memcpy(m_data, other.m_data, m_capacity);
    m_limit = other.m_limit;
    m_position = other.m_position;
}

// Leaves the source as an empty, non-wrapping buffer with a null pointer, so its destructor frees
// nothing; it keeps its byte order.
ZrByteBuffer::ZrByteBuffer(ZrByteBuffer &&other) noexcept
    : m_data(std::exchange(other.m_data, nullptr))
    , m_capacity(std::exchange(other.m_capacity, 0))
    , m_limit(std::exchange(other.m_limit, 0))
    , m_position(std::exchange(other.m_position, 0))
    , m_byteOrder(other.m_byteOrder)
    , m_swap(other.m_swap)
    , m_wraps(std::exchange(other.m_wraps, false))
{
}

ZrByteBuffer &ZrByteBuffer::operator=(const ZrByteBuffer &other)
{
    if (this != &other) {
        // The copy is made first, so a failed allocation leaves this buffer as it was.
        ZrByteBuffer copy(other);
        // The old storage moves into the local copy and is released at the end of this block.
        swap(copy);
    }
    return *this;
}

ZrByteBuffer &ZrByteBuffer::operator=(ZrByteBuffer &&other) noexcept
{
    // Exchanges contents instead of freeing: the former storage of this buffer lives on in other
    // until that is destroyed or reassigned.
    if (this != &other)
        swap(other);
    return *this;
}

ZrByteBuffer::~ZrByteBuffer()
{
    release();
}

void ZrByteBuffer::release()
{
    // Borrowed memory belongs to the caller; deleting it here would free it twice or free
    // something not allocated with new[].
    if (!m_wraps)
        delete[] m_data;
    m_data = nullptr;
}

// The buffer points into the array without keeping it alive, so the array must outlive it and must
// not be resized or reallocated meanwhile.
ZrByteBuffer ZrByteBuffer::wrap(QByteArray &array, ZrByteOrder byteOrder)
{
    if (array.isEmpty())
        throw ZrException(__FILE__, __LINE__,
                          "ZrByteBuffer::wrap(QByteArray&, ZrByteOrder) Cannot wrap an empty QByteArray");
    // The non-const data() detaches an implicitly shared array first, so writes do not show up in
    // other copies of it.
    return ZrByteBuffer(reinterpret_cast<uint8_t *>(array.data()), static_cast<size_t>(array.size()),
                        byteOrder, true);
}

// The caller keeps ownership, and the memory must stay valid while the buffer is in use. Null is
// tested before the size, so null with size 0 reports the null pointer.
ZrByteBuffer ZrByteBuffer::wrap(void *data, size_t size, ZrByteOrder byteOrder)
{
    if (!data)
        throw ZrException(__FILE__, __LINE__,
                          "ZrByteBuffer::wrap(void*, size_t, ZrByteOrder) Cannot wrap null data");
    if (size == 0)
        throw ZrException(__FILE__, __LINE__,
                          "ZrByteBuffer::wrap(void*,size_t,  ZrByteOrder) Cannot wrap zero data");
    return ZrByteBuffer(static_cast<uint8_t *>(data), size, byteOrder, true);
}

void ZrByteBuffer::swap(ZrByteBuffer &other) noexcept
{
    std::swap(m_data, other.m_data);
    std::swap(m_capacity, other.m_capacity);
    std::swap(m_limit, other.m_limit);
    std::swap(m_position, other.m_position);
    std::swap(m_byteOrder, other.m_byteOrder);
    std::swap(m_swap, other.m_swap);
    // The ownership flag has to travel with the pointer; otherwise borrowed memory would be
    // deleted and owned memory leaked.
    std::swap(m_wraps, other.m_wraps);
}

void ZrByteBuffer::setPosition(size_t position)
{
    // A position equal to the limit is accepted and means that nothing remains.
    if (position > m_limit)
        throw ZrIllegalArgumentException(
            __FILE__, __LINE__,
            "ZrByteBuffer::setPosition(size_t) Position > Capacity | Position: %zu, Capacity: %zu",
            position, m_capacity);
    m_position = position;
}

void ZrByteBuffer::setLimit(size_t limit)
{
    if (limit > m_capacity)
        throw ZrIllegalArgumentException(
            __FILE__, __LINE__,
            "ZrByteBuffer::setLimit(size_t) Limit > Capacity | Limit: %zu, Capacity: %zu", limit,
            m_capacity);
    m_limit = limit;
    // Pulls the position back to keep it within the limit: at position 10, a new limit of 8 moves
    // it to 8.
    if (m_position > limit)
        m_position = limit;
}

void ZrByteBuffer::flip()
{
    // The limit must take the old position before that is reset. After writing 6 bytes into 16,
    // the limit is 6 and the position 0, so exactly those 6 can be read. A second flip without a
    // transfer would set the limit to 0.
    m_limit = m_position;
    m_position = 0;
}

// Resets only the markers; the bytes stay in place until they are overwritten.
void ZrByteBuffer::clear()
{
    m_limit = m_capacity;
    m_position = 0;
}

// Keeps the limit, so the same data can be read again.
void ZrByteBuffer::rewind()
{
    m_position = 0;
}

// Moves the unread bytes to the front and prepares for further writing behind them. With position
// 4, limit 10 and capacity 16, 6 bytes move, the position becomes 6 and the limit 16.
void ZrByteBuffer::compact()
{
    const size_t remaining = getRemaining();
    // Source and destination can overlap, which memmove handles and memcpy does not.
    if (remaining > 0)
        std::memmove(m_data, m_data + m_position, remaining);
    m_position = remaining;
    m_limit = m_capacity;
}

// Does not touch bytes already in the buffer; they are not converted to the new order.
void ZrByteBuffer::setByteOrder(ZrByteOrder byteOrder)
{
    m_byteOrder = byteOrder;
    m_swap = byteOrder != LittleEndian;
}

// The messages name the value type as written; three of the original texts close the
// sizeof with two parentheses, which callers may match on, so the closing is a parameter.
#define ZR_BYTE_BUFFER_TYPED(T, name, putClose, putIndexClose)                                   \
    void ZrByteBuffer::fail_get_##name() const                                                   \
    {                                                                                            \
        throw ZrBufferUnderflowException(__FILE__, __LINE__,                                     \
                                         "ZrByteBuffer::get_" #name "(" #T                       \
                                         "*) Remaining data < sizeof(" #T                        \
                                         ") | Position: %zu, Limit: %zu",                        \
                                         m_position, m_limit);                                   \
    }                                                                                            \
    void ZrByteBuffer::fail_get_##name(size_t index) const                                       \
    {                                                                                            \
        throw ZrBufferUnderflowException(__FILE__, __LINE__,                                     \
                                         "ZrByteBuffer::get_" #name "(" #T                       \
                                         "*, size_t) Remaining data < sizeof(" #T                \
                                         ") | Position: %zu, Limit: %zu",                        \
                                         index, m_limit);                                        \
    }                                                                                            \
    void ZrByteBuffer::fail_put_##name() const                                                   \
    {                                                                                            \
        throw ZrBufferOverflowException(__FILE__, __LINE__,                                      \
                                        "ZrByteBuffer::put_" #name "(" #T                        \
                                        ") Remaining capacity < sizeof(" #T putClose             \
                                        " | Position: %zu, Limit: %zu",                          \
                                        m_position, m_limit);                                    \
    }                                                                                            \
    void ZrByteBuffer::fail_put_##name(size_t index) const                                       \
    {                                                                                            \
        throw ZrBufferOverflowException(__FILE__, __LINE__,                                      \
                                        "ZrByteBuffer::put_" #name "(" #T                        \
                                        ", size_t) Remaining capacity < sizeof(" #T              \
                                            putIndexClose " | Position: %zu, Limit: %zu",        \
                                        index, m_limit);                                         \
    }

// Each line generates four throwing functions for one type: get and put, each at the position or
// at an index. The first argument is the type shown in the message, the second the method suffix.
// The indexed versions report the index as the position.
ZR_BYTE_BUFFER_TYPED(int8_t, int8, "))", "))")
ZR_BYTE_BUFFER_TYPED(uint8_t, uint8, ")", "))")
ZR_BYTE_BUFFER_TYPED(int16_t, int16, ")", ")")
ZR_BYTE_BUFFER_TYPED(uint16_t, uint16, ")", ")")
ZR_BYTE_BUFFER_TYPED(int32_t, int32, ")", ")")
ZR_BYTE_BUFFER_TYPED(uint32_t, uint32, ")", ")")
ZR_BYTE_BUFFER_TYPED(int64_t, int64, ")", ")")
ZR_BYTE_BUFFER_TYPED(uint64_t, uint64, ")", ")")
ZR_BYTE_BUFFER_TYPED(float, float, ")", ")")
ZR_BYTE_BUFFER_TYPED(double, double, ")", ")")

#undef ZR_BYTE_BUFFER_TYPED

void ZrByteBuffer::get_data(void *destination, size_t destinationSize, size_t numBytes)
{
    // Both checks come before the copy, so a failed call leaves the destination and the position
    // unchanged.
    if (destinationSize < numBytes)
        throw ZrBufferUnderflowException(
            __FILE__, __LINE__,
            "ZrByteBuffer::get_data(void *, size_t, size_t) Destination buffer size < bytes to read | DstSize: %zu, NumBytes: %zu",
            destinationSize, numBytes);
    if (!fits(m_position, numBytes))
        throw ZrBufferUnderflowException(
            __FILE__, __LINE__,
            "ZrByteBuffer::get_data(void *, size_t, size_t) Remaining data < bytes to read | Position: %zu, Limit: %zu, NumBytes: %zu",
            m_position, m_limit, numBytes);
    // Skips memcpy for zero bytes, since null pointers are not allowed there even with a count of
    // 0.
    if (numBytes)
        std::memcpy(destination, m_data + m_position, numBytes);
    m_position += numBytes;
}

// Reads at a given offset and stays const, as the position does not move. The limit still applies,
// so bytes between limit and capacity are out of reach.
void ZrByteBuffer::get_data(void *destination, size_t destinationSize, size_t numBytes,
                            size_t index) const
{
    if (destinationSize < numBytes)
        throw ZrBufferUnderflowException(
            __FILE__, __LINE__,
            "ZrByteBuffer::get_data(void *, size_t, size_t, size_t) Destination buffer size < bytes to read | DstSize: %zu, NumBytes: %zu",
            destinationSize, numBytes);
    if (!fits(index, numBytes))
        throw ZrBufferUnderflowException(
            __FILE__, __LINE__,
            "ZrByteBuffer::get_data(void *, size_t, size_t, size_t) Remaining data < bytes to read | Position: %zu, Limit: %zu, NumBytes: %zu",
            index, m_limit, numBytes);
    if (numBytes)
        std::memcpy(destination, m_data + index, numBytes);
}

void ZrByteBuffer::put_data(const void *source, size_t numBytes)
{
    // Writing is bounded by the limit, not the capacity: after flip, call clear or compact to
    // regain the full space.
    if (!fits(m_position, numBytes))
        throw ZrBufferOverflowException(
            __FILE__, __LINE__,
            "ZrByteBuffer::put_data(void *, size_t) Remaining capacity < bytes to write | Position: %zu, Limit: %zu, NumBytes: %zu",
            m_position, m_limit, numBytes);
    if (numBytes)
        std::memcpy(m_data + m_position, source, numBytes);
    m_position += numBytes;
}

// Overwrites bytes at an offset without moving the position, for example to fill in a length field
// once the size is known.
void ZrByteBuffer::put_data(const void *source, size_t numBytes, size_t index)
{
    if (!fits(index, numBytes))
        throw ZrBufferOverflowException(
            __FILE__, __LINE__,
            "ZrByteBuffer::put_data(void *, size_t, size_t) Remaining capacity < bytes to write | Position: %zu, Limit: %zu, NumBytes: %zu",
            index, m_limit, numBytes);
    if (numBytes)
        std::memcpy(m_data + index, source, numBytes);
}

void ZrByteBuffer::put_data(const QByteArray &data)
{
    try {
        put_data(data.constData(), static_cast<size_t>(data.size()));
    } catch (const std::exception &e) {
        // Hands the caught exception on inside a ZrIOException, so callers of this overload see a
        // different type than with the raw pointer version. A failed bounds check has not moved
        // the position.
        throw ZrIOException(__FILE__, __LINE__, e, "ZrByteBuffer::put_data(QByteArray) Failed writing");
    }
}

void ZrByteBuffer::put_data(const QByteArray &data, size_t index)
{
    try {
        put_data(data.constData(), static_cast<size_t>(data.size()), index);
    } catch (const std::exception &e) {
        throw ZrIOException(__FILE__, __LINE__, e,
                            "ZrByteBuffer::put_data(QByteArray, size_t) Failed writing");
    }
}

// Transfers everything the source has left and advances both buffers, so the source ends with
// nothing remaining. The pointer must not be null. Bytes are copied raw, whatever the two byte
// orders are.
void ZrByteBuffer::put(ZrByteBuffer *source)
{
    if (source == this)
        throw ZrIllegalArgumentException(__FILE__, __LINE__,
                                         "ZrByteBuffer::put(ZrByteBuffer*) Illegal put to self");
    const size_t count = source->getRemaining();
    // Nothing is transferred in part: if the bytes do not fit, both positions stay where they
    // were.
    if (!fits(m_position, count))
        throw ZrBufferOverflowException(
            __FILE__, __LINE__,
            "ZrByteBuffer::put(ZrByteBuffer*) Remaining capacity < bytes to write | Position: %zu, Limit: %zu, NumBytes: %zu",
            m_position, m_limit, count);
    if (count)
        std::memcpy(m_data + m_position, source->m_data + source->m_position, count);
    m_position += count;
    source->m_position += count;
}

// Fills from the position up to the limit, not the capacity, and leaves the buffer with nothing
// remaining.
void ZrByteBuffer::put_zeros()
{
    if (hasRemaining())
        std::memset(m_data + m_position, 0, getRemaining());
    m_position = m_limit;
}

// Offers the device the space up to the limit and may get fewer bytes; the return value is the
// device's own count.
qint64 ZrByteBuffer::read_data_from(QIODevice &device)
{
    const qint64 count = device.read(reinterpret_cast<char *>(m_data + m_position),
                                     static_cast<qint64>(getRemaining()));
    // QIODevice::read returns -1 on error; without this test the cast to size_t would wrap and
    // spoil the position.
    if (count > 0)
        m_position += static_cast<size_t>(count);
    return count;
}

// Sends the bytes between position and limit, so call flip after filling the buffer. The device
// may accept only part; the position moves by that part, and a further call continues from there.
qint64 ZrByteBuffer::write_data_to(QIODevice &device)
{
    const qint64 count = device.write(reinterpret_cast<const char *>(m_data + m_position),
                                      static_cast<qint64>(getRemaining()));
    if (count > 0)
        m_position += static_cast<size_t>(count);
    return count;
}
