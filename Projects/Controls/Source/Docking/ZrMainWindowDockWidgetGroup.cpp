/*
 * Keeps a record for each dock of a group and shows, hides, saves and restores the docks as a
 * unit. Docks are added first; applyTo then reads the stored XML into the records, and showGroup
 * applies the records and starts listening. While the group is shown, eventFilter and the dock
 * slots write what the user does back into the records. hideGroup stops listening, records the
 * final state and closes the docks; closing the main window does this and saves. A second set of
 * records holds the defaults that restoreDefaultState copies back.
 */
#include "ZrMainWindowDockWidgetGroup.h"
#include "ZrMainWindowDockWidgetGroup_p.h"

#include "ZrDockContainer.h"
#include "ZrDockWindow.h"
#include "ZrDockWindowContextMenuAction.h"
#include "ZrSettingsStore.h"
#include "ZrSettingsXmlReader.h"
#include "ZrSettingsXmlWriter.h"

#include <QAction>
#include <QCoreApplication>
#include <QDockWidget>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMap>
#include <QMenu>

#include <QDebug>

using DockInfo = ZrMainWindowDockWidgetGroup::DockInfo;

using namespace ZrDockGroupAreas;

namespace {

// True unless empty, "0" or "false" in any letter case.
bool readBoolean(const QStringRef &text)
{
    return !(text.isEmpty() || text == QLatin1String("0")
             || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
}

} // namespace

ZrMainWindowDockWidgetGroup::ZrMainWindowDockWidgetGroup(const QIcon &icon, const QString &name,
                                                         std::shared_ptr<ZrSettingsStore> store,
                                                         const QString &settingsKey,
                                                         QMainWindow *mainWindow)
    : QObject(mainWindow)
    , d(std::make_unique<ZrMainWindowDockWidgetGroupPrivate>())
{
    d->icon = icon;
    d->name = name;
    d->settingsStore = std::move(store);
    d->settingsKey = settingsKey;
    d->mainWindow = mainWindow;
    setObjectName(name);

    d->openAllAction = new QAction(tr("Open all dock windows"), this);
    d->openAllAction->setCheckable(false);
    // Only docks whose toggle is unchecked are shown and raised, so docks already open keep their
    // place in the stack.
    connect(d->openAllAction, &QAction::triggered, this, [this] {
        for (QDockWidget *dock : all(childDock)) {
            if (!dock->toggleViewAction()->isChecked()) {
                dock->show();
                dock->raise();
            }
        }
    });
    // Needed for eventFilter to see the main window close, which is when the group hides itself
    // and saves its state.
    if (mainWindow)
        mainWindow->installEventFilter(this);
}

ZrMainWindowDockWidgetGroup::ZrMainWindowDockWidgetGroup(const QString &name,
                                                         std::shared_ptr<ZrSettingsStore> store,
                                                         const QString &settingsKey,
                                                         QMainWindow *mainWindow)
    : ZrMainWindowDockWidgetGroup(QIcon(), name, std::move(store), settingsKey, mainWindow)
{ }

ZrMainWindowDockWidgetGroup::~ZrMainWindowDockWidgetGroup()
{
    if (d->dockContainer) {
        // The container must give the group up before the records are destroyed.
        if (d->dockContainer->isDockGroupAttched())
            d->dockContainer->detachDockGroup();
        qDebug() << "ZrMainWindowDockWidgetGroup::~ZrMainWindowDockWidgetGroup"
                 << "group detached.";
    }
}

void ZrMainWindowDockWidgetGroup::addLeadingWidget(Qt::DockWidgetArea area, QDockWidget *dock,
                                                   ZrDockFlags flags,
                                                   ZrDockClosingFlags closingFlags,
                                                   std::function<bool()> closingCondition)
{
    addDock(area, dock, leadingDock, false, flags, closingFlags, closingCondition);
}

void ZrMainWindowDockWidgetGroup::addChildWidget(Qt::DockWidgetArea area, QDockWidget *dock,
                                                 ZrDockGroupFilter filter, ZrDockFlags flags,
                                                 ZrDockClosingFlags closingFlags,
                                                 std::function<bool()> closingCondition)
{
    addDock(area, dock, filter, false, flags, closingFlags, closingCondition);
}

void ZrMainWindowDockWidgetGroup::addTabifiedChildWidgets(Qt::DockWidgetArea area,
                                                          const QList<QDockWidget *> &docks,
                                                          QDockWidget *current, ZrDockFlags flags,
                                                          ZrDockClosingFlags closingFlags,
                                                          std::function<bool()> closingCondition)
{
    // Each dock is tabbed onto the one before it: A, B, C gives B on A, then C on B. The dock
    // passed as current becomes the top one of the area, both now and in the defaults, but only if
    // area names one single area, since the tops are kept per area.
    QDockWidget *previous = nullptr;
    for (QDockWidget *dock : docks) {
        addDock(area, dock, tabifiedChildDock, true, flags, closingFlags, closingCondition);
        if (previous && d->mainWindow)
            d->mainWindow->tabifyDockWidget(previous, dock);
        if (dock == current && isSingleArea(area)) {
            d->defaultOnTop[area] = dock;
            d->onTop[area] = dock;
        }
        previous = dock;
    }
}

// Shared by the add methods. It records the dock, places it in the main window and creates its
// menu entries; without a dock or a main window it does nothing.
void ZrMainWindowDockWidgetGroup::addDock(Qt::DockWidgetArea area, QDockWidget *dock,
                                          ZrDockGroupFilter filter, bool tabified,
                                          ZrDockFlags flags, ZrDockClosingFlags closingFlags,
                                          const std::function<bool()> &closingCondition)
{
    if (!dock || !d->mainWindow)
        return;
    const auto makeInfo = [&] {
        DockInfo info;
        info.closingCondition = closingCondition;
        info.area = area;
        // The name is taken once, here, and is what gets saved. readStateXml compares it with the
        // object names of the docks, so the object name has to be set before the dock is added and
        // must stay the same.
        info.name = dock->objectName();
        info.flags = flags;
        info.closingFlags = closingFlags;
        info.dock = dock;
        info.undockedGeometry = dock->geometry();
        info.tabified = tabified;
        // A tabified child is stored as an ordinary child plus a mark. So all(childDock) finds it,
        // while eventFilter can still tell it apart when it closes.
        info.filter = filter == tabifiedChildDock ? childDock : filter;
        info.tabbedChild = filter == tabifiedChildDock;
        return info;
    };
    const bool floating = flags.testFlag(defaultFloating);
    const bool visible = !flags.testFlag(defaultHidden);

    if (!d->defaultDocks.contains(dock))
        d->defaultDocks.insert(dock, makeInfo());
    // Adding a dock again refreshes these three default values; the other defaults stay as they
    // were at the first call.
    DockInfo &defaultInfo = d->defaultDocks[dock];
    defaultInfo.floating = floating;
    defaultInfo.visible = visible;
    defaultInfo.undockedGeometry = dock->geometry();

    // restoreDockWidget returns true when an earlier restoreState of the main window had a place
    // for this dock. Calling addDockWidget then would move the dock away from it.
    if (!d->mainWindow->restoreDockWidget(dock))
        d->mainWindow->addDockWidget(area, dock);

    // A dock added again keeps its record, its window action and its menu.
    const bool known = d->docks.contains(dock);
    if (!known)
        d->docks.insert(dock, makeInfo());
    DockInfo &info = d->docks[dock];
    info.floating = floating;
    info.visible = visible;
    if (known)
        return;

    if (filter == leadingDock) {
        // The leading dock's own toggle action doubles as the close entry of the menus. The Close
        // event that reaches the dock makes eventFilter hide the whole group.
        d->closeAction = dock->toggleViewAction();
        d->closeAction->setCheckable(false);
        d->closeAction->setText(tr("Close ") + d->name);
        d->closeAction->setIcon(d->icon);
    } else {
        auto *action = new QAction(dock->windowTitle(), this);
        connect(dock, &QWidget::windowTitleChanged, action, &QAction::setText);
        // allChildsVisible gets from the action back to its dock through this data.
        action->setData(QVariant::fromValue(dock));
        action->setCheckable(true);
        QAction *toggle = dock->toggleViewAction();
        // Passing the trigger on runs the dock's built-in show and close handling. In the other
        // direction the check mark follows the toggle; setChecked emits no triggered, so the two
        // connections do not form a loop.
        connect(action, &QAction::triggered, toggle, &QAction::triggered);
        connect(toggle, &QAction::toggled, action, &QAction::setChecked);
        // Showing a dock alone may leave it behind others, so a checked entry also activates or
        // raises it.
        connect(action, &QAction::triggered, dock, [dock](bool checked) {
            if (!checked)
                return;
            if (auto *dockWindow = qobject_cast<ZrDockWindow *>(dock)) {
                dockWindow->activate();
            } else {
                dock->show();
                dock->raise();
            }
        });
        d->windowActions << action;
    }

    // Created last, because its constructor fills the menu at once from the window actions and the
    // close action set above. The dock emits customContextMenuRequested only if its context menu
    // policy is Qt::CustomContextMenu.
    auto *menuAction = new ZrDockWindowContextMenuAction(this, dock);
    connect(dock, &QWidget::customContextMenuRequested, menuAction,
            [dock, menuAction](const QPoint &point) {
                menuAction->menu()->popup(dock->mapToGlobal(point));
            });
}

// Call it after the docks have been added: the stored state is read only into records that exist
// already.
void ZrMainWindowDockWidgetGroup::applyTo(QMainWindow *window)
{
    d->mainWindow = window;
    restoreState();
    for (DockInfo &info : d->docks) {
        // showGroup and the saved form work with one area per dock. A stored entry without an
        // area, for example, reads as 0, which is NoDockWidgetArea, and becomes the left area.
        if (info.area == Qt::NoDockWidgetArea || info.area == Qt::AllDockWidgetAreas)
            info.area = Qt::LeftDockWidgetArea;
        // Tells showGroup whether undockedGeometry comes from the settings and may be applied, or
        // has to be taken from the dock first.
        info.geometryValid = d->stateRestored;
    }
}

// Applies the records to the docks, then registers the filter and the slots, and last brings the
// top tabs and the leading dock forward. A group already shown is left alone.
void ZrMainWindowDockWidgetGroup::showGroup()
{
    if (!d->hidden)
        return;
    d->hidden = false;
    QDockWidget *leading = nullptr;
    for (DockInfo &info : d->docks) {
        QDockWidget *dock = info.dock;
        // Floating is set before visibility, so the dock does not appear in the wrong place first.
        if (dock->isFloating() != info.floating)
            dock->setFloating(info.floating);
        dock->setVisible(info.visible);
        if (dock->isFloating()) {
            // A geometry known to be good is applied; otherwise the one the dock has now becomes
            // the record.
            if (info.geometryValid)
                dock->setGeometry(info.undockedGeometry);
            else
                info.undockedGeometry = dock->geometry();
            info.restoreGeometryOnUndock = false;
        }
        if (info.visible) {
            dock->window()->show();
            dock->window()->raise();
        }
        // On a first show without stored state the present geometry is the starting value; from
        // then on the record counts as valid.
        if (!info.geometryValid) {
            info.undockedGeometry = dock->geometry();
            info.geometryValid = true;
        }
        // Listening starts only after the state of this dock has been applied, so that these
        // changes are not taken for the user's and written into the record. The connections are
        // kept per dock for hideGroup to cut.
        registerEventFilterOn(dock);
        d->shownConnections[dock] = {
            connect(dock, SIGNAL(visibilityChanged(bool)), this, SLOT(dockTabStackChanged(bool))),
            connect(dock, SIGNAL(topLevelChanged(bool)), this, SLOT(slotDockTopLevelChanged(bool))),
            connect(dock, SIGNAL(dockLocationChanged(Qt::DockWidgetArea)), this,
                    SLOT(slotDockLocationChanged(Qt::DockWidgetArea))),
        };
        // The leading dock is shown whatever its record says, as a shown group without it could
        // not be closed through it.
        if (info.filter == leadingDock) {
            leading = dock;
            dock->show();
        }
    }
    // Runs after the first loop, since all docks must be in place before their tab siblings can be
    // asked for. The recorded top dock of each area is tabbed over its last sibling.
    for (const DockInfo &info : qAsConst(d->docks)) {
        if (!isSingleArea(info.area) || d->onTop.value(info.area) != info.dock)
            continue;
        const QList<QDockWidget *> siblings = d->mainWindow->tabifiedDockWidgets(info.dock);
        if (!siblings.isEmpty())
            d->mainWindow->tabifyDockWidget(siblings.last(), info.dock);
    }
    if (leading) {
        if (auto *dockWindow = qobject_cast<ZrDockWindow *>(leading))
            dockWindow->activate();
        else
            leading->setFocus();
    }
    emit visibilityChanged(true);
}

// Records the state of each dock and closes it. The order matters: conditions and container
// settings first, while the docks are still open, then the docks.
void ZrMainWindowDockWidgetGroup::hideGroup()
{
    if (d->hidden)
        return;
    // Set before any dock closes, so a nested call returns at once.
    d->hidden = true;
    for (const DockInfo &info : qAsConst(d->docks)) {
        // The conditions are called here for what they do; unlike on Escape, their answer does not
        // stop the group from hiding.
        if (info.closingCondition)
            info.closingCondition();
    }
    if (d->dockContainer) {
        d->dockContainer->saveSettings();
        qDebug() << "ZrMainWindowDockWidgetGroup::hideGroup" << d->dockContainer->isVisible();
    }
    for (DockInfo &info : d->docks) {
        QDockWidget *dock = info.dock;
        // Slots and filter go before close(). Otherwise the Close event would reach eventFilter,
        // which would clear the visible flag recorded below, and the next showGroup would leave
        // the dock closed.
        for (const QMetaObject::Connection &connection : d->shownConnections.take(dock))
            disconnect(connection);
        dock->removeEventFilter(this);
        info.floating = dock->isFloating();
        // The floating geometry is final here, so the main window's close handling need not fetch
        // it again.
        if (info.floating) {
            info.geometryChanged = false;
            info.undockedGeometry = dock->geometry();
        }
        info.visible = dock->isVisible();
        dock->close();
    }
    emit visibilityChanged(false);
}

void ZrMainWindowDockWidgetGroup::toogleVisibility()
{
    if (d->hidden)
        showGroup();
    else
        hideGroup();
}

// Goes back to the records made by the add calls. The group is hidden first, so no slot or filter
// writes into the records while the docks are taken out and placed again, and it is shown
// afterwards only if it was shown before.
void ZrMainWindowDockWidgetGroup::restoreDefaultState()
{
    const bool wasHidden = d->hidden;
    hideGroup();
    if (d->dockContainer) {
        // Done before the docks are moved back into the main window.
        d->dockContainer->detachDockGroup();
        d->dockContainer->saveDefaultSettings();
    }
    d->docks = d->defaultDocks;
    d->onTop = d->defaultOnTop;

    // Collects the tabified docks per area, because tabs can be formed only once every dock has
    // been added again.
    QMap<Qt::DockWidgetArea, QList<QDockWidget *>> tabified;
    for (const DockInfo &info : qAsConst(d->defaultDocks)) {
        if (info.tabified && isSingleArea(info.area))
            tabified[info.area] << info.dock;
        d->mainWindow->removeDockWidget(info.dock);
        d->mainWindow->addDockWidget(info.area, info.dock);
    }
    for (Qt::DockWidgetArea area : singleAreas) {
        QDockWidget *previous = nullptr;
        QDockWidget *top = d->defaultOnTop.value(area);
        for (QDockWidget *dock : tabified.value(area)) {
            // A dock other than the recorded top puts that top over itself. Without a recorded top
            // the docks are chained: A, B, C gives B on A, then C on B.
            if (top && top != dock)
                d->mainWindow->tabifyDockWidget(dock, top);
            else if (previous)
                d->mainWindow->tabifyDockWidget(previous, dock);
            previous = dock;
        }
    }
    if (!wasHidden)
        showGroup();
}

QList<QDockWidget *> ZrMainWindowDockWidgetGroup::all(ZrDockGroupFilter filter) const
{
    QList<QDockWidget *> docks;
    for (const DockInfo &info : qAsConst(d->docks)) {
        // Tabified children are returned for childDock; asking for tabifiedChildDock gives an
        // empty list, as no record stores that value.
        if (filter == anyDock || info.filter == filter)
            docks << info.dock;
    }
    return docks;
}

bool ZrMainWindowDockWidgetGroup::hasChilds() const
{
    return all(childDock).size() > 1;
}

bool ZrMainWindowDockWidgetGroup::hasLeader() const
{
    return !all(leadingDock).isEmpty();
}

bool ZrMainWindowDockWidgetGroup::allChildsVisible() const
{
    // Goes by the window actions, so the leading dock is not counted. A group without child docks
    // gives true, which disables the entry that opens all docks.
    for (QAction *action : qAsConst(d->windowActions)) {
        if (action->isSeparator())
            continue;
        auto *dock = action->data().value<QDockWidget *>();
        if (dock && !dock->toggleViewAction()->isChecked())
            return false;
    }
    return true;
}

bool ZrMainWindowDockWidgetGroup::groupHidden() const
{
    return d->hidden;
}

bool ZrMainWindowDockWidgetGroup::isVisible() const
{
    return !d->hidden;
}

// One enabled dock is enough; a group without docks counts as disabled.
bool ZrMainWindowDockWidgetGroup::isEnabled() const
{
    for (const DockInfo &info : qAsConst(d->docks)) {
        if (info.dock->isEnabled())
            return true;
    }
    return false;
}

void ZrMainWindowDockWidgetGroup::setEnabled(bool enabled)
{
    for (const DockInfo &info : qAsConst(d->docks))
        info.dock->setEnabled(enabled);
}

QDockWidget *ZrMainWindowDockWidgetGroup::getDockByObjectName(const QString &name) const
{
    for (const DockInfo &info : qAsConst(d->docks)) {
        if (info.dock->objectName() == name)
            return info.dock;
    }
    return nullptr;
}

ZrDockWindowContextMenuAction *ZrMainWindowDockWidgetGroup::getWindowMenuAction(QWidget *parent)
{
    // The action is made on the first call; while it exists, later calls return it and their
    // parent argument has no effect.
    if (!d->windowMenuAction)
        d->windowMenuAction = new ZrDockWindowContextMenuAction(this, parent);
    return d->windowMenuAction;
}

QIcon ZrMainWindowDockWidgetGroup::icon() const
{
    return d->icon;
}

QString ZrMainWindowDockWidgetGroup::name() const
{
    return d->name;
}

ZrDockContainer *ZrMainWindowDockWidgetGroup::dockContainer() const
{
    return d->dockContainer;
}

void ZrMainWindowDockWidgetGroup::setDockContainer(ZrDockContainer *container)
{
    // Stored before registering, so the container already finds itself in the group while
    // registerDockGroup runs. Null only clears the reference.
    d->dockContainer = container;
    if (container)
        container->registerDockGroup(this);
}

bool ZrMainWindowDockWidgetGroup::hasDockContainer() const
{
    return !d->dockContainer.isNull();
}

QMainWindow *ZrMainWindowDockWidgetGroup::mainWindow() const
{
    return qobject_cast<QMainWindow *>(parent());
}

DockInfo ZrMainWindowDockWidgetGroup::dockInfo(QDockWidget *dock) const
{
    // Returns a copy, so changing it leaves the group as it is; an unknown dock gives a default
    // record.
    return d->docks.value(dock);
}

void ZrMainWindowDockWidgetGroup::registerEventFilterOn(QDockWidget *dock)
{
    dock->installEventFilter(this);
}

// Watches the main window for its closing and the shown docks for focus, Escape, geometry and
// visibility. Both paths end in the base class filter, so the events still reach the docks and the
// window.
bool ZrMainWindowDockWidgetGroup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent()) {
        if (event->type() == QEvent::Close) {
            hideGroup();
            // geometryChanged is still set only for a dock that was moved or resized while
            // floating and has been docked since. It is undocked for a moment to read the floating
            // geometry; processEvents lets the window system carry out the move first. As
            // hideGroup has removed the filter and the slots, none of this gets into the records
            // by itself.
            for (DockInfo &info : d->docks) {
                if (!info.geometryChanged)
                    continue;
                QDockWidget *dock = info.dock;
                dock->show();
                dock->setFloating(true);
                QCoreApplication::processEvents();
                info.undockedGeometry = dock->geometry();
                dock->setFloating(false);
                dock->hide();
            }
            saveState();
        }
        return QObject::eventFilter(watched, event);
    }

    auto *dock = qobject_cast<QDockWidget *>(watched);
    if (!dock || !d->docks.contains(dock))
        return QObject::eventFilter(watched, event);
    DockInfo &info = d->docks[dock];
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // A press that reaches the dock itself, such as one on its title bar, moves the focus into
        // the content.
        if (dock->widget())
            dock->widget()->setFocus(Qt::MouseFocusReason);
        break;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape)
            break;
        // On Escape a condition that returns false keeps the dock open, whatever its closing flags
        // say.
        if (info.closingCondition && !info.closingCondition())
            break;
        // If both flags are set, closing all wins.
        if (info.closingFlags.testFlag(closeAllOnEscape)) {
            hideGroup();
        } else if (info.closingFlags.testFlag(closeThisOnEscape)) {
            // Cleared before close(), so that the Close case below does not take a tabbed dock for
            // the last visible one and hide the whole group.
            info.visible = false;
            dock->close();
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
        // While a geometry restore is pending, moves do not count as the user's.
        if (dock->isFloating() && !info.restoreGeometryOnUndock)
            info.geometryChanged = true;
        break;
    case QEvent::Show:
        info.visible = true;
        break;
    case QEvent::Close:
        if (info.filter == leadingDock) {
            hideGroup();
        } else if (info.tabbedChild) {
            // With tabs A and B visible, closing A counts 2 and only clears A's flag. Closing B
            // then counts 1 and hides the group. B is still on screen when hideGroup records it,
            // so the next showGroup brings it back instead of an empty stack.
            int visibleTabbed = 0;
            for (const DockInfo &other : qAsConst(d->docks))
                visibleTabbed += other.tabbedChild && other.visible ? 1 : 0;
            if (info.visible && visibleTabbed == 1)
                hideGroup();
            else
                info.visible = false;
        } else {
            info.visible = false;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// visibilityChanged(true) also comes when a tab is brought to the front, so this keeps track of
// the top tab of each area. Docks without tab siblings are not recorded.
void ZrMainWindowDockWidgetGroup::dockTabStackChanged(bool visibility)
{
    auto *dock = qobject_cast<QDockWidget *>(sender());
    if (!dock || !d->docks.contains(dock) || !visibility)
        return;
    if (!d->mainWindow->tabifiedDockWidgets(dock).isEmpty())
        d->setOnTop(d->mainWindow->dockWidgetArea(dock), dock);
}

void ZrMainWindowDockWidgetGroup::slotDockLocationChanged(Qt::DockWidgetArea area)
{
    auto *dock = qobject_cast<QDockWidget *>(sender());
    if (!dock || !d->docks.contains(dock))
        return;
    // Keeps the saved area in step with where the user drops the dock; a dock dropped onto others
    // becomes the top of their stack.
    d->docks[dock].area = area;
    if (!d->mainWindow->tabifiedDockWidgets(dock).isEmpty())
        d->setOnTop(d->mainWindow->dockWidgetArea(dock), dock);
}

void ZrMainWindowDockWidgetGroup::slotDockTopLevelChanged(bool topLevel)
{
    auto *dock = qobject_cast<QDockWidget *>(sender());
    if (!dock || !d->docks.contains(dock))
        return;
    DockInfo &info = d->docks[dock];
    info.floating = topLevel;
    if (topLevel) {
        // A pending restore is used up by the first undocking. If no valid geometry is known yet,
        // the present one is taken.
        if (info.restoreGeometryOnUndock) {
            info.restoreGeometryOnUndock = false;
            if (!info.geometryValid) {
                info.undockedGeometry = dock->geometry();
                info.geometryValid = true;
            }
            dock->setGeometry(info.undockedGeometry);
        }
        // The geometry is recorded just now, so only later moves mark it as changed again.
        info.geometryChanged = false;
        info.undockedGeometry = dock->geometry();
        // A floating dock is no longer a tab, so the area's recorded top is cleared.
        d->setOnTop(d->mainWindow->dockWidgetArea(dock), nullptr);
    } else {
        // Docked again among tabs, the dock is put over the last sibling and recorded as the top.
        const QList<QDockWidget *> siblings = d->mainWindow->tabifiedDockWidgets(dock);
        if (!siblings.isEmpty()) {
            d->setOnTop(d->mainWindow->dockWidgetArea(dock), dock);
            d->mainWindow->tabifyDockWidget(siblings.last(), dock);
        }
    }
}

void ZrMainWindowDockWidgetGroup::saveState()
{
    if (d->settingsStore)
        d->settingsStore->setBinary(d->settingsKey, writeStateXml().toLatin1());
}

void ZrMainWindowDockWidgetGroup::restoreState()
{
    // Stays false without a store, without a stored value or with an empty one; applyTo then
    // treats the recorded geometries as not valid.
    d->stateRestored = false;
    if (!d->settingsStore)
        return;
    const std::optional<QByteArray> bytes = d->settingsStore->binaryValue(d->settingsKey);
    const QString text = bytes ? QString::fromLatin1(*bytes) : QString();
    if (!text.isEmpty())
        d->stateRestored = readStateXml(text);
}

// Writes a docks element with a DockInfo for each record, followed by an ontop element for each
// entry of the top list. readStateXml depends on this order.
QString ZrMainWindowDockWidgetGroup::writeStateXml() const
{
    QString text;
    ZrSettingsXmlWriter writer(&text);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(3);
    writer.writeStartElement(QStringLiteral("DockWidgetGroup"));
    writer.writeAttribute(QStringLiteral("name"), d->settingsKey);
    writer.writeStartElement(QStringLiteral("docks"));
    for (const DockInfo &info : qAsConst(d->docks))
        writeDockInfo(writer, info);
    writer.writeEndElement();
    for (auto it = d->onTop.cbegin(); it != d->onTop.cend(); ++it) {
        QString name;
        // An area without a top dock is still written, with an empty name, because readStateXml
        // counts the ontop elements.
        if (it.value()) {
            // A top dock without a record gives an empty text, which restoreState treats as no
            // stored state.
            if (!d->docks.contains(it.value()))
                return QString();
            name = d->docks.value(it.value()).name;
        }
        writer.writeStartElement(QStringLiteral("ontop"));
        writer.writeAttribute(QStringLiteral("area"), QString::number(int(it.key())));
        writer.writeAttribute(QStringLiteral("name"), name);
        writer.writeEndElement();
    }
    writer.writeEndElement();
    return text;
}

// Returns true only if four ontop elements were found and the XML had no error. Values are taken
// over while reading, so a false result can still leave some records changed.
bool ZrMainWindowDockWidgetGroup::readStateXml(const QString &text)
{
    if (text.isEmpty())
        return false;
    ZrSettingsXmlReader reader(text);
    int ontopCount = 0;
    while (ontopCount < 4 && !reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement() || reader.name() != QLatin1String("DockWidgetGroup"))
            continue;
        while (ontopCount < 4 && !reader.atEnd()) {
            reader.readNext();
            if (!reader.isStartElement())
                continue;
            if (reader.name() == QLatin1String("docks")) {
                // Reads as many entries as the group has docks. The document must hold at least
                // that many, as readDockInfo searches forward for the next one and would otherwise
                // pass the ontop elements.
                const int count = d->docks.size();
                for (int i = 0; i < count; ++i) {
                    DockInfo read;
                    readDockInfo(reader, read);
                    // An empty name is not looked up, as it would match a dock without an object
                    // name.
                    QDockWidget *dock
                        = read.name.isEmpty() ? nullptr : getDockByObjectName(read.name);
                    if (!dock || !d->docks.contains(dock))
                        continue;
                    // Only the state a user can change is taken over; flags, closing rules and
                    // conditions stay as given when the dock was added.
                    DockInfo &info = d->docks[dock];
                    info.visible = read.visible;
                    info.floating = read.floating;
                    info.area = read.area;
                    info.undockedGeometry = read.undockedGeometry;
                }
            } else if (reader.name() == QLatin1String("ontop")) {
                const QXmlStreamAttributes attributes = reader.attributes();
                const int area = attributes.value(QStringLiteral("area")).toInt(nullptr, 10);
                const QString name = attributes.value(QStringLiteral("name")).toString();
                // An unnamed or combined area sets no top but still counts below.
                if (!name.isEmpty() && isSingleArea(area)) {
                    QDockWidget *dock = getDockByObjectName(name);
                    d->onTop[Qt::DockWidgetArea(area)] = dock;
                    d->defaultOnTop[Qt::DockWidgetArea(area)] = dock;
                }
                ++ontopCount;
            }
        }
    }
    return ontopCount == 4 && !reader.hasError();
}

// Counterpart of readDockInfo: names and values must match there. Area and flags are written as
// decimal numbers, the left area as 1, and the geometry follows the attributes.
void writeDockInfo(ZrSettingsXmlWriter &writer, const DockInfo &info)
{
    const auto boolean
        = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    writer.writeStartElement(QStringLiteral("DockInfo"));
    writer.writeAttribute(QStringLiteral("name"), info.name);
    writer.writeAttribute(QStringLiteral("visible"), boolean(info.visible));
    writer.writeAttribute(QStringLiteral("floating"), boolean(info.floating));
    writer.writeAttribute(QStringLiteral("area"), QString::number(int(info.area)));
    writer.writeAttribute(QStringLiteral("flags"), QString::number(int(info.flags)));
    writer << info.undockedGeometry;
    writer.writeEndElement();
}

void readDockInfo(ZrSettingsXmlReader &reader, DockInfo &info)
{
    // Moves forward to the next DockInfo start. If there is none, the attributes are empty and so
    // is the name, which makes the caller skip the entry.
    while (!reader.atEnd()
           && !(reader.isStartElement() && reader.name() == QLatin1String("DockInfo")))
        reader.readNext();
    const QXmlStreamAttributes attributes = reader.attributes();
    info.name = attributes.value(QStringLiteral("name")).toString();
    info.visible = readBoolean(attributes.value(QStringLiteral("visible")));
    info.floating = readBoolean(attributes.value(QStringLiteral("floating")));
    info.area = Qt::DockWidgetArea(attributes.value(QStringLiteral("area")).toInt(nullptr, 10));
    info.flags = ZrMainWindowDockWidgetGroup::ZrDockFlags(
        attributes.value(QStringLiteral("flags")).toInt(nullptr, 10));
    reader >> info.undockedGeometry;
    // Stops at an end element, so the next call searches on from there and cannot find this same
    // entry again.
    while (!reader.atEnd() && !reader.isEndElement())
        reader.readNext();
}
