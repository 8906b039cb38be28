/*
 * Reports changes of a watched widget's enabled state, including those caused by enabling or
 * disabling an ancestor.
 */
#include "ZrWidgetEnabledStateChangedExtension.h"

#include <QEvent>
#include <QWidget>

ZrWidgetEnabledStateChangedExtension::ZrWidgetEnabledStateChangedExtension(QWidget *widget)
    : ZrWidgetEnabledStateChangedExtension(widget, widget)
{ }

ZrWidgetEnabledStateChangedExtension::ZrWidgetEnabledStateChangedExtension(QWidget *widget,
                                                                           QObject *parent)
    : QObject(parent)
{
    // The widget is dereferenced here, so it must not be null.
    widget->installEventFilter(this);
}

bool ZrWidgetEnabledStateChangedExtension::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::EnabledChange) {
        // The event carries no value; by the time it arrives, isEnabled() already returns the new
        // state.
        if (auto *widget = qobject_cast<QWidget *>(watched))
            emit enabledStateChanged(widget->isEnabled());
    }
    return QObject::eventFilter(watched, event);
}
