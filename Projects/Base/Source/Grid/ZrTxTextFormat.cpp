/*
 * Decodes a binary settings block record by record into properties of a bag object. The loop reads
 * a length and a setting number, looks the number up in a table and hands the value to the handler
 * found there. The work is split: the loop makes sure that the record lies inside the block, the
 * handler that the value is long enough for its kind. The first failure ends the reading with 1.
 */
#include "ZrTxTextFormat.h"

#include "ZrBaseInternal.h"

#include <QTextCodec>
#include <QVariant>

#include <cstdint>
#include <cstring>
#include <type_traits>

ZrTxTextFormat::ZrTxTextFormat()
    : QObject(nullptr)
{
}

namespace {

// Every handler gets the bag, the value, the property name, the record length (header of 4 bytes
// included) and the setting number; false when the value is shorter than its kind.
using Handler = bool (*)(ZrTxTextFormat &bag, const unsigned char *value, const char *name, int length, int number);

uint16_t readUInt16(const unsigned char *data)
{
    // Built from single bytes, low byte first, so alignment and host byte order do not matter: 34
    // 12 gives 0x1234.
    return static_cast<uint16_t>(data[0] | (data[1] << 8));
}

// Collects the bits in the unsigned type and copies them over, which keeps the sign: FE FF read as
// int16_t gives -2. The caller must have checked that sizeof(T) bytes are there.
template <typename T>
T readSigned(const unsigned char *data)
{
    typename std::make_unsigned<T>::type raw = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        raw |= static_cast<typename std::make_unsigned<T>::type>(data[i]) << (8 * i);
    T value;
    std::memcpy(&value, &raw, sizeof(T));
    return value;
}

bool readText(ZrTxTextFormat &bag, const unsigned char *value, const char *name, int length, int)
{
    QTextCodec *const codec = ZrBaseInternal::windows1252();
    // The loop rejects lengths below 4, so the size is not negative; QByteArray would take a
    // negative size as a request to search for a terminator. Length 4 gives an empty text.
    const QByteArray bytes(reinterpret_cast<const char *>(value), length - 4);
    bag.setProperty(name, codec ? codec->toUnicode(bytes) : QString::fromLatin1(bytes));
    return true;
}

template <typename T>
bool readInteger(ZrTxTextFormat &bag, const unsigned char *value, const char *name, int length, int)
{
    // A longer value is accepted and its surplus bytes are ignored, since the loop advances by the
    // record length.
    if (length - 4 < static_cast<int>(sizeof(T)))
        return false;
    bag.setProperty(name, static_cast<int>(readSigned<T>(value)));
    return true;
}

bool readFlag(ZrTxTextFormat &bag, const unsigned char *value, const char *name, int length, int)
{
    if (length - 4 < 1)
        return false;
    // Only the byte 1 means true; 2 or 255 is stored as false.
    bag.setProperty(name, value[0] == 1);
    return true;
}

// Having a handler makes the number a known one, so the record is passed over instead of failing
// the block.
bool skip(ZrTxTextFormat &, const unsigned char *, const char *, int, int)
{
    return true;
}

struct Setting {
    const char *name;
    Handler handler;
};

// The position is the setting number, so entries must not be moved, and the upper bound 39 in the
// reading loop must follow the table size.
const Setting s_settings[40] = {
    {"", nullptr},
    {"VPrinterPage1", readText},
    {"TrayPage1", readInteger<int16_t>},
    {"VPrinterPageN", readText},
    {"VPrinterTrayN", readInteger<int16_t>},
    {"VPrinterPage1Copy", readText},
    {"VPrinterTray1Copy", readInteger<int16_t>},
    {"VPrinterPageNCopy", readText},
    {"VPrinterTrayNCopy", readInteger<int16_t>},
    {"PrintOrder", readInteger<int8_t>},
    {"PrintOrderCopy", readInteger<int8_t>},
    {"NumCopies", readInteger<int16_t>},
    {"LabelOriginal", readText},
    {"LabelFirstCopy", readText},
    {"LabelSecondCopy", readText},
    {"LabelOtherCopies", readText},
    {"ScalePage1", readInteger<int16_t>},
    {"ScalePageN", readInteger<int16_t>},
    {"ScalePage1Copy", readInteger<int16_t>},
    {"ScalePageNCopy", readInteger<int16_t>},
    {"Landscape", readInteger<int8_t>},
    {"", readInteger<int8_t>},
    {"Styles", skip},
    {"Origin", readInteger<int32_t>},
    {"DuplexPage1", readFlag},
    {"DuplexPage1Copy", readFlag},
    {"Abbrevations", skip},
    {"Notes", skip},
    {"PlainText", skip},
    {"HtmlText", skip},
    {"RtfText", skip},
    {"ColorPage1", readFlag},
    {"ColorPageN", readFlag},
    {"ColorPage1Copy", readFlag},
    {"ColorPageNCopy", readFlag},
    {"DuplexPageN", readFlag},
    {"DuplexPageNCopy", readFlag},
    {"PrintSort", readFlag},
    {"PageWidth", readInteger<int16_t>},
    {"PageHeight", readInteger<int16_t>},
};

} // namespace

int TxReadTemplateSettings(const void *aBlock, int aSize)
{
    ZrTxTextFormat bag;
    if (!aBlock || aSize < 2)
        return 1;
    const auto *block = static_cast<const unsigned char *>(aBlock);
    if (readUInt16(block) != 1)
        return 1;
    // The function has C linkage, so an exception such as a failed allocation becomes the result
    // 1.
    try {
        int position = 2;
        while (position < aSize) {
            if (aSize - position < 4)
                return 1;
            const int length = readUInt16(block + position);
            const int number = readUInt16(block + position + 2);
            // At least 4 per record guarantees progress. With aSize 10 and position 2 a length of
            // 8 just fits and 9 is refused.
            if (length < 4 || number == 0 || number > 39 || !s_settings[number].handler || length > aSize - position)
                return 1;
            const Setting &setting = s_settings[number];
            if (!setting.handler(bag, block + position + 4, setting.name, length, number))
                return 1;
            position += length;
        }
    } catch (...) {
        return 1;
    }
    return 0;
}
