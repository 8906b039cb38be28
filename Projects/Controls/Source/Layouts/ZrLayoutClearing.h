#pragma once

#include "ZrControlsExport.h"

class QLayout;

// Takes every item out of the layout; deletes no widget and no nested layout (only the
// widget and spacer items that held them).
ZRCONTROLS_EXPORT void clearLayout(QLayout *layout);
// Takes every item out and deletes it; direct widgets are deleted later, nested layouts are
// emptied (their widgets stay) and deleted.
ZRCONTROLS_EXPORT void ClearLayoutCorrectly(QLayout *layout);
// Takes every item out and deletes it; widgets at every depth are deleted later.
ZRCONTROLS_EXPORT void clearLayoutAndDeleteWidgetsRecursive(QLayout *layout);
