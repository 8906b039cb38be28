/*
 * Exercises the debug window that Ctrl+Alt+Shift+W opens for a widget. Key events are sent to the
 * inspected widget, and the rows of its debug window are then read as text. The rows follow the
 * widget while the debug window is visible and freeze once it is hidden.
 */
#include "ZrBaseWindow.h"
#include "ZrControlsTestSupport.h"
#include "ZrDialog.h"
#include "ZrWidgetDebugInformationExtension.h"
#include "ZrWidgetDebugInformationWindow.h"

#include <QKeyEvent>
#include <QTest>

namespace {

using ZrControlsTest::debugInformationRows;
using ZrControlsTest::debugInformationWindowOf;

using ZrDebugInformationTest = ZrWidgetTest;

// Q_OBJECT gives the class its own meta-object; without it the class name would read ZrDialog.
class ReportDialog : public ZrDialog
{
    Q_OBJECT

public:
    using ZrDialog::ZrDialog;
};

bool press(QWidget &target, int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(&target, &event);
    return event.isAccepted();
}

} // namespace

TEST_F(ZrDebugInformationTest, CtrlAltShiftWShowsTheWindowWithClassAndBaseClass)
{
    ReportDialog dialog;
    dialog.setGeometry(40, 50, 300, 200);
    dialog.show();
    ZrWidgetDebugInformationWindow *debug = debugInformationWindowOf(dialog);
    ASSERT_NE(debug, nullptr);
    EXPECT_FALSE(debug->isVisible());

    // Ctrl+Shift+W without Alt, or the three modifiers with another key, are not taken.
    auto *filter = dialog.findChild<ZrWidgetDebugInformationExtensionBase *>();
    QKeyEvent noAlt(QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
    // The filter is called directly so that its return value shows whether it took the key.
    EXPECT_FALSE(filter->eventFilter(&dialog, &noAlt));
    QKeyEvent otherKey(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_FALSE(filter->eventFilter(&dialog, &otherKey));
    EXPECT_FALSE(debug->isVisible());

    press(dialog, Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    ASSERT_TRUE(debug->isVisible());
    EXPECT_EQ(debug->windowTitle(), "Debug Information");
    EXPECT_TRUE(debug->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The position is read back from the dialog, since the window system may place it elsewhere
    // than at 40, 50.
    const QString position = QStringLiteral("Position: X: %1, Y: %2").arg(dialog.pos().x()).arg(dialog.pos().y());
    EXPECT_EQ(debugInformationRows(*debug), QStringList({"Class name: ReportDialog", "Base class: ZrDialog", position,
                                         "Size: Width: 300, Height: 200"}));

    // Tracked while visible.
    dialog.resize(320, 210);
    EXPECT_TRUE(debugInformationRows(*debug).contains("Size: Width: 320, Height: 210"));
    QCoreApplication::processEvents();
    grab(*debug, "DebugInformationWindow");
    QTest::keyClick(debug, Qt::Key_Escape);
    EXPECT_FALSE(debug->isVisible());
    // The debug window is hidden now, so its row keeps 320 x 210 although the dialog is 330 x 220.
    dialog.resize(330, 220);
    EXPECT_TRUE(debugInformationRows(*debug).contains("Size: Width: 320, Height: 210"));
}

TEST_F(ZrDebugInformationTest, BaseWindowAddsItsHelpContextAndTheWindowGoesWithTheExtension)
{
    // Declared outside the block so that it can be looked at after the window is gone; QPointer
    // turns null when its object is deleted.
    QPointer<ZrWidgetDebugInformationWindow> debug;
    {
        ZrBaseWindow window;
        window.setCustomHelpContext("Main::Window");
        debug = debugInformationWindowOf(window);
        ASSERT_TRUE(debug);
        press(window, Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
        EXPECT_TRUE(debugInformationRows(*debug).contains("Help context: Main::Window"));
        EXPECT_TRUE(debugInformationRows(*debug).contains("Base class: ZrBaseWindow"));
    }
    EXPECT_FALSE(debug);

    // A window outliving its widget does nothing more.
    auto *widget = new QWidget;
    ZrWidgetDebugInformationWindow orphan(widget);
    // The debug window has to notice this by itself: showing it afterwards must not touch the
    // deleted widget, and inspectedWidget() gives null.
    delete widget;
    orphan.show();
    EXPECT_EQ(orphan.inspectedWidget(), nullptr);
}

#include "ZrDebugInformationTest.moc"
