/*
 * Checks how shortcut keys and modal parents are routed to a chosen widget. Keys sent to a source
 * widget end up in one of two recorders, which shows whether the forwarder took them. Parent
 * holders are copied, and a change made through one copy is read back through the other.
 */
#include "ZrControlsTestSupport.h"
#include "ZrCustomParentForGlobalShortcuts.h"
#include "ZrCustomParentForModalChilds.h"
#include "ZrGlobalShortcutForwarder.h"

#include <QKeyEvent>
#include <QTest>

namespace {

using ZrCustomParentsTest = ZrWidgetTest;

class KeyRecorder : public QWidget
{
public:
    QList<QKeySequence> keys;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // Modifiers and key are OR-ed into one number, the form QKeySequence compares: Ctrl, Shift
        // and S equal QKeySequence("Ctrl+Shift+S").
        keys.append(QKeySequence(int(event->modifiers()) | event->key()));
        event->accept();
    }
};

} // namespace

TEST_F(ZrCustomParentsTest, ForwarderHandsCtrlShiftKeysToTheTarget)
{
    KeyRecorder source;
    KeyRecorder target;
    new ZrGlobalShortcutForwarder(&source, &target);
    auto press = [&source](int key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(&source, &event);
    };
    press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    press(Qt::Key_S, Qt::ControlModifier);
    // An extra Alt does not stop the forwarding, while Ctrl+S without Shift stays with the source.
    press(Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_EQ(target.keys, QList<QKeySequence>({QKeySequence("Ctrl+Shift+S"), QKeySequence("Ctrl+Shift+Alt+X")}));
    EXPECT_EQ(source.keys, QList<QKeySequence>({QKeySequence("Ctrl+S")}));
}

TEST_F(ZrCustomParentsTest, ModalParentIsSharedByCopiesAndForgottenWhenDestroyed)
{
    ZrCustomParentForModalChilds holder;
    EXPECT_EQ(holder.customParentForModalChilds(), nullptr);
    auto widget = std::make_shared<QWidget>();
    holder.setCustomParentForModalChilds(widget);
    ZrCustomParentForModalChilds copy(holder);
    EXPECT_EQ(copy.customParentForModalChilds(), widget.get());
    auto other = std::make_shared<QWidget>();
    copy.setCustomParentForModalChilds(other);
    EXPECT_EQ(holder.customParentForModalChilds(), other.get());

    // A widget Qt owns, held without deleting: null once Qt has destroyed it.
    QWidget window;
    auto *child = new QWidget(&window);
    // The empty deleter matters because window owns the child; a normal shared_ptr would delete it
    // a second time.
    holder.setCustomParentForModalChilds(std::shared_ptr<QWidget>(child, [](QWidget *) {}));
    EXPECT_EQ(copy.customParentForModalChilds(), child);
    // The shared_ptr still holds the old address here, so null can only come from the holder
    // noticing the destruction.
    delete child;
    EXPECT_EQ(copy.customParentForModalChilds(), nullptr);

    ZrCustomParentForGlobalShortcuts shortcuts;
    shortcuts.setCustomParentForGlobalShortcuts(HWND(0x1234));
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(shortcuts.forwardGlobalShortcutEvents(&key));
}
