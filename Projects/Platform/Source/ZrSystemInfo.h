#pragma once

#include "ZrPlatformExport.h"

#include <QString>
#include <QStringList>

#include <optional>

// Facts about the running program, its user and the machine. Failures leave a Windows
// error code in the calling thread's last error (ZrWindowsError::getLastError).
namespace ZrSystemInfo {

// The name of the effective user; empty when the user has no account entry.
ZRPLATFORM_EXPORT std::optional<QString> userName();

// The host name up to its first point.
ZRPLATFORM_EXPORT std::optional<QString> computerName();

// The absolute path of the running program's executable.
ZRPLATFORM_EXPORT std::optional<QString> programPath();

// The folder of the running program's executable, without a trailing separator.
ZRPLATFORM_EXPORT std::optional<QString> programDirectory();

// The program's arguments as the kernel keeps them, the program name first.
ZRPLATFORM_EXPORT QStringList commandLineArguments();

// The Linux place of a shell folder, by its Windows folder number (CSIDL value):
// per-user folders under the XDG folders, machine data under /var/lib, programs under /opt,
// the common desktop is the user's. With ZR_PLATFORM_ROOT=<root> every folder lies below the
// root: programs <root>/opt, common data <root>/ProgramData, common documents <root>/Documents,
// common desktop <root>/Desktop, common programs "<root>/Start Menu/Programs", per-user folders
// below the home <root>/users/<euid> as XDG lays them out below a home.
// The folder need not exist. Unknown numbers fail with code 87.
ZRPLATFORM_EXPORT std::optional<QString> specialFolder(int csidl);

// The effective user's private folder <name> for sockets and other run-time files, made with
// mode 0700 when missing: "<name>" in $XDG_RUNTIME_DIR, else "<name>-<uid>" in the temporary
// folder. When that folder cannot be made or is not the user's own private folder (a link,
// another user's, open to others), "<name>" in $XDG_CACHE_HOME (else ~/.cache) serves instead,
// with one warning that says why. Both ends of a local connection find each other through it.
// No path it gives holds ':'. Fails with code 5 when no folder serves.
ZRPLATFORM_EXPORT std::optional<QString> privateRuntimeFolder(const QString &name);

// The system's ANSI and OEM code pages, read where Windows keeps them
// (HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Control\Nls\CodePage, values "ACP" and "OEMCP");
// 1252 and 850 when a value is missing or not a number. Nothing writes them on Linux.
ZRPLATFORM_EXPORT unsigned int ansiCodePage();
ZRPLATFORM_EXPORT unsigned int oemCodePage();

} // namespace ZrSystemInfo
