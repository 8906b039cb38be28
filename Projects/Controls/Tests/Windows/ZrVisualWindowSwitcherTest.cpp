/*
 * Drives the window switcher over a fixed set of windows and docks and checks what it selects,
 * activates and draws. The fixture registers each window with a callback that notes its title, so
 * activation is read from a list instead of from the desktop. Each test creates the switcher after
 * the windows, starts a run, moves the selection, and ends the run by release, cancel, click or
 * loss of focus. The last test repeats the popup's size check in a child process on a virtual X
 * server, where the screen size is known.
 */
#include "ZrControlsTestSupport.h"
#include "ZrDockWindow.h"
#include "ZrGlobalWindowHandle.h"
#include "ZrTableView.h"
#include "ZrTestSupport.h"
#include "ZrVisualWindowSwitcher.h"
#include "ZrWindowManager.h"
#include "ZrWindowManagerWindowListModelItem.h"

#include <QDateTime>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

#include <iostream>
#include <memory>

namespace {

using Handle = ZrGlobalWindowHandle::Pointer;

// Set in the child that runs on an Xvfb screen of 1920 x 1080.
constexpr char kXvfbChild[] = "ZR_TEST_WINDOW_SWITCHER_XVFB";

QString titleOf(const QModelIndex &index)
{
    // An empty title stands for "nothing current", as in the docks column of a window without
    // docks.
    if (!index.isValid())
        return {};
    // The model hands out its item as a pointer under this role; a missing item gives null.
    auto *item = index.data(Qt::UserRole + 2).value<ZrWindowManagerWindowListModelItem *>();
    return item ? item->title() : QString();
}

// A program handle first (the main window handle every other window hangs under), then the
// main window "Addresses" with the docks "Notes" and "Tasks", and the windows "Bills" and
// "Contacts". Activated in the order Contacts, Bills, Addresses: the list shows Addresses first.
class ZrVisualWindowSwitcherTest : public ZrWidgetTest
{
protected:
    void SetUp() override
    {
        // The manager is shared by the whole process, so whatever is registered here must be taken
        // out again in TearDown().
        m_manager = ZrWindowManager::Instance();
        m_programHandle = ZrGlobalWindowHandle::GetOrCreateHandle(&m_program, Handle(),
                                                                 ZrWindowTypeMainWindow, {});
        // Fails if a handle left over from an earlier test still counts as the main window handle.
        ASSERT_EQ(ZrGlobalWindowHandle::GetMainWindowHandle(), m_programHandle);

        m_addresses.setWindowTitle(QStringLiteral("Addresses"));
        m_addresses.setCentralWidget(new QLineEdit);
        m_manager->registerWindow(&m_addresses, ZrWindowTypeMainWindow, recorder("Addresses"));
        for (const char *title : {"Notes", "Tasks"}) {
            // Docks are not registered here: they get the manager and their callback in the
            // constructor, and their handles are looked up below.
            auto *dock = new ZrDockWindow(QString::fromLatin1(title), m_manager, &m_addresses,
                                          recorder(title));
            dock->setWidget(new QLineEdit(dock));
            m_addresses.addDockWidget(Qt::LeftDockWidgetArea, dock);
            m_docks << dock;
        }
        m_bills.setWindowTitle(QStringLiteral("Bills"));
        m_contacts.setWindowTitle(QStringLiteral("Contacts"));
        m_manager->registerWindow(&m_bills, ZrWindowTypeStandard, recorder("Bills"));
        m_manager->registerWindow(&m_contacts, ZrWindowTypeStandard, recorder("Contacts"));

        // The list sorts by the last activation, most recent first.
        const QList<QWidget *> order {&m_contacts, &m_bills, m_docks[1], m_docks[0], &m_addresses};
        for (QWidget *window : order) {
            const Handle handle = ZrGlobalWindowHandle::GetHandle(static_cast<const QWidget *>(window));
            ASSERT_NE(handle, nullptr);
            // Activation stamps are milliseconds: each one must be later than the one before.
            const qint64 stamp = QDateTime::currentMSecsSinceEpoch();
            // Leaves the loop when the clock is at least 2 ms past the stamp: with a stamp of 1000
            // it goes on at 1002. Equal stamps would leave the order of the list open.
            while (QDateTime::currentMSecsSinceEpoch() <= stamp + 1)
                QThread::yieldCurrentThread();
            // The windows are not shown, so the signal their activation would cause is emitted by
            // hand.
            emit handle->windowActiveStateChanged(true);
        }
    }

    void TearDown() override
    {
        // The switcher goes first, while the manager and the handles it works with are still
        // there.
        m_switcher.reset();
        // The ids are collected before anything is removed, so the handle list does not change
        // while it is being walked. The handle pointers are not kept either.
        std::vector<unsigned int> ids;
        for (const Handle &handle : ZrGlobalWindowHandle::GetAllHandles())
            ids.push_back(handle->handleId());
        for (unsigned int id : ids) {
            m_manager->unregisterWindow(id);
            ZrGlobalWindowHandle::RemoveFromHandleList(id);
        }
        m_programHandle.reset();
        // Deletions left pending by the handles and windows are carried out now, not in the middle
        // of the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ZrWidgetTest::TearDown();
    }

    std::function<void()> recorder(const char *title)
    {
        const QString name = QString::fromLatin1(title);
        // The callback holds a bare pointer to the fixture, so it must not outlive it; TearDown()
        // unregisters the windows for that reason too.
        return [this, name] { m_activated << name; };
    }

    // Called by the tests after SetUp(), so that the windows are already registered. The spies are
    // attached before the first run and therefore count each start and stop.
    void makeSwitcher()
    {
        m_switcher = std::make_unique<ZrVisualWindowSwitcher>(nullptr, m_manager);
        m_started = std::make_unique<QSignalSpy>(m_switcher.get(), &ZrWindowSwitcher::switcherStarted);
        m_stopped = std::make_unique<QSignalSpy>(m_switcher.get(), &ZrWindowSwitcher::switcherStopped);
        // The popup is found by its title among all top-level widgets, so a changed title ends in
        // the assertion below.
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->windowTitle() == QStringLiteral("Window switcher"))
                m_popup = widget;
        ASSERT_NE(m_popup, nullptr);
        // The accessors below rely on the order in which findChildren() returns the views: the
        // list, the main windows, the docks. The check for three catches an added or missing view,
        // but not a changed order.
        m_views = m_popup->findChildren<ZrTableView *>();
        ASSERT_EQ(m_views.size(), 3);
    }

    ZrTableView *listView() const { return m_views[0]; }
    ZrTableView *mainWindowsView() const { return m_views[1]; }
    ZrTableView *docksView() const { return m_views[2]; }

    // isVisibleTo() asks whether the view would show if the popup did, so the answer also holds
    // while the popup is hidden.
    bool twoColumns() const { return !listView()->isVisibleTo(m_popup); }

    // "one:<title>" or "two:<main window>/<dock>" for what the switcher shows as current.
    std::string state() const
    {
        if (!twoColumns())
            return ("one:" + titleOf(listView()->currentIndex())).toStdString();
        // A main window without docks gives an empty last part, as in "two:Bills/".
        return ("two:" + titleOf(mainWindowsView()->currentIndex()) + "/" + titleOf(docksView()->currentIndex()))
            .toStdString();
    }

    QStringList listTitles() const
    {
        QStringList titles;
        for (int row = 0; row < listView()->model()->rowCount(); ++row)
            titles << titleOf(listView()->model()->index(row, 0));
        return titles;
    }

    // Finds the row by title, so a test does not depend on row numbers. The click goes to the
    // viewport, because that is the widget in which an item view receives the mouse and to which
    // visualRect() refers.
    void click(ZrTableView *view, const QString &title)
    {
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            const QModelIndex index = view->model()->index(row, 0);
            if (titleOf(index) == title) {
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
                return;
            }
        }
        // A missing title fails the test here instead of passing as a click without effect.
        ADD_FAILURE() << "no row " << title.toStdString();
    }

    std::shared_ptr<ZrWindowManager> m_manager;
    QWidget m_program;
    Handle m_programHandle;
    QMainWindow m_addresses;
    // Bare pointers: the docks are children of m_addresses, which deletes them. A test that
    // deletes them itself must also clear this list.
    QList<ZrDockWindow *> m_docks;
    QWidget m_bills;
    QWidget m_contacts;
    // Titles in the order their callbacks ran; the tests clear it between runs.
    QStringList m_activated;
    std::unique_ptr<ZrVisualWindowSwitcher> m_switcher;
    std::unique_ptr<QSignalSpy> m_started;
    std::unique_ptr<QSignalSpy> m_stopped;
    QWidget *m_popup = nullptr;
    QList<ZrTableView *> m_views;
};

} // namespace

TEST_F(ZrVisualWindowSwitcherTest, KeyboardRunsSelectSwitchModesAndActivate)
{
    makeSwitcher();
    ASSERT_EQ(listTitles().join(",").toStdString(), "Addresses,Notes,Tasks,Bills,Contacts");
    EXPECT_FALSE(m_popup->isVisible());

    // n next, p previous, l left, r right; then the run ends by release (R) or cancel (C).
    struct Case
    {
        const char *name;
        ZrWindowSwitcher::Direction direction;
        const char *keys;
        // Titles of the windows and docks that are disabled for this run.
        QStringList disabled;
        const char *state;
        char end;
        // The title expected from the callbacks, or an empty text when nothing may be activated.
        const char *activated;
    };
    using D = ZrWindowSwitcher::Direction;
    // A run always begins at Addresses and takes one step in its direction, so forward starts on
    // Notes and backward on Contacts. Take "nrrnll": n moves to Tasks, r shows Addresses/Tasks,
    // the second r enters the docks at Notes, n goes to Tasks, l returns to the main windows, and
    // the last l gives one column with Tasks. The focused column decides what a release activates:
    // "nr" activates Addresses, "nrr" the dock Notes.
    const Case cases[] = {
        {"forward selects the second", D::forward, "", {}, "one:Notes", 'R', "Notes"},
        {"backward selects the last", D::backward, "", {}, "one:Contacts", 'R', "Contacts"},
        {"next after the last wraps", D::backward, "n", {}, "one:Addresses", 'R', "Addresses"},
        {"previous before the first wraps", D::forward, "pp", {}, "one:Contacts", 'R', "Contacts"},
        {"disabled rows are skipped", D::forward, "n", {"Notes", "Tasks"}, "one:Contacts", 'R', "Contacts"},
        {"disabled rows skipped backward", D::backward, "p", {"Contacts", "Tasks"}, "one:Notes", 'R', "Notes"},
        {"no other enabled row: stays", D::forward, "np",
         {"Notes", "Tasks", "Bills", "Contacts"}, "one:Addresses", 'R', "Addresses"},
        {"right shows the dock's main window and the dock", D::forward, "nr", {},
         "two:Addresses/Tasks", 'R', "Addresses"},
        // Entering the docks column starts again at its first dock.
        {"right again goes to the docks", D::forward, "nrr", {}, "two:Addresses/Notes", 'R', "Notes"},
        {"down in the docks column", D::forward, "nrrn", {}, "two:Addresses/Tasks", 'R', "Tasks"},
        {"left from the docks, left again: the dock in one column", D::forward, "nrrnll", {},
         "one:Tasks", 'R', "Tasks"},
        {"right from a main window without docks", D::forward, "nnr", {}, "two:Bills/", 'R', "Bills"},
        {"and back to the one column", D::forward, "nnrl", {}, "one:Bills", 'R', "Bills"},
        {"cancel activates nothing", D::backward, "n", {}, "one:Addresses", 'C', ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sets the state of every window, enabled or not, which also undoes what the
        // case before it disabled.
        for (QWidget *window : {static_cast<QWidget *>(&m_addresses), static_cast<QWidget *>(&m_bills),
                                static_cast<QWidget *>(&m_contacts)})
            window->setEnabled(!c.disabled.contains(window->windowTitle()));
        for (ZrDockWindow *dock : m_docks)
            dock->setEnabled(!c.disabled.contains(dock->windowTitle()));
        // The column mode outlasts a run, so it is set back before each case. The call is made by
        // name and runs directly, since both sides are on the same thread.
        QMetaObject::invokeMethod(m_switcher.get(), "setTwoColumnModeAktiv", Q_ARG(bool, false));
        m_activated.clear();
        m_started->clear();
        m_stopped->clear();

        m_switcher->startSwitcher(c.direction);
        EXPECT_TRUE(m_popup->isVisible());
        EXPECT_EQ(m_started->count(), 1);
        for (const char *key = c.keys; *key; ++key) {
            switch (*key) {
            case 'n': m_switcher->nextWindow(); break;
            case 'p': m_switcher->previousWindow(); break;
            case 'l': m_switcher->handleKeyLeftPressed(); break;
            case 'r': m_switcher->handleKeyRightPressed(); break;
            }
        }
        EXPECT_EQ(state(), std::string(c.state));
        // Moving the selection must not activate anything; that is left to the release.
        EXPECT_TRUE(m_activated.isEmpty());
        EXPECT_EQ(m_stopped->count(), 0);
        if (c.end == 'R')
            m_switcher->releaseSwitcher();
        else
            m_switcher->cancelSwitcher();
        EXPECT_FALSE(m_popup->isVisible());
        EXPECT_EQ(m_activated.join(",").toStdString(), std::string(c.activated));
        // The popup's hiding reports the stop, and the release or cancel once more.
        EXPECT_EQ(m_stopped->count(), 2);
    }
}

TEST_F(ZrVisualWindowSwitcherTest, TwoColumnModeLastsAcrossRunsAndIsDrawn)
{
    makeSwitcher();
    m_switcher->startSwitcher(ZrWindowSwitcher::Direction::forward);
    // A window must be exposed before its picture is taken, or it may not have been laid out and
    // drawn.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_popup, 10000));
    grab(*m_popup, "Windows/WindowSwitcherOneColumn");
    m_switcher->handleKeyRightPressed();
    ASSERT_TRUE(twoColumns());
    m_switcher->handleKeyRightPressed();
    grab(*m_popup, "Windows/WindowSwitcherTwoColumns");
    // The two columns together are as wide as the one column.
    EXPECT_EQ(mainWindowsView()->width() + docksView()->width(), listView()->width());
    EXPECT_EQ(mainWindowsView()->height(), listView()->height());
    m_switcher->cancelSwitcher();

    m_switcher->startSwitcher(ZrWindowSwitcher::Direction::backward);
    // The cancelled run was in two columns, and the next one opens that way without a key to the
    // right.
    EXPECT_TRUE(twoColumns());
    EXPECT_EQ(state(), std::string("two:Addresses/Tasks"));
    m_switcher->releaseSwitcher();
    // Addresses is activated, not Tasks: the new run starts in the main windows column although
    // the last one ended in the docks column.
    EXPECT_EQ(m_activated.join(",").toStdString(), "Addresses");

    // Without any dock the next run is in one column again.
    qDeleteAll(m_docks);
    // The pointers are dangling after the deletion, so the list is emptied as well.
    m_docks.clear();
    m_switcher->startSwitcher(ZrWindowSwitcher::Direction::forward);
    EXPECT_FALSE(twoColumns());
    // Addresses, Bills and Contacts are left, and a forward start takes the second.
    EXPECT_EQ(state(), std::string("one:Bills"));
    m_switcher->cancelSwitcher();
}

TEST_F(ZrVisualWindowSwitcherTest, ClickActivatesInOneColumnAndSelectsInTwo)
{
    makeSwitcher();
    m_switcher->startSwitcher(ZrWindowSwitcher::Direction::forward);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_popup, 10000));
    // In one column a click is a complete choice: it activates the window and closes the popup.
    click(listView(), QStringLiteral("Bills"));
    EXPECT_EQ(m_activated.join(",").toStdString(), "Bills");
    EXPECT_FALSE(m_popup->isVisible());
    EXPECT_GE(m_stopped->count(), 1);

    m_activated.clear();
    m_stopped->clear();
    m_switcher->startSwitcher(ZrWindowSwitcher::Direction::forward);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_popup, 10000));
    m_switcher->handleKeyRightPressed();
    m_switcher->handleKeyRightPressed();
    ASSERT_EQ(state(), std::string("two:Addresses/Notes"));
    // In two columns a click only selects. Bills has no docks, so the docks column becomes empty,
    // and Addresses must be clicked again before Tasks can be found there.
    click(mainWindowsView(), QStringLiteral("Bills"));
    EXPECT_EQ(state(), std::string("two:Bills/"));
    click(mainWindowsView(), QStringLiteral("Addresses"));
    click(docksView(), QStringLiteral("Tasks"));
    EXPECT_EQ(state(), std::string("two:Addresses/Tasks"));
    EXPECT_TRUE(m_popup->isVisible());
    EXPECT_TRUE(m_activated.isEmpty());
    EXPECT_EQ(m_stopped->count(), 0);
    m_switcher->cancelSwitcher();
}

TEST_F(ZrVisualWindowSwitcherTest, LosingFocusOrActivationCancelsWithoutActivating)
{
    makeSwitcher();
    const QEvent::Type types[] = {QEvent::FocusOut, QEvent::WindowDeactivate};
    for (QEvent::Type type : types) {
        SCOPED_TRACE(type);
        m_stopped->clear();
        m_switcher->startSwitcher(ZrWindowSwitcher::Direction::forward);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_popup, 10000));
        if (type == QEvent::FocusOut) {
            // Qt casts an event of this type to QFocusEvent, so a plain QEvent with the same type
            // would not do.
            QFocusEvent event(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(m_popup, &event);
        } else {
            QEvent event(type);
            QApplication::sendEvent(m_popup, &event);
        }
        EXPECT_FALSE(m_popup->isVisible());
        EXPECT_GE(m_stopped->count(), 1);
    }
    // A click outside the popup closes it.
    m_stopped->clear();
    m_bills.setGeometry(20, 20, 300, 200);
    m_bills.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_bills, 10000));
    m_switcher->startSwitcher(ZrWindowSwitcher::Direction::forward);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_popup, 10000));
    // The click goes to the QWindow, not to the widget, so it passes through Qt's own delivery, in
    // which an open popup comes before the window below it.
    QTest::mouseClick(m_bills.windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
    // The closing may take a few rounds of the event loop, so it is waited for instead of being
    // checked at once.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_popup->isVisible(); }, 10000));
    EXPECT_GE(m_stopped->count(), 1);
    EXPECT_TRUE(m_activated.isEmpty());
}

TEST_F(ZrVisualWindowSwitcherTest, PopupIsCentredWithViewsAThirdOfTheScreenHigh)
{
    makeSwitcher();
    m_switcher->startSwitcher(ZrWindowSwitcher::Direction::forward);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_popup, 10000));
    const QRect screen = m_addresses.screen()->availableGeometry();
    // The Xvfb test below searches the output of its child for this line, so its wording must stay
    // in step with that check.
    std::cout << "screen " << screen.width() << "x" << screen.height() << std::endl;
    // A third of 1080 is 360. The fixed number is checked only in the child, where the screen size
    // is known; elsewhere the height is compared with the actual screen.
    if (qEnvironmentVariableIsSet(kXvfbChild))
        EXPECT_EQ(listView()->height(), 360);
    EXPECT_EQ(listView()->height(), screen.height() / 3);
    // Two pixels in total are allowed, since the centre of an even-sized rectangle is rounded.
    EXPECT_LE((m_popup->frameGeometry().center() - screen.center()).manhattanLength(), 2);
    m_switcher->cancelSwitcher();
}

// The same on a real X server of 1920 x 1080: columns of 360 pixels, the popup centred.
TEST(ZrVisualWindowSwitcherXvfb, PopupOnA1080ScreenIsCentred)
{
    if (qEnvironmentVariableIsSet(kXvfbChild))
        GTEST_SKIP() << "the child runs the fixture's test only";
    // This is a plain TEST without the fixture, so it creates its own application object. Qt keeps
    // references to argc and argv, which must therefore live longer than it.
    int argc = 1;
    char name[] = "test";
    char *argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    const QString xvfbProgram = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    ASSERT_FALSE(xvfbProgram.isEmpty()) << "Xvfb comes with the install script";
    QProcess xvfb;
    // With -displayfd the server picks a free display number itself and writes it to the given
    // descriptor, here standard output. Test runs side by side thus do not fight over a number.
    xvfb.start(xvfbProgram, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                             QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                             QStringLiteral("1920x1080x24")});
    QByteArray number;
    // Output may arrive in pieces, so it is read until the line end. The loop also stops when
    // nothing comes for 30 seconds or the server exits, and the assertion then shows its error
    // output.
    while (!number.contains('\n') && xvfb.waitForReadyRead(30000))
        number += xvfb.readAllStandardOutput();
    ASSERT_TRUE(number.contains('\n')) << xvfb.readAllStandardError().constData();

    QProcess child;
    // The number becomes a display name: "99" and a line end are turned into ":99".
    QProcessEnvironment environment
        = ZrTest::xcbChildEnvironment(QLatin1Char(':') + QString::fromLatin1(number.trimmed()));
    // Makes the child check for exactly 360 pixels as well.
    environment.insert(QString::fromLatin1(kXvfbChild), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=ZrVisualWindowSwitcherTest.PopupIsCentredWithViewsAThirdOfTheScreenHigh")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.constData();
    // The exit code is also zero when the filter matches no test or the test is skipped, so the
    // summary must say that one test passed.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.constData();
    // Shows that the child really ran on the virtual screen and not on another display.
    EXPECT_TRUE(output.contains("screen 1920x1080")) << output.constData();
    // The server does not end by itself; it is asked to stop and waited for before its QProcess
    // goes out of scope.
    xvfb.terminate();
    xvfb.waitForFinished(30000);
}
