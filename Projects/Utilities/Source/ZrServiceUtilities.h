#pragma once

#include "ZrUtilitiesExport.h"

#include "ZrExpected.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

// Installing, removing, starting, stopping, querying and reconfiguring services through the
// service manager of the platform layer. Failures are results (false, empty, an error code),
// never exceptions; the functions block their caller.
namespace ZrServiceUtilities {

enum ZrServiceStartType : int32_t {
    BootStart = 0,
    SystemStart = 1,
    AutoStart = 2,
    DemandStart = 3,
    Disabled = 4,
};

enum ZrServiceStatus : int32_t {
    Stopped = 1,
    StartPending = 2,
    StopPending = 3,
    Running = 4,
    ContinuePending = 5,
    PausePending = 6,
    Paused = 7,
};

struct ZrServiceConfig
{
    uint32_t serviceType = 0;
    int32_t startType = 0; // a ZrServiceStartType
    uint32_t errorControl = 0;
    QString binaryPathName; // exactly as registered
    QString loadOrderGroup;
    uint32_t tagId = 0;
    QStringList dependencies;
    QString serviceStartName;
    QString displayName;
};

struct ZRUTILITIES_EXPORT ZrServiceDependencies
{
    std::unordered_set<QString> dependents;   // the services that depend on this one
    std::unordered_set<QString> dependencies; // the services this one depends on
};

ZRUTILITIES_EXPORT bool installService(const QString &name, const QString &displayName, ZrServiceStartType startType,
                                       const QStringList &dependencies, const QString &account,
                                       const QString &password, const QString &binaryPath, const QString &description);
// Registers the running program itself.
ZRUTILITIES_EXPORT bool installService(const QString &name, const QString &displayName, ZrServiceStartType startType,
                                       const QStringList &dependencies, const QString &account,
                                       const QString &password, const QString &description);
ZRUTILITIES_EXPORT bool uninstallService(const QString &name);
ZRUTILITIES_EXPORT bool startService(const QString &name);
ZRUTILITIES_EXPORT bool startServiceWithRetries(const QString &name, int retries, int delayMs);
// A negative timeout waits as long as the platform layer takes to end a service for good.
ZRUTILITIES_EXPORT bool stopService(const QString &name, qint64 timeoutMs,
                                    std::function<void(ZrServiceStatus)> progress);
ZRUTILITIES_EXPORT bool stopServiceWithRetries(const QString &name, int retries, int delayMs);
ZRUTILITIES_EXPORT std::optional<ZrServiceStatus> getServiceStatus(const QString &name);
ZRUTILITIES_EXPORT std::optional<ZrServiceStartType> getServiceStartType(const QString &name);
ZRUTILITIES_EXPORT ZrExpected<ZrServiceConfig> getServiceConfig(const QString &name);
ZRUTILITIES_EXPORT std::error_code changeServiceConfig(const QString &name, const ZrServiceConfig &config);

ZRUTILITIES_EXPORT QStringList getServiceNames();
// The service whose command line without its double quotes equals binaryPath, case ignored.
ZRUTILITIES_EXPORT QString getServiceName(const QString &binaryPath);
ZRUTILITIES_EXPORT QString getServiceDisplayName(const QString &name);
ZRUTILITIES_EXPORT std::unordered_map<QString, ZrServiceDependencies> getServiceDependencies();
// Stops each service after the running services that depend on it; the names stopped, in
// order. Throws std::out_of_range for a name that no service has.
ZRUTILITIES_EXPORT QStringList stopServicesAndDependencies(const QStringList &names, qint64 timeoutMs);
// Running services whose process listens on the TCP port; localAddresses (IPv4, host byte
// order) limit the listening addresses and must be addresses of this machine.
ZRUTILITIES_EXPORT std::unordered_set<QString> getServicesListeningOnPort(quint16 port,
                                                                          const QList<quint32> &localAddresses);

namespace detail {

// A service manager handle closed when the object goes.
class ZRUTILITIES_EXPORT ZrScopedServiceHandle
{
public:
    explicit ZrScopedServiceHandle(std::uintptr_t handle = 0) : m_handle(handle) {}
    ~ZrScopedServiceHandle();
    ZrScopedServiceHandle(ZrScopedServiceHandle &&other) noexcept : m_handle(other.release()) {}
    ZrScopedServiceHandle &operator=(ZrScopedServiceHandle &&other) noexcept;
    ZrScopedServiceHandle(const ZrScopedServiceHandle &) = delete;
    ZrScopedServiceHandle &operator=(const ZrScopedServiceHandle &) = delete;

    std::uintptr_t get() const { return m_handle; }
    explicit operator bool() const { return m_handle != 0; }
    std::uintptr_t release()
    {
        const std::uintptr_t handle = m_handle;
        m_handle = 0;
        return handle;
    }

private:
    std::uintptr_t m_handle;
};

ZRUTILITIES_EXPORT ZrScopedServiceHandle getSCManager(uint32_t access);

} // namespace detail

} // namespace ZrServiceUtilities
