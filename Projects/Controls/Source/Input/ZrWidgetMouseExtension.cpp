/*
 * Filters one widget's events and turns mouse moves, presses and releases into signals that carry
 * the position, while the widget goes on handling them itself.
 */
#include "ZrWidgetMouseExtension.h"

#include <QMouseEvent>
#include <QWidget>

ZrWidgetMouseExtension::ZrWidgetMouseExtension(QWidget *widget)
    : ZrWidgetMouseExtension(widget, widget)
{
}

ZrWidgetMouseExtension::ZrWidgetMouseExtension(QWidget *widget, QObject *parent)
    : QObject(parent)
{
    // Called on the widget directly, so it must not be null.
    widget->installEventFilter(this);
}

ZrWidgetMouseExtension::~ZrWidgetMouseExtension() = default;

bool ZrWidgetMouseExtension::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
        emit mouseMoved(static_cast<QMouseEvent *>(event)->pos());
        break;
    case QEvent::MouseButtonPress:
        emit mousePressed(static_cast<QMouseEvent *>(event)->pos());
        break;
    case QEvent::MouseButtonRelease:
        emit mouseReleased(static_cast<QMouseEvent *>(event)->pos());
        break;
    default:
        break;
    }
    // The base filter returns false, so the event still reaches the widget.
    return QObject::eventFilter(watched, event);
}
