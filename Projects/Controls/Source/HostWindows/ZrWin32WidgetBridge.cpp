/*
 * Embeds a Qt widget in a host window of this process and hands keyboard input back to that
 * window. setParentWindow has to succeed once before anything can be forwarded, because the key
 * and Tab paths look up their receiver through m_nativeParent. Shortcut keys are posted as
 * key-down and key-up messages, while Tab leaving the last or first inner widget is sent directly.
 */
#include "ZrWin32WidgetBridge.h"

#include "ZrHostMessageEvent.h"
#include "ZrWinWidget_p.h"
#include "ZrWindowTable.h"

#include <QApplication>
#include <QKeyEvent>
#include <QVariant>
#include <QVector>

namespace {

// wParam tells the direction: 1 for the next control, 0 for the previous one.
constexpr UINT kTabLeft = WM_USER + 14;

// The Windows virtual key of a Qt key: letters and digits have the same codes; 0 for a key
// that is not forwarded.
WPARAM virtualKey(int key)
{
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return static_cast<WPARAM>(key);
    // The function keys are consecutive on both sides, so the offset carries over: F5 is 4 past F1
    // and gives 0x74.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 0x70 + static_cast<WPARAM>(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace:
        return 0x08;
    // Both share one code; the direction shows in the Shift key, which keyPressEvent forwards as a
    // key of its own.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 0x09;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 0x0D;
    case Qt::Key_Escape:
        return 0x1B;
    case Qt::Key_Space:
        return 0x20;
    case Qt::Key_PageUp:
        return 0x21;
    case Qt::Key_PageDown:
        return 0x22;
    case Qt::Key_End:
        return 0x23;
    case Qt::Key_Home:
        return 0x24;
    case Qt::Key_Left:
        return 0x25;
    case Qt::Key_Up:
        return 0x26;
    case Qt::Key_Right:
        return 0x27;
    case Qt::Key_Down:
        return 0x28;
    case Qt::Key_Insert:
        return 0x2D;
    case Qt::Key_Delete:
        return 0x2E;
    default:
        return 0;
    }
}

} // namespace

ZrWin32WidgetBridge::ZrWin32WidgetBridge(HWND parentWindow)
{
    setParentWindow(parentWindow);
}

ZrWin32WidgetBridge::~ZrWin32WidgetBridge() = default;

HWND ZrWin32WidgetBridge::parentWindow() const
{
    return m_nativeParent;
}

void ZrWin32WidgetBridge::setParentWindow(HWND window)
{
    static const char *const function = "ZrWin32WidgetBridge::setParentWindow";
    // The first successful embedding is final. An ignored handle leaves the member null, so a
    // later call can still embed.
    if (m_nativeParent)
        return;
    QWidget *host = ZrHostWidgetOf(window);
    if (!host) {
        ZR_LOG(ZrWinWidgetLogger(), ZrLogger::Debug, function,
               QStringLiteral("Ignored, Handle: %1 (no window of this process)"),
               QStringLiteral("%1").arg(reinterpret_cast<quintptr>(window), 16, 16, QLatin1Char('0')));
        return;
    }
    m_nativeParent = window;
    // Reparenting hides a widget, which is why setVisible(true) has to follow at the end.
    setParent(host, Qt::FramelessWindowHint);
    setProperty("_q_embedded_native_parent_handle", QVariant::fromValue(reinterpret_cast<quintptr>(window)));
    QEvent embedding(QEvent::EmbeddingControl);
    QCoreApplication::sendEvent(this, &embedding);
    setVisible(true);
}

void ZrWin32WidgetBridge::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Alt combinations are not forwarded; they take the normal Qt route.
    if (modifiers & Qt::AltModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    QVector<WPARAM> keys;
    if (modifiers & Qt::ControlModifier)
        keys.append(VK_CONTROL);
    if (modifiers & Qt::ShiftModifier)
        keys.append(VK_SHIFT);
    const WPARAM key = virtualKey(event->key());
    QObject *host = ZrWindowTable::object(m_nativeParent);
    // Only combinations with Ctrl or Shift go to the host. A plain letter, an unmapped key (Shift
    // pressed alone maps to 0) or a missing host window leaves the event to Qt.
    if (keys.isEmpty() || !key || !host) {
        QWidget::keyPressEvent(event);
        return;
    }
    keys.append(key);
    // Posted events belong to the queue, which deletes them, and they keep their order.
    // Ctrl+Shift+S goes down as 17, 16, 83 and comes up as 83, 16, 17, so the modifiers are held
    // around the key.
    for (const WPARAM k : keys)
        QCoreApplication::postEvent(host, new ZrHostMessageEvent(WM_KEYDOWN, k, 0));
    for (auto it = keys.crbegin(); it != keys.crend(); ++it)
        QCoreApplication::postEvent(host, new ZrHostMessageEvent(WM_KEYUP, *it, 0));
    // The host has it; it must not reach the host's widgets a second time.
    event->accept();
}

bool ZrWin32WidgetBridge::nativeEvent(const QByteArray &eventType, void *message, long *result)
{
    return QWidget::nativeEvent(eventType, message, result);
}

bool ZrWin32WidgetBridge::focusNextPrevChild(bool next)
{
    QWidget *focus = QApplication::focusWidget();
    // When the focus is not on a widget inside the bridge there is no position to step from, so Qt
    // decides.
    if (!focus || !isAncestorOf(focus))
        return QWidget::focusNextPrevChild(next);
    const QList<QWidget *> inside = ZrFocusChainInside(this);
    const int at = inside.indexOf(focus);
    if (next) {
        // The search stops at the end of the list instead of wrapping to its start; that is how
        // Tab gets out to the host.
        for (int i = at + 1; i < inside.size(); ++i) {
            if (ZrTakesTabFocus(inside.at(i), this)) {
                inside.at(i)->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
    } else {
        for (int i = at - 1; i >= 0; --i) {
            if (ZrTakesTabFocus(inside.at(i), this)) {
                inside.at(i)->setFocus(Qt::BacktabFocusReason);
                return true;
            }
        }
    }
    // Tab leaves the Qt side: the host focuses its own next or previous control.
    if (QObject *host = ZrWindowTable::object(m_nativeParent)) {
        // Sent, not posted, so the host's object has handled it before this returns and the event
        // can live on the stack.
        ZrHostMessageEvent message(kTabLeft, next ? 1 : 0, 0);
        QCoreApplication::sendEvent(host, &message);
    }
    // The Tab counts as handled even without a host object; false would let Qt go on looking for a
    // widget to focus.
    return true;
}
