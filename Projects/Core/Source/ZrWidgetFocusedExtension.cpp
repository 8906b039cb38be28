/*
 * Signals when a watched widget gains keyboard focus; losing it is not reported.
 */
#include "ZrWidgetFocusedExtension.h"

#include <QEvent>
#include <QWidget>

ZrWidgetFocusedExtension::ZrWidgetFocusedExtension(QWidget *widget)
    : ZrWidgetFocusedExtension(widget, widget)
{ }

ZrWidgetFocusedExtension::ZrWidgetFocusedExtension(QWidget *widget, QObject *parent)
    : QObject(parent)
{
    // The widget must exist; a null pointer would be dereferenced.
    widget->installEventFilter(this);
}

bool ZrWidgetFocusedExtension::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn)
        emit focused();
    return QObject::eventFilter(watched, event);
}
