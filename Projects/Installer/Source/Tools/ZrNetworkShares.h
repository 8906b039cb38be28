#pragma once

#include "CorvellaInstallerLibExport.h"

#include <QString>

// Creates a disk share of the directory under the wanted name, or under "<name>_<n>" when
// that is taken; the name then holds the name used. Failures are shown in a warning box (in
// the GUI thread, also when called from a worker) and give false.
CORVELLAINSTALLERLIB_EXPORT bool CreateNetworkShare(const QString &directory, QString &shareName, bool fullAccess);
// True when deleted, false when there is no such share; throws std::exception otherwise.
CORVELLAINSTALLERLIB_EXPORT bool DeleteNetworkShare(const QString &shareName);
CORVELLAINSTALLERLIB_EXPORT bool ShareExists(const wchar_t *shareName);
CORVELLAINSTALLERLIB_EXPORT bool PathExistsW(const wchar_t *path);
// Throws std::exception when the join information cannot be read.
CORVELLAINSTALLERLIB_EXPORT bool IsComputerInDomain();
