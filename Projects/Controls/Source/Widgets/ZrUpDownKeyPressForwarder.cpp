/*
 * Filters the key presses of one widget and hands Up, Down, Page Up and Page Down to another, so
 * the target can react while the source keeps the focus.
 */
#include "ZrUpDownKeyPressForwarder.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

ZrUpDownKeyPressForwarder::ZrUpDownKeyPressForwarder(QWidget *source, QWidget *target, QObject *parent)
    : QObject(parent)
    , m_target(target)
{
    if (source)
        source->installEventFilter(this);
}

// The source becomes the parent, so the forwarder is deleted with it.
ZrUpDownKeyPressForwarder::ZrUpDownKeyPressForwarder(QWidget *source, QWidget *target)
    : ZrUpDownKeyPressForwarder(source, target, source)
{
}

ZrUpDownKeyPressForwarder::~ZrUpDownKeyPressForwarder() = default;

bool ZrUpDownKeyPressForwarder::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && m_target) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            // sendEvent does not follow a focus proxy itself.
            QWidget *receiver = m_target->focusProxy() ? m_target->focusProxy() : m_target.data();
            QCoreApplication::sendEvent(receiver, event);
            // Consumed even if the receiver ignores it, so the source does not handle the key as
            // well.
            return true;
        }
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
