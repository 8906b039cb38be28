#pragma once

#include "ZrCoreExport.h"

#include <QString>

// The values of a workstation configuration file ("Workstation.ini"), as text. Nothing is
// converted or checked: callers split and interpret what they take.
class ZRCORE_EXPORT ZrCorvellaConfigFile
{
public:
    ZrCorvellaConfigFile();
    ZrCorvellaConfigFile(const ZrCorvellaConfigFile &other);
    ZrCorvellaConfigFile &operator=(const ZrCorvellaConfigFile &other);
    ~ZrCorvellaConfigFile();

    // Reads the file, or "Workstation.ini" beside the program when path is empty. False when
    // it cannot be opened, and then nothing changes; otherwise every value is replaced, a
    // missing key by an empty text.
    bool open(const QString &path);

    const QString &mainDbPath() const { return m_mainDbPath; }
    const QString &filesDbPath() const { return m_filesDbPath; }
    const QString &appDataPath() const { return m_appDataPath; }
    const QString &pluginPath() const { return m_pluginPath; }
    const QString &helpPath() const { return m_helpPath; }
    const QString &searchIndexPath() const { return m_searchIndexPath; }
    const QString &templatePath() const { return m_templatePath; }
    const QString &findServerPort() const { return m_findServerPort; }
    const QString &findServerIp() const { return m_findServerIp; }
    const QString &findServerVersion() const { return m_findServerVersion; }
    const QString &findServerDatabase() const { return m_findServerDatabase; }
    const QString &backendServerPort() const { return m_backendServerPort; }
    const QString &backendServerIp() const { return m_backendServerIp; }
    const QString &mobileServerPort() const { return m_backendServerPort; }
    const QString &mobileServerIp() const { return m_backendServerIp; }

private:
    QString m_mainDbPath;
    QString m_filesDbPath;
    QString m_appDataPath;
    QString m_pluginPath;
    QString m_helpPath;
    QString m_searchIndexPath;
    QString m_templatePath;
    QString m_findServerPort;
    QString m_findServerIp;
    QString m_findServerVersion;
    QString m_findServerDatabase;
    QString m_backendServerPort;
    QString m_backendServerIp;
};
