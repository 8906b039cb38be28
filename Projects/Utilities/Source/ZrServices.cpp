/*
 * Watches services by polling and turns each change of state it sees into Qt signals. The registry
 * opens one service manager connection and creates a watcher when its name is first asked for; the
 * watcher opens its own service handle through that connection. The timer, the first getStatus
 * call and stop all lead to updateStatus, which compares the new state with the cached one and
 * emits. Polling needs a running event loop in the watcher's thread.
 */
#include "ZrServices.h"

#include "ZrLogger.h"
#include "ZrServiceManager.h"
#include "ZrWindowsError.h"

#include <QTimer>

#include <stdexcept>

static const ZrLogger s_logger = ZrLogger::create("ZrUtilities", __FILE__);

namespace ZrServiceUtilities {

ZrServices::ZrServices(QObject *parent)
    : QObject(parent)
    , m_dependencies(getServiceDependencies())
{
    // The name must match the qualified one in the signal's declaration, or queued connections to
    // statusChanged cannot carry the argument.
    qRegisterMetaType<ZrServiceStatus>("ZrServiceUtilities::ZrServiceStatus");
    const uint32_t code = ZrServiceManager::openManager(ZrServiceManager::ManagerConnect, &m_manager);
    if (code != ZrWindowsError::Success) {
        m_manager = 0;
        const QString message = QStringLiteral("OpenSCManager failed, Error: %1").arg(ZrLogger::formatError(code));
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrServiceUtilities::ZrServices::ZrServices", message);
        throw std::runtime_error(message.toLocal8Bit().toStdString());
    }
}

// The watchers are children, deleted by the QObject base after this body and after the members are
// gone, so a watcher's destructor must not use the registry.
ZrServices::~ZrServices()
{
    if (m_manager)
        ZrServiceManager::closeHandle(m_manager);
}

ZrService &ZrServices::getService(const QString &name)
{
    // A reference to the map's slot, so the assignment below stores the watcher. When the
    // constructor throws, the slot stays null and the next call tries again.
    ZrService *&watcher = m_services[name];
    if (!watcher)
        watcher = new ZrService(*this, name);
    return *watcher;
}

QStringList ZrServices::getServiceNames() const
{
    QStringList names;
    for (const auto &entry : m_dependencies)
        names.append(entry.first);
    return names;
}

ZrService::ZrService(ZrServices &registry, const QString &name)
    : QObject(&registry)
    , m_registry(registry)
    , m_name(name)
{
    const uint32_t code =
        ZrServiceManager::openService(registry.m_manager, name, ZrServiceManager::ServiceAllAccess, &m_service);
    if (code != ZrWindowsError::Success) {
        m_service = 0;
        const QString message = QStringLiteral("OpenService failed, Error: %1").arg(ZrLogger::formatError(code));
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrServiceUtilities::ZrService::ZrService", message);
        throw std::runtime_error(message.toLocal8Bit().toStdString());
    }
    auto *timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &ZrService::checkStatus);
    timer->setTimerType(Qt::VeryCoarseTimer);
    timer->setInterval(2000);
    timer->start();
}

ZrService::~ZrService()
{
    if (m_service)
        ZrServiceManager::closeHandle(m_service);
}

const QString &ZrService::getName() const
{
    return m_name;
}

const ZrServiceDependencies &ZrService::getDependencies() const
{
    const auto it = m_registry.m_dependencies.find(m_name);
    if (it == m_registry.m_dependencies.end())
        throw std::out_of_range("invalid unordered_map<K, T> key");
    return it->second;
}

// Queries the service only while no state is cached; later calls return the last state seen, which
// may lag behind the service. The first call can therefore emit signals. A result of 0, which is
// no enumerator, means that no query has succeeded yet.
ZrServiceStatus ZrService::getStatus() const
{
    if (!m_status)
        checkStatus();
    return m_status.value_or(ZrServiceStatus(0));
}

// The new state is not read here; a later poll announces it.
void ZrService::start()
{
    const uint32_t code = ZrServiceManager::startService(m_service);
    if (code != ZrWindowsError::Success)
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrServiceUtilities::ZrService::start", "StartServiceW failed, Error: %1",
               ZrLogger::formatError(code));
}

void ZrService::stop()
{
    ZrServiceManager::ZrServiceStatus status;
    const uint32_t code = ZrServiceManager::controlService(m_service, ZrServiceManager::ControlStop, &status);
    if (code != ZrWindowsError::Success)
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrServiceUtilities::ZrService::stop", "ControlService failed, Error: %1",
               ZrLogger::formatError(code));
    // A failed request that brought no state back leaves the known state as it is.
    if (status.currentState != 0)
        updateStatus(ZrServiceStatus(status.currentState));
}

void ZrService::checkStatus() const
{
    ZrServiceManager::ZrServiceStatus status;
    if (ZrServiceManager::queryStatus(m_service, &status) == ZrWindowsError::Success)
        updateStatus(ZrServiceStatus(status.currentState));
}

void ZrService::updateStatus(ZrServiceStatus status) const
{
    if (m_status && *m_status == status)
        return;
    // Stored before the signals go out, so a slot that calls getStatus sees the new state and a
    // nested update compares against it.
    m_status = status;
    emit statusChanged(status);
    switch (status) {
    case Stopped: emit stopped(); break;
    case StartPending: emit start_pending(); break;
    case StopPending: emit stop_pending(); break;
    case Running: emit running(); break;
    case ContinuePending: emit continue_pending(); break;
    case PausePending: emit pause_pending(); break;
    case Paused: emit paused(); break;
    }
}

} // namespace ZrServiceUtilities
