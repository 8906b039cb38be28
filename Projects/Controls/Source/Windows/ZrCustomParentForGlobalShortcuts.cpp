/*
 * Stores the given native window handle; key events are left to the caller, unforwarded.
 */
#include "ZrCustomParentForGlobalShortcuts.h"

void ZrCustomParentForGlobalShortcuts::setCustomParentForGlobalShortcuts(HWND parent)
{
    m_customParentForGlobalShortcuts = parent;
}

bool ZrCustomParentForGlobalShortcuts::forwardGlobalShortcutEvents(QKeyEvent *)
{
    return false;
}
