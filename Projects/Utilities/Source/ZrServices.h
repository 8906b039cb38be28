#pragma once

#include "ZrUtilitiesExport.h"

#include "ZrServiceUtilities.h"

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <unordered_map>

namespace ZrServiceUtilities {

class ZrService;

// Hands out one watcher per service name, over a snapshot of the dependency map taken when
// the registry is made.
class ZRUTILITIES_EXPORT ZrServices : public QObject
{
    Q_OBJECT
public:
    // Throws std::runtime_error when the service manager cannot be opened.
    explicit ZrServices(QObject *parent = nullptr);
    ~ZrServices() override;

    // Throws std::runtime_error when a new watcher cannot open its service.
    ZrService &getService(const QString &name);
    QStringList getServiceNames() const;

private:
    friend class ZrService;

    std::unordered_map<QString, ZrServiceDependencies> m_dependencies;
    std::uintptr_t m_manager = 0;
    std::unordered_map<QString, ZrService *> m_services; // children, not owned here
};

// Watches one service: polls its state every 2000 ms and announces each change.
class ZRUTILITIES_EXPORT ZrService : public QObject
{
    Q_OBJECT
public:
    ~ZrService() override;

    const QString &getName() const;
    // Throws std::out_of_range when the registry's snapshot has no entry for the service.
    const ZrServiceDependencies &getDependencies() const;
    ZrServiceStatus getStatus() const;

signals:
    void statusChanged(ZrServiceUtilities::ZrServiceStatus) const;
    void stopped() const;
    void start_pending() const;
    void stop_pending() const;
    void running() const;
    void continue_pending() const;
    void pause_pending() const;
    void paused() const;

public slots:
    void start();
    void stop();

private:
    friend class ZrServices;
    ZrService(ZrServices &registry, const QString &name);

    void checkStatus() const;
    void updateStatus(ZrServiceStatus status) const;

    ZrServices &m_registry;
    QString m_name;
    std::uintptr_t m_service = 0;
    mutable std::optional<ZrServiceStatus> m_status;
};

} // namespace ZrServiceUtilities

Q_DECLARE_METATYPE(ZrServiceUtilities::ZrServiceStatus)
