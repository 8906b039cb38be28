#pragma once

#include "CorvellaInstallerLibExport.h"

#include "ZrSetupType.h"

#include <QString>

// What the installer program decides at its start, before the wizard exists.
namespace ZrInstallerStartup {

// The job for the program's upper-cased complete base name: UPDATE anywhere is an update,
// UNINSTALL and WORKSTATIONUNINSTALL the two removals, WORKSTATIONSETUP (also after the product
// word) a workstation install, anything else an install.
CORVELLAINSTALLERLIB_EXPORT ZrSetupType setupTypeFromProgramName(const QString &upperName);
// "Install", "Uninstall", "Update", "WorkstationsInstall", "WorkstationUninstall", ...
CORVELLAINSTALLERLIB_EXPORT QString setupTypeName(ZrSetupType type);

// An uninstall key name as the install log writes it: 1 to 255 characters, none of them a
// control character, a backslash or a slash.
CORVELLAINSTALLERLIB_EXPORT bool isValidUninstallKeyName(const QString &name);

// Copies the program (and the suite's libraries beside it) as copyName into a new private
// folder under the temporary folder, schedules all of it for removal at the next start and
// starts the copy detached with "-u" and, for a valid key name, "/GUID=<key name>" (an invalid
// one is logged and left out). False when the copy could not be made or started.
CORVELLAINSTALLERLIB_EXPORT bool restartFromTemporaryCopy(const QString &programPath, const QString &copyName,
                                                          const QString &keyName);

} // namespace ZrInstallerStartup
