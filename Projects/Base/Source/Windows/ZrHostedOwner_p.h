#pragma once

#include "ZrWinWidget.h"

// The owner of a window that a host opens through a platform handle: the handle's wrapper,
// centred over the host's window (as a host's dialogs are) and shown; null when the handle is no
// window of this process, and the window then goes without parent.
inline QWidget *ZrHostedOwner(ZrWinWidget &wrapper)
{
    QWidget *host = wrapper.parentWidget();
    if (!host)
        return nullptr;
    wrapper.move(host->rect().center() - wrapper.rect().center());
    wrapper.show();
    return &wrapper;
}
