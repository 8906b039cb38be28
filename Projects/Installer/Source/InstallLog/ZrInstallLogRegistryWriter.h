#pragma once

#include "CorvellaInstallerLibExport.h"

#include "ZrIInstallLogWriter.h"

// Writes an install log as the installation's uninstall entry
// HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall\<key name>, with its
// service names in the subkey "Services".
//
// For a known setup type the values of the entry that this setup type does not write (the other
// branch's, and the conditional ones that were skipped) are deleted, so the entry never keeps
// stale shares, services or links; with stUnknownType nothing is deleted. An empty link list
// deletes "FileLinks". Other values of the entry are left alone.
class CORVELLAINSTALLERLIB_EXPORT ZrInstallLogRegistryWriter final : public ZrIInstallLogWriter
{
public:
    bool write(const QString &keyName, const ZrInstallLog &log) override;
};
