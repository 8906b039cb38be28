/*
 * Signals when a watched widget is shown relative to its parent, which can happen while an
 * ancestor is still hidden and no Show event has come.
 */
#include "ZrWidgetShownToParentExtension.h"

#include <QEvent>
#include <QWidget>

ZrWidgetShownToParentExtension::ZrWidgetShownToParentExtension(QWidget *widget)
    : ZrWidgetShownToParentExtension(widget, widget)
{ }

ZrWidgetShownToParentExtension::ZrWidgetShownToParentExtension(QWidget *widget, QObject *parent)
    : QObject(parent)
{
    // The widget must not be null.
    widget->installEventFilter(this);
}

bool ZrWidgetShownToParentExtension::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShowToParent)
        emit shownToParent();
    return QObject::eventFilter(watched, event);
}
