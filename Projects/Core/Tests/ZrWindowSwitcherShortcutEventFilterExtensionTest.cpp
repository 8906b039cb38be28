/*
 * Drives the window switcher's key filter through key events, its slots, its exported functions
 * and Windows key messages, and checks what it emits, logs, consumes and remembers. The fixture
 * creates an application, gets the filter from Instance, and records signals as words in m_signals
 * and debug output in m_messages. Tests call setActive first, which brings the filter into the
 * wanted state and empties both records, so that later comparisons see only the step under test.
 * The last two tests cover calls made without an application object; they need a process of their
 * own, so one starts this program again to run the other.
 */
#include "ZrWindowSwitcherShortcutEventFilterExtension.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProcess>
#include <QTest>
#include <QWidget>

#include <functional>

namespace {

// A Qt message handler is a plain function without a context argument, so it finds the running
// fixture's list through this pointer. It is null outside a test.
QStringList *s_switcherMessages = nullptr;

// Keeps debug messages only. Other types are dropped while this handler is installed, so a warning
// raised during a test is neither recorded nor printed.
void captureDebug(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtDebugMsg && s_switcherMessages)
        s_switcherMessages->append(message);
}

// Tells whether a key event got past the application's event filter: a consumed event never
// reaches event(), so the count stays 0.
class KeyRecordingWidget : public QWidget
{
public:
    int keysReceived = 0;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
            ++keysReceived;
        return QWidget::event(event);
    }
};

// The filter is a child of m_application and dies with it, which also ends the connections made in
// SetUp. Each test therefore asks Instance again for the filter of its own application.
class ZrWindowSwitcherFilterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_switcherMessages = &m_messages;
        m_previousHandler = qInstallMessageHandler(captureDebug);
        m_filter = ZrWindowSwitcherShortcutEventFilterExtension::Instance(Qt::Key_Tab);
        using F = ZrWindowSwitcherShortcutEventFilterExtension;
        // This signal carries a direction, so it gets its own lambda; the signals without
        // arguments share the table below.
        QObject::connect(
            m_filter, &F::windowSwitcherActivated, [this](ZrWindowSwitcher::Direction d) {
                m_signals << (d == ZrWindowSwitcher::Direction::forward ? "activated(forward)"
                                                                        : "activated(backward)");
            });
        const std::pair<void (F::*)(), const char *> plain[] = {
            {&F::selectNextWindow, "next"},
            {&F::selectPreviousWindow, "previous"},
            {&F::keyLeftPressed, "left"},
            {&F::keyRightPressed, "right"},
            {&F::keyUpPressed, "up"},
            {&F::keyDownPressed, "down"},
            {&F::windowSwitcherReleased, "released"},
            {&F::windowSwitcherCanceled, "canceled"},
        };
        for (const auto &signal : plain) {
            // The lambda keeps its own copy of the name, because it runs long after this loop
            // variable is gone.
            const QString name = QString::fromLatin1(signal.second);
            QObject::connect(m_filter, signal.first, [this, name] { m_signals << name; });
        }
    }
    // The handler has to go before the members do: m_messages is declared after m_application and
    // so is destroyed first, and a message logged while the application shuts down would be
    // appended to a dead list.
    void TearDown() override
    {
        qInstallMessageHandler(m_previousHandler);
        s_switcherMessages = nullptr;
    }

    // Changes state through the filter's own slots, and only when the state differs:
    // triggerSelectNextWindow on an active switcher would select another window instead of
    // activating it. Both records are cleared last, so the signals and messages of the change
    // itself are not seen by the test.
    void setActive(bool active)
    {
        if (active != m_filter->isSwitcherStateActive()) {
            if (active)
                m_filter->triggerSelectNextWindow();
            else
                m_filter->deactivateWindowSwitcher();
        }
        m_signals.clear();
        m_messages.clear();
    }

    int m_argc = 1;
    char m_name[5] = "test";
    char *m_argv[2] = {m_name, nullptr};
    // Must stay below m_argc and m_argv, which QApplication goes on using until it is destroyed.
    QApplication m_application{m_argc, m_argv};
    ZrWindowSwitcherShortcutEventFilterExtension *m_filter = nullptr;
    QStringList m_signals;
    QStringList m_messages;
    QtMessageHandler m_previousHandler = nullptr;
};

} // namespace

// Runs one table of presses and one of releases, each row naming the state before, the key event
// and the three results. Control decides much of it: while active, A with Control is swallowed
// without a signal, but A without it cancels the switcher and goes on to the widget.
TEST_F(ZrWindowSwitcherFilterTest, KeyStrokesFollowBothDecisionTables)
{
    const auto ctrl = Qt::ControlModifier;
    const auto ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    const auto none = Qt::NoModifier;
    struct Case
    {
        bool active;
        QTest::KeyAction action;
        Qt::Key key;
        // The modifiers the event itself carries. The row for releasing Control has none, as the
        // key is no longer held by then.
        Qt::KeyboardModifiers modifiers;
        QStringList signalsEmitted;
        // True when the filter kept the event from the widget. This is separate from emitting a
        // signal: the release of Control emits "released" and is still passed on.
        bool consumed;
        bool activeAfter;
    };
    const Case cases[] = {
        // presses
        {false, QTest::Press, Qt::Key_Tab, ctrl, {"activated(forward)"}, true, true},
        {true, QTest::Press, Qt::Key_Tab, ctrl, {"next"}, true, true},
        {false, QTest::Press, Qt::Key_Tab, ctrlShift, {"activated(backward)"}, true, true},
        {true, QTest::Press, Qt::Key_Tab, ctrlShift, {"previous"}, true, true},
        {false, QTest::Press, Qt::Key_Backtab, ctrlShift, {"activated(backward)"}, true, true},
        {true, QTest::Press, Qt::Key_Backtab, ctrlShift, {"previous"}, true, true},
        {false, QTest::Press, Qt::Key_Tab, ctrl | Qt::AltModifier, {}, false, false},
        {false, QTest::Press, Qt::Key_Tab, none, {}, false, false},
        {false, QTest::Press, Qt::Key_Escape, ctrl, {}, false, false},
        {true, QTest::Press, Qt::Key_Escape, ctrl, {"canceled"}, true, false},
        {true, QTest::Press, Qt::Key_Return, ctrl, {"released"}, true, false},
        {true, QTest::Press, Qt::Key_Enter, ctrl, {"released"}, true, false},
        {true, QTest::Press, Qt::Key_Left, ctrl, {"left"}, true, true},
        {true, QTest::Press, Qt::Key_Up, ctrl, {"up"}, true, true},
        {true, QTest::Press, Qt::Key_Right, ctrl, {"right"}, true, true},
        {true, QTest::Press, Qt::Key_Down, ctrl, {"down"}, true, true},
        {true, QTest::Press, Qt::Key_A, ctrl, {}, true, true},
        {true, QTest::Press, Qt::Key_A, none, {"canceled"}, false, false},
        {true, QTest::Press, Qt::Key_Tab, Qt::AltModifier, {"canceled"}, false, false},
        // releases
        {false, QTest::Release, Qt::Key_Control, none, {}, false, false},
        {true, QTest::Release, Qt::Key_Escape, ctrl, {}, true, true},
        {true, QTest::Release, Qt::Key_Return, ctrl, {}, true, true},
        {true, QTest::Release, Qt::Key_Enter, none, {}, true, true},
        {true, QTest::Release, Qt::Key_Left, ctrl, {}, true, true},
        {true, QTest::Release, Qt::Key_Up, ctrl, {}, true, true},
        {true, QTest::Release, Qt::Key_Right, ctrl, {}, true, true},
        {true, QTest::Release, Qt::Key_Down, ctrl, {}, true, true},
        {true, QTest::Release, Qt::Key_Shift, ctrl, {}, false, true},
        {true, QTest::Release, Qt::Key_Control, none, {"released"}, false, false},
        {true, QTest::Release, Qt::Key_Tab, ctrl, {}, true, true},
        {true, QTest::Release, Qt::Key_A, none, {"canceled"}, false, false},
        {true, QTest::Release, Qt::Key_A, ctrl, {}, false, true},
    };
    KeyRecordingWidget receiver;
    for (const Case &c : cases) {
        // std::hex stays in force for the rest of the stream, so the modifiers are printed in
        // hexadecimal as well.
        SCOPED_TRACE(::testing::Message()
                     << (c.active ? "active " : "inactive ")
                     << (c.action == QTest::Press ? "press " : "release ") << std::hex << c.key
                     << " modifiers " << int(c.modifiers));
        setActive(c.active);
        // The receiver is shared by all rows, so its count starts again for each one.
        receiver.keysReceived = 0;
        // A plain key event: QTest would press the modifier keys first, as keys of their own.
        QKeyEvent event(c.action == QTest::Press ? QEvent::KeyPress : QEvent::KeyRelease, c.key,
                        c.modifiers);
        QApplication::sendEvent(&receiver, &event);
        EXPECT_EQ(m_signals, c.signalsEmitted);
        EXPECT_EQ(receiver.keysReceived == 0, c.consumed);
        EXPECT_EQ(m_filter->isSwitcherStateActive(), c.activeAfter);
        // Asked last, after the state was checked, so this extra call cannot disturb the row's
        // results. A ShortcutOverride is refused for every key in the table, whatever the state.
        EXPECT_EQ(m_filter->processKeyEvent(QEvent::ShortcutOverride, c.key, c.modifiers), false);
    }
}

// Compares the log text exactly, for each of the five slots in both states. Releasing or
// cancelling an inactive switcher only logs a warning, whereas deactivateWindowSwitcher logs the
// same line whether or not it was active.
TEST_F(ZrWindowSwitcherFilterTest, SlotsWriteTheirMessagesWordForWord)
{
    struct Case
    {
        bool active;
        // Holds a pointer to a member function; the call passes the filter as its first argument,
        // which becomes the object.
        std::function<void(ZrWindowSwitcherShortcutEventFilterExtension *)> slot;
        const char *message;
        bool activeAfter;
    };
    using F = ZrWindowSwitcherShortcutEventFilterExtension;
    const Case cases[] = {
        {false, &F::triggerSelectNextWindow,
         "Control-Tab pressed: Switch to second entry in window stack. Go to state WindowSwitcher.",
         true},
        {true, &F::triggerSelectNextWindow,
         "  WindowSwitcher: Control-Tab pressed: Switch to next (down) in window stack.", true},
        {false, &F::triggerSelectPreviousWindow,
         "Control-Shift-Tab pressed: Switch to bottom in window stack. Go to state WindowSwitcher.",
         true},
        {true, &F::triggerSelectPreviousWindow,
         "  WindowSwitcher: Control-Shift-Tab pressed: Switch to previous (up) in window stack.",
         true},
        {false, &F::triggerReleaseWindowSwitcher,
         "WindowSwitcher: triggerReleaseWindowSwitcher(): warning: SwitcherState is already "
         "inactive! do nothing.",
         false},
        {true, &F::triggerReleaseWindowSwitcher,
         "  WindowSwitcher: Control key released or Control-Return/Enter pressed: Leave state "
         "WindowSwitcher.",
         false},
        {false, &F::triggerCancelWindowSwitcher,
         "WindowSwitcher: triggerCancelWindowSwitcher(): warning: SwitcherState is already "
         "inactive! do nothing.",
         false},
        {true, &F::triggerCancelWindowSwitcher,
         "  WindowSwitcher: Control-Escape pressed: Cancel state WindowSwitcher.", false},
        {false, &F::deactivateWindowSwitcher,
         "  WindowSwitcher: deactivateWindowSwitcher(). Leave state WindowSwitcher.", false},
        {true, &F::deactivateWindowSwitcher,
         "  WindowSwitcher: deactivateWindowSwitcher(). Leave state WindowSwitcher.", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        setActive(c.active);
        c.slot(m_filter);
        // Comparing whole lists also demands that the slot logged exactly one message.
        EXPECT_EQ(m_messages, QStringList({QString::fromLatin1(c.message)}));
        EXPECT_EQ(m_filter->isSwitcherStateActive(), c.activeAfter);
    }
    // The arrow slots do not look at the state: each emits its signal while the switcher is
    // inactive, logs nothing and does not activate it. The exported functions must reach the same
    // filter object, because only its signals are recorded.
    setActive(false);
    m_filter->triggerKeyUpOnWindowSwitcher();
    WindowSwitcherTriggerKeyDownOnWindowSwitcher();
    WindowSwitcherTriggerKeyLeftOnWindowSwitcher();
    WindowSwitcherTriggerKeyRightOnWindowSwitcher();
    EXPECT_EQ(m_signals, QStringList({"up", "down", "left", "right"}));
    EXPECT_TRUE(m_messages.isEmpty());
    EXPECT_FALSE(m_filter->isSwitcherStateActive());
}

// The key given to the first Instance call stays in force. A later call with F6 returns the same
// object, and Control+F6 then passes through to the widget like an ordinary key.
TEST_F(ZrWindowSwitcherFilterTest, TheFirstInstanceKeepsItsKeyAndSitsOnTheApplication)
{
    EXPECT_EQ(ZrWindowSwitcherShortcutEventFilterExtension::Instance(Qt::Key_F6), m_filter);
    EXPECT_EQ(m_filter->parent(), &m_application);
    setActive(false);
    KeyRecordingWidget receiver;
    QKeyEvent event(QEvent::KeyPress, Qt::Key_F6, Qt::ControlModifier);
    QApplication::sendEvent(&receiver, &event);
    EXPECT_TRUE(m_signals.isEmpty());
    EXPECT_EQ(receiver.keysReceived, 1);
}

// Covers two ways of losing focus. The first event goes to an unrelated widget and is seen because
// the filter sits on the application; the second goes to the application object itself.
TEST_F(ZrWindowSwitcherFilterTest, LosingTheApplicationFocusCancelsAnActiveSwitcher)
{
    setActive(true);
    QWidget receiver;
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(&receiver, &deactivate);
    EXPECT_EQ(m_signals, QStringList({"canceled"}));
    EXPECT_FALSE(m_filter->isSwitcherStateActive());
    // Needed because the first event left the switcher inactive; it also empties m_signals, so the
    // next comparison again expects a single "canceled".
    setActive(true);
    QEvent applicationDeactivate(QEvent::ApplicationDeactivate);
    QCoreApplication::sendEvent(&m_application, &applicationDeactivate);
    EXPECT_EQ(m_signals, QStringList({"canceled"}));
}

TEST_F(ZrWindowSwitcherFilterTest, TheHostsWindowsKeyMessagesAreTranslated)
{
    constexpr UINT down = 256;
    constexpr UINT up = 257;
    struct Case
    {
        UINT message;
        WPARAM virtualKey;
        // The function's return value. It does not tell whether the state changed: the row for key
        // 17 up leaves the active state and still answers false.
        bool answer;
        bool activeAfter;
        QStringList signalsEmitted;
    };
    // The switcher is active and no modifier is held; every case starts from there.
    const Case cases[] = {
        {down, 27, false, false, {"canceled"}},
        {down, 9, false, false, {"canceled"}},
        {up, 9, true, true, {}},
        {up, 13, true, true, {}},
        {up, 27, true, true, {}},
        {up, 37, true, true, {}},
        {up, 38, true, true, {}},
        {up, 39, true, true, {}},
        {up, 40, true, true, {}},
        {up, 16, false, true, {}},
        {up, 17, false, false, {"released"}},
        {up, 65, false, true, {}},
        {down, 65, false, true, {}},
        {0x0104, 9, false, true, {}},
        {0x0102, 13, false, true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "message " << c.message << " key " << c.virtualKey);
        // Several rows end inactive, so the starting state is set again for each.
        setActive(true);
        EXPECT_EQ(WindowSwitcherProcessWindowsKeyEvent(nullptr, c.message, c.virtualKey), c.answer);
        EXPECT_EQ(IsWindowSwitcherInActiveState(), c.activeAfter);
        EXPECT_EQ(m_signals, c.signalsEmitted);
    }
    // Walks the exported functions through one whole session. The first Tab activates, the next
    // two calls select, and the release leaves the state, so the final cancel finds the switcher
    // inactive and adds no signal.
    setActive(false);
    EXPECT_TRUE(WindowSwitcherProcessKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier));
    WindowSwitcherTriggerSelectNextWindow();
    WindowSwitcherTriggerSelectPreviousWindow();
    WindowSwitcherTriggerReleaseWindowSwitcher();
    WindowSwitcherTriggerCancelWindowSwitcher();
    EXPECT_EQ(m_signals, QStringList({"activated(forward)", "next", "previous", "released"}));
}

namespace {

// Set for this program run again to call the exported functions before any application object.
constexpr char kWithoutApplication[] = "ZR_TEST_SWITCHER_WITHOUT_APPLICATION";

} // namespace

TEST(ZrWindowSwitcherWithoutApplicationChild, ExportedFunctionsAnswerFalse)
{
    // In a normal run of all tests this one skips itself; it does its work only in the process
    // where the variable is set.
    if (qEnvironmentVariableIsEmpty(kWithoutApplication))
        GTEST_SKIP() << "the child of ZrWindowSwitcherWithoutApplication";
    // Everything below depends on this, so the test stops here if an application exists.
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    EXPECT_EQ(ZrWindowSwitcherShortcutEventFilterExtension::Instance(Qt::Key_Tab), nullptr);
    EXPECT_FALSE(IsWindowSwitcherInActiveState());
    EXPECT_FALSE(WindowSwitcherProcessKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier));
    EXPECT_FALSE(WindowSwitcherProcessWindowsKeyEvent(nullptr, 256, 9));
    // These return nothing, so the test only shows that each call comes back without an
    // application. The last check makes sure that none of them switched the state on.
    WindowSwitcherTriggerSelectNextWindow();
    WindowSwitcherTriggerSelectPreviousWindow();
    WindowSwitcherTriggerReleaseWindowSwitcher();
    WindowSwitcherTriggerCancelWindowSwitcher();
    WindowSwitcherTriggerKeyUpOnWindowSwitcher();
    WindowSwitcherTriggerKeyDownOnWindowSwitcher();
    WindowSwitcherTriggerKeyLeftOnWindowSwitcher();
    WindowSwitcherTriggerKeyRightOnWindowSwitcher();
    EXPECT_FALSE(IsWindowSwitcherInActiveState());
}

// Starts this same program with a filter that selects only the child test, then judges it by exit
// status, exit code and output. A crash in an exported function ends the child and shows up here
// as a failed check, not as the end of the whole test run.
TEST(ZrWindowSwitcherWithoutApplication, TheChildCallsEveryExportedFunctionAndPasses)
{
    QProcess child;
    // Starts from the current environment, so that the child still finds its libraries and
    // settings, and adds one variable.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kWithoutApplication), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    // Puts standard error into the same stream, so the failure texts below show all that the child
    // wrote.
    child.setProcessChannelMode(QProcess::MergedChannels);
    // On Linux this link points to the running executable, so the test needs no path or program
    // name from outside.
    child.start(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
                {QStringLiteral("--gtest_filter=ZrWindowSwitcherWithoutApplicationChild.*")});
    // The limit is in milliseconds, so a hanging child fails the test after two minutes.
    ASSERT_TRUE(child.waitForFinished(120000)) << "the child did not finish";
    const QByteArray said = child.readAll();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << said.constData();
    EXPECT_EQ(child.exitCode(), 0) << said.constData();
    // The exit code alone is not enough: a skipped test, or a filter that matches nothing, also
    // ends with 0. This line appears only if one test really ran and passed.
    EXPECT_TRUE(said.contains("[  PASSED  ] 1 test.")) << said.constData();
}
