/*
 * Tests a main window class: its defaults and help context, its life cycle signals, its full
 * screen mode for docks and its debug window. Two small subclasses supply what the base cannot
 * show, a class name of its own and a dock that gives way to full screen. Activation and the debug
 * window are awaited, while closing and full screen changes are checked directly. The moc include
 * at the end is needed because these classes use Q_OBJECT in a source file.
 */
#include "ZrControlsTestSupport.h"
#include "ZrDockWindow.h"
#include "ZrHelpAction.h"
#include "ZrMainWindow.h"
#include "ZrMainWindowDebugInformationExtension.h"
#include "ZrQtTestWaits.h"
#include "ZrWidget.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

using ZrControlsTest::debugInformationRows;
using ZrControlsTest::debugInformationWindowOf;

using ZrMainWindowTest = ZrWidgetTest;

// Q_OBJECT gives the class its own meta-object name. Without it the default help context and the
// debug rows would not read "OrderWindow".
class OrderWindow : public ZrMainWindow
{
    Q_OBJECT
public:
    using ZrMainWindow::ZrMainWindow;
};

// A dock that gives way to full screen.
class SideDock : public ZrDockWindow
{
    Q_OBJECT
public:
    using ZrDockWindow::ZrDockWindow;
    // enterFullScreen() hides visible docks that answer false here.
    bool shouldBeVisibleInMainWindowFullScreen() const override { return false; }
};

} // namespace

TEST_F(ZrMainWindowTest, NewWindowHasItsNameHelpActionAndDebugExtension)
{
    OrderWindow window;
    EXPECT_EQ(window.objectName(), QStringLiteral("MainWindow"));
    ASSERT_NE(window.helpAction(), nullptr);
    EXPECT_EQ(window.helpAction()->parent(), &window);
    // The class name serves as the help context until a custom one is set.
    EXPECT_EQ(window.helpContext(), QStringLiteral("OrderWindow"));
    window.setCustomHelpContext(QStringLiteral("Orders::Main"));
    EXPECT_EQ(window.helpContext(), QStringLiteral("Orders::Main"));
    EXPECT_NE(window.findChild<ZrMainWindowDebugInformationExtension *>(), nullptr);

    auto *content = new QLineEdit;
    window.setWrappedCentralWidget(content);
    // The content does not become the central widget itself but item 0 in the layout of a ZrWidget
    // around it; indexOf() would give -1 if it were not in there.
    auto *wrapper = qobject_cast<ZrWidget *>(window.centralWidget());
    ASSERT_NE(wrapper, nullptr);
    ASSERT_NE(wrapper->layout(), nullptr);
    EXPECT_EQ(wrapper->layout()->indexOf(content), 0);
}

TEST_F(ZrMainWindowTest, LifeCycleSignals)
{
    ZrMainWindow window;
    ZrMainWindow other;
    QSignalSpy firstShown(&window, &ZrMainWindow::firstShown);
    QSignalSpy closed(&window, &ZrMainWindow::closed);
    QSignalSpy activated(&window, &ZrMainWindow::activated);
    window.show();
    window.hide();
    window.show();
    // The window was shown twice, but only the first show counts.
    EXPECT_EQ(firstShown.count(), 1);

    window.activateWindow();
    QTRY_COMPARE_WITH_TIMEOUT(activated.count(), 1, 5000);
    // A second window takes the activation away, so that the first can gain it again and raise the
    // count to 2.
    other.show();
    other.activateWindow();
    QTRY_VERIFY_WITH_TIMEOUT(other.isActiveWindow(), 5000);
    EXPECT_EQ(activated.count(), 1); // losing the activation says nothing
    window.activateWindow();
    QTRY_COMPARE_WITH_TIMEOUT(activated.count(), 2, 5000);

    // Ignores the close event and keeps it from the window, so close() returns false. The closed
    // signal must follow only a close that really happened.
    struct Refuse : QObject
    {
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() != QEvent::Close)
                return false;
            event->ignore();
            return true;
        }
    } refuse;
    window.installEventFilter(&refuse);
    EXPECT_FALSE(window.close());
    EXPECT_EQ(closed.count(), 0);
    window.removeEventFilter(&refuse);
    EXPECT_TRUE(window.close());
    EXPECT_EQ(closed.count(), 1);
}

// Uses four docks: one that stays, one that gives way, one that would give way but is already
// hidden, and a plain QDockWidget, which has no such method and stays.
TEST_F(ZrMainWindowTest, FullScreenHidesOnlyDocksThatGiveWayAndRestoresTheFirstLayout)
{
    ZrMainWindow window;
    window.setCentralWidget(new QLineEdit);
    window.resize(800, 600);
    auto *stays = new ZrDockWindow(QStringLiteral("Stays"), &window);
    auto *side = new SideDock(QStringLiteral("Side"), &window);
    auto *hiddenSide = new SideDock(QStringLiteral("Hidden side"), &window);
    auto *plain = new QDockWidget(QStringLiteral("Plain"), &window);
    // The casts give the list one common element type. The object names are needed for saveState()
    // to tell the docks apart.
    for (QDockWidget *dock : {static_cast<QDockWidget *>(stays), static_cast<QDockWidget *>(side),
                              static_cast<QDockWidget *>(hiddenSide), plain}) {
        dock->setObjectName(dock->windowTitle());
        dock->setWidget(new QLineEdit);
        window.addDockWidget(Qt::LeftDockWidgetArea, dock);
    }
    window.show();
    hiddenSide->hide();
    const QByteArray before = window.saveState();

    window.leaveFullScreen(); // nothing saved: nothing changes
    EXPECT_EQ(window.saveState(), before);

    // Watches that full screen leaves an already hidden dock alone, since even a brief show and
    // hide would toggle its action.
    QSignalSpy hiddenToggled(hiddenSide->toggleViewAction(), &QAction::toggled);
    window.enterFullScreen();
    EXPECT_TRUE(stays->isVisible());
    EXPECT_TRUE(plain->isVisible());
    EXPECT_FALSE(side->isVisible());
    EXPECT_FALSE(side->toggleViewAction()->isChecked());
    EXPECT_FALSE(hiddenSide->isVisible());
    EXPECT_EQ(hiddenToggled.count(), 0);

    // A second enter keeps the first layout to go back to.
    window.enterFullScreen();
    // Side was already hidden at the second enter. Had that layout been saved, this leave would
    // keep the dock hidden.
    window.leaveFullScreen();
    EXPECT_TRUE(side->isVisible());
    EXPECT_TRUE(stays->isVisible());
    EXPECT_TRUE(plain->isVisible());
    EXPECT_FALSE(hiddenSide->isVisible());
    EXPECT_EQ(window.dockWidgetArea(side), Qt::LeftDockWidgetArea);

    // If the layout were still kept after the first leave, the second leave would show this dock
    // again.
    side->hide();
    window.leaveFullScreen(); // forgotten after the first leave
    EXPECT_FALSE(side->isVisible());
}

TEST_F(ZrMainWindowTest, DebugWindowShowsTheHelpContextAndTheBaseClass)
{
    // An empty custom context must appear as an empty row instead of being left out.
    const struct
    {
        const char *context;
        const char *row;
    } cases[] = {{"Orders::Main", "Help context: Orders::Main"}, {"", "Help context: "}};
    for (const auto &c : cases) {
        OrderWindow window;
        window.setCustomHelpContext(QString::fromUtf8(c.context));
        window.resize(400, 300);
        window.show();
        ZrWidgetDebugInformationWindow *debug = debugInformationWindowOf(window);
        ASSERT_NE(debug, nullptr);
        // The debug window exists from the start but stays hidden until the key combination
        // arrives.
        EXPECT_FALSE(debug->isVisible());
        // Ctrl+Shift+Alt+W goes straight to the window through sendEvent(), so the test does not
        // depend on keyboard focus.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
        QCoreApplication::sendEvent(&window, &press);
        QTRY_VERIFY_WITH_TIMEOUT(debug->isVisible(), 5000);
        const QStringList rows = debugInformationRows(*debug);
        EXPECT_TRUE(rows.contains(QString::fromUtf8(c.row))) << rows.join('|').toStdString();
        EXPECT_TRUE(rows.contains(QStringLiteral("Class name: OrderWindow"))) << rows.join('|').toStdString();
        EXPECT_TRUE(rows.contains(QStringLiteral("Base class: ZrMainWindow"))) << rows.join('|').toStdString();
        // False for the empty context, so the picture is taken only in the case with a filled row.
        if (*c.context)
            grab(*debug, "Docking/MainWindowDebugInformation");
    }
}

#include "ZrMainWindowTest.moc"
