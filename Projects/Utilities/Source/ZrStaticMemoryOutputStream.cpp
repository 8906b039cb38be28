/*
 * Writes raw bytes and typed values straight into a fixed block of the caller's memory. A typed
 * write passes its value to writeT, which puts the copy into the stream's byte order and hands its
 * bytes to write, where the open, null and space checks are made. The position stays between 0 and
 * the limit, and running out of space throws instead of growing the block. Nothing is buffered, so
 * written bytes are in the block at once and closing has nothing to flush.
 */
#include "ZrStaticMemoryOutputStream.h"

#include "ZrException.h"
#include "ZrMemoryStream_p.h"

#include <QByteArray>

#include <cstring>

// The buffer is detached once, here. A copy of the array made later shares the buffer, so further
// writes show in both; resizing the array may leave the stream with a dangling pointer.
ZrStaticMemoryOutputStream::ZrStaticMemoryOutputStream(QByteArray &data, ZrByteOrder byteOrder)
    : ZrStaticMemoryOutputStream(data.data(), static_cast<size_t>(data.size()), byteOrder)
{
}

ZrStaticMemoryOutputStream::ZrStaticMemoryOutputStream(void *data, size_t size, ZrByteOrder byteOrder)
    : ZrOutputStream(byteOrder)
    , m_data(size == 0 ? nullptr : static_cast<char *>(data))
    , m_limit(m_data ? size : 0)
{
}

ZrStaticMemoryOutputStream::~ZrStaticMemoryOutputStream()
{
    close();
}

// Leaves the written bytes in the block but resets the position, so a caller that needs the length
// written must ask for it before closing.
void ZrStaticMemoryOutputStream::close()
{
    m_data = nullptr;
    m_limit = 0;
    m_position = 0;
}

// The bytes passed over keep their old contents; they are not cleared.
void ZrStaticMemoryOutputStream::skip(uint64_t count)
{
    if (!m_data)
        throw ZrIOException(__FILE__, __LINE__, "ZrStaticMemoryOutputStream::skip(uint64_t) Stream not open");
    if (count > getRemaining())
        throw ZrIOException(__FILE__, __LINE__,
                            "ZrStaticMemoryOutputStream::skip(uint64_t) Incomplete skip: Remaining < sourceSize");
    m_position += static_cast<size_t>(count);
}

// Moving back lets later writes replace earlier bytes, after which the position no longer tells
// how much has been written.
void ZrStaticMemoryOutputStream::seek(int64_t offset, ZrOrigin origin)
{
    m_position = zrMemoryStreamSeekTarget("ZrStaticMemoryOutputStream", m_data, m_position, m_limit,
                                          offset, origin);
}

uint64_t ZrStaticMemoryOutputStream::tell() const
{
    if (!m_data)
        throw ZrIOException(__FILE__, __LINE__, "ZrStaticMemoryOutputStream::tell() Stream not open");
    return m_position;
}

void ZrStaticMemoryOutputStream::write(const void *source, size_t size)
{
    if (!m_data)
        throw ZrIOException(__FILE__, __LINE__,
                            "ZrStaticMemoryOutputStream::write(const void*, uint64_t) Stream not open");
    if (!source)
        throw ZrIOException(__FILE__, __LINE__,
                            "ZrStaticMemoryOutputStream::write(const void*, uint64_t) Illegal parameter: source is null");
    // Comparing with the remaining space avoids the sum of position and size, which could
    // overflow. Either all bytes are written or none; a size of 0 still passes on a full block.
    if (getRemaining() < size)
        throw ZrIOException(__FILE__, __LINE__,
                            "ZrStaticMemoryOutputStream::write(const void*, uint64_t) Incomplete write: Remaining < sourceSize");
    std::memcpy(m_data + m_position, source, size);
    m_position += size;
}

// Takes the value by copy, so swapping in place does not reach the caller's variable. The
// operation text names the typed write in the message, and a ZrIOException from write is handed on
// inside the new one. Returning the stream lets calls chain; if a later one throws, the bytes of
// the earlier ones stay written.
template <typename T>
ZrStaticMemoryOutputStream &ZrStaticMemoryOutputStream::writeT(T value, const char *operation)
{
    getSwapByteOrder().swapByteOrder(value);
    try {
        write(&value, sizeof(T));
    } catch (const ZrIOException &e) {
        throw ZrIOException(__FILE__, __LINE__, e, "ZrStaticMemoryOutputStream::%s Write failed", operation);
    } catch (...) {
        throw ZrIOException(__FILE__, __LINE__, "ZrStaticMemoryOutputStream::%s Write failed", operation);
    }
    return *this;
}

ZrStaticMemoryOutputStream &ZrStaticMemoryOutputStream::writeChar(char value)
{
    return writeT(value, "writeChar(char)");
}

ZrStaticMemoryOutputStream &ZrStaticMemoryOutputStream::writeWChar(char16_t value)
{
    return writeT(value, "writeWChar(wchar_t)");
}

ZrStaticMemoryOutputStream &ZrStaticMemoryOutputStream::writeUInt8(uint8_t value)
{
    return writeT(value, "writeUInt8(uint8_t)");
}

ZrStaticMemoryOutputStream &ZrStaticMemoryOutputStream::writeInt8(int8_t value)
{
    return writeT(value, "writeInt8(int8_t)");
}

// Moves the position by 2; 0x0102 is stored as 01 02 in a big-endian stream and as 02 01 in a
// little-endian one.
ZrStaticMemoryOutputStream &ZrStaticMemoryOutputStream::writeUInt16(uint16_t value)
{
    return writeT(value, "writeUInt16(uint16_t)");
}

ZrStaticMemoryOutputStream &ZrStaticMemoryOutputStream::writeInt16(int16_t value)
{
    return writeT(value, "writeInt16(int16_t)");
}

ZrStaticMemoryOutputStream &ZrStaticMemoryOutputStream::writeUInt32(uint32_t value)
{
    return writeT(value, "writeUInt32(uint32_t)");
}

ZrStaticMemoryOutputStream &ZrStaticMemoryOutputStream::writeInt32(int32_t value)
{
    return writeT(value, "writeInt32(int32_t)");
}

ZrStaticMemoryOutputStream &ZrStaticMemoryOutputStream::writeUInt64(uint64_t value)
{
    return writeT(value, "writeUInt64(uint64_t)");
}

ZrStaticMemoryOutputStream &ZrStaticMemoryOutputStream::writeInt64(int64_t value)
{
    return writeT(value, "writeInt64(int64_t)");
}

ZrStaticMemoryOutputStream &ZrStaticMemoryOutputStream::writeFloat(float value)
{
    return writeT(value, "writeFloat(float)");
}

ZrStaticMemoryOutputStream &ZrStaticMemoryOutputStream::writeDouble(double value)
{
    return writeT(value, "writeDouble(double)");
}
