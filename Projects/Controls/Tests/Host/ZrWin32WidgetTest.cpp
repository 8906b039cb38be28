/*
 * Tests a widget that carries a Qt widget inside a native window of the same process. The fixture
 * builds a host window with its own field and a hosted widget with two fields, and it hooks a
 * recorder onto the host handle's object, so that messages sent to the host end up in a list that
 * the tests compare. Tests call embed() first when they need the carrier in place, then drive
 * visibility, focus, Tab and shortcut keys. The last ones cover both orders of destruction and a
 * line edit reached through free create and delete functions.
 */
#include "ZrControlsTestSupport.h"
#include "ZrHostMessageEvent.h"
#include "ZrProcessWindows.h"
#include "ZrQtTestWaits.h"
#include "ZrString.h"
#include "ZrWin32Widget.h"
#include "ZrWinLineEditImpl.h"
#include "ZrWindowTable.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <vector>

namespace {

// Compares by value, so a whole recorded sequence can be checked against an expected vector in one
// step, order included.
struct HostMessage
{
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const HostMessage &o) const
    {
        return message == o.message && wParam == o.wParam && lParam == o.lParam;
    }
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// HostMessage. The message number is printed in decimal: WM_USER + 14 shows as 1038.
void PrintTo(const HostMessage &m, std::ostream *out)
{
    *out << "(" << m.message << ", " << m.wParam << ", " << m.lParam << ")";
}

// Records the messages that reach the host window's object.
class MessageRecorder : public QObject
{
public:
    std::vector<HostMessage> messages;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == ZrHostMessageEvent::eventType()) {
            auto *m = static_cast<ZrHostMessageEvent *>(event);
            messages.push_back({m->message(), m->wParam(), m->lParam()});
            // Returning true ends the delivery here: the event is recorded and the watched object
            // itself does not handle it. Other events pass through untouched.
            return true;
        }
        return false;
    }
};

// A host window of this process with a field of its own, and a hosted widget of two fields.
class ZrWin32WidgetTest : public ZrWidgetTest
{
protected:
    // The assertions return from SetUp on failure, before m_widget is created. It is then still
    // null, and TearDown relies on that.
    void SetUp() override
    {
        m_host.resize(360, 160);
        m_hostField = new QLineEdit(&m_host);
        m_hostField->setGeometry(10, 120, 100, 24);
        m_host.show();
        m_host.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_host));
        m_handle = GetHWNDForWidget(&m_host);
        ASSERT_NE(m_handle, nullptr);
        // The filter goes on the object that the window table holds for the handle, so the native
        // handle has to exist before this lookup.
        ZrWindowTable::object(m_handle)->installEventFilter(&m_recorder);

        m_hosted = new QWidget;
        auto *layout = new QVBoxLayout(m_hosted);
        m_first = new QLineEdit(QStringLiteral("first"));
        m_second = new QLineEdit(QStringLiteral("second"));
        layout->addWidget(m_first);
        layout->addWidget(m_second);
        // The hosted widget is built without a parent. From here on the tests reach the carrier
        // around it as its parent widget.
        m_widget = new ZrWin32Widget(m_hosted);
    }

    void TearDown() override
    {
        // Null when SetUp stopped early, or when a test has deleted the object itself and cleared
        // the pointer.
        if (m_widget)
            m_widget->deleteObject();
        ZrWidgetTest::TearDown();
    }

    // Reads the parent afresh through m_hosted, so it must not be called once the hosted widget
    // has been destroyed.
    QWidget *bridge() const { return m_hosted->parentWidget(); }

    void embed()
    {
        // The parent must be set before the geometry, because move and resize have no effect on a
        // widget that is not embedded yet.
        m_widget->setParentWindow(m_handle);
        m_widget->move(5, 5);
        m_widget->resize(200, 100);
        m_widget->show();
    }

    QWidget m_host;
    QLineEdit *m_hostField = nullptr;
    HWND m_handle = nullptr;
    MessageRecorder m_recorder;
    QWidget *m_hosted = nullptr;
    QLineEdit *m_first = nullptr;
    QLineEdit *m_second = nullptr;
    ZrWin32Widget *m_widget = nullptr;
};

} // namespace

TEST_F(ZrWin32WidgetTest, EmbedsOnceIntoAWindowOfThisProcess)
{
    // Before embedding: move and resize change nothing; null and foreign handles are ignored.
    m_widget->move(40, 40);
    m_widget->resize(10, 10);
    m_widget->setParentWindow(nullptr);
    // The shift binds before the or, which gives 0xFFFFFFF000000007. Being non-null, it has to be
    // turned down for a different reason than the null handle above.
    m_widget->setParentWindow(reinterpret_cast<HWND>(quintptr(0xFFFFFFF0) << 32 | 7));
    EXPECT_EQ(m_widget->parentWindow(), nullptr);
    m_widget->show();
    QWidget *unembedded = bridge();
    ASSERT_NE(unembedded, nullptr);
    // Shown without a parent window, the carrier is a top-level window of its own. The earlier
    // move and resize were dropped rather than saved up for later.
    EXPECT_TRUE(unembedded->isWindow());
    EXPECT_NE(unembedded->pos(), QPoint(40, 40));
    EXPECT_NE(unembedded->size(), QSize(10, 10));

    m_widget->setParentWindow(m_handle);
    EXPECT_EQ(m_widget->parentWindow(), m_handle);
    // The host is itself a Qt widget, so the carrier becomes its ordinary Qt child and not just a
    // child at the native level.
    EXPECT_EQ(bridge()->parentWidget(), &m_host);
    EXPECT_TRUE(bridge()->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(bridge()->property("_q_embedded_native_parent_handle").value<quintptr>(),
              reinterpret_cast<quintptr>(m_handle));
    // QWidget::setParent hides a widget, so being visible here without another show() means that
    // the state from before embedding was carried over.
    EXPECT_EQ(m_widget->isVisible(), 1);
    m_widget->move(5, 5);
    m_widget->resize(200, 100);
    EXPECT_EQ(bridge()->geometry(), QRect(5, 5, 200, 100));
    EXPECT_TRUE(m_first->isVisible());
    m_widget->paintWinWidget();
    grab(m_host, "Win32WidgetEmbedded");

    // A second window changes nothing.
    QWidget other;
    m_widget->setParentWindow(GetHWNDForWidget(&other));
    EXPECT_EQ(m_widget->parentWindow(), m_handle);
    EXPECT_EQ(bridge()->parentWidget(), &m_host);
    EXPECT_EQ(m_widget->widget(), m_hosted);
}

TEST_F(ZrWin32WidgetTest, VisibleExactlyForOne)
{
    embed();
    struct Case
    {
        // Exactly 1 shows and the other values hide, even the nonzero 2 and -1. The state carries
        // over between rows: the second {1, 1} proves that the widget comes back after 2 has
        // hidden it.
        int value;
        int visible;
    } cases[] = {{1, 1}, {2, 0}, {1, 1}, {0, 0}, {-1, 0}};
    for (const Case &c : cases) {
        m_widget->setVisible(c.value);
        EXPECT_EQ(m_widget->isVisible(), c.visible) << c.value;
    }
    // show() after the first only makes a hidden bridge visible.
    m_widget->show();
    EXPECT_EQ(m_widget->isVisible(), 1);
}

TEST_F(ZrWin32WidgetTest, FocusGoesFirstLastOrBackToTheRememberedWidget)
{
    embed();
    // The first argument gives or takes the focus. The second chooses the target: 0 the first
    // field, 1 the last, 2 the one that had the focus before.
    m_widget->setFocus(1, 0);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), m_first, 5000);
    EXPECT_EQ(m_widget->hasFocus(), 1);
    m_widget->setFocus(1, 1);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), m_second, 5000);

    // Taking the focus away leaves no Qt focus widget at all. Mode 2 then has to return to
    // m_second, where the focus was last, and not to the first field.
    m_widget->setFocus(0, 0);
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(m_widget->hasFocus(), 0);
    m_widget->setFocus(1, 2);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), m_second, 5000);

    // The host's own field: not inside, and taking the focus away leaves it there.
    m_hostField->setFocus();
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), m_hostField, 5000);
    EXPECT_EQ(m_widget->hasFocus(), 0);
    m_widget->setFocus(0, 0);
    EXPECT_EQ(QApplication::focusWidget(), m_hostField);

    // Giving the focus to the widget that has it already keeps it there.
    m_widget->setFocus(1, 0);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), m_first, 5000);
    m_widget->setFocus(1, 0);
    EXPECT_EQ(QApplication::focusWidget(), m_first);
}

TEST_F(ZrWin32WidgetTest, TabLeavingTheQtSideGoesToTheHost)
{
    embed();
    m_widget->setFocus(1, 0);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), m_first, 5000);

    // Tab between the two fields is handled inside Qt, so the host must hear nothing yet.
    QTest::keyClick(m_first, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), m_second);
    EXPECT_TRUE(m_recorder.messages.empty());

    QTest::keyClick(m_second, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), m_second);
    ASSERT_EQ(m_recorder.messages.size(), 1u);
    // Past the last field the host gets one message with wParam 1 for forward; going back past the
    // first field sends 0. The Qt focus stays where it is in both cases, leaving the next move to
    // the host.
    EXPECT_EQ(m_recorder.messages.back(), (HostMessage {WM_USER + 14, 1, 0}));

    QTest::keyClick(m_second, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), m_first);
    QTest::keyClick(m_first, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), m_first);
    // The list was not cleared, so the count of 2 also shows that the Shift+Tab inside the widget
    // sent nothing.
    ASSERT_EQ(m_recorder.messages.size(), 2u);
    EXPECT_EQ(m_recorder.messages.back(), (HostMessage {WM_USER + 14, 0, 0}));
}

TEST_F(ZrWin32WidgetTest, ShortcutKeysTheEditLeavesReachTheHostAsAWholeCombination)
{
    embed();
    m_widget->setFocus(1, 0);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), m_first, 5000);

    QTest::keyClick(m_first, Qt::Key_S, Qt::ControlModifier);
    // The modifier encloses the key: Control down, S down, S up, Control up. The host thus sees a
    // complete combination with no modifier left pressed.
    const std::vector<HostMessage> ctrlS {
        {WM_KEYDOWN, VK_CONTROL, 0}, {WM_KEYDOWN, 'S', 0}, {WM_KEYUP, 'S', 0}, {WM_KEYUP, VK_CONTROL, 0}};
    // Waits for the count first, since the messages may arrive after keyClick has returned, and
    // then compares content and order.
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder.messages.size(), ctrlS.size(), 5000);
    EXPECT_EQ(m_recorder.messages, ctrlS);

    m_recorder.messages.clear();
    QTest::keyClick(m_first, Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier);
    // With two modifiers, Control goes down before Shift and they are released in reverse, six
    // messages in total. 0x74 is the Windows key code of F5.
    const std::vector<HostMessage> ctrlShiftF5 {{WM_KEYDOWN, VK_CONTROL, 0}, {WM_KEYDOWN, VK_SHIFT, 0},
                                                {WM_KEYDOWN, 0x74, 0},        {WM_KEYUP, 0x74, 0},
                                                {WM_KEYUP, VK_SHIFT, 0},      {WM_KEYUP, VK_CONTROL, 0}};
    QTRY_COMPARE_WITH_TIMEOUT(m_recorder.messages.size(), ctrlShiftF5.size(), 5000);
    EXPECT_EQ(m_recorder.messages, ctrlShiftF5);

    // Keys the edit takes, keys without Control or Shift, Alt combinations and keys without a
    // Windows code stay on the Qt side.
    m_recorder.messages.clear();
    QTest::keyClick(m_first, Qt::Key_A, Qt::ShiftModifier);
    QTest::keyClick(m_first, Qt::Key_F5);
    QTest::keyClick(m_first, Qt::Key_F5, Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClick(m_first, Qt::Key_Exclam, Qt::ControlModifier);
    // Delivers whatever is still queued, so that a late message would be recorded before the list
    // is checked for being empty.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(m_recorder.messages.empty());
    // Shows that the edit did take the A. Lowering the case keeps the check independent of the
    // letter case that the simulated key produces.
    EXPECT_EQ(m_first->text().toLower(), QStringLiteral("firsta"));
}

TEST_F(ZrWin32WidgetTest, TabPageHostFillsTheBackground)
{
    embed();
    m_widget->setParentIsTab(0);
    EXPECT_FALSE(bridge()->autoFillBackground());
    m_widget->setParentIsTab(1);
    EXPECT_TRUE(bridge()->autoFillBackground());
    EXPECT_EQ(bridge()->backgroundRole(), QPalette::Base);
}

TEST_F(ZrWin32WidgetTest, RegisteredWithoutFactory)
{
    EXPECT_NE(ZrWin32Widget::desc(), nullptr);
    // The class has a descriptor but cannot be created through it: the generic creation call
    // yields null, so callers construct it with a widget.
    EXPECT_EQ(ZrWin32Widget::createObject(), nullptr);
}

TEST_F(ZrWin32WidgetTest, DeleteObjectTakesTheHostedWidgetAlong)
{
    embed();
    // Both pointers must be taken before the deletion, since bridge() goes through m_hosted. A
    // QPointer turns null when its object is destroyed, and the checks follow without an event
    // loop run, so the deletion has to be immediate.
    QPointer<QWidget> hosted = m_hosted;
    QPointer<QWidget> carrier = bridge();
    m_widget->deleteObject();
    // Keeps TearDown from deleting the object a second time.
    m_widget = nullptr;
    EXPECT_TRUE(hosted.isNull());
    EXPECT_TRUE(carrier.isNull());
    EXPECT_TRUE(m_host.isVisible());
}

TEST_F(ZrWin32WidgetTest, HostWindowDeletedFirst)
{
    // A separate host on the heap, because the fixture's m_host is a member and cannot be
    // destroyed in the middle of a test.
    auto host = std::make_unique<QWidget>();
    host->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    m_widget->setParentWindow(GetHWNDForWidget(host.get()));
    m_widget->show();
    // The host takes its Qt children along, the carrier and the hosted widget included, while
    // m_widget lives on. It must then report no widget and not visible, and accept further calls.
    // m_hosted dangles from here, so bridge() is off limits.
    host.reset();
    EXPECT_EQ(m_widget->widget(), nullptr);
    EXPECT_EQ(m_widget->isVisible(), 0);
    m_widget->show();
    m_widget->setFocus(1, 0);
}

TEST_F(ZrWin32WidgetTest, LineEditThroughItsPlainEntries)
{
    ZrIWinLineEdit *edit = ZrWinLineEditCreate();
    ASSERT_NE(edit, nullptr);
    edit->setText(ZrString(QStringLiteral("h\u00e4llo")));
    ZrString text;
    edit->getText(text);
    EXPECT_EQ(text, QStringLiteral("h\u00e4llo"));
    edit->setParentWindow(m_handle);
    edit->resize(150, 24);
    edit->show();
    EXPECT_EQ(edit->isVisible(), 1);
    // The cast is unchecked and relies on the create function returning a ZrWinLineEditImpl.
    auto *lineEdit = qobject_cast<QLineEdit *>(static_cast<ZrWinLineEditImpl *>(edit)->widget());
    ASSERT_NE(lineEdit, nullptr);
    EXPECT_EQ(lineEdit->window(), &m_host);
    // The size set through the interface lands on the carrier, which is the line edit's parent.
    EXPECT_EQ(lineEdit->parentWidget()->size(), QSize(150, 24));
    grab(m_host, "Win32LineEditEmbedded");
    QPointer<QLineEdit> gone = lineEdit;
    ZrWinLineEditDelete(edit);
    EXPECT_TRUE(gone.isNull());
    // Deleting null must be accepted.
    ZrWinLineEditDelete(nullptr);
}
