/*
 * Implements a dock whose active state comes from a focus extension, with a global window handle
 * as second source, and which can be registered on a window manager. The constructors taking a
 * manager run setup, createHandle and registerOnWindowManager in this order, since registering
 * needs the handle; the others stop after setup and have no handle. activate and isActive ask the
 * extension first, then the handle, then the widget itself. The destructor unregisters and cuts
 * the extension's connections before the members go.
 */
#include "ZrDockWindow.h"

#include "ZrDockWindowStyle.h"
#include "ZrEmbeddedWindowFocusExtension.h"
#include "ZrGlobalWindowHandle.h"
#include "ZrWindowManager.h"

#include <QCloseEvent>

namespace {

QWidget *topLevelOf(QWidget *parent)
{
    // The dock hangs under the window that holds parent, not under parent itself; null stays null.
    return parent ? parent->window() : nullptr;
}

} // namespace

ZrDockWindow::ZrDockWindow(QWidget *parent, Qt::WindowFlags flags)
    : ZrDockWindow(QString(), parent, flags)
{
}

ZrDockWindow::ZrDockWindow(const QString &title, QWidget *parent, Qt::WindowFlags flags)
    : QDockWidget(title, topLevelOf(parent), flags)
{
    setup();
}

ZrDockWindow::ZrDockWindow(std::shared_ptr<ZrWindowManager> manager, QWidget *parent,
                           std::function<void()> onActivate, Qt::WindowFlags flags)
    : ZrDockWindow(QString(), std::move(manager), parent, std::move(onActivate), flags)
{
}

ZrDockWindow::ZrDockWindow(const QString &title, std::shared_ptr<ZrWindowManager> manager, QWidget *parent,
                           std::function<void()> onActivate, Qt::WindowFlags flags)
    : QDockWidget(title, topLevelOf(parent), flags)
    , m_windowManager(std::move(manager))
{
    setup();
    // Gets the parent as the caller passed it, not its top-level window, so the handle is tied to
    // that exact widget.
    createHandle(parent, std::move(onActivate));
    registerOnWindowManager(parent);
}

ZrDockWindow::~ZrDockWindow()
{
    unregisterFromWindowManager();
    // If the extension dies while the base classes clean up, its destroyed signal must no longer
    // reach the lambda from setup, which writes a member that is gone by then.
    for (const QMetaObject::Connection &connection : qAsConst(m_extensionConnections))
        disconnect(connection);
    m_extensionConnections.clear();
}

void ZrDockWindow::setup()
{
    m_focusExtension = ZrEmbeddedWindowFocusExtension::GetFocusExtension(this);
    if (!m_focusExtension)
        m_focusExtension = new ZrEmbeddedWindowFocusExtension(this);
    // Clears the pointer when the extension is deleted, so activate and isActive fall back to the
    // handle.
    m_extensionConnections << connect(m_focusExtension, &QObject::destroyed, this,
                                      [this]() { m_focusExtension = nullptr; });
    m_extensionConnections << connect(m_focusExtension, &ZrEmbeddedWindowFocusExtension::activeStateChanged,
                                      this, &ZrDockWindow::activeStateChanged);
    m_extensionConnections << connect(m_focusExtension, &ZrEmbeddedWindowFocusExtension::activated, this,
                                      &ZrDockWindow::activated);
    m_extensionConnections << connect(m_focusExtension, &ZrEmbeddedWindowFocusExtension::deactivated, this,
                                      &ZrDockWindow::deactivated);
    // The title bar shows the active state: repaint it when that changes.
    connect(this, &ZrDockWindow::activeStateChanged, this, [this]() { update(); });

    // Read once here; setup does not follow later palette changes.
    const QColor text = palette().color(QPalette::Text);
    auto *style = new ZrDockWindowStyle(this, QColor(236, 113, 23, 255), Qt::lightGray, Qt::white);
    style->setLeaderTitleTextColor(text);
    setStyle(style);
}

void ZrDockWindow::createHandle(QWidget *parent, std::function<void()> onActivate)
{
    // An existing handle is kept, and the onActivate of a second call goes unused.
    if (m_windowHandle)
        return;
    if (!parent) {
        m_windowHandle = ZrGlobalWindowHandle::GetOrCreateHandle(this, ZrWindowTypeStandard, std::move(onActivate));
        return;
    }
    // The parent's handle has to exist first, because the dock's own is requested with it. The
    // parent gets an empty callback; onActivate belongs to the dock.
    const auto parentHandle = ZrGlobalWindowHandle::GetOrCreateHandle(parent, ZrWindowTypeStandard, {});
    m_windowHandle = ZrGlobalWindowHandle::GetOrCreateHandle(this, parentHandle, ZrWindowTypeStandard,
                                                             std::move(onActivate));
}

void ZrDockWindow::registerOnWindowManager(QWidget *)
{
    // Both are needed; otherwise activation through the handle does not raise the dock either.
    if (!m_windowManager || !m_windowHandle)
        return;
    m_windowManager->registerWindow(m_windowHandle);
    connect(m_windowHandle.get(), &ZrGlobalWindowHandle::windowActivated, this, &QWidget::raise);
}

void ZrDockWindow::unregisterFromWindowManager()
{
    // The check makes this do nothing for a dock that is not registered, so the destructor can
    // call it for docks built without a manager.
    if (m_windowManager && m_windowManager->isWindowRegistred(m_windowHandle))
        m_windowManager->unregisterWindow(m_windowHandle);
}

bool ZrDockWindow::shouldBeVisibleInMainWindowFullScreen() const
{
    return true;
}

void ZrDockWindow::activate()
{
    if (isActive())
        return;
    if (m_focusExtension)
        m_focusExtension->activateWindow();
    else if (m_windowHandle)
        m_windowHandle->activate();
    else
        setFocus();
}

bool ZrDockWindow::isActive() const
{
    if (m_focusExtension)
        return m_focusExtension->isActive();
    if (m_windowHandle)
        return m_windowHandle->isActive();
    // True for a docked window whenever its main window is the active one, so this last resort
    // cannot tell docks of one window apart.
    return isActiveWindow();
}

bool ZrDockWindow::isLeader() const
{
    return m_leader;
}

void ZrDockWindow::setLeader(bool leader)
{
    m_leader = leader;
}

void ZrDockWindow::setWidget(QWidget *widget)
{
    QDockWidget::setWidget(widget);
    // The former content must not go on setting this dock's title and icon.
    for (const QMetaObject::Connection &connection : qAsConst(m_widgetConnections))
        disconnect(connection);
    m_widgetConnections.clear();
    // A title that is already set wins: neither title nor icon is then taken from the content.
    // With an empty title both are copied now and followed from here on.
    if (widget && windowTitle().isEmpty()) {
        m_widgetConnections << connect(widget, &QWidget::windowTitleChanged, this, &QWidget::setWindowTitle);
        m_widgetConnections << connect(widget, &QWidget::windowIconChanged, this, &QWidget::setWindowIcon);
        setWindowTitle(widget->windowTitle());
        setWindowIcon(widget->windowIcon());
    }
    // Sent for a null widget too, and after the base call, so a listener such as the margins
    // extension reads the new widget().
    emit widgetChanged();
}

ZrDockWindow::ClosedCallback ZrDockWindow::getClosedCallbackFunction() const
{
    return m_closedCallback;
}

void ZrDockWindow::setClosedCallbackFunction(const ClosedCallback &callback)
{
    m_closedCallback = callback;
}

void ZrDockWindow::closeEvent(QCloseEvent *event)
{
    QDockWidget::closeEvent(event);
    // A refused close reports nothing, unlike ZrDockWidget, which emits in both cases.
    if (!event->isAccepted())
        return;
    emit closed();
    if (m_closedCallback) {
        // The copy keeps the function alive while it runs, even if it installs another callback
        // through setClosedCallbackFunction.
        const ClosedCallback callback = m_closedCallback;
        callback(*this);
    }
}
