/*
 * Reads raw bytes and typed values from memory that belongs to the caller. The methods share one
 * rule: the position stays between 0 and the limit, and a closed stream has a null pointer and a
 * limit of 0, so remaining() cannot wrap around. Reads and skips check for an open stream and
 * enough bytes before they touch anything, so a call that throws leaves the position where it was.
 * The typed reads all go through readT, which copies the bytes and then applies the stream's byte
 * order.
 */
#include "ZrStaticMemoryInputStream.h"

#include "ZrException.h"
#include "ZrMemoryStream_p.h"

#include <cstring>

// Takes the array's pointer without sharing ownership, so destroying or reallocating the array
// leaves the stream with a dangling pointer.
ZrStaticMemoryInputStream::ZrStaticMemoryInputStream(const QByteArray &data, ZrByteOrder byteOrder)
    : ZrStaticMemoryInputStream(data.constData(), static_cast<size_t>(data.size()), byteOrder)
{
}

// A null pointer and a size of 0 both give a closed stream: null with size 16 ends with limit 0.
// The limit is computed from m_data, which works because m_data is declared, and so initialised,
// first.
ZrStaticMemoryInputStream::ZrStaticMemoryInputStream(const void *data, size_t size, ZrByteOrder byteOrder)
    : ZrInputStream(byteOrder)
    , m_data(size == 0 ? nullptr : static_cast<const char *>(data))
    , m_limit(m_data ? size : 0)
{
}

ZrStaticMemoryInputStream::~ZrStaticMemoryInputStream()
{
    close();
}

void ZrStaticMemoryInputStream::close()
{
    m_data = nullptr;
    m_limit = 0;
    m_position = 0;
}

void ZrStaticMemoryInputStream::setPosition(size_t position)
{
    if (!m_data)
        throw ZrIOException(__FILE__, __LINE__, "ZrStaticMemoryInputStream::setPosition(size_t) Stream not open");
    // The limit itself is a valid position, the end of the data: with a limit of 10, 10 is
    // accepted and 11 throws.
    if (position > m_limit)
        throw ZrIOException(__FILE__, __LINE__,
                            "ZrStaticMemoryInputStream::setPosition(size_t) Illegal parameter: position > limit");
    m_position = position;
}

// The result points into the same memory, not at this stream, so it outlives a close() here but
// not the memory. With the position at 40, a substream of 20 bytes covers bytes 40 to 59 and
// counts them from 0. A size of 0 passes the check and gives a closed stream.
ZrStaticMemoryInputStream ZrStaticMemoryInputStream::substream(size_t size, ZrByteOrder byteOrder) const
{
    if (!m_data)
        throw ZrIOException(__FILE__, __LINE__, "ZrStaticMemoryInputStream::substream(size_t) Stream not open");
    if (remaining() < size)
        throw ZrIOException(__FILE__, __LINE__,
                            "ZrStaticMemoryInputStream::substream(size_t) Illegal parameter: dataSize > remaining");
    return ZrStaticMemoryInputStream(m_data + m_position, size, byteOrder);
}

void ZrStaticMemoryInputStream::skip(uint64_t count)
{
    if (!m_data)
        throw ZrIOException(__FILE__, __LINE__, "ZrStaticMemoryInputStream::skip(uint64_t) Stream not open");
    if (remaining() < count)
        throw ZrIOException(__FILE__, __LINE__,
                            "ZrStaticMemoryInputStream::skip(uint64_t) Incomplete skip: Remaining < numberOfBytes");
    // The cast loses nothing, since count was compared in 64 bits and is at most what remains.
    m_position += static_cast<size_t>(count);
}

void ZrStaticMemoryInputStream::seek(int64_t offset, ZrOrigin origin)
{
    // Assigned after the helper returns, so an exception from it leaves the position unchanged.
    m_position = zrMemoryStreamSeekTarget("ZrStaticMemoryInputStream", m_data, m_position, m_limit,
                                          offset, origin);
}

uint64_t ZrStaticMemoryInputStream::tell() const
{
    if (!m_data)
        throw ZrIOException(__FILE__, __LINE__, "ZrStaticMemoryInputStream::tell() Stream not open");
    return m_position;
}

// Delivers all of size or throws; with 3 bytes left, a read of 4 copies none of them. A null
// destination is refused even for a size of 0.
void ZrStaticMemoryInputStream::read(void *destination, size_t size)
{
    if (!m_data)
        throw ZrIOException(__FILE__, __LINE__, "ZrStaticMemoryInputStream::read(void*, size_t) Stream not open");
    if (!destination)
        throw ZrIOException(__FILE__, __LINE__,
                            "ZrStaticMemoryInputStream::read(void*, size_t) Illegal parameter: destination is null");
    if (remaining() < size)
        throw ZrIOException(__FILE__, __LINE__,
                            "ZrStaticMemoryInputStream::read(void*, size_t) Incomplete read: Remaining < destinationSize");
    std::memcpy(destination, m_data + m_position, size);
    m_position += size;
}

void ZrStaticMemoryInputStream::peek(void *destination, size_t size) const
{
    if (!m_data)
        throw ZrIOException(__FILE__, __LINE__, "ZrStaticMemoryInputStream::peek(void*, size_t) Stream not open");
    if (!destination)
        throw ZrIOException(__FILE__, __LINE__,
                            "ZrStaticMemoryInputStream::peek(void*, size_t) Illegal parameter: destination is null");
    if (remaining() < size)
        throw ZrIOException(__FILE__, __LINE__,
                            "ZrStaticMemoryInputStream::peek(void*, size_t) Incomplete read: Remaining < destinationSize");
    std::memcpy(destination, m_data + m_position, size);
}

// Its body can stay in this source file because the typed reads below are what instantiate it.
template <typename T>
T ZrStaticMemoryInputStream::readT()
{
    if (!m_data)
        throw ZrIOException(__FILE__, __LINE__, "ZrStaticMemoryInputStream:readT() Stream not open");
    if (remaining() < sizeof(T))
        throw ZrIOException(__FILE__, __LINE__, "ZrStaticMemoryInputStream::readT() Incomplete read");
    T value;
    // Copied rather than read through a cast pointer, because the position may not be aligned for
    // T.
    std::memcpy(&value, m_data + m_position, sizeof(T));
    m_position += sizeof(T);
    // The bytes 01 02 read as uint16_t give 258 in a big-endian stream and 513 in a little-endian
    // one.
    getSwapByteOrder().swapByteOrder(value);
    return value;
}

char ZrStaticMemoryInputStream::readChar() { return readT<char>(); }
char16_t ZrStaticMemoryInputStream::readWChar() { return readT<char16_t>(); }
uint8_t ZrStaticMemoryInputStream::readUInt8() { return readT<uint8_t>(); }
int8_t ZrStaticMemoryInputStream::readInt8() { return readT<int8_t>(); }
uint16_t ZrStaticMemoryInputStream::readUInt16() { return readT<uint16_t>(); }
int16_t ZrStaticMemoryInputStream::readInt16() { return readT<int16_t>(); }
uint32_t ZrStaticMemoryInputStream::readUInt32() { return readT<uint32_t>(); }
int32_t ZrStaticMemoryInputStream::readInt32() { return readT<int32_t>(); }
uint64_t ZrStaticMemoryInputStream::readUInt64() { return readT<uint64_t>(); }
int64_t ZrStaticMemoryInputStream::readInt64() { return readT<int64_t>(); }
float ZrStaticMemoryInputStream::readFloat() { return readT<float>(); }
double ZrStaticMemoryInputStream::readDouble() { return readT<double>(); }
