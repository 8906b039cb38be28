/*
 * Filters the widget's key presses and opens the debug window on the shortcut; the window is held
 * weakly, so its earlier destruction is noticed.
 */
#include "ZrWidgetDebugInformationExtensionBase.h"

#include "ZrWidget.h"

#include <QKeyEvent>

ZrWidgetDebugInformationExtensionBase::ZrWidgetDebugInformationExtensionBase(QWidget *widget, ZrWidget *debugWindow)
    : QObject(widget)
    , m_widget(widget)
    , m_debugWindow(debugWindow)
{
    if (widget)
        widget->installEventFilter(this);
}

ZrWidgetDebugInformationExtensionBase::~ZrWidgetDebugInformationExtensionBase()
{
    delete m_debugWindow.data();
}

ZrWidget *ZrWidgetDebugInformationExtensionBase::debugWindow() const
{
    return m_debugWindow.data();
}

bool ZrWidgetDebugInformationExtensionBase::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !m_debugWindow)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const Qt::KeyboardModifiers all = Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier;
    // The mask leaves other modifiers, such as the keypad flag, out of the test; Ctrl+Shift+W
    // lacks Alt and goes on to the widget.
    if (key->key() != Qt::Key_W || (key->modifiers() & all) != all)
        return false;
    m_debugWindow->show();
    m_debugWindow->activateWindow();
    return true;
}
