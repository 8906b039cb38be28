#pragma once

#include "ZrStream.h"

#include <QByteArray>

#include <cstddef>
#include <optional>

// A stream that reads raw bytes and typed values.
class ZRUTILITIES_EXPORT ZrInputStream : public ZrStream
{
public:
    explicit ZrInputStream(ZrByteOrder byteOrder);

    // Copies exactly size bytes and advances the position, or throws.
    virtual void read(void *destination, size_t size) = 0;
    // Exactly size bytes (all that remain without a size), or throws before reading.
    virtual QByteArray readSrict(const std::optional<size_t> &size);
    // At most size bytes (all that remain without a size); never fails for lack of data.
    virtual QByteArray readRelaxed(const std::optional<size_t> &size);
    // Like read, but the position stays where it was.
    virtual void peek(void *destination, size_t size) const;
    virtual QByteArray peekSrict(const std::optional<size_t> &size) const;
    virtual QByteArray peekRelaxed(const std::optional<size_t> &size) const;
    virtual uint64_t remaining() const = 0;

    virtual char readChar() = 0;
    // One UTF-16 code unit.
    virtual char16_t readWChar() = 0;
    virtual uint8_t readUInt8() = 0;
    virtual int8_t readInt8() = 0;
    virtual uint16_t readUInt16() = 0;
    virtual int16_t readInt16() = 0;
    virtual uint32_t readUInt32() = 0;
    virtual int32_t readInt32() = 0;
    virtual uint64_t readUInt64() = 0;
    virtual int64_t readInt64() = 0;
    virtual float readFloat() = 0;
    virtual double readDouble() = 0;

protected:
    explicit ZrInputStream(const ZrByteUtilities::ZrSwapByteOrderInterface &converter);
    ZrInputStream(const ZrInputStream &) = default;
};
