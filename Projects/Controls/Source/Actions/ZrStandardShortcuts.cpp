/*
 * Builds a fixed QKeySequence for each command from Qt's modifier and key constants, with no
 * shared state. Qt maps Qt::CTRL to the Command key on macOS, so the Ctrl combinations follow that
 * platform's keyboard there. Some commands yield equal sequences and therefore need different
 * shortcut contexts when both are in use.
 */
#include "ZrStandardShortcuts.h"

QKeySequence ZrAddAltShortcut() { return QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Plus); }
QKeySequence ZrAddAltSubShortcut() { return QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_U); }
// Equal to ZrZoomInShortcut: Qt treats two enabled shortcuts with one sequence in the same context
// as ambiguous and triggers neither action.
QKeySequence ZrAddShortcut() { return QKeySequence(Qt::CTRL | Qt::Key_Plus); }
QKeySequence ZrAddSubShortcut() { return QKeySequence(Qt::CTRL | Qt::Key_U); }
QKeySequence ZrCloseWindowShortcut() { return QKeySequence(Qt::ALT | Qt::Key_F4); }
QKeySequence ZrCopyShortcut() { return QKeySequence(Qt::CTRL | Qt::Key_C); }
// Ctrl+Minus, the same sequence as ZrZoomOutShortcut, and not the Del key.
QKeySequence ZrDeleteShortcut() { return QKeySequence(Qt::CTRL | Qt::Key_Minus); }
QKeySequence ZrDuplicateShortcut() { return QKeySequence(Qt::CTRL | Qt::Key_D); }
QKeySequence ZrEditCtrlShortcut() { return QKeySequence(Qt::CTRL | Qt::Key_Return); }
// Key_Return is the main Enter key; Qt reports the keypad's as Key_Enter, which this sequence does
// not match.
QKeySequence ZrEditShortcut() { return QKeySequence(Qt::Key_Return); }
QKeySequence ZrMoveDownShortcut() { return QKeySequence(Qt::ALT | Qt::Key_Down); }
QKeySequence ZrMoveLeftShortcut() { return QKeySequence(Qt::ALT | Qt::Key_Left); }
QKeySequence ZrMoveRightShortcut() { return QKeySequence(Qt::ALT | Qt::Key_Right); }
QKeySequence ZrMoveUpShortcut() { return QKeySequence(Qt::ALT | Qt::Key_Up); }
QKeySequence ZrNewShortcut() { return QKeySequence(Qt::CTRL | Qt::Key_N); }
QKeySequence ZrOpenShortcut() { return QKeySequence(Qt::CTRL | Qt::Key_O); }
QKeySequence ZrPasteShortcut() { return QKeySequence(Qt::CTRL | Qt::Key_V); }
QKeySequence ZrPrintShortcut() { return QKeySequence(Qt::CTRL | Qt::Key_P); }
QKeySequence ZrReloadShortcut() { return QKeySequence(Qt::Key_F5); }
QKeySequence ZrSaveAsShortcut() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S); }
QKeySequence ZrSaveShortcut() { return QKeySequence(Qt::CTRL | Qt::Key_S); }
QKeySequence ZrShowFullscreenShortcut() { return QKeySequence(Qt::Key_F11); }
QKeySequence ZrZoomInShortcut() { return QKeySequence(Qt::CTRL | Qt::Key_Plus); }
QKeySequence ZrZoomOutShortcut() { return QKeySequence(Qt::CTRL | Qt::Key_Minus); }
QKeySequence ZrZoomResetShortcut() { return QKeySequence(Qt::CTRL | Qt::Key_0); }
