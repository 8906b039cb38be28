/*
 * Decodes typed values from the packet's buffer, one after another, so the order of the calls must
 * match the order in the frame. Public-facing readers wrap their whole work in guardedRead, while
 * the two string helpers do not and rely on their callers for it. Strings, byte arrays and lists
 * start with a 16-bit count, which limits each to 65535 elements. Nothing moves the position back
 * after a failure.
 */
#include "ZrReceivablePacket.h"

#include "ZrByteBuffer.h"
#include "ZrException.h"

#include <QVarLengthArray>

namespace {

// Runs one read and turns whatever it throws into ZrIOException "Failed reading".
template <typename F>
auto guardedRead(F &&read) -> decltype(read())
{
    // The return type follows the callable, so the same wrapper serves readers that return a value
    // and readers that return void. Standard exceptions are passed along as the cause; anything
    // else is replaced without one.
    try {
        return read();
    } catch (const std::exception &e) {
        throw ZrIOException(__FILE__, __LINE__, e, "Failed reading");
    } catch (...) {
        throw ZrIOException(__FILE__, __LINE__, "Failed reading");
    }
}

// The getters deliver through a pointer; this turns that into a return value, which is handed out
// only if the read did not throw.
template <typename T, typename Get>
T readValue(Get get)
{
    T value{};
    guardedRead([&] { get(&value); });
    return value;
}

} // namespace

ZrReceivablePacket::~ZrReceivablePacket() = default;

// The result is not const although the method is, which lets the const string helpers advance the
// position. Readers call this inside their guard, so a missing buffer also reaches the caller as
// "Failed reading".
ZrByteBuffer &ZrReceivablePacket::buffer() const
{
    if (!m_buffer)
        throw ZrIOException(__FILE__, __LINE__, "ZrReceivablePacket::read() No buffer set");
    return *m_buffer;
}

// Defines two readers for each type: one that returns the value and one that writes it through a
// pointer. Both use the same getter, so they consume the same bytes.
#define ZR_RECEIVABLE_READ(T, camel, under, get)                                                 \
    T ZrReceivablePacket::camel()                                                                \
    {                                                                                            \
        return readValue<T>([this](T *value) { buffer().get(value); });                          \
    }                                                                                            \
    void ZrReceivablePacket::under(T *value)                                                     \
    {                                                                                            \
        guardedRead([&] { buffer().get(value); });                                                \
    }

// This line, for example, produces readInt8() and read_int8(signed char *), both built on
// get_int8.
ZR_RECEIVABLE_READ(signed char, readInt8, read_int8, get_int8)
ZR_RECEIVABLE_READ(unsigned char, readUint8, read_uint8, get_uint8)
ZR_RECEIVABLE_READ(short, readInt16, read_int16, get_int16)
ZR_RECEIVABLE_READ(unsigned short, readUint16, read_uint16, get_uint16)
ZR_RECEIVABLE_READ(int, readInt32, read_int32, get_int32)
ZR_RECEIVABLE_READ(unsigned int, readUint32, read_uint32, get_uint32)
ZR_RECEIVABLE_READ(int64_t, readInt64, read_int64, get_int64)
ZR_RECEIVABLE_READ(uint64_t, readUint64, read_uint64, get_uint64)
ZR_RECEIVABLE_READ(float, readFloat, read_float, get_float)
ZR_RECEIVABLE_READ(double, readDouble, read_double, get_double)

#undef ZR_RECEIVABLE_READ

void ZrReceivablePacket::read_bool(bool *value)
{
    // A whole byte is read and any non-zero value counts as true, so 2 gives true. The target is
    // written only after the read has succeeded.
    guardedRead([&] {
        uint8_t byte = 0;
        buffer().get_uint8(&byte);
        *value = byte != 0;
    });
}

// Both sizes go to get_data unchanged. The readers below pass the same number twice because their
// storage is made to fit exactly.
void ZrReceivablePacket::read_data(void *destination, unsigned int destinationSize,
                                   unsigned int numBytes)
{
    guardedRead([&] { buffer().get_data(destination, destinationSize, numBytes); });
}

QByteArray ZrReceivablePacket::readQByteArray()
{
    return guardedRead([this] {
        ZrByteBuffer &b = buffer();
        uint16_t size = 0;
        b.get_uint16(&size);
        QByteArray result;
        // A size of 0 gives an empty array without asking the buffer for data.
        if (size > 0) {
            result.resize(size);
            b.get_data(result.data(), size, size);
        }
        return result;
    });
}

// The prefix counts bytes, not characters: "é" is stored with a size of 2.
QString ZrReceivablePacket::stringUtf8() const
{
    ZrByteBuffer &b = buffer();
    uint16_t size = 0;
    b.get_uint16(&size);
    if (size == 0)
        return QString();
    // Up to 1024 bytes stay on the stack; a longer string moves to the heap.
    QVarLengthArray<char, 1024> bytes(size);
    b.get_data(bytes.data(), size, size);
    return QString::fromUtf8(bytes.constData(), size);
}

// The prefix counts 16-bit units, neither bytes nor characters: a character outside the basic
// plane takes two of them.
QString ZrReceivablePacket::stringUtf16() const
{
    ZrByteBuffer &b = buffer();
    uint16_t count = 0;
    b.get_uint16(&count);
    if (count == 0)
        return QString();
    QVarLengthArray<char16_t, 1024> units(count);
    // Reading unit by unit through get_uint16 gives the text the same byte order handling as any
    // other 16-bit number in the frame.
    for (uint16_t i = 0; i < count; ++i) {
        uint16_t unit = 0;
        b.get_uint16(&unit);
        units[i] = unit;
    }
    return QString::fromUtf16(units.constData(), count);
}

QString ZrReceivablePacket::readQStringUtf8()
{
    return guardedRead([this] { return stringUtf8(); });
}

QString ZrReceivablePacket::readQStringUtf16()
{
    return guardedRead([this] { return stringUtf16(); });
}

QString ZrReceivablePacket::read_string_utf8(QString *value)
{
    // The assignment follows the complete read, so a failure leaves the caller's string as it was.
    // The result is a copy of the same text.
    return guardedRead([&] {
        *value = stringUtf8();
        return *value;
    });
}

QString ZrReceivablePacket::read_string_utf16(QString *value)
{
    return guardedRead([&] {
        *value = stringUtf16();
        return *value;
    });
}

// A list is a count followed by that many strings, each with its own size prefix. If one of them
// fails, the strings read before it are discarded with the local vector.
std::vector<QString> ZrReceivablePacket::readQStringsUtf8()
{
    return guardedRead([this] {
        uint16_t count = 0;
        buffer().get_uint16(&count);
        std::vector<QString> result;
        // The 16-bit count keeps this reservation to 65535 entries at most.
        result.reserve(count);
        for (uint16_t i = 0; i < count; ++i)
            result.push_back(stringUtf8());
        return result;
    });
}

std::vector<QString> ZrReceivablePacket::readQStringsUtf16()
{
    return guardedRead([this] {
        uint16_t count = 0;
        buffer().get_uint16(&count);
        std::vector<QString> result;
        result.reserve(count);
        for (uint16_t i = 0; i < count; ++i)
            result.push_back(stringUtf16());
        return result;
    });
}

// Strings go straight into the caller's vector, so a failure on the third of four leaves the first
// two appended.
void ZrReceivablePacket::read_strings_utf8(std::vector<QString> &values)
{
    guardedRead([&] {
        uint16_t count = 0;
        buffer().get_uint16(&count);
        for (uint16_t i = 0; i < count; ++i)
            values.push_back(stringUtf8());
    });
}

// Works as read_strings_utf8 does, including what stays behind after a failure, but each prefix
// counts 16-bit units.
void ZrReceivablePacket::read_strings_utf16(std::vector<QString> &values)
{
    guardedRead([&] {
        uint16_t count = 0;
        buffer().get_uint16(&count);
        for (uint16_t i = 0; i < count; ++i)
            values.push_back(stringUtf16());
    });
}
