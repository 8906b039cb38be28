/*
 * Turns two reparenting events of a watched widget into signals.
 */
#include "ZrWidgeParentChangedExtension.h"

#include <QEvent>
#include <QWidget>

ZrWidgeParentChangedExtension::ZrWidgeParentChangedExtension(QWidget *widget)
    : ZrWidgeParentChangedExtension(widget, widget)
{ }

ZrWidgeParentChangedExtension::ZrWidgeParentChangedExtension(QWidget *widget, QObject *parent)
    : QObject(parent)
{
    // The widget must not be null. Qt drops the filter by itself when this object is destroyed, so
    // no removal is needed under another parent.
    widget->installEventFilter(this);
}

bool ZrWidgeParentChangedExtension::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ParentAboutToChange)
        emit parentAboutToChange();
    else if (event->type() == QEvent::ParentChange)
        emit parentChanged();
    return QObject::eventFilter(watched, event);
}
