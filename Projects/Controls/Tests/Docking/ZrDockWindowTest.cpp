/*
 * Drives ZrDockWindow and its style through construction, activation by focus, title following,
 * closing, window manager registration and title bar painting. Tests that depend on focus first
 * call showMainWindow, then add docks holding a line edit and click or focus these to move the
 * active state, which signal spies record. The painting test reuses that path and then samples
 * pixels from grabbed images. Focus and activation arrive through the event loop, so those checks
 * wait with a timeout instead of reading the state at once.
 */
#include "ZrControlsTestSupport.h"
#include "ZrDockWidget.h"
#include "ZrDockWindow.h"
#include "ZrDockWindowStyle.h"
#include "ZrGlobalWindowHandle.h"
#include "ZrQtTestWaits.h"
#include "ZrWindowManager.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTest>

namespace {

class ZrDockWindowTest : public ZrWidgetTest
{
protected:
    // A shown main window with a central line edit; docks go to the left area.
    void showMainWindow()
    {
        m_main.setCentralWidget(m_central);
        m_main.resize(800, 600);
        m_main.show();
        m_main.activateWindow();
        // Qt reports a focus widget only while its window is active, so the focus tests need this
        // wait before they click.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_main, 5000));
    }

    ZrDockWindow *addDock(const QString &title)
    {
        auto *dock = new ZrDockWindow(title, &m_main);
        // A line edit takes focus on a click, which a bare QWidget would not, so clicking the
        // content can activate the dock.
        auto *edit = new QLineEdit(dock);
        dock->setWidget(edit);
        m_main.addDockWidget(Qt::LeftDockWidgetArea, dock);
        return dock;
    }

    QMainWindow m_main;
    QLineEdit *m_central = new QLineEdit;
};

// Gradient fills may be off by a step or two of rounding.
bool near(QColor a, QColor b)
{
    // Each channel may differ by up to 3 and alpha is ignored: (233, 116, 23) matches (236, 113,
    // 23), but (232, 113, 23) does not.
    return qAbs(a.red() - b.red()) <= 3 && qAbs(a.green() - b.green()) <= 3 && qAbs(a.blue() - b.blue()) <= 3;
}

// Counts the pixels in the area that pass the test. QRect's right and bottom are the last
// coordinates inside it, hence the <= in both loops: a rectangle 300 wide from x = 0 covers 0 to
// 299, and one of zero width covers nothing. The area must lie within the image.
int countPixels(const QImage &image, const QRect &area, const std::function<bool(QColor)> &test)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += test(image.pixelColor(x, y)) ? 1 : 0;
    return count;
}

} // namespace

TEST_F(ZrDockWindowTest, StyleDefaultsAndGradientStop)
{
    ZrDockWindowStyle style;
    EXPECT_EQ(style.activeTitleBarColor(), QColor(236, 113, 23, 255));
    EXPECT_EQ(style.inactiveTitleBarColor(), QColor(Qt::lightGray));
    EXPECT_EQ(style.leaderTitleTextColor(), QColor(Qt::white));
    EXPECT_EQ(style.parent(), nullptr);
    QObject owner;
    auto *owned = new ZrDockWindowStyle(&owner, Qt::red);
    EXPECT_EQ(owned->parent(), &owner);
    EXPECT_EQ(owned->activeTitleBarColor(), QColor(Qt::red));
    owned->setInactiveTitleBarColor(Qt::blue);
    EXPECT_EQ(owned->inactiveTitleBarColor(), QColor(Qt::blue));

    // The expected values agree with (width - 5 * height) / width: 300 and 20 give 200 / 300 =
    // 0.6667, 90 and 20 give a negative value, and 100 and 18 give 0.1. A result of 0.1 or below
    // becomes 1.0, so the limit itself already falls back.
    EXPECT_NEAR(ZrDockWindowStyle::titleGradientStop(300, 20), 0.6667f, 0.001f);
    EXPECT_EQ(ZrDockWindowStyle::titleGradientStop(90, 20), 1.0f);  // negative
    EXPECT_EQ(ZrDockWindowStyle::titleGradientStop(100, 18), 1.0f); // exactly 0.1
    EXPECT_EQ(ZrDockWindowStyle::titleGradientStop(100, 0), 1.0f);
}

TEST_F(ZrDockWindowTest, ParentIsTheTopLevelWindowAndFullScreenAnswerIsTrue)
{
    // Both widgets live on the stack as children of m_main. They are destroyed when the test body
    // ends, before the fixture, so m_main does not try to delete them.
    QWidget inner(&m_main);
    ZrDockWindow dock(&inner);
    EXPECT_EQ(dock.parentWidget(), &m_main);
    EXPECT_TRUE(dock.windowTitle().isEmpty());
    EXPECT_TRUE(dock.shouldBeVisibleInMainWindowFullScreen());
    EXPECT_FALSE(dock.isLeader());
    dock.setLeader(true);
    EXPECT_TRUE(dock.isLeader());
    EXPECT_NE(qobject_cast<ZrDockWindowStyle *>(dock.style()), nullptr);
    // QWidget::setStyle does not take ownership, so having the dock as parent is what ties the
    // style's lifetime to it. Each dock has its own style, and colours set on one do not reach
    // another.
    EXPECT_EQ(dock.style()->parent(), &dock);
}

TEST_F(ZrDockWindowTest, FocusInsideActivatesAndFocusElsewhereDeactivates)
{
    showMainWindow();
    ZrDockWindow *first = addDock(QStringLiteral("First"));
    ZrDockWindow *second = addDock(QStringLiteral("Second"));
    QTRY_VERIFY_WITH_TIMEOUT(first->isVisible() && second->isVisible(), 5000);
    // A dock built without a window manager has no global handle, unlike the managed one further
    // down.
    EXPECT_FALSE(ZrGlobalWindowHandle::ExistHandle(first));

    QSignalSpy activated(first, &ZrDockWindow::activated);
    QSignalSpy deactivated(first, &ZrDockWindow::deactivated);
    QSignalSpy state(first, &ZrDockWindow::activeStateChanged);
    QTest::mouseClick(first->widget(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(activated.count(), 1, 5000);
    EXPECT_TRUE(first->isActive());
    EXPECT_FALSE(second->isActive());
    // Asserted rather than expected, because the next line reads the first recorded signal and
    // needs it to exist.
    ASSERT_EQ(state.count(), 1);
    EXPECT_TRUE(state.at(0).at(0).toBool());

    QTest::mouseClick(m_central, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(deactivated.count(), 1, 5000);
    EXPECT_FALSE(first->isActive());

    // activate goes through the focus extension, back to the last focus widget.
    second->widget()->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(second->isActive(), 5000);
    first->activate();
    QTRY_VERIFY_WITH_TIMEOUT(first->isActive(), 5000);
    EXPECT_EQ(QApplication::focusWidget(), first->widget());
    EXPECT_FALSE(second->isActive());
    // One activation came from the click and one from activate(); the spy is attached to the first
    // dock, so the second dock's activation does not count.
    EXPECT_EQ(activated.count(), 2);
}

TEST_F(ZrDockWindowTest, SetWidgetFollowsTheContentTitleOnlyWithoutOwnTitle)
{
    QIcon icon(QPixmap(16, 16));
    ZrDockWindow untitled;
    QSignalSpy changed(&untitled, &ZrDockWindow::widgetChanged);
    auto *first = new QWidget;
    first->setWindowTitle(QStringLiteral("Customers"));
    first->setWindowIcon(icon);
    // The dock has no title at this point, so it takes over the content's title and icon and keeps
    // following later title changes.
    untitled.setWidget(first);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(untitled.windowTitle(), QStringLiteral("Customers"));
    EXPECT_FALSE(untitled.windowIcon().isNull());
    first->setWindowTitle(QStringLiteral("Customers 2"));
    EXPECT_EQ(untitled.windowTitle(), QStringLiteral("Customers 2"));

    // Its title is no longer empty: the next content is not followed, the old one no more.
    auto *second = new QWidget;
    second->setWindowTitle(QStringLiteral("Orders"));
    untitled.setWidget(second);
    EXPECT_EQ(untitled.windowTitle(), QStringLiteral("Customers 2"));
    // The replaced widget must still be alive here: setting new content does not delete the old
    // one, it only ends the following.
    first->setWindowTitle(QStringLiteral("Customers 3"));
    second->setWindowTitle(QStringLiteral("Orders 2"));
    EXPECT_EQ(untitled.windowTitle(), QStringLiteral("Customers 2"));
    delete first;

    ZrDockWindow titled(QStringLiteral("Own"));
    auto *third = new QWidget;
    third->setWindowTitle(QStringLiteral("Content"));
    third->setWindowIcon(icon);
    titled.setWidget(third);
    EXPECT_EQ(titled.windowTitle(), QStringLiteral("Own"));
    // QWidget::windowIcon falls back to the application's icon when none is set, so an unset icon
    // need not be null. Either result shows that the content's icon was not taken over.
    EXPECT_TRUE(titled.windowIcon().pixmap(16).toImage() != icon.pixmap(16).toImage()
                || titled.windowIcon().isNull());

    ZrDockWindow empty;
    QSignalSpy emptyChanged(&empty, &ZrDockWindow::widgetChanged);
    // Null content is accepted and still reported as a change, but there is no title to take.
    empty.setWidget(nullptr);
    EXPECT_EQ(emptyChanged.count(), 1);
    EXPECT_EQ(empty.widget(), nullptr);
    EXPECT_TRUE(empty.windowTitle().isEmpty());
}

TEST_F(ZrDockWindowTest, AcceptedCloseEmitsAndCallsBackOnce)
{
    showMainWindow();
    ZrDockWindow *dock = addDock(QStringLiteral("Closing"));
    QSignalSpy closed(dock, &ZrDockWindow::closed);
    QList<ZrDockWindow *> calls;
    dock->setClosedCallbackFunction([&calls](ZrDockWindow &d) { calls << &d; });
    EXPECT_TRUE(static_cast<bool>(dock->getClosedCallbackFunction()));

    struct Refuse : QObject
    {
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() != QEvent::Close)
                return false;
            // A close event starts out accepted, so it has to be ignored for close() to return
            // false. Returning true then keeps it from the dock's own handler, so neither the
            // signal nor the callback may fire.
            event->ignore();
            return true;
        }
    } refuse;
    dock->installEventFilter(&refuse);
    EXPECT_FALSE(dock->close());
    EXPECT_EQ(closed.count(), 0);
    EXPECT_TRUE(calls.isEmpty());

    dock->removeEventFilter(&refuse);
    EXPECT_TRUE(dock->close());
    EXPECT_EQ(closed.count(), 1);
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls.first(), dock);
    // The dock is only hidden by closing, not deleted, so the pointer can still be read.
    EXPECT_FALSE(dock->isVisible());
}

TEST_F(ZrDockWindowTest, RegisteredWithTheWindowManagerWhileAlive)
{
    const auto manager = ZrWindowManager::Instance();
    int activations = 0;
    auto *dock = new ZrDockWindow(QStringLiteral("Managed"), manager, &m_main, [&activations]() { ++activations; });
    // Fetched while the dock exists, so that the registration can still be looked up after the
    // dock is deleted.
    const auto handle = ZrGlobalWindowHandle::GetHandle(dock);
    ASSERT_NE(handle, nullptr);
    EXPECT_TRUE(manager->isWindowRegistred(handle));
    const auto parent = ZrGlobalWindowHandle::GetHandle(&m_main);
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(handle->logicalParent(), parent);
    EXPECT_EQ(handle->windowTitle(), QStringLiteral("Managed"));
    delete dock;
    EXPECT_FALSE(manager->isWindowRegistred(handle));
}

TEST_F(ZrDockWindowTest, TitleBarShowsTheActiveStateAndTheLeaderText)
{
    showMainWindow();
    ZrDockWindow *active = addDock(QStringLiteral("Active leader"));
    ZrDockWindow *inactive = addDock(QStringLiteral("Inactive leader"));
    for (ZrDockWindow *dock : {active, inactive}) {
        dock->setLeader(true);
        // Blue stands apart from both title bar colours and from the white end of the gradient,
        // where the default white leader text would be lost.
        qobject_cast<ZrDockWindowStyle *>(dock->style())->setLeaderTitleTextColor(QColor(0, 0, 255));
    }
    m_main.resize(600, 400);
    QTest::mouseClick(active->widget(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(active->isActive(), 5000);

    // The limits leave room for blended glyph edges yet reject the backgrounds: light gray (192,
    // 192, 192) has enough blue but too much red and green.
    const auto blue = [](QColor c) { return c.blue() > 180 && c.red() < 90 && c.green() < 90; };
    const auto nearWhite = [](QColor c) { return c.red() > 235 && c.green() > 235 && c.blue() > 235; };
    struct Case
    {
        ZrDockWindow *dock;
        const char *name;
        QColor start;
        // Leader text is expected only when the dock is both leader and active; the second dock is
        // a leader too but must show no blue.
        bool leaderText;
    } cases[] = {{active, "Docking/TitleBarActiveLeader", QColor(236, 113, 23), true},
                 {inactive, "Docking/TitleBarInactiveLeader", QColor(Qt::lightGray), false}};
    for (const Case &c : cases) {
        const QImage image = grab(*c.dock, c.name);
        // The content starts right below the title bar, so its top edge is the title's height.
        const int titleHeight = c.dock->widget()->geometry().top();
        // Keeps the sampled rows, 3 and titleHeight - 1, inside the title bar.
        ASSERT_GT(titleHeight, 8) << c.name;
        // Sampled close to the left edge, where the gradient has hardly moved from its start
        // colour; the right end is checked next for near white.
        EXPECT_TRUE(near(image.pixelColor(1, 3), c.start)) << c.name << " " << image.pixelColor(1, 3).name().toStdString();
        EXPECT_TRUE(nearWhite(image.pixelColor(image.width() - 1, titleHeight - 1))) << c.name;
        const QRect title(0, 0, image.width() / 2, titleHeight);
        EXPECT_EQ(countPixels(image, title, blue) > 0, c.leaderText) << c.name;
    }

    // Not the leader: the palette's text colour even while active.
    active->setLeader(false);
    const QImage plain = grab(*active, "Docking/TitleBarActive");
    // Only the text colour depends on the leader flag: no blue may remain, while the check below
    // still finds the active background.
    EXPECT_EQ(countPixels(plain, QRect(0, 0, plain.width() / 2, active->widget()->geometry().top()), blue), 0);
    EXPECT_TRUE(near(plain.pixelColor(1, 3), QColor(236, 113, 23)));
}
