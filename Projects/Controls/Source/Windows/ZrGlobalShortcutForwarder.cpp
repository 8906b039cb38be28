/*
 * Diverts key presses held with both modifiers from the source widget to the target through an
 * event filter; the result of sendEvent decides whether the source still sees the press.
 */
#include "ZrGlobalShortcutForwarder.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

ZrGlobalShortcutForwarder::ZrGlobalShortcutForwarder(QWidget *source, QWidget *target)
    : ZrGlobalShortcutForwarder(source, target, source)
{
}

ZrGlobalShortcutForwarder::ZrGlobalShortcutForwarder(QWidget *source, QWidget *target, QObject *parent)
    : QObject(parent)
    , m_target(target)
{
    if (source)
        source->installEventFilter(this);
}

ZrGlobalShortcutForwarder::~ZrGlobalShortcutForwarder() = default;

bool ZrGlobalShortcutForwarder::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && m_target) {
        const Qt::KeyboardModifiers both = Qt::ControlModifier | Qt::ShiftModifier;
        // Both bits must be set: Ctrl+Shift+Alt passes, Ctrl alone does not.
        if ((static_cast<QKeyEvent *>(event)->modifiers() & both) == both)
            return QCoreApplication::sendEvent(m_target, event);
    }
    return QObject::eventFilter(watched, event);
}
