#pragma once

#include <QString>
#include <QStringList>

// One existing installation, read from its uninstall entry; a missing value is empty.
struct ZrInstallationInfo
{
    QString displayName;
    QString installLocation; // the program directory
    QString workstationLocalPath;
    QString appDataPath;
    QString databasePath;
    QString serverShare; // set only for a workstation installation
    QString displayVersion; // major.minor
    QString firebirdPath;
    QString firebirdInstanceName;
    // BackendAgentName, BackendDemoAgentName, FindServerDemoName, FindServerName, MailAgentName
    // and TextControlServerName of the entry's "Services" key, empty ones included.
    QStringList serviceNames;
};
