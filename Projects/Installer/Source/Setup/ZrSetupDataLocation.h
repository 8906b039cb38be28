#pragma once

#include "CorvellaInstallerLibExport.h"

#include <QString>

// Setup.dat and Setup.md5 lie in the program's own folder.
CORVELLAINSTALLERLIB_EXPORT QString setupDataFolder();
// The folder's "Setup" file with the extension (".dat", ".md5").
CORVELLAINSTALLERLIB_EXPORT QString setupDataFilePath(const QString &extension);
// For tests only: another folder in place of the program's; empty restores it.
CORVELLAINSTALLERLIB_EXPORT void setSetupDataFolderForTests(const QString &folder);
