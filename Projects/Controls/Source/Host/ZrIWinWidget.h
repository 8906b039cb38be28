#pragma once

#include "ZrControlsExport.h"
#include "ZrObject.h"
#include "ZrWindowTypes.h"

// A Qt widget as a host not built on Qt drives it, through the virtual table in this order:
// deleteObject, destructor, then the operations below. Ints stand for booleans (1 true).
class ZRCONTROLS_EXPORT ZrIWinWidget : public ZrObject
{
public:
    ~ZrIWinWidget() override;

    virtual void setParentWindow(HWND window) = 0;
    virtual void resize(int width, int height) = 0;
    virtual void show() = 0;
    virtual void setFocus(int set, int reason) = 0;
    virtual int hasFocus() = 0;
    virtual void move(int x, int y) = 0;
    virtual void paintWinWidget() = 0;
    virtual int isVisible() = 0;
    virtual void setVisible(int visible) = 0;
    virtual void setParentIsTab(int isTab) = 0;
};
