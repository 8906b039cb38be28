/*
 * Turns Control plus a trigger key into a two-state machine and announces its changes through
 * signals. Key strokes reach processKeyEvent from the event filter on the application or from the
 * exported C functions, and the press and release handlers behind it call the trigger methods. The
 * first trigger stroke opens the switcher and further ones step through it. Releasing Control or
 * pressing Return commits the choice, while Escape or the loss of the application's focus cancels
 * it. Callers share the one instance kept in s_instance.
 */
#include "ZrWindowSwitcherShortcutEventFilterExtension.h"

#include <QApplication>
#include <QDebug>
#include <QKeyEvent>
#include <QPointer>

namespace {

// Cleared with the application object, its parent.
QPointer<ZrWindowSwitcherShortcutEventFilterExtension> s_instance;

constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;

bool hasControl(Qt::KeyboardModifiers modifiers)
{
    return modifiers.testFlag(Qt::ControlModifier);
}

// Zero means the key is not handled, as no Qt key has that value. Both Enter keys send 13, so a
// host's key message yields Key_Return and not Key_Enter.
int qtKeyOfVirtualKey(WPARAM virtualKey)
{
    switch (virtualKey) {
    case 9:
        return Qt::Key_Tab;
    case 13:
        return Qt::Key_Return;
    case 16:
        return Qt::Key_Shift;
    case 17:
        return Qt::Key_Control;
    case 27:
        return Qt::Key_Escape;
    case 37:
        return Qt::Key_Left;
    case 38:
        return Qt::Key_Up;
    case 39:
        return Qt::Key_Right;
    case 40:
        return Qt::Key_Down;
    default:
        return 0;
    }
}

// The exported functions go through here, so the first of them to be called, even a mere query,
// creates the filter with Tab as its key. A filter made earlier with another key is used as it is.
ZrWindowSwitcherShortcutEventFilterExtension *tabFilter()
{
    return ZrWindowSwitcherShortcutEventFilterExtension::Instance(Qt::Key_Tab);
}

} // namespace

ZrWindowSwitcherShortcutEventFilterExtension::ZrWindowSwitcherShortcutEventFilterExtension(
    Qt::Key key)
    : QObject(QCoreApplication::instance())
    , m_triggerKey(key)
{
    QCoreApplication::instance()->installEventFilter(this);
}

ZrWindowSwitcherShortcutEventFilterExtension::~ZrWindowSwitcherShortcutEventFilterExtension()
    = default;

ZrWindowSwitcherShortcutEventFilterExtension *
ZrWindowSwitcherShortcutEventFilterExtension::Instance(Qt::Key key)
{
    // The QPointer turns null when the application object deletes its child, so a later
    // application object gets a fresh filter. The constructor uses the application object
    // unchecked, hence the test before it.
    if (!s_instance) {
        if (!QCoreApplication::instance()) {
            qWarning("WindowSwitcher: no application object yet, no key filter.");
            return nullptr;
        }
        s_instance = new ZrWindowSwitcherShortcutEventFilterExtension(key);
    }
    return s_instance;
}

bool ZrWindowSwitcherShortcutEventFilterExtension::isSwitcherStateActive() const
{
    return m_state == Active;
}

bool ZrWindowSwitcherShortcutEventFilterExtension::processKeyEvent(QEvent::Type type, int key,
                                                                   Qt::KeyboardModifiers modifiers)
{
    if (type == QEvent::KeyPress)
        return processKeyPress(key, modifiers);
    if (type == QEvent::KeyRelease)
        return processKeyRelease(key, modifiers);
    return false;
}

bool ZrWindowSwitcherShortcutEventFilterExtension::processKeyPress(int key,
                                                                   Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers controlShift = Qt::ControlModifier | Qt::ShiftModifier;
    // Qt reports Shift+Tab as Key_Backtab, so Control+Shift+Tab from a Qt event comes in here,
    // while the Windows message path delivers Key_Tab with both modifiers and matches the third
    // test.
    if (key == Qt::Key_Backtab && modifiers == controlShift && m_triggerKey == Qt::Key_Tab) {
        triggerSelectPreviousWindow();
        return true;
    }
    // The modifiers must match exactly: Control+Alt+Tab opens nothing and, with the switcher
    // closed, is passed on.
    if (key == m_triggerKey && modifiers == Qt::ControlModifier) {
        triggerSelectNextWindow();
        return true;
    }
    if (key == m_triggerKey && modifiers == controlShift) {
        triggerSelectPreviousWindow();
        return true;
    }
    if (!isSwitcherStateActive())
        return false;
    // Control is up although no release was seen, for instance because another program got it. The
    // switcher closes without a choice, and the key goes on to its receiver.
    if (!hasControl(modifiers)) {
        triggerCancelWindowSwitcher();
        return false;
    }
    switch (key) {
    case Qt::Key_Escape:
        triggerCancelWindowSwitcher();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        triggerReleaseWindowSwitcher();
        break;
    case Qt::Key_Left:
        triggerKeyLeftOnWindowSwitcher();
        break;
    case Qt::Key_Up:
        triggerKeyUpOnWindowSwitcher();
        break;
    case Qt::Key_Right:
        triggerKeyRightOnWindowSwitcher();
        break;
    case Qt::Key_Down:
        triggerKeyDownOnWindowSwitcher();
        break;
    // Other keys do nothing but are still consumed, so they do not reach the focused widget while
    // the switcher is open.
    default:
        break;
    }
    return true;
}

bool ZrWindowSwitcherShortcutEventFilterExtension::processKeyRelease(
    int key, Qt::KeyboardModifiers modifiers)
{
    if (!isSwitcherStateActive())
        return false;
    switch (key) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        return true;
    case Qt::Key_Shift:
        return false;
    // Letting go of Control commits the selected window. The release is not consumed, so the
    // receiver also learns that the key is up.
    case Qt::Key_Control:
        triggerReleaseWindowSwitcher();
        return false;
    default:
        break;
    }
    if (key == m_triggerKey)
        return true;
    if (!hasControl(modifiers))
        triggerCancelWindowSwitcher();
    return false;
}

bool ZrWindowSwitcherShortcutEventFilterExtension::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto *keyEvent = static_cast<QKeyEvent *>(event);
        if (processKeyEvent(event->type(), keyEvent->key(), keyEvent->modifiers()))
            return true;
        break;
    }
    case QEvent::WindowDeactivate:
    case QEvent::ApplicationDeactivate:
        // Deactivation also occurs when focus moves between the application's own windows;
        // activeWindow is then not null and the switcher stays open. It is cancelled when no
        // window of the application is active.
        if (isSwitcherStateActive() && !QApplication::activeWindow())
            triggerCancelWindowSwitcher();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// Closes the state without emitting a signal, unlike release and cancel, so listeners are not
// told.
void ZrWindowSwitcherShortcutEventFilterExtension::deactivateWindowSwitcher()
{
    qDebug("  WindowSwitcher: deactivateWindowSwitcher(). Leave state WindowSwitcher.");
    m_state = Inactive;
}

void ZrWindowSwitcherShortcutEventFilterExtension::triggerSelectNextWindow()
{
    if (isSwitcherStateActive()) {
        qDebug("  WindowSwitcher: Control-Tab pressed: Switch to next (down) in window stack.");
        emit selectNextWindow();
        return;
    }
    qDebug(
        "Control-Tab pressed: Switch to second entry in window stack. Go to state WindowSwitcher.");
    // Set before the signal, so that a slot asking for the state, or triggering again, already
    // finds the switcher open and gets a step rather than a second start.
    m_state = Active;
    emit windowSwitcherActivated(ZrWindowSwitcher::Direction::forward);
}

void ZrWindowSwitcherShortcutEventFilterExtension::triggerSelectPreviousWindow()
{
    if (isSwitcherStateActive()) {
        qDebug("  WindowSwitcher: Control-Shift-Tab pressed: Switch to previous (up) in window "
               "stack.");
        emit selectPreviousWindow();
        return;
    }
    qDebug(
        "Control-Shift-Tab pressed: Switch to bottom in window stack. Go to state WindowSwitcher.");
    m_state = Active;
    emit windowSwitcherActivated(ZrWindowSwitcher::Direction::backward);
}

void ZrWindowSwitcherShortcutEventFilterExtension::triggerReleaseWindowSwitcher()
{
    if (!isSwitcherStateActive()) {
        qDebug("WindowSwitcher: triggerReleaseWindowSwitcher(): warning: SwitcherState is already "
               "inactive! do "
               "nothing.");
        return;
    }
    qDebug("  WindowSwitcher: Control key released or Control-Return/Enter pressed: Leave state "
           "WindowSwitcher.");
    // Cleared before the signal: a slot that activates a window can cause a WindowDeactivate
    // event, which must not cancel the switcher that is just being released.
    m_state = Inactive;
    emit windowSwitcherReleased();
}

void ZrWindowSwitcherShortcutEventFilterExtension::triggerCancelWindowSwitcher()
{
    if (!isSwitcherStateActive()) {
        qDebug("WindowSwitcher: triggerCancelWindowSwitcher(): warning: SwitcherState is already "
               "inactive! do "
               "nothing.");
        return;
    }
    qDebug("  WindowSwitcher: Control-Escape pressed: Cancel state WindowSwitcher.");
    m_state = Inactive;
    emit windowSwitcherCanceled();
}

// The four arrow methods emit without checking the state. processKeyPress calls them just while
// the switcher is active, but an exported function can make them emit in either state.
void ZrWindowSwitcherShortcutEventFilterExtension::triggerKeyUpOnWindowSwitcher()
{
    emit keyUpPressed();
}

void ZrWindowSwitcherShortcutEventFilterExtension::triggerKeyDownOnWindowSwitcher()
{
    emit keyDownPressed();
}

void ZrWindowSwitcherShortcutEventFilterExtension::triggerKeyLeftOnWindowSwitcher()
{
    emit keyLeftPressed();
}

void ZrWindowSwitcherShortcutEventFilterExtension::triggerKeyRightOnWindowSwitcher()
{
    emit keyRightPressed();
}

extern "C" {

bool IsWindowSwitcherInActiveState()
{
    const auto *filter = tabFilter();
    return filter && filter->isSwitcherStateActive();
}

bool WindowSwitcherProcessKeyEvent(int type, int key, int modifiers)
{
    auto *filter = tabFilter();
    if (!filter)
        return false;
    return filter->processKeyEvent(
        static_cast<QEvent::Type>(type), key,
        Qt::KeyboardModifiers(static_cast<Qt::KeyboardModifier>(modifiers)));
}

bool WindowSwitcherProcessWindowsKeyEvent(HWND, UINT message, WPARAM virtualKey)
{
    QEvent::Type type;
    if (message == WM_KEYDOWN)
        type = QEvent::KeyPress;
    else if (message == WM_KEYUP)
        type = QEvent::KeyRelease;
    else
        return false;
    const int key = qtKeyOfVirtualKey(virtualKey);
    if (key == 0)
        return false;
    // The message parameters do not carry the modifiers, so the system is asked for them. Just
    // Shift and Control are kept, so an extra Alt does not spoil the exact match in
    // processKeyPress. Example: message 0x0100 with key 9 while Control and Shift are held becomes
    // a KeyPress of Key_Tab with both modifiers and selects backward.
    const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
    Qt::KeyboardModifiers modifiers;
    if (held.testFlag(Qt::ShiftModifier))
        modifiers |= Qt::ShiftModifier;
    if (held.testFlag(Qt::ControlModifier))
        modifiers |= Qt::ControlModifier;
    return WindowSwitcherProcessKeyEvent(type, key, static_cast<int>(modifiers));
}

void WindowSwitcherTriggerSelectNextWindow()
{
    if (auto *filter = tabFilter())
        filter->triggerSelectNextWindow();
}

void WindowSwitcherTriggerSelectPreviousWindow()
{
    if (auto *filter = tabFilter())
        filter->triggerSelectPreviousWindow();
}

void WindowSwitcherTriggerReleaseWindowSwitcher()
{
    if (auto *filter = tabFilter())
        filter->triggerReleaseWindowSwitcher();
}

void WindowSwitcherTriggerCancelWindowSwitcher()
{
    if (auto *filter = tabFilter())
        filter->triggerCancelWindowSwitcher();
}

void WindowSwitcherTriggerKeyUpOnWindowSwitcher()
{
    if (auto *filter = tabFilter())
        filter->triggerKeyUpOnWindowSwitcher();
}

void WindowSwitcherTriggerKeyDownOnWindowSwitcher()
{
    if (auto *filter = tabFilter())
        filter->triggerKeyDownOnWindowSwitcher();
}

void WindowSwitcherTriggerKeyLeftOnWindowSwitcher()
{
    if (auto *filter = tabFilter())
        filter->triggerKeyLeftOnWindowSwitcher();
}

void WindowSwitcherTriggerKeyRightOnWindowSwitcher()
{
    if (auto *filter = tabFilter())
        filter->triggerKeyRightOnWindowSwitcher();
}
}
