/*
 * Pairs a window handle with two times. Title, icon and state are asked of the handle at each call
 * and not cached, so a reader gets the present values, while the times are kept here and change
 * only through setLastAciveTimestamp.
 */
#include "ZrWindowManagerWindowListModelItem.h"

#include <QDateTime>

// The second time is initialised from the first, which relies on the members' order in the class.
// A window not yet activated therefore sorts by its creation time.
ZrWindowManagerWindowListModelItem::ZrWindowManagerWindowListModelItem(
    const ZrGlobalWindowHandle::Pointer &handle)
    : m_handle(handle)
    , m_createdTimestamp(currentTimestamp())
    , m_lastActiveTimestamp(m_createdTimestamp)
{ }

ZrGlobalWindowHandle::Pointer ZrWindowManagerWindowListModelItem::handle()
{
    return m_handle;
}

QString ZrWindowManagerWindowListModelItem::title()
{
    return m_handle->windowTitle();
}

QIcon ZrWindowManagerWindowListModelItem::icon()
{
    return m_handle->windowIcon();
}

Qt::WindowStates ZrWindowManagerWindowListModelItem::windowState()
{
    return m_handle->windowState();
}

bool ZrWindowManagerWindowListModelItem::isActive() const
{
    return m_handle->isActive();
}

bool ZrWindowManagerWindowListModelItem::isClosed() const
{
    return m_handle->isClosed();
}

bool ZrWindowManagerWindowListModelItem::isDestroyed() const
{
    return m_handle->isDestroyed();
}

bool ZrWindowManagerWindowListModelItem::isDockWindow() const
{
    return m_handle->isDockWindow();
}

bool ZrWindowManagerWindowListModelItem::isEnabled() const
{
    return m_handle->isEnabled();
}

bool ZrWindowManagerWindowListModelItem::isValid() const
{
    return m_handle->isValid();
}

bool ZrWindowManagerWindowListModelItem::isVisible() const
{
    return m_handle->isVisible();
}

bool ZrWindowManagerWindowListModelItem::isWindow() const
{
    return m_handle->isWindow();
}

// Passes the request on without touching the timestamp; the list model sets that when the handle
// signals that it became active.
void ZrWindowManagerWindowListModelItem::activate()
{
    m_handle->activate();
}

quint64 ZrWindowManagerWindowListModelItem::createdTimestamp() const
{
    return m_createdTimestamp;
}

quint64 ZrWindowManagerWindowListModelItem::lastActiveTimestamp() const
{
    return m_lastActiveTimestamp;
}

void ZrWindowManagerWindowListModelItem::setLastAciveTimestamp()
{
    m_lastActiveTimestamp = currentTimestamp();
}

// This is wall clock time, so a later stamp can be smaller if the system clock is set back.
quint64 ZrWindowManagerWindowListModelItem::currentTimestamp() const
{
    return static_cast<quint64>(QDateTime::currentMSecsSinceEpoch());
}
