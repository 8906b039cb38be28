#pragma once

#include "ZrControlsExport.h"
#include "ZrWindowTypes.h"

#include <QEvent>

// Windows message numbers and virtual keys that the Win32 widget host sends to its host window.
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_USER = 0x0400;
constexpr WPARAM VK_SHIFT = 16;
constexpr WPARAM VK_CONTROL = 17;

// A window message to a host window of this process, delivered to the window's object (the
// object behind its window-table handle).
class ZRCONTROLS_EXPORT ZrHostMessageEvent : public QEvent
{
public:
    ZrHostMessageEvent(UINT message, WPARAM wParam, LPARAM lParam);
    ~ZrHostMessageEvent() override;

    static QEvent::Type eventType();

    UINT message() const;
    WPARAM wParam() const;
    LPARAM lParam() const;

private:
    UINT m_message;
    WPARAM m_wParam;
    LPARAM m_lParam;
};
