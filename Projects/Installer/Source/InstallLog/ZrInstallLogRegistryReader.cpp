/*
 * Rebuilds an install log from the values of an uninstall entry below HKEY_LOCAL_MACHINE. The
 * caller sets the setup type on the log beforehand, since it decides whether the workstation
 * values or the server values are read. Each key is first probed with a plain open, and only then
 * are values taken from it and passed to the log's setters. The links and registry keys come last
 * and are read for both kinds of installation.
 */
#include "ZrInstallLogRegistryReader.h"

#include "ZrInstallLog.h"
#include "ZrRegistry.h"
#include "ZrRegistryStore.h"

namespace {

// Has to be the same path as in the registry writer, or its entries are not found. The trailing
// backslash lets the key name be appended directly.
const QString kUninstallPath = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\");

// Asked before reading: reading through ZrRegistry would create a missing key.
bool canOpen(const QString &keyPath)
{
    ZrRegistryStore::Key key = 0;
    if (ZrRegistryStore::openKey(ZrRegistryStore::LocalMachine, keyPath, 0, ZrRegistryStore::KeyRead, &key) != 0)
        return false;
    ZrRegistryStore::closeKey(key);
    return true;
}

} // namespace

bool ZrInstallLogRegistryReader::read(const QString &keyName, ZrInstallLog &log)
{
    // Saved before the clearing, because the log keeps its setup type among the values that
    // clearInstallLog() empties.
    const ZrSetupType setupType = log.setupType();
    log.clearInstallLog();
    log.setSetupType(setupType);

    const QString keyPath = kUninstallPath + keyName;
    // Set before the entry is probed, so a failed read still leaves the log with this path and its
    // setup type, but with no other values, links or keys.
    log.setUninstallRegistryKey(ZrRegistry::keyRootToString(ZrIRegistry::HKEY_LOCAL_MACHINE) + QLatin1Char('\\') +
                                keyPath);
    if (!canOpen(keyPath))
        return false;

    ZrRegistry uninstall(ZrIRegistry::HKEY_LOCAL_MACHINE, keyPath, ZrIRegistry::KEY_READ);
    const auto text = [&uninstall](const char *name) { return uninstall.readString(QLatin1String(name)); };
    log.setApplicationName(text("DisplayName"));
    log.setVersion(text("DisplayVersion"));
    log.setCompany(text("RegCompany"));
    log.setSuffix(text("Suffix"));
    log.setProgramPath(text("InstallLocation"));

    // Compares the enumeration's numbers, so the order of ZrSetupType matters: 0 to 3 read the
    // server values, 4 and above the workstation ones. A log without a setup type has
    // stUnknownType, 7, and takes this branch.
    if (setupType >= stWorkstationsInstall) {
        log.setServerShare(text("ServerShare"));
        log.setWorkstationLocalPath(text("WorkstationLocalPath"));
    } else {
        log.setAppDataPath(text("AppDataPath"));
        log.setDatabasePath(text("DatabasePath"));
        log.setFirebirdPath(text("FirebirdPath"));
        log.setFirebirdInstanceName(text("FirebirdInstanceName"));

        const QString servicesPath = keyPath + QStringLiteral("\\Services");
        // The subkey can be missing although the entry exists, so it is probed separately; without
        // it the lambda below gives empty names and reads nothing.
        const bool hasServices = canOpen(servicesPath);
        ZrRegistry uninstallServices(ZrIRegistry::HKEY_LOCAL_MACHINE, servicesPath, ZrIRegistry::KEY_READ);
        const auto service = [&](const char *name) {
            return hasServices ? uninstallServices.readString(QLatin1String(name)) : QString();
        };
        log.setMailAgentName(service("MailAgentName"));
        log.setMobileAgentName(service("MobileAgentName"));
        log.setBackendAgentName(service("BackendAgentName"));
        log.setBackendDemoAgentName(service("BackendDemoAgentName"));
        log.setBackendTestAgentName(service("BackendTestAgentName"));
        log.setFindServerName(service("FindServerName"));
        log.setFindServerDemoName(service("FindServerDemoName"));
        log.setFindServerTestName(service("FindServerTestName"));
        log.setTextControlServerName(service("TextControlServerName"));

        log.setProgramShare(text("ProgramShare"));
        log.setAppDataShare(text("AppDataShare"));
        const QString demoserverInstalled = text("DemoserverInstalled");
        // A missing value leaves the flag unset, which demoserverInstalled() reports as false.
        if (!demoserverInstalled.isEmpty())
            log.setDemoserverInstalled(demoserverInstalled.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
    }

    // The entry holds only the paths of the links, so their targets come back empty.
    for (const QString &link : uninstall.readStringMultiRow(QStringLiteral("FileLinks")))
        log.addLink(link, QString());
    // Includes the path of the entry itself when the registry writer wrote the list, since it puts
    // that path first.
    for (const QString &key : uninstall.readStringMultiRow(QStringLiteral("RegKeys")))
        log.addRegistryKey(key);
    return true;
}
