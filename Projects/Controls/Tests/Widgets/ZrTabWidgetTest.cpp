/*
 * Checks a tab widget whose tab bar keeps a ZrRegister record for each tab, holding its id, text,
 * position and flags. Adding, inserting, moving, renaming and removing tabs must keep the records
 * in line with the tabs that Qt shows. Records made by the widget are deleted by it, while records
 * passed in by a caller stay the caller's. Sorting by drag, tabs that may not move and the context
 * menu are exercised through real or synthetic events on the bar.
 */
#include "ZrControlsTestSupport.h"
#include "ZrRegister.h"
#include "ZrTabBar.h"
#include "ZrTabWidget.h"

#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

class TabWidgetTest : public ZrWidgetTest
{
protected:
    void SetUp() override
    {
        for (const char *name : {"Addresses", "Projects", "Invoices"})
            pages << new QLabel(name);
    }

    // Runs while the tab widget still exists, since members are destroyed after TearDown(). Pages
    // that have a parent are left to that parent.
    void TearDown() override
    {
        // Pages that never went into a tab have no parent to delete them.
        for (QWidget *page : qAsConst(pages)) {
            if (!page->parent())
                delete page;
        }
        ZrWidgetTest::TearDown();
    }

    // Reads one member from each record, in the order of registers(). The pointer to member lets a
    // single helper serve index, sortId, id and currentIndex.
    QList<int> field(int ZrRegister::*member)
    {
        QList<int> values;
        for (const ZrRegister *reg : tabs.tabBar()->registers())
            values << reg->*member;
        return values;
    }

    // Drags with a press, ten small moves and a release, so that the bar sees the pointer pass
    // over the tabs in between instead of jumping to the target.
    void dragTab(int from, int to)
    {
        ZrTabBar *bar = tabs.tabBar();
        const QPoint start = bar->tabRect(from).center();
        // Ends 10 pixels beyond the centre of the target, in the direction of the drag. From 0 to
        // 2 that is right of the centre of tab 2, so more than half of that tab has been crossed.
        const QPoint end = bar->tabRect(to).center() + QPoint(to > from ? 10 : -10, 0);
        QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, start);
        for (int step = 1; step <= 10; ++step) {
            const QPoint at = start + (end - start) * step / 10;
            // The move must report the left button as held, because QTabBar ends a drag when it is
            // not.
            QMouseEvent move(QEvent::MouseMove, at, bar->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QCoreApplication::sendEvent(bar, &move);
        }
        QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, end);
    }

    // Plain pointers: a page that goes into a tab belongs to the tab widget, and TearDown()
    // deletes the others.
    QList<QWidget *> pages;
    ZrTabWidget tabs;
};

} // namespace

TEST_F(TabWidgetTest, AddedTabsGetRecords)
{
    EXPECT_EQ(tabs.tabBar(), tabs.QTabWidget::tabBar());
    QString text = "Projects";
    EXPECT_EQ(tabs.addTab(pages[0], "Addresses"), 0);
    EXPECT_EQ(tabs.addTab(pages[1], QIcon(), 7, text), 1);
    EXPECT_EQ(tabs.addTab(pages[2], QIcon(), "Invoices"), 2);
    EXPECT_EQ(field(&ZrRegister::index), QList<int>({0, 1, 2}));
    EXPECT_EQ(field(&ZrRegister::sortId), QList<int>({0, 1, 2}));
    // Tabs added without an id get 0, so 0 does not identify a tab. currentIndex stays -1 until a
    // tab has been moved.
    EXPECT_EQ(field(&ZrRegister::id), QList<int>({0, 7, 0}));
    EXPECT_EQ(field(&ZrRegister::currentIndex), QList<int>({-1, -1, -1}));
    EXPECT_EQ(tabs.tabBar()->largestSortId(), 2);
    EXPECT_EQ(tabs.tabBar()->getRegisterById(7)->text, "Projects");
    EXPECT_EQ(tabs.tabBar()->getRegisterById(8), nullptr);

    // A null record is refused with -1 and no tab appears. The label has a parent, so it is still
    // deleted.
    EXPECT_EQ(tabs.addTab(new QLabel("none", &tabs), nullptr), -1);
    EXPECT_EQ(tabs.count(), 3);

    // The text is kept twice, in Qt's tab and in the record, and both have to change.
    tabs.setTabText(1, "Projects (3)");
    EXPECT_EQ(tabs.tabText(1), "Projects (3)");
    EXPECT_EQ(tabs.tabBar()->getRegisterById(7)->text, "Projects (3)");

    tabs.setCurrentIndexById(7);
    EXPECT_EQ(tabs.currentIndex(), 1);
    // An unknown id leaves the current tab as it is.
    tabs.setCurrentIndexById(99);
    EXPECT_EQ(tabs.currentIndex(), 1);

    ZrTabWidget empty;
    EXPECT_EQ(empty.tabBar()->largestSortId(), 0);
}

TEST_F(TabWidgetTest, InsertShiftsAndRemovalRespectsRemovable)
{
    tabs.addTab(pages[0], "Addresses");
    tabs.addTab(pages[1], "Projects");
    // Inserting at 1 pushes Projects from 1 to 2, and index as well as sortId are renumbered to
    // match.
    EXPECT_EQ(tabs.insertTab(1, pages[2], QIcon(), 5, "Invoices"), 1);
    QList<ZrRegister *> regs = tabs.tabBar()->registers();
    ASSERT_EQ(regs.size(), 3);
    EXPECT_EQ(regs[1]->id, 5);
    EXPECT_EQ(field(&ZrRegister::index), QList<int>({0, 1, 2}));
    EXPECT_EQ(field(&ZrRegister::sortId), QList<int>({0, 1, 2}));
    EXPECT_EQ(tabs.tabBar()->getRegisterByIndex(2)->text, "Projects");

    // The second argument of removeTab() decides: false respects the removable flag, true removes
    // the tab regardless.
    tabs.tabBar()->getRegisterByIndex(1)->removable = false;
    tabs.removeTab(1, false);
    EXPECT_EQ(tabs.count(), 3);
    tabs.removeTab(1, true);
    EXPECT_EQ(tabs.count(), 2);
    EXPECT_EQ(tabs.tabText(1), "Projects");
    EXPECT_EQ(field(&ZrRegister::index), QList<int>({0, 1}));
    EXPECT_EQ(field(&ZrRegister::sortId), QList<int>({0, 1}));

    // clear() pays no heed to the flag.
    tabs.tabBar()->getRegisterByIndex(0)->removable = false;
    tabs.clear();
    EXPECT_EQ(tabs.count(), 0);
    EXPECT_TRUE(tabs.tabBar()->registers().isEmpty());
}

TEST_F(TabWidgetTest, RecordsOfTheCallerStayTheCallers)
{
    // This record dies at the end of the test body, before the fixture's tab widget, so the widget
    // must have let go of it by then. clear() below sees to that.
    auto own = std::make_unique<ZrRegister>();
    own->id = 3;
    own->text = "Own";
    EXPECT_EQ(tabs.addTab(pages[0], own.get()), 0);
    EXPECT_EQ(tabs.tabText(0), "Own");
    // The widget writes the position into the caller's record instead of working on a copy.
    EXPECT_EQ(own->index, 0);
    tabs.addTab(pages[1], "Projects");
    tabs.clear();
    // Still alive (LeakSanitizer checks that the widget's own record went).
    EXPECT_EQ(own->id, 3);
    EXPECT_EQ(own->index, 0);
    {
        // Here the destructor has to tell the two kinds apart: it deletes the record made for "A"
        // and leaves the caller's alone.
        ZrTabWidget shortLived;
        shortLived.addTab(new QLabel, "A");
        shortLived.addTab(new QLabel, own.get());
    }
    EXPECT_EQ(own->text, "Own");
}

TEST_F(TabWidgetTest, SortingStateAndFixedTabs)
{
    QSignalSpy state(tabs.tabBar(), &ZrTabBar::sortingStateChanged);
    tabs.tabBar()->setSortingEnable(true);
    // Enabling twice reports once, because the signal stands for a change of state.
    tabs.tabBar()->setSortingEnable(true);
    EXPECT_EQ(state.count(), 1);
    EXPECT_TRUE(state.first().first().toBool());
    EXPECT_TRUE(tabs.tabBar()->isMovable());

    for (int i = 0; i < 3; ++i)
        tabs.addTab(pages[i], QString::number(i));
    tabs.setTabMoveable(0, false);
    QSignalSpy moved(tabs.tabBar(), &QTabBar::tabMoved);
    // Qt reports a move of the fixed tab: it goes back, without a second round.
    tabs.tabBar()->moveTab(0, 2);
    // One report is the move from 0 to 2, the other the move back. A higher count would mean that
    // the way back had triggered a correction of its own.
    EXPECT_EQ(moved.count(), 2);
    EXPECT_EQ(tabs.tabText(0), "0");
    // The undone move leaves no trace in the record.
    EXPECT_EQ(tabs.tabBar()->getRegisterByIndex(0)->currentIndex, -1);

    tabs.resize(400, 200);
    tabs.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));
    // Another tab must be current first, or a press that wrongly selected tab 0 would go
    // unnoticed.
    tabs.setCurrentIndex(1);
    // A press on the fixed tab neither selects it nor starts a drag.
    QTest::mousePress(tabs.tabBar(), Qt::LeftButton, Qt::NoModifier, tabs.tabBar()->tabRect(0).center());
    QTest::mouseRelease(tabs.tabBar(), Qt::LeftButton, Qt::NoModifier, tabs.tabBar()->tabRect(0).center());
    EXPECT_EQ(tabs.currentIndex(), 1);

    tabs.tabBar()->setSortingEnable(false);
    EXPECT_EQ(state.count(), 2);
    // Without sorting the fixed tab is an ordinary one again, and the press alone selects it.
    QTest::mousePress(tabs.tabBar(), Qt::LeftButton, Qt::NoModifier, tabs.tabBar()->tabRect(0).center());
    EXPECT_EQ(tabs.currentIndex(), 0);
}

TEST_F(TabWidgetTest, DraggedTabKeepsItsRecord)
{
    QString names[] = {"Addresses", "Projects", "Invoices"};
    for (int i = 0; i < 3; ++i)
        tabs.addTab(pages[i], QIcon(), 10 + i, names[i]);
    tabs.tabBar()->setSortingEnable(true);
    tabs.resize(420, 200);
    tabs.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));

    QSignalSpy moved(tabs.tabBar(), &QTabBar::tabMoved);
    dragTab(0, 2);
    // wait() notices only signals that arrive after it is called, so a move already reported
    // during the drag is looked for first.
    ASSERT_TRUE(moved.count() > 0 || moved.wait(5000));
    // A drag across two tabs can be reported in several steps, so the final order is awaited as
    // well.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tabs.tabText(2) == "Addresses"; }, 5000));
    // The ids 10, 11, 12 now stand in the order 11, 12, 10: the records travelled with their tabs.
    EXPECT_EQ(tabs.tabBar()->getRegisterByIndex(2)->id, 10);
    EXPECT_EQ(tabs.tabBar()->getRegisterByIndex(2)->currentIndex, 2);
    EXPECT_EQ(tabs.tabBar()->getRegisterByIndex(0)->id, 11);

    tabs.setCurrentIndexById(10);
    EXPECT_EQ(tabs.currentIndex(), 2);
    // The page has moved together with its record.
    EXPECT_EQ(tabs.currentWidget(), pages[0]);
    tabs.setTabText(2, "Addresses (2)");
    EXPECT_EQ(tabs.tabBar()->getRegisterById(10)->text, "Addresses (2)");

    // Removal goes by the present position. The record at 2 is now 10; going by the original order
    // would drop 12 instead.
    tabs.removeTab(2, false);
    ASSERT_EQ(tabs.count(), 2);
    EXPECT_EQ(tabs.tabBar()->getRegisterById(10), nullptr);
    EXPECT_NE(tabs.tabBar()->getRegisterById(11), nullptr);
    EXPECT_NE(tabs.tabBar()->getRegisterById(12), nullptr);
    EXPECT_EQ(tabs.tabBar()->getRegisterByIndex(0)->id, 11);
    grab(tabs, "ZrTabWidget");
    useDoubleDpi();
    grab(tabs, "ZrTabWidget-dpi2");
}

TEST_F(TabWidgetTest, ContextMenuKnowsItsTab)
{
    tabs.addTab(pages[0], "Addresses");
    QString text = "Projects";
    tabs.addTab(pages[1], QIcon(), 4, text);
    tabs.resize(400, 200);
    tabs.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));

    ZrTabBar *bar = tabs.tabBar();
    QList<ZrRegister *> asked;
    bar->setActionActivateCallback([&](ZrRegister *reg) { asked << reg; });
    // Has no parent, so the test deletes it itself further down.
    auto *menu = new QMenu;
    menu->addAction("Close");
    bar->setContextMenu(*menu);
    bar->setCustomContextMenuEnable(true);
    EXPECT_EQ(bar->contextMenuPolicy(), Qt::CustomContextMenu);

    bool shown = false;
    // The menu runs an event loop of its own, so the timer has to be set beforehand. It fires
    // inside that loop, notes that the menu is visible and closes it, which lets the emit below
    // return.
    QTimer::singleShot(0, menu, [menu, &shown] {
        shown = menu->isVisible();
        menu->close();
    });
    // The signal is emitted directly in place of a right click, with a point inside tab 1.
    emit bar->customContextMenuRequested(bar->tabRect(1).center());
    EXPECT_TRUE(shown);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first()->id, 4);

    // A menu deleted by its owner is not shown; the callback still hears of a click beside the tabs.
    delete menu;
    // The point lies 20 pixels right of the last tab, where there is no tab and hence no record to
    // pass.
    emit bar->customContextMenuRequested(bar->tabRect(1).topRight() + QPoint(20, 2));
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked.last(), nullptr);

    bar->setCustomContextMenuEnable(false);
    EXPECT_EQ(bar->contextMenuPolicy(), Qt::NoContextMenu);
    emit bar->customContextMenuRequested(bar->tabRect(0).center());
    // Once disabled, the request no longer reaches the callback, even above a tab.
    EXPECT_EQ(asked.size(), 2);
}
