/*
 * Binds each stream to a byte order converter that it refers to but does not own.
 */
#include "ZrStream.h"

ZrStream::ZrStream(ZrByteOrder byteOrder)
    : m_converter(ZrByteUtilities::ZrSwapByteOrderInterface::Instance(byteOrder))
{
}

ZrStream::ZrStream(const ZrByteUtilities::ZrSwapByteOrderInterface &converter)
    : m_converter(converter)
{
}

ZrStream::~ZrStream() = default;

// Compares addresses: a converter other than the little-endian instance counts as BigEndian.
ZrByteOrder ZrStream::getByteOrder() const
{
    return &m_converter == &ZrByteUtilities::ZrSwapByteOrderInterface::Instance(LittleEndian)
        ? LittleEndian
        : BigEndian;
}
