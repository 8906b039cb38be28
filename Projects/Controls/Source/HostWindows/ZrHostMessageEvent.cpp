/*
 * Carries a window message and its two parameters, unchanged, through Qt's event system.
 */
#include "ZrHostMessageEvent.h"

ZrHostMessageEvent::ZrHostMessageEvent(UINT message, WPARAM wParam, LPARAM lParam)
    : QEvent(eventType())
    , m_message(message)
    , m_wParam(wParam)
    , m_lParam(lParam)
{
}

ZrHostMessageEvent::~ZrHostMessageEvent() = default;

QEvent::Type ZrHostMessageEvent::eventType()
{
    // Registered once, on first use; a registration per call would give every event a different
    // type and receivers could not recognise it.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

UINT ZrHostMessageEvent::message() const
{
    return m_message;
}

WPARAM ZrHostMessageEvent::wParam() const
{
    return m_wParam;
}

LPARAM ZrHostMessageEvent::lParam() const
{
    return m_lParam;
}
