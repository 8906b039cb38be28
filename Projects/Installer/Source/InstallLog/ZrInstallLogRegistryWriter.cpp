/*
 * Stores an install log as an uninstall entry that Windows lists among the installed programs and
 * that the registry reader can load again. The values common to all setup types are written first,
 * then the workstation or the server values, and finally the links and registry keys. Each branch
 * also deletes what belongs to the other, so an entry that is written again with another known
 * setup type does not mix both. Results are gathered in one flag without stopping, so a failed
 * step does not prevent the later ones.
 */
#include "ZrInstallLogRegistryWriter.h"

#include "ZrCallTrace.h"
#include "ZrInstallLog.h"
#include "ZrLogger.h"
#include "ZrMaker.h"
#include "ZrRegistry.h"
#include "ZrRegistryStore.h"
#include "ZrWindowsError.h"

#include <QDir>

#include <utility>

static const ZrLogger s_logger = ZrLogger::create("CorvellaInstaller", __FILE__);

namespace {

const char kFunction[] = "ZrInstallLogRegistryWriter::write";
const QString kUninstallPath = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\");

// One registry write, traced at debug level when this file logs it.
template <typename Call, typename Value>
bool tracedWrite(int line, const char *label, Call &&call, const QString &name, const Value &value)
{
    // The traced path also takes the source line and a label for the log; without debug logging
    // the call is made directly and its result returned as it is.
    if (s_logger.canLog(ZrLogger::Debug))
        return ZrCallTrace(s_logger, ZrLogger::Debug, kFunction, line, label, std::forward<Call>(call), name, value);
    return call(name, value);
}

// Deletes a value without creating its key; a value or key that is not there is no failure.
bool removeValue(const QString &keyPath, const QString &name)
{
    ZrRegistryStore::Key key = 0;
    // Goes past ZrRegistry to the plain open, asking only for the right to set values, which is
    // what deleting a value needs.
    const uint32_t opened =
        ZrRegistryStore::openKey(ZrRegistryStore::LocalMachine, keyPath, 0, ZrRegistryStore::SetValue, &key);
    // No key means no value either, which is the state the caller wants.
    if (opened == ZrWindowsError::FileNotFound)
        return true;
    if (opened != ZrWindowsError::Success)
        return false;
    const uint32_t deleted = ZrRegistryStore::deleteValue(key, name);
    // Closed before the result is judged, so that the handle is released on success and on failure
    // alike.
    ZrRegistryStore::closeKey(key);
    return deleted == ZrWindowsError::Success || deleted == ZrWindowsError::FileNotFound;
}

QString makerText(const char *text)
{
    return QString::fromLatin1(text);
}

} // namespace

// A macro, so that __LINE__ gives the place of the write and the method can be passed by name. The
// generic second parameter lets the same lambda form serve texts, numbers and lists. The name must
// be a string literal; the label appears only in the trace.
#define ZR_WRITE(label, registry, method, name, value)                                                   \
    tracedWrite(                                                                                        \
        __LINE__, label, [&registry](const QString &n, const auto &v) { return registry.method(n, v); }, \
        QStringLiteral(name), value)

bool ZrInstallLogRegistryWriter::write(const QString &keyName, const ZrInstallLog &log)
{
    ZR_LOG(s_logger, ZrLogger::Debug, kFunction, QStringLiteral("aPath=\"%1\""), keyName);
    const QString keyPath = kUninstallPath + keyName;
    ZR_LOG(s_logger, ZrLogger::Debug, kFunction, QStringLiteral("strBasePath=\"%1\""), keyPath);
    const QString servicesPath = keyPath + QStringLiteral("\\Services");
    // Starts with the entry's own path, so "RegKeys" lists the entry too and the list is not empty
    // even when the log has no keys.
    QStringList registryKeys{ZrRegistry::keyRootToString(ZrIRegistry::HKEY_LOCAL_MACHINE) + QLatin1Char('\\') +
                             keyPath};

    const ZrSetupType setupType = log.setupType();
    const bool workstation = setupType == stWorkstationsInstall || setupType == stWorkstationUpdate;
    // Combined with &=, which does not short-circuit: the write on the right is made even when ok
    // is already false.
    bool ok = true;
    // A value of the entry that this setup type does not write: it goes, unless the type is unknown.
    const auto drop = [&](const QString &path, const char *name) {
        if (setupType != stUnknownType)
            ok &= removeValue(path, QLatin1String(name));
    };

    ZrRegistry uninstall(ZrIRegistry::HKEY_LOCAL_MACHINE, keyPath, ZrIRegistry::KEY_WRITE);
    // Fetched once because the getter logs each call; it serves the icon, the uninstaller and
    // "InstallLocation".
    const QString programPath = log.programPath();
    ok &= ZR_WRITE("uninstall.writeString", uninstall, writeString, "DisplayName", log.applicationName());
    ok &= ZR_WRITE("uninstall.writeString", uninstall, writeString, "DisplayIcon",
                   programPath + QStringLiteral("/CorvellaRoradi.ico"));
    ok &= ZR_WRITE("uninstall.writeString", uninstall, writeString, "Publisher", makerText(ZrMaker::Name));
    ok &= ZR_WRITE("uninstall.writeString", uninstall, writeString, "URLInfoAbout", makerText(ZrMaker::WebSite));
    ok &= ZR_WRITE("uninstall.writeString", uninstall, writeString, "URLUpdateInfo",
                   makerText(ZrMaker::UpdatesPage));
    ok &= ZR_WRITE("uninstall.writeString", uninstall, writeString, "DisplayVersion", log.version());
    ok &= ZR_WRITE("uninstall.writeString", uninstall, writeString, "HelpTelephone",
                   makerText(ZrMaker::SupportTelephone));
    ok &= ZR_WRITE("uninstall.writeString", uninstall, writeString, "HelpLink", makerText(ZrMaker::SupportPage));
    // With "NoModify" and "NoRepair" set to 1, Windows offers only the removal of the program, not
    // a change or a repair.
    ok &= ZR_WRITE("uninstall.writeInt32", uninstall, writeInt32, "NoModify", 1);
    ok &= ZR_WRITE("uninstall.writeInt32", uninstall, writeInt32, "NoRepair", 1);
    ok &= ZR_WRITE("uninstall.writeString", uninstall, writeString, "Suffix", log.suffix());
    ok &= ZR_WRITE("uninstall.writeString", uninstall, writeString, "RegCompany", log.company());
    // Windows expects this number in KiB, the unit in which the log keeps it, so nothing is
    // converted.
    ok &= ZR_WRITE("uninstall.writeInt32", uninstall, writeInt32, "EstimatedSize", log.estimatedSize());

    // Stored only for a workstation that has such a path. In the other cases an older value is
    // dropped, so that a later read does not bring it back.
    const QString workstationLocalPath = log.workstationLocalPath();
    if (workstation && !workstationLocalPath.isEmpty())
        ok &= ZR_WRITE("uninstall.writeString", uninstall, writeString, "WorkstationLocalPath", workstationLocalPath);
    else
        drop(keyPath, "WorkstationLocalPath");

    // Quoted, so that a program path with blanks names this program and nothing else.
    const QString uninstaller = QDir::toNativeSeparators(
        programPath + (workstation ? QStringLiteral("/WorkstationUninstall") : QStringLiteral("/uninstall")));
    const QString uninstallString =
        QLatin1Char('"') + uninstaller + QStringLiteral("\" /GUID=\"") + keyName + QLatin1Char('"');
    ok &= ZR_WRITE("uninstall.writeString", uninstall, writeString, "UninstallString", uninstallString);
    // Written as the log holds it, without changing the separators, because the reader restores
    // the program path from this value.
    ok &= ZR_WRITE("uninstall.writeString", uninstall, writeString, "InstallLocation", programPath);

    // An unknown type comes here too, as it does in the reader. It writes "ServerShare", but the
    // drops below do nothing for it, so the server values of an existing entry survive.
    if (workstation || setupType == stUnknownType) {
        ok &= ZR_WRITE("uninstall.writeString", uninstall, writeString, "ServerShare", log.serverShare());
        for (const char *name : {"AppDataPath", "DatabasePath", "FirebirdPath", "FirebirdInstanceName"})
            drop(keyPath, name);
        // These names are in the "Services" subkey. The deletion does not create the subkey, so a
        // workstation entry that has none stays without it.
        for (const char *name : {"MailAgentName", "MobileAgentName", "BackendAgentName", "BackendTestAgentName",
                                 "FindServerName", "FindServerTestName", "TextControlServerName"})
            drop(servicesPath, name);
        for (const char *name : {"ProgramShare", "AppDataShare", "DemoserverInstalled"})
            drop(keyPath, name);
    } else {
        drop(keyPath, "ServerShare");
        ok &= ZR_WRITE("uninstall.writeString", uninstall, writeString, "AppDataPath", log.appDataPath());
        ok &= ZR_WRITE("uninstall.writeString", uninstall, writeString, "DatabasePath", log.databasePath());
        ok &= ZR_WRITE("uninstall.writeString", uninstall, writeString, "FirebirdPath", log.firebirdPath());
        ok &= ZR_WRITE("uninstall.writeString", uninstall, writeString, "FirebirdInstanceName",
                       log.firebirdInstanceName());

        // Opened in this branch only, since a workstation entry has no service names to write.
        ZrRegistry uninstallServices(ZrIRegistry::HKEY_LOCAL_MACHINE, servicesPath, ZrIRegistry::KEY_WRITE);
        ok &= ZR_WRITE("uninstallServices.writeString", uninstallServices, writeString, "MailAgentName",
                       log.mailAgentName());
        const QString mobileAgentName = log.mobileAgentName();
        // This name is stored only when there is one, whereas the other service names here are
        // written even when empty.
        if (!mobileAgentName.isEmpty())
            ok &= ZR_WRITE("uninstallServices.writeString", uninstallServices, writeString, "MobileAgentName",
                           mobileAgentName);
        else
            drop(servicesPath, "MobileAgentName");
        ok &= ZR_WRITE("uninstallServices.writeString", uninstallServices, writeString, "BackendAgentName",
                       log.backendAgentName());
        ok &= ZR_WRITE("uninstallServices.writeString", uninstallServices, writeString, "BackendTestAgentName",
                       log.backendTestAgentName());
        ok &= ZR_WRITE("uninstallServices.writeString", uninstallServices, writeString, "FindServerName",
                       log.findServerName());
        ok &= ZR_WRITE("uninstallServices.writeString", uninstallServices, writeString, "FindServerTestName",
                       log.findServerTestName());
        ok &= ZR_WRITE("uninstallServices.writeString", uninstallServices, writeString, "TextControlServerName",
                       log.textControlServerName());

        const QString programShare = log.programShare();
        const QString appDataShare = log.appDataShare();
        // The two shares are kept as a pair. If only the program share is set, neither is written
        // and both old values are deleted, so a reader does not find half of the pair.
        if (!programShare.isEmpty() && !appDataShare.isEmpty()) {
            ok &= ZR_WRITE("uninstall.writeString", uninstall, writeString, "ProgramShare", programShare);
            ok &= ZR_WRITE("uninstall.writeString", uninstall, writeString, "AppDataShare", appDataShare);
        } else {
            drop(keyPath, "ProgramShare");
            drop(keyPath, "AppDataShare");
        }
        // Its result does not count.
        if (log.demoserverInstalled())
            uninstall.writeString(QStringLiteral("DemoserverInstalled"), QStringLiteral("true"));
        else
            drop(keyPath, "DemoserverInstalled");
    }

    // An empty list cannot be stored as a multi-string: no links means no "FileLinks".
    const QStringList links = log.links();
    // Unlike the drops above, this deletion does not depend on the setup type, so it happens for
    // stUnknownType as well.
    if (links.isEmpty())
        ok &= removeValue(keyPath, QStringLiteral("FileLinks"));
    else
        ok &= ZR_WRITE("uninstall.writeStringMultiRow", uninstall, writeStringMultiRow, "FileLinks", links);

    // A log that was read from this entry already contains the entry's own path; the check keeps
    // it from being listed twice.
    for (const QString &key : log.registryKeys()) {
        if (!registryKeys.contains(key))
            registryKeys.append(key);
    }
    ok &= ZR_WRITE("uninstall.writeStringMultiRow", uninstall, writeStringMultiRow, "RegKeys", registryKeys);
    // True only if all the writes and deletions gathered in ok succeeded; after false the entry
    // may be partly updated.
    return ok;
}
