/*
 * Turns a watched widget's window activation events into a signal with a flag and a second one for
 * the direction.
 */
#include "ZrWindowActivatedDeactivatedExtension.h"

#include <QEvent>
#include <QWidget>

ZrWindowActivatedDeactivatedExtension::ZrWindowActivatedDeactivatedExtension(QWidget *widget)
    : ZrWindowActivatedDeactivatedExtension(widget, widget)
{ }

ZrWindowActivatedDeactivatedExtension::ZrWindowActivatedDeactivatedExtension(QWidget *widget,
                                                                             QObject *parent)
    : QObject(parent)
{
    widget->installEventFilter(this);
}

bool ZrWindowActivatedDeactivatedExtension::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::WindowActivate) {
        // The flag signal goes first in both branches. Its slots must not delete this extension,
        // because another emit follows.
        emit activeStateChanged(true);
        emit activated();
    } else if (event->type() == QEvent::WindowDeactivate) {
        emit activeStateChanged(false);
        emit deactivated();
    }
    return QObject::eventFilter(watched, event);
}
