#pragma once

#include "ZrClassInfo.h"
#include "ZrControlsExport.h"
#include "ZrIWindowPosition.h"

// Moves a window of this process into the work area of its nearest screen
// (ZrControlUtils::EnsureWindowVisible); any other handle is left alone.
class ZRCONTROLS_EXPORT ZrWindowPositionForwarder : public ZrIWindowPosition
{
public:
    static ZrClassInfo g_desc;
    static ZrClassInfo *desc();
    // A new forwarder on each call; the caller releases it with deleteObject.
    static ZrIWindowPosition *createObject();

    ~ZrWindowPositionForwarder() override;

    void ensureVisibleWindow(HWND window) override;
};
