/*
 * Checks the window manager together with the list model of its windows and the filter proxies it
 * creates. A registered handle becomes a row, signals from the handle update that row, and the
 * proxies filter by state, kind or parent and sort by last activation. Some tests drive raw
 * handles by emitting signals on them, others register real widgets and act on those. The manager
 * and the list of handles are reached through static calls and shared by the tests, so the fixture
 * empties them after a test.
 */
#include "ZrWindowManager.h"
#include "ZrGlobalDelpiWindowHandle.h"
#include "ZrGlobalQtRawWindowHandle.h"
#include "ZrModelContract.h"
#include "ZrWindowManagerWindowListModel.h"
#include "ZrWindowManagerWindowListSortFilterModel.h"
#include "ZrWindowSwitcherShowOnlyDocksAndTabsFilterModel.h"
#include "ZrWindowSwitcherShowOnlyMainWindowFilterModel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QDockWidget>
#include <QPointer>
#include <QSignalSpy>
#include <QThread>
#include <QWidget>

namespace {

using Handle = ZrGlobalWindowHandle::Pointer;

// Handles still listed at the end are dropped and their deferred deletions run while the
// application object lives.
class ZrWindowManagerTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Only ids are collected, so the vector holds no share that would keep a handle alive
        // during the clean-up below.
        std::vector<unsigned int> ids;
        for (const Handle &handle : ZrGlobalWindowHandle::GetAllHandles())
            ids.push_back(handle->handleId());
        for (unsigned int id : ids) {
            // The handle leaves the manager first and the global list second, so that neither
            // still refers to it when deferred deletions run.
            ZrWindowManager::Instance()->unregisterWindow(id);
            ZrGlobalWindowHandle::RemoveFromHandleList(id);
        }
        // No event loop runs here, so objects waiting for deletion go only when their events are
        // sent by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A raw handle whose state the test sets by its signals.
    Handle rawHandle(QWidget *widget, const Handle &parent, const QString &title)
    {
        // The title comes from the emitted signal alone; the widget's own window title stays
        // empty.
        Handle handle
            = ZrGlobalWindowHandle::GetOrCreateRawHandle(widget, parent, {}, ZrWindowTypeStandard);
        emit raw(handle)->widgetEmitWindowTitleChanged(title);
        return handle;
    }

    // Gives null for a handle of another kind, so it is meant for handles made by rawHandle().
    static ZrGlobalQtRawWindowHandle *raw(const Handle &handle)
    {
        return dynamic_cast<ZrGlobalQtRawWindowHandle *>(handle.get());
    }

    // Reads column 0 from top to bottom, so comparing the result checks the filter and the row
    // order together.
    static QStringList titles(QAbstractItemModel *model)
    {
        QStringList result;
        for (int row = 0; row < model->rowCount(); ++row)
            result << model->index(row, 0).data().toString();
        return result;
    }

    // The application refers to argc and argv for its whole life, hence their place before it.
    int m_argc = 1;
    char m_name[5] = "test";
    char *m_argv[2] = {m_name, nullptr};
    QApplication m_application{m_argc, m_argv};
};

// Gives null when the index has no item under that role.
ZrWindowManagerWindowListModelItem *itemOf(const QModelIndex &index, int role)
{
    return index.data(role).value<ZrWindowManagerWindowListModelItem *>();
}

} // namespace

TEST_F(ZrWindowManagerTest, TheModelKeepsOneRowPerHandleAndAnswersItsColumns)
{
    ZrWindowManagerWindowListModel model;
    const auto contract = ZrTest::expectModelContract(&model);
    QWidget mainWidget;
    QWidget childWidget;
    const Handle main = rawHandle(&mainWidget, {}, QStringLiteral("Main"));
    const Handle child = rawHandle(&childWidget, main, QStringLiteral("Child"));
    model.registerWindowHandle(main);
    model.registerWindowHandle(child);
    // Registering a handle a second time must not add a row, so the count below is 2.
    model.registerWindowHandle(child);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 0) << "a table has no children";
    EXPECT_EQ(model.columnCount(model.index(0, 0)), 0);
    EXPECT_FALSE(model.isWindowHandleRegistred(0u));
    EXPECT_TRUE(model.isWindowHandleRegistred(child));
    EXPECT_EQ(model.getHandle(&childWidget), child);
    EXPECT_EQ(model.getHandle(child->handleId()), child);

    EXPECT_EQ(model.index(1, 0).data().toString(), QStringLiteral("Child"));
    // Column 1 describes the parent window: its text is the parent's title, but the item role
    // still gives the row's own item.
    EXPECT_EQ(model.index(1, 1).data().toString(), QStringLiteral("Main"));
    EXPECT_EQ(itemOf(model.index(1, 1), model.itemRole)->handle(), child);
    EXPECT_TRUE(model.index(1, 1).data(model.lastActiveTimestampRole).isValid());
    // Main has no parent, so its parent column is empty for all these roles.
    for (int role : {int(Qt::DisplayRole), int(Qt::DecorationRole), model.itemRole,
                     model.lastActiveTimestampRole})
        EXPECT_FALSE(model.index(0, 1).data(role).isValid()) << "role " << role;
    EXPECT_EQ(itemOf(model.index(0, 0), model.itemRole)->handle(), main);
    EXPECT_TRUE(model.index(0, 0).data(model.lastActiveTimestampRole).isValid());
    EXPECT_FALSE(model.index(0, 0).data(Qt::ToolTipRole).isValid());

    QWidget strangerWidget;
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    // Unregistering an unknown handle must leave the rows alone, and the spy shows that no removal
    // was signalled.
    model.unregisterWindowHandle(rawHandle(&strangerWidget, {}, QStringLiteral("Stranger")));
    EXPECT_EQ(removed.count(), 0);
    model.unregisterWindowHandle(main);
    EXPECT_EQ(removed.count(), 1);
    // The child keeps its row although its parent was unregistered.
    EXPECT_EQ(model.rowCount(), 1);
    // Main is no longer in the model, and a late signal from it must not change the number of
    // rows.
    emit raw(main)->widgetEmitWindowTitleChanged(QStringLiteral("Changed"));
    EXPECT_EQ(model.rowCount(), 1);
}

TEST_F(ZrWindowManagerTest, EachHandleSignalChangesItsRowWithItsRoles)
{
    ZrWindowManagerWindowListModel model;
    const auto contract = ZrTest::expectModelContract(&model);
    QWidget first;
    QWidget second;
    // Takes row 0, so the handle under test sits in row 1 and an update of the wrong row would be
    // noticed.
    model.registerWindowHandle(rawHandle(&first, {}, QStringLiteral("First")));
    const Handle handle = rawHandle(&second, {}, QStringLiteral("Second"));
    model.registerWindowHandle(handle);
    ZrGlobalQtRawWindowHandle *r = raw(handle);
    const int item = model.itemRole;
    struct Case
    {
        const char *name;
        std::function<void()> emitIt;
        // Right end of the reported range, which starts at column 0. Activation touches column 0
        // alone, the other signals both columns.
        int lastColumn;
        // Compared as a list, so the order of the roles counts too.
        QVector<int> roles;
    };
    const Case cases[] = {
        {"title", [&] { emit r->widgetEmitWindowTitleChanged("T"); }, 1, {Qt::DisplayRole, item}},
        {"icon",
         [&] { emit r->widgetEmitWindowIconChanged(QIcon()); },
         1,
         {Qt::DecorationRole, item}},
        {"shown", [&] { emit r->widgetEmitShown(); }, 1, {item}},
        {"hidden", [&] { emit r->widgetEmitHidden(); }, 1, {item}},
        {"closed", [&] { emit r->widgetEmitClosed(); }, 1, {item}},
        {"enabled", [&] { emit r->widgetEmitEnabledStateChanged(false); }, 1, {item}},
        {"top level", [&] { emit handle->windowTopLevelStateChanged(false); }, 1, {item}},
        {"state", [&] { emit handle->windowStateChanged(Qt::WindowMaximized); }, 1, {item}},
        {"activated",
         [&] { emit r->widgetEmitActiveStateChanged(true); },
         0,
         {model.lastActiveTimestampRole, item}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new spy per case, so exactly one dataChanged must come from the one signal.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        c.emitIt();
        ASSERT_EQ(changed.count(), 1);
        EXPECT_EQ(changed[0][0].toModelIndex(), model.index(1, 0));
        EXPECT_EQ(changed[0][1].toModelIndex(), model.index(1, c.lastColumn));
        EXPECT_EQ(changed[0][2].value<QVector<int>>(), c.roles);
    }
    const auto *row = itemOf(model.index(1, 0), item);
    // Not strictly greater, because creation and activation can fall in the same millisecond.
    EXPECT_GE(row->lastActiveTimestamp(), row->createdTimestamp());
    EXPECT_EQ(model.getHandle(handle->handleId()), handle) << "activation does not move the row";
    EXPECT_EQ(itemOf(model.index(1, 0), item)->handle(), handle);
}

TEST_F(ZrWindowManagerTest, ADestroyedHandleLeavesTheModelAndItsConnectionsGo)
{
    ZrWindowManagerWindowListModel model;
    const auto contract = ZrTest::expectModelContract(&model);
    auto *widget = new QWidget;
    widget->setWindowTitle(QStringLiteral("Watched"));
    Handle handle = ZrGlobalWindowHandle::GetOrCreateHandle(widget, ZrWindowTypeStandard, {});
    model.registerWindowHandle(handle);
    // Watches the object without owning a share, and turns null once the object is deleted.
    QPointer<ZrGlobalWindowHandle> object(handle.get());
    // Drops the test's own share, so that it cannot be what keeps the object alive later.
    handle.reset();
    // Deleting the widget is what makes its handle leave the model.
    delete widget;
    EXPECT_EQ(model.rowCount(), 0);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // The handle object outlives its widget because its deletion is deferred. That leaves a moment
    // in which it can still emit, and the model must no longer listen.
    ASSERT_FALSE(object.isNull());
    emit object->windowTitleChanged(QStringLiteral("late"));
    EXPECT_EQ(changed.count(), 0);
    // Runs the deferred deletion, which can only have been posted if no share is left.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(object.isNull()) << "the model released its share";
}

TEST_F(ZrWindowManagerTest, TheWindowListFiltersByItsFlagsAndLabelsDocks)
{
    const auto manager = ZrWindowManager::Instance();
    QWidget mainWidget, visibleWidget, hiddenWidget, closedWidget, closedVisibleWidget, goneWidget;
    const Handle main = rawHandle(&mainWidget, {}, QStringLiteral("Main"));
    const Handle visible = rawHandle(&visibleWidget, main, QStringLiteral("Visible"));
    const Handle hidden = rawHandle(&hiddenWidget, main, QStringLiteral("Hidden"));
    const Handle closed = rawHandle(&closedWidget, main, QStringLiteral("Closed"));
    const Handle gone = rawHandle(&goneWidget, main, QStringLiteral("Gone"));
    // Main serves only as the parent here and is not registered, so it appears in none of the
    // lists.
    for (const Handle &h : {visible, hidden, closed, gone})
        manager->registerWindow(h);
    // Sets up the states: Visible is shown, Hidden is shown and then hidden. Closed gets no signal
    // at all, as a raw handle that was never shown counts as closed.
    emit raw(visible)->widgetEmitShown();
    emit raw(hidden)->widgetEmitShown();
    emit raw(hidden)->widgetEmitHidden();
    std::unique_ptr<ZrWindowManagerWindowListSortFilterModel> list(
        manager->createWindowListModel(nullptr));
    const auto contract = ZrTest::expectModelContract(list.get());
    // Destroyed after the proxy exists: its row must leave the proxy too.
    manager->unregisterWindow(gone);
    emit raw(gone)->widgetEmitShown();
    emit raw(gone)->widgetEmitDestroyed();
    // Gone has reported its destruction, so even after being registered again it must not turn up
    // in a list below.
    manager->registerWindow(gone);
    EXPECT_EQ(list->columnCount(), 1);

    struct Case
    {
        // The flags work independently: with only showHidden set, just Hidden is listed, and with
        // all three set the rows keep their order of registration.
        bool showVisible, showHidden, showClosed;
        QStringList listed;
    };
    const Case cases[] = {
        {true, true, false, {"Visible", "Hidden"}},
        {true, false, false, {"Visible"}},
        {false, true, false, {"Hidden"}},
        {false, false, false, {}},
        {false, false, true, {"Closed"}},
        {true, true, true, {"Visible", "Hidden", "Closed"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.listed.join(',').toStdString());
        list->setShowVisibleWindows(c.showVisible);
        list->setShowHiddenWindows(c.showHidden);
        list->setShowClosedWindows(c.showClosed);
        // The setters only store their flag, so the rows are filtered anew here.
        list->invalidate();
        EXPECT_EQ(titles(list.get()), c.listed);
    }
    list->setShowClosedWindows(false);
    EXPECT_TRUE(list->showVisibleWindows());
    EXPECT_FALSE(list->showClosedWindows());
    // The last case left all three windows listed, and without a new filtering Closed is still
    // among them.
    EXPECT_EQ(titles(list.get()).size(), 3) << "a flag takes effect at the next filtering";

    // A closed window that is shown again comes back by itself.
    list->invalidate();
    // The signal changes the row's data, which makes the proxy test that row again without a call
    // to invalidate().
    emit raw(closed)->widgetEmitShown();
    EXPECT_EQ(titles(list.get()), QStringList({"Visible", "Hidden", "Closed"}));
}

TEST_F(ZrWindowManagerTest, DockWindowsAreLabelledWithTheirParentsTitle)
{
    const auto manager = ZrWindowManager::Instance();
    QWidget mainWidget;
    mainWidget.setWindowTitle(QStringLiteral("Addresses"));
    const Handle main = manager->registerWindow(&mainWidget, ZrWindowTypeStandard, {});
    QDockWidget dock;
    dock.setWindowTitle(QStringLiteral("Notes"));
    QDockWidget orphanDock;
    orphanDock.setWindowTitle(QStringLiteral("Orphan"));
    // Without a parent argument the dock is placed under the main window, whose title then appears
    // in its label. The empty Handle in the next call means no parent, so Orphan keeps its bare
    // title.
    manager->registerWindow(&dock, ZrWindowTypeStandard, {});
    manager->registerWindow(&orphanDock, Handle(), ZrWindowTypeStandard, {});
    std::unique_ptr<ZrWindowManagerWindowListSortFilterModel> list(
        manager->createWindowListModel(nullptr));
    EXPECT_EQ(titles(list.get()),
              QStringList({"Addresses", QStringLiteral("Notes  \u2014  (Addresses)"), "Orphan"}));
    // The label is made for display only; the item behind the row keeps the plain title.
    EXPECT_EQ(list->index(1, 0)
                  .data(list->filterRole())
                  .value<ZrWindowManagerWindowListModelItem *>()
                  ->title(),
              QStringLiteral("Notes"));
    EXPECT_FALSE(list->index(1, 0).data(Qt::ToolTipRole).isValid());
}

TEST_F(ZrWindowManagerTest, TheSwitcherProxiesListDocksOfOneWindowAndTheMainWindowsChildren)
{
    const auto manager = ZrWindowManager::Instance();
    QWidget mainWidget, windowWidget, grandChildWidget;
    mainWidget.setWindowTitle(QStringLiteral("Main"));
    windowWidget.setWindowTitle(QStringLiteral("Window"));
    grandChildWidget.setWindowTitle(QStringLiteral("GrandChild"));
    QDockWidget mainDock, windowDock, closedDock;
    mainDock.setWindowTitle(QStringLiteral("MainDock"));
    windowDock.setWindowTitle(QStringLiteral("WindowDock"));
    closedDock.setWindowTitle(QStringLiteral("ClosedDock"));
    // Windows registered later without a parent argument get this one as their parent, which here
    // are Window and MainDock.
    const Handle main = manager->registerWindow(&mainWidget, ZrWindowTypeStandard, {});
    const Handle window = manager->registerWindow(&windowWidget, ZrWindowTypeStandard, {});
    // Sits two levels below Main, so the main window proxy must leave it out.
    manager->registerWindow(&grandChildWidget, &windowWidget, ZrWindowTypeStandard, {});
    manager->registerWindow(&mainDock, ZrWindowTypeStandard, {});
    manager->registerWindow(&windowDock, window, ZrWindowTypeStandard, {});
    const Handle closed = manager->registerWindow(&closedDock, window, ZrWindowTypeStandard, {});
    closedDock.show();

    std::unique_ptr<ZrWindowSwitcherShowOnlyDocksAndTabsFilterModel> docks(
        manager->createWindowSwitcherDocksAndTabsModel(nullptr));
    std::unique_ptr<ZrWindowSwitcherShowOnlyMainWindowFilterModel> windows(
        manager->createWindowSwitcherMainWindowModel(nullptr));
    const auto docksContract = ZrTest::expectModelContract(docks.get());
    const auto windowsContract = ZrTest::expectModelContract(windows.get());
    // The docks proxy lists nothing until it is told whose docks to show.
    EXPECT_EQ(docks->rowCount(), 0);
    EXPECT_EQ(docks->columnCount(), 1);
    EXPECT_EQ(windows->columnCount(), 1);
    docks->setShowOnlyDocksAndTabsFilterForHandle(window->handleId());
    EXPECT_EQ(titles(docks.get()), QStringList({"WindowDock", "ClosedDock"}));
    // Closing the dock must take it out of the proxy without a further call.
    closedDock.close();
    EXPECT_EQ(titles(docks.get()), QStringList({"WindowDock"}));
    docks->setShowOnlyDocksAndTabsFilterForHandle(main->handleId());
    EXPECT_EQ(titles(docks.get()), QStringList({"MainDock"}));
    // MainDock is a child of Main too, but a dock, so only Window is listed.
    EXPECT_EQ(titles(windows.get()), QStringList({"Window"}));
    EXPECT_TRUE(closed->isClosed());
}

TEST_F(ZrWindowManagerTest, ProxiesSortByTheLastActivation)
{
    const auto manager = ZrWindowManager::Instance();
    QWidget a, b;
    const Handle first = rawHandle(&a, {}, QStringLiteral("A"));
    const Handle second = rawHandle(&b, {}, QStringLiteral("B"));
    manager->registerWindow(first);
    manager->registerWindow(second);
    // Both are shown so that neither counts as closed.
    emit raw(first)->widgetEmitShown();
    emit raw(second)->widgetEmitShown();
    std::unique_ptr<ZrWindowManagerWindowListSortFilterModel> list(
        manager->createWindowListModel(nullptr));
    const auto contract = ZrTest::expectModelContract(list.get());
    // Descending order puts the latest activation first, so row 1 holds the older or an equal
    // stamp.
    list->sort(0, Qt::DescendingOrder);
    ASSERT_EQ(list->rowCount(), 2);
    auto *firstItem
        = list->index(0, 0).data(list->filterRole()).value<ZrWindowManagerWindowListModelItem *>();
    auto *secondItem
        = list->index(1, 0).data(list->filterRole()).value<ZrWindowManagerWindowListModelItem *>();
    // Activation stamps are milliseconds: wait until the clock has moved on.
    const quint64 stamp
        = std::max(firstItem->lastActiveTimestamp(), secondItem->lastActiveTimestamp());
    // With an equal stamp the older row would have no reason to move up, so the clock must be
    // strictly past both stamps.
    while (static_cast<quint64>(QDateTime::currentMSecsSinceEpoch()) <= stamp)
        QThread::yieldCurrentThread();
    // Either window can be in row 1, depending on whether their stamps differ, so the test asks
    // instead of assuming.
    const QString older = list->index(1, 0).data().toString();
    const Handle olderHandle = older == "A" ? first : second;
    emit raw(olderHandle)->widgetEmitActiveStateChanged(true);
    // The proxy must sort again by itself when the activation changes the stamp.
    EXPECT_EQ(list->index(0, 0).data().toString(), older);
}

TEST_F(ZrWindowManagerTest, ConfigurationsBelongToRegisteredHandlesOnly)
{
    EXPECT_FALSE(ZrWindowManagerWindowConfig(0).isValid());
    EXPECT_TRUE(ZrWindowManagerWindowConfig(5).isValid());
    const auto manager = ZrWindowManager::Instance();
    EXPECT_EQ(ZrWindowManager::Instance(), manager);
    // Not zero, so a stored setting can be told from the 0 of a new record.
    const auto option = static_cast<ZrWindowManagerWindowConfig::ListOptions>(3);

    // An id that is not registered gets a record marked invalid. Its setters can be chained but
    // store nothing, so a value set through it cannot leak to a later caller.
    ZrWindowManagerWindowConfig &invalid = manager->getConfigForHandle(4711);
    EXPECT_FALSE(invalid.isValid());
    invalid.setWindowListOptions(option).setWindowSwitcherOptions(option);
    EXPECT_EQ(invalid.windowListOptions(), 0);
    EXPECT_EQ(invalid.windowSwitcherOptions(), 0);

    QWidget widget;
    const Handle handle = manager->registerWindow(&widget, ZrWindowTypeStandard, {});
    manager->getConfigForHandle(handle).setWindowListOptions(option);
    // Registering the same handle again must keep the existing record with its options.
    ZrWindowManager::Instance()->registerWindow(handle);
    EXPECT_EQ(manager->getConfigForHandle(handle->handleId()).windowListOptions(), option);
    EXPECT_TRUE(manager->isWindowRegistred(&widget));
    EXPECT_EQ(manager->getGlobalWindowHandleId(&widget), handle->handleId());
    EXPECT_EQ(manager->getGlobalWindowHandle(handle->handleId()), handle);
    // Id 0 stands for no window: a null native handle gets it, and a record with id 0 is invalid.
    EXPECT_EQ(manager->registerWindow(HWND(nullptr)), 0u);
    EXPECT_EQ(manager->getGlobalWindowHandleId(HWND(nullptr)), 0u);

    QWidget stranger;
    // Removing a widget or an id that was never registered must not disturb the registered window.
    manager->unregisterWindow(&stranger);
    manager->unregisterWindow(4711u);
    EXPECT_TRUE(manager->isWindowRegistred(handle));

    // Unregistering also drops the options, which is why they are 0 after the same handle is
    // registered again.
    manager->unregisterWindow(&widget);
    EXPECT_FALSE(manager->isWindowRegistred(handle));
    EXPECT_FALSE(manager->getConfigForHandle(handle).isValid());
    manager->registerWindow(handle);
    EXPECT_EQ(manager->getConfigForHandle(handle).windowListOptions(), 0) << "a fresh record";
    manager->unregisterWindow(handle->handleId());
    EXPECT_FALSE(manager->isWindowRegistred(handle->handleId()));
}

TEST_F(ZrWindowManagerTest, DialogSettingsRequestsGoToTheInstalledHandlers)
{
    const auto manager = ZrWindowManager::Instance();
    // With no handler installed, the two functions answer with different fixed codes, -1 and -2.
    EXPECT_EQ(WindowManagerDeleteDialogSettingsForKey("Dialog"), -1);
    EXPECT_EQ(WindowManagerDeleteAllDialogSettingsAfterConfirmation(), -2);
    QByteArray seenKey;
    // Starts as a non-null value that is never dereferenced, so finding nullptr later proves that
    // the handler ran and was given no parent.
    QWidget *seenParent = reinterpret_cast<QWidget *>(1);
    manager->setDeleteDialogSettingsForKeyHandler([&](const char *key) {
        seenKey = key;
        return 7;
    });
    manager->setDeleteAllDialogSettingsAfterConfirmationHandler([&](QWidget *parent) {
        seenParent = parent;
        return 9;
    });
    EXPECT_EQ(WindowManagerDeleteDialogSettingsForKey("Dialog"), 7);
    EXPECT_EQ(seenKey, "Dialog");
    EXPECT_EQ(WindowManagerDeleteAllDialogSettingsAfterConfirmation(), 9);
    EXPECT_EQ(seenParent, nullptr);
    // An empty function takes the handler out, and the answer is -1 again.
    manager->setDeleteDialogSettingsForKeyHandler({});
    EXPECT_EQ(manager->deleteDialogSettingsForKey("Dialog"), -1);
}

TEST_F(ZrWindowManagerTest, ForeignFormsRegisterByPointerAndAreCalledBackWithTheirId)
{
    // Static, so the callbacks can write to it without capturing anything.
    static unsigned int s_activatedId = 0;
    // Only the address is used, as the key of the foreign form.
    unsigned int form = 0;
    QWidget widget;
    const Handle qtHandle
        = ZrWindowManager::Instance()->registerWindow(&widget, ZrWindowTypeStandard, {});
    const unsigned int id = WindowManagerRegisterDelphiFormAsWindow(
        &form, [](unsigned int handleId) { s_activatedId = handleId; });
    EXPECT_NE(id, 0u);
    // The same pointer must give the same id again, even when no callback is passed.
    EXPECT_EQ(WindowManagerRegisterDelphiFormAsWindow(&form, nullptr), id);
    EXPECT_EQ(WindowManagerGetDelphiFormForHandleId(id), &form);
    // A registered Qt window has an id but no foreign form, so it gives null just like an unknown
    // id.
    EXPECT_EQ(WindowManagerGetDelphiFormForHandleId(qtHandle->handleId()), nullptr);
    EXPECT_EQ(WindowManagerGetDelphiFormForHandleId(4711), nullptr);
    // The previous call passed no callback, so one is passed again before activate() is expected
    // to reach it.
    WindowManagerRegisterDelphiFormAsWindow(
        &form, [](unsigned int handleId) { s_activatedId = handleId; });
    ZrWindowManager::Instance()->getGlobalWindowHandle(id)->activate();
    EXPECT_EQ(s_activatedId, id);
    WindowManagerUnregisterDelphiForm(id);
    EXPECT_FALSE(ZrWindowManager::Instance()->isWindowRegistred(id));
    EXPECT_EQ(WindowManagerGetDelphiFormForHandleId(id), nullptr);
}

TEST_F(ZrWindowManagerTest, ANullParentWidgetRegistersTheWindowWithoutAParent)
{
    QWidget mainWidget;
    const auto manager = ZrWindowManager::Instance();
    const Handle main = manager->registerWindow(&mainWidget, ZrWindowTypeStandard, {});
    QWidget widget;
    // The cast selects the overload that takes a parent widget.
    const Handle handle = manager->registerWindow(&widget, static_cast<QWidget *>(nullptr), ZrWindowTypeStandard, {});
    ASSERT_TRUE(handle);
    EXPECT_TRUE(manager->isWindowRegistred(handle));
    // A null parent passed explicitly is kept as no parent, although Main is registered; leaving
    // the argument out would place the window under Main.
    EXPECT_FALSE(handle->logicalParent());
    EXPECT_EQ(ZrGlobalWindowHandle::GetHandle(static_cast<const QWidget *>(&widget)), handle);
}
