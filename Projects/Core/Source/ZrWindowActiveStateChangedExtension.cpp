/*
 * Reports activation changes by asking the watched widget for its state, since the event itself
 * does not tell the direction.
 */
#include "ZrWindowActiveStateChangedExtension.h"

#include <QEvent>
#include <QWidget>

ZrWindowActiveStateChangedExtension::ZrWindowActiveStateChangedExtension(QWidget *widget)
    : ZrWindowActiveStateChangedExtension(widget, widget)
{ }

ZrWindowActiveStateChangedExtension::ZrWindowActiveStateChangedExtension(QWidget *widget,
                                                                         QObject *parent)
    : QObject(parent)
{
    widget->installEventFilter(this);
}

bool ZrWindowActiveStateChangedExtension::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ActivationChange) {
        auto *widget = qobject_cast<QWidget *>(watched);
        // Read once, so both signals agree even if a slot of the first one activates another
        // window.
        const bool active = widget && widget->isActiveWindow();
        emit activeStateChanged(active);
        if (active)
            emit activated();
        else
            emit deactivated();
    }
    return QObject::eventFilter(watched, event);
}
