#pragma once

#include "ZrPlatformExport.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <optional>
#include <set>
#include <tuple>

// The running processes as /proc shows them.
namespace ZrProcessTable {

struct ZrProcessEntry
{
    uint32_t processId = 0;
    uint32_t parentProcessId = 0;
    // The executable's file name, or the kernel's short name when the image cannot be read.
    QString name;
    // Empty when the image cannot be read (another user's process, a kernel thread).
    QString executablePath;
    // UTC, to the clock tick.
    QDateTime startTime;
    uint32_t userId = 0;
    // The login session (audit session id); 0 when the process has none.
    uint32_t sessionId = 0;
    bool hasTerminal = false;
    bool kernelThread = false;
};

// Every process (thread group) alive during the scan, by ascending id.
ZRPLATFORM_EXPORT QVector<ZrProcessEntry> processes();

// One process; empty when it does not exist (last error 87, as Windows answers for a bad id).
ZRPLATFORM_EXPORT std::optional<ZrProcessEntry> process(uint32_t processId);

// The ids of the processes that have any of the files open or mapped into memory, each once,
// by ascending id. Files are compared by device and inode, so links and renamed paths count;
// files that do not exist are held by nobody. Processes whose descriptors cannot be read
// (another user's, when not root) are left out.
ZRPLATFORM_EXPORT QVector<uint32_t> processesHoldingFiles(const QStringList &files);

// A file as the kernel knows it, whatever names lead to it.
struct ZrFileIdentity
{
    uint64_t device = 0;
    uint64_t inode = 0;
    bool operator<(const ZrFileIdentity &other) const
    {
        return std::tie(device, inode) < std::tie(other.device, other.inode);
    }
};

// Every file that some process has open or mapped into memory, from one scan of /proc: the
// answer of processesHoldingFiles for all files at once, for callers that ask about many.
// Processes whose descriptors cannot be read are left out.
ZRPLATFORM_EXPORT std::set<ZrFileIdentity> heldFiles();

} // namespace ZrProcessTable
