/*
 * Turns the mouse entering and leaving a watched widget into two signals.
 */
#include "ZrWidgetEnteredLeavedExtension.h"

#include <QEvent>
#include <QWidget>

ZrWidgetEnteredLeavedExtension::ZrWidgetEnteredLeavedExtension(QWidget *widget)
    : ZrWidgetEnteredLeavedExtension(widget, widget)
{ }

ZrWidgetEnteredLeavedExtension::ZrWidgetEnteredLeavedExtension(QWidget *widget, QObject *parent)
    : QObject(parent)
{
    // Needs a non-null widget, as it is used at once.
    widget->installEventFilter(this);
}

bool ZrWidgetEnteredLeavedExtension::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter)
        emit entered();
    else if (event->type() == QEvent::Leave)
        emit left();
    // The base returns false, so the widget still handles the event itself.
    return QObject::eventFilter(watched, event);
}
