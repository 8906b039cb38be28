/*
 * Shows the dock widgets of one group in a separate window, arranged by one of several layouts,
 * and hands them back to the main window on request. registerDockGroup has to succeed first;
 * attachDockGroup then moves the docks into the placeholders of a layout and notes where they came
 * from, and detachDockGroup uses these notes and a saved main window state to put them back.
 * Layouts are found by key, placeholders by layout key and dock object name. The arrangement is
 * kept as JSON in a settings store, and the window follows the main window from screen to screen,
 * mirroring its splitters where needed.
 */
#include "ZrDockContainer.h"

#include "ZrDockContainerLayout.h"
#include "ZrDockContainerPlaceholder.h"
#include "ZrDockContainerSplitter.h"
#include "ZrDockContainerTabWidget.h"
#include "ZrMainWindowDockWidgetGroup.h"
#include "ZrScreenPlacement.h"
#include "ZrSettingsStore.h"
#include "ZrStockIcon.h"
#include "ZrSwitchLayoutAction.h"
#include "ZrVBoxLayout.h"
#include "ZrWidgetHiddenExtension.h"
#include "ZrWidgetShownExtension.h"
#include "ZrWidgetShownToParentExtension.h"
#include "ZrWindowClosedExtension.h"

#include <QAction>
#include <QCoreApplication>
#include <QDebug>
#include <QDockWidget>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QWindow>

#include <nlohmann/json.hpp>

#include <cmath>

using json = nlohmann::json;

namespace {

// Data of the action that moves the docks back; the other actions in m_switchLayoutActions carry a
// layout key there, so no layout should use this text as its key.
const char switchBackData[] = "switch_back";

// Keeps a window from repainting until the guard goes.
class UpdatesPause
{
public:
    // Both widgets must exist here, but either may be deleted while the guard lives: the QPointers
    // then read null and the destructor skips it. The guard does not remember the earlier state,
    // so an inner guard on the same window would turn repainting on too early.
    UpdatesPause(QWidget *first, QWidget *second)
        : m_first(first)
        , m_second(second)
    {
        m_first->setUpdatesEnabled(false);
        m_second->setUpdatesEnabled(false);
    }
    ~UpdatesPause()
    {
        if (m_second)
            m_second->setUpdatesEnabled(true);
        if (m_first)
            m_first->setUpdatesEnabled(true);
    }

private:
    QPointer<QWidget> m_first;
    QPointer<QWidget> m_second;
};

// Null, {} and [] count as empty, while "", 0 and false do not. setSettings uses this to leave a
// layout as it is when nothing was stored for it.
bool isEmptyValue(const json &value)
{
    return value.is_null() || ((value.is_object() || value.is_array()) && value.empty());
}

} // namespace

// Without layouts the constructor stops early: there is no active layout and no inner box layout,
// so setActiveLayout and attachDockGroup return false.
ZrDockContainer::ZrDockContainer(const QString &name, std::shared_ptr<ZrSettingsStore> store,
                                 QMainWindow *mainWindow, ZrDockContainerBuilder *,
                                 const QMap<QString, ZrDockContainerLayout *> &layouts)
    : QWidget(nullptr)
    , m_layoutsByKey(layouts)
    , m_settingsStore(std::move(store))
    , m_mainWindow(mainWindow)
{
    // Taken once, here. mirrorLayout gives this direction to placeholders and tab widgets, so that
    // their contents do not turn around with the splitters.
    m_mainWindowLayoutDirection
        = mainWindow ? mainWindow->layoutDirection() : QGuiApplication::layoutDirection();
    m_autoMirror = true;
    m_toggleDetachAction = new QAction(ZrStockIcon::direction_external(16), QString(), this);
    setObjectName(name);

    if (m_layoutsByKey.isEmpty())
        return;

    if (QScreen *own = screen()) {
        const QSize size = own->size();
        // A quarter of the screen each way, rounded: 1366 x 768 gives 342 x 192.
        setMinimumSize(int(std::lround(size.width() / 4.0)), int(std::lround(size.height() / 4.0)));
    }

    for (auto it = m_layoutsByKey.cbegin(); it != m_layoutsByKey.cend(); ++it) {
        ZrDockContainerLayout *layout = it.value();
        // As a child of the container the layout is deleted along with it. All layouts start
        // hidden; the first one is shown further down.
        layout->setParent(this);
        layout->hide();
        // A placeholder is filed under its own object name, which has to match the object name of
        // the dock it is meant for. This is how attachDockGroup finds the place of a dock.
        for (ZrDockContainerPlaceholder *placeholder :
             layout->findChildren<ZrDockContainerPlaceholder *>())
            m_placeholders.insert(qMakePair(it.key(), placeholder->objectName()), placeholder);
        auto *action = new QAction(layout->name(), this);
        action->setData(it.key());
        action->setCheckable(false);
        const QString key = it.key();
        connect(action, &QAction::triggered, this, [this, key] { attachDockGroup(key); });
        m_switchLayoutActions << action;
    }

    auto *backAction = new QAction(tr("Move dock windows to main window"), this);
    backAction->setToolTip(tr("Move all dock windows of this group back to main window"));
    backAction->setData(QString::fromLatin1(switchBackData));
    backAction->setCheckable(false);
    connect(backAction, &QAction::triggered, this, [this] { detachDockGroup(); });
    m_switchLayoutActions << backAction;

    // The first layout in key order. m_lastActiveLayoutName stays empty on purpose of the check in
    // setSettings, which takes the stored name only while none is set.
    m_activeLayoutWidget = m_layoutsByKey.first();
    m_activeLayoutWidget->show();

    m_toggleDetachAction->setCheckable(false);
    m_toggleDetachAction->setText(tr("Move dock windows to a child window"));
    m_toggleDetachAction->setToolTip(tr("Move dock windows of this group to a child window"));
    // The state is looked up when the action fires, so one action serves both directions.
    connect(m_toggleDetachAction, &QAction::triggered, this, [this] {
        if (m_groupAttached)
            detachDockGroup();
        else
            attachDockGroup(activeLayout());
    });
    // Changing the text here also reaches the copies from createToggleDetachAction, which listen
    // to the changed signal of this action.
    connect(this, &ZrDockContainer::dockGroupAttached, m_toggleDetachAction, [this, backAction] {
        m_toggleDetachAction->setText(backAction->text());
        m_toggleDetachAction->setToolTip(backAction->toolTip());
    });
    connect(this, &ZrDockContainer::dockGroupDetached, m_toggleDetachAction, [this] {
        m_toggleDetachAction->setText(tr("Move dock windows to a child window"));
        m_toggleDetachAction->setToolTip(tr("Move dock windows of this group to a child window"));
    });

    auto *layout = new ZrVBoxLayout(this);
    layout->setDpiAwareContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_activeLayoutWidget);
    m_layout = layout;

    auto *shownToParent = new ZrWidgetShownToParentExtension(this);
    connect(shownToParent, &ZrWidgetShownToParentExtension::shownToParent, this, [] {});
    auto *shownExtension = new ZrWidgetShownExtension(this);
    connect(shownExtension, &ZrWidgetShownExtension::shown, this, &ZrDockContainer::shown);
    auto *hiddenExtension = new ZrWidgetHiddenExtension(this);
    connect(hiddenExtension, &ZrWidgetHiddenExtension::hidden, this, &ZrDockContainer::hidden);
    auto *closedExtension = new ZrWindowClosedExtension(this);
    connect(closedExtension, &ZrWindowClosedExtension::closed, this,
            &ZrDockContainer::closeAttachedDocks);
}

// The docks have to leave before the base class destructor deletes the child widgets, since docks
// still sitting in a layout would be deleted with it.
ZrDockContainer::~ZrDockContainer()
{
    if (m_group) {
        if (m_groupAttached)
            detachDockGroup();
        qDebug() << "ZrDockContainer::~ZrDockContainer"
                 << "group detached.";
    }
}

// Gives the object name of the layout widget, while the map is searched by key. Other methods pass
// this name on as a key, so a layout's object name and its key must be the same.
QString ZrDockContainer::activeLayout() const
{
    return m_activeLayoutWidget ? m_activeLayoutWidget->objectName() : QString();
}

// Not the same as activeLayout: it stays empty until setActiveLayout runs or the settings supply a
// name, and a name from the settings does not activate that layout.
QString ZrDockContainer::lastActiveLayout() const
{
    return m_lastActiveLayoutName;
}

QStringList ZrDockContainer::layouts() const
{
    return m_layoutsByKey.keys();
}

bool ZrDockContainer::hasLayout(const QString &key) const
{
    return m_layoutsByKey.contains(key);
}

bool ZrDockContainer::hasLayout() const
{
    return !m_layoutsByKey.isEmpty();
}

// Swaps the visible layout widget but moves no docks; attachDockGroup does that before it calls
// this. While no group is attached, even the layout already active goes through the whole swap, so
// that its key is recorded and layoutChanged is emitted. An unknown key returns false and changes
// nothing.
bool ZrDockContainer::setActiveLayout(const QString &key)
{
    if (m_groupAttached && key == activeLayout())
        return true;
    ZrDockContainerLayout *next = m_layoutsByKey.value(key);
    if (!next || !m_layout)
        return false;
    if (m_activeLayoutWidget) {
        m_activeLayoutWidget->hide();
        m_layout->removeWidget(m_activeLayoutWidget);
    }
    // The previous layout stays a hidden child of the container, because removeWidget neither
    // deletes nor reparents it, and can be shown again later.
    m_activeLayoutWidget = next;
    m_lastActiveLayoutName = key;
    m_layout->addWidget(next);
    next->show();
    emit layoutChanged(key);
    return true;
}

// Succeeds when the group has a main window and each of its docks has a placeholder of the same
// name in at least one layout. If a dock has none, m_group ends up null, which makes
// attachDockGroup refuse, and the closing hooks go again; a later call can then try once more.
// Registering the current group again returns true without doing anything.
bool ZrDockContainer::registerDockGroup(ZrMainWindowDockWidgetGroup *group)
{
    if (!group)
        return false;
    if (group == m_group)
        return true;

    // An earlier registration that failed left its hooks; a second set would make the shortcuts
    // ambiguous.
    dropGroupClosingHooks();
    for (const QKeySequence &sequence : qAsConst(m_closingShortcutList)) {
        auto *closing = new QAction(this);
        closing->setShortcut(sequence);
        closing->setShortcutContext(Qt::WindowShortcut);
        addAction(closing);
        connect(closing, &QAction::triggered, group, &ZrMainWindowDockWidgetGroup::hideGroup);
        m_groupClosingActions.append(closing);
    }
    m_groupClosedExtension = new ZrWindowClosedExtension(this);
    connect(m_groupClosedExtension, &ZrWindowClosedExtension::closed, group,
            &ZrMainWindowDockWidgetGroup::hideGroup);

    setWindowIcon(group->icon());
    setWindowTitle(QCoreApplication::applicationName() + QStringLiteral(" - ") + group->name());
    for (ZrDockContainerPlaceholder *placeholder : qAsConst(m_placeholders)) {
        placeholder->setContainer(this);
        placeholder->setDockGroup(group);
    }

    QMainWindow *mainWindow = group->mainWindow();
    bool result = true;
    // The loop runs on after a miss; one dock without a placeholder is enough to fail the whole
    // group.
    for (QDockWidget *dock : group->all(ZrMainWindowDockWidgetGroup::anyDock)) {
        if (!registerDock(dock, mainWindow))
            result = false;
    }
    if (!mainWindow) {
        dropGroupClosingHooks();
        return false;
    }

    // A main window given to the constructor takes precedence. It decides on geometry and screen,
    // whereas docks are moved in and out of the group's own main window.
    if (!m_mainWindow)
        m_mainWindow = mainWindow;
    connectMainWindowScreen();
    m_group = result ? group : nullptr;
    if (!result)
        dropGroupClosingHooks();
    loadSettings();
    return result;
}

// Removes the shortcuts and the close handler that registerDockGroup installed. It runs before new
// ones are made and again when a registration fails, so that the container does not hide a group
// it has not accepted.
void ZrDockContainer::dropGroupClosingHooks()
{
    for (QAction *closing : qAsConst(m_groupClosingActions)) {
        removeAction(closing);
        delete closing;
    }
    m_groupClosingActions.clear();
    delete m_groupClosedExtension;
}

bool ZrDockContainer::unregisterDockGroup()
{
    return false;
}

ZrMainWindowDockWidgetGroup *ZrDockContainer::dockGroup() const
{
    return m_group;
}

bool ZrDockContainer::hasDockGroup() const
{
    return !m_group.isNull();
}

// Serves both the first move out of the main window and a switch between layouts while attached.
// Each dock is handled by where it is now and whether the new layout has a placeholder for it; one
// that is in neither the main window nor a placeholder and has no target is left alone. Returns
// false without a group, a main window or a layout of that key.
bool ZrDockContainer::attachDockGroup(const QString &key)
{
    if (!m_group || !m_layoutsByKey.contains(key))
        return false;
    QMainWindow *mainWindow = m_group->mainWindow();
    if (!mainWindow)
        return false;
    if (m_groupAttached) {
        if (activeLayout() == key)
            return true;
        // The present arrangement has to be stored before loadSettings below reads the store, or
        // the switch would bring back the older one.
        saveSettings();
    }
    loadSettings();

    const QList<QDockWidget *> docks = m_group->all(ZrMainWindowDockWidgetGroup::anyDock);
    bool allInMainWindow = true;
    for (QDockWidget *dock : docks) {
        if (mainWindow->dockWidgetArea(dock) == Qt::NoDockWidgetArea)
            allInMainWindow = false;
    }
    // Taken only while no dock of the group is missing from the main window. On a switch between
    // layouts the embedded docks have no area, so the state from the first attach is kept for
    // detachDockGroup. The version, 0, has to match the one given to restoreState there.
    if (allInMainWindow)
        m_mainWindowState = mainWindow->saveState(0);

    // Read before setActiveLayout changes it: the docks are still in the placeholders of this
    // layout.
    const QString current = activeLayout();
    {
        UpdatesPause pause(this, mainWindow);
        for (QDockWidget *dock : docks) {
            const QString name = dock->objectName();
            ZrDockContainerPlaceholder *old = findPlaceholder(current, name);
            const bool embedded = old && old->isAttached();
            const Qt::DockWidgetArea area = mainWindow->dockWidgetArea(dock);
            const bool inMainWindow = area != Qt::NoDockWidgetArea;
            ZrDockContainerPlaceholder *target = findPlaceholder(key, name);

            // The new layout has no place for this dock, so it stays in the main window and at
            // most changes sides. removeDockWidget hides it, hence the show() at the end.
            if (inMainWindow && !target) {
                const Qt::DockWidgetArea named = namedMainWindowArea(name);
                if (named != Qt::NoDockWidgetArea && named != area) {
                    mainWindow->removeDockWidget(dock);
                    mainWindow->addDockWidget(named, dock);
                    dock->show();
                }
            } else if (inMainWindow && target) {
                // The wanted visibility is that of the placeholder, not the dock's current one,
                // and is read before the dock moves in.
                const bool visible = target->dockVisible();
                target->setDockWidget(dock, mainWindow);
                // Area, floating state, features and parent are noted before the lines below wipe
                // them out. A dock floating from the right area is noted as right and floating,
                // and detachDockGroup makes it float again from there.
                target->setDockArea(area);
                target->setDockFloating(dock->isFloating());
                target->setDockFeatures(dock->features());
                target->setDockParent(dock->parentWidget());
                dock->hide();
                dock->setFloating(false);
                mainWindow->removeDockWidget(dock);
                dock->setParent(nullptr);
                dock->setFeatures(
                    target->dockFeatures()
                    ^ (QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable));
                target->attachDockWidget();
                target->setDockVisible(visible);
                dock->setVisible(visible);
            } else if (target) {
                // Usually a dock going from one placeholder to another. The old one's notes are
                // copied first, then it gives the dock up, so that two placeholders never hold the
                // same dock.
                const bool visible = target->dockVisible();
                QDockWidget::DockWidgetFeatures features;
                Qt::DockWidgetArea oldArea = Qt::NoDockWidgetArea;
                bool oldFloating = false;
                if (old) {
                    features = old->dockFeatures();
                    oldArea = old->dockArea();
                    oldFloating = old->dockFloating();
                    old->detachDockWidget();
                    old->releaseDockWidget();
                }
                target->setDockWidget(dock, mainWindow);
                target->attachDockWidget();
                target->setDockVisible(visible);
                dock->setVisible(visible);
                // Taken out of a placeholder the dock has no parent and counts as floating:
                // the state from the main window goes along instead.
                if (old) {
                    target->setDockFeatures(features);
                    target->setDockArea(oldArea);
                    target->setDockFloating(oldFloating);
                }
            } else if (embedded) {
                // The dock was embedded, but the new layout has no place for it, so it goes back
                // to the main window. In a tab widget isVisible() is false for a dock on a tab
                // behind the current one, which is why the placeholder's own record counts there.
                ZrDockContainerTabWidget *tabs = old->placeholderTabWidget();
                const bool visible = tabs ? old->dockVisible() : dock->isVisible();
                Qt::DockWidgetArea backArea = old->dockArea();
                const QDockWidget::DockWidgetFeatures features = old->dockFeatures();
                const bool floating = old->dockFloating();
                old->detachDockWidget();
                old->releaseDockWidget();
                dock->hide();
                dock->setFloating(false);
                // The area the splitter names for this dock wins over the noted one: noted right
                // and named left gives left.
                const Qt::DockWidgetArea named = namedMainWindowArea(name);
                if (named != Qt::NoDockWidgetArea)
                    backArea = named;
                // A dock recorded without an area still needs one to be seen again.
                if (backArea == Qt::NoDockWidgetArea)
                    backArea = Qt::LeftDockWidgetArea;
                dock->setFeatures(features);
                mainWindow->addDockWidget(backArea, dock);
                mainWindow->restoreDockWidget(dock);
                dock->setFloating(floating);
                // Comes last, so that placing or floating the dock cannot override the visibility.
                dock->setVisible(visible);
            }
        }
    }

    // Has to run before m_groupAttached is set. On a first attach to the layout already active,
    // setActiveLayout would otherwise return early, without recording the key or emitting
    // layoutChanged.
    setActiveLayout(key);
    m_dockContainerGeometry = calculateDockContainerGeometry();
    m_groupAttached = true;
    emit dockGroupAttached();
    setGeometry(m_dockContainerGeometry);
    show();
    return true;
}

bool ZrDockContainer::attachDockGroup()
{
    if (!m_activeLayoutWidget)
        return false;
    return attachDockGroup(activeLayout());
}

// Returns false and leaves everything attached when the main window is gone. Otherwise each
// embedded dock gets its noted features, area and floating state back, and the container hides.
bool ZrDockContainer::detachDockGroup()
{
    if (!m_groupAttached)
        return false;
    // Saved while the docks are still in their placeholders; a hidden container is not saved.
    if (isVisible())
        saveSettings();
    QMainWindow *mainWindow = m_group ? m_group->mainWindow() : nullptr;
    if (!mainWindow)
        return false;

    const QString key = activeLayout();
    // Has to come before the loop: restoreDockWidget gives a dock the place that the last
    // restoreState holds for it. The state is empty if the group was never completely in the main
    // window at an attach.
    if (!m_mainWindowState.isEmpty())
        mainWindow->restoreState(m_mainWindowState, 0);

    {
        UpdatesPause pause(this, mainWindow);
        for (QDockWidget *dock : m_group->all(ZrMainWindowDockWidgetGroup::anyDock)) {
            const Qt::DockWidgetArea area = mainWindow->dockWidgetArea(dock);
            ZrDockContainerPlaceholder *placeholder = findPlaceholder(key, dock->objectName());
            // Settled before the dock is taken out. On a tab the placeholder's record counts,
            // since a dock behind another tab reports itself as not visible.
            bool visible = dock->isVisible();
            if (placeholder && placeholder->placeholderTabWidget())
                visible = placeholder->dockVisible();
            else if (placeholder && placeholder->hasDockWidget())
                visible = placeholder->dockWidget()->isVisible();

            // This dock already has an area in the main window, so there is nothing to take out of
            // a placeholder.
            if (area != Qt::NoDockWidgetArea) {
                mainWindow->restoreDockWidget(dock);
                dock->setVisible(visible);
                continue;
            }
            if (!placeholder)
                continue;
            placeholder->detachDockWidget();
            // Brings back the features noted at the attach, so that the dock can be moved and
            // floated as before.
            dock->setFeatures(placeholder->dockFeatures());
            if (placeholder->dockFloating())
                mainWindow->addDockWidget(placeholder->dockArea(), dock);
            qDebug() << "ZrDockContainer::detachDockGroup" << dock->objectName();
            try {
                mainWindow->restoreDockWidget(dock);
            } catch (...) {
                qDebug() << "ZrDockContainer::detachDockGroup"
                         << "catch mainWindow->restoreDockWidget(dock)!";
            }
            // Without a saved place the dock would stay a child without area: give it its
            // recorded one.
            if (mainWindow->dockWidgetArea(dock) == Qt::NoDockWidgetArea) {
                Qt::DockWidgetArea recorded = placeholder->dockArea();
                if (recorded == Qt::NoDockWidgetArea)
                    recorded = Qt::LeftDockWidgetArea;
                mainWindow->addDockWidget(recorded, dock);
            }
            // A dock that floated before it was embedded floats again.
            if (placeholder->dockFloating() && !dock->isFloating())
                dock->setFloating(true);
            dock->setVisible(visible);
        }
    }

    // Cleared before the signal, so that a listener that asks isDockGroupAttched gets the new
    // state.
    m_groupAttached = false;
    emit dockGroupDetached();
    hide();
    return true;
}

bool ZrDockContainer::isDockGroupAttched() const
{
    return m_groupAttached;
}

QList<QKeySequence> ZrDockContainer::closingShortcuts() const
{
    return m_closingShortcutList;
}

// Replaces the whole list. The list is read when registerDockGroup creates the closing actions, so
// set it before that call; registering the same group again does not apply a change.
void ZrDockContainer::setClosingShortcut(const QKeySequence &sequence)
{
    m_closingShortcutList = {sequence};
}

void ZrDockContainer::setClosingShortcuts(const QList<QKeySequence> &sequences)
{
    m_closingShortcutList = sequences;
}

// JSON in the form that setSettings reads; loadSettings falls back on it when the store has
// nothing for this container.
void ZrDockContainer::setDefaultRawSettingString(const QString &text)
{
    m_defaultRawSettingString = text;
}

QByteArray ZrDockContainer::defaultRawSetting() const
{
    return m_defaultRawSettingString.toUtf8();
}

// The default applies when the stored value is missing or empty. A stored value that cannot be
// parsed returns false instead, and so does having neither, since empty input is not valid JSON.
bool ZrDockContainer::loadSettings()
{
    QByteArray bytes;
    if (m_settingsStore && !objectName().isEmpty()) {
        const std::optional<QByteArray> stored = m_settingsStore->binaryValue(objectName());
        if (stored && !stored->isEmpty())
            bytes = *stored;
    }
    if (bytes.isEmpty())
        bytes = defaultRawSetting();
    return setSettings(bytes);
}

// Applies the defaults to the layouts and leaves the store alone; saveDefaultSettings does the
// reverse.
bool ZrDockContainer::loadDefaultSettings()
{
    return setSettings(defaultRawSetting());
}

// Writes one object under the container's name, such as {"tools": {"a": {...}, "b": {...},
// "lastLayout": "a"}} for a container "tools" with the layouts "a" and "b". The layouts share
// their level with "lastLayout", so none may have that name. What a layout returns from settings()
// must be valid JSON, as json::parse throws otherwise.
void ZrDockContainer::saveSettings()
{
    if (!m_settingsStore || objectName().isEmpty())
        return;
    json container = json::object();
    for (ZrDockContainerLayout *layout : qAsConst(m_layoutsByKey)) {
        qDebug() << "ZrDockContainer::saveSettings" << layout->objectName();
        if (layout->objectName().isEmpty())
            continue;
        container[layout->objectName().toStdString()]
            = json::parse(layout->settings().toStdString());
    }
    container["lastLayout"] = m_lastActiveLayoutName.toStdString();
    json document = json::object();
    document[objectName().toStdString()] = container;
    m_settingsStore->setBinary(objectName(), QByteArray::fromStdString(document.dump()));
}

void ZrDockContainer::saveDefaultSettings()
{
    if (m_settingsStore && !objectName().isEmpty())
        m_settingsStore->setBinary(objectName(), defaultRawSetting());
}

// Looks one level below the top: the value of the first entry of an object, or the first element
// of an array. The name of that entry is not compared with this container's, so a default text may
// use another one. An empty object or array returns false.
bool ZrDockContainer::setSettings(const QByteArray &bytes)
{
    json container;
    try {
        const json top = json::parse(bytes.constData(), bytes.constData() + bytes.size());
        if (top.is_object()) {
            if (top.empty())
                return false;
            container = top.begin().value();
        } else if (top.is_array()) {
            if (top.empty())
                return false;
            container = top.front();
        } else {
            container = top;
        }
    } catch (const std::exception &) {
        return false;
    }

    // Taken only while no layout has been recorded, so that the reload at each attach does not
    // undo a choice made since. A missing or non-text entry is ignored.
    if (m_lastActiveLayoutName.isEmpty()) {
        try {
            const json &last = container.at("lastLayout");
            if (!last.is_null()) {
                const QString name = QString::fromStdString(last.get<std::string>());
                m_lastActiveLayoutName = name;
                emit defaultLayoutChanged(name);
            }
        } catch (const std::exception &) { }
    }

    // A layout with no entry or an empty one keeps its arrangement and does not count as a
    // failure, so {"tools": {}} returns true and changes no layout. The first layout that refuses
    // its settings ends the loop with false; those before it have already taken theirs.
    for (ZrDockContainerLayout *layout : qAsConst(m_layoutsByKey)) {
        const QString name = layout->objectName();
        qDebug() << "ZrDockContainer::setSettings" << name;
        if (name.isEmpty())
            continue;
        try {
            const std::string key = name.toStdString();
            if (!container.is_object() || !container.contains(key))
                continue;
            const json &value = container.at(key);
            if (isEmptyValue(value))
                continue;
            if (!layout->setSettings(QString::fromStdString(value.dump())))
                return false;
        } catch (const std::exception &) {
            return false;
        }
    }
    return true;
}

// The copies belong to the given parent, so a menu can delete its own without harm to the
// container's actions. Triggering a copy triggers its source, which does the attaching or
// detaching.
QList<QAction *> ZrDockContainer::createSwitchLayoutActions(QObject *parent)
{
    QList<QAction *> copies;
    for (QAction *source : qAsConst(m_switchLayoutActions)) {
        auto *copy = new QAction(source->icon(), source->text(), parent);
        copy->setCheckable(source->isCheckable());
        copy->setChecked(source->isChecked());
        copy->setToolTip(source->toolTip());
        copy->setData(source->data());
        connect(copy, &QAction::triggered, source, &QAction::triggered);
        connect(source, &QAction::triggered, copy, &QAction::setChecked);
        copies << copy;
    }
    return copies;
}

QAction *ZrDockContainer::createToggleDetachAction(QObject *parent)
{
    QAction *toggle = m_toggleDetachAction;
    auto *copy = new QAction(toggle->icon(), toggle->text(), parent);
    copy->setCheckable(toggle->isCheckable());
    // With the copy as context object the connection ends when either action is deleted, so the
    // captured pointers are not used after that.
    connect(toggle, &QAction::changed, copy, [toggle, copy] {
        copy->setText(toggle->text());
        copy->setToolTip(toggle->toolTip());
    });
    connect(copy, &QAction::triggered, toggle, &QAction::triggered);
    connect(toggle, &QAction::triggered, copy, &QAction::setChecked);
    return copy;
}

// Can return null, so the caller has to check before adding the action to a menu.
QAction *ZrDockContainer::createSwitchLayoutAction(QWidget *parent)
{
    // The command needs a layout for its first default.
    if (m_layoutsByKey.isEmpty()) {
        qDebug() << "ZrDockContainer::createSwitchLayoutAction"
                 << "no layouts";
        return nullptr;
    }
    return new ZrSwitchLayoutAction(this, parent);
}

// Created on the first call and shared by later ones. It is enabled only while the group is
// attached, because mirrorLayout does nothing otherwise.
QAction *ZrDockContainer::getMirrorLayoutAction()
{
    if (!m_mirrorLayoutAction) {
        m_mirrorLayoutAction = new QAction(tr("Mirror dock windows horizontally"), this);
        m_mirrorLayoutAction->setCheckable(false);
        m_mirrorLayoutAction->setData(0u);
        m_mirrorLayoutAction->setEnabled(m_groupAttached);
        QAction *mirror = m_mirrorLayoutAction;
        connect(this, &ZrDockContainer::dockGroupAttached, mirror,
                [mirror] { mirror->setEnabled(true); });
        connect(this, &ZrDockContainer::dockGroupDetached, mirror,
                [mirror] { mirror->setEnabled(false); });
        connect(mirror, &QAction::triggered, this, [this] {
            if (m_activeLayoutWidget)
                m_activeLayoutWidget->hide();
            // False leaves docks in the main window where they are; just the container's layouts
            // turn around.
            mirrorAllLayout(false);
            if (m_activeLayoutWidget)
                m_activeLayoutWidget->show();
        });
    }
    return m_mirrorLayoutAction;
}

// Starts from m_autoMirror and writes each toggle back to it; mainWindowScreenChanged reads that
// flag when the screen changes.
QAction *ZrDockContainer::getAutoMirrorLayoutAction()
{
    if (!m_autoMirrorLayoutAction) {
        m_autoMirrorLayoutAction = new QAction(tr("Automatically mirror horizontally"), this);
        m_autoMirrorLayoutAction->setCheckable(true);
        m_autoMirrorLayoutAction->setChecked(m_autoMirror);
        connect(m_autoMirrorLayoutAction, &QAction::toggled, this,
                [this](bool checked) { m_autoMirror = checked; });
    }
    return m_autoMirrorLayoutAction;
}

int ZrDockContainer::countDocks() const
{
    return m_activeLayoutWidget ? m_activeLayoutWidget->countDocksRecursive() : 0;
}

int ZrDockContainer::countVisibleChilds() const
{
    return m_activeLayoutWidget ? m_activeLayoutWidget->countVisibleDocksRecursive() : 0;
}

// Each show places the window anew beside the main window, so a position the user gave it does not
// outlast hiding it.
void ZrDockContainer::showEvent(QShowEvent *event)
{
    setDockContainerGeometry();
    QWidget::showEvent(event);
}

// Changes nothing, but checks whether some layout has a placeholder with the dock's object name.
bool ZrDockContainer::registerDock(QDockWidget *dock, QMainWindow *) const
{
    const QString name = dock->objectName();
    for (ZrDockContainerLayout *layout : m_layoutsByKey) {
        for (ZrDockContainerPlaceholder *placeholder :
             layout->findChildren<ZrDockContainerPlaceholder *>()) {
            if (placeholder->objectName() == name)
                return true;
        }
    }
    return false;
}

bool ZrDockContainer::unregisterDock(QDockWidget *dock) const
{
    return registerDock(dock, nullptr);
}

bool ZrDockContainer::isDockAttached(QDockWidget *dock) const
{
    return !layoutForAttachedDock(dock).isEmpty();
}

// Searches the layouts' child widgets, so it tells where the dock really is, not where it has a
// placeholder. A dock in the main window gives an empty string. Docks need object names, since
// findChild with an unset name matches any dock.
QString ZrDockContainer::layoutForAttachedDock(QDockWidget *dock) const
{
    for (auto it = m_layoutsByKey.cbegin(); it != m_layoutsByKey.cend(); ++it) {
        if (it.value()->findChild<QDockWidget *>(dock->objectName()))
            return it.key();
    }
    return QString();
}

ZrDockContainerPlaceholder *ZrDockContainer::findPlaceholder(const QString &key,
                                                             const QString &name) const
{
    if (!m_layoutsByKey.contains(key))
        return nullptr;
    return m_placeholders.value(qMakePair(key, name));
}

// Holds one entry per layout in key order, null where a layout has no such placeholder: three
// layouts of which two know the dock give three entries, one of them null.
QList<ZrDockContainerPlaceholder *> ZrDockContainer::findPlaceholders(const QString &name) const
{
    QList<ZrDockContainerPlaceholder *> found;
    for (ZrDockContainerLayout *layout : m_layoutsByKey)
        found << layout->findChild<ZrDockContainerPlaceholder *>(name);
    return found;
}

// Asks the layout active at the time of the call. Within the loop of attachDockGroup that is still
// the layout being left.
Qt::DockWidgetArea ZrDockContainer::namedMainWindowArea(const QString &name) const
{
    if (!m_activeLayoutWidget || !m_activeLayoutWidget->splitter())
        return Qt::NoDockWidgetArea;
    return m_activeLayoutWidget->splitter()->getMainWindowArea(name);
}

// Swaps left and right by reversing the direction of the horizontal splitters, so a second call
// brings the first arrangement back. Does nothing while the group is not attached.
void ZrDockContainer::mirrorLayout(ZrDockContainerLayout *layout, bool moveMainWindowDocks)
{
    if (!m_groupAttached || !layout)
        return;
    // The new directions are taken before any is set: setting one passes down to nested
    // splitters that were never set themselves.
    QList<QPair<ZrDockContainerSplitter *, Qt::LayoutDirection>> flips;
    // Take a left-to-right splitter with a nested one that was never set: both are listed as
    // right-to-left. Read one at a time, the nested one would already have inherited right-to-left
    // and be turned back.
    for (ZrDockContainerSplitter *splitter : layout->findChildren<ZrDockContainerSplitter *>()) {
        if (splitter->orientation() == Qt::Horizontal) {
            flips << qMakePair(splitter,
                               splitter->layoutDirection() == Qt::LeftToRight ? Qt::RightToLeft
                                                                              : Qt::LeftToRight);
        }
    }
    for (const auto &flip : qAsConst(flips))
        flip.first->setLayoutDirection(flip.second);
    for (ZrDockContainerPlaceholder *placeholder :
         layout->findChildren<ZrDockContainerPlaceholder *>())
        placeholder->setLayoutDirection(m_mainWindowLayoutDirection);
    for (ZrDockContainerTabWidget *tabs : layout->findChildren<ZrDockContainerTabWidget *>())
        tabs->setLayoutDirection(m_mainWindowLayoutDirection);

    if (!moveMainWindowDocks || layout != m_activeLayoutWidget || !m_group)
        return;
    QMainWindow *mainWindow = m_group->mainWindow();
    if (!mainWindow || !layout->splitter())
        return;
    for (QDockWidget *dock : m_group->all(ZrMainWindowDockWidgetGroup::anyDock)) {
        const Qt::DockWidgetArea area = mainWindow->dockWidgetArea(dock);
        const Qt::DockWidgetArea named = layout->splitter()->getMainWindowArea(dock->objectName());
        if (area == Qt::NoDockWidgetArea || named == Qt::NoDockWidgetArea || area == named)
            continue;
        // Left and right change places. A dock at the top or bottom has no opposite side here and
        // goes to the area the splitter names.
        Qt::DockWidgetArea next = named;
        if (area == Qt::LeftDockWidgetArea)
            next = Qt::RightDockWidgetArea;
        else if (area == Qt::RightDockWidgetArea)
            next = Qt::LeftDockWidgetArea;
        mainWindow->removeDockWidget(dock);
        mainWindow->addDockWidget(next, dock);
        dock->show();
    }
}

// Includes the hidden layouts, so that a later switch shows them facing the same way.
void ZrDockContainer::mirrorAllLayout(bool moveMainWindowDocks)
{
    for (ZrDockContainerLayout *layout : qAsConst(m_layoutsByKey))
        mirrorLayout(layout, moveMainWindowDocks);
}

// Without a main window this is the present geometry, so setting it moves nothing.
QRect ZrDockContainer::calculateDockContainerGeometry() const
{
    if (!m_mainWindow)
        return geometry();
    return GetMaximumGeometryRelativeToWindow(m_mainWindow, ZrPreferredPosition::Left);
}

void ZrDockContainer::setDockContainerGeometry()
{
    m_dockContainerGeometry = calculateDockContainerGeometry();
    setGeometry(m_dockContainerGeometry);
}

// May run several times, but connects once: a valid m_screenConnection ends it at the top.
void ZrDockContainer::connectMainWindowScreen()
{
    if (!m_mainWindow || m_screenConnection)
        return;
    QWindow *handle = m_mainWindow->windowHandle();
    if (!handle) {
        // No native window before the first show: its screen for now, the signal once shown.
        m_mainWindowScreen = m_mainWindow->screen();
        auto *firstShown = new ZrWidgetShownExtension(m_mainWindow, this);
        connect(firstShown, &ZrWidgetShownExtension::shown, this, [this, firstShown] {
            // deleteLater, because the extension is still emitting its signal at this point. The
            // second run finds the native window and makes the connection.
            firstShown->deleteLater();
            connectMainWindowScreen();
        });
        return;
    }
    m_mainWindowScreen = handle->screen();
    m_screenConnection
        = connect(handle, &QWindow::screenChanged, this, &ZrDockContainer::mainWindowScreenChanged);
}

// Acts only when the main window arrives on the screen this container is on. It mirrors if the
// left edges of the two screens' available areas differ: going from x = 0 to x = 1920 does, going
// to a screen above that also starts at 0 does not. With no earlier screen known, both values are
// equal and nothing is mirrored.
void ZrDockContainer::mainWindowScreenChanged(QScreen *newScreen)
{
    if (!newScreen || newScreen != screen())
        return;
    const int newX = newScreen->availableGeometry().x();
    const int oldX = m_mainWindowScreen ? m_mainWindowScreen->availableGeometry().x() : newX;
    m_mainWindowScreen = newScreen;
    // The guard needs two existing widgets, so the container stands in for a missing main window.
    UpdatesPause pause(this, m_mainWindow ? static_cast<QWidget *>(m_mainWindow) : this);
    const bool wasVisible = isVisible();
    if (wasVisible)
        hide();
    setDockContainerGeometry();
    if (oldX != newX && m_autoMirror)
        mirrorAllLayout(false);
    if (wasVisible)
        show();
}

// Runs when the container window is closed. If leading docks are embedded in a layout, the first
// of them is closed and no other; if there are none, all child docks are closed.
void ZrDockContainer::closeAttachedDocks()
{
    if (!m_group)
        return;
    QList<QDockWidget *> leaders;
    for (QDockWidget *dock : m_group->all(ZrMainWindowDockWidgetGroup::leadingDock)) {
        if (!layoutForAttachedDock(dock).isEmpty())
            leaders << dock;
    }
    if (leaders.isEmpty()) {
        for (QDockWidget *dock : m_group->all(ZrMainWindowDockWidgetGroup::childDock))
            dock->close();
    } else {
        leaders.first()->close();
    }
}

// Looks at the direct parent alone, so a placeholder with another widget between it and the
// splitter gives null.
ZrDockContainerSplitter *
ZrDockContainer::splitterForPlaceholder(ZrDockContainerPlaceholder *placeholder) const
{
    return qobject_cast<ZrDockContainerSplitter *>(placeholder->parentWidget());
}

// A splitter in another top-level window than the container's counts as none.
ZrDockContainerSplitter *ZrDockContainer::splitterForWidget(QWidget *widget) const
{
    auto *splitter = qobject_cast<ZrDockContainerSplitter *>(widget->parentWidget());
    return splitter && splitter->window() == window() ? splitter : nullptr;
}
