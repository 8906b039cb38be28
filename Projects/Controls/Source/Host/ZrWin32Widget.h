#pragma once

#include "ZrClassInfo.h"
#include "ZrControlsExport.h"
#include "ZrIWinWidget.h"

#include <QPointer>

class QVBoxLayout;
class QWidget;
class ZrWin32WidgetBridge;

// Hosts a Qt widget for a host not built on Qt: the widget sits in a bridge that the host embeds
// into one of its windows and sizes, shows and focuses through ZrIWinWidget. No operation lets
// an exception out. The hosted widget is deleted with this object.
class ZRCONTROLS_EXPORT ZrWin32Widget : public ZrIWinWidget
{
    // Registered without a factory: createObject is always null.
    ZR_DECLARE_CLASSINFO(ZrWin32Widget)

public:
    explicit ZrWin32Widget(QWidget *widget);
    ~ZrWin32Widget() override;
    ZrWin32Widget(const ZrWin32Widget &) = delete;
    ZrWin32Widget &operator=(const ZrWin32Widget &) = delete;

    // A handle of a window of this process embeds the bridge, once; any other is ignored.
    void setParentWindow(HWND window) override;
    // Only while embedded.
    void resize(int width, int height) override;
    void show() override;
    // set 0 takes the focus away and remembers it; set 1 gives it: reason 2 to the remembered
    // widget (else as 0), 0 to the first tab-focusable widget, any other to the last.
    void setFocus(int set, int reason) override;
    int hasFocus() override;
    // Only while embedded.
    void move(int x, int y) override;
    void paintWinWidget() override;
    int isVisible() override;
    // Visible exactly for 1.
    void setVisible(int visible) override;
    // 1 fills the background with the palette's Base role; other values change nothing.
    void setParentIsTab(int isTab) override;

    // The hosted widget; null once it is gone.
    QWidget *widget() const;
    // The host window while embedded, else null.
    HWND parentWindow() const;

private:
    // Held weakly: a host window of this process deletes the bridge and the hosted widget
    // with its own children.
    QPointer<QWidget> m_qWidget;
    QPointer<ZrWin32WidgetBridge> m_bridge;
    QPointer<QVBoxLayout> m_layout;
    QPointer<QWidget> m_lastFocusWidget;
};
