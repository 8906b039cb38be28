/*
 * Supplies the defaults of the output stream base: capacity requests do nothing, and a byte array
 * is written through the pure virtual raw write.
 */
#include "ZrOutputStream.h"

#include <QByteArray>

ZrOutputStream::ZrOutputStream(ZrByteOrder byteOrder)
    : ZrStream(byteOrder)
{
}

ZrOutputStream::ZrOutputStream(const ZrByteUtilities::ZrSwapByteOrderInterface &converter)
    : ZrStream(converter)
{
}

void ZrOutputStream::ensureCapacity(size_t)
{
}

void ZrOutputStream::ensureRemaining(size_t)
{
}

void ZrOutputStream::write(const QByteArray &data)
{
    write(data.constData(), static_cast<size_t>(data.size()));
}
