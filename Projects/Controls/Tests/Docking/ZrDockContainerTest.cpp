/*
 * Exercises a container window that takes the docks of a main window's group, arranges them in one
 * of several named layouts and later puts them back. The fixture sets up a main window, a group of
 * four docks and an in-memory settings store. Tests build a container, register the group directly
 * or through setDockContainer, then attach, switch and detach, comparing where the docks end up;
 * attaching without a registered group is refused. Containers keep their settings in the shared
 * store as JSON under their object name, so a later container of the same name finds what an
 * earlier one saved. The last test drives a dock with mouse events before the container takes it.
 */
#include "ZrDockContainer.h"
#include "ZrTestSupport.h"
#include "ZrControlsTestSupport.h"
#include "ZrDockContainerBuilder.h"
#include "ZrDockContainerLayout.h"
#include "ZrDockContainerLayoutBuilder.h"
#include "ZrDockContainerPlaceholder.h"
#include "ZrDockContainerSplitter.h"
#include "ZrDockWindow.h"
#include "ZrDockWindowContextMenuAction.h"
#include "ZrInMemorySettingsStore.h"
#include "ZrMainWindowDockWidgetGroup.h"
#include "ZrSwitchLayoutAction.h"
#include "ZrWindowClosedExtension.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>

namespace {

using Group = ZrMainWindowDockWidgetGroup;
using Builder = ZrDockContainerLayoutBuilder;
using Layouts = std::function<ZrDockContainerBuilder(ZrDockContainerBuilder)>;
using json = nlohmann::json;

// Main window with the group "Orders": List leads on the left, Details right, Notes bottom and
// Extra top are its children.
class ZrDockContainerTest : public ZrWidgetTest
{
protected:
    void SetUp() override
    {
        m_main.setCentralWidget(new QLabel(QStringLiteral("Central")));
        m_main.resize(900, 600);
        m_group = std::make_unique<Group>(QStringLiteral("Orders"), m_store,
                                          QStringLiteral("orders"), &m_main);
        // The leading dock matters to the closing test: closing List hides the whole group, while
        // closing one of the children does not.
        m_group->addLeadingWidget(Qt::LeftDockWidgetArea, makeDock("List"), {}, {}, {});
        m_group->addChildWidget(Qt::RightDockWidgetArea, makeDock("Details"), Group::childDock, {},
                                {}, {});
        m_group->addChildWidget(Qt::BottomDockWidgetArea, makeDock("Notes"), Group::childDock, {},
                                {}, {});
        m_group->addChildWidget(Qt::TopDockWidgetArea, makeDock("Extra"), Group::childDock, {}, {},
                                {});
        m_main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_main, 5000));
        // Tests start from a shown group; the placement test asserts that each dock is visible
        // before it records its place.
        m_group->showGroup();
    }

    // Container first, then group, both while the main window still exists, so embedded docks have
    // somewhere to return to. Left to the destructors of the members, the two would go only after
    // the base class's TearDown had run.
    void TearDown() override
    {
        m_container.reset();
        m_group.reset();
        ZrWidgetTest::TearDown();
    }

    // Object name, title and map key are one and the same text: layouts refer to docks by name,
    // and the tests find them again through dock(). The main window is the parent and owns the
    // dock.
    QDockWidget *makeDock(const char *name)
    {
        const QString text = QString::fromLatin1(name);
        auto *dock = new ZrDockWindow(text, &m_main);
        dock->setObjectName(text);
        dock->setWidget(new QPlainTextEdit(QStringLiteral("Contents of ") + text, dock));
        m_docks[name] = dock;
        return dock;
    }

    // Throws std::out_of_range for a name that makeDock never got, so a misspelt name ends the
    // test instead of yielding null.
    QDockWidget *dock(const char *name) { return m_docks.at(name); }

    // List beside Details over Notes; Extra belongs into the given area.
    static ZrDockContainerLayout *wide(Qt::DockWidgetArea extraArea = Qt::NoDockWidgetArea)
    {
        auto builder
            = Builder::AHorizontalLayout()
                  .addPlaceholderForNamedWidget(QStringLiteral("List"), 1)
                  .addVerticalLayout(Builder::AVerticalLayout()
                                         .addPlaceholderForNamedWidget(QStringLiteral("Details"), 1)
                                         .addPlaceholderForNamedWidget(QStringLiteral("Notes"), 1),
                                     2);
        // The default area leaves Extra unmentioned: the layout then neither places it nor names
        // an area for it. Each builder call returns the builder, so the result has to be assigned
        // back.
        if (extraArea != Qt::NoDockWidgetArea)
            builder = builder.moveNamedWidgetToMainWindowArea(QStringLiteral("Extra"), extraArea);
        return builder.build();
    }

    static ZrDockContainerLayout *row(const QStringList &names)
    {
        auto builder = Builder::AHorizontalLayout();
        // Placeholders are added in list order, so the first name becomes the leftmost one.
        for (const QString &name : names)
            builder = builder.addPlaceholderForNamedWidget(name, 1);
        return builder.build();
    }

    // The object name is also the key of the container's settings in the store, so containers
    // built from this base one after another share one document. The chain stops before build(),
    // which lets callers add layouts or replace the name.
    static ZrDockContainerBuilder base(QMainWindow *main, std::shared_ptr<ZrSettingsStore> store)
    {
        return ZrDockContainerBuilder::ADockContainer()
            .withObjectName(QStringLiteral("OrdersContainer"))
            .withSettingsStore(std::move(store))
            .forMainWindow(main);
    }

    // Wide ("A": all but Extra) and Narrow ("B": List and Details); Extra only in "C".
    ZrDockContainer *buildStandard()
    {
        // The new container is finished before reset deletes the one held until then, so on a
        // second call both exist for a moment, and pointers to the old one dangle afterwards. The
        // layouts passed in become children of the container.
        m_container.reset(
            base(&m_main, m_store)
                .addNamedLayout(QStringLiteral("Wide"), QStringLiteral("A"), wide())
                .addNamedLayout(QStringLiteral("Narrow"), QStringLiteral("B"),
                                row({QStringLiteral("List"), QStringLiteral("Details")}))
                .addNamedLayout(QStringLiteral("Extra"), QStringLiteral("C"),
                                row({QStringLiteral("Extra")}))
                .build());
        return m_container.get();
    }

    // "container:<layout key>" for an embedded dock, else "main:<area>" and ":floating".
    QString whereIs(const char *name)
    {
        QDockWidget *d = dock(name);
        // The main window is asked first because a floating dock still has an area there, which is
        // why floating is only a suffix.
        const Qt::DockWidgetArea area = m_main.dockWidgetArea(d);
        if (area != Qt::NoDockWidgetArea)
            return QStringLiteral("main:%1%2")
                .arg(int(area))
                .arg(d->isFloating() ? ":floating" : "");
        // Climbs through placeholder and splitters, so the depth of nesting does not matter. The
        // enclosing layout has its key as object name: a dock in Wide gives container:A.
        for (QWidget *up = d->parentWidget(); up; up = up->parentWidget()) {
            if (auto *layout = qobject_cast<ZrDockContainerLayout *>(up))
                return QStringLiteral("container:") + layout->objectName();
        }
        return QStringLiteral("nowhere");
    }

    // Lives as long as the fixture, longer than a single container, which is what lets one
    // container read the settings another has written.
    std::shared_ptr<ZrInMemorySettingsStore> m_store = std::make_shared<ZrInMemorySettingsStore>();
    QMainWindow m_main;
    // Plain pointers without ownership; an entry stays in the map even when its dock is destroyed.
    std::map<std::string, QDockWidget *> m_docks;
    // Group and container are declared after the main window, so they are destroyed before it even
    // if TearDown has not reset them.
    std::unique_ptr<Group> m_group;
    std::unique_ptr<ZrDockContainer> m_container;
};

// Must build exactly the text that whereIs returns for a dock in the main window. The right area
// has the value 2, so a floating dock there gives main:2:floating.
QString mainArea(Qt::DockWidgetArea area, bool floating = false)
{
    return QStringLiteral("main:%1%2").arg(int(area)).arg(floating ? ":floating" : "");
}

} // namespace

TEST_F(ZrDockContainerTest, SwitchingLayoutsPlacesEachDockAsTheLayoutsSay)
{
    using Places = std::map<std::string, QString>;
    // One row is one set of layouts. The two maps hold the text expected from whereIs for each
    // dock, first after attaching in A and then after switching to B.
    struct Case
    {
        const char *name;
        // Receives the base builder and returns it with the layouts of the row added, so these are
        // built only when the row runs.
        Layouts layouts;
        // Null when no dock is to float before the group is attached.
        const char *floatingDock;
        Places afterFirst;
        Places afterSwitch;
    };
    const QString a = QStringLiteral("container:A");
    const QString b = QStringLiteral("container:B");
    const Case cases[] = {
        {"placed by B; only by A with a named area; by neither, named in A",
         [](ZrDockContainerBuilder builder) {
             // Notes has both a placeholder and a named area in A. While A is active the
             // placeholder decides; B has no place for Notes, so the switch sends it to the named
             // Top area, not to its original Bottom. Extra has no placeholder in A or B, so the
             // area named in A moves it from Top to Bottom, where it stays under B.
             auto first = Builder::AHorizontalLayout()
                              .addPlaceholderForNamedWidget(QStringLiteral("List"), 1)
                              .addPlaceholderForNamedWidget(QStringLiteral("Details"), 1)
                              .addPlaceholderForNamedWidget(QStringLiteral("Notes"), 1)
                              .moveNamedWidgetToMainWindowArea(QStringLiteral("Notes"),
                                                               Qt::TopDockWidgetArea)
                              .moveNamedWidgetToMainWindowArea(QStringLiteral("Extra"),
                                                               Qt::BottomDockWidgetArea);
             // The third layout is not activated here. It gives Extra a place, because
             // registration refuses a group with a dock that no layout takes.
             return builder
                 .addNamedLayout(QStringLiteral("First"), QStringLiteral("A"), first.build())
                 .addNamedLayout(QStringLiteral("Second"), QStringLiteral("B"),
                                 row({QStringLiteral("List"), QStringLiteral("Details")}))
                 .addNamedLayout(QStringLiteral("Third"), QStringLiteral("C"),
                                 row({QStringLiteral("Extra")}));
         },
         nullptr,
         {{"List", a}, {"Details", a}, {"Notes", a}, {"Extra", mainArea(Qt::BottomDockWidgetArea)}},
         {{"List", b},
          {"Details", b},
          {"Notes", mainArea(Qt::TopDockWidgetArea)},
          {"Extra", mainArea(Qt::BottomDockWidgetArea)}}},
        {"only by A without a named area: back where it was, floating again",
         [](ZrDockContainerBuilder builder) {
             // B takes List alone and no area is named anywhere, so the other three return to the
             // areas the fixture gave them. Notes was floating before and floats again: the bottom
             // area has the value 8, so whereIs gives main:8:floating.
             return builder
                 .addNamedLayout(QStringLiteral("First"), QStringLiteral("A"),
                                 row({QStringLiteral("List"), QStringLiteral("Details"),
                                      QStringLiteral("Notes"), QStringLiteral("Extra")}))
                 .addNamedLayout(QStringLiteral("Second"), QStringLiteral("B"),
                                 row({QStringLiteral("List")}));
         },
         "Notes",
         {{"List", a}, {"Details", a}, {"Notes", a}, {"Extra", a}},
         {{"List", b},
          {"Details", mainArea(Qt::RightDockWidgetArea)},
          {"Notes", mainArea(Qt::BottomDockWidgetArea, true)},
          {"Extra", mainArea(Qt::TopDockWidgetArea)}}},
    };
    const char *names[] = {"List", "Details", "Notes", "Extra"};

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Has to happen before the places are recorded, so that the floating state is part of what
        // detaching must restore.
        if (c.floatingDock)
            dock(c.floatingDock)->setFloating(true);
        std::map<std::string, QString> before;
        std::map<std::string, QDockWidget::DockWidgetFeatures> features;
        for (const char *name : names) {
            before[name] = whereIs(name);
            features[name] = dock(name)->features();
            ASSERT_TRUE(dock(name)->isVisible());
        }
        m_container.reset(c.layouts(base(&m_main, m_store)).build());
        ASSERT_TRUE(m_container->registerDockGroup(m_group.get()));

        // Created after registration, so the spy counts only what attaching emits.
        QSignalSpy attached(m_container.get(), &ZrDockContainer::dockGroupAttached);
        ASSERT_TRUE(m_container->attachDockGroup(QStringLiteral("A")));
        EXPECT_EQ(attached.count(), 1);
        EXPECT_TRUE(m_container->isDockGroupAttched());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_container.get(), 5000));
        for (const char *name : names) {
            EXPECT_EQ(whereIs(name), c.afterFirst.at(name)) << name;
            // The XOR flips just two flags: a dock that was movable and floatable loses both, one
            // that had neither would gain both, and the closable flag stays as it was. Docks left
            // in the main window are not checked for this.
            if (c.afterFirst.at(name) == a) {
                // Embedded: movable and floatable turned round.
                EXPECT_EQ(dock(name)->features(),
                          features[name]
                              ^ (QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable))
                    << name;
                EXPECT_EQ(dock(name)->window(), m_container.get()) << name;
            }
            EXPECT_TRUE(dock(name)->isVisible()) << name;
        }

        // The active layout again changes nothing.
        QSignalSpy layoutChanged(m_container.get(), &ZrDockContainer::layoutChanged);
        // Asking for the layout that is already active counts as success, so the return value does
        // not tell whether anything moved; the signal count does.
        EXPECT_TRUE(m_container->attachDockGroup(QStringLiteral("A")));
        EXPECT_EQ(layoutChanged.count(), 0);

        ASSERT_TRUE(m_container->attachDockGroup(QStringLiteral("B")));
        EXPECT_EQ(m_container->activeLayout(), QStringLiteral("B"));
        EXPECT_EQ(layoutChanged.count(), 1);
        for (const char *name : names) {
            EXPECT_EQ(whereIs(name), c.afterSwitch.at(name)) << name;
            EXPECT_TRUE(dock(name)->isVisible()) << name;
        }

        QSignalSpy detached(m_container.get(), &ZrDockContainer::dockGroupDetached);
        ASSERT_TRUE(m_container->detachDockGroup());
        EXPECT_EQ(detached.count(), 1);
        EXPECT_FALSE(m_container->isVisible());
        // Nothing is attached any more, so a repeated call reports false, and the places checked
        // below are those left by the first call.
        EXPECT_FALSE(m_container->detachDockGroup());
        for (const char *name : names) {
            // Compared with the record from before attaching, not with the places after the
            // switch. In the first row Notes therefore goes from the named Top area back to
            // Bottom, and Extra from Bottom back to Top.
            EXPECT_EQ(whereIs(name), before[name]) << name;
            EXPECT_EQ(dock(name)->features(), features[name]) << name;
            EXPECT_TRUE(dock(name)->isVisible()) << name;
        }
        // Container gone and the floated dock docked again: the next row records its starting
        // places from this state.
        m_container.reset();
        if (c.floatingDock)
            dock(c.floatingDock)->setFloating(false);
    }
}

TEST_F(ZrDockContainerTest, ContainerShowsEachLayoutWithTheGroupsDocks)
{
    ZrDockContainer *container = buildStandard();
    ASSERT_TRUE(container->registerDockGroup(m_group.get()));
    EXPECT_EQ(container->windowTitle(), QCoreApplication::applicationName() + " - Orders");
    EXPECT_EQ(container->layouts(), (QStringList{"A", "B", "C"}));
    // Before the first attach the active layout is already the first key, while the last active
    // one is empty. Attaching without a key uses the active layout and fills the other value.
    EXPECT_EQ(container->activeLayout(), QStringLiteral("A"));
    EXPECT_TRUE(container->lastActiveLayout().isEmpty());

    ASSERT_TRUE(container->attachDockGroup());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(container, 5000));
    EXPECT_EQ(container->lastActiveLayout(), QStringLiteral("A"));
    // Wide holds List, Details and Notes; Extra belongs to layout C and is not counted.
    EXPECT_EQ(container->countVisibleChilds(), 3);
    // A quarter of the screen on each side. Dividing by 4.0 keeps the fraction for qRound: a width
    // of 1366 gives 341.5 and so 342, where integer division would give 341.
    EXPECT_EQ(container->minimumSize(),
              QSize(qRound(container->screen()->size().width() / 4.0),
                    qRound(container->screen()->size().height() / 4.0)));
    grab(*container, "Docking/ContainerWide");
    grab(m_main, "Docking/ContainerWideMainWindow");
    ASSERT_TRUE(container->attachDockGroup(QStringLiteral("B")));
    grab(*container, "Docking/ContainerNarrow");
}

TEST_F(ZrDockContainerTest, RegistrationChecksFirstAndAContainerWithoutLayoutsRefuses)
{
    // A builder without layouts still yields a container, but each way of using it refuses with
    // false, an empty list or null.
    m_container.reset(base(&m_main, m_store).build());
    ZrDockContainer *empty = m_container.get();
    QObject parent;
    QWidget widget;
    EXPECT_FALSE(empty->hasLayout());
    EXPECT_FALSE(empty->setActiveLayout(QStringLiteral("A")));
    EXPECT_FALSE(empty->attachDockGroup());
    EXPECT_FALSE(empty->attachDockGroup(QStringLiteral("A")));
    EXPECT_TRUE(empty->createSwitchLayoutActions(&parent).isEmpty());
    EXPECT_EQ(empty->createSwitchLayoutAction(&widget), nullptr);
    EXPECT_TRUE(empty->findChildren<ZrWindowClosedExtension *>().isEmpty());

    // Deletes the container without layouts, so the pointer to it must not be used from here on.
    ZrDockContainer *container = buildStandard();
    // Set before registration, because registering then adds one action to the container, and the
    // counts below use that action as the sign that a registration went through.
    container->setClosingShortcut(QKeySequence(QStringLiteral("Ctrl+W")));
    // Taken as a baseline since the container may have such extensions before any group is
    // registered; only the difference counts.
    const int extensions = container->findChildren<ZrWindowClosedExtension *>().size();
    EXPECT_FALSE(container->registerDockGroup(nullptr));
    EXPECT_TRUE(container->actions().isEmpty());
    EXPECT_EQ(container->findChildren<ZrWindowClosedExtension *>().size(), extensions);

    ASSERT_TRUE(container->registerDockGroup(m_group.get()));
    EXPECT_EQ(container->actions().size(), 1);
    // Registering the same group again succeeds but adds neither a second action nor a second
    // extension.
    EXPECT_TRUE(container->registerDockGroup(m_group.get()));
    EXPECT_EQ(container->actions().size(), 1);
    EXPECT_EQ(container->findChildren<ZrWindowClosedExtension *>().size(), extensions + 1);
    EXPECT_EQ(container->dockGroup(), m_group.get());

    // A group with a dock that no layout takes is not kept.
    Group stranger(QStringLiteral("Stranger"), m_store, QStringLiteral("stranger"), &m_main);
    // None of the placeholders in wide() has this name, so the layout cannot take the dock.
    stranger.addLeadingWidget(Qt::LeftDockWidgetArea, makeDock("Stranger"), {}, {}, {});
    // Held outside m_container so that the container with the registered group stays alive beside
    // it; it is deleted by hand at the end.
    ZrDockContainer *other
        = base(&m_main, m_store)
              .addNamedLayout(QStringLiteral("Wide"), QStringLiteral("A"), wide())
              .build();
    other->setClosingShortcut(QKeySequence(QStringLiteral("Ctrl+W")));
    const int otherExtensions = other->findChildren<ZrWindowClosedExtension *>().size();
    // Neither a failed registration nor its repetition leaves a shortcut or a close extension.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_FALSE(other->registerDockGroup(&stranger)) << attempt;
        EXPECT_FALSE(other->hasDockGroup()) << attempt;
        EXPECT_TRUE(other->actions().isEmpty()) << attempt;
        EXPECT_EQ(other->findChildren<ZrWindowClosedExtension *>().size(), otherExtensions)
            << attempt;
    }
    // Layout A exists here, yet attaching is refused because no group was kept.
    EXPECT_FALSE(other->attachDockGroup(QStringLiteral("A")));
    delete other;
}

TEST_F(ZrDockContainerTest, ClosingDocksTheWindowOrTheShortcutHidesWhatBelongsTogether)
{
    ZrDockContainer *container = buildStandard();
    container->setClosingShortcut(QKeySequence(QStringLiteral("Ctrl+W")));
    // Connects both sides in one call: the group knows its container, and the container has the
    // group registered without a call to registerDockGroup.
    m_group->setDockContainer(container);
    EXPECT_TRUE(m_group->hasDockContainer());
    EXPECT_EQ(m_group->dockContainer(), container);
    EXPECT_EQ(container->dockGroup(), m_group.get());

    // The last visible embedded dock takes the container along.
    ASSERT_TRUE(container->attachDockGroup(QStringLiteral("A")));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(container, 5000));
    // The two children go first and leave the container open, since List is still visible. List is
    // the last visible dock and the leader at once, so its close hides both the container and the
    // group.
    dock("Details")->close();
    dock("Notes")->close();
    EXPECT_TRUE(container->isVisible());
    dock("List")->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !container->isVisible(); }, 10000));
    // Hidden is not detached: the docks stay embedded, so showing the group brings back the
    // container and not the docks in the main window.
    EXPECT_TRUE(container->isDockGroupAttched());

    // The leader's close hid the group; shown again, the container comes back with it.
    EXPECT_TRUE(m_group->groupHidden());
    m_group->showGroup();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(container, 5000));

    // Closing the window hides the group.
    EXPECT_FALSE(m_group->groupHidden());
    // Here the close runs the other way, from the window to the group. Both effects are checked
    // directly after the call, without waiting.
    container->close();
    EXPECT_TRUE(m_group->groupHidden());
    EXPECT_FALSE(container->isVisible());

    // So does the closing shortcut.
    m_group->showGroup();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(container, 5000));
    // A window shortcut fires only in the active window, so the test waits for activation before
    // it sends the key.
    container->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(container, 5000));
    // Matches the sequence set at the start of the test, before the group was registered.
    QTest::keyClick(container, Qt::Key_W, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_group->groupHidden(); }, 10000));

    // Back to the default arrangement leaves the container.
    m_group->showGroup();
    // The group detaches its container by itself here; no call to detachDockGroup comes before it.
    m_group->restoreDefaultState();
    EXPECT_FALSE(container->isDockGroupAttched());
    EXPECT_EQ(m_main.dockWidgetArea(dock("List")), Qt::LeftDockWidgetArea);
}

TEST_F(ZrDockContainerTest, DestroyingTheGroupDetachesTheContainer)
{
    ZrDockContainer *container = buildStandard();
    m_group->setDockContainer(container);
    ASSERT_TRUE(container->attachDockGroup(QStringLiteral("A")));
    EXPECT_EQ(whereIs("List"), QStringLiteral("container:A"));
    // The group goes while its docks are still embedded, and the container outlives it. The
    // container has to hand the docks back to the main window, hide and forget the group, or its
    // pointer to the group would dangle.
    m_group.reset();
    EXPECT_FALSE(container->isDockGroupAttched());
    EXPECT_FALSE(container->hasDockGroup());
    EXPECT_FALSE(container->isVisible());
    EXPECT_EQ(whereIs("List"), mainArea(Qt::LeftDockWidgetArea));
    EXPECT_EQ(whereIs("Notes"), mainArea(Qt::BottomDockWidgetArea));
}

TEST_F(ZrDockContainerTest, CommandsFollowTheContainer)
{
    ZrDockContainer *container = buildStandard();
    m_group->setDockContainer(container);
    QObject parent;
    QWidget widget;
    const QString toChild = QStringLiteral("Move dock windows to a child window");
    const QString toMain = QStringLiteral("Move dock windows to main window");

    QAction *toggle = container->createToggleDetachAction(&parent);
    EXPECT_EQ(toggle->text(), toChild);
    // One copy for each layout in key order, then the way back: Wide at 0, Narrow at 1, Extra at 2
    // and the back action at 3. The back action can be told from the layouts by its data string.
    const QList<QAction *> copies = container->createSwitchLayoutActions(&parent);
    ASSERT_EQ(copies.size(), 4);
    EXPECT_EQ(copies[1]->text(), QStringLiteral("Narrow"));
    EXPECT_EQ(copies[3]->data().toString(), QStringLiteral("switch_back"));
    EXPECT_EQ(copies[3]->toolTip(),
              QStringLiteral("Move all dock windows of this group back to main window"));

    QAction *command = container->createSwitchLayoutAction(&widget);
    ASSERT_TRUE(qobject_cast<ZrSwitchLayoutAction *>(command));
    EXPECT_EQ(command->text(), QStringLiteral("Move dock window"));
    QMenu *menu = command->menu();
    ASSERT_TRUE(menu);
    const QList<QAction *> entries = menu->actions();
    ASSERT_EQ(entries.size(), 6); // three layouts, back, separator, mirror
    // The first four menu entries have the same order as the copies above.
    QAction *back = entries[3];
    QAction *mirror = container->getMirrorLayoutAction();
    // The menu holds the container's own mirror action rather than a copy, so there is just one
    // enabled state to keep.
    EXPECT_EQ(entries[5], mirror);
    // Builds the whole rich text that the tooltip must match. Only the name at its end varies: the
    // title of a layout while the group is in the main window, and the text for moving back while
    // it is attached.
    const auto tip = [](const QString &name) {
        return QStringLiteral("<span style=\"white-space: nowrap;\">Commands for moving and "
                              "positioning the dock windows</span><br/><span style=\"white-space: "
                              "nowrap;\">Currently used with: %1</span>")
            .arg(name);
    };
    // Nothing is attached yet, so the default leads into the active layout Wide, while going back
    // and mirroring have nothing to act on and are disabled.
    EXPECT_EQ(menu->defaultAction(), entries[0]);
    EXPECT_FALSE(back->isEnabled());
    EXPECT_FALSE(mirror->isEnabled());
    EXPECT_EQ(command->toolTip(), tip(QStringLiteral("Wide")));

    // A copy of a layout action attaches in that layout.
    copies[1]->trigger();
    EXPECT_TRUE(container->isDockGroupAttched());
    EXPECT_EQ(container->activeLayout(), QStringLiteral("B"));
    EXPECT_EQ(toggle->text(), toMain);
    // Attached, the default turns into the way back. The entry of the current layout is disabled,
    // and the others stay enabled for switching.
    EXPECT_EQ(menu->defaultAction(), back);
    EXPECT_TRUE(back->isEnabled());
    EXPECT_FALSE(entries[1]->isEnabled());
    EXPECT_TRUE(entries[0]->isEnabled());
    EXPECT_TRUE(mirror->isEnabled());
    EXPECT_EQ(command->toolTip(), tip(toMain));

    // The command's default goes back; the last layout is the default again.
    command->trigger();
    EXPECT_FALSE(container->isDockGroupAttched());
    EXPECT_EQ(toggle->text(), toChild);
    // The default follows the layout used last and not the first key: after B it is the entry at
    // index 1, where it was index 0 at the start.
    EXPECT_EQ(menu->defaultAction(), entries[1]);
    EXPECT_TRUE(entries[1]->isEnabled());
    EXPECT_FALSE(back->isEnabled());
    EXPECT_FALSE(mirror->isEnabled());
    EXPECT_EQ(command->toolTip(), tip(QStringLiteral("Narrow")));

    // The toggle copy attaches in the active layout and detaches again.
    toggle->trigger();
    EXPECT_TRUE(container->isDockGroupAttched());
    // Detaching left the active layout alone, so the toggle returns to B.
    EXPECT_EQ(container->activeLayout(), QStringLiteral("B"));
    toggle->trigger();
    EXPECT_FALSE(container->isDockGroupAttched());

    // The auto-mirror option keeps the flag.
    QAction *autoMirror = container->getAutoMirrorLayoutAction();
    // Repeated calls return the same action, so its checked state exists only once.
    EXPECT_EQ(container->getAutoMirrorLayoutAction(), autoMirror);
    EXPECT_TRUE(autoMirror->isCheckable());
    EXPECT_TRUE(autoMirror->isChecked());

    // The window menu carries one toggle copy, renewed at each show.
    ZrDockWindowContextMenuAction *windowMenu = m_group->getWindowMenuAction(&widget);
    // Counts by text at any depth below widget, so a copy left over from an earlier show would
    // raise the number above one. The toggle made at the start has another parent and is not
    // included.
    const auto toggleCopies = [&] {
        int count = 0;
        for (QAction *action : widget.findChildren<QAction *>())
            count += action->text() == toChild ? 1 : 0;
        return count;
    };
    // Invoking the signal by name runs what is connected to it without opening a popup that would
    // have to be closed again.
    for (int show = 0; show < 3; ++show)
        QMetaObject::invokeMethod(windowMenu->menu(), "aboutToShow");
    EXPECT_EQ(toggleCopies(), 1);
    EXPECT_EQ(windowMenu->menu()->actions().last()->text(), toChild);
}

TEST_F(ZrDockContainerTest, MirroringSwapsHorizontalSplittersButNotTheirContents)
{
    ZrDockContainer *container = buildStandard();
    m_group->setDockContainer(container);
    ASSERT_TRUE(container->attachDockGroup(QStringLiteral("A")));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(container, 5000));
    auto *list = container->findChild<ZrDockContainerPlaceholder *>(QStringLiteral("List"));
    auto *details = container->findChild<ZrDockContainerPlaceholder *>(QStringLiteral("Details"));
    ASSERT_TRUE(list && details);
    // Details lies in the nested vertical splitter, so its own x is relative to that one; mapping
    // both to the container makes them comparable.
    const auto x = [container](QWidget *widget) { return widget->mapTo(container, QPoint()).x(); };
    ASSERT_LT(x(list), x(details));

    container->getMirrorLayoutAction()->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return x(list) > x(details); }, 10000));
    // A reversed direction would pass on to the children and flip the contents of the docks too.
    // The placeholder's own left-to-right setting stops it, and the dock inside inherits from the
    // placeholder.
    EXPECT_EQ(list->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(dock("List")->layoutDirection(), Qt::LeftToRight);
    grab(*container, "Docking/ContainerMirrored");

    // The same action undoes the mirroring, so List ends up on the left again.
    container->getMirrorLayoutAction()->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return x(list) < x(details); }, 10000));
}

// Layout settings: one JSON document per container in the store.

TEST_F(ZrDockContainerTest, SavedDocumentIsCompactSortedJson)
{
    // The second withObjectName replaces the name from base, which changes both the key in the
    // store and the outermost key of the document to Orders.
    m_container.reset(base(&m_main, m_store)
                          .withObjectName(QStringLiteral("Orders"))
                          .addNamedLayout(QStringLiteral("Row"), QStringLiteral("A"),
                                          row({QStringLiteral("List"), QStringLiteral("Details")}))
                          .addNamedLayout(QStringLiteral("Tabs"), QStringLiteral("T"),
                                          Builder::AHorizontalTabLayout()
                                              .addPlaceholderForNamedWidget(QStringLiteral("Notes"))
                                              .addPlaceholderForNamedWidget(QStringLiteral("Extra"))
                                              .build())
                          .build());
    // Saved without a registered group: the placeholders are then written as visible and
    // lastLayout as an empty string.
    m_container->saveSettings();
    // The name was assigned when the container was built. The tab layout T has no splitter and so
    // contributes only its placeholder flags.
    auto *splitter
        = m_container->findChild<ZrDockContainerSplitter *>(QStringLiteral("splitter_0"));
    ASSERT_TRUE(splitter);
    // Keys are sorted on each level, with capitals before small letters, so lastLayout comes after
    // A and T. Geometry and state are binary and go in as base64; they are read from the live
    // splitter because they depend on its current size.
    const QString expected
        = QStringLiteral("{\"Orders\":{\"A\":{\"placeholder\":{\"Details_visible\":true,"
                         "\"List_visible\":true},\"splitter_0\":{\"geometry\":\"%1\",\"state\":"
                         "\"%2\"}},\"T\":{\"placeholder\":{\"Extra_visible\":true,"
                         "\"Notes_visible\":true}},\"lastLayout\":\"\"}}")
              .arg(QString::fromLatin1(splitter->saveGeometry().toBase64()),
                   QString::fromLatin1(splitter->saveState().toBase64()));
    const std::optional<QByteArray> stored = m_store->binaryValue(QStringLiteral("Orders"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(QString::fromUtf8(*stored), expected);

    // Python's json module serves as an independent reader, to show that the stored bytes are
    // plain JSON for other programs as well.
    QProcess python;
    python.start(ZrTest::python3(),
                 {QStringLiteral("-c"),
                  QStringLiteral("import json,sys; d=json.load(sys.stdin)['Orders']; "
                                 "print(sorted(d), d['A']['placeholder']['List_visible'])")});
    ASSERT_TRUE(python.waitForStarted(10000));
    python.write(*stored);
    // json.load reads up to the end of its input, so with the channel left open the process would
    // keep waiting until the time limit.
    python.closeWriteChannel();
    ASSERT_TRUE(python.waitForFinished(30000));
    // Trimming removes the line end that print adds, which is not the same on all platforms.
    EXPECT_EQ(python.readAllStandardOutput().trimmed(),
              QByteArray("['A', 'T', 'lastLayout'] True"));
}

TEST_F(ZrDockContainerTest, SettingsRoundTripKeepsSplitterSizesAndVisibility)
{
    ZrDockContainer *first = buildStandard();
    m_group->setDockContainer(first);
    ASSERT_TRUE(first->attachDockGroup(QStringLiteral("A")));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(first, 5000));
    // A comes first in key order, so its outer horizontal splitter is number 0 and the nested
    // vertical one number 1.
    auto *outer = first->findChild<ZrDockContainerSplitter *>(QStringLiteral("splitter_0"));
    ASSERT_TRUE(outer);
    const int total = outer->sizes().value(0) + outer->sizes().value(1);
    // The second size is the remainder, so that both add up to the total: 601 gives 150 and 451.
    // With any other sum the splitter would redistribute the sizes, and the comparison below would
    // fail.
    const QList<int> moved{total / 4, total - total / 4};
    outer->setSizes(moved);
    ASSERT_EQ(outer->sizes(), moved);
    dock("Notes")->hide();
    // There is no explicit call to save: detaching and destroying the first container is enough
    // for the sizes and the hidden state of Notes to reach the store.
    ASSERT_TRUE(first->detachDockGroup());
    m_container.reset();
    // All three are made visible in the main window, so if Notes is hidden later, that can come
    // only from the stored settings and not from a state left over.
    for (const char *name : {"List", "Details", "Notes"})
        dock(name)->show();

    ZrDockContainer *second = buildStandard();
    m_group->setDockContainer(second);
    ASSERT_TRUE(second->attachDockGroup(QStringLiteral("A")));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(second, 5000));
    // Looked up again because the earlier splitter was deleted with the first container.
    outer = second->findChild<ZrDockContainerSplitter *>(QStringLiteral("splitter_0"));
    // The restored sizes may settle only after the window is exposed, hence the wait; on failure
    // the message gives the sizes that were found.
    ASSERT_TRUE(QTest::qWaitFor([&] { return outer->sizes() == moved; }, 10000))
        << outer->sizes().value(0) << " " << outer->sizes().value(1);
    EXPECT_FALSE(dock("Notes")->isVisible());
    EXPECT_TRUE(dock("Details")->isVisible());
    EXPECT_EQ(second->lastActiveLayout(), QStringLiteral("A"));
}

TEST_F(ZrDockContainerTest, LoadingSettingsDocuments)
{
    // A real document to vary: Wide (two splitters) and Narrow (one).
    buildStandard();
    // Saving needs no attached group, so this document covers each layout of the standard
    // container.
    m_container->saveSettings();
    const json saved
        = json::parse(m_store->binaryValue(QStringLiteral("OrdersContainer"))->toStdString());
    m_container.reset();

    // Changes a copy, so each row starts from the full document. The callback gets the object
    // under the container's key, not the root of the document.
    const auto vary = [&](const std::function<void(json &)> &change) {
        json document = saved;
        change(document["OrdersContainer"]);
        return QByteArray::fromStdString(document.dump());
    };
    // The returned result and the number of announcements are separate: loading can report false
    // and still announce the default layout once, as it does when the entry of a splitter is
    // missing.
    struct Case
    {
        const char *name;
        QByteArray stored;
        QString defaultDocument;
        bool result;
        // defaultLayoutChanged: once for any string, also the empty one.
        int announced;
    };
    const QString savedText = QString::fromStdString(saved.dump());
    // Text that does not parse or an empty object gives false and no announcement. A layout
    // missing as a whole and an unknown top-level key are accepted, but a gap inside a layout that
    // is present makes the result false, while lastLayout is still announced. A lastLayout that is
    // not a string is tolerated without an announcement.
    const Case cases[] = {
        {"stored document", vary([](json &) {}), QString(), true, 1},
        {"empty value: the default", QByteArray(), savedText, true, 1},
        {"empty value and empty default", QByteArray(), QString(), false, 0},
        {"not JSON", QByteArray("{\"OrdersContainer\":"), QString(), false, 0},
        {"empty object", QByteArray("{}"), QString(), false, 0},
        {"another top-level key",
         QByteArray::fromStdString(json{{"Other", saved["OrdersContainer"]}}.dump()), QString(),
         true, 1},
        {"layout missing", vary([](json &c) { c.erase("A"); }), QString(), true, 1},
        {"splitter entry missing", vary([](json &c) { c["A"].erase("splitter_1"); }), QString(),
         false, 1},
        {"splitter state empty", vary([](json &c) { c["A"]["splitter_0"]["state"] = ""; }),
         QString(), false, 1},
        {"placeholder visibility missing",
         vary([](json &c) { c["A"]["placeholder"].erase("Notes_visible"); }), QString(), false, 1},
        {"lastLayout a number", vary([](json &c) { c["lastLayout"] = 7; }), QString(), true, 0},
        {"lastLayout named", vary([](json &c) { c["lastLayout"] = "B"; }), QString(), true, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored.isEmpty())
            m_store->setBinary(QStringLiteral("OrdersContainer"), QByteArray());
        else
            m_store->setBinary(QStringLiteral("OrdersContainer"), c.stored);
        // Replaces the container of the previous row, so nothing loaded there carries over; it
        // reads the stored value set just above.
        ZrDockContainer *container = buildStandard();
        container->setDefaultRawSettingString(c.defaultDocument);
        // Connected after the default document is set and before loading, so the count covers
        // loadSettings alone.
        QSignalSpy defaultLayout(container, &ZrDockContainer::defaultLayoutChanged);
        EXPECT_EQ(container->loadSettings(), c.result);
        EXPECT_EQ(defaultLayout.count(), c.announced);
        // The saved document has an empty lastLayout, and a number leaves it empty too, so only
        // the row that names B expects a value.
        EXPECT_EQ(container->lastActiveLayout(),
                  QString::fromLatin1(c.name) == QLatin1String("lastLayout named") ? "B" : "");
    }

    // The default written back replaces the stored value.
    ZrDockContainer *container = buildStandard();
    // Unlike anything the container would save itself, so finding exactly this text in the store
    // shows that the default is written as it stands.
    container->setDefaultRawSettingString(QStringLiteral("{\"x\":{}}"));
    container->saveDefaultSettings();
    EXPECT_EQ(*m_store->binaryValue(QStringLiteral("OrdersContainer")), QByteArray("{\"x\":{}}"));
    // The default has no entry for this container, which is accepted just like the row with
    // another top-level key.
    EXPECT_TRUE(container->loadDefaultSettings());
}

// Builders

TEST_F(ZrDockContainerTest, BuildingNamesSplittersOverAllLayoutsInKeyOrder)
{
    // The outer splitter gets a name and the nested one none, so the test can tell whether a build
    // has renamed them.
    const auto nested = [] {
        return Builder::AHorizontalLayout()
            .withObjectName(QStringLiteral("given"))
            .addPlaceholderForNamedWidget(QStringLiteral("List"), 1)
            .addVerticalLayout(
                Builder::AVerticalLayout().addPlaceholderForNamedWidget(QStringLiteral("Notes"), 1),
                1)
            .build();
    };
    // B is both created and added before A, so the numbers below can only come from the order of
    // the keys.
    ZrDockContainerLayout *b = nested();
    ZrDockContainerLayout *a = nested();
    ZrDockContainerLayout *replaced = nested();
    // Key A is added twice and the later layout wins. The one it displaces gets no parent and
    // remains the test's to delete.
    m_container.reset(base(&m_main, m_store)
                          .addNamedLayout(QStringLiteral("Second"), QStringLiteral("B"), b)
                          .addNamedLayout(QStringLiteral("Gone"), QStringLiteral("A"), replaced)
                          .addNamedLayout(QStringLiteral("First"), QStringLiteral("A"), a)
                          .addNamedLayout(QStringLiteral("Tabs"), QStringLiteral("T"),
                                          Builder::AHorizontalTabLayout()
                                              .addPlaceholderForNamedWidget(QStringLiteral("Extra"))
                                              .build())
                          .build());
    // The search reaches an outer splitter before the one nested in it, so the list runs from the
    // outside in.
    const auto names = [](ZrDockContainerLayout *layout) {
        QStringList found;
        for (ZrDockContainerSplitter *splitter : layout->findChildren<ZrDockContainerSplitter *>())
            found << splitter->objectName();
        return found;
    };
    // Numbering carries on from one layout to the next: A has 0 and 1, B goes on with 2 and 3.
    // This keeps a name unique in the whole container, which matters because findChild on the
    // container searches the layouts together.
    EXPECT_EQ(names(a), (QStringList{"splitter_0", "splitter_1"}));
    EXPECT_EQ(names(b), (QStringList{"splitter_2", "splitter_3"}));
    // The displaced layout is left out of the numbering and keeps what it had: the given name
    // outside and an empty one inside.
    EXPECT_EQ(names(replaced), (QStringList{"given", QString()}));
    EXPECT_EQ(m_container->layouts(), (QStringList{"A", "B", "T"}));
    EXPECT_EQ(a->name(), QStringLiteral("First"));
    EXPECT_EQ(a->parent(), m_container.get());
    EXPECT_EQ(replaced->parent(), nullptr);
    delete replaced;
    EXPECT_TRUE(m_container->setActiveLayout(QStringLiteral("T")));
    // The count goes by the active layout: T holds only Extra, while A and B have two placeholders
    // each.
    EXPECT_EQ(m_container->countDocks(), 1);

    // A moved-from builder is empty again: no name, no layouts.
    ZrDockContainerBuilder source = base(&m_main, m_store)
                                        .addNamedLayout(QStringLiteral("Row"), QStringLiteral("R"),
                                                        row({QStringLiteral("List")}));
    // The layout goes along with the move, so the two containers built below cannot both claim it.
    ZrDockContainerBuilder target(std::move(source));
    std::unique_ptr<ZrDockContainer> fromSource(source.build()); // NOLINT(bugprone-use-after-move)
    EXPECT_TRUE(fromSource->objectName().isEmpty());
    EXPECT_FALSE(fromSource->hasLayout());
    std::unique_ptr<ZrDockContainer> fromTarget(target.build());
    EXPECT_EQ(fromTarget->objectName(), QStringLiteral("OrdersContainer"));
    EXPECT_EQ(fromTarget->layouts(), QStringList{QStringLiteral("R")});
}

// User sequences on a dock of the group, then through the container.

TEST_F(ZrDockContainerTest, TitleBarDoubleClickDragCloseAndWindowActionsKeepTheGroupsRecord)
{
    QDockWidget *details = dock("Details");
    // A point near the top left corner that lies on the title bar of the docked window; the events
    // go to the dock itself.
    const QPoint title(30, 8);
    ASSERT_TRUE(QTest::qWaitFor([&] { return details->isVisible(); }, 5000));
    // The dock's floating state, visibility and area, and the group's record after hiding;
    // showing the group again brings the same back.
    const auto checkThroughHideAndShow = [&](bool floating, bool visible) {
        EXPECT_EQ(details->isFloating(), floating);
        EXPECT_EQ(details->isVisible(), visible);
        // Area and geometry are read before the group is hidden, as the reference for the state
        // after it is shown again.
        const Qt::DockWidgetArea area = m_main.dockWidgetArea(details);
        const QRect geometry = details->geometry();
        m_group->hideGroup();
        // Read while the group is hidden: the record must give the visibility from before,
        // although the dock itself is invisible at this moment.
        const Group::DockInfo info = m_group->dockInfo(details);
        EXPECT_EQ(info.floating, floating);
        EXPECT_EQ(info.visible, visible);
        EXPECT_FALSE(details->isVisible());
        m_group->showGroup();
        // Waits for the visibility passed in rather than for true, since a dock that was closed on
        // its own must stay closed when the group returns.
        ASSERT_TRUE(QTest::qWaitFor([&] { return details->isVisible() == visible; }, 10000));
        EXPECT_EQ(details->isFloating(), floating);
        EXPECT_EQ(m_main.dockWidgetArea(details), area);
        // Only a visible floating dock has a geometry of its own to keep; a docked one is sized by
        // the layout of the main window.
        if (floating && visible) {
            EXPECT_EQ(details->geometry(), geometry);
        }
    };

    // Double-click on the title bar floats the dock.
    QTest::mouseDClick(details, Qt::LeftButton, {}, title);
    ASSERT_TRUE(QTest::qWaitFor([&] { return details->isFloating(); }, 10000));
    checkThroughHideAndShow(true, true);
    // Moves and resizes the floating window away from the geometry it got when it was floated, so
    // the second pass shows that the new one is kept.
    details->move(details->pos() + QPoint(40, 30));
    details->resize(320, 240);
    checkThroughHideAndShow(true, true);
    // Floating it is a window with the window manager's title bar: docked again by code.
    details->setFloating(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !details->isFloating(); }, 10000));
    EXPECT_EQ(m_main.dockWidgetArea(details), Qt::RightDockWidgetArea);
    checkThroughHideAndShow(false, true);

    // Dragged out by its title bar over the central widget: floating there.
    QTest::mousePress(details, Qt::LeftButton, {}, title);
    // Describes a move with the left button held: no button changes, but the left one is reported
    // as pressed. The global point is converted for the receiving widget, so the same target works
    // for the dock and for the grabber.
    const auto moveTo = [](QWidget *widget, const QPoint &global) {
        QMouseEvent move(QEvent::MouseMove, widget->mapFromGlobal(global), global, Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    };
    // 20 left and 20 down is a Manhattan length of 40, well over Qt's default drag distance of 10,
    // so this first move starts the drag.
    moveTo(details, details->mapToGlobal(title + QPoint(-20, 20)));
    // Once the drag runs, the mouse is grabbed, possibly by another widget than the dock, so the
    // following events go to whichever widget holds the grab.
    QWidget *grabber = QWidget::mouseGrabber();
    ASSERT_TRUE(grabber);
    const QPoint target = m_main.mapToGlobal(m_main.rect().center());
    // The window follows the mouse, so the starting point is read anew in each step. The steps
    // cover 1/5, 2/5, 3/5 and 4/5 of the distance then left, and the last one, 5/5, lands on the
    // target.
    for (int step = 1; step <= 5; ++step) {
        const QPoint from = details->mapToGlobal(title);
        moveTo(grabber, from + (target - from) * step / 5);
    }
    QTest::mouseRelease(grabber, Qt::LeftButton, {}, grabber->mapFromGlobal(target));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return details->isFloating() && details->isVisible(); }, 10000));
    // A grab left behind would draw the later mouse events away from the widgets they are meant
    // for.
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    checkThroughHideAndShow(true, true);
    details->setFloating(false);

    // Closed by its title bar's button, shown again through the group's window action.
    auto *close
        = details->findChild<QAbstractButton *>(QStringLiteral("qt_dockwidget_closebutton"));
    // The name searched for is the one Qt itself gives to the close button of a dock's title bar;
    // the test stops here if it finds nothing.
    ASSERT_TRUE(close);
    QTest::mouseClick(close, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !details->isVisible(); }, 10000));
    checkThroughHideAndShow(false, false);
    QMenu *menu = m_group->getWindowMenuAction(&m_main)->menu();
    // The menu is renewed when it is about to show, so its entries are read only after the signal.
    QMetaObject::invokeMethod(menu, "aboutToShow");
    QAction *show = nullptr;
    for (QAction *action : menu->actions())
        show = action->text() == QStringLiteral("Details") ? action : show;
    ASSERT_TRUE(show);
    EXPECT_FALSE(show->isChecked());
    show->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return details->isVisible(); }, 10000));
    // The same action is checked now without another show of the menu, so it follows the
    // visibility of the dock directly.
    EXPECT_TRUE(show->isChecked());
    checkThroughHideAndShow(false, true);

    // Floating when the container takes it: floating again when it comes back.
    QTest::mouseDClick(details, Qt::LeftButton, {}, title);
    ASSERT_TRUE(QTest::qWaitFor([&] { return details->isFloating(); }, 10000));
    ZrDockContainer *container = buildStandard();
    m_group->setDockContainer(container);
    ASSERT_TRUE(container->attachDockGroup(QStringLiteral("A")));
    // Embedded, the dock is a child inside the container and no longer a window of its own.
    // Detaching restores the floating state and the right area it had before.
    EXPECT_FALSE(details->isFloating());
    EXPECT_EQ(details->window(), container);
    ASSERT_TRUE(container->detachDockGroup());
    EXPECT_TRUE(details->isFloating());
    EXPECT_TRUE(details->isVisible());
    EXPECT_EQ(m_main.dockWidgetArea(details), Qt::RightDockWidgetArea);
}
