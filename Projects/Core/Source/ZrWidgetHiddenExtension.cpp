/*
 * Signals the end of a watched widget's visible period, using m_shown to drop a Hide that follows
 * no Show.
 */
#include "ZrWidgetHiddenExtension.h"

#include <QEvent>
#include <QWidget>

ZrWidgetHiddenExtension::ZrWidgetHiddenExtension(QWidget *widget)
    : ZrWidgetHiddenExtension(widget, widget)
{ }

ZrWidgetHiddenExtension::ZrWidgetHiddenExtension(QWidget *widget, QObject *parent)
    : QObject(parent)
    , m_shown(!widget->isHidden())
{
    widget->installEventFilter(this);
}

bool ZrWidgetHiddenExtension::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show) {
        m_shown = true;
    } else if (event->type() == QEvent::Hide) {
        // The flag is cleared before the signal goes out, so slots run with the new state already
        // stored.
        const bool wasShown = m_shown;
        m_shown = false;
        if (wasShown)
            emit hidden();
    }
    return QObject::eventFilter(watched, event);
}
