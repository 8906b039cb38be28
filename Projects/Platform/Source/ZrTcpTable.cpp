/*
 * Builds a table of TCP sockets from the kernel's text tables and adds the process that holds each
 * one. The tables name a socket's inode but no process, so the work takes two passes: the rows are
 * parsed first and their inodes collected, then the descriptors of the visible processes are
 * searched for those inodes. Rows and inodes are joined by index, so both lists must grow
 * together. The result is not one consistent snapshot, since sockets can open and close between
 * the passes.
 */
#include "ZrTcpTable.h"

#include "ZrWindowsError.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

// State numbers this switch does not know are reported as Closed, so a row is never dropped for
// its state.
uint32_t windowsState(int linuxState)
{
    using namespace ZrTcpTable;
    switch (linuxState) {
    case 0x01: return Established;
    case 0x02: return SynSent;
    case 0x03: return SynReceived;
    case 0x04: return FinWait1;
    case 0x05: return FinWait2;
    case 0x06: return TimeWait;
    case 0x07: return Closed;
    case 0x08: return CloseWait;
    case 0x09: return LastAck;
    case 0x0A: return Listen;
    case 0x0B: return Closing;
    default: return Closed;
    }
}

// "0100007F:1F90": the address words as the kernel prints them (its memory in hex), the port.
bool parseEndpoint(const QByteArray &text, bool ipv6, uint32_t *address, QByteArray *address6, uint16_t *port)
{
    // The colon's position checks the address length: 8 hex digits for IPv4, 32 for IPv6.
    const int colon = text.indexOf(':');
    const int digits = ipv6 ? 32 : 8;
    if (colon != digits)
        return false;
    bool ok = false;
    *port = uint16_t(text.mid(colon + 1).toUInt(&ok, 16));
    if (!ok)
        return false;
    QByteArray bytes(digits / 2, '\0');
    // The kernel prints each 32-bit word as a number in host order, so copying the parsed value
    // back restores the bytes in network order. On a little-endian machine "0100007F" becomes 7F
    // 00 00 01, which is 127.0.0.1. The port is a plain number: "1F90" is 8080.
    for (int word = 0; word < digits / 8; ++word) {
        const uint32_t value = text.mid(word * 8, 8).toUInt(&ok, 16);
        if (!ok)
            return false;
        std::memcpy(bytes.data() + word * 4, &value, 4);
    }
    if (ipv6)
        *address6 = bytes;
    else
        std::memcpy(address, bytes.constData(), 4);
    return true;
}

// Socket inode -> process, for the inodes asked for.
QHash<quint64, uint32_t> socketOwners(const QHash<quint64, bool> &wanted)
{
    QHash<quint64, uint32_t> owners;
    const QStringList processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    char target[64];
    for (const QString &name : processes) {
        bool ok = false;
        const uint32_t pid = name.toUInt(&ok);
        // Entries of /proc whose names are not numbers are no processes.
        if (!ok)
            continue;
        const QString fdFolder = QStringLiteral("/proc/") + name + QStringLiteral("/fd");
        // QDir::System is needed because the entries lead to sockets, which a plain file listing
        // leaves out. A folder that may not be read lists nothing, so its sockets stay without an
        // owner.
        for (const QString &fd : QDir(fdFolder).entryList(QDir::System | QDir::NoDotAndDotDot)) {
            const QByteArray path = QFile::encodeName(fdFolder + QLatin1Char('/') + fd);
            const ssize_t length = ::readlink(path.constData(), target, sizeof target - 1);
            // The target reads "socket:[12345]": 8 characters before the number and one after it.
            // Its length of 14 less 9 leaves the 5 digits. Longer targets are cut by the buffer,
            // but they are not sockets.
            if (length <= 9 || std::strncmp(target, "socket:[", 8) != 0)
                continue;
            target[length] = '\0';
            const quint64 inode = QByteArray(target + 8, int(length) - 9).toULongLong(&ok);
            // A socket shared by several processes, as after a fork, goes to the first one listed.
            if (ok && wanted.contains(inode) && !owners.contains(inode))
                owners.insert(inode, pid);
        }
        // Stops the costly walk through /proc as soon as each wanted inode has its owner.
        if (owners.size() == wanted.size())
            break;
    }
    return owners;
}

} // namespace

uint32_t ZrTcpTable::connections(QVector<ZrTcpRow> *rows)
{
    if (!rows)
        return ZrWindowsError::InvalidParameter;
    rows->clear();
    QVector<quint64> inodes;
    QHash<quint64, bool> wanted;
    bool anyRead = false;
    for (const bool ipv6 : {false, true}) {
        QFile file(ipv6 ? QStringLiteral("/proc/net/tcp6") : QStringLiteral("/proc/net/tcp"));
        if (!file.open(QIODevice::ReadOnly))
            continue; // a kernel without IPv6 has no tcp6
        anyRead = true;
        const QList<QByteArray> lines = file.readAll().split('\n');
        // "sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid timeout inode"
        for (int i = 1; i < lines.size(); ++i) {
            const QList<QByteArray> fields = lines[i].simplified().split(' ');
            // The inode is field 9, so shorter lines, including the empty one after the last
            // newline, are skipped.
            if (fields.size() < 10)
                continue;
            ZrTcpRow row;
            row.ipv6 = ipv6;
            bool ok = false;
            row.state = windowsState(int(fields[3].toUInt(&ok, 16)));
            if (!ok || !parseEndpoint(fields[1], ipv6, &row.localAddress, &row.localAddress6, &row.localPort)
                || !parseEndpoint(fields[2], ipv6, &row.remoteAddress, &row.remoteAddress6, &row.remotePort))
                continue;
            const quint64 inode = fields[9].toULongLong(&ok);
            rows->append(row);
            // Appended for each row, with 0 standing for no inode, to keep the indexes equal.
            // Inode 0 is not searched for, so such a row, for instance one in TimeWait, ends with
            // process 0.
            inodes.append(ok ? inode : 0);
            if (ok && inode)
                wanted.insert(inode, true);
        }
    }
    if (!anyRead)
        return ZrWindowsError::fromErrno(ENOENT);
    const QHash<quint64, uint32_t> owners = socketOwners(wanted);
    for (int i = 0; i < rows->size(); ++i)
        (*rows)[i].owningProcessId = owners.value(inodes[i], 0);
    return ZrWindowsError::Success;
}
