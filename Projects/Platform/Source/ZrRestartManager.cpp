/*
 * Keeps the files each session has registered and, on request, turns them into a list of the
 * processes that hold them. A session comes from startSession, collects files through
 * registerFiles and is dropped by endSession; getList asks the process table anew on each call.
 * One mutex guards the session map, the handle counter and the installed service lookup, which
 * describe uses to tell services from other processes.
 */
#include "ZrRestartManager.h"

#include "ZrProcessTable.h"
#include "ZrWindowsError.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace {

constexpr uint64_t kEpochDifferenceMs = 11644473600000ULL; // 1601-01-01 to 1970-01-01
constexpr int kMaxAppName = 255;
constexpr int kMaxServiceName = 63;

struct Sessions
{
    std::mutex mutex;
    std::map<uint32_t, QStringList> files;
    uint32_t next = 1;
    ZrRestartManager::ServiceLookup serviceLookup;
};

// Built on first use, so a lookup installed while the statics of another source file are being
// initialised finds it ready.
Sessions &sessions()
{
    static Sessions instance;
    return instance;
}

ZrRestartManager::ZrProcessInfo describe(const ZrProcessTable::ZrProcessEntry &process,
                                         const ZrRestartManager::ServiceLookup &serviceLookup)
{
    ZrRestartManager::ZrProcessInfo info;
    info.processId = process.processId;
    // The Unix epoch itself, 0 ms, becomes 11644473600000 * 10000 = 116444736000000000 intervals
    // of 100 ns. A process without a valid start time keeps 0.
    if (process.startTime.isValid())
        info.startTime = (static_cast<uint64_t>(process.startTime.toMSecsSinceEpoch()) + kEpochDifferenceMs) * 10000;
    info.appName = process.name.left(kMaxAppName);
    info.appStatus = ZrRestartManager::StatusRunning;
    info.sessionId = process.sessionId;
    const QString service = serviceLookup ? serviceLookup(process.processId) : QString();
    // The first match decides: a process the lookup names is a Service even if it has a terminal,
    // and one that fits no case stays UnknownApp.
    if (!service.isEmpty()) {
        info.serviceShortName = service.left(kMaxServiceName);
        info.applicationType = ZrRestartManager::Service;
        info.restartable = true;
    } else if (process.processId == 1 || process.kernelThread) {
        info.applicationType = ZrRestartManager::Critical;
    } else if (process.hasTerminal) {
        info.applicationType = ZrRestartManager::Console;
    }
    return info;
}

} // namespace

uint32_t ZrRestartManager::startSession(uint32_t *sessionHandle)
{
    if (!sessionHandle)
        return ZrWindowsError::InvalidParameter;
    Sessions &all = sessions();
    std::lock_guard<std::mutex> lock(all.mutex);
    // The counter may wrap to 0, which is not handed out, and may then meet sessions that are
    // still open; both are stepped over.
    while (all.next == 0 || all.files.count(all.next))
        ++all.next;
    *sessionHandle = all.next++;
    all.files[*sessionHandle];
    return ZrWindowsError::Success;
}

uint32_t ZrRestartManager::endSession(uint32_t sessionHandle)
{
    Sessions &all = sessions();
    std::lock_guard<std::mutex> lock(all.mutex);
    return all.files.erase(sessionHandle) ? ZrWindowsError::Success : ZrWindowsError::InvalidHandle;
}

uint32_t ZrRestartManager::registerFiles(uint32_t sessionHandle, const QStringList &files)
{
    Sessions &all = sessions();
    std::lock_guard<std::mutex> lock(all.mutex);
    const auto it = all.files.find(sessionHandle);
    if (it == all.files.end())
        return ZrWindowsError::InvalidHandle;
    it->second.append(files);
    return ZrWindowsError::Success;
}

uint32_t ZrRestartManager::getList(uint32_t sessionHandle, uint32_t *needed, uint32_t *count,
                                   ZrProcessInfo *entries, uint32_t *rebootReasons)
{
    if (!needed || !count || (*count > 0 && !entries))
        return ZrWindowsError::InvalidParameter;
    // The session's files and the lookup are copied so that the scan and the lookup calls run
    // without the lock.
    QStringList files;
    ServiceLookup serviceLookup;
    {
        Sessions &all = sessions();
        std::lock_guard<std::mutex> lock(all.mutex);
        const auto it = all.files.find(sessionHandle);
        if (it == all.files.end())
            return ZrWindowsError::InvalidHandle;
        files = it->second;
        serviceLookup = all.serviceLookup;
    }
    if (rebootReasons)
        *rebootReasons = 0;

    QVector<ZrProcessInfo> found;
    for (const uint32_t id : ZrProcessTable::processesHoldingFiles(files)) {
        // A holder that ended since the scan is no longer blocking anything.
        if (const auto process = ZrProcessTable::process(id))
            found.append(describe(*process, serviceLookup));
    }
    *needed = static_cast<uint32_t>(found.size());
    // With 3 holders and room for 2 the caller gets needed 3 and count 0, and can call again with
    // more room.
    if (*needed > *count) {
        *count = 0;
        return ZrWindowsError::MoreData;
    }
    std::copy(found.cbegin(), found.cend(), entries);
    *count = *needed;
    return ZrWindowsError::Success;
}

void ZrRestartManager::setServiceLookup(ServiceLookup lookup)
{
    Sessions &all = sessions();
    std::lock_guard<std::mutex> lock(all.mutex);
    all.serviceLookup = std::move(lookup);
}
