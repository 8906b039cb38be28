/*
 * Declares an output stream over a block of fixed size, tracked by a pointer, a limit and a
 * position. The constructors set the pointer and limit, writes and skips move the position
 * forward, seek sets it anew, and close clears all three.
 */
#pragma once

#include "ZrOutputStream.h"

class QByteArray;

// Writes into a block of fixed size that the caller owns; never grows it. A stream over no
// bytes is closed from the start.
class ZRUTILITIES_EXPORT ZrStaticMemoryOutputStream : public ZrOutputStream
{
public:
    // Writes into the array's own buffer (detached first); the array is never resized.
    ZrStaticMemoryOutputStream(QByteArray &data, ZrByteOrder byteOrder);
    ZrStaticMemoryOutputStream(void *data, size_t size, ZrByteOrder byteOrder);
    // A copy would write to the same block from a position of its own, and the two streams would
    // overwrite each other.
    ZrStaticMemoryOutputStream(const ZrStaticMemoryOutputStream &) = delete;
    ZrStaticMemoryOutputStream &operator=(const ZrStaticMemoryOutputStream &) = delete;
    ~ZrStaticMemoryOutputStream() override;

    size_t getLimit() const { return m_limit; }
    size_t getPosition() const { return m_position; }
    // Cannot wrap around, as the position is kept at or below the limit.
    size_t getRemaining() const { return m_limit - m_position; }

    void close() override;
    bool isOpen() const override { return m_data != nullptr; }
    bool isClosed() const override { return m_data == nullptr; }
    // Also true for a closed stream, where both values are 0.
    bool isEof() const override { return m_position >= m_limit; }
    void skip(uint64_t count) override;
    void seek(int64_t offset, ZrOrigin origin) override;
    uint64_t tell() const override;

    using ZrOutputStream::write;
    void write(const void *source, size_t size) override;

    ZrStaticMemoryOutputStream &writeChar(char value) override;
    ZrStaticMemoryOutputStream &writeWChar(char16_t value) override;
    ZrStaticMemoryOutputStream &writeUInt8(uint8_t value) override;
    ZrStaticMemoryOutputStream &writeInt8(int8_t value) override;
    ZrStaticMemoryOutputStream &writeUInt16(uint16_t value) override;
    ZrStaticMemoryOutputStream &writeInt16(int16_t value) override;
    ZrStaticMemoryOutputStream &writeUInt32(uint32_t value) override;
    ZrStaticMemoryOutputStream &writeInt32(int32_t value) override;
    ZrStaticMemoryOutputStream &writeUInt64(uint64_t value) override;
    ZrStaticMemoryOutputStream &writeInt64(int64_t value) override;
    ZrStaticMemoryOutputStream &writeFloat(float value) override;
    ZrStaticMemoryOutputStream &writeDouble(double value) override;

private:
    // Defined in the source file, so it can be instantiated only there.
    template <typename T>
    ZrStaticMemoryOutputStream &writeT(T value, const char *operation);

    // Null exactly while the stream is closed. Must stay declared before m_limit, whose
    // initialiser reads it.
    char *m_data = nullptr;
    size_t m_limit = 0;
    size_t m_position = 0;
};
