#pragma once

#include "ZrUtilitiesExport.h"

#include "ZrReceivablePacket.h"

class ZrByteBuffer;
class ZrConnection;

// Implemented by the application: makes the receivable packet for one received frame.
class ZRUTILITIES_EXPORT ZrPacketIdentifier
{
public:
    virtual ~ZrPacketIdentifier();

    // The buffer stands at the first byte of the frame's body, its limit at the frame's end;
    // what is read here is consumed. Returns null for a frame that is not recognised.
    virtual ZrReceivablePacketPtr identify(ZrByteBuffer &buffer, ZrConnection &connection) = 0;
};
