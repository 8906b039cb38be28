#pragma once

#include "ZrUtilitiesExport.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string>

// Writes single events into the event log under a source name. Each event registers the
// source, reports and deregisters again, so an object holds nothing between calls.
class ZRUTILITIES_EXPORT ZrWinEventLog
{
public:
    // The event types of the event log, by their numbers.
    enum ZrEventLogLevel : uint16_t {
        Success = 0,
        Error = 1,
        Warning = 2,
        Information = 4,
        AuditSuccess = 8,
        AuditFailure = 16,
    };

    ZrWinEventLog(const std::wstring &sourceName = std::wstring());
    ZrWinEventLog(const QString &sourceName);
    ZrWinEventLog(const ZrWinEventLog &other);
    ZrWinEventLog(ZrWinEventLog &&other) noexcept;
    ZrWinEventLog &operator=(const ZrWinEventLog &other);
    ZrWinEventLog &operator=(ZrWinEventLog &&other) noexcept;
    ~ZrWinEventLog();

    // True when the event log took the event. An empty message reports no insertion
    // string; data is attached only when the pointer is set and the size is not 0.
    bool logEvent(ZrEventLogLevel level, uint32_t eventId, const std::wstring &message, unsigned int dataSize,
                  const void *data);
    bool logEvent(ZrEventLogLevel level, uint32_t eventId, const QString &message, const QByteArray &data);

private:
    std::wstring m_sourceName;
    uint16_t m_category = 0;
    const void *m_userSid = nullptr; // no user is recorded with the events
};
