#pragma once

#include "ZrPlatformExport.h"

#include <QByteArray>
#include <QVector>

#include <cstdint>

// The machine's TCP connections with their owning processes, shaped after the IP helper's
// connection table: /proc/net/tcp and /proc/net/tcp6, whose socket inodes are matched with
// the descriptors of the processes in /proc.
namespace ZrTcpTable {

enum State : uint32_t {
    Closed = 1,
    Listen = 2,
    SynSent = 3,
    SynReceived = 4,
    Established = 5,
    FinWait1 = 6,
    FinWait2 = 7,
    CloseWait = 8,
    Closing = 9,
    LastAck = 10,
    TimeWait = 11,
};

struct ZrTcpRow
{
    uint32_t state = 0;
    bool ipv6 = false;
    // IPv4 addresses as the system keeps them, in network byte order; IPv6 as 16 bytes.
    uint32_t localAddress = 0;
    uint32_t remoteAddress = 0;
    QByteArray localAddress6;
    QByteArray remoteAddress6;
    uint16_t localPort = 0; // host byte order
    uint16_t remotePort = 0;
    // 0 when the socket's process cannot be seen (another user's, when not root).
    uint32_t owningProcessId = 0;
};

// All connections of both families; a Windows error code when /proc/net cannot be read.
ZRPLATFORM_EXPORT uint32_t connections(QVector<ZrTcpRow> *rows);

} // namespace ZrTcpTable
