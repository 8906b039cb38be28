/*
 * Turns X events into debug log lines that read like window messages. Once install() has hooked
 * the filter into the application, XcbTracer receives each native event, picks out key presses,
 * left-button changes and focus changes, and hands them to traceMessage(). That function gathers
 * the padded name, the window description and the detail text and writes one line. A per-thread
 * flag keeps work done while a line is being built from producing further lines. The filter only
 * observes: Qt goes on to handle each event as usual.
 */
#include "ZrInputDiagnosticsNativeTracer.h"

#include "ZrInputDiagnosticsQtTracer.h"
#include "ZrLogger.h"
#include "ZrProcessWindows.h"
#include "ZrWindowTable.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <memory>

static const ZrLogger s_logger = ZrLogger::create("ZrCore", __FILE__);

namespace {

constexpr int kMaxNameLength = 95;
// The X server sets this top bit in the type of an event that a client sent with SendEvent.
// Masking it off lets both kinds reach the same case: 0x84 becomes 4, a button press.
constexpr uint8_t kSyntheticEventBit = 0x80;
constexpr xcb_button_t kLeftButton = 1;

// Set while this thread builds or writes a line, so that what that causes is not traced.
thread_local bool t_tracing = false;

// The window of an X id: a window of this program as its window-table number, its widget's or
// its own class and its title; any other window as its X id alone.
QString describeXWindow(xcb_window_t id)
{
    if (id == XCB_WINDOW_NONE)
        return QStringLiteral("<null>");
    for (QWindow *window : QGuiApplication::allWindows()) {
        // The handle test must come first: winId() creates the native window of a QWindow that has
        // none yet, and tracing must not change the program's windows.
        if (!window->handle() || window->winId() != id)
            continue;
        const auto number
            = static_cast<quint32>(reinterpret_cast<quintptr>(ZrWindowTable::handleFor(window)));
        // A widget's window is a Qt helper class, so the widget's own class name says more in the
        // log. Without a widget the QWindow itself is described.
        const QWidget *widget = GetWidgetForWindowId(number);
        const QObject *owner = widget ? static_cast<const QObject *>(widget) : window;
        return ZrInputDiagnosticsNativeTracer::describeWindow(
            number, QString::fromLatin1(owner->metaObject()->className()), window->title());
    }
    return ZrInputDiagnosticsNativeTracer::describeWindow(id, QString(), QString());
}

// Writes one line for an event. The caller has already checked that debug logging is on. For a key
// message wParam is the key code, for the other messages raised here it is 0.
void traceMessage(unsigned message, xcb_window_t window, uint64_t wParam)
{
    if (t_tracing)
        return;
    // Set before focusHidesText() and describeXWindow() run, because they call into Qt and may
    // lead to further events. The flag has to be cleared on the way out, or this thread would
    // trace nothing more.
    t_tracing = true;
    // The focus object is asked only for key messages, since the question can send it a query
    // event and other messages carry no key to hide.
    const bool masked = (message == ZrInputDiagnosticsNativeTracer::WmKeyDown
                         || message == ZrInputDiagnosticsNativeTracer::WmSysKeyDown)
        && ZrInputDiagnosticsQtTracer::focusHidesText();
    // X names no other window in its focus events.
    const QString detail = ZrInputDiagnosticsNativeTracer::messageDetail(
        message, wParam, QStringLiteral("<null>"), masked);
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrInputDiagnosticsNativeTracer::traceMessage",
           QStringLiteral("NATIVE %1 %2 %3%4"), QStringLiteral("post"),
           ZrInputDiagnosticsNativeTracer::messageName(message), describeXWindow(window), detail);
    t_tracing = false;
}

class XcbTracer : public QAbstractNativeEventFilter
{
public:
    // Returns false for every event, so that Qt still processes it. A true here would swallow the
    // input.
    bool nativeEventFilter(const QByteArray &eventType, void *message, long *) override
    {
        // The type name is checked before the cast below, because message points to an xcb event
        // only under that name. The log level is tested for each event, so tracing pauses when
        // debug logging is switched off later.
        if (eventType != "xcb_generic_event_t" || !s_logger.canLog(ZrLogger::Debug))
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        switch (event->response_type & ~kSyntheticEventBit) {
        case XCB_KEY_PRESS: {
            const auto *key = reinterpret_cast<const xcb_key_press_event_t *>(event);
            // The state field holds the modifiers as they were just before this event. Pressing
            // Alt alone is therefore still WM_KEYDOWN, and a key pressed while Alt is held is
            // WM_SYSKEYDOWN, with modifier 1 taken as Alt.
            const bool alt = key->state & XCB_MOD_MASK_1;
            traceMessage(alt ? ZrInputDiagnosticsNativeTracer::WmSysKeyDown
                             : ZrInputDiagnosticsNativeTracer::WmKeyDown,
                         key->event, key->detail);
            break;
        }
        case XCB_BUTTON_PRESS:
        case XCB_BUTTON_RELEASE: {
            // Press and release events share one layout in xcb, so one cast serves both cases.
            // Other buttons, and the wheel, which X reports as buttons, are dropped.
            const auto *button = reinterpret_cast<const xcb_button_press_event_t *>(event);
            if (button->detail == kLeftButton)
                traceMessage((event->response_type & ~kSyntheticEventBit) == XCB_BUTTON_PRESS
                                 ? ZrInputDiagnosticsNativeTracer::WmLButtonDown
                                 : ZrInputDiagnosticsNativeTracer::WmLButtonUp,
                             button->event, 0);
            break;
        }
        case XCB_FOCUS_IN:
        case XCB_FOCUS_OUT: {
            const auto *focus = reinterpret_cast<const xcb_focus_in_event_t *>(event);
            traceMessage((event->response_type & ~kSyntheticEventBit) == XCB_FOCUS_IN
                             ? ZrInputDiagnosticsNativeTracer::WmSetFocus
                             : ZrInputDiagnosticsNativeTracer::WmKillFocus,
                         focus->event, 0);
            break;
        }
        default:
            break;
        }
        return false;
    }
};

// The filter stays for the life of the program; it serves the application it was installed on.
std::unique_ptr<XcbTracer> s_filter;
// Becomes null when the application object is destroyed, so a later install() hooks the same
// filter into a new application.
QPointer<QCoreApplication> s_filteredApplication;

} // namespace

bool ZrInputDiagnosticsNativeTracer::install()
{
    // Tested before the log level, so a tracer that is already installed reports true even if
    // debug logging has been switched off since.
    if (s_filteredApplication)
        return true;
    if (!s_logger.canLog(ZrLogger::Debug))
        return false;
    QCoreApplication *application = QCoreApplication::instance();
    // The filter understands xcb events only, and platformName() has a meaning only for a GUI
    // application, hence the cast first.
    if (!qobject_cast<QGuiApplication *>(application)
        || QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    if (!s_filter)
        s_filter = std::make_unique<XcbTracer>();
    application->installNativeEventFilter(s_filter.get());
    s_filteredApplication = application;
    return true;
}

QString ZrInputDiagnosticsNativeTracer::messageName(unsigned message)
{
    const char *name = nullptr;
    switch (message) {
    case WmActivate:
        name = "WM_ACTIVATE";
        break;
    case WmSetFocus:
        name = "WM_SETFOCUS";
        break;
    case WmKillFocus:
        name = "WM_KILLFOCUS";
        break;
    case WmActivateApp:
        name = "WM_ACTIVATEAPP";
        break;
    case WmMouseActivate:
        name = "WM_MOUSEACTIVATE";
        break;
    case WmKeyDown:
        name = "WM_KEYDOWN";
        break;
    case WmSysKeyDown:
        name = "WM_SYSKEYDOWN";
        break;
    case WmCommand:
        name = "WM_COMMAND";
        break;
    case WmLButtonDown:
        name = "WM_LBUTTONDOWN";
        break;
    case WmLButtonUp:
        name = "WM_LBUTTONUP";
        break;
    default:
        return QString();
    }
    // Padding keeps the window column aligned: "WM_KEYDOWN" gets six blanks, while
    // "WM_MOUSEACTIVATE" fills the 16 characters exactly.
    return QString::fromLatin1(name).leftJustified(16, QLatin1Char(' '));
}

QString ZrInputDiagnosticsNativeTracer::messageDetail(unsigned message, uint64_t wParam,
                                                      const QString &otherWindow, bool masked)
{
    switch (message) {
    case WmActivate:
        return QStringLiteral("  state=%1").arg(wParam & 0xffff);
    case WmSetFocus:
        return QStringLiteral("  lostBy=%1").arg(otherWindow);
    case WmKillFocus:
        return QStringLiteral("  goesTo=%1").arg(otherWindow);
    case WmActivateApp:
        return QStringLiteral("  active=%1").arg(wParam);
    case WmKeyDown:
    case WmSysKeyDown:
        // A debug log must not spell out a password.
        return masked ? QStringLiteral("  vk=*")
                      : QStringLiteral("  vk=0x%1").arg(wParam, 2, 16, QLatin1Char('0'));
    // Two 16-bit halves share wParam: 0x00030064 gives "id=100 notify=3".
    case WmCommand:
        return QStringLiteral("  id=%1 notify=%2")
            .arg(wParam & 0xffff)
            .arg((wParam >> 16) & 0xffff);
    default:
        return QString();
    }
}

QString ZrInputDiagnosticsNativeTracer::describeWindow(uint64_t window, const QString &className,
                                                       const QString &title)
{
    if (window == 0)
        return QStringLiteral("<null>");
    // The class and title go in through one two-argument arg() call, so a "%3" inside a class name
    // is not taken for a place marker. Window 0x2a prints as 0000002a; a longer number is not cut.
    return QStringLiteral("%1 '%2' \"%3\"")
        .arg(window, 8, 16, QLatin1Char('0'))
        .arg(className.left(kMaxNameLength), title.left(kMaxNameLength));
}
