/*
 * Stores written values in one heap block that grows on demand. The typed writes inlined in the
 * header come here, through writeT and write, when the block lacks room; growth then goes through
 * ensureRemaining and ensureCapacity. A null m_data marks the stream as closed. The position stays
 * at or below the capacity, and the subtraction in write relies on that. Bytes before the position
 * are the content, the rest is zeroed or previously written spare room.
 */
#include "ZrDynamicMemoryOutputStream.h"

#include "ZrException.h"
#include "ZrMemoryStream_p.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>

namespace {

constexpr size_t MinimumGrowth = 32;

} // namespace

ZrDynamicMemoryOutputStream::ZrDynamicMemoryOutputStream(size_t initialCapacity, ZrByteOrder byteOrder)
    : ZrOutputStream(byteOrder)
    , m_swap(byteOrder != LittleEndian)
{
    // calloc zeroes the block, so bytes passed over by skip read as 0. With a capacity of 0
    // nothing is allocated and m_data stays null.
    if (initialCapacity > 0) {
        m_data = static_cast<char *>(std::calloc(initialCapacity, 1));
        if (!m_data)
            throw std::bad_alloc();
        m_capacity = initialCapacity;
    }
}

ZrDynamicMemoryOutputStream::~ZrDynamicMemoryOutputStream()
{
    close();
}

// Copies the bytes before the position, not the whole capacity, so seeking back shortens the
// result: 10 bytes written and a seek to 4 give 4 bytes. A closed stream gives an empty array.
QByteArray ZrDynamicMemoryOutputStream::toByteArray() const
{
    if (!m_data)
        return QByteArray();
    if (m_position > static_cast<size_t>(std::numeric_limits<int>::max()))
        throw ZrIOException(__FILE__, __LINE__,
                            "ZrDynamicMemoryOutputStream::toByteArray() Illegal size > maximum array size | Size: %zu",
                            m_position);
    return QByteArray(m_data, static_cast<int>(m_position));
}

// Can be repeated, since free accepts null. Capacity and position must return to 0 together with
// the pointer: the inline writes compare only these two, and 0 - 0 sends them to the checked path.
void ZrDynamicMemoryOutputStream::close()
{
    std::free(m_data);
    m_data = nullptr;
    m_capacity = 0;
    m_position = 0;
}

// Grows first, so the position never passes the capacity. After a seek back, the skipped bytes
// keep what was written there earlier.
void ZrDynamicMemoryOutputStream::skip(uint64_t count)
{
    if (!m_data)
        throw ZrIOException(__FILE__, __LINE__, "ZrDynamicMemoryOutputStream::skip(uint64_t) Stream not open");
    ensureRemaining(static_cast<size_t>(count));
    m_position += static_cast<size_t>(count);
}

void ZrDynamicMemoryOutputStream::seek(int64_t offset, ZrOrigin origin)
{
    // The position is assigned only when the helper returns, so a seek that throws leaves it
    // unchanged.
    m_position = zrMemoryStreamSeekTarget("ZrDynamicMemoryOutputStream", m_data, m_position,
                                          m_capacity, offset, origin);
}

uint64_t ZrDynamicMemoryOutputStream::tell() const
{
    if (!m_data)
        throw ZrIOException(__FILE__, __LINE__, "ZrDynamicMemoryOutputStream::tell() Stream not open");
    return m_position;
}

void ZrDynamicMemoryOutputStream::ensureCapacity(size_t capacity)
{
    if (m_capacity >= capacity)
        return;
    // capacity × 3 / 2 rounded down; when that cannot be represented, fail rather than
    // hand out a smaller buffer.
    size_t grown = 0;
    if (__builtin_add_overflow(capacity, capacity / 2, &grown))
        throw std::bad_alloc();
    // Needing 18 bytes gives 27, raised to 32; needing 100 gives 150.
    const size_t newCapacity = std::max(grown, MinimumGrowth);
    // realloc grows the heap's top block or a mapped block in place, so filling a large stream
    // neither copies nor touches fresh pages at every step. The new part is zeroed, as a fresh
    // buffer would be, so that skipped bytes never show old heap contents.
    char *data = static_cast<char *>(std::realloc(m_data, newCapacity));
    // On failure realloc leaves the old block alone and the members are not yet changed, so the
    // content survives the exception.
    if (!data)
        throw std::bad_alloc();
    std::memset(data + m_capacity, 0, newCapacity - m_capacity);
    m_data = data;
    m_capacity = newCapacity;
}

void ZrDynamicMemoryOutputStream::ensureRemaining(size_t size)
{
    // Checked by subtraction because the sum could wrap: position 10 plus a size of maximum - 5
    // would come out as 4, and ensureCapacity would see nothing to do.
    if (size > std::numeric_limits<size_t>::max() - m_position)
        throw ZrIOException(__FILE__, __LINE__,
                            "ZrDynamicMemoryOutputStream::ensureRemaining(size_t) Illegal parameter: "
                            "position + size > maximum | Position: %zu, Size: %zu",
                            m_position, size);
    ensureCapacity(m_position + size);
}

void ZrDynamicMemoryOutputStream::write(const void *source, size_t size)
{
    // Checked before growing, so a write to a closed stream throws instead of opening it;
    // ensureCapacity with a capacity above 0 does open it.
    if (!m_data)
        throw ZrIOException(__FILE__, __LINE__,
                            "ZrDynamicMemoryOutputStream::write(const void*, size_t) Stream not open");
    if (!source)
        throw ZrIOException(__FILE__, __LINE__,
                            "ZrDynamicMemoryOutputStream::write(const void*, size_t) Illegal parameter: source is null");
    // Growing is the rare case; one-byte writes must not pay a virtual call each.
    if (size > m_capacity - m_position)
        ensureRemaining(size);
    std::memcpy(m_data + m_position, source, size);
    m_position += size;
}

// Defined outside the header, so each type used there needs an explicit instantiation below or the
// program does not link. Failures, including std::bad_alloc from growing, leave as a ZrIOException
// that names the typed write and carries the original as its cause.
template <typename T>
ZrDynamicMemoryOutputStream &ZrDynamicMemoryOutputStream::writeT(T value, const char *operation)
{
    // Wide characters keep their native order: the stored format has always had them so.
    if constexpr (!std::is_same_v<T, char16_t>)
        getSwapByteOrder().swapByteOrder(value);
    try {
        write(&value, sizeof(T));
    } catch (const std::exception &e) {
        throw ZrIOException(__FILE__, __LINE__, e, "ZrDynamicMemoryOutputStream::%s Write failed", operation);
    } catch (...) {
        throw ZrIOException(__FILE__, __LINE__, "ZrDynamicMemoryOutputStream::%s Write failed", operation);
    }
    return *this;
}

// The inline typed writes of the header fall back to these.
template ZrDynamicMemoryOutputStream &ZrDynamicMemoryOutputStream::writeT(char, const char *);
template ZrDynamicMemoryOutputStream &ZrDynamicMemoryOutputStream::writeT(char16_t, const char *);
template ZrDynamicMemoryOutputStream &ZrDynamicMemoryOutputStream::writeT(uint8_t, const char *);
template ZrDynamicMemoryOutputStream &ZrDynamicMemoryOutputStream::writeT(int8_t, const char *);
template ZrDynamicMemoryOutputStream &ZrDynamicMemoryOutputStream::writeT(uint16_t, const char *);
template ZrDynamicMemoryOutputStream &ZrDynamicMemoryOutputStream::writeT(int16_t, const char *);
template ZrDynamicMemoryOutputStream &ZrDynamicMemoryOutputStream::writeT(uint32_t, const char *);
template ZrDynamicMemoryOutputStream &ZrDynamicMemoryOutputStream::writeT(int32_t, const char *);
template ZrDynamicMemoryOutputStream &ZrDynamicMemoryOutputStream::writeT(uint64_t, const char *);
template ZrDynamicMemoryOutputStream &ZrDynamicMemoryOutputStream::writeT(int64_t, const char *);
template ZrDynamicMemoryOutputStream &ZrDynamicMemoryOutputStream::writeT(float, const char *);
template ZrDynamicMemoryOutputStream &ZrDynamicMemoryOutputStream::writeT(double, const char *);
