#pragma once

#include "ZrPlatformExport.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

// The emulated Windows service manager, shaped after the service functions of the Windows API:
// handles with access masks, services keyed by a name that compares without regard to case,
// and Windows error codes as results (0 on success; the calling thread's last error is set to
// the same code).
//
// Services are machine-wide state of ZrStateStore (document "services"): creating, changing,
// starting, stopping and deleting need write access to it (root, or any user when
// ZR_PLATFORM_ROOT points at a folder of its own), else 5. Reading needs nothing.
//
// A service's command line is kept exactly as registered. Starting splits it by the Windows
// rules (ZrWindowsCommandLine) and executes the program with that argument vector, never through a
// shell; a program name without a separator is looked up in the service's PATH. The process
// runs detached in a session of its own, in "/", with stdin/stdout/stderr on /dev/null and a
// small environment of its own (PATH, HOME, USER, LOGNAME, SHELL, LANG, and ZR_PLATFORM_ROOT
// when set), as the service's account: an empty account is the user who registered the
// service, never root by default. Its pid and start time are recorded; the service runs while
// that very process lives. Stopping sends SIGTERM to the service's process group and SIGKILL
// when it still runs after stopKillDelayMs, whether or not anybody waits for it.
namespace ZrServiceManager {

using Handle = std::uintptr_t;

enum ManagerAccess : uint32_t {
    ManagerConnect = 0x0001,
    ManagerCreateService = 0x0002,
    ManagerEnumerateService = 0x0004,
    ManagerLock = 0x0008,
    ManagerQueryLockStatus = 0x0010,
    ManagerModifyBootConfig = 0x0020,
    ManagerAllAccess = 0x000F003F,
};

enum ServiceAccess : uint32_t {
    QueryConfig = 0x0001,
    ChangeConfig = 0x0002,
    QueryStatus = 0x0004,
    EnumerateDependents = 0x0008,
    Start = 0x0010,
    Stop = 0x0020,
    PauseContinue = 0x0040,
    Interrogate = 0x0080,
    UserDefinedControl = 0x0100,
    Delete = 0x00010000,
    ServiceAllAccess = 0x000F01FF,
};

enum ServiceType : uint32_t {
    KernelDriver = 0x01,
    FileSystemDriver = 0x02,
    Win32OwnProcess = 0x10,
    Win32ShareProcess = 0x20,
    Win32 = 0x30,
    Driver = 0x0B,
};

enum StartType : uint32_t { BootStart = 0, SystemStart = 1, AutoStart = 2, DemandStart = 3, Disabled = 4 };

enum State : uint32_t {
    Stopped = 1,
    StartPending = 2,
    StopPending = 3,
    Running = 4,
    ContinuePending = 5,
    PausePending = 6,
    Paused = 7,
};

enum StateFilter : uint32_t { Active = 1, Inactive = 2, StateAll = 3 };

enum Control : uint32_t { ControlStop = 1, ControlPause = 2, ControlContinue = 3, ControlInterrogate = 4 };

enum ControlsAccepted : uint32_t { AcceptStop = 0x1 };

// "no change" for the numbers of changeConfig
constexpr uint32_t NoChange = 0xFFFFFFFF;

// Codes of the service manager beyond those in ZrWindowsError.
constexpr uint32_t ErrorInvalidName = 123;
constexpr uint32_t ErrorDependentServicesRunning = 1051;
constexpr uint32_t ErrorInvalidServiceControl = 1052;
constexpr uint32_t ErrorInvalidServiceAccount = 1057;
constexpr uint32_t ErrorServiceDisabled = 1058;
constexpr uint32_t ErrorCircularDependency = 1059;
constexpr uint32_t ErrorServiceCannotAcceptControl = 1061;
constexpr uint32_t ErrorServiceDependencyFail = 1068;
constexpr uint32_t ErrorServiceLogonFailed = 1069;
constexpr uint32_t ErrorServiceDependencyDeleted = 1075;

// How long a stopped service may take before SIGKILL ends it.
constexpr int stopKillDelayMs = 10000;

// The extended status of a service (the 36-byte record of the system).
struct ZrServiceStatus
{
    uint32_t serviceType = 0;
    uint32_t currentState = 0;
    uint32_t controlsAccepted = 0;
    uint32_t win32ExitCode = 0;
    uint32_t serviceSpecificExitCode = 0;
    uint32_t checkPoint = 0;
    uint32_t waitHint = 0;
    uint32_t processId = 0; // 0 while stopped
    uint32_t serviceFlags = 0;
};

struct ZrServiceConfig
{
    uint32_t serviceType = Win32OwnProcess;
    uint32_t startType = DemandStart;
    uint32_t errorControl = 1;
    QString binaryPathName;
    QString loadOrderGroup;
    uint32_t tagId = 0;
    // Services, and groups prefixed by "+", that must run before this one.
    QStringList dependencies;
    QString serviceStartName; // the account; empty: the user who registered the service
    QString displayName;
};

struct ZrServiceEntry
{
    QString serviceName;
    QString displayName;
    ZrServiceStatus status;
};

ZRPLATFORM_EXPORT uint32_t openManager(uint32_t access, Handle *manager);
ZRPLATFORM_EXPORT uint32_t openService(Handle manager, const QString &name, uint32_t access, Handle *service);
ZRPLATFORM_EXPORT uint32_t closeHandle(Handle handle);

// Registers a service. Names hold no control characters, "/" or "\" (123 otherwise); 1073
// when the name is taken. No password is taken: none is ever stored.
ZRPLATFORM_EXPORT uint32_t createService(Handle manager, const QString &name, const ZrServiceConfig &config,
                                         uint32_t access, Handle *service);
// Removes the service; a running one is stopped as ControlStop stops it.
ZRPLATFORM_EXPORT uint32_t deleteService(Handle service);

ZRPLATFORM_EXPORT uint32_t queryStatus(Handle service, ZrServiceStatus *status);
ZRPLATFORM_EXPORT uint32_t queryConfig(Handle service, ZrServiceConfig *config);
// Writes the configuration: numbers equal to NoChange, null texts and an empty command line
// keep their value, the dependencies are always replaced, the tag is never changed.
ZRPLATFORM_EXPORT uint32_t changeConfig(Handle service, const ZrServiceConfig &config);
// A null text for a service whose description was never set.
ZRPLATFORM_EXPORT uint32_t queryDescription(Handle service, QString *description);
ZRPLATFORM_EXPORT uint32_t changeDescription(Handle service, const QString &description);

// Starts the services it depends on that do not run, then the service itself: 1056 when it
// runs, 1061 while it stops, 1058 when disabled, 1075/1068 for a missing/failing dependency,
// 2 (or the code of the failing exec) when its program cannot be started.
ZRPLATFORM_EXPORT uint32_t startService(Handle service);
// ControlStop: 1062 when the service does not run, 1051 while services that depend on it run;
// a stop already under way is not an error. ControlInterrogate reports the status. The status
// is filled whenever the service exists.
ZRPLATFORM_EXPORT uint32_t controlService(Handle service, uint32_t control, ZrServiceStatus *status);

// The services of the types and states asked for, ordered by name without regard to case.
ZRPLATFORM_EXPORT uint32_t enumerateServices(Handle manager, uint32_t serviceTypes, uint32_t states,
                                             QVector<ZrServiceEntry> *services);
// The services whose dependencies name this one.
ZRPLATFORM_EXPORT uint32_t enumerateDependents(Handle service, uint32_t states, QVector<ZrServiceEntry> *services);
ZRPLATFORM_EXPORT uint32_t displayName(Handle manager, const QString &name, QString *displayName);

// The registered service that runs as the process; empty when none does.
ZRPLATFORM_EXPORT QString serviceOfProcess(uint32_t processId);

} // namespace ZrServiceManager
