#pragma once

#include "CorvellaInstallerLibExport.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// "Corvella Roradi", or "Corvella Roradi-<number>" for a number other than 0.
CORVELLAINSTALLERLIB_EXPORT QString InstallationDisplayName(uint32_t number);
// "CorvellaRoradi.org", or "CorvellaRoradi.org-<number>": the uninstall entry's key name.
CORVELLAINSTALLERLIB_EXPORT QString InstallationKeyName(uint32_t number);
// True when no uninstall entry outside the ignore list (exact names) carries the number, in
// either name form. An unreadable uninstall key counts as empty.
CORVELLAINSTALLERLIB_EXPORT bool isSuffixAvailable(int suffix, QStringList ignore);
