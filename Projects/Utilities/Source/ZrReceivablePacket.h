#pragma once

#include "ZrUtilitiesExport.h"

#include "ZrNetPacket.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// A packet read from a received frame and then run from the event loop. Every reader
// reads at the buffer's position, advances it, and throws ZrIOException "Failed reading"
// with the cause when the frame holds too few bytes.
class ZRUTILITIES_EXPORT ZrReceivablePacket : public ZrNetPacket
{
public:
    ~ZrReceivablePacket() override;

    virtual void read() = 0;
    virtual void run() = 0;

protected:
    signed char readInt8();
    unsigned char readUint8();
    short readInt16();
    unsigned short readUint16();
    int readInt32();
    unsigned int readUint32();
    int64_t readInt64();
    uint64_t readUint64();
    float readFloat();
    double readDouble();
    QByteArray readQByteArray();
    QString readQStringUtf8();
    QString readQStringUtf16();
    std::vector<QString> readQStringsUtf8();
    std::vector<QString> readQStringsUtf16();

    void read_int8(signed char *value);
    void read_uint8(unsigned char *value);
    void read_int16(short *value);
    void read_uint16(unsigned short *value);
    void read_int32(int *value);
    void read_uint32(unsigned int *value);
    void read_int64(int64_t *value);
    void read_uint64(uint64_t *value);
    void read_float(float *value);
    void read_double(double *value);
    void read_bool(bool *value);
    void read_data(void *destination, unsigned int destinationSize, unsigned int numBytes);
    QString read_string_utf8(QString *value);
    QString read_string_utf16(QString *value);
    // Append to the vector's contents.
    void read_strings_utf8(std::vector<QString> &values);
    void read_strings_utf16(std::vector<QString> &values);

private:
    ZrByteBuffer &buffer() const;
    QString stringUtf8() const;
    QString stringUtf16() const;
};

using ZrReceivablePacketPtr = std::shared_ptr<ZrReceivablePacket>;
Q_DECLARE_METATYPE(ZrReceivablePacketPtr)
