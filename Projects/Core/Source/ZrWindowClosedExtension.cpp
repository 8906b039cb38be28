/*
 * Signals a close request to a watched widget.
 */
#include "ZrWindowClosedExtension.h"

#include <QEvent>
#include <QWidget>

ZrWindowClosedExtension::ZrWindowClosedExtension(QWidget *widget)
    : ZrWindowClosedExtension(widget, widget)
{ }

ZrWindowClosedExtension::ZrWindowClosedExtension(QWidget *widget, QObject *parent)
    : QObject(parent)
{
    widget->installEventFilter(this);
}

bool ZrWindowClosedExtension::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Close)
        emit closed();
    // The base returns false, so the event goes on to the widget's closeEvent, which can still
    // refuse it.
    return QObject::eventFilter(watched, event);
}
