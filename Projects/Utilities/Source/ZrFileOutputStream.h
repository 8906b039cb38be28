#pragma once

#include "ZrOutputStream.h"

#include <QString>

#include <cstdio>
#include <string>

// Creates or overwrites a file through the C library's buffered functions, with 64-bit
// offsets. Typed values are written in native (little-endian) order whatever the byte order.
class ZRUTILITIES_EXPORT ZrFileOutputStream : public ZrOutputStream
{
public:
    ZrFileOutputStream(const std::wstring &path, ZrByteOrder byteOrder);
    ZrFileOutputStream(const QString &path, ZrByteOrder byteOrder);
    ZrFileOutputStream(const ZrFileOutputStream &) = delete;
    ZrFileOutputStream &operator=(const ZrFileOutputStream &) = delete;
    // Closes the file; a failure to flush is only reported by an explicit close().
    ~ZrFileOutputStream() override;

    // Creates or truncates the file; throws ZrFileNotFoundException for every failure.
    void open();

    // Throws when the buffered data cannot be flushed; the stream is closed either way.
    void close() override;
    bool isOpen() const override { return m_file != nullptr; }
    bool isClosed() const override { return m_file == nullptr; }
    bool isEof() const override;
    void skip(uint64_t count) override;
    void seek(int64_t offset, ZrOrigin origin) override;
    uint64_t tell() const override;

    using ZrOutputStream::write;
    void write(const void *source, size_t size) override;

    ZrFileOutputStream &writeChar(char value) override;
    ZrFileOutputStream &writeWChar(char16_t value) override;
    ZrFileOutputStream &writeUInt8(uint8_t value) override;
    ZrFileOutputStream &writeInt8(int8_t value) override;
    ZrFileOutputStream &writeUInt16(uint16_t value) override;
    ZrFileOutputStream &writeInt16(int16_t value) override;
    ZrFileOutputStream &writeUInt32(uint32_t value) override;
    ZrFileOutputStream &writeInt32(int32_t value) override;
    ZrFileOutputStream &writeUInt64(uint64_t value) override;
    ZrFileOutputStream &writeInt64(int64_t value) override;
    ZrFileOutputStream &writeFloat(float value) override;
    ZrFileOutputStream &writeDouble(double value) override;

private:
    template <typename T>
    ZrFileOutputStream &writeT(T value, const char *operation);

    std::wstring m_path;
    FILE *m_file = nullptr;
};
