#pragma once

#include "ZrControlsExport.h"
#include "ZrWindowTypes.h"

#include <QWidget>

// The widget that carries a hosted Qt widget inside a host window. Embedded, it is a frameless
// child of the widget owning that window (a window of this process); Tab leaving its widgets
// and shortcut keys they did not take go to the host window as messages (ZrHostMessageEvent).
class ZRCONTROLS_EXPORT ZrWin32WidgetBridge : public QWidget
{
public:
    // Embeds at once when the handle names a window of this process.
    explicit ZrWin32WidgetBridge(HWND parentWindow = nullptr);
    ~ZrWin32WidgetBridge() override;

    // Null until embedded.
    HWND parentWindow() const;
    // Embeds into the window once; a null handle or one of another process is ignored.
    void setParentWindow(HWND window);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool nativeEvent(const QByteArray &eventType, void *message, long *result) override;
    bool focusNextPrevChild(bool next) override;

private:
    HWND m_nativeParent = nullptr;
};
