#pragma once

#include "CorvellaInstallerLibExport.h"

#include "ZrIInstallLogReader.h"

// Reads an install log back from the installation's uninstall entry (see
// ZrInstallLogRegistryWriter). The record is cleared first, keeping its setup type, which selects
// the values read, and gets the entry's full path as its uninstall key. A missing value reads as
// the empty text; a missing entry makes read return false.
class CORVELLAINSTALLERLIB_EXPORT ZrInstallLogRegistryReader final : public ZrIInstallLogReader
{
public:
    bool read(const QString &keyName, ZrInstallLog &log) override;
};
