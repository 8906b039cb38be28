#pragma once

#include "ZrWin32Widget.h"

// A hosted widget that also serves a host interface derived from ZrIWinWidget: the window
// operations of both bases go to ZrWin32Widget, and deleteObject deletes the whole object.
template <class Interface>
class ZrWin32WidgetHost : public ZrWin32Widget, public Interface
{
public:
    explicit ZrWin32WidgetHost(QWidget *widget)
        : ZrWin32Widget(widget)
    {
    }

    void deleteObject() override { delete this; }
    void setParentWindow(HWND window) override { ZrWin32Widget::setParentWindow(window); }
    void resize(int width, int height) override { ZrWin32Widget::resize(width, height); }
    void show() override { ZrWin32Widget::show(); }
    void setFocus(int set, int reason) override { ZrWin32Widget::setFocus(set, reason); }
    int hasFocus() override { return ZrWin32Widget::hasFocus(); }
    void move(int x, int y) override { ZrWin32Widget::move(x, y); }
    void paintWinWidget() override { ZrWin32Widget::paintWinWidget(); }
    int isVisible() override { return ZrWin32Widget::isVisible(); }
    void setVisible(int visible) override { ZrWin32Widget::setVisible(visible); }
    void setParentIsTab(int isTab) override { ZrWin32Widget::setParentIsTab(isTab); }
};
