/*
 * Answers questions about running processes by reading /proc afresh on each call; nothing is
 * cached between calls. One group of helpers lists the process ids and parses a process's stat,
 * exe and sessionid files into an entry. Another walks the open descriptors and memory mappings of
 * a process and hands each file to a visitor, which decides whether the walk goes on. The file
 * queries build on those visitors: one stops at the first match in a process, the other collects
 * everything.
 */
#include "ZrProcessTable.h"

#include "ZrWindowsError.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <cstdlib>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr unsigned long kKernelThreadFlag = 0x00200000; // PF_KTHREAD

// Reads until end of file instead of asking for the size, because files in /proc report a size of
// 0. A file that cannot be opened reads as empty.
QByteArray readSmallFile(const char *path)
{
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray data;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        data.append(buffer, static_cast<int>(n));
    }
    close(fd);
    return data;
}

QByteArray readLink(const QByteArray &path)
{
    std::vector<char> buffer(PATH_MAX);
    for (;;) {
        const ssize_t length = readlink(path.constData(), buffer.data(), buffer.size());
        if (length < 0)
            return {};
        // readlink cuts a long target without reporting it, so a result that fills the buffer may
        // be incomplete and is read again with twice the room.
        if (static_cast<size_t>(length) < buffer.size())
            return QByteArray(buffer.data(), static_cast<int>(length));
        buffer.resize(buffer.size() * 2);
    }
}

// Milliseconds since the epoch at which the machine booted, from /proc/stat.
int64_t bootTimeMs()
{
    const QByteArray stat = readSmallFile("/proc/stat");
    for (const QByteArray &line : stat.split('\n')) {
        if (line.startsWith("btime "))
            return line.mid(6).trimmed().toLongLong() * 1000;
    }
    // 0 stands for an unknown boot time; readProcess then leaves the start time unset.
    return 0;
}

std::vector<uint32_t> processIds()
{
    std::vector<uint32_t> ids;
    DIR *dir = opendir("/proc");
    if (!dir)
        return ids;
    while (const dirent *entry = readdir(dir)) {
        char *end = nullptr;
        const unsigned long id = strtoul(entry->d_name, &end, 10);
        // The whole name must be a number, which passes over entries such as "self" and "meminfo".
        if (end != entry->d_name && *end == '\0' && id > 0 && id <= UINT32_MAX)
            ids.push_back(static_cast<uint32_t>(id));
    }
    closedir(dir);
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::optional<ZrProcessTable::ZrProcessEntry> readProcess(uint32_t id, int64_t bootMs)
{
    const QByteArray base = "/proc/" + QByteArray::number(id);
    const QByteArray stat = readSmallFile(base + "/stat");
    // "pid (comm) state ppid ...": the short name may hold blanks and parentheses.
    const int open = stat.indexOf('(');
    // The last parenthesis ends the short name: in "42 (a) b) S 1 ..." the name is "a) b", and the
    // fields begin two characters after that parenthesis, at "S".
    const int close = stat.lastIndexOf(')');
    if (open < 0 || close < open)
        return std::nullopt;
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    // fields[0] is the state (field 3 of the kernel's list), so field n is fields[n - 3].
    if (fields.size() < 20)
        return std::nullopt;

    ZrProcessTable::ZrProcessEntry entry;
    entry.processId = id;
    // By the rule above, index 1 is the parent id (field 4), 4 the terminal (7), 6 the flags (9)
    // and 19 the start time (22), the last one the size check has to cover.
    entry.parentProcessId = fields[1].toUInt();
    entry.hasTerminal = fields[4].toLongLong() != 0;
    entry.kernelThread = (fields[6].toULong() & kKernelThreadFlag) != 0;
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    const unsigned long long startTicks = fields[19].toULongLong();
    if (ticksPerSecond > 0 && bootMs > 0) {
        // The kernel counts the start in clock ticks since boot: 12345 ticks at 100 per second are
        // 123450 ms after bootMs.
        const int64_t startMs = bootMs + static_cast<int64_t>(startTicks * 1000 / ticksPerSecond);
        entry.startTime = QDateTime::fromMSecsSinceEpoch(startMs, Qt::UTC);
    }

    struct stat info{};
    if (::stat(base.constData(), &info) == 0)
        entry.userId = info.st_uid;

    const QByteArray session = readSmallFile(base + "/sessionid").trimmed();
    bool ok = false;
    const uint32_t sessionId = session.toUInt(&ok);
    // The kernel shows an unset audit session as 4294967295, which is reported as 0 like an
    // unreadable one.
    entry.sessionId = ok && sessionId != UINT32_MAX ? sessionId : 0;

    if (!entry.kernelThread) {
        QByteArray image = readLink(base + "/exe");
        // The kernel adds this suffix once the running image has been unlinked, for instance when
        // an update replaced it.
        static const QByteArray deleted = " (deleted)";
        if (image.endsWith(deleted))
            image.chop(deleted.size());
        entry.executablePath = QFile::decodeName(image);
    }
    if (!entry.executablePath.isEmpty())
        entry.name = entry.executablePath.mid(entry.executablePath.lastIndexOf(QLatin1Char('/')) + 1);
    else
        entry.name = QString::fromLocal8Bit(stat.mid(open + 1, close - open - 1));
    return entry;
}

using ZrProcessTable::ZrFileIdentity;

// Calls visit with each file the process has open until it answers true; returns that answer.
template <typename Visit>
bool anyOpenFile(const QByteArray &base, Visit visit)
{
    const QByteArray fdPath = base + "/fd";
    DIR *dir = opendir(fdPath.constData());
    if (!dir)
        return false;
    bool found = false;
    while (const dirent *entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        struct stat info{};
        const QByteArray path = fdPath + '/' + entry->d_name;
        // stat follows the descriptor's link to the open file itself, so a file renamed or
        // unlinked since it was opened still gives its identity.
        if (::stat(path.constData(), &info) == 0 && visit(ZrFileIdentity{info.st_dev, info.st_ino})) {
            found = true;
            break;
        }
    }
    closedir(dir);
    return found;
}

// Mapped files: the image, its libraries and memory-mapped files, each with the identity and
// the path the kernel shows. Overlay file systems show the underlying device there, so callers
// compare the path as well. Stops at the first mapping for which visit answers true.
template <typename Visit>
bool anyMappedFile(const QByteArray &base, Visit visit)
{
    const QByteArray maps = readSmallFile(base + "/maps");
    for (const QByteArray &line : maps.split('\n')) {
        // address perms offset major:minor inode path
        unsigned int major = 0, minor = 0;
        unsigned long long inode = 0;
        int pathStart = 0;
        // Device numbers are hexadecimal: "08:01 1234 /usr/lib/x.so" gives major 8, minor 1, inode
        // 1234. %n does not count towards sscanf's result, so 3 means that device and inode were
        // read. Inode 0 marks memory without a file behind it.
        if (std::sscanf(line.constData(), "%*s %*s %*s %x:%x %llu %n", &major, &minor, &inode,
                        &pathStart) < 3 || inode == 0)
            continue;
        if (visit(ZrFileIdentity{makedev(major, minor), inode}, pathStart > 0 ? line.mid(pathStart) : QByteArray()))
            return true;
    }
    return false;
}

} // namespace

QVector<ZrProcessTable::ZrProcessEntry> ZrProcessTable::processes()
{
    // Read once for the whole scan, so that all start times rest on the same boot time.
    const int64_t bootMs = bootTimeMs();
    QVector<ZrProcessEntry> result;
    for (const uint32_t id : processIds()) {
        // A process that ends during the scan is simply left out.
        if (auto entry = readProcess(id, bootMs))
            result.append(std::move(*entry));
    }
    return result;
}

std::optional<ZrProcessTable::ZrProcessEntry> ZrProcessTable::process(uint32_t processId)
{
    auto entry = processId == 0 ? std::nullopt : readProcess(processId, bootTimeMs());
    if (!entry)
        ZrWindowsError::setLastError(ZrWindowsError::InvalidParameter);
    return entry;
}

QVector<uint32_t> ZrProcessTable::processesHoldingFiles(const QStringList &files)
{
    std::set<ZrFileIdentity> identities;
    std::set<QByteArray> paths;
    for (const QString &file : files) {
        const QByteArray encoded = QFile::encodeName(file);
        struct stat info{};
        if (encoded.isEmpty() || ::stat(encoded.constData(), &info) != 0)
            continue;
        identities.insert({info.st_dev, info.st_ino});
        // The maps file shows resolved paths, so the given name has to be resolved too before the
        // two can be compared.
        if (char *canonical = realpath(encoded.constData(), nullptr)) {
            paths.insert(QByteArray(canonical));
            free(canonical);
        }
    }
    QVector<uint32_t> holders;
    // With none of the files present there is nothing to look for, and the scan of /proc is
    // spared.
    if (identities.empty())
        return holders;
    const auto isHeld = [&](const ZrFileIdentity &identity) { return identities.count(identity) > 0; };
    const auto isMapped = [&](const ZrFileIdentity &identity, const QByteArray &path) {
        return identities.count(identity) > 0 || paths.count(path) > 0;
    };
    for (const uint32_t id : processIds()) {
        const QByteArray base = "/proc/" + QByteArray::number(id);
        // Mappings are parsed only when no descriptor matched. Each id is visited once and in
        // ascending order, which gives the result its order without duplicates.
        if (anyOpenFile(base, isHeld) || anyMappedFile(base, isMapped))
            holders.append(id);
    }
    return holders;
}

std::set<ZrFileIdentity> ZrProcessTable::heldFiles()
{
    std::set<ZrFileIdentity> held;
    std::set<QByteArray> mappedPaths;
    for (const uint32_t id : processIds()) {
        const QByteArray base = "/proc/" + QByteArray::number(id);
        anyOpenFile(base, [&](const ZrFileIdentity &identity) {
            held.insert(identity);
            // Answering false keeps the walk going, so that every file is collected and not just
            // the first.
            return false;
        });
        anyMappedFile(base, [&](const ZrFileIdentity &identity, const QByteArray &path) {
            held.insert(identity);
            if (path.startsWith('/'))
                mappedPaths.insert(path);
            return false;
        });
    }
    // Each mapped file once more by its path, for the identity a stat of that path gives.
    for (const QByteArray &path : mappedPaths) {
        struct stat info{};
        // On an overlay the device in maps can differ from the one stat reports. Callers look
        // files up by what stat gives, so both identities go into the set. Collecting the paths
        // first means a library mapped by many processes is looked up once.
        if (::stat(path.constData(), &info) == 0)
            held.insert({info.st_dev, info.st_ino});
    }
    return held;
}
