/*
 * Checks how extensions attached to a dock widget change its content margins and its floating
 * window flags, and how a ZrDockWidget closes and activates. A test adds a dock with content to
 * the fixture's main window, passes the dock to an extension, then flips setFloating and reads
 * back margins, flags or parent. The docks have the main window as parent, so those a test does
 * not delete go away with it.
 */
#include "ZrControlsTestSupport.h"
#include "ZrDockWidget.h"
#include "ZrDockWindow.h"
#include "ZrQtTestWaits.h"

#include <QMainWindow>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

namespace {

class ZrDockWidgetTest : public ZrWidgetTest
{
protected:
    void SetUp() override
    {
        m_main.setCentralWidget(new QWidget);
        m_main.resize(640, 480);
    }

    // Returns the exact type asked for. That matters because QDockWidget::setWidget is not
    // virtual, so the static type of the pointer decides which setWidget a test calls.
    template <class Dock>
    Dock *addDock()
    {
        auto *dock = new Dock(QStringLiteral("Dock"), &m_main);
        dock->setWidget(new QWidget);
        m_main.addDockWidget(Qt::RightDockWidgetArea, dock);
        return dock;
    }

    QMainWindow m_main;
};

} // namespace

TEST_F(ZrDockWidgetTest, MarginsFollowTheFloatingState)
{
    using Make = std::function<void(QDockWidget *)>;
    // Each row is checked docked, floating and docked again. QMargins order is left, top, right,
    // bottom. One set of margins serves both states, two sets split them, and at double DPI each
    // side is multiplied: {1, 2, 3, 4} becomes {2, 4, 6, 8}.
    const struct
    {
        const char *name;
        bool doubleDpi;
        Make make;
        QMargins docked;
        QMargins floating;
    } cases[] = {
        {"defaults", false, [](QDockWidget *d) { new ZrDockWidgetCleanMarginsExtension(d); }, {0, 7, 0, 0}, {4, 7, 4, 4}},
        {"one", false, [](QDockWidget *d) { new ZrDockWidgetCleanMarginsExtension(d, {1, 2, 3, 4}); }, {1, 2, 3, 4},
         {1, 2, 3, 4}},
        {"two", false,
         [](QDockWidget *d) { new ZrDockWidgetCleanMarginsExtension(d, {1, 2, 3, 4}, {5, 6, 7, 8}); }, {1, 2, 3, 4},
         {5, 6, 7, 8}},
        {"dpi defaults 1.0", false, [](QDockWidget *d) { new ZrDockWidgetCleanDpiAwareMarginsExtension(d); },
         {0, 7, 0, 0}, {4, 7, 4, 4}},
        {"dpi defaults 2.0", true, [](QDockWidget *d) { new ZrDockWidgetCleanDpiAwareMarginsExtension(d); },
         {0, 14, 0, 0}, {8, 14, 8, 8}},
        {"dpi one 2.0", true,
         [](QDockWidget *d) { new ZrDockWidgetCleanDpiAwareMarginsExtension(d, {1, 2, 3, 4}); }, {2, 4, 6, 8},
         {2, 4, 6, 8}},
        {"dpi two 2.0", true,
         [](QDockWidget *d) { new ZrDockWidgetCleanDpiAwareMarginsExtension(d, {1, 2, 3, 4}, {5, 6, 7, 8}); },
         {2, 4, 6, 8}, {10, 12, 14, 16}},
    };
    m_main.show();
    for (const auto &c : cases) {
        // The DPI setting outlives a row, so it is reset before each one; otherwise a 2.0 row
        // would also scale the rows after it.
        ZrHighDpi::setDpiCorrectionEnabled(false, 0, 0);
        if (c.doubleDpi)
            useDoubleDpi();
        auto *dock = addDock<QDockWidget>();
        // The content is already in place here, so the extension has to apply the docked margins
        // when it is constructed, without waiting for a change of state.
        c.make(dock);
        EXPECT_EQ(dock->widget()->contentsMargins(), c.docked) << c.name;
        dock->setFloating(true);
        EXPECT_EQ(dock->widget()->contentsMargins(), c.floating) << c.name;
        dock->setFloating(false);
        EXPECT_EQ(dock->widget()->contentsMargins(), c.docked) << c.name;
        delete dock;
    }
}

TEST_F(ZrDockWidgetTest, NewContentGetsTheMarginsAtOnceOnlyOnADockWindow)
{
    // Both docks get the same two sets of margins, so any difference below comes from the dock
    // class alone.
    auto *window = addDock<ZrDockWindow>();
    new ZrDockWidgetCleanMarginsExtension(window, {1, 2, 3, 4}, {5, 6, 7, 8});
    auto *plain = addDock<QDockWidget>();
    new ZrDockWidgetCleanMarginsExtension(plain, {1, 2, 3, 4}, {5, 6, 7, 8});

    auto *windowContent = new QWidget;
    window->setWidget(windowContent);
    EXPECT_EQ(windowContent->contentsMargins(), QMargins(1, 2, 3, 4));
    auto *plainContent = new QWidget;
    plain->setWidget(plainContent);
    EXPECT_EQ(plainContent->contentsMargins(), QMargins());
    // The next change of state reaches it.
    m_main.show();
    plain->setFloating(true);
    EXPECT_EQ(plainContent->contentsMargins(), QMargins(5, 6, 7, 8));
}

TEST_F(ZrDockWidgetTest, FloatingDockIsANormalWindowAndAChildAgainWhenDocked)
{
    m_main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_main, 5000));
    auto *dock = addDock<ZrDockWindow>();
    auto *plain = addDock<QDockWidget>();
    // The cast gives both list elements one type, which the braced list needs to be deduced.
    for (QDockWidget *d : {static_cast<QDockWidget *>(dock), plain}) {
        new ZrDockWidgetFloatingAsWindowExtension(d);
        d->setFloating(true);
        // Compares the whole flag word, so one extra or missing window hint fails as well.
        EXPECT_EQ(static_cast<int>(d->windowFlags()), 0x08007001);
        EXPECT_EQ(d->windowType(), Qt::Window);
        EXPECT_FALSE(d->windowFlags().testFlag(Qt::Tool));
        EXPECT_TRUE(d->isWindow());
        // Qt hides a widget when its window flags change, so this holds only if the dock is shown
        // again afterwards.
        EXPECT_TRUE(d->isVisible());
    }
    dock->move(100, 120);
    dock->resize(320, 200);
    QTest::qWaitForWindowExposed(dock, 5000);
    grab(*dock, "Docking/FloatingDock");
    for (QDockWidget *d : {static_cast<QDockWidget *>(dock), plain}) {
        d->setFloating(false);
        EXPECT_FALSE(d->isWindow());
        EXPECT_EQ(d->windowType(), Qt::Widget);
        EXPECT_EQ(d->parentWidget(), &m_main);
        EXPECT_EQ(m_main.dockWidgetArea(d), Qt::RightDockWidgetArea);
        EXPECT_TRUE(d->isVisible());
    }
}

TEST_F(ZrDockWidgetTest, DockWidgetClosesWithSignalAndActivates)
{
    m_main.show();
    auto *dock = addDock<ZrDockWidget>();
    QSignalSpy closed(dock, &ZrDockWidget::closed);
    EXPECT_TRUE(dock->close());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(dock->isVisible());
    // A bare QWidget has no focus policy by default. With one set and the content as focus proxy,
    // focus given to the dock lands on the content, which is what the wait below looks for.
    dock->widget()->setFocusPolicy(Qt::StrongFocus);
    dock->setFocusProxy(dock->widget());
    dock->activate();
    EXPECT_TRUE(dock->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), dock->widget(), 5000);
    ZrDockWidget untitled;
    EXPECT_TRUE(untitled.windowTitle().isEmpty());
}
