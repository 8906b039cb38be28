/*
 * Checks that ZrTcpTable::connections reports sockets this process really listens on. The test
 * opens one loopback listener for each address family, takes the table while both are open, and
 * looks for the rows that match by process, state, family and port. IPv4 is required, while IPv6
 * is expected just when its socket could be opened.
 */
#include "ZrTcpTable.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace {

// A listening socket of this process on an ephemeral port.
struct Listener
{
    // Stays or becomes -1 when a step of the constructor fails; the test reads that as having no
    // listener of this family.
    int fd = -1;
    uint16_t port = 0;

    explicit Listener(int family)
    {
        fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return;
        // Large enough for either family. Zeroed, it leaves the port at 0, which makes bind pick a
        // free one.
        sockaddr_storage address{};
        socklen_t length = 0;
        if (family == AF_INET) {
            auto *v4 = reinterpret_cast<sockaddr_in *>(&address);
            v4->sin_family = AF_INET;
            v4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            length = sizeof *v4;
        } else {
            auto *v6 = reinterpret_cast<sockaddr_in6 *>(&address);
            v6->sin6_family = AF_INET6;
            v6->sin6_addr = in6addr_loopback;
            length = sizeof *v6;
        }
        // getsockname comes last and overwrites address, because the chosen port is known only
        // after bind.
        if (::bind(fd, reinterpret_cast<sockaddr *>(&address), length) != 0 || ::listen(fd, 1) != 0
            || ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
            ::close(fd);
            fd = -1;
            return;
        }
        port = ntohs(family == AF_INET ? reinterpret_cast<sockaddr_in *>(&address)->sin_port
                                       : reinterpret_cast<sockaddr_in6 *>(&address)->sin6_port);
    }
    ~Listener()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

TEST(ZrTcpTable, ListeningSocketsShowWithTheirAddressPortAndProcess)
{
    Listener v4(AF_INET);
    ASSERT_GE(v4.fd, 0);
    Listener v6(AF_INET6); // absent when the machine has no IPv6

    QVector<ZrTcpTable::ZrTcpRow> rows;
    ASSERT_EQ(ZrTcpTable::connections(&rows), 0u);
    bool foundV4 = false;
    bool foundV6 = false;
    for (const ZrTcpTable::ZrTcpRow &row : rows) {
        if (row.owningProcessId != uint32_t(::getpid()) || row.state != ZrTcpTable::Listen)
            continue;
        if (!row.ipv6 && row.localPort == v4.port) {
            foundV4 = true;
            // The row keeps the address in network byte order but the port in host order.
            EXPECT_EQ(row.localAddress, htonl(INADDR_LOOPBACK));
        }
        if (row.ipv6 && v6.fd >= 0 && row.localPort == v6.port) {
            foundV6 = true;
            EXPECT_EQ(row.localAddress6, QByteArray(reinterpret_cast<const char *>(&in6addr_loopback), 16));
        }
    }
    EXPECT_TRUE(foundV4);
    EXPECT_EQ(foundV6, v6.fd >= 0);
}
