/*
 * Receives a control's Qt signals in slots and passes them on: key presses to the owner's
 * callOnKeyDown, label clicks straight to the host's click callback when one is set.
 */
#include "ZrInterfaceEventForwarder.h"

#include "ZrWinBaseInterface.h"

ZrInterfaceEventForwarder::ZrInterfaceEventForwarder(ZrWinBaseInterface *owner)
    : m_owner(owner)
{
}

ZrInterfaceEventForwarder::~ZrInterfaceEventForwarder() = default;

void ZrInterfaceEventForwarder::setClickCallback(ClickCallback callback)
{
    m_clickCallback = callback;
}

void ZrInterfaceEventForwarder::forwardKeyPressed(QKeyEvent *event)
{
    m_owner->callOnKeyDown(event);
}

void ZrInterfaceEventForwarder::onHtmlLabelClicked()
{
    if (m_clickCallback)
        m_clickCallback(m_owner->self());
}
