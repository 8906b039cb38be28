/*
 * Serialises packet fields one after another into the buffer that m_buffer points to, without
 * names or type marks, so a reader has to take them in the order they were written. Numbers go out
 * through a single put call, while strings, arrays and lists go out as a 16-bit count followed by
 * their contents. The underscore writers run inside guardedWrite, which reduces failures to one
 * exception type, and reach the buffer through buffer(), which needs a buffer to have been set
 * first.
 */
#include "ZrSendablePacket.h"

#include "ZrByteBuffer.h"
#include "ZrException.h"

namespace {

// The largest count the 16-bit prefix can hold: 65535 is accepted, while 65536 would be cut to 0
// by the cast to uint16_t.
constexpr unsigned int MaxLength = 0xFFFF;

// Runs one write and turns whatever it throws into ZrIOException "Failed writing".
template <typename F>
void guardedWrite(F &&write)
{
    // Nested writers pass through here once per level. An element that fails in write_strings_utf8
    // is wrapped three times: in the pointer overload, in the QString overload and in the list
    // writer.
    try {
        write();
    } catch (const std::exception &e) {
        throw ZrIOException(__FILE__, __LINE__, e, "Failed writing");
    } catch (...) {
        throw ZrIOException(__FILE__, __LINE__, "Failed writing");
    }
}

} // namespace

ZrSendablePacket::~ZrSendablePacket() = default;

uint16_t ZrSendablePacket::getEstimatedSize() const
{
    return 16;
}

ZrByteBuffer &ZrSendablePacket::buffer() const
{
    // Called inside the guarded lambdas, so there a missing buffer also surfaces as "Failed
    // writing", with this exception as its origin.
    if (!m_buffer)
        throw ZrIOException(__FILE__, __LINE__, "ZrSendablePacket::write() No buffer set");
    return *m_buffer;
}

// Defines two methods for each type. The camel-case one forwards to the underscore one, so both
// report failures in the same way. T has to match the header's declaration exactly, or the
// definition belongs to no declared method.
#define ZR_SENDABLE_WRITE(T, camel, under, put)                                                  \
    void ZrSendablePacket::camel(T value) { under(value); }                                      \
    void ZrSendablePacket::under(T value)                                                        \
    {                                                                                            \
        guardedWrite([&] { buffer().put(value); });                                              \
    }

ZR_SENDABLE_WRITE(signed char, writeInt8, write_int8, put_int8)
ZR_SENDABLE_WRITE(unsigned char, writeUint8, write_uint8, put_uint8)
ZR_SENDABLE_WRITE(short, writeInt16, write_int16, put_int16)
ZR_SENDABLE_WRITE(unsigned short, writeUint16, write_uint16, put_uint16)
ZR_SENDABLE_WRITE(int, writeInt32, write_int32, put_int32)
ZR_SENDABLE_WRITE(unsigned int, writeUint32, write_uint32, put_uint32)
ZR_SENDABLE_WRITE(int64_t, writeInt64, write_int64, put_int64)
ZR_SENDABLE_WRITE(uint64_t, writeUint64, write_uint64, put_uint64)
ZR_SENDABLE_WRITE(float, writeFloat, write_float, put_float)
ZR_SENDABLE_WRITE(double, writeDouble, write_double, put_double)

#undef ZR_SENDABLE_WRITE

void ZrSendablePacket::write_bool(bool value)
{
    // Sent as one byte holding 1 or 0, so the format does not depend on the size of bool.
    guardedWrite([&] { buffer().put_uint8(value ? 1 : 0); });
}

// Puts the bytes without a count in front, so the reader must know numBytes from elsewhere.
void ZrSendablePacket::write_data(const void *source, unsigned int numBytes)
{
    guardedWrite([&] { buffer().put_data(source, numBytes); });
}

void ZrSendablePacket::writeQByteArray(const QByteArray &value)
{
    // A longer array would go out with a truncated length and corrupt the frame.
    if (unsigned(value.size()) > MaxLength)
        throw ZrBufferOverflowException(
            __FILE__, __LINE__,
            "ZrSendablePacket::writeQByteArray(QByteArray) Array size exceed UINT16_MAX, Size: %d",
            value.size());
    // No guard here: a missing buffer throws the exception of buffer() itself, not "Failed
    // writing".
    ZrByteBuffer &b = buffer();
    b.put_uint16(static_cast<uint16_t>(value.size()));
    b.put_data(value.constData(), static_cast<size_t>(value.size()));
}

void ZrSendablePacket::writeStringUtf8(const QString &value) { write_string_utf8(value); }
void ZrSendablePacket::writeStringUtf16(const QString &value) { write_string_utf16(value); }
void ZrSendablePacket::writeStringsUtf8(const std::vector<QString> &values) { write_strings_utf8(values); }
void ZrSendablePacket::writeStringsUtf16(const std::vector<QString> &values) { write_strings_utf16(values); }

void ZrSendablePacket::write_string_utf8(const QString &value)
{
    guardedWrite([&] {
        // Null and empty strings both go out as a bare zero length, so the reader cannot tell them
        // apart.
        if (value.isEmpty()) {
            write_string_utf8(nullptr, 0);
            return;
        }
        const QByteArray utf8 = value.toUtf8();
        write_string_utf8(utf8.constData(), static_cast<unsigned int>(utf8.size()));
    });
}

void ZrSendablePacket::write_string_utf8(const char *data, unsigned int size)
{
    guardedWrite([&] {
        ZrByteBuffer &b = buffer();
        if (!data || size == 0) {
            b.put_uint16(0);
            return;
        }
        // The limit counts UTF-8 bytes, not characters: 40000 characters of two bytes each make
        // 80000 and are refused.
        if (size > MaxLength)
            throw ZrIOException(
                __FILE__, __LINE__,
                "ZrSendablePacket::write_string_utf8(QString) String size exceed UINT16_MAX, Size: %u",
                size);
        b.put_uint16(static_cast<uint16_t>(size));
        b.put_data(data, size);
    });
}

void ZrSendablePacket::write_string_utf16(const QString &value)
{
    guardedWrite([&] {
        ZrByteBuffer &b = buffer();
        if (value.isEmpty()) {
            b.put_uint16(0);
            return;
        }
        if (unsigned(value.size()) > MaxLength)
            throw ZrIOException(
                __FILE__, __LINE__,
                "ZrSendablePacket::write_string_utf16(QString) String size exceed UINT16_MAX, Size: %d",
                value.size());
        // The length counts UTF-16 code units, so a character outside the basic plane, stored as a
        // surrogate pair, counts as 2.
        b.put_uint16(static_cast<uint16_t>(value.size()));
        for (const QChar c : value)
            b.put_uint16(c.unicode());
    });
}

void ZrSendablePacket::write_string_utf16(const char16_t *data, unsigned int count)
{
    guardedWrite([&] {
        ZrByteBuffer &b = buffer();
        if (!data || count == 0) {
            b.put_uint16(0);
            return;
        }
        if (count > MaxLength)
            throw ZrIOException(
                __FILE__, __LINE__,
                "ZrSendablePacket::write_string_utf16(const char16_t*, unsigned int) String size exceed UINT16_MAX, Size: %u",
                count);
        b.put_uint16(static_cast<uint16_t>(count));
        // The prefix holds code units but put_data takes bytes: 3 units write a length of 3 and
        // then 6 bytes.
        b.put_data(data, size_t(count) * sizeof(char16_t));
    });
}

void ZrSendablePacket::write_strings_utf8(const std::vector<QString> &values)
{
    guardedWrite([&] {
        if (values.size() > MaxLength)
            throw ZrIOException(
                __FILE__, __LINE__,
                "ZrSendablePacket::write_strings_utf8(std::vector<QString>) List size exceed UINT16_MAX, Size: %zu",
                values.size());
        // The count goes first, and each string's own length is checked when its turn comes. A
        // string that is refused therefore throws after the count and the strings before it have
        // been put.
        buffer().put_uint16(static_cast<uint16_t>(values.size()));
        for (const QString &value : values)
            write_string_utf8(value);
    });
}

void ZrSendablePacket::write_strings_utf16(const std::vector<QString> &values)
{
    guardedWrite([&] {
        if (values.size() > MaxLength)
            throw ZrIOException(
                __FILE__, __LINE__,
                "ZrSendablePacket::write_strings_utf16(std::vector<QString>) List size exceed UINT16_MAX, Size: %zu",
                values.size());
        buffer().put_uint16(static_cast<uint16_t>(values.size()));
        for (const QString &value : values)
            write_string_utf16(value);
    });
}
