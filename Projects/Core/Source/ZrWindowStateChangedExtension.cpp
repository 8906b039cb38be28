/*
 * Watches one widget through an event filter and reports its new window state as a signal.
 */
#include "ZrWindowStateChangedExtension.h"

#include <QEvent>
#include <QWidget>

ZrWindowStateChangedExtension::ZrWindowStateChangedExtension(QWidget *widget)
    : ZrWindowStateChangedExtension(widget, widget)
{ }

ZrWindowStateChangedExtension::ZrWindowStateChangedExtension(QWidget *widget, QObject *parent)
    : QObject(parent)
{
    // Lets the state type travel through queued connections, which look it up by this name.
    qRegisterMetaType<Qt::WindowStates>("Qt::WindowStates");
    widget->installEventFilter(this);
}

bool ZrWindowStateChangedExtension::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange) {
        if (auto *widget = qobject_cast<QWidget *>(watched))
            emit windowStateChanged(widget->windowState());
    }
    return QObject::eventFilter(watched, event);
}
