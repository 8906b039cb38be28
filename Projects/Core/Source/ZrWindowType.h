#pragma once

#include <QtGlobal>

// The kind of a window as its handle and its window-list marker store it. The window layer only
// keeps the value; every window of the suite is made with ZrWindowTypeStandard.
enum ZrWindowType : qint32 {
    ZrWindowTypeUnknown = 0,
    ZrWindowTypeMainWindow = 1,
    ZrWindowTypeDialog = 2,
    ZrWindowTypeDockWindow = 3,
    ZrWindowTypeStandard = 12,
};
