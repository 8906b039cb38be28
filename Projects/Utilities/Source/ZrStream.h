#pragma once

#include "ZrUtilitiesExport.h"

#include "ZrByteOrder.h"

#include <cstdint>

// Root of the byte streams: the byte order of their multi-byte values and positioning.
// Every failure of a stream operation throws the ZrException family.
class ZRUTILITIES_EXPORT ZrStream
{
public:
    enum ZrOrigin : int32_t { Begin = 0, Current = 1, End = 2 };

    explicit ZrStream(ZrByteOrder byteOrder);
    virtual ~ZrStream();

    ZrByteOrder getByteOrder() const;
    const ZrByteUtilities::ZrSwapByteOrderInterface &getSwapByteOrder() const { return m_converter; }

    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual bool isClosed() const = 0;
    virtual bool isEof() const = 0;
    virtual void skip(uint64_t count) = 0;
    virtual void seek(int64_t offset, ZrOrigin origin) = 0;
    virtual uint64_t tell() const = 0;

protected:
    explicit ZrStream(const ZrByteUtilities::ZrSwapByteOrderInterface &converter);
    ZrStream(const ZrStream &) = default;

private:
    // Process-wide converter; never owned.
    const ZrByteUtilities::ZrSwapByteOrderInterface &m_converter;
};
