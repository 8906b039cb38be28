/*
 * Tests a group of dock widgets in one QMainWindow, a leading dock with its child docks, that is
 * shown, hidden, closed and restored as a unit. The tests add docks to a group, act on it through
 * shows, closes, key presses, menu actions or stored XML, and compare the widgets with the records
 * that dockInfo() returns. Widget visibility is mostly awaited with qWaitFor(), while the group's
 * own records and signals are checked directly after the call. State travels through a settings
 * store under the key "orders": applyTo() reads it, and saveState() or closing the main window
 * writes it.
 */
#include "ZrMainWindowDockWidgetGroup.h"
#include "ZrControlsTestSupport.h"
#include "ZrDockWindow.h"
#include "ZrDockWindowContextMenuAction.h"
#include "ZrInMemorySettingsStore.h"
#include "ZrMainWindowDockGroup.h"

#include <QLabel>
#include <QMainWindow>
#include <QMap>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

using Group = ZrMainWindowDockWidgetGroup;

// The fixture outlives the test body, so a group on a test's stack is destroyed before the main
// window and the docks parented to it. A group made with new has to be deleted by the test when a
// second group takes over the same docks.
class ZrMainWindowDockWidgetGroupTest : public ZrWidgetTest
{
protected:
    // The main window takes ownership of the label. The fixed size leaves the docks room around
    // the central widget.
    void SetUp() override
    {
        m_main.setCentralWidget(new QLabel(QStringLiteral("Central")));
        m_main.resize(900, 600);
    }

    // Makes a dock owned by m_main but does not place it; the group's add calls give it an area.
    // The object name equals the title because getDockByObjectName() and the saved XML both go by
    // the object name.
    QDockWidget *makeDock(const QString &name)
    {
        auto *dock = new ZrDockWindow(name, &m_main);
        dock->setObjectName(name);
        // Content that lets a floating dock take any height.
        dock->setWidget(new QPlainTextEdit(name, dock));
        return dock;
    }

    // ASSERT_TRUE returns only from this helper. If the window is not exposed within 5 seconds the
    // test is marked as failed, but the caller still runs on.
    void showMain()
    {
        m_main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_main, 5000));
    }

    // Shared by the groups a test makes one after another, so a later group reads what an earlier
    // one wrote. GoogleTest builds a new fixture for each test, so nothing carries over between
    // tests.
    std::shared_ptr<ZrInMemorySettingsStore> m_store = std::make_shared<ZrInMemorySettingsStore>();
    QMainWindow m_main;
};

// Builds the text expected for one dock, indentation and line breaks included, since the whole
// document is compared as a string. The first arg() fills %1 to %3 in one pass; each later call
// fills the lowest marker left, so the order of the calls must follow the marker numbers. A dock
// on the right gives area="2". The name goes in unescaped, so names used here must be free of XML
// special characters and percent markers.
QString expectedDockInfo(const Group::DockInfo &info)
{
    // The undocked rectangle is part of the record for docked docks as well, so it is written
    // whatever the floating value is.
    const QRect r = info.undockedGeometry;
    return QStringLiteral("      <DockInfo name=\"%1\" visible=\"%2\" floating=\"%3\" area=\"%4\" "
                          "flags=\"%5\">\n"
                          "         <QRect x=\"%6\" y=\"%7\" width=\"%8\" height=\"%9\"/>\n"
                          "      </DockInfo>\n")
        .arg(info.name, info.visible ? "true" : "false", info.floating ? "true" : "false")
        .arg(int(info.area))
        .arg(int(info.flags))
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

} // namespace

// Adds a leading dock, a single child and a tabbed pair, then checks the filters, the stored
// records and the lookups. The main window is never shown, so everything here rests on the records
// and not on visibility.
TEST_F(ZrMainWindowDockWidgetGroupTest, FiltersCountChildrenAndKeepTheFirstRecord)
{
    Group group(QStringLiteral("Orders"), m_store, QStringLiteral("orders"), &m_main);
    EXPECT_EQ(group.objectName(), QStringLiteral("Orders"));
    EXPECT_EQ(group.mainWindow(), &m_main);
    EXPECT_FALSE(group.hasLeader());
    QDockWidget *leader = makeDock(QStringLiteral("List"));
    QDockWidget *details = makeDock(QStringLiteral("Details"));
    QDockWidget *notes = makeDock(QStringLiteral("Notes"));
    QDockWidget *history = makeDock(QStringLiteral("History"));
    // The trailing empty braces mean no dock flags, no closing flags and no closing condition.
    group.addLeadingWidget(Qt::LeftDockWidgetArea, leader, {}, {}, {});
    // After the filter come the dock flags, the closing flags and the condition. With this one
    // default-hidden child hasChilds() is still false; it turns true once the tabbed pair is
    // added.
    group.addChildWidget(Qt::RightDockWidgetArea, details, Group::childDock, Group::defaultHidden,
                         {}, {});
    EXPECT_TRUE(group.hasLeader());
    EXPECT_FALSE(group.hasChilds());
    // The third argument picks the dock whose tab lies on top. The XML test below finds the same
    // choice written as the ontop entry of the bottom area.
    group.addTabifiedChildWidgets(Qt::BottomDockWidgetArea, {notes, history}, history, {}, {}, {});
    EXPECT_TRUE(group.hasChilds());
    // Added again with other flags: the first record stays.
    group.addChildWidget(Qt::TopDockWidgetArea, details, Group::childDock, {},
                         Group::closeAllOnEscape, {});

    // Only the expected lists are sorted, not the results, so all() must itself return docks in
    // address order and not in the order of adding.
    const auto sorted = [](QList<QDockWidget *> docks) {
        std::sort(docks.begin(), docks.end());
        return docks;
    };
    EXPECT_EQ(group.all(Group::anyDock), sorted({leader, details, notes, history}));
    EXPECT_EQ(group.all(Group::childDock), sorted({details, notes, history}));
    EXPECT_EQ(group.all(Group::leadingDock), QList<QDockWidget *>{leader});

    // The second add asked for the top area, no dock flags and closeAllOnEscape. Area, flags and
    // closing flags all still hold the first values, so a repeated add neither replaces nor merges
    // a record.
    const Group::DockInfo detailsInfo = group.dockInfo(details);
    EXPECT_EQ(detailsInfo.area, Qt::RightDockWidgetArea);
    EXPECT_EQ(detailsInfo.flags, Group::ZrDockFlags(Group::defaultHidden));
    EXPECT_EQ(detailsInfo.closingFlags, Group::ZrDockClosingFlags());
    EXPECT_FALSE(detailsInfo.tabbedChild);
    const Group::DockInfo notesInfo = group.dockInfo(notes);
    EXPECT_TRUE(notesInfo.tabbedChild && notesInfo.tabified);
    EXPECT_EQ(notesInfo.filter, Group::childDock);
    // tabifiedDockWidgets() lists the other docks of the tab area without the one asked about, so
    // the pair yields just History.
    EXPECT_EQ(m_main.tabifiedDockWidgets(notes), QList<QDockWidget *>{history});
    EXPECT_EQ(group.getDockByObjectName(QStringLiteral("Notes")), notes);
    EXPECT_EQ(group.getDockByObjectName(QStringLiteral("Missing")), nullptr);
    // A null dock gives a record whose own dock pointer is null, so callers can test that pointer
    // instead of checking before the call.
    EXPECT_EQ(group.dockInfo(nullptr).dock, nullptr);

    // Disabling the group reaches its docks; History, added through the tabbed call, stands for
    // them here.
    group.setEnabled(false);
    EXPECT_FALSE(group.isEnabled());
    EXPECT_FALSE(history->isEnabled());
    group.setEnabled(true);
    EXPECT_TRUE(group.isEnabled());

    // A second, lighter group class can hold docks that already belong to a group. Its allDocks()
    // keeps the order of adding, parent first, unlike the address order of all() above. No dock is
    // visible when isGroupHidden() is asked, because the main window was not shown.
    ZrMainWindowDockGroup light(QStringLiteral("Light"), &m_main);
    EXPECT_FALSE(light.hasParentDocks());
    EXPECT_FALSE(light.hasChildDocks());
    light.addParent(leader, ZrMainWindowDockGroup::closeThisOnEscape)
        .addChilds({details, notes}, {});
    EXPECT_TRUE(light.hasChildDocks());
    EXPECT_EQ(light.allDocks(), (QList<QDockWidget *>{leader, details, notes}));
    EXPECT_TRUE(light.isGroupHidden());
}

// Runs one Escape press on the child dock for each combination of closing flags and condition, and
// checks how far the closing spreads.
TEST_F(ZrMainWindowDockWidgetGroupTest, EscapeClosesByTheClosingFlags)
{
    // The condition field is what the child's closing callback answers. The last two fields are
    // the visibility expected after Escape, for the group with its leading dock and for the child
    // that got the key.
    struct Case
    {
        const char *name;
        Group::ZrDockClosingFlags closingFlags;
        bool condition;
        bool groupVisible;
        bool dockVisible;
    };
    // closeThisOnEscape takes away the child alone, closeAllOnEscape takes the leading dock with
    // it. A condition that answers false overrules both flags, and without flags Escape closes
    // nothing even though the condition agrees.
    const Case cases[] = {
        {"close this", Group::closeThisOnEscape, true, true, false},
        {"close all", Group::closeAllOnEscape, true, false, false},
        {"condition refuses", Group::closeAllOnEscape | Group::closeThisOnEscape, false, true,
         true},
        {"no flag", {}, true, true, true},
    };
    showMain();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Made with new so that it can be deleted before its docks at the end of the round. The
        // next round uses the same names in the same window.
        auto *group
            = new Group(QStringLiteral("Orders"), m_store, QStringLiteral("orders"), &m_main);
        QDockWidget *leader = makeDock(QStringLiteral("List"));
        QDockWidget *details = makeDock(QStringLiteral("Details"));
        // The callback captures this counter and the case by reference, so the group holding the
        // callback must be gone before the round ends.
        int asked = 0;
        group->addLeadingWidget(Qt::LeftDockWidgetArea, leader, {}, {}, {});
        group->addChildWidget(Qt::RightDockWidgetArea, details, Group::childDock, {},
                              c.closingFlags, [&] {
                                  ++asked;
                                  return c.condition;
                              });
        group->showGroup();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return leader->isVisible() && details->isVisible(); }, 5000));
        QTest::keyClick(details, Qt::Key_Escape);
        // The wait only gives the event loop time to carry out the closing. Its result is dropped
        // because the assert on the next line reports the outcome.
        QTest::qWaitFor([&] { return details->isVisible() == c.dockVisible; }, 5000);
        ASSERT_EQ(details->isVisible(), c.dockVisible);
        EXPECT_EQ(group->isVisible(), c.groupVisible);
        EXPECT_EQ(leader->isVisible(), c.groupVisible);
        // The condition is asked in every case, even in the one without a closing flag.
        EXPECT_GE(asked, 1);
        // The group goes first, while the docks it refers to still exist. Deleting the docks then
        // clears the window for the next round.
        delete group;
        delete leader;
        delete details;
    }
}

// The group stays while one child of the tabbed pair is open. It hides when the last one closes,
// and also when the leading dock is closed.
TEST_F(ZrMainWindowDockWidgetGroupTest, ClosingTheLastVisibleTabbedChildHidesTheGroup)
{
    showMain();
    Group group(QStringLiteral("Orders"), m_store, QStringLiteral("orders"), &m_main);
    QDockWidget *leader = makeDock(QStringLiteral("List"));
    QDockWidget *notes = makeDock(QStringLiteral("Notes"));
    QDockWidget *history = makeDock(QStringLiteral("History"));
    group.addLeadingWidget(Qt::LeftDockWidgetArea, leader, {}, {}, {});
    group.addTabifiedChildWidgets(Qt::RightDockWidgetArea, {notes, history}, notes, {}, {}, {});
    // Attached before the first show, so the count covers every change: 1 after showGroup().
    QSignalSpy visibility(&group, &Group::visibilityChanged);
    group.showGroup();
    ASSERT_EQ(visibility.count(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return notes->isVisible(); }, 5000));

    notes->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notes->isVisible(); }, 5000));
    // History is still open behind the closed Notes, so only the record of Notes changes and the
    // group stays visible.
    EXPECT_TRUE(group.isVisible());
    EXPECT_FALSE(group.dockInfo(notes).visible);
    history->close();
    // The group counts as hidden as soon as close() returns, without a wait. The signal count of 2
    // is one show plus one hide, so closing Notes alone sent nothing. The leading dock itself may
    // take until the next events to disappear, hence the wait below.
    EXPECT_TRUE(group.groupHidden());
    EXPECT_EQ(visibility.count(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !leader->isVisible(); }, 5000));

    // Closing the leading dock hides the group too.
    group.showGroup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return leader->isVisible(); }, 5000));
    leader->close();
    EXPECT_TRUE(group.groupHidden());
}

// Takes a docked, a floating and a default-hidden dock through hide, show and reset. The group
// must bring each back in its own former state instead of simply showing all of them.
TEST_F(ZrMainWindowDockWidgetGroupTest, HidingAndShowingRestoresEachDock)
{
    showMain();
    Group group(QStringLiteral("Orders"), m_store, QStringLiteral("orders"), &m_main);
    QDockWidget *leader = makeDock(QStringLiteral("List"));
    QDockWidget *floating = makeDock(QStringLiteral("Preview"));
    QDockWidget *hidden = makeDock(QStringLiteral("Notes"));
    group.addLeadingWidget(Qt::LeftDockWidgetArea, leader, {}, {}, {});
    group.addChildWidget(Qt::RightDockWidgetArea, floating, Group::childDock, {}, {}, {});
    group.addChildWidget(Qt::BottomDockWidgetArea, hidden, Group::childDock, Group::defaultHidden,
                         {}, {});
    group.showGroup();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return leader->isVisible() && floating->isVisible(); }, 5000));
    // defaultHidden keeps this dock closed when the group is shown for the first time.
    EXPECT_FALSE(hidden->isVisible());

    floating->setFloating(true);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return floating->isVisible() && floating->isWindow(); }, 5000));
    EXPECT_TRUE(group.dockInfo(floating).floating);
    // A rectangle set by hand, which the dock must get back after the group was hidden. The window
    // system may apply it late, so the test waits until it holds before going on; otherwise the
    // later comparison would prove nothing.
    const QRect placed(120, 140, 320, 220);
    floating->setGeometry(placed);
    QTest::qWaitFor([&] { return floating->geometry() == placed; }, 5000);
    ASSERT_EQ(floating->geometry(), placed);
    EXPECT_TRUE(group.dockInfo(floating).geometryChanged);

    // Hides the visible group. The floating rectangle must survive in the record, since the next
    // show takes its place from there.
    group.toogleVisibility();
    EXPECT_TRUE(group.groupHidden());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !leader->isVisible() && !floating->isVisible(); }, 5000));
    EXPECT_EQ(group.dockInfo(floating).undockedGeometry, placed);
    // A dock that was closed before the group was hidden must not be recorded as visible, or the
    // next show would open it.
    EXPECT_FALSE(group.dockInfo(hidden).visible);

    group.toogleVisibility();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return leader->isVisible() && floating->isVisible(); }, 5000));
    EXPECT_TRUE(floating->isFloating());
    // Showing the dock again may reach its final geometry only after some events, so the rectangle
    // is awaited before it is compared.
    QTest::qWaitFor([&] { return floating->geometry() == placed; }, 5000);
    ASSERT_EQ(floating->geometry(), placed);
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_EQ(m_main.dockWidgetArea(leader), Qt::LeftDockWidgetArea);
    grab(m_main, "Docking/DockGroup");

    // Back to the arrangement of adding: the floating dock docks on the right again.
    leader->setFloating(false);
    // Moves the leading dock away from its left area, so that its return below can only come from
    // restoreDefaultState().
    m_main.addDockWidget(Qt::TopDockWidgetArea, leader);
    group.restoreDefaultState();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return leader->isVisible() && floating->isVisible(); }, 5000));
    // Preview was added without defaultFloating and on the right, so the reset docks it there
    // although it was floating a moment ago. Notes stays closed because of its defaultHidden flag.
    EXPECT_FALSE(floating->isFloating());
    EXPECT_EQ(m_main.dockWidgetArea(floating), Qt::RightDockWidgetArea);
    EXPECT_EQ(m_main.dockWidgetArea(leader), Qt::LeftDockWidgetArea);
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_TRUE(group.isVisible());
}

// Checks the group's menu: its entries, their titles, the entry that opens all children, and the
// checkable entry of a single dock.
TEST_F(ZrMainWindowDockWidgetGroupTest, WindowMenuOpensAllHiddenChildren)
{
    showMain();
    Group group(QIcon(), QStringLiteral("Orders"), m_store, QStringLiteral("orders"), &m_main);
    QDockWidget *leader = makeDock(QStringLiteral("List"));
    QDockWidget *details = makeDock(QStringLiteral("Details"));
    QDockWidget *notes = makeDock(QStringLiteral("Notes"));
    group.addLeadingWidget(Qt::LeftDockWidgetArea, leader, {}, {}, {});
    group.addChildWidget(Qt::RightDockWidgetArea, details, Group::childDock, {}, {}, {});
    group.addChildWidget(Qt::RightDockWidgetArea, notes, Group::childDock, Group::defaultHidden, {},
                         {});
    group.showGroup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return details->isVisible(); }, 5000));

    // A second call returns the same action even with a null argument, so the group makes its menu
    // action once and keeps it.
    ZrDockWindowContextMenuAction *action = group.getWindowMenuAction(&m_main);
    EXPECT_EQ(group.getWindowMenuAction(nullptr), action);
    EXPECT_EQ(action->text(), QStringLiteral("Orders"));
    QMenu *menu = action->menu();
    // Emitting aboutToShow() by hand brings the entries up to date without popping up the menu.
    // Some calls below use this lambda for that refresh alone and ignore the returned list.
    const auto texts = [menu] {
        emit menu->aboutToShow();
        QStringList list;
        for (QAction *entry : menu->actions())
            list << (entry->isSeparator() ? QStringLiteral("-") : entry->text());
        return list;
    };
    // Looks up the last entry on each call instead of keeping a pointer from before a refresh.
    const auto openAll = [menu] { return menu->actions().last(); };
    // The leading dock has no entry of its own. Index 0 closes the group, and the children start
    // at index 2 behind the separator.
    const QStringList expected{QStringLiteral("Close Orders"),
                               QStringLiteral("-"),
                               QStringLiteral("Details"),
                               QStringLiteral("Notes"),
                               QStringLiteral("-"),
                               QStringLiteral("Open all dock windows")};
    EXPECT_EQ(texts(), expected);
    EXPECT_TRUE(openAll()->isEnabled());
    EXPECT_FALSE(group.allChildsVisible());
    details->setWindowTitle(QStringLiteral("Order details"));
    // Index 2 is the entry of Details; it follows the dock's window title, not the object name.
    EXPECT_EQ(texts().at(2), QStringLiteral("Order details"));

    openAll()->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return notes->isVisible(); }, 5000));
    EXPECT_TRUE(group.allChildsVisible());
    texts();
    // With all children visible there is nothing left to open, so the entry is disabled after the
    // refresh.
    EXPECT_FALSE(openAll()->isEnabled());

    // A window action hides and shows its dock and follows it.
    QAction *notesAction = menu->actions().at(3);
    EXPECT_TRUE(notesAction->isChecked());
    notesAction->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notes->isVisible(); }, 5000));
    EXPECT_FALSE(notesAction->isChecked());
    texts();
    EXPECT_TRUE(openAll()->isEnabled());
    // The action was fetched before the last refresh and is still used here, so a refresh must
    // keep the dock entries alive and not replace them.
    notesAction->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return notes->isVisible(); }, 5000));
}

// Writes the state by closing the main window, compares the XML text in full, then reads it into a
// second group over the same docks and expects the same values again.
TEST_F(ZrMainWindowDockWidgetGroupTest, ClosingTheMainWindowSavesTheStateXml)
{
    showMain();
    auto *group = new Group(QStringLiteral("Orders"), m_store, QStringLiteral("orders"), &m_main);
    QDockWidget *leader = makeDock(QStringLiteral("List"));
    QDockWidget *notes = makeDock(QStringLiteral("Notes"));
    QDockWidget *history = makeDock(QStringLiteral("History"));
    group->addLeadingWidget(Qt::LeftDockWidgetArea, leader, {}, {}, {});
    group->addTabifiedChildWidgets(Qt::BottomDockWidgetArea, {notes, history}, history,
                                   Group::defaultFloating, {}, {});
    // The store is still empty at this point, so the docks start from the flags they were added
    // with.
    group->applyTo(&m_main);
    group->showGroup();
    // Both children start floating through defaultFloating. Docking History afterwards makes the
    // pair differ, so the saved text has to hold one floating and one docked child.
    ASSERT_TRUE(QTest::qWaitFor([&] { return leader->isVisible() && notes->isFloating(); }, 5000));
    history->setFloating(false);

    // The test does not call saveState() here; closing the window alone must make the group write
    // its state.
    m_main.close();
    const std::optional<QByteArray> saved = m_store->binaryValue(QStringLiteral("orders"));
    ASSERT_TRUE(saved.has_value());
    // The name in the root element is the settings key "orders" and not the group's name "Orders".
    // The DockInfo entries follow the order of all().
    QString expected = QStringLiteral("\n<DockWidgetGroup name=\"orders\">\n   <docks>\n");
    for (QDockWidget *dock : group->all(Group::anyDock))
        expected += expectedDockInfo(group->dockInfo(dock));
    // One ontop line for each area: 1 left, 2 right, 4 top, 8 bottom. Only the bottom area has a
    // tabbed pair, and History was put on top there when it was added.
    expected += QStringLiteral("   </docks>\n"
                               "   <ontop area=\"1\" name=\"\"/>\n"
                               "   <ontop area=\"2\" name=\"\"/>\n"
                               "   <ontop area=\"4\" name=\"\"/>\n"
                               "   <ontop area=\"8\" name=\"History\"/>\n"
                               "</DockWidgetGroup>");
    EXPECT_EQ(QString::fromLatin1(*saved).toStdString(), expected.toStdString());
    EXPECT_TRUE(group->dockInfo(notes).floating);
    EXPECT_FALSE(group->dockInfo(history).floating);

    // Read back by a new group over the same docks: complete, with equal values.
    QMap<QDockWidget *, QString> written;
    // Kept as text because the records go away with the first group, which is deleted before the
    // second one is made.
    for (QDockWidget *dock : group->all(Group::anyDock))
        written[dock] = expectedDockInfo(group->dockInfo(dock));
    delete group;
    Group again(QStringLiteral("Orders"), m_store, QStringLiteral("orders"), &m_main);
    again.addLeadingWidget(Qt::LeftDockWidgetArea, leader, {}, {}, {});
    // Notes is named as the top tab this time. The saved text must still say History afterwards,
    // which shows that the stored choice wins over the one given when adding.
    again.addTabifiedChildWidgets(Qt::BottomDockWidgetArea, {notes, history}, notes,
                                  Group::defaultFloating, {}, {});
    again.applyTo(&m_main);
    for (QDockWidget *dock : again.all(Group::anyDock)) {
        SCOPED_TRACE(dock->objectName().toStdString());
        EXPECT_TRUE(again.dockInfo(dock).geometryValid);
        EXPECT_EQ(expectedDockInfo(again.dockInfo(dock)), written.value(dock));
    }
    again.saveState();
    EXPECT_EQ(QString::fromLatin1(*m_store->binaryValue(QStringLiteral("orders"))).toStdString(),
              expected.toStdString());

    // A dock renamed after adding is written under its old name and not found by it.
    notes->setObjectName(QStringLiteral("Renamed"));
    again.saveState();
    EXPECT_TRUE(QString::fromLatin1(*m_store->binaryValue(QStringLiteral("orders")))
                    .contains("name=\"Notes\""));
    // The stored name "Notes" no longer finds a dock, yet the document still counts as complete
    // and the leading dock keeps a valid geometry.
    again.applyTo(&m_main);
    EXPECT_TRUE(again.dockInfo(leader).geometryValid);
}

// Feeds complete, partial and unreadable documents to a group. Usable entries are applied even
// when the document as a whole is incomplete.
TEST_F(ZrMainWindowDockWidgetGroupTest, SavedDocumentsAreAppliedAsFarAsTheyGo)
{
    const QString rect = QStringLiteral("<QRect x=\"10\" y=\"20\" width=\"300\" height=\"200\"/>");
    // The entries always name area 2, the right side, while both docks are added on the left. A
    // dock that ends up on the right therefore shows that its entry was applied.
    const auto dockInfo
        = [&](const QString &name, const QString &visible, const QString &floating) {
              return QStringLiteral("<DockInfo name=\"%1\" visible=\"%2\" floating=\"%3\" "
                                    "area=\"2\" flags=\"1\">%4</DockInfo>")
                  .arg(name, visible, floating, rect);
          };
    const auto ontop = [](int area, const QString &name) {
        return QStringLiteral("<ontop area=\"%1\" name=\"%2\"/>").arg(area).arg(name);
    };
    const QString allOnTop = ontop(1, "") + ontop(2, "") + ontop(4, "") + ontop(8, "");
    // The root name "other" differs from the settings key on purpose; the document is applied all
    // the same.
    const auto document = [](const QString &docks, const QString &onTops) {
        return QStringLiteral(
                   "<DockWidgetGroup name=\"other\"><docks>%1</docks>%2</DockWidgetGroup>")
            .arg(docks, onTops);
    };
    // The complete field is the expected geometryValid. It is separate from the values, so a case
    // can have it false and still expect visibility, floating and area from the document.
    struct Case
    {
        const char *name;
        QString text;
        bool complete;
        bool listVisible; // of the dock "List" afterwards (it starts visible, docked on the left)
        bool listFloating;
        Qt::DockWidgetArea listArea;
        bool notesVisible;
        QString ontopRight; // the on-top dock of the right area written afterwards
    };
    // One DockInfo for two docks is too few, three are enough, and an unknown dock name still
    // counts. Three ontop entries are too few; four suffice even when one names area 16. Visible
    // and floating are read loosely: "1", "True" and "yes" mean true, while "0", "FALSE" and an
    // empty text mean false.
    const Case cases[] = {
        {"complete",
         document(dockInfo("List", "false", "true") + dockInfo("Notes", "1", "0"), allOnTop), true,
         false, true, Qt::RightDockWidgetArea, true, ""},
        {"one ontop missing",
         document(dockInfo("List", "false", "true") + dockInfo("Notes", "1", "0"),
                  ontop(1, "") + ontop(2, "") + ontop(4, "")),
         false, false, true, Qt::RightDockWidgetArea, true, ""},
        {"ontop names a dock; an unknown area is counted",
         document(dockInfo("List", "True", "FALSE") + dockInfo("Notes", "yes", "false"),
                  ontop(1, "") + ontop(2, "Notes") + ontop(16, "List") + ontop(8, "")),
         true, true, false, Qt::RightDockWidgetArea, true, "Notes"},
        {"unknown name changes nothing",
         document(dockInfo("Old name", "false", "true") + dockInfo("Notes", "", ""), allOnTop),
         true, true, false, Qt::LeftDockWidgetArea, false, ""},
        {"fewer DockInfo than docks", document(dockInfo("List", "false", "true"), allOnTop), false,
         false, true, Qt::RightDockWidgetArea, true, ""},
        {"more DockInfo than docks",
         document(dockInfo("List", "0", "1") + dockInfo("Notes", "1", "0")
                      + dockInfo("Extra", "1", "1"),
                  allOnTop),
         true, false, true, Qt::RightDockWidgetArea, true, ""},
        {"not XML", QStringLiteral("no document"), false, true, false, Qt::LeftDockWidgetArea, true,
         ""},
        {"empty", QString(), false, true, false, Qt::LeftDockWidgetArea, true, ""},
    };
    // Each case gets its own window, store and group, so no record is left over from the case
    // before.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QMainWindow main;
        auto store = std::make_shared<ZrInMemorySettingsStore>();
        store->setBinary(QStringLiteral("orders"), c.text.toLatin1());
        Group group(QStringLiteral("Orders"), store, QStringLiteral("orders"), &main);
        // Plain QDockWidgets will do here: a group does not need ZrDockWindow to apply and save
        // state.
        auto *list = new QDockWidget(QStringLiteral("List"), &main);
        list->setObjectName(QStringLiteral("List"));
        auto *notes = new QDockWidget(QStringLiteral("Notes"), &main);
        notes->setObjectName(QStringLiteral("Notes"));
        group.addLeadingWidget(Qt::LeftDockWidgetArea, list, {}, {}, {});
        group.addChildWidget(Qt::LeftDockWidgetArea, notes, Group::childDock, {}, {}, {});
        group.applyTo(&main);

        // The window is never shown, so visible here is the value in the record and not what the
        // widget reports.
        const Group::DockInfo info = group.dockInfo(list);
        EXPECT_EQ(info.geometryValid, c.complete);
        EXPECT_EQ(info.visible, c.listVisible);
        EXPECT_EQ(info.floating, c.listFloating);
        EXPECT_EQ(info.area, c.listArea);
        EXPECT_EQ(group.dockInfo(notes).visible, c.notesVisible);
        // In the other cases the entry for List is absent or unreadable, so there is no stored
        // rectangle to compare.
        if (c.listArea == Qt::RightDockWidgetArea) {
            EXPECT_EQ(info.undockedGeometry, QRect(10, 20, 300, 200));
        }
        // Saving again shows which top tab of the right area the group took over: "Notes" in the
        // one case that names it, otherwise an empty name.
        group.saveState();
        const QString written = QString::fromLatin1(*store->binaryValue(QStringLiteral("orders")));
        EXPECT_TRUE(
            written.contains(QStringLiteral("<ontop area=\"2\" name=\"%1\"/>").arg(c.ontopRight)))
            << written.toStdString();
    }
}
