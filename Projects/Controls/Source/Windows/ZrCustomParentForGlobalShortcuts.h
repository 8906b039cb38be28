#pragma once

#include "ZrControlsExport.h"
#include "ZrWindowTypes.h"

class QKeyEvent;

// A mix-in recording the native window meant as parent of global shortcuts.
class ZRCONTROLS_EXPORT ZrCustomParentForGlobalShortcuts
{
public:
    ZrCustomParentForGlobalShortcuts() = default;
    ZrCustomParentForGlobalShortcuts(const ZrCustomParentForGlobalShortcuts &) = default;
    ZrCustomParentForGlobalShortcuts(ZrCustomParentForGlobalShortcuts &&) = default;
    ZrCustomParentForGlobalShortcuts &operator=(const ZrCustomParentForGlobalShortcuts &) = default;
    ZrCustomParentForGlobalShortcuts &operator=(ZrCustomParentForGlobalShortcuts &&) = default;

    void setCustomParentForGlobalShortcuts(HWND parent);
    // Forwards nothing; always false.
    bool forwardGlobalShortcutEvents(QKeyEvent *event);

private:
    HWND m_customParentForGlobalShortcuts = nullptr;
};
