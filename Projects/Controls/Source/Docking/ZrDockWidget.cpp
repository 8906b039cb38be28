/*
 * Supplies a dock that announces its closing, and helper objects that attach to a QDockWidget and
 * adjust it through its signals. The margin helpers end in one constructor, which connects those
 * signals to applyContentsMargins; the DPI-aware ones differ only in scaling the values first. The
 * window helper swaps window flags when the dock floats or docks. Each helper is a child of its
 * dock, so it does not outlive the dock.
 */
#include "ZrDockWidget.h"

#include "ZrDockWindow.h"
#include "ZrHighDpi.h"

#include <QCloseEvent>

ZrDockWidget::ZrDockWidget(const QString &title, QWidget *parent, Qt::WindowFlags flags)
    : QDockWidget(title, parent, flags)
{
}

ZrDockWidget::ZrDockWidget(QWidget *parent, Qt::WindowFlags flags)
    : QDockWidget(parent, flags)
{
}

void ZrDockWidget::activate()
{
    // Comes first because activateWindow has no effect on a window that is not visible.
    show();
    raise();
    activateWindow();
    setFocus();
}

void ZrDockWidget::closeEvent(QCloseEvent *event)
{
    QDockWidget::closeEvent(event);
    // Qt hides the widget after this event returns, so a slot called directly still finds a
    // visible dock visible.
    emit closed();
}

ZrDockWidgetCleanMarginsExtension::ZrDockWidgetCleanMarginsExtension(QDockWidget *dock)
    : ZrDockWidgetCleanMarginsExtension(dock, defaultDockedMargins(), defaultFloatingMargins())
{
}

ZrDockWidgetCleanMarginsExtension::ZrDockWidgetCleanMarginsExtension(QDockWidget *dock, const QMargins &margins)
    : ZrDockWidgetCleanMarginsExtension(dock, margins, margins)
{
}

ZrDockWidgetCleanMarginsExtension::ZrDockWidgetCleanMarginsExtension(QDockWidget *dock, const QMargins &docked,
                                                                     const QMargins &floating)
    : QObject(dock)
    , m_dock(dock)
    , m_dockedMargins(docked)
    , m_floatingMargins(floating)
{
    // The signals' arguments are dropped, as applyContentsMargins reads the current state from the
    // dock.
    connect(dock, &QDockWidget::dockLocationChanged, this, &ZrDockWidgetCleanMarginsExtension::applyContentsMargins);
    connect(dock, &QDockWidget::topLevelChanged, this, &ZrDockWidgetCleanMarginsExtension::applyContentsMargins);
    if (auto *window = qobject_cast<ZrDockWindow *>(dock))
        connect(window, &ZrDockWindow::widgetChanged, this, &ZrDockWidgetCleanMarginsExtension::applyContentsMargins);
    // No signal reports the state at construction, so the first pass is made by hand.
    applyContentsMargins();
}

QMargins ZrDockWidgetCleanMarginsExtension::defaultDockedMargins()
{
    return QMargins(0, 7, 0, 0);
}

QMargins ZrDockWidgetCleanMarginsExtension::defaultFloatingMargins()
{
    return QMargins(4, 7, 4, 4);
}

void ZrDockWidgetCleanMarginsExtension::applyContentsMargins()
{
    // Without a content widget nothing happens. With the defaults, going from docked to floating
    // changes left, right and bottom from 0 to 4 while the top stays 7.
    if (QWidget *content = m_dock->widget())
        content->setContentsMargins(m_dock->isFloating() ? m_floatingMargins : m_dockedMargins);
}

namespace {

QMargins scaled(const QMargins &margins)
{
    // No widget is passed, so the result cannot follow a particular dock.
    return ZrHighDpi::getDpiAdjustedMargins(margins, static_cast<QWidget *>(nullptr));
}

} // namespace

// The defaults are static functions, so they can be called before the base object exists. The base
// stores the scaled values, and they are not scaled again afterwards.
ZrDockWidgetCleanDpiAwareMarginsExtension::ZrDockWidgetCleanDpiAwareMarginsExtension(QDockWidget *dock)
    : ZrDockWidgetCleanMarginsExtension(dock, scaled(defaultDockedMargins()), scaled(defaultFloatingMargins()))
{
}

ZrDockWidgetCleanDpiAwareMarginsExtension::ZrDockWidgetCleanDpiAwareMarginsExtension(QDockWidget *dock,
                                                                                     const QMargins &margins)
    : ZrDockWidgetCleanMarginsExtension(dock, scaled(margins))
{
}

ZrDockWidgetCleanDpiAwareMarginsExtension::ZrDockWidgetCleanDpiAwareMarginsExtension(QDockWidget *dock,
                                                                                     const QMargins &docked,
                                                                                     const QMargins &floating)
    : ZrDockWidgetCleanMarginsExtension(dock, scaled(docked), scaled(floating))
{
}

ZrDockWidgetFloatingAsWindowExtension::ZrDockWidgetFloatingAsWindowExtension(QDockWidget *dock)
    : QObject(dock)
    // Docked again, the dock is a plain child whatever window type it had when built.
    , m_dockedWindowFlags(dock->windowFlags() & ~Qt::WindowType_Mask)
    , m_dock(dock)
{
    // The string form finds the slot by name at run time: after a rename this still compiles, but
    // the connection fails.
    connect(dock, SIGNAL(topLevelChanged(bool)), this, SLOT(handleTopLevelChanged(bool)));
}

// The task bar entry of a floating window comes from the window manager for every Qt::Window
// that is not a tool window; the extended window styles of other platforms have no counterpart.
void ZrDockWidgetFloatingAsWindowExtension::handleTopLevelChanged(bool topLevel)
{
    // Replaces the whole flag set, so hints put on the dock after this helper was built are lost
    // on docking.
    m_dock->setWindowFlags(topLevel ? Qt::WindowFlags(FloatingWindowFlags) : m_dockedWindowFlags);
    // setWindowFlags hides the widget, so without this the dock would vanish at each switch.
    m_dock->show();
}
