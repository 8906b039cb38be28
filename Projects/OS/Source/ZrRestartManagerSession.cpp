/*
 * Owns one Restart Manager session through its numeric handle and turns nonzero result codes into
 * exceptions. The handle passes from object to object on a move, with 0 marking an object that has
 * no session to end. Files are registered first; the query then fetches the raw process entries
 * and converts each into a record with Qt types, adding the executable path from the process
 * table.
 */
#include "ZrRestartManagerSession.h"

#include "ZrProcessTable.h"
#include "ZrRestartManager.h"
#include "ZrWindowsError.h"

#include <array>
#include <system_error>
#include <vector>

namespace {

constexpr uint32_t kStackEntries = 32;

[[noreturn]] void throwError(uint32_t code)
{
    throw std::system_error(static_cast<int>(code), ZrWindowsError::category());
}

QDateTime fromFileTime(uint64_t fileTime)
{
    static const QDateTime origin(QDate(1601, 1, 1), QTime(0, 0), Qt::UTC);
    // File times count 100 ns steps from 1601, so 10000 of them make a millisecond:
    // 116444736000000000 becomes 11644473600000 ms, which is 1970-01-01 00:00 UTC.
    return origin.addMSecs(static_cast<qint64>(fileTime / 10000));
}

ZrRestartManagerSessionProcessInfo toRecord(const ZrRestartManager::ZrProcessInfo &entry)
{
    ZrRestartManagerSessionProcessInfo record;
    record.processId = entry.processId;
    record.startTime = fromFileTime(entry.startTime);
    record.appName = entry.appName;
    record.serviceShortName = entry.serviceShortName;
    record.applicationType = entry.applicationType;
    record.appStatus = entry.appStatus;
    record.sessionId = entry.sessionId;
    record.restartable = entry.restartable;
    // Empty when the process cannot be queried (gone, or another user's image).
    if (const auto process = ZrProcessTable::process(entry.processId))
        record.executablePath = process->executablePath;
    return record;
}

} // namespace

ZrRestartManagerSession::ZrRestartManagerSession()
{
    if (const uint32_t rc = ZrRestartManager::startSession(&m_session)) {
        // The destructor does not run for an object whose constructor throws here, so no session
        // may be left in the handle.
        m_session = 0;
        throwError(rc);
    }
}

ZrRestartManagerSession::ZrRestartManagerSession(const QStringList &files)
    : ZrRestartManagerSession()
{
    // The delegating constructor has finished, so a throw here runs the destructor.
    registerFiles(files);
}

ZrRestartManagerSession::ZrRestartManagerSession(ZrRestartManagerSession &&other) noexcept
    : m_session(other.m_session)
{
    // Without this both destructors would end the same session.
    other.m_session = 0;
}

ZrRestartManagerSession &ZrRestartManagerSession::operator=(ZrRestartManagerSession &&other) noexcept
{
    // A move onto itself would otherwise end the session and keep its dead handle.
    if (this != &other) {
        if (m_session != 0)
            ZrRestartManager::endSession(m_session);
        m_session = other.m_session;
        other.m_session = 0;
    }
    return *this;
}

ZrRestartManagerSession::~ZrRestartManagerSession()
{
    if (m_session != 0)
        ZrRestartManager::endSession(m_session);
}

void ZrRestartManagerSession::registerFiles(const QStringList &files)
{
    if (const uint32_t rc = ZrRestartManager::registerFiles(m_session, files))
        throwError(rc);
}

ZrRestartManagerSessionProcessInfos ZrRestartManagerSession::getBlockingProcesses() const
{
    std::array<ZrRestartManager::ZrProcessInfo, kStackEntries> stackEntries;
    std::vector<ZrRestartManager::ZrProcessInfo> heapEntries;
    ZrRestartManager::ZrProcessInfo *entries = stackEntries.data();
    uint32_t room = kStackEntries;
    uint32_t needed = 0;
    uint32_t rebootReasons = 0;
    // Goes in as the room in entries and comes back as the number filled in, so it must be set
    // again before each call, while needed receives the room required. With 40 processes the first
    // call has room for 32 and returns MoreData; the second asks with 40.
    uint32_t count = room;
    uint32_t rc = ZrRestartManager::getList(m_session, &needed, &count, entries, &rebootReasons);
    // The list may grow between two questions, so ask until the room suffices.
    while (rc == ZrWindowsError::MoreData) {
        heapEntries.assign(needed, {});
        entries = heapEntries.data();
        room = needed;
        count = room;
        rc = ZrRestartManager::getList(m_session, &needed, &count, entries, &rebootReasons);
    }
    if (rc != 0)
        throwError(rc);

    ZrRestartManagerSessionProcessInfos records;
    records.reserve(static_cast<int>(count));
    for (uint32_t i = 0; i < count; ++i)
        records.append(toRecord(entries[i]));
    return records;
}
