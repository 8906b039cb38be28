/*
 * Signals each time a watched widget is shown, whether by the program or by the window system.
 */
#include "ZrWidgetShownExtension.h"

#include <QEvent>
#include <QWidget>

ZrWidgetShownExtension::ZrWidgetShownExtension(QWidget *widget)
    : ZrWidgetShownExtension(widget, widget)
{ }

ZrWidgetShownExtension::ZrWidgetShownExtension(QWidget *widget, QObject *parent)
    : QObject(parent)
{
    // Requires a non-null widget, which is used immediately.
    widget->installEventFilter(this);
}

bool ZrWidgetShownExtension::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show)
        emit shown();
    return QObject::eventFilter(watched, event);
}
