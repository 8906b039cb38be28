#pragma once

#include "ZrPlatformExport.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// Sessions that name files and answer which processes hold them, shaped after the Windows
// Restart Manager. Functions return Windows error codes (0 on success). Sessions live in the
// calling process.
namespace ZrRestartManager {

enum ApplicationType : int32_t {
    UnknownApp = 0,
    MainWindow = 1,
    OtherWindow = 2,
    Service = 3,
    Explorer = 4,
    Console = 5,
    Critical = 1000,
};

enum AppStatus : uint32_t { StatusUnknown = 0, StatusRunning = 1 };

struct ZrProcessInfo
{
    uint32_t processId = 0;
    // 100-nanosecond intervals since 1601-01-01 00:00 UTC.
    uint64_t startTime = 0;
    QString appName;          // at most 255 characters
    QString serviceShortName; // at most 63 characters
    int32_t applicationType = UnknownApp;
    uint32_t appStatus = StatusUnknown;
    uint32_t sessionId = 0;
    bool restartable = false;
};

ZRPLATFORM_EXPORT uint32_t startSession(uint32_t *sessionHandle);
ZRPLATFORM_EXPORT uint32_t endSession(uint32_t sessionHandle);
ZRPLATFORM_EXPORT uint32_t registerFiles(uint32_t sessionHandle, const QStringList &files);

// Fills up to *count entries (the room given) with the processes that hold any registered
// file and sets *needed to their number. When the room is too small it fills nothing, sets
// *count to 0 and answers 234 (more data). rebootReasons may be null; it is always 0.
ZRPLATFORM_EXPORT uint32_t getList(uint32_t sessionHandle, uint32_t *needed, uint32_t *count,
                                   ZrProcessInfo *entries, uint32_t *rebootReasons);

// Names the registered service that runs as the process, or gives an empty text. The
// service manager installs it; without one no process counts as a service.
using ServiceLookup = std::function<QString(uint32_t processId)>;
ZRPLATFORM_EXPORT void setServiceLookup(ServiceLookup lookup);

} // namespace ZrRestartManager
