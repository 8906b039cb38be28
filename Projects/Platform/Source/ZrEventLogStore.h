#pragma once

#include "ZrPlatformExport.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QStringList>

#include <cstdint>

struct ZrEventLogRecord
{
    QDateTime time; // UTC, milliseconds
    uint16_t type = 0;
    uint16_t category = 0;
    uint32_t eventId = 0;
    QStringList strings;
    QByteArray data;
    QString computer;
    qint64 processId = 0;
};

// The emulated event log, shaped after RegisterEventSource / ReportEvent /
// DeregisterEventSource; failures leave their code in ZrWindowsError::getLastError.
//
// Each user writes a source's events to a file of its own, "<source>.<uid>.log" (the source
// percent-encoded), of JSON lines, in the machine-wide folder "eventlog" of ZrStateStore. That
// folder is world-writable and sticky like /tmp so that every user may create its file; the
// files are 0644, so nobody changes another user's records. A name that does not hold the
// writer's own regular file (a FIFO, a link, another user's file) is refused with 5. A process
// that cannot write there (no state yet and no right to create it, or its name is taken) writes
// to "eventlog" in its per-user state instead. Each event is one write(2) to a file opened with
// O_APPEND, so concurrent writers never interleave within an event.
namespace ZrEventLogStore {

using Handle = std::uintptr_t;

enum EventType : uint16_t {
    Success = 0,
    Error = 1,
    Warning = 2,
    Information = 4,
    AuditSuccess = 8,
    AuditFailure = 16,
};

// 0 on failure: 87 for an empty source name, else the file system's reason.
ZRPLATFORM_EXPORT Handle registerEventSource(const QString &source);
ZRPLATFORM_EXPORT bool reportEvent(Handle source, uint16_t type, uint16_t category, uint32_t eventId,
                                   const QStringList &strings, const QByteArray &data);
ZRPLATFORM_EXPORT bool deregisterEventSource(Handle source);

// Every event of the source, machine-wide and per-user, oldest first. Only regular files
// owned by the user their name gives are read; lines that are not events, or hold a number
// out of range, are passed over.
ZRPLATFORM_EXPORT QList<ZrEventLogRecord> readEvents(const QString &source);

} // namespace ZrEventLogStore
