#pragma once

#include "ZrUtilitiesExport.h"

#include "ZrNetPacket.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// A packet that writes its fields into a frame's body. Every underscore writer throws
// ZrIOException "Failed writing" with the cause when the body does not fit; lengths and
// counts are 16 bits, so longer strings, arrays and lists are refused before anything of
// them is written.
class ZRUTILITIES_EXPORT ZrSendablePacket : public ZrNetPacket
{
public:
    ~ZrSendablePacket() override;

    virtual void write() = 0;

protected:
    // Body bytes the packet expects to write; only a hint for the connection.
    virtual uint16_t getEstimatedSize() const;

    void writeInt8(signed char value);
    void writeUint8(unsigned char value);
    void writeInt16(short value);
    void writeUint16(unsigned short value);
    void writeInt32(int value);
    void writeUint32(unsigned int value);
    void writeInt64(int64_t value);
    void writeUint64(uint64_t value);
    void writeFloat(float value);
    void writeDouble(double value);
    // Unwrapped: a full buffer surfaces as the buffer's own exception.
    void writeQByteArray(const QByteArray &value);
    void writeStringUtf8(const QString &value);
    void writeStringUtf16(const QString &value);
    void writeStringsUtf8(const std::vector<QString> &values);
    void writeStringsUtf16(const std::vector<QString> &values);

    void write_int8(signed char value);
    void write_uint8(unsigned char value);
    void write_int16(short value);
    void write_uint16(unsigned short value);
    void write_int32(int value);
    void write_uint32(unsigned int value);
    void write_int64(int64_t value);
    void write_uint64(uint64_t value);
    void write_float(float value);
    void write_double(double value);
    void write_bool(bool value);
    void write_data(const void *source, unsigned int numBytes);
    void write_string_utf8(const QString &value);
    void write_string_utf8(const char *data, unsigned int size);
    void write_string_utf16(const QString &value);
    // The code units are written as they lie in memory, whatever the buffer's byte order.
    void write_string_utf16(const char16_t *data, unsigned int count);
    void write_strings_utf8(const std::vector<QString> &values);
    void write_strings_utf16(const std::vector<QString> &values);

private:
    friend class ZrConnection;

    ZrByteBuffer &buffer() const;
};

using ZrSendablePacketPtr = std::shared_ptr<ZrSendablePacket>;
Q_DECLARE_METATYPE(ZrSendablePacketPtr)
