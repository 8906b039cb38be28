/*
 * Exports parameterless functions that hand out a command's key sequence by value, so a caller may
 * alter its copy without affecting other users. The bodies are not inline, so callers pick up a
 * changed key without being recompiled.
 */
#pragma once

#include "ZrControlsExport.h"

#include <QKeySequence>

// The suite's fixed keys for its common commands; no platform key and no setting is consulted.
ZRCONTROLS_EXPORT QKeySequence ZrAddAltShortcut();
ZRCONTROLS_EXPORT QKeySequence ZrAddAltSubShortcut();
ZRCONTROLS_EXPORT QKeySequence ZrAddShortcut();
ZRCONTROLS_EXPORT QKeySequence ZrAddSubShortcut();
ZRCONTROLS_EXPORT QKeySequence ZrCloseWindowShortcut();
ZRCONTROLS_EXPORT QKeySequence ZrCopyShortcut();
ZRCONTROLS_EXPORT QKeySequence ZrDeleteShortcut();
ZRCONTROLS_EXPORT QKeySequence ZrDuplicateShortcut();
// Ctrl+Return beside the plain Return of ZrEditShortcut: the modifier makes them distinct
// sequences, so both can be active in one window.
ZRCONTROLS_EXPORT QKeySequence ZrEditCtrlShortcut();
ZRCONTROLS_EXPORT QKeySequence ZrEditShortcut();
ZRCONTROLS_EXPORT QKeySequence ZrMoveDownShortcut();
ZRCONTROLS_EXPORT QKeySequence ZrMoveLeftShortcut();
ZRCONTROLS_EXPORT QKeySequence ZrMoveRightShortcut();
ZRCONTROLS_EXPORT QKeySequence ZrMoveUpShortcut();
ZRCONTROLS_EXPORT QKeySequence ZrNewShortcut();
ZRCONTROLS_EXPORT QKeySequence ZrOpenShortcut();
ZRCONTROLS_EXPORT QKeySequence ZrPasteShortcut();
ZRCONTROLS_EXPORT QKeySequence ZrPrintShortcut();
ZRCONTROLS_EXPORT QKeySequence ZrReloadShortcut();
ZRCONTROLS_EXPORT QKeySequence ZrSaveAsShortcut();
ZRCONTROLS_EXPORT QKeySequence ZrSaveShortcut();
ZRCONTROLS_EXPORT QKeySequence ZrShowFullscreenShortcut();
ZRCONTROLS_EXPORT QKeySequence ZrZoomInShortcut();
ZRCONTROLS_EXPORT QKeySequence ZrZoomOutShortcut();
ZRCONTROLS_EXPORT QKeySequence ZrZoomResetShortcut();
