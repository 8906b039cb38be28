/*
 * Watches a widget through an event filter and reports its first show event, while the event
 * itself goes on to the widget.
 */
#include "ZrWidgetFirstShownExtension.h"

#include <QEvent>
#include <QWidget>

ZrWidgetFirstShownExtension::ZrWidgetFirstShownExtension(QWidget *widget)
    : ZrWidgetFirstShownExtension(widget, widget)
{
}

ZrWidgetFirstShownExtension::ZrWidgetFirstShownExtension(QWidget *widget, QObject *parent)
    : QObject(parent)
{
    widget->installEventFilter(this);
}

ZrWidgetFirstShownExtension::~ZrWidgetFirstShownExtension() = default;

bool ZrWidgetFirstShownExtension::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_shown && event->type() == QEvent::Show) {
        // Set before the signal, so a slot that shows the widget again causes no second one.
        m_shown = true;
        emit firstShown();
    }
    return QObject::eventFilter(watched, event);
}
