/*
 * Holds a main window's dock inside a splitter or tab widget and can give it up again.
 * setDockWidget() records the dock and its main-window state; attachDockWidget() then embeds it,
 * once the main window has let go of it, and detachDockWidget() leaves it hidden and without a
 * parent. The record outlives a detach, so the same dock can be attached again. While embedded,
 * signals from the dock and its helper extensions show the placeholder, close it, and keep title
 * and icon in step.
 */
#include "ZrDockContainerPlaceholder.h"

#include "ZrDockContainer.h"
#include "ZrDockContainerSplitter.h"
#include "ZrDockContainerTabWidget.h"
#include "ZrDockWindow.h"
#include "ZrHBoxLayout.h"
#include "ZrWidgetShownExtension.h"
#include "ZrWidgetShownToParentExtension.h"
#include "ZrWindowClosedExtension.h"

#include <QDebug>
#include <QMainWindow>

ZrDockContainerPlaceholder::ZrDockContainerPlaceholder(QWidget *owner, const QString &name)
    : QWidget(owner)
    , m_name(name)
    , m_owner(owner)
{
    setObjectName(name);
    setContentsMargins(0, 0, 0, 0);
    setBackgroundRole(QPalette::Window);
}

// Takes only the name from the dock; it is not recorded until setDockWidget() is called. A null
// dock gives an empty name.
ZrDockContainerPlaceholder::ZrDockContainerPlaceholder(QWidget *owner, QDockWidget *dock)
    : QWidget(owner)
    , m_name(dock ? dock->objectName() : QString())
    , m_owner(owner)
{
    setObjectName(m_name);
    setContentsMargins(0, 0, 0, 0);
}

ZrDockContainerPlaceholder::~ZrDockContainerPlaceholder()
{
    // An embedded dock belongs to the main window, not to this tree: give it up unharmed.
    if (m_attached && m_dockWidget) {
        // Disconnected first so that hiding the dock runs no handler on a placeholder being
        // destroyed. The parent must then be cleared, or QWidget's destructor would delete the
        // dock with its children.
        clearConnections();
        m_dockWidget->hide();
        m_dockWidget->setParent(nullptr);
        m_attached = false;
    }
    releaseDockWidget();
}

// Must run while the dock is still in the main window, since area, features and floating state are
// read from there. A null argument just forgets the previous dock.
void ZrDockContainerPlaceholder::setDockWidget(QDockWidget *dock, QMainWindow *mainWindow)
{
    releaseDockWidget();
    if (!dock || !mainWindow)
        return;
    m_dockWidget = dock;
    m_dockMainWindow = mainWindow;
    m_dockParent = dock->parentWidget();
    m_dockArea = mainWindow->dockWidgetArea(dock);
    m_dockFeatures = dock->features();
    m_dockWindowState = dock->windowState();
    m_dockFloating = dock->isFloating();
    setWindowIcon(dock->windowIcon());
    setWindowTitle(dock->windowTitle());
    // Kept apart from m_connections because those are dropped on every attach and detach, while
    // this one lasts as long as the dock is recorded.
    m_destroyedConnection
        = connect(dock, &QObject::destroyed, this, &ZrDockContainerPlaceholder::releaseDockWidget);
}

// Only forgets the dock and resets the record; it neither hides nor reparents it, so an embedded
// dock has to be detached beforehand.
void ZrDockContainerPlaceholder::releaseDockWidget()
{
    if (!m_dockWidget)
        return;
    disconnect(m_destroyedConnection);
    clearConnections();
    m_dockWidget = nullptr;
    m_dockMainWindow = nullptr;
    m_dockParent = nullptr;
    m_dockArea = Qt::NoDockWidgetArea;
    m_dockFeatures = {};
    m_dockWindowState = {};
    m_dockFloating = false;
    m_attached = false;
}

bool ZrDockContainerPlaceholder::attachDockWidget()
{
    // The dock must already be out of the main window: while that still reports an area for it,
    // nothing is changed and the result is false.
    if (m_attached || !m_dockWidget || isDockInMainWindow())
        return false;
    QDockWidget *dock = m_dockWidget;

    // Read before hide() below, after which the answer would be false.
    const bool visible = dockVisibleToParent();
    if (placeholderTabWidget())
        setTabVisible(visible);

    dock->hide();
    dock->setParent(nullptr);
    // Lifts the zero size that detaching fixed.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);

    // The handlers are connected after the dock was hidden and reparented, so those steps do not
    // trigger them, and old ones go first so that none is connected twice.
    clearConnections();
    if (auto *dockWindow = qobject_cast<ZrDockWindow *>(dock)) {
        m_connections << connect(dockWindow, &ZrDockWindow::activated, this, [this] {
            show();
            // Showing the placeholder is not enough in a tab widget; its tab must also become the
            // current one.
            if (ZrDockContainerTabWidget *tabs = placeholderTabWidget())
                tabs->setCurrentIndex(tabs->indexOf(this));
            window()->show();
        });
    }
    auto *shownToParent = new ZrWidgetShownToParentExtension(dock);
    m_extensions << shownToParent;
    m_connections << connect(shownToParent, &ZrWidgetShownToParentExtension::shownToParent, this,
                             [this] {
                                 show();
                                 window()->show();
                             });
    auto *shown = new ZrWidgetShownExtension(dock);
    m_extensions << shown;
    m_connections << connect(shown, &ZrWidgetShownExtension::shown, this, [this] { show(); });
    auto *closed = new ZrWindowClosedExtension(dock);
    m_extensions << closed;
    m_connections << connect(closed, &ZrWindowClosedExtension::closed, this,
                             &ZrDockContainerPlaceholder::closeEmbeddedDock);
    m_connections << connect(dock, &QWidget::windowIconChanged, this, &QWidget::setWindowIcon);
    m_connections << connect(dock, &QWidget::windowTitleChanged, this, &QWidget::setWindowTitle);

    setWindowIcon(dock->windowIcon());
    setWindowTitle(dock->windowTitle());
    setContentsMargins(0, 0, 0, 0);
    auto *layout = new ZrHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // An explicitly hidden widget stays hidden when added to a layout, so showing the dock is a
    // separate step, for instance through setDockVisible().
    layout->addWidget(dock);

    m_attached = true;
    return true;
}

bool ZrDockContainerPlaceholder::detachDockWidget()
{
    if (!m_attached || !m_dockWidget || isDockInMainWindow())
        return false;
    // Comes before the hiding, so that taking the dock out is not handled as the user closing or
    // showing it.
    clearConnections();
    hide();
    m_dockWidget->hide();
    // Keeps the empty placeholder from taking up room in its splitter; attaching lifts the limit.
    setFixedSize(0, 0);
    if (QLayout *box = layout()) {
        box->removeWidget(m_dockWidget);
        m_dockWidget->setParent(nullptr);
        box->deleteLater();
    } else {
        m_dockWidget->setParent(nullptr);
    }
    // The dock pointer and recorded state stay, so they can still be read to put the dock back
    // where it was.
    m_attached = false;
    return true;
}

void ZrDockContainerPlaceholder::clearConnections()
{
    for (const QMetaObject::Connection &connection : qAsConst(m_connections))
        disconnect(connection);
    m_connections.clear();
    // An extension that was destroyed earlier reads as null through its QPointer, and deleting
    // null does nothing.
    for (const QPointer<QObject> &extension : qAsConst(m_extensions))
        delete extension.data();
    m_extensions.clear();
}

void ZrDockContainerPlaceholder::closeEmbeddedDock()
{
    // Closed first, so that this placeholder is already hidden when the container counts its
    // visible docks.
    close();
    // The last visible dock of the container takes its window along.
    if (m_container && m_container->countVisibleChilds() == 0) {
        QWidget *container = window();
        if (container->isVisible())
            container->close();
    }
}

bool ZrDockContainerPlaceholder::hasDockWidget() const
{
    return m_dockWidget != nullptr;
}

bool ZrDockContainerPlaceholder::isAttached() const
{
    return m_dockWidget && m_attached;
}

bool ZrDockContainerPlaceholder::isDockInMainWindow() const
{
    // QMainWindow reports NoDockWidgetArea for a dock it does not manage, which serves as the
    // membership test.
    return m_dockWidget && m_dockMainWindow
        && m_dockMainWindow->dockWidgetArea(m_dockWidget) != Qt::NoDockWidgetArea;
}

bool ZrDockContainerPlaceholder::hasDockContainer() const
{
    return m_container != nullptr;
}

ZrDockContainer *ZrDockContainerPlaceholder::container() const
{
    return m_container;
}

void ZrDockContainerPlaceholder::setContainer(ZrDockContainer *container)
{
    m_container = container;
}

ZrMainWindowDockWidgetGroup *ZrDockContainerPlaceholder::dockGroup() const
{
    return m_dockGroup;
}

void ZrDockContainerPlaceholder::setDockGroup(ZrMainWindowDockWidgetGroup *group)
{
    m_dockGroup = group;
}

QDockWidget *ZrDockContainerPlaceholder::dockWidget() const
{
    return m_dockWidget;
}

QMainWindow *ZrDockContainerPlaceholder::dockMainWindow() const
{
    return m_dockMainWindow;
}

void ZrDockContainerPlaceholder::setDockMainWindow(QMainWindow *mainWindow)
{
    m_dockMainWindow = mainWindow;
}

Qt::DockWidgetArea ZrDockContainerPlaceholder::dockArea() const
{
    return m_dockArea;
}

// Like the other dock setters up to setDockWindowState(), this changes only the record; the dock
// itself does not move.
void ZrDockContainerPlaceholder::setDockArea(Qt::DockWidgetArea area)
{
    m_dockArea = area;
}

QDockWidget::DockWidgetFeatures ZrDockContainerPlaceholder::dockFeatures() const
{
    return m_dockFeatures;
}

void ZrDockContainerPlaceholder::setDockFeatures(QDockWidget::DockWidgetFeatures features)
{
    m_dockFeatures = features;
}

bool ZrDockContainerPlaceholder::dockFloating() const
{
    return m_dockFloating;
}

void ZrDockContainerPlaceholder::setDockFloating(bool floating)
{
    m_dockFloating = floating;
}

void ZrDockContainerPlaceholder::setDockParent(QWidget *parent)
{
    m_dockParent = parent;
}

void ZrDockContainerPlaceholder::setDockWindowState(Qt::WindowStates state)
{
    m_dockWindowState = state;
}

bool ZrDockContainerPlaceholder::dockVisible() const
{
    if (!m_dockWidget)
        return m_visible;
    if (ZrDockContainerTabWidget *tabs = placeholderTabWidget()) {
        // A dock on a background tab is not visible to Qt, so the tab is asked instead: with tab 0
        // current, the dock on tab 2 still counts as visible unless its tab is hidden. A
        // placeholder not in the tab widget gives index -1 and false.
        const int index = tabs->indexOf(const_cast<ZrDockContainerPlaceholder *>(this));
        return index >= 0 && tabs->isTabVisible(index);
    }
    return m_dockWidget->isVisible();
}

bool ZrDockContainerPlaceholder::dockVisibleToParent() const
{
    if (!m_dockWidget)
        return m_visible;
    const bool visible = m_dockWidget->isVisibleTo(this);
    qDebug() << "ZrDockContainerPlaceholder::dockVisibleToParent" << m_dockWidget->parentWidget()
             << this << visible << m_dockWidget->isVisibleTo(window());
    return visible;
}

void ZrDockContainerPlaceholder::setDockVisible(bool visible)
{
    // Remembered even without a dock, when both visibility queries return it; with a dock they ask
    // the dock or its tab instead.
    m_visible = visible;
    if (m_dockWidget)
        m_dockWidget->setVisible(visible);
}

ZrDockContainerSplitter *ZrDockContainerPlaceholder::placeholderSplitter() const
{
    // Goes by the owner given at construction, not by parentWidget(), which changes when the
    // placeholder is reparented. Null for another kind of owner.
    return qobject_cast<ZrDockContainerSplitter *>(m_owner);
}

ZrDockContainerTabWidget *ZrDockContainerPlaceholder::placeholderTabWidget() const
{
    return qobject_cast<ZrDockContainerTabWidget *>(m_owner);
}

void ZrDockContainerPlaceholder::setTabVisible(bool visible)
{
    if (ZrDockContainerTabWidget *tabs = placeholderTabWidget()) {
        // The index is -1 until the placeholder has been added as a tab; the call then does
        // nothing.
        const int index = tabs->indexOf(this);
        if (index >= 0)
            tabs->setTabVisible(index, visible);
    }
}
