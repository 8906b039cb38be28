/*
 * Keeps a window handle in step with a living Qt widget. Signals of the widget and of extensions
 * attached to it run into the report calls of the base class, which store the state and emit the
 * window signals. Connections are held in two lists: those for the active state can be replaced by
 * switchToEmbeddedWindow alone, the rest last until the widget or the handle is destroyed.
 * Activation runs the other way, from activate to the callback or the focus extension.
 */
#include "ZrGlobalQtWindowHandle.h"

#include "ZrEmbeddedWindowFocusExtension.h"
#include "ZrWidgeParentChangedExtension.h"
#include "ZrWidgetEnabledStateChangedExtension.h"
#include "ZrWidgetHiddenExtension.h"
#include "ZrWidgetShownExtension.h"
#include "ZrWindowClosedExtension.h"
#include "ZrWindowStateChangedExtension.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

namespace {

void disconnectAll(QList<QMetaObject::Connection> &connections)
{
    for (const QMetaObject::Connection &connection : qAsConst(connections)) {
        if (connection)
            QObject::disconnect(connection);
    }
    connections.clear();
}

} // namespace

ZrGlobalQtWindowHandle::ZrGlobalQtWindowHandle(QWidget *window, const Pointer &parent,
                                               ZrWindowType type,
                                               std::function<void()> activateCallback)
    : ZrGlobalWindowHandle(window, parent, type)
    , m_activateCallback(std::move(activateCallback))
{
    setupDefaultConnections(window);
    setupActiveStateChangedConnections(window);
    setupReparentConnections(window);
    if (auto *dockWidget = qobject_cast<QDockWidget *>(window))
        setupDockWidgetConnections(dockWidget);
}

ZrGlobalQtWindowHandle::~ZrGlobalQtWindowHandle()
{
    clearAllConnections();
}

bool ZrGlobalQtWindowHandle::isActive() const
{
    // m_focusExtension is null once the extension has been destroyed, and the window then counts
    // as inactive.
    return m_focusExtension && m_focusExtension->isActive();
}

void ZrGlobalQtWindowHandle::activate()
{
    // A callback replaces the activation through the focus extension; the two are not combined.
    if (m_activateCallback)
        m_activateCallback();
    else
        emit triggerActivateWindow();
}

void ZrGlobalQtWindowHandle::setActive(bool active)
{
    reportActive(active);
}

void ZrGlobalQtWindowHandle::setupDefaultConnections(QWidget *window)
{
    // The connections are cut before windowDestroyed goes out, so its receivers meet a handle that
    // no longer listens to the widget.
    m_defaultConnections << connect(window, &QObject::destroyed, this,
                                    [this] { reportDestroyed([this] { clearAllConnections(); }); });
    m_defaultConnections << connect(window, &QWidget::windowTitleChanged, this,
                                    [this](const QString &title) { reportTitle(title); });
    m_defaultConnections << connect(window, &QWidget::windowIconChanged, this,
                                    [this](const QIcon &icon) { reportIcon(icon); });

    // QWidget has no signals for these five changes, so the extensions supply them.
    auto *enabled = new ZrWidgetEnabledStateChangedExtension(window);
    auto *shown = new ZrWidgetShownExtension(window);
    auto *hidden = new ZrWidgetHiddenExtension(window);
    auto *closed = new ZrWindowClosedExtension(window);
    auto *state = new ZrWindowStateChangedExtension(window);
    m_defaultConnections << connect(enabled,
                                    &ZrWidgetEnabledStateChangedExtension::enabledStateChanged,
                                    this, [this](bool value) { reportEnabled(value); });
    m_defaultConnections << connect(shown, &ZrWidgetShownExtension::shown, this,
                                    [this] { reportShown(); });
    m_defaultConnections << connect(hidden, &ZrWidgetHiddenExtension::hidden, this,
                                    [this] { reportHidden(); });
    m_defaultConnections << connect(closed, &ZrWindowClosedExtension::closed, this, [this, window] {
        reportClosed();
        checkStillShownAfterClose(window);
    });
    m_defaultConnections << connect(state, &ZrWindowStateChangedExtension::windowStateChanged, this,
                                    [this](Qt::WindowStates value) { reportWindowState(value); });

    // Stored without signals. The closed flag is false even for a widget not yet shown, so its
    // first close is still announced.
    setInitialState(window->windowTitle(), window->windowIcon(), window->isEnabled(),
                    window->isVisible(), false, window->windowState());
}

// The closed extension speaks before the widget decides on the close; a widget that refused it
// is still visible once the event has been handled, and is reported shown again.
void ZrGlobalQtWindowHandle::checkStillShownAfterClose(QWidget *window)
{
    // The widget may be deleted before the timer runs, hence the QPointer; with this as context
    // the timer is dropped when the handle goes. reportClosed has cleared the visible flag, so
    // after a refused close reportShown sees a change and emits windowShown.
    QPointer<QWidget> guarded(window);
    QTimer::singleShot(0, this, [this, guarded] {
        if (guarded && !isDestroyed() && guarded->isVisible())
            reportShown();
    });
}

void ZrGlobalQtWindowHandle::setupActiveStateChangedConnections(QWidget *window)
{
    switchToEmbeddedWindow(window);
}

void ZrGlobalQtWindowHandle::switchToEmbeddedWindow(QWidget *window)
{
    // Cut first, or a second call would leave the old extension connected beside the new one.
    clearActiveStateConnections();
    m_focusExtension = ZrEmbeddedWindowFocusExtension::GetFocusExtension(window);
    if (!m_focusExtension)
        m_focusExtension = new ZrEmbeddedWindowFocusExtension(window);
    m_activeStateConnections << connect(m_focusExtension, &QObject::destroyed, this,
                                        [this] { m_focusExtension = nullptr; });
    m_activeStateConnections << connect(m_focusExtension,
                                        &ZrEmbeddedWindowFocusExtension::activeStateChanged, this,
                                        &ZrGlobalQtWindowHandle::setActive);
    m_activeStateConnections << connect(this, &ZrGlobalQtWindowHandle::triggerActivateWindow,
                                        m_focusExtension,
                                        &ZrEmbeddedWindowFocusExtension::activateWindow);
    // The string form picks the update() without arguments among its overloads and drops the bool;
    // the widget repaints on each change of the active flag.
    m_activeStateConnections << connect(this, SIGNAL(windowActiveStateChanged(bool)), window,
                                        SLOT(update()));
}

void ZrGlobalQtWindowHandle::setupReparentConnections(QWidget *window)
{
    auto *parentChanged = new ZrWidgeParentChangedExtension(window);
    // The window can be captured as a plain pointer because this connection is cut when the widget
    // is destroyed.
    m_defaultConnections << connect(parentChanged, &ZrWidgeParentChangedExtension::parentChanged,
                                    this, [this, window] { updateTopLevelState(window); });
    if (auto *dockWidget = qobject_cast<QDockWidget *>(window)) {
        m_defaultConnections << connect(dockWidget, &QDockWidget::topLevelChanged, this,
                                        [this, window] { updateTopLevelState(window); });
    }
}

void ZrGlobalQtWindowHandle::setupDockWidgetConnections(QDockWidget *)
{
    // Marks the handle as a dock window; the dock's own signal is connected in
    // setupReparentConnections.
    setDockWindowFlag(true);
}

void ZrGlobalQtWindowHandle::updateTopLevelState(QWidget *window)
{
    setWindowFlag(window->isWindow());
    // Cleared first, so a window that leaves its tabs and becomes top-level ends without the flag.
    setTabbifiedFlag(false);
    if (window->isWindow())
        return;
    // Docks tabbed in a QMainWindow do not sit in a QTabWidget, so the main window is asked for
    // the group.
    if (auto *dockWidget = qobject_cast<QDockWidget *>(window)) {
        if (auto *mainWindow = qobject_cast<QMainWindow *>(dockWidget->window()))
            setTabbifiedFlag(!mainWindow->tabifiedDockWidgets(dockWidget).isEmpty());
    }
    // Starts at the widget itself, so a QTabWidget counts as tabbed, as does a widget nested in
    // one at some depth.
    for (QWidget *widget = window; widget; widget = widget->parentWidget()) {
        if (qobject_cast<QTabWidget *>(widget)) {
            setTabbifiedFlag(true);
            break;
        }
    }
}

void ZrGlobalQtWindowHandle::clearActiveStateConnections()
{
    disconnectAll(m_activeStateConnections);
}

void ZrGlobalQtWindowHandle::clearAllConnections()
{
    clearActiveStateConnections();
    disconnectAll(m_defaultConnections);
}
