#pragma once

#include "ZrUtilitiesExport.h"

class ZrByteBuffer;
class ZrConnection;

// Base of the packets a ZrConnection exchanges. The connection lends its buffer to a packet
// only for one read or write; the packet owns neither pointer.
class ZRUTILITIES_EXPORT ZrNetPacket
{
public:
    ZrNetPacket() = default;
    ZrNetPacket(const ZrNetPacket &) = default;
    ZrNetPacket &operator=(const ZrNetPacket &) = default;
    virtual ~ZrNetPacket();

protected:
    ZrConnection *getConnection() const { return m_connection; }

private:
    friend class ZrConnection;
    friend class ZrReceivablePacket;
    friend class ZrSendablePacket;

    void setBuffer(ZrByteBuffer *buffer) { m_buffer = buffer; }
    void setConnection(ZrConnection *connection) { m_connection = connection; }

    ZrConnection *m_connection = nullptr;
    ZrByteBuffer *m_buffer = nullptr;
};
