#pragma once

#include "ZrInputStream.h"

#include <QString>

#include <cstdio>
#include <string>

// Reads a file through the C library's buffered functions, with 64-bit offsets. The file is
// touched only by open(); multi-byte values are read in the stream's byte order.
class ZRUTILITIES_EXPORT ZrFileInputStream : public ZrInputStream
{
public:
    ZrFileInputStream(const std::wstring &path, ZrByteOrder byteOrder);
    ZrFileInputStream(const QString &path, ZrByteOrder byteOrder);
    ZrFileInputStream(const ZrFileInputStream &) = delete;
    ZrFileInputStream &operator=(const ZrFileInputStream &) = delete;
    ~ZrFileInputStream() override;

    // Throws ZrFileNotFoundException for every failure to open.
    void open();

    void close() override;
    bool isOpen() const override { return m_open; }
    bool isClosed() const override { return !m_open; }
    // True only after a read has tried to go past the end.
    bool isEof() const override;
    void skip(uint64_t count) override;
    void seek(int64_t offset, ZrOrigin origin) override;
    uint64_t tell() const override;

    void read(void *destination, size_t size) override;
    uint64_t remaining() const override;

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

    std::wstring m_path;
    FILE *m_file = nullptr;
    bool m_open = false;
};
