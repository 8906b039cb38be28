#pragma once

#include "ZrInputStream.h"

// Reads a block of memory that the caller owns and keeps alive and unchanged while the
// stream is used. A stream over no bytes is closed from the start.
class ZRUTILITIES_EXPORT ZrStaticMemoryInputStream : public ZrInputStream
{
public:
    ZrStaticMemoryInputStream(const QByteArray &data, ZrByteOrder byteOrder);
    ZrStaticMemoryInputStream(const void *data, size_t size, ZrByteOrder byteOrder);
    ZrStaticMemoryInputStream(const ZrStaticMemoryInputStream &) = default;
    ~ZrStaticMemoryInputStream() override;

    size_t getLimit() const { return m_limit; }
    size_t getPosition() const { return m_position; }
    void setPosition(size_t position);
    // A stream over the size bytes from this stream's position; this stream does not move.
    ZrStaticMemoryInputStream substream(size_t size, ZrByteOrder byteOrder) const;

    void close() override;
    bool isOpen() const override { return m_data != nullptr; }
    bool isClosed() const override { return m_data == nullptr; }
    bool isEof() const override { return m_position >= m_limit; }
    void skip(uint64_t count) override;
    void seek(int64_t offset, ZrOrigin origin) override;
    uint64_t tell() const override;

    void read(void *destination, size_t size) override;
    void peek(void *destination, size_t size) const override;
    uint64_t remaining() const override { return m_limit - m_position; }

    char readChar() override;
    char16_t readWChar() override;
    uint8_t readUInt8() override;
    int8_t readInt8() override;
    uint16_t readUInt16() override;
    int16_t readInt16() override;
    uint32_t readUInt32() override;
    int32_t readInt32() override;
    uint64_t readUInt64() override;
    int64_t readInt64() override;
    float readFloat() override;
    double readDouble() override;

private:
    template <typename T>
    T readT();

    const char *m_data = nullptr;
    size_t m_limit = 0;
    size_t m_position = 0;
};
