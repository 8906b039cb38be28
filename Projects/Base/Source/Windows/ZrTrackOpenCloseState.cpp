/*
 * Keeps one flag that starts from the window's visibility and then follows its show and close
 * signals.
 */
#include "ZrTrackOpenCloseState.h"

#include "ZrBaseWindow.h"

ZrTrackOpenCloseState::ZrTrackOpenCloseState(QWidget *window, QObject *parent)
    : QObject(parent)
    , m_open(window && window->isVisible())
{
    // A null window or another widget type gets no connections, so the flag changes only through
    // direct slot calls.
    if (auto *baseWindow = qobject_cast<ZrBaseWindow *>(window)) {
        connect(baseWindow, &ZrBaseWindow::notifyShow, this, &ZrTrackOpenCloseState::setOpened);
        connect(baseWindow, &ZrBaseWindow::notifyClose, this, &ZrTrackOpenCloseState::setClosed);
    }
}

ZrTrackOpenCloseState::~ZrTrackOpenCloseState() = default;

void ZrTrackOpenCloseState::setOpened()
{
    m_open = true;
}

void ZrTrackOpenCloseState::setClosed()
{
    m_open = false;
}
