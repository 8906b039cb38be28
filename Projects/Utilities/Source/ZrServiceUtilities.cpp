/*
 * Installs, removes, starts, stops and inspects system services on top of ZrServiceManager. Each
 * public function, directly or through another one, opens the manager with getSCManager, opens the
 * service with the rights it needs and turns the resulting code into a bool, an optional, an error
 * code or an empty result. Scoped handles close what was opened on every return path. Stopping
 * ends in waitUntilStopped, which polls the state. Functions that look at many services share
 * forEachService, and dependencyMap builds on it the graph that stopWithDependents walks. Nothing
 * is cached between calls, so states are read anew each time.
 */
#include "ZrServiceUtilities.h"

#include "ZrLogger.h"
#include "ZrOS.h"
#include "ZrServiceManager.h"
#include "ZrTcpTable.h"
#include "ZrWindowsError.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QThread>
#include <QtEndian>

#include <stdexcept>

static const ZrLogger s_logger = ZrLogger::create("ZrUtilities", __FILE__);

namespace {

using ZrServiceManager::Handle;
using ZrServiceUtilities::detail::ZrScopedServiceHandle;

constexpr uint32_t kManagerAllAccess = ZrServiceManager::ManagerAllAccess;
constexpr uint32_t kStartAndQuery = ZrServiceManager::Start | ZrServiceManager::QueryStatus;
constexpr uint32_t kStopAndQuery = ZrServiceManager::Stop | ZrServiceManager::QueryStatus;
// Pause between two state readings in waitUntilStopped. A wait can run over its limit by about
// this much, because time is checked once per reading.
constexpr int kPollMs = 100;
// What a stop may take at most: SIGKILL ends a service that ignores SIGTERM after the
// platform's delay; the rest is room for the process to be reaped.
constexpr qint64 kStopWaitLimitMs = ZrServiceManager::stopKillDelayMs + 5000;

QString errorText(uint32_t code)
{
    return ZrLogger::formatError(code);
}

// Gives the caller an owning handle, empty on failure. The code is stored on success as well as on
// failure, so callers that pass it can report why the handle is empty.
ZrScopedServiceHandle openService(const ZrScopedServiceHandle &manager, const QString &name, uint32_t access,
                                  uint32_t *code = nullptr)
{
    Handle service = 0;
    const uint32_t result = ZrServiceManager::openService(manager.get(), name, access, &service);
    if (code)
        *code = result;
    return ZrScopedServiceHandle(result == ZrWindowsError::Success ? service : 0);
}

// Waits until a service asked to stop has stopped; false when it did not in time or its state
// could not be read. A negative time-out waits as long as a stop may take.
bool waitUntilStopped(const ZrScopedServiceHandle &service, const QString &name, const char *function,
                      qint64 timeoutMs, ZrServiceManager::ZrServiceStatus status,
                      const std::function<void(ZrServiceUtilities::ZrServiceStatus)> &progress = {})
{
    // Waiting without limit would hang the caller on a service that never ends.
    const qint64 timeout = timeoutMs < 0 ? kStopWaitLimitMs : timeoutMs;
    QElapsedTimer elapsed;
    elapsed.start();
    bool expired = false;
    // Starts from the state the stop request returned, so that this state still decides if the
    // very first query fails.
    uint32_t state = status.currentState;
    uint32_t readCode = ZrServiceManager::queryStatus(service.get(), &status);
    while (readCode == ZrWindowsError::Success) {
        state = status.currentState;
        // Reported before the state is judged, so the callback also sees the final state, for
        // example StopPending, StopPending, Stopped.
        if (progress)
            progress(ZrServiceUtilities::ZrServiceStatus(state));
        // StopPending is the one state worth waiting on. Stopped ends the loop as success; another
        // state, such as Running, ends it as a failed stop without using up the time-out.
        if (state != ZrServiceManager::StopPending)
            break;
        // Checked after the state was read, so a stop completed during the last pause still
        // counts. With a limit of 250 ms the readings come at about 0, 100, 200 and 300 ms, and
        // the last one gives up.
        if (elapsed.elapsed() > timeout) {
            expired = true;
            break;
        }
        QThread::msleep(kPollMs);
        readCode = ZrServiceManager::queryStatus(service.get(), &status);
    }
    if (state == ZrServiceManager::Stopped)
        return true;
    if (expired)
        ZR_LOG(s_logger, ZrLogger::Warning, function, "Service did not stop in time, ServiceName: %1, Timeout: %2", name,
               timeout);
    else
        ZR_LOG(s_logger, ZrLogger::Warning, function, "Failed to stop service, ServiceName: %1, Error: %2", name,
               errorText(ZrWindowsError::getLastError()));
    return false;
}

// The dependency text in the system's form: each name ended by a null, the whole by one more.
QString dependencyText(const QStringList &dependencies, int trailingNulls)
{
    if (dependencies.isEmpty())
        return {};
    // The join puts a null between names only, so the trailing nulls must end the last name as
    // well as the whole list: a and b with two of them become a, null, b, null, null.
    return dependencies.join(QChar(0)) + QString(trailingNulls, QChar(0));
}

// Calls visit for each driver and service, running or not, until it returns false. An empty
// manager handle or a failed enumeration visits nothing and logs nothing here, so callers end up
// with an empty result.
template <typename Visit>
void forEachService(const ZrScopedServiceHandle &manager, Visit visit)
{
    if (!manager)
        return;
    QVector<ZrServiceManager::ZrServiceEntry> services;
    if (ZrServiceManager::enumerateServices(manager.get(), ZrServiceManager::Win32 | ZrServiceManager::Driver,
                                            ZrServiceManager::StateAll, &services)
        != ZrWindowsError::Success)
        return;
    for (const ZrServiceManager::ZrServiceEntry &service : services) {
        if (!visit(service))
            return;
    }
}

// Asks every service for its dependents and records each relation in both directions. If B depends
// on A, the query on A puts B into A's dependents and A into B's dependencies.
std::unordered_map<QString, ZrServiceUtilities::ZrServiceDependencies>
dependencyMap(const ZrScopedServiceHandle &manager)
{
    std::unordered_map<QString, ZrServiceUtilities::ZrServiceDependencies> map;
    forEachService(manager, [&](const ZrServiceManager::ZrServiceEntry &entry) {
        const ZrScopedServiceHandle service = openService(manager, entry.serviceName, ZrServiceManager::EnumerateDependents);
        // A service that cannot be opened or queried is passed over and the walk goes on. It then
        // has an entry only if another service names it as a dependent.
        if (!service)
            return true;
        QVector<ZrServiceManager::ZrServiceEntry> dependents;
        if (ZrServiceManager::enumerateDependents(service.get(), ZrServiceManager::StateAll, &dependents)
            != ZrWindowsError::Success)
            return true;
        // Creates the entry even when there are no dependents, so that stopWithDependents finds
        // the service. The reference stays valid while the loop below adds other keys, because
        // unordered_map does not move its elements when it rehashes.
        ZrServiceUtilities::ZrServiceDependencies &own = map[entry.serviceName];
        own.dependents.reserve(size_t(dependents.size()));
        for (const ZrServiceManager::ZrServiceEntry &dependent : dependents) {
            own.dependents.insert(dependent.serviceName);
            map[dependent.serviceName].dependencies.insert(entry.serviceName);
        }
        return true;
    });
    return map;
}

std::optional<ZrServiceUtilities::ZrServiceStatus> statusOf(const ZrScopedServiceHandle &manager, const QString &name)
{
    const ZrScopedServiceHandle service = openService(manager, name, kStartAndQuery);
    if (!service)
        return std::nullopt;
    ZrServiceManager::ZrServiceStatus status;
    // Values outside 1 to 7 count as unreadable, so a state of 0 or 8 gives no status instead of
    // an invalid enum value.
    if (ZrServiceManager::queryStatus(service.get(), &status) != ZrWindowsError::Success || status.currentState < 1
        || status.currentState > 7)
        return std::nullopt;
    return ZrServiceUtilities::ZrServiceStatus(status.currentState);
}

// Walks the graph depth first, so a service is asked to stop after those that depend on it. If C
// depends on B and B on A, a call for A appends C, B, A to stopped.
void stopWithDependents(const ZrScopedServiceHandle &manager,
                        const std::unordered_map<QString, ZrServiceUtilities::ZrServiceDependencies> &map,
                        const QString &name, qint64 timeoutMs, QStringList &stopped)
{
    const auto it = map.find(name);
    // Can happen only for a name the caller gave, since dependencyMap creates an entry for each
    // dependent it records. The exception leaves stopServicesAndDependencies too: services stopped
    // before it stay stopped, but their list is lost.
    if (it == map.end())
        throw std::out_of_range("invalid unordered_map<K, T> key");
    for (const QString &dependent : it->second.dependents) {
        // Read at this moment and not taken from the map. If D depends on both B and C, it is
        // stopped on the way through B and found Stopped on the way through C. A dependent without
        // a readable status is skipped.
        const auto status = statusOf(manager, dependent);
        if (status && *status != ZrServiceUtilities::Stopped)
            stopWithDependents(manager, map, dependent, timeoutMs, stopped);
    }
    // Tried even if a dependent failed to stop. An inactive service counts as stopped for
    // stopService, so a name given by the caller is listed even if it was not running.
    if (ZrServiceUtilities::stopService(name, timeoutMs, {}))
        stopped.append(name);
}

// Tells whether a row listens on one of the given IPv4 addresses. A socket bound to the zero
// address accepts on all of them and matches, and an empty list means no restriction.
bool isLocalListener(const ZrTcpTable::ZrTcpRow &row, const QList<quint32> &networkOrderAddresses)
{
    if (!row.ipv6)
        return row.localAddress == 0 || networkOrderAddresses.isEmpty() || networkOrderAddresses.contains(row.localAddress);
    const QByteArray &address = row.localAddress6;
    if (address == QByteArray(16, '\0') || networkOrderAddresses.isEmpty())
        return true;
    // An IPv4 address mapped into IPv6 (::ffff:a.b.c.d) listens on that IPv4 address.
    if (address.startsWith(QByteArray(10, '\0') + QByteArray(2, '\xff'))) {
        quint32 v4 = 0;
        // The last four of the 16 bytes are copied without swapping. They already lie in network
        // order, which is the order of the values in the list.
        memcpy(&v4, address.constData() + 12, 4);
        return networkOrderAddresses.contains(v4);
    }
    // Other IPv6 addresses cannot match a list that holds only IPv4 addresses.
    return false;
}

} // namespace

ZrScopedServiceHandle::~ZrScopedServiceHandle()
{
    if (m_handle)
        ZrServiceManager::closeHandle(m_handle);
}

ZrScopedServiceHandle &ZrScopedServiceHandle::operator=(ZrScopedServiceHandle &&other) noexcept
{
    // Without this test a move onto itself would close the handle and then go on holding it.
    if (this != &other) {
        if (m_handle)
            ZrServiceManager::closeHandle(m_handle);
        m_handle = other.release();
    }
    return *this;
}

ZrScopedServiceHandle ZrServiceUtilities::detail::getSCManager(uint32_t access)
{
    Handle manager = 0;
    // The connect right is added to whatever the caller asks for. A failure is logged here and
    // returns an empty handle.
    const uint32_t code = ZrServiceManager::openManager(access | ZrServiceManager::ManagerConnect, &manager);
    if (code != ZrWindowsError::Success) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrServiceUtilities::detail::getSCManager", "OpenSCManager failed, Error: %1",
               errorText(code));
        return ZrScopedServiceHandle();
    }
    return ZrScopedServiceHandle(manager);
}

bool ZrServiceUtilities::installService(const QString &name, const QString &displayName, ZrServiceStartType startType,
                                        const QStringList &dependencies, const QString &account,
                                        const QString &password, const QString &binaryPath, const QString &description)
{
    const ZrScopedServiceHandle manager = detail::getSCManager(kManagerAllAccess);
    if (!manager)
        return false;
    // The platform layer takes no password: it never stores one, and services run as a local
    // user that needs none.
    Q_UNUSED(password);
    ZrServiceManager::ZrServiceConfig config;
    config.serviceType = ZrServiceManager::Win32OwnProcess;
    config.startType = uint32_t(startType);
    config.errorControl = 1;
    config.binaryPathName = binaryPath;
    config.dependencies = dependencies;
    // An empty account is passed on as a null string, so both forms of "no account" look the same
    // to the platform layer.
    config.serviceStartName = account.isEmpty() ? QString() : account;
    config.displayName = displayName;
    Handle created = 0;
    const uint32_t code = ZrServiceManager::createService(manager.get(), name, config, ZrServiceManager::ServiceAllAccess, &created);
    if (code != ZrWindowsError::Success) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrServiceUtilities::installService",
               "CreateService failed, ServiceName: %1, DisplayName: %2, StartType: 0x%3, PathToBinary: %4, "
               "Dependencies: %5, Account: %6, Error: %7",
               name, displayName, QStringLiteral("%1").arg(uint32_t(startType), 8, 16, QLatin1Char('0')), binaryPath,
               ZrLogger::escapeNonPrintable(dependencyText(dependencies, 2)), account, errorText(code));
        return false;
    }
    // Takes ownership at once, so the new handle is closed whatever happens to the description.
    const ZrScopedServiceHandle service(created);
    // A null description leaves the service without one being set, while an empty but non-null
    // string is written. A failure is only logged, because the service already exists and the
    // installation counts as done.
    if (!description.isNull()) {
        const uint32_t described = ZrServiceManager::changeDescription(service.get(), description);
        if (described != ZrWindowsError::Success)
            ZR_LOG(s_logger, ZrLogger::Warning, "ZrServiceUtilities::installService",
                   "ChangeServiceConfig2W failed to change description of service '%1' error: '%2'", name,
                   errorText(described));
    }
    return true;
}

// Takes the binary path from ZrOS::ZrGetModuleFileName. The last string is the description here,
// while the longer overload expects the path in that position, so take care when adding or
// dropping an argument.
bool ZrServiceUtilities::installService(const QString &name, const QString &displayName, ZrServiceStartType startType,
                                        const QStringList &dependencies, const QString &account,
                                        const QString &password, const QString &description)
{
    QString path;
    ZrOS::ZrGetModuleFileName(path);
    return installService(name, displayName, startType, dependencies, account, password, path, description);
}

bool ZrServiceUtilities::uninstallService(const QString &name)
{
    const char *function = "ZrServiceUtilities::uninstallService";
    const ZrScopedServiceHandle manager = detail::getSCManager(kManagerAllAccess);
    if (!manager) {
        ZR_LOG(s_logger, ZrLogger::Warning, function, "OpenSCManager failed, Error: %1",
               errorText(ZrWindowsError::getLastError()));
        return false;
    }
    uint32_t code = 0;
    // One handle serves the whole removal, so the rights to stop, query and delete are requested
    // together. If one of them is refused, nothing has been changed yet.
    const ZrScopedServiceHandle service =
        openService(manager, name, ZrServiceManager::Delete | kStopAndQuery, &code);
    if (!service) {
        ZR_LOG(s_logger, ZrLogger::Warning, function, "OpenService failed, ServiceName: %1, Error: %2", name, errorText(code));
        return false;
    }
    ZrServiceManager::ZrServiceStatus status;
    code = ZrServiceManager::controlService(service.get(), ZrServiceManager::ControlStop, &status);
    // A service that is not running is fine, as there is nothing to stop. With any other error the
    // function returns before the deletion and the service stays installed.
    if (code != ZrWindowsError::Success && code != ZrWindowsError::ServiceNotActive) {
        ZR_LOG(s_logger, ZrLogger::Warning, function, "Failed to stop service, ServiceName: %1, Error: %2", name, errorText(code));
        return false;
    }
    // The process ends before its entry goes: a server still shutting down would otherwise hold
    // its port and files while the next one, or a new service of the same program, starts.
    if (code == ZrWindowsError::Success)
        waitUntilStopped(service, name, function, -1, status);
    // Reached whatever the wait returned: a service that did not stop in time has been logged and
    // its entry is still deleted.
    code = ZrServiceManager::deleteService(service.get());
    if (code != ZrWindowsError::Success) {
        ZR_LOG(s_logger, ZrLogger::Warning, function, "Failed to uninstall service, ServiceName: %1, Error: %2", name,
               errorText(code));
        return false;
    }
    return true;
}

bool ZrServiceUtilities::startService(const QString &name)
{
    const ZrScopedServiceHandle manager = detail::getSCManager(kManagerAllAccess);
    if (!manager)
        return false;
    const ZrScopedServiceHandle service = openService(manager, name, kStartAndQuery);
    if (!service)
        return false;
    const uint32_t code = ZrServiceManager::startService(service.get());
    // A service that already runs counts as started. The state is not read afterwards, so true
    // means that the start call succeeded, not that the service has reached Running.
    return code == ZrWindowsError::Success || code == ZrWindowsError::ServiceAlreadyRunning;
}

// The retries value is the total number of attempts: 3 with a delay of 500 means at most three
// starts and two pauses, 1000 ms of sleep. Zero or less returns false without trying.
bool ZrServiceUtilities::startServiceWithRetries(const QString &name, int retries, int delayMs)
{
    for (int attempt = 1; attempt <= retries; ++attempt) {
        if (startService(name))
            return true;
        // No pause after the last attempt. A negative delay is raised to 0, because converted to
        // unsigned it would become an enormous sleep.
        if (attempt < retries)
            QThread::msleep(static_cast<unsigned long>(qMax(delayMs, 0)));
    }
    return false;
}

bool ZrServiceUtilities::stopService(const QString &name, qint64 timeoutMs, std::function<void(ZrServiceStatus)> progress)
{
    const char *function = "ZrServiceUtilities::stopService";
    const ZrScopedServiceHandle manager = detail::getSCManager(kManagerAllAccess);
    uint32_t code = 0;
    const ZrScopedServiceHandle service = openService(manager, name, kStopAndQuery, &code);
    if (!service) {
        ZR_LOG(s_logger, ZrLogger::Warning, function, "OpenService failed, ServiceName: %1, Error: %2", name, errorText(code));
        return false;
    }
    ZrServiceManager::ZrServiceStatus status;
    code = ZrServiceManager::controlService(service.get(), ZrServiceManager::ControlStop, &status);
    // Nothing to wait for, so the progress callback is not called in this case.
    if (code == ZrWindowsError::ServiceNotActive)
        return true;
    if (code != ZrWindowsError::Success) {
        ZR_LOG(s_logger, ZrLogger::Warning, function, "Failed to stop service, ServiceName: %1, Error: %2", name, errorText(code));
        return false;
    }

    return waitUntilStopped(service, name, function, timeoutMs, status, progress);
}

// Counts attempts like startServiceWithRetries. Each one may wait up to kStopWaitLimitMs because
// of the -1, so the total can reach retries times that limit plus the pauses between them.
bool ZrServiceUtilities::stopServiceWithRetries(const QString &name, int retries, int delayMs)
{
    for (int attempt = 1; attempt <= retries; ++attempt) {
        if (stopService(name, -1, {}))
            return true;
        if (attempt < retries)
            QThread::msleep(static_cast<unsigned long>(qMax(delayMs, 0)));
    }
    return false;
}

// An empty result covers a manager or service that cannot be opened as well as a state that cannot
// be read; the reason is not passed on.
std::optional<ZrServiceUtilities::ZrServiceStatus> ZrServiceUtilities::getServiceStatus(const QString &name)
{
    const ZrScopedServiceHandle manager = detail::getSCManager(kManagerAllAccess);
    if (!manager)
        return std::nullopt;
    return statusOf(manager, name);
}

std::optional<ZrServiceUtilities::ZrServiceStartType> ZrServiceUtilities::getServiceStartType(const QString &name)
{
    const ZrScopedServiceHandle manager = detail::getSCManager(kManagerAllAccess);
    const ZrScopedServiceHandle service = openService(manager, name, ZrServiceManager::QueryConfig);
    ZrServiceManager::ZrServiceConfig config;
    // The order matters: the configuration is queried only through a handle that was really
    // opened.
    if (!service || ZrServiceManager::queryConfig(service.get(), &config) != ZrWindowsError::Success)
        return std::nullopt;
    return ZrServiceStartType(config.startType);
}

ZrExpected<ZrServiceUtilities::ZrServiceConfig> ZrServiceUtilities::getServiceConfig(const QString &name)
{
    const ZrScopedServiceHandle manager = detail::getSCManager(kManagerAllAccess);
    uint32_t code = 0;
    const ZrScopedServiceHandle service = openService(manager, name, ZrServiceManager::QueryConfig, &code);
    // Failures are handed to the caller as error codes and not logged here, unlike in the
    // functions that return bool.
    if (!service)
        return ZrWindowsError::makeErrorCode(code);
    ZrServiceManager::ZrServiceConfig stored;
    code = ZrServiceManager::queryConfig(service.get(), &stored);
    if (code != ZrWindowsError::Success)
        return ZrWindowsError::makeErrorCode(code);
    ZrServiceConfig config;
    config.serviceType = stored.serviceType;
    config.startType = int32_t(stored.startType);
    config.errorControl = stored.errorControl;
    config.binaryPathName = stored.binaryPathName;
    config.loadOrderGroup = stored.loadOrderGroup;
    config.tagId = stored.tagId;
    config.dependencies = stored.dependencies;
    config.serviceStartName = stored.serviceStartName;
    config.displayName = stored.displayName;
    return config;
}

std::error_code ZrServiceUtilities::changeServiceConfig(const QString &name, const ZrServiceConfig &config)
{
    const ZrScopedServiceHandle manager = detail::getSCManager(kManagerAllAccess);
    uint32_t code = 0;
    const ZrScopedServiceHandle service = openService(manager, name, ZrServiceManager::ServiceAllAccess, &code);
    if (!service)
        return ZrWindowsError::makeErrorCode(code);
    // Hands over a complete configuration with no mark for unchanged fields. To change one
    // setting, start from the result of getServiceConfig and alter that field. The tagId read
    // there is not passed on here.
    ZrServiceManager::ZrServiceConfig stored;
    stored.serviceType = config.serviceType;
    stored.startType = uint32_t(config.startType);
    stored.errorControl = config.errorControl;
    stored.binaryPathName = config.binaryPathName;
    stored.loadOrderGroup = config.loadOrderGroup;
    stored.dependencies = config.dependencies;
    stored.serviceStartName = config.serviceStartName;
    stored.displayName = config.displayName;
    return ZrWindowsError::makeErrorCode(ZrServiceManager::changeConfig(service.get(), stored));
}

QStringList ZrServiceUtilities::getServiceNames()
{
    QStringList names;
    const ZrScopedServiceHandle manager = detail::getSCManager(kManagerAllAccess);
    forEachService(manager, [&](const ZrServiceManager::ZrServiceEntry &entry) {
        // The enumeration also yields drivers. The type is a set of bits, so it is tested with a
        // mask that keeps services with a process of their own or a shared one.
        if (entry.status.serviceType & (ZrServiceManager::Win32OwnProcess | ZrServiceManager::Win32ShareProcess))
            names.append(entry.serviceName);
        return true;
    });
    return names;
}

QString ZrServiceUtilities::getServiceName(const QString &binaryPath)
{
    QString result;
    const ZrScopedServiceHandle manager = detail::getSCManager(kManagerAllAccess);
    forEachService(manager, [&](const ZrServiceManager::ZrServiceEntry &entry) {
        const ZrScopedServiceHandle service = openService(manager, entry.serviceName, ZrServiceManager::QueryConfig);
        ZrServiceManager::ZrServiceConfig config;
        if (!service || ZrServiceManager::queryConfig(service.get(), &config) != ZrWindowsError::Success)
            return true;
        // Quotes are dropped and then the whole command line is compared. A stored "/opt/x/srv" in
        // quotes matches /opt/x/srv, but with an argument behind it there is no match. The path
        // passed in is compared as it is, so it must come without quotes.
        QString commandLine = config.binaryPathName;
        commandLine.remove(QLatin1Char('"'));
        if (commandLine.compare(binaryPath, Qt::CaseInsensitive) == 0) {
            result = entry.serviceName;
            // Ends the enumeration, so the first match wins if several services use the same
            // program.
            return false;
        }
        return true;
    });
    return result;
}

QString ZrServiceUtilities::getServiceDisplayName(const QString &name)
{
    const ZrScopedServiceHandle manager = detail::getSCManager(kManagerAllAccess);
    QString displayName;
    const uint32_t code = ZrServiceManager::displayName(manager.get(), name, &displayName);
    if (code != ZrWindowsError::Success) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrServiceUtilities::getServiceDisplayName",
               "Failed to get the service display name, ServiceName: %1, Error: %2", name, errorText(code));
        // A null string tells the caller that the lookup failed.
        return QString();
    }
    return displayName;
}

std::unordered_map<QString, ZrServiceUtilities::ZrServiceDependencies> ZrServiceUtilities::getServiceDependencies()
{
    // The temporary manager handle lives until the whole expression is done, so it stays open
    // while the map is built.
    return dependencyMap(detail::getSCManager(kManagerAllAccess));
}

QStringList ZrServiceUtilities::stopServicesAndDependencies(const QStringList &names, qint64 timeoutMs)
{
    const ZrScopedServiceHandle manager = detail::getSCManager(kManagerAllAccess);
    // Built once before anything is stopped. If the manager could not be opened the map is empty,
    // and the first name then throws std::out_of_range. The time-out applies to each service
    // separately, not to the whole call.
    const auto map = dependencyMap(manager);
    QStringList stopped;
    for (const QString &name : names)
        stopWithDependents(manager, map, name, timeoutMs, stopped);
    return stopped;
}

std::unordered_set<QString> ZrServiceUtilities::getServicesListeningOnPort(quint16 port,
                                                                           const QList<quint32> &localAddresses)
{
    const char *function = "ZrServiceUtilities::getServicesListeningOnPort";
    const ZrScopedServiceHandle manager = detail::getSCManager(kManagerAllAccess);
    const QList<QHostAddress> own = QNetworkInterface::allAddresses();
    for (const quint32 address : localAddresses) {
        // QHostAddress takes the number in host byte order, so callers must pass addresses that
        // way. A single address that is not one of this machine's ends the search with an empty
        // set, which callers cannot tell from "no listener found".
        if (!own.contains(QHostAddress(address))) {
            ZR_LOG(s_logger, ZrLogger::Warning, function, "ip needs to be local, but is: \"%1\"", address);
            return {};
        }
    }
    // One snapshot of the table serves all services, so it is not read again for each of them.
    QVector<ZrTcpTable::ZrTcpRow> rows;
    const uint32_t code = ZrTcpTable::connections(&rows);
    if (code != ZrWindowsError::Success) {
        ZR_LOG(s_logger, ZrLogger::Warning, function, "unexpected error from GetTcpTable2: %1", code);
        return {};
    }
    QList<quint32> networkOrder;
    for (const quint32 address : localAddresses)
        networkOrder.append(qToBigEndian(address));

    std::unordered_set<QString> result;
    forEachService(manager, [&](const ZrServiceManager::ZrServiceEntry &entry) {
        // A service without a process has the id 0 and must not be matched with rows that carry 0
        // as their owner.
        if (entry.status.processId == 0 || entry.status.currentState != ZrServiceManager::Running)
            return true;
        for (const ZrTcpTable::ZrTcpRow &row : rows) {
            // Matching goes by process, so services sharing one are all reported if that process
            // listens on the port. The set keeps a name once even if both an IPv4 and an IPv6 row
            // match.
            if (row.owningProcessId == entry.status.processId && row.state == ZrTcpTable::Listen
                && row.localPort == port && isLocalListener(row, networkOrder))
                result.insert(entry.serviceName);
        }
        return true;
    });
    return result;
}
