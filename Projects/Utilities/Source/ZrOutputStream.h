#pragma once

#include "ZrStream.h"

#include <cstddef>

class QByteArray;

// A stream that writes raw bytes and typed values. The typed writes return the stream, each
// concrete stream as its own class, so that writes chain.
class ZRUTILITIES_EXPORT ZrOutputStream : public ZrStream
{
public:
    explicit ZrOutputStream(ZrByteOrder byteOrder);

    // Room for capacity bytes in all, or size more bytes behind the position; streams of
    // fixed size do nothing.
    virtual void ensureCapacity(size_t capacity);
    virtual void ensureRemaining(size_t size);
    virtual void write(const QByteArray &data);
    virtual void write(const void *source, size_t size) = 0;

    virtual ZrOutputStream &writeChar(char value) = 0;
    // One UTF-16 code unit.
    virtual ZrOutputStream &writeWChar(char16_t value) = 0;
    virtual ZrOutputStream &writeUInt8(uint8_t value) = 0;
    virtual ZrOutputStream &writeInt8(int8_t value) = 0;
    virtual ZrOutputStream &writeUInt16(uint16_t value) = 0;
    virtual ZrOutputStream &writeInt16(int16_t value) = 0;
    virtual ZrOutputStream &writeUInt32(uint32_t value) = 0;
    virtual ZrOutputStream &writeInt32(int32_t value) = 0;
    virtual ZrOutputStream &writeUInt64(uint64_t value) = 0;
    virtual ZrOutputStream &writeInt64(int64_t value) = 0;
    virtual ZrOutputStream &writeFloat(float value) = 0;
    virtual ZrOutputStream &writeDouble(double value) = 0;

protected:
    explicit ZrOutputStream(const ZrByteUtilities::ZrSwapByteOrderInterface &converter);
    ZrOutputStream(const ZrOutputStream &) = default;
};
