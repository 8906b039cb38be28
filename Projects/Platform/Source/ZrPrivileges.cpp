/*
 * Tracks which Windows-style privileges the process has switched on. Both entry points first turn
 * the given name into the spelling of a fixed table, then require effective user root, and then
 * use one mutex-guarded set from which nothing is removed.
 */
#include "ZrPrivileges.h"

#include "ZrWindowsError.h"

#include <QSet>

#include <mutex>

#include <unistd.h>

namespace {

const char *const kKnownPrivileges[] = {
    "SeAssignPrimaryTokenPrivilege", "SeAuditPrivilege", "SeBackupPrivilege",
    "SeChangeNotifyPrivilege", "SeCreateGlobalPrivilege", "SeCreatePagefilePrivilege",
    "SeCreatePermanentPrivilege", "SeCreateSymbolicLinkPrivilege", "SeCreateTokenPrivilege",
    "SeDebugPrivilege", "SeEnableDelegationPrivilege", "SeImpersonatePrivilege",
    "SeIncreaseBasePriorityPrivilege", "SeIncreaseQuotaPrivilege", "SeIncreaseWorkingSetPrivilege",
    "SeLoadDriverPrivilege", "SeLockMemoryPrivilege", "SeMachineAccountPrivilege",
    "SeManageVolumePrivilege", "SeProfileSingleProcessPrivilege", "SeRelabelPrivilege",
    "SeRemoteShutdownPrivilege", "SeRestorePrivilege", "SeSecurityPrivilege",
    "SeShutdownPrivilege", "SeSyncAgentPrivilege", "SeSystemEnvironmentPrivilege",
    "SeSystemProfilePrivilege", "SeSystemtimePrivilege", "SeTakeOwnershipPrivilege",
    "SeTcbPrivilege", "SeTimeZonePrivilege", "SeTrustedCredManAccessPrivilege",
    "SeUndockPrivilege",
};

std::mutex s_mutex;
QSet<QString> s_enabled;

// Gives the table's spelling, so "sebackupprivilege" and "SeBackupPrivilege" share one entry in
// the set; a null string means the name is unknown.
QString knownName(const QString &name)
{
    for (const char *known : kKnownPrivileges) {
        const QString text = QString::fromLatin1(known);
        if (text.compare(name, Qt::CaseInsensitive) == 0)
            return text;
    }
    return QString();
}

} // namespace

uint32_t ZrPrivileges::enable(const QString &name)
{
    const QString known = knownName(name);
    // The name is checked before the user, so an unknown name answers 1313 even without root.
    if (known.isEmpty())
        return ErrorNoSuchPrivilege;
    if (::geteuid() != 0)
        return ErrorNotAllAssigned;
    std::lock_guard<std::mutex> lock(s_mutex);
    s_enabled.insert(known);
    return ZrWindowsError::Success;
}

bool ZrPrivileges::isEnabled(const QString &name)
{
    const QString known = knownName(name);
    // Root is checked again on each query: once the effective user is no longer root, privileges
    // enabled earlier read as off, though they stay in the set.
    if (known.isEmpty() || ::geteuid() != 0)
        return false;
    std::lock_guard<std::mutex> lock(s_mutex);
    return s_enabled.contains(known);
}
