/*
 * Declares static overloads that reduce built-in numbers, Qt values and the program's own
 * geometry, paper and decimal types to an unsigned int, with combine to merge several such results
 * into one. The hashCRC64 pair stands apart and returns 64 bits. The hashed classes are only
 * forward-declared, so a caller includes the header of the type it passes.
 */
#pragma once

#include "ZrUtilitiesExport.h"

#include <QtGlobal>

#include <cstdint>
#include <initializer_list>

class QByteArray;
class QChar;
class QModelIndex;
class QString;
class QUuid;
class ZrDecimal;
class ZrDimension;
class ZrPaperFormat;
class ZrPoint3d;
class ZrVector3d;

// 32-bit hash values that do not depend on the width of the platform's size type, and a
// 64-bit CRC. Nothing hashed here is stored or sent.
class ZRUTILITIES_EXPORT ZrHash
{
public:
    ZrHash() = delete;

    static unsigned int combine(unsigned int seed, unsigned int value);
    static unsigned int combine(std::initializer_list<unsigned int> values);

    static unsigned int hash(signed char value);
    static unsigned int hash(unsigned char value);
    static unsigned int hash(short value);
    static unsigned int hash(unsigned short value);
    static unsigned int hash(int value);
    static unsigned int hash(unsigned int value);
    // No overload takes long or unsigned long, so such an argument is ambiguous and needs a cast,
    // for example to long long.
    static unsigned int hash(long long value);
    static unsigned int hash(unsigned long long value);
    static unsigned int hash(float value);
    static unsigned int hash(double value);
    static unsigned int hash(const QChar &value);
    static unsigned int hash(const QString &value);
    static unsigned int hash(const QByteArray &value);
    // The second argument's type picks between a range and a pointer with a size; a literal 0 fits
    // both equally and does not compile, 0u picks the size.
    static unsigned int hash(const void *first, const void *last);
    static unsigned int hash(const void *data, unsigned int size);
    static unsigned int hash(const QModelIndex &index);
    static unsigned int hash(const QUuid &uuid);
    static unsigned int hash(const ZrDimension &dimension);
    static unsigned int hash(const ZrPoint3d &point);
    static unsigned int hash(const ZrVector3d &vector);
    static unsigned int hash(const ZrPaperFormat &format);
    static unsigned int hash(const ZrDecimal &decimal);

    static uint64_t hashCRC64(const QByteArray &data);
    static uint64_t hashCRC64(const void *data, unsigned int size);
};
