/*
 * Drives the core library through the C host functions and checks the effect from the Qt side, by
 * handles, signal counts, list rows and widget states. The fixture opens the library before each
 * test and empties the global handle list afterwards, while its application object still lives.
 * Handles made through the host are looked up again through ZrWindowManager, so both sides have to
 * work on the same loaded copy of the library. A 0 from a host call whose function returns nothing
 * only proves that the name was found, so the effects are checked separately.
 */
#include "ZrForeignHostWindows.h"
#include "ZrForeignHost.h"
#include "ZrGlobalDelpiWindowHandle.h"
#include "ZrProcessWindows.h"
#include "ZrShowInWindowListExtension.h"
#include "ZrWindowManager.h"
#include "ZrWindowManagerWindowListSortFilterModel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <array>
#include <vector>

namespace {

// The application runs while a C host calls the core library's bare names.
class ZrForeignHostWindowsTest : public ::testing::Test
{
protected:
    // The host never closes the library, and opening a loaded one again gives the same copy. Its
    // static state therefore carries over between tests in one process, which is why TearDown has
    // to clear up.
    void SetUp() override { ASSERT_EQ(zrHostOpen(ZR_CORE_LIBRARY), 0) << zrHostError(); }

    void TearDown() override
    {
        // The ids are copied first, because removing a handle changes the list that would
        // otherwise be walked.
        std::vector<unsigned int> ids;
        for (const auto &handle : ZrGlobalWindowHandle::GetAllHandles())
            ids.push_back(handle->handleId());
        for (unsigned int id : ids) {
            ZrWindowManager::Instance()->unregisterWindow(id);
            ZrGlobalWindowHandle::RemoveFromHandleList(id);
        }
        // No event loop runs here, so pending deleteLater calls are delivered by hand before the
        // application member is destroyed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // QApplication keeps a reference to argc and uses argv throughout its life. These members are
    // declared before it, so they are destroyed after it.
    int m_argc = 1;
    char m_name[5] = "test";
    char *m_argv[2] = {m_name, nullptr};
    QApplication m_application{m_argc, m_argv};
};

// Counts a handle's signals from construction on. Anything emitted earlier is not included, so the
// spies have to exist before the events under test.
struct HandleSignals
{
    explicit HandleSignals(ZrGlobalWindowHandle *handle)
        : active(handle, &ZrGlobalWindowHandle::windowActiveStateChanged)
        , shown(handle, &ZrGlobalWindowHandle::windowShown)
        , hidden(handle, &ZrGlobalWindowHandle::windowHidden)
        , closed(handle, &ZrGlobalWindowHandle::windowClosed)
        , destroyed(handle, &ZrGlobalWindowHandle::windowDestroyed)
        , title(handle, &ZrGlobalWindowHandle::windowTitleChanged)
    { }
    QSignalSpy active, shown, hidden, closed, destroyed, title;
};

// A visible top-level widget, marked for the window list with the type unless it is 0.
QWidget *window(std::vector<std::unique_ptr<QWidget>> &owner, const QString &title, int type,
                bool visible = true)
{
    // The vector owns the widget. Growing it moves the unique_ptr objects and not the widgets, so
    // pointers returned earlier stay valid until the vector is destroyed.
    owner.push_back(std::make_unique<QWidget>());
    QWidget *widget = owner.back().get();
    widget->setWindowTitle(title);
    if (type != 0)
        new ZrShowInWindowListExtension(widget, static_cast<ZrWindowType>(type));
    if (visible)
        widget->show();
    return widget;
}

} // namespace

// Takes one form through its life, from registration to destruction, and sends several events
// twice to show that only a real change is reported.
TEST_F(ZrForeignHostWindowsTest, AFormReportsThroughItsHandleIntoTheWindowList)
{
    unsigned int form = 0;
    const unsigned int id = zrHostRegisterForm(&form);
    ASSERT_NE(id, 0u) << zrHostError();
    // The form is identified by its address alone, so the lookup has to return the very pointer
    // that was registered.
    unsigned int *found = nullptr;
    ASSERT_EQ(zrHostFormForId(id, &found), 0);
    EXPECT_EQ(found, &form);
    const auto handle = ZrWindowManager::Instance()->getGlobalWindowHandle(id);
    ASSERT_TRUE(handle);
    HandleSignals spies(handle.get());
    QSignalSpy formActive(qobject_cast<ZrGlobalDelpiWindowHandle *>(handle.get()),
                          &ZrGlobalDelpiWindowHandle::formEmitActivated);
    std::unique_ptr<ZrWindowManagerWindowListSortFilterModel> list(
        ZrWindowManager::Instance()->createWindowListModel(nullptr));
    EXPECT_EQ(list->rowCount(), 0) << "a form is closed until shown";

    const char *sequence[]
        = {"DelphiFormEmitShown",     "DelphiFormEmitShown",       "DelphiFormEmitActivated",
           "DelphiFormEmitActivated", "DelphiFormEmitDeactivated", "DelphiFormEmitHidden",
           "DelphiFormEmitShown"};
    for (const char *name : sequence)
        ASSERT_EQ(zrHostFormEvent(name, id), 0) << zrHostError();
    // Of the seven events the repeated Shown and the repeated Activated count for nothing. That
    // leaves two shown (before and after the hide), one hidden, and two active changes, one to
    // true and one to false.
    EXPECT_EQ(spies.shown.count(), 2);
    EXPECT_EQ(spies.hidden.count(), 1);
    EXPECT_EQ(spies.active.count(), 2);
    EXPECT_EQ(formActive.count(), 1);
    DelphiFormEmitWindowTitleChanged(id, QStringLiteral("Form"));
    DelphiFormEmitWindowTitleChanged(id, QStringLiteral("Form"));
    // The same title twice is a single change.
    EXPECT_EQ(spies.title.count(), 1);
    ASSERT_EQ(list->rowCount(), 1);
    EXPECT_EQ(list->index(0, 0).data().toString(), QStringLiteral("Form"));

    // This runs the other way: the handle calls the function the host passed at registration,
    // which stores the id.
    handle->activate();
    EXPECT_EQ(zrHostLastActivatedId(), id);

    for (const char *name : {"DelphiFormEmitClosed", "DelphiFormEmitClosed"})
        zrHostFormEvent(name, id);
    EXPECT_EQ(spies.closed.count(), 1);
    EXPECT_EQ(list->rowCount(), 0);
    // The first Destroyed also unregisters the id, so the events after it find no handle to report
    // through.
    for (const char *name :
         {"DelphiFormEmitDestroyed", "DelphiFormEmitDestroyed", "DelphiFormEmitShown"})
        zrHostFormEvent(name, id);
    EXPECT_EQ(spies.destroyed.count(), 1);
    EXPECT_EQ(spies.shown.count(), 2) << "a destroyed form reports nothing";
    EXPECT_FALSE(ZrWindowManager::Instance()->isWindowRegistred(id));
}

// Form events must not reach a handle that belongs to a Qt window, nor fail for an unknown id or
// for 0.
TEST_F(ZrForeignHostWindowsTest, EventsForUnknownIdsAndQtWindowsChangeNothing)
{
    QWidget widget;
    const auto qtHandle
        = ZrWindowManager::Instance()->registerWindow(&widget, ZrWindowTypeStandard, {});
    HandleSignals spies(qtHandle.get());
    for (unsigned int id : {qtHandle->handleId(), 4711u, 0u}) {
        for (const char *name : {"DelphiFormEmitActivated", "DelphiFormEmitShown",
                                 "DelphiFormEmitClosed", "DelphiFormEmitDestroyed"})
            ASSERT_EQ(zrHostFormEvent(name, id), 0) << zrHostError();
        DelphiFormEmitWindowTitleChanged(id, QStringLiteral("Other"));
    }
    // Counts cannot be negative, so a sum of 0 means that each of them is 0.
    EXPECT_EQ(spies.active.count() + spies.shown.count() + spies.closed.count()
                  + spies.destroyed.count() + spies.title.count(),
              0);
    // The pointer starts out non-null, so the null found afterwards must have been written by the
    // call and is not a leftover.
    unsigned int *form = reinterpret_cast<unsigned int *>(1);
    zrHostFormForId(qtHandle->handleId(), &form);
    EXPECT_EQ(form, nullptr);
}

TEST_F(ZrForeignHostWindowsTest, TheHostListsTheVisibleMarkedWindowsInTopLevelOrder)
{
    std::vector<std::unique_ptr<QWidget>> owner;
    // 300 characters are more than a 255-byte buffer can take, so this title has to be shortened.
    const QString longTitle = QString(299, QLatin1Char('x')) + QStringLiteral("\u00e9");
    QWidget *first = window(owner, QStringLiteral("First"), ZrWindowTypeStandard);
    window(owner, QStringLiteral("Unmarked"), 0);
    window(owner, QStringLiteral("Hidden"), ZrWindowTypeStandard, false);
    // The marker sits two levels below the top-level widget, which must not make that widget count
    // as marked.
    QWidget *grandMarked = window(owner, QStringLiteral("Grandchild marker"), 0);
    new ZrShowInWindowListExtension(new QWidget(new QWidget(grandMarked)), ZrWindowTypeStandard);
    QWidget *dialog = window(owner, QStringLiteral("Dialog"), ZrWindowTypeDialog);
    QWidget *longOne = window(owner, longTitle, ZrWindowTypeStandard);

    // The order is read from Qt and not assumed to be the order of creation, because the arrays
    // are compared index by index.
    QList<QWidget *> expected;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget == first || widget == dialog || widget == longOne)
            expected << widget;
    }
    ASSERT_EQ(zrHostWindowCount(), 3);
    EXPECT_TRUE(WindowShouldBeShownInWindowList(dialog));
    EXPECT_FALSE(WindowShouldBeShownInWindowList(grandMarked));
    EXPECT_EQ(GetDelphiWindowTypeForWidget(grandMarked), 12);
    EXPECT_EQ(GetDelphiWindowTypeForWidget(dialog), int(ZrWindowTypeDialog));

    // With three listed windows the capacities lie below, at and above the count, so 1, 3 and 3
    // entries are filled. The slots behind them must still hold -1 and '#'.
    for (int capacity : {1, 3, 5}) {
        SCOPED_TRACE(capacity);
        std::vector<std::array<char, 255>> buffers(5);
        std::vector<char *> titles;
        for (auto &buffer : buffers) {
            buffer.fill('#');
            titles.push_back(buffer.data());
        }
        std::vector<int> ids(5, -1);
        std::vector<int> types(5, -1);
        ASSERT_EQ(zrHostListWindows(titles.data(), ids.data(), types.data(), capacity), 0);
        const int filled = std::min(capacity, 3);
        for (int i = 0; i < 5; ++i) {
            if (i >= filled) {
                EXPECT_EQ(ids[i], -1);
                EXPECT_EQ(buffers[i][0], '#');
                continue;
            }
            QWidget *widget = expected.at(i);
            // Ids cross the C interface as int and are cast back to unsigned before the
            // comparison.
            EXPECT_EQ(static_cast<quint32>(ids[i]), GetWindowIdForWidget(widget));
            EXPECT_EQ(types[i], GetDelphiWindowTypeForWidget(widget));
            const QByteArray title(titles[i]);
            // 254 bytes and the terminator fill the buffer of 255.
            EXPECT_LE(title.size(), 254);
            EXPECT_TRUE(widget->windowTitle().startsWith(QString::fromLocal8Bit(title)));
            if (widget == longOne)
                EXPECT_GE(title.size(), 253) << "shortened by whole characters only";
            else
                EXPECT_EQ(QString::fromLocal8Bit(title), widget->windowTitle());
        }
    }
    // Null arrays and null title buffers are skipped.
    std::vector<char *> noBuffers(3, nullptr);
    EXPECT_EQ(zrHostListWindows(noBuffers.data(), nullptr, nullptr, 3), 0);
    EXPECT_EQ(zrHostListWindows(nullptr, nullptr, nullptr, 3), 0);
    EXPECT_EQ(zrHostListWindows(nullptr, nullptr, nullptr, 0), 0);
}

TEST_F(ZrForeignHostWindowsTest, TheHostActivatesAndClosesTheProgramsWindowsById)
{
    std::vector<std::unique_ptr<QWidget>> owner;
    QWidget *target = window(owner, QStringLiteral("Target"), ZrWindowTypeStandard);
    QWidget *other = window(owner, QStringLiteral("Other"), ZrWindowTypeStandard);
    const unsigned int id = GetWindowIdForWidget(target);
    // Another window is made active first, so that the activation of the target is a visible
    // change.
    QApplication::setActiveWindow(other);
    EXPECT_EQ(zrHostWindowCall("ActivateLocalNonDelphiWindow", id), id);
    EXPECT_TRUE(QTest::qWaitForWindowActive(target));
    // A known id is echoed back, while an unknown id or 0 gives 0 and leaves the windows open.
    EXPECT_EQ(zrHostWindowCall("ActivateLocalNonDelphiWindow", id + 1000), 0);
    EXPECT_EQ(zrHostWindowCall("CloseLocalNonDelphiWindow", id + 1000), 0);
    EXPECT_EQ(zrHostWindowCall("CloseLocalNonDelphiWindow", 0), 0);
    EXPECT_TRUE(target->isVisible());
    EXPECT_EQ(zrHostWindowCall("CloseLocalNonDelphiWindow", id), id);
    EXPECT_FALSE(target->isVisible());
    EXPECT_TRUE(other->isVisible());
}

TEST_F(ZrForeignHostWindowsTest, TheHostDrivesTheWindowSwitcher)
{
    EXPECT_EQ(zrHostSwitcherIsActive(), 0);
    EXPECT_EQ(zrHostSwitcherKey(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier), 1);
    EXPECT_EQ(zrHostSwitcherIsActive(), 1);
    EXPECT_EQ(zrHostSwitcherWindowsKey(257, 40), 1) << "an arrow key's release is consumed";
    // This call returns 0 and still ends the active state, so "not consumed" does not mean
    // "without effect".
    EXPECT_EQ(zrHostSwitcherWindowsKey(257, 17), 0);
    EXPECT_EQ(zrHostSwitcherIsActive(), 0);
    // The sequence ends with release and cancel, so whatever the earlier triggers opened must be
    // closed again afterwards.
    for (const char *name :
         {"WindowSwitcherTriggerSelectNextWindow", "WindowSwitcherTriggerSelectPreviousWindow",
          "WindowSwitcherTriggerKeyUpOnWindowSwitcher",
          "WindowSwitcherTriggerKeyDownOnWindowSwitcher",
          "WindowSwitcherTriggerKeyLeftOnWindowSwitcher",
          "WindowSwitcherTriggerKeyRightOnWindowSwitcher",
          "WindowSwitcherTriggerReleaseWindowSwitcher",
          "WindowSwitcherTriggerCancelWindowSwitcher"})
        ASSERT_EQ(zrHostSwitcherCall(name), 0) << zrHostError();
    EXPECT_EQ(zrHostSwitcherIsActive(), 0);
    // A single select trigger is enough to make the switcher active without any key event.
    EXPECT_EQ(zrHostSwitcherCall("WindowSwitcherTriggerSelectPreviousWindow"), 0);
    EXPECT_EQ(zrHostSwitcherIsActive(), 1);
    EXPECT_EQ(zrHostSwitcherCall("WindowSwitcherTriggerCancelWindowSwitcher"), 0);
    EXPECT_EQ(zrHostSwitcherIsActive(), 0);
}
