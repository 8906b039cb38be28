#pragma once

#include "ZrControlsExport.h"
#include "ZrObject.h"
#include "ZrWindowTypes.h"

// A host's way to move one of its windows back onto the visible desktop. Table order:
// deleteObject, destructor, ensureVisibleWindow.
class ZRCONTROLS_EXPORT ZrIWindowPosition : public ZrObject
{
public:
    ~ZrIWindowPosition() override;

    virtual void ensureVisibleWindow(HWND window) = 0;
};
