/*
 * Uses the plain create and delete entries and their interfaces as a host would, while looking at
 * the Qt widgets behind them. A control is created without a window, can take text and callbacks
 * at once, and gets a container when setNativeParent receives a window handle; the tests then find
 * its widget below m_host. Callbacks write into a KeyRecord or into static variables, which are
 * reset before they are checked. Further tests cover the waiting window and the objects that bring
 * a window back onto the screen.
 */
#include "ZrControlsTestSupport.h"
#include "ZrEditInterface.h"
#include "ZrHostEntryPoints.h"
#include "ZrHtmlLabelInterface.h"
#include "ZrLabel.h"
#include "ZrLineEdit.h"
#include "ZrProcessWindows.h"
#include "ZrQtTestWaits.h"
#include "ZrWaitingWin.h"
#include "ZrWinWidget.h"
#include "ZrWindowPositionForwarder.h"

#include <QPointer>
#include <QScreen>
#include <QTest>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace {

// A test window standing in for the host's window; the controls are embedded by its handle.
class ZrHostEntryPointsTest : public ZrWidgetTest
{
protected:
    // Returns void because the ASSERT macros need that. The handle is taken once the window is
    // exposed, so it belongs to a window that is really on the screen.
    void showHost()
    {
        m_host.resize(320, 120);
        m_host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_host));
        m_handle = GetHWNDForWidget(&m_host);
        ASSERT_NE(m_handle, nullptr);
    }

    // The container of an embedded control: the parent of its content.
    template <class Control>
    ZrWinWidget *containerOf(Control *control)
    {
        // Climbs two levels, from control to content to container, and answers null if either is
        // absent or the top one is of another class.
        QWidget *content = control ? control->parentWidget() : nullptr;
        return content ? qobject_cast<ZrWinWidget *>(content->parentWidget()) : nullptr;
    }

    // The interface must go back through the library's own delete entry, so the smart pointer
    // calls that instead of delete.
    struct EditDeleter
    {
        void operator()(ZrEditInterface *edit) const { ZrEditInterfaceDelete(edit); }
    };
    using Edit = std::unique_ptr<ZrEditInterface, EditDeleter>;

    // As a member it outlives the edits held in the test bodies, so the controls are released
    // before their host window.
    QWidget m_host;
    HWND m_handle = nullptr;
};

// Key-down callback that records its arguments and sets the key to the wanted value.
struct KeyRecord
{
    // Negative leaves the key alone; 0 cannot mean that, as zeroing the key is one of the cases
    // tested.
    int replacement = -1;
    int calls = 0;
    ZrWinBaseInterface *sender = nullptr;
    int key = 0;
    int modifiers = 0;
};

void recordKey(ZrWinBaseInterface *sender, void *userData, int *key, int modifiers)
{
    auto *record = static_cast<KeyRecord *>(userData);
    ++record->calls;
    record->sender = sender;
    // Read before the replacement below, so the record keeps the key that arrived.
    record->key = *key;
    record->modifiers = modifiers;
    if (record->replacement >= 0)
        *key = record->replacement;
}

// Counts the key presses that reach a widget (ignored ones travel on to the parents).
class KeyCounter : public QObject
{
public:
    int presses = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            ++presses;
        // Counts without consuming, so the event goes on as if no filter were there.
        return false;
    }
};

// The click callback receives nothing but self, so its results have to go into static variables.
void *s_clickedSelf = nullptr;
int s_clicks = 0;

void recordClick(void *self)
{
    s_clickedSelf = self;
    ++s_clicks;
}

// Hidden top-level widgets are listed too, so a count of 0 means that the waiting window no longer
// exists, not just that it is hidden.
int waitingWindows()
{
    int count = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        count += dynamic_cast<ZrWaitingWin *>(widget) ? 1 : 0;
    return count;
}

} // namespace

TEST_F(ZrHostEntryPointsTest, GettersAnswerTheByteSizeAndCutToTheBuffer)
{
    Edit edit(ZrEditInterfaceCreate());
    ASSERT_NE(edit, nullptr);
    edit->setText("abc");
    // Three bytes and the terminator. With a null buffer the given size plays no part, as the next
    // call with 100 shows.
    EXPECT_EQ(edit->text(nullptr, 0), 4);
    EXPECT_EQ(edit->text(nullptr, 100), 4);
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    // Room for one byte and the terminator. A copy answers 0 even when the text is cut, and the
    // untouched 'x' at index 2 proves that nothing is written past the given size.
    EXPECT_EQ(edit->text(buffer, 2), 0);
    EXPECT_STREQ(buffer, "a");
    EXPECT_EQ(buffer[2], 'x');
    // A negative size is taken as a question for the size, even though a buffer is given.
    EXPECT_EQ(edit->text(buffer, -1), 4);

    // What the host sets reads back byte for byte, in every getter of both controls.
    const char *const umlaut = "\xC3\xA4 \xE2\x82\xAC";
    std::unique_ptr<ZrHtmlLabelInterface, void (*)(ZrHtmlLabelInterface *)> label(ZrHtmlLabelInterfaceCreate(),
                                                                                  &ZrHtmlLabelInterfaceDelete);
    ASSERT_NE(label, nullptr);
    // The two lambdas give four differently named getter and setter pairs one shape, so that the
    // loop can hold them all to the same contract.
    struct Case
    {
        const char *name;
        std::function<void(const char *)> set;
        std::function<int(char *, int)> get;
    } cases[] = {
        {"edit text", [&](const char *t) { edit->setText(t); }, [&](char *b, int s) { return edit->text(b, s); }},
        {"edit style sheet", [&](const char *t) { edit->setStyleSheet(t); },
         [&](char *b, int s) { return edit->styleSheet(b, s); }},
        {"label html", [&](const char *t) { label->setHtml(t); }, [&](char *b, int s) { return label->html(b, s); }},
        {"label style sheet", [&](const char *t) { label->setStyleSheet(t); },
         [&](char *b, int s) { return label->styleSheet(b, s); }},
    };
    for (const Case &c : cases) {
        c.set(umlaut);
        // The text has 2 + 1 + 3 = 6 bytes, so the answer is 7: bytes count, not the three
        // characters.
        const int size = c.get(nullptr, 0);
        EXPECT_EQ(size, int(std::strlen(umlaut)) + 1) << c.name;
        // Sized to include the terminator that the getter writes.
        std::string read(size_t(size), '\0');
        EXPECT_EQ(c.get(&read[0], size), 0) << c.name;
        EXPECT_STREQ(read.c_str(), umlaut) << c.name;
        // Null sets an empty text, whose size is 1 for the terminator alone.
        c.set(nullptr);
        EXPECT_EQ(c.get(nullptr, 0), 1) << c.name;
    }

    edit->setText("hello");
    // The limit also cuts text that is already there: "hello" becomes "hel", size 4.
    edit->setMaxLength(3);
    EXPECT_EQ(edit->maxLength(), 3);
    EXPECT_EQ(edit->text(nullptr, 0), 4);
    edit->setInputMask("99");
    // Only a lower bound, as Qt may return the mask with its blank character appended.
    EXPECT_GT(edit->inputMask(nullptr, 0), 2);
}

TEST_F(ZrHostEntryPointsTest, ContainerOperationsWaitForTheNativeParent)
{
    Edit edit(ZrEditInterfaceCreate());
    // Before there is a container these calls do nothing, and what they ask for is not reported
    // back: both states read 0 although 1 was set.
    edit->resize(100, 20);
    edit->paint();
    edit->setIsCtrlVisible(1);
    edit->setUpdatesEnabled(1);
    EXPECT_EQ(edit->isCtrlVisible(), 0);
    EXPECT_EQ(edit->updatesEnabled(), 0);
    int width = -1;
    // The hint comes from the content, so it is available without a container. Either result
    // pointer may be null.
    edit->minimumSizeHint(&width, nullptr);
    EXPECT_GT(width, 0);
}

TEST_F(ZrHostEntryPointsTest, EmbeddedInTheHostWindowAndNeverSmallerThanItsContent)
{
    for (const double factor : {1.0, 2.0}) {
        if (factor == 2.0)
            useDoubleDpi();
        showHost();
        Edit edit(ZrEditInterfaceCreate());
        edit->setText("Embedded");
        edit->setNativeParent(m_handle, m_handle, 200, 30);
        // No line edit of the previous pass can turn up here: that pass moved its own out to a
        // top-level window and then released it.
        auto *lineEdit = m_host.findChild<ZrLineEdit *>();
        ZrWinWidget *container = containerOf(lineEdit);
        ASSERT_NE(container, nullptr) << factor;
        EXPECT_EQ(container->parentWidget(), &m_host);
        EXPECT_EQ(container->pos(), QPoint(0, 0));
        EXPECT_EQ(container->size(), QSize(200, 30));
        EXPECT_EQ(edit->isCtrlVisible(), 1);
        EXPECT_TRUE(lineEdit->isVisible());
        EXPECT_EQ(edit->updatesEnabled(), 1);
        grab(m_host, factor == 1.0 ? "HostEditEmbedded" : "HostEditEmbedded@2x");

        int width = 0;
        int height = 0;
        edit->minimumSizeHint(&width, &height);
        // Too small a size is raised to the minimum size hint, so the container ends at width by
        // height and not at 1 by 1.
        edit->resize(1, 1);
        EXPECT_EQ(container->size(), QSize(width, height)) << factor;
        edit->setIsCtrlVisible(0);
        EXPECT_EQ(edit->isCtrlVisible(), 0);
        edit->setUpdatesEnabled(0);
        EXPECT_EQ(edit->updatesEnabled(), 0);

        // A second call wraps the windows anew; the first container is gone.
        QPointer<ZrWinWidget> first = container;
        // With a null parent the new container is a top-level window. The line edit itself
        // survives the move, and the control is visible again although it was hidden before.
        edit->setNativeParent(nullptr, nullptr, 50, 20);
        EXPECT_TRUE(first.isNull());
        ZrWinWidget *topLevel = containerOf(lineEdit);
        ASSERT_NE(topLevel, nullptr);
        EXPECT_TRUE(topLevel->isWindow());
        EXPECT_EQ(edit->isCtrlVisible(), 1);
    }
}

TEST_F(ZrHostEntryPointsTest, HostWindowDeletedFirstLeavesTheControlWhole)
{
    // A host of its own instead of m_host, since it has to be deleted while the edit still lives.
    auto host = std::make_unique<QWidget>();
    host->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    Edit edit(ZrEditInterfaceCreate());
    edit->setNativeParent(GetHWNDForWidget(host.get()), GetHWNDForWidget(host.get()), 100, 25);
    ASSERT_EQ(edit->isCtrlVisible(), 1);
    // Deleting the host takes the embedded container with it. The interface must notice that and
    // answer as it does before embedding, while still keeping its text.
    host.reset();
    EXPECT_EQ(edit->isCtrlVisible(), 0);
    edit->resize(10, 10);
    edit->setText("still here");
    // Ten characters and the terminator.
    EXPECT_EQ(edit->text(nullptr, 0), 11);
}

TEST_F(ZrHostEntryPointsTest, KeyCallbackSeesEveryKeyAndAZeroedKeyStaysIgnored)
{
    showHost();
    Edit edit(ZrEditInterfaceCreate());
    KeyRecord record;
    // Registered before embedding, and the callback has to remain in force once the control is in
    // its container.
    edit->setOnKeyDown(&recordKey, &record);
    EXPECT_EQ(edit->onKeyDown(), &recordKey);
    edit->setNativeParent(m_handle, m_handle, 200, 30);
    auto *lineEdit = m_host.findChild<ZrLineEdit *>();
    ASSERT_NE(lineEdit, nullptr);
    KeyCounter parent;
    // A key press that the line edit ignores travels on to its parent, so presses counted there
    // show whether it was accepted.
    lineEdit->parentWidget()->installEventFilter(&parent);

    struct Case
    {
        const char *name;
        int replacement;
        int parentPresses;
    } cases[] = {
        {"left unchanged", -1, 0},
        {"set to another key", Qt::Key_B, 0},
        {"set to 0", 0, 1},
    };
    for (const Case &c : cases) {
        // Assigned in place, because the edit holds the address of this record as its user data.
        record = KeyRecord();
        record.replacement = c.replacement;
        parent.presses = 0;
        lineEdit->clear();
        // Sends a press and a release; the single recorded call shows that the release does not
        // reach the callback.
        QTest::keyClick(lineEdit, Qt::Key_A);
        EXPECT_EQ(record.calls, 1) << c.name;
        EXPECT_EQ(record.sender, edit.get()) << c.name;
        EXPECT_EQ(record.key, int(Qt::Key_A)) << c.name;
        // Only a key set to 0 lets the press travel on. Replacing A with B changes neither this
        // count nor the typed text, which stays "a".
        EXPECT_EQ(parent.presses, c.parentPresses) << c.name;
        // The edit processes the key as usual.
        EXPECT_EQ(lineEdit->text(), QStringLiteral("a")) << c.name;
    }

    // The modifiers reach the host as an int; the event's final state is what the host asked.
    for (const int replacement : {0, -1}) {
        record = KeyRecord();
        record.replacement = replacement;
        // Built by hand and sent directly, so that the test can combine two modifiers and read the
        // accepted flag afterwards.
        QKeyEvent event(QEvent::KeyPress, Qt::Key_C, Qt::ShiftModifier | Qt::KeypadModifier, QStringLiteral("C"));
        QApplication::sendEvent(lineEdit, &event);
        EXPECT_EQ(record.modifiers, int(Qt::ShiftModifier | Qt::KeypadModifier));
        // A zeroed key leaves the event ignored; an untouched one leaves it accepted.
        EXPECT_EQ(event.isAccepted(), replacement != 0) << replacement;
    }
}

TEST_F(ZrHostEntryPointsTest, LabelClickReachesTheClickCallbackWithSelf)
{
    showHost();
    std::unique_ptr<ZrHtmlLabelInterface, void (*)(ZrHtmlLabelInterface *)> label(ZrHtmlLabelInterfaceCreate(),
                                                                                  &ZrHtmlLabelInterfaceDelete);
    // Only the address matters, as the mark that the callback gets back.
    int self = 0;
    label->setSelf(&self);
    label->setDelphiClickedCallback(&recordClick);
    label->setHtml("<b>Bold</b> and <i>italic</i>");
    label->setNativeParent(m_handle, m_handle, 200, 40);
    auto *zrLabel = m_host.findChild<ZrLabel *>();
    ASSERT_NE(zrLabel, nullptr);
    EXPECT_EQ(zrLabel->textFormat(), Qt::RichText);
    // The content behind the label paints its own background in the Base colour, so the host
    // window does not show through.
    EXPECT_TRUE(zrLabel->parentWidget()->autoFillBackground());
    EXPECT_EQ(zrLabel->parentWidget()->backgroundRole(), QPalette::Base);
    grab(m_host, "HostHtmlLabelEmbedded");
    // The variables are shared by the whole file, so they are cleared right before the click that
    // is counted.
    s_clicks = 0;
    s_clickedSelf = nullptr;
    QTest::mouseClick(zrLabel, Qt::LeftButton);
    EXPECT_EQ(s_clicks, 1);
    EXPECT_EQ(s_clickedSelf, &self);
    // Without a callback a click does nothing.
    label->setDelphiClickedCallback(nullptr);
    QTest::mouseClick(zrLabel, Qt::LeftButton);
    EXPECT_EQ(s_clicks, 1);
}

TEST_F(ZrHostEntryPointsTest, OneWaitingWindowWhateverTheNumberOfStarts)
{
    // Stopping without a start is allowed and gives the test a known count of 0.
    ZrStopBackgroundAnimation();
    EXPECT_EQ(waitingWindows(), 0);
    ZrStartBackgroundAnimation();
    EXPECT_EQ(waitingWindows(), 1);
    ZrStartBackgroundAnimation();
    EXPECT_EQ(waitingWindows(), 1);
    // One stop ends it after two starts, so starts are not counted against stops.
    ZrStopBackgroundAnimation();
    EXPECT_EQ(waitingWindows(), 0);
    ZrStopBackgroundAnimation();
    EXPECT_EQ(waitingWindows(), 0);
}

TEST_F(ZrHostEntryPointsTest, DeleteFunctionsIgnoreNull)
{
    // Called directly, because a unique_ptr never hands a null pointer to its deleter.
    ZrEditInterfaceDelete(nullptr);
    ZrHtmlLabelInterfaceDelete(nullptr);
}

TEST_F(ZrHostEntryPointsTest, WindowPositionObjectsMoveAHostWindowBackOntoTheScreen)
{
    EXPECT_NE(ZrWindowPositionForwarder::desc(), nullptr);
    ZrIWindowPosition *first = ZrWindowPositionForwarder::createObject();
    ZrIWindowPosition *second = ZrWindowPositionForwarder::createObject();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    // The objects release themselves, so neither delete nor a separate entry is used on them.
    first->deleteObject();
    second->deleteObject();

    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    // Starts mostly off the screen. On a work area of 1920 by 1080 at the origin, right() is 1919,
    // so the window begins at x = 1899 and reaches to 2018.
    window.setGeometry(work.right() - 20, work.bottom() - 20, 120, 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ZrIWindowPosition *position = ZrWindowPositionCreate();
    ASSERT_NE(position, nullptr);
    position->ensureVisibleWindow(GetHWNDForWidget(&window));
    // The window system may carry out a move later, so the position is polled for up to five
    // seconds. The frame has to fit as well, not just the client area.
    QTRY_VERIFY_WITH_TIMEOUT(work.contains(window.frameGeometry()), 5000);
    // The window is moved, not shrunk to fit.
    EXPECT_EQ(window.size(), QSize(120, 80));
    // Null and handles of no window are left alone.
    position->ensureVisibleWindow(nullptr);
    // The shift binds tighter than the or, so the upper half is 0xFFFFFFF0 and the lower half is
    // 7; this needs a 64-bit quintptr.
    position->ensureVisibleWindow(reinterpret_cast<HWND>(quintptr(0xFFFFFFF0) << 32 | 7));
    position->deleteObject();
}
