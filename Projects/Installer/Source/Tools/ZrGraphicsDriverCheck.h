#pragma once

#include "CorvellaInstallerLibExport.h"

#include <functional>
#include <memory>

class QWidget;
class ZrMessageBox;
class ZrRegistry;

// The warning about Intel graphics drivers older than the one that fixed their CPU-load defect.
// The adapters are the four-digit subkeys of the display-adapter class key in the machine
// registry; each is handed on as a read-only ZrRegistry on its subkey. Nothing is logged or kept.

// Shows the warning modelessly when an adapter qualifies; the parent and the box's own
// delete-on-finish own it.
CORVELLAINSTALLERLIB_EXPORT void ShowIntelGraphicsDriverBugMessageBoxIfNeeded(QWidget *parent);
// The box for the first qualifying adapter, null when none does.
CORVELLAINSTALLERLIB_EXPORT std::unique_ptr<ZrMessageBox> CreateIntelGraphicsDriverBugMessageBoxIfNeeded(QWidget *parent);
// Calls the callback per adapter in ascending subkey order until it returns false.
CORVELLAINSTALLERLIB_EXPORT void ForEachDisplayAdapter(const std::function<bool(ZrRegistry &)> &callback);
// An Intel adapter whose driver is older than the fixed one in both version and date.
CORVELLAINSTALLERLIB_EXPORT bool HasOutdatedIntelGraphicsDriver(ZrRegistry &adapter);
// Built, not shown.
CORVELLAINSTALLERLIB_EXPORT std::unique_ptr<ZrMessageBox> CreateIntelGraphicsDriverBugMessageBox(ZrRegistry &adapter,
                                                                                                QWidget *parent);
