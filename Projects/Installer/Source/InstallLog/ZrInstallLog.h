#pragma once

#include "CorvellaInstallerLibExport.h"

#include "ZrIRegistry.h"
#include "ZrSetupType.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

// The install log of one installation: named texts, the links (shortcuts) it created and the
// registry keys it created. A plain container; it is kept as the installation's uninstall entry.
class CORVELLAINSTALLERLIB_EXPORT ZrInstallLog : public QObject
{
    Q_OBJECT

public:
    struct Link
    {
        QString path;
        QString target;
    };

    explicit ZrInstallLog(const QString &creationText, QObject *parent = nullptr);
    ~ZrInstallLog() override;

    QString applicationName() const;
    void setApplicationName(const QString &name);
    QString version() const;
    void setVersion(const QString &version);
    QString company() const;
    void setCompany(const QString &company);
    QString suffix() const;
    void setSuffix(const QString &suffix);
    QString programPath() const;
    void setProgramPath(const QString &path);
    QString appDataPath() const;
    void setAppDataPath(const QString &path);
    QString databasePath() const;
    void setDatabasePath(const QString &path);
    QString firebirdPath() const;
    void setFirebirdPath(const QString &path);
    QString firebirdInstanceName() const;
    void setFirebirdInstanceName(const QString &name);
    QString programShare() const;
    void setProgramShare(const QString &share);
    QString appDataShare() const;
    void setAppDataShare(const QString &share);
    QString serverShare() const;
    void setServerShare(const QString &share);
    QString workstationLocalPath() const;
    void setWorkstationLocalPath(const QString &path);
    QString mailAgentName() const;
    void setMailAgentName(const QString &name);
    QString mobileAgentName() const;
    void setMobileAgentName(const QString &name);
    QString backendAgentName() const;
    void setBackendAgentName(const QString &name);
    QString backendTestAgentName() const;
    void setBackendTestAgentName(const QString &name);
    QString backendDemoAgentName() const;
    void setBackendDemoAgentName(const QString &name);
    QString findServerName() const;
    void setFindServerName(const QString &name);
    QString findServerTestName() const;
    void setFindServerTestName(const QString &name);
    QString findServerDemoName() const;
    void setFindServerDemoName(const QString &name);
    QString textControlServerName() const;
    void setTextControlServerName(const QString &name);

    // "true" in any letter case.
    bool demoserverInstalled() const;
    void setDemoserverInstalled(bool installed);
    // KiB; -1 when never set or not a number.
    int estimatedSize() const;
    void setEstimatedSize(int kib);
    // stUnknownType when never set or out of range.
    ZrSetupType setupType() const;
    void setSetupType(ZrSetupType setupType);

    // The full path of the uninstall entry the record was read from.
    const QString &uninstallRegistryKey() const;
    void setUninstallRegistryKey(const QString &key);

    // Ignores an empty path and a path already listed (the first target stays).
    void addLink(const QString &path, const QString &target);
    QStringList links() const;
    const QList<Link> &linkEntries() const;
    void clearLinks();

    // Full key paths ("HKEY_LOCAL_MACHINE\..."), each once.
    void addRegistryKey(const QString &keyPath);
    void addRegistryKey(ZrIRegistry::WinKeyRoot root, const QString &path);
    const QStringList &registryKeys() const;

    // Empties links, registry keys and values; the uninstall key path stays.
    void clearInstallLog();

private:
    QString value(const QString &key) const;
    void setValue(const QString &key, const QString &text);

    QString m_creationText;
    QString m_uninstallRegistryKey;
    QList<Link> m_links;
    QStringList m_registryKeys;
    QMap<QString, QString> m_values;
};
