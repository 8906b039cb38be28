/*
 * Checks the global window handles in their three variants, for Qt widgets, for raw widgets and
 * for forms: their ids, lookup, state flags, signals and lifetime. Signals are mostly written to a
 * string list, so that a test can compare their exact order and not just their number. Tests that
 * need a window share a fixture with an application object, which empties the handle list at the
 * end. The ids per application type are read from a separate probe program, started once for each
 * type.
 */
#include "ZrGlobalWindowHandle.h"
#include "ZrGlobalDelpiWindowHandle.h"
#include "ZrGlobalQtRawWindowHandle.h"
#include "ZrGlobalQtWindowHandle.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace {

using Handle = ZrGlobalWindowHandle::Pointer;

class ZrGlobalWindowHandleTest : public ::testing::Test
{
protected:
    // Handles still listed are dropped and deleted while the application object lives.
    void TearDown() override
    {
        // Copying the ids first keeps the loop from walking a list that it is shortening. It also
        // holds no extra share of a handle that would delay its deletion.
        std::vector<unsigned int> ids;
        for (const Handle &handle : ZrGlobalWindowHandle::GetAllHandles())
            ids.push_back(handle->handleId());
        for (unsigned int id : ids)
            ZrGlobalWindowHandle::RemoveFromHandleList(id);
        // Handles are deleted through deleteLater, and without a running event loop that has to be
        // delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // QApplication refers to argc and argv as long as it lives, so they are declared before it and
    // destroyed after it.
    int m_argc = 1;
    char m_name[5] = "test";
    char *m_argv[2] = {m_name, nullptr};
    QApplication m_application{m_argc, m_argv};
};

// Answers close requests as told by the public flag. An ignored close event makes QWidget::close()
// leave the widget visible.
class RefusingWidget : public QWidget
{
public:
    bool refuse = true;

protected:
    void closeEvent(QCloseEvent *event) override { refuse ? event->ignore() : event->accept(); }
};

// The handle's signals in order, by short names, while the context lives.
void recordHandle(ZrGlobalWindowHandle *handle, QStringList *log, QObject *context)
{
    using H = ZrGlobalWindowHandle;
    // The context is the receiver, so its destruction cuts all these connections. A test declares
    // the log before the context. The context then goes first, and a later report, such as that of
    // a window destroyed at the end of the scope, cannot write to a dead list.
    const auto connect = [handle, context](auto signal, auto slot) {
        QObject::connect(handle, signal, context, slot);
    };
    // The state signal and the separate activated and deactivated signals get different words, so
    // that their order among each other can be checked.
    connect(&H::windowActiveStateChanged, [log](bool a) { *log << (a ? "active" : "inactive"); });
    connect(&H::windowActivated, [log] { *log << "activated"; });
    connect(&H::windowDeactivated, [log] { *log << "deactivated"; });
    connect(&H::windowShown, [log] { *log << "shown"; });
    connect(&H::windowHidden, [log] { *log << "hidden"; });
    connect(&H::windowClosed, [log] { *log << "closed"; });
    connect(&H::windowDestroyed, [log] { *log << "destroyed"; });
    connect(&H::windowTitleChanged, [log](const QString &t) { *log << "title:" + t; });
    connect(&H::windowIconChanged, [log](const QIcon &) { *log << "icon"; });
    connect(&H::windowEnabledStateChanged, [log](bool e) { *log << (e ? "enabled" : "disabled"); });
    connect(&H::windowStateChanged,
            [log](Qt::WindowStates s) { *log << "state:" + QString::number(static_cast<int>(s)); });
}

// A shown window becomes active on the test platform; these drop the activation reports.
QStringList withoutActivation(const QStringList &log)
{
    // The fragment "activ" occurs in all four activation words: active, inactive, activated and
    // deactivated. It would also drop a title containing it, so titles in these tests must avoid
    // it.
    QStringList result;
    for (const QString &entry : log) {
        if (!entry.contains(QStringLiteral("activ")))
            result << entry;
    }
    return result;
}

// Gives null when the handle is of another variant. The result holds no share, so it stays valid
// only while the list or a Handle keeps the object.
template<class T>
T *as(const Handle &handle)
{
    return dynamic_cast<T *>(handle.get());
}

} // namespace

// The application type is given through the environment of a fresh process, so each case starts
// counting anew and cannot disturb the ids in this process.
TEST(ZrGlobalWindowHandleIds, CountFromTheApplicationType)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The probe is copied into a temporary folder so that a settings file can lie next to it.
    const QString program = folder.filePath(QStringLiteral("Program/CorvellaProbe"));
    ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("Program"))));
    ASSERT_TRUE(QFile::copy(QString::fromUtf8(ZR_CORE_APPLICATION_PROBE), program));
    QFile ini(folder.filePath(QStringLiteral("Program/Workstation.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Directories]\r\nDocuments=dbhost/3051:/data/main.fdb\r\nAppData="
              + QFile::encodeName(folder.filePath(QStringLiteral("AppData"))) + "\r\n");
    // Closing writes the buffered text out before the probe can read the file.
    ini.close();
    struct Case
    {
        const char *type;
        const char *first;
        const char *second;
    };
    const Case cases[]
        = {{"1", "100000", "100001"}, {"2", "200000", "200001"}, {"13", "900000", "900001"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        // The platform, runtime and data folders all point into the temporary folder, which keeps
        // the runs away from the user's own files. The offscreen platform needs no display, and
        // the leak check is switched off so that leaks alone cannot change the exit code.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ZR_PROBE_MODE"), QStringLiteral("handles"));
        environment.insert(QStringLiteral("ZR_PROBE_TYPE"), QString::fromLatin1(c.type));
        environment.insert(QStringLiteral("ZR_PLATFORM_ROOT"),
                           folder.filePath(QStringLiteral("platform")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                           folder.filePath(QStringLiteral("runtime")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"),
                           folder.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(program, QStringList());
        ASSERT_TRUE(process.waitForFinished(60000));
        const QByteArray output = process.readAllStandardOutput();
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
        // The line break belongs to the search text, otherwise a longer number beginning with the
        // same digits would match too.
        EXPECT_TRUE(output.contains(QByteArray("firstHandle=") + c.first + "\n"))
            << output.constData();
        EXPECT_TRUE(output.contains(QByteArray("secondHandle=") + c.second + "\n"))
            << output.constData();
    }
}

// The exact ids require the count to be at its start when the test begins.
TEST_F(ZrGlobalWindowHandleTest,
       WithoutASuiteApplicationIdsStartAt900000AndTheFirstHandleIsTheMainWindow)
{
    // There is no main window until a first handle has been created.
    EXPECT_EQ(ZrGlobalWindowHandle::GetMainWindowHandle(), nullptr);
    QWidget main;
    QWidget other;
    const Handle mainHandle
        = ZrGlobalWindowHandle::GetOrCreateHandle(&main, ZrWindowTypeStandard, {});
    // No logical parent is given here, and the handle falls back to the main window. The form's
    // handle below does the same, while the main window itself has none.
    const Handle otherHandle
        = ZrGlobalWindowHandle::GetOrCreateRawHandle(&other, {}, ZrWindowTypeStandard);
    EXPECT_EQ(mainHandle->handleId(), 900000u);
    EXPECT_EQ(otherHandle->handleId(), 900001u);
    EXPECT_EQ(ZrGlobalWindowHandle::GetMainWindowHandle(), mainHandle);
    EXPECT_EQ(mainHandle->logicalParent(), nullptr);
    EXPECT_EQ(otherHandle->logicalParent(), mainHandle);
    unsigned int form = 0;
    EXPECT_EQ(ZrGlobalWindowHandle::GetOrCreateHandle(&form, ZrWindowTypeStandard)->logicalParent(),
              mainHandle);
}

// A window has at most one handle in the list. It is found by its id or by the address of the
// widget or form.
TEST_F(ZrGlobalWindowHandleTest, LookupsFindOneHandlePerWindowAndNothingForZeroOrNull)
{
    QWidget window;
    QWidget parentWindow;
    unsigned int form = 7;
    const Handle handle
        = ZrGlobalWindowHandle::GetOrCreateHandle(&window, ZrWindowTypeStandard, {});
    const Handle formHandle = ZrGlobalWindowHandle::GetOrCreateHandle(&form, ZrWindowTypeStandard);
    const Handle parent
        = ZrGlobalWindowHandle::GetOrCreateHandle(&parentWindow, ZrWindowTypeStandard, {});
    // A different type, parent or callback does not produce a second handle, and neither does the
    // raw variant. The existing handle is returned and stays a Qt handle.
    EXPECT_EQ(ZrGlobalWindowHandle::GetOrCreateHandle(&window, parent, ZrWindowTypeDialog, [] {}),
              handle);
    EXPECT_EQ(ZrGlobalWindowHandle::GetOrCreateRawHandle(&window, {}, ZrWindowTypeStandard),
              handle);
    EXPECT_NE(as<ZrGlobalQtWindowHandle>(handle), nullptr);
    EXPECT_EQ(ZrGlobalWindowHandle::GetOrCreateHandle(&form, ZrWindowTypeStandard), formHandle);
    EXPECT_EQ(ZrGlobalWindowHandle::GetHandle(handle->handleId()), handle);
    EXPECT_EQ(ZrGlobalWindowHandle::GetHandle(&form), formHandle);
    EXPECT_EQ(ZrGlobalWindowHandle::GetHandle(0u), nullptr);
    // The casts choose the overload, since a bare nullptr would fit more than one pointer type.
    EXPECT_EQ(ZrGlobalWindowHandle::GetHandle(static_cast<const QWidget *>(nullptr)), nullptr);
    EXPECT_EQ(ZrGlobalWindowHandle::GetHandle(static_cast<unsigned int *>(nullptr)), nullptr);
    EXPECT_FALSE(ZrGlobalWindowHandle::ExistHandle(0u));
    EXPECT_TRUE(ZrGlobalWindowHandle::ExistHandle(&window));
    EXPECT_TRUE(formHandle->isDelphiForm());
    EXPECT_EQ(formHandle->internalWindowType(), ZrGlobalWindowHandle::DelphiForm);
    EXPECT_TRUE(handle->isQtWidget());
    EXPECT_FALSE(handle->isMsHWND());

    // The form was the second of three entries. Removing it must keep the other two in their order
    // of creation.
    ZrGlobalWindowHandle::RemoveFromHandleList(formHandle->handleId());
    const auto &all = ZrGlobalWindowHandle::GetAllHandles();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], handle);
    EXPECT_EQ(all[1], parent);
}

// The variants differ at the start in one flag: a Qt handle for a widget never shown is hidden but
// not closed, while raw and form handles begin as closed.
TEST_F(ZrGlobalWindowHandleTest, InitialFlagsPerVariant)
{
    QWidget hidden;
    QWidget raw;
    unsigned int form = 0;
    hidden.setWindowTitle(QStringLiteral("Hidden"));
    struct Case
    {
        const char *name;
        Handle handle;
        const char *title;
        bool visible, closed, enabled;
    };
    const Case cases[] = {
        {"qt", ZrGlobalWindowHandle::GetOrCreateHandle(&hidden, ZrWindowTypeStandard, {}), "Hidden",
         false, false, true},
        {"raw", ZrGlobalWindowHandle::GetOrCreateRawHandle(&raw, {}, ZrWindowTypeStandard), "",
         false, true, true},
        {"form", ZrGlobalWindowHandle::GetOrCreateHandle(&form, ZrWindowTypeStandard), "", false,
         true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.handle->windowTitle(), QString::fromLatin1(c.title));
        EXPECT_EQ(c.handle->isVisible(), c.visible);
        EXPECT_EQ(c.handle->isClosed(), c.closed);
        EXPECT_EQ(c.handle->isEnabled(), c.enabled);
        EXPECT_FALSE(c.handle->isDestroyed());
        EXPECT_TRUE(c.handle->isValid());
        EXPECT_TRUE(c.handle->isWindow());
        EXPECT_FALSE(c.handle->isDockWindow());
        EXPECT_FALSE(c.handle->isTabbified());
        EXPECT_FALSE(c.handle->isActive());
    }
}

// Each case acts on a new widget, and nothing but the widget is touched. The handle has to notice
// the changes by itself.
TEST_F(ZrGlobalWindowHandleTest, AQtHandleReportsWhatItsWidgetDoes)
{
    struct Case
    {
        const char *name;
        std::function<void(QWidget *)> act;
        QStringList expected;
    };
    const Case cases[] = {
        {"title once per change",
         [](QWidget *w) {
             // The second "A" changes nothing and must stay silent, so three calls give two
             // entries.
             w->setWindowTitle("A");
             w->setWindowTitle("A");
             w->setWindowTitle("B");
         },
         {"title:A", "title:B"}},
        {"icon every time", [](QWidget *w) { w->setWindowIcon(QIcon()); }, {"icon"}},
        {"enabled",
         [](QWidget *w) {
             w->setEnabled(false);
             w->setEnabled(true);
         },
         {"disabled", "enabled"}},
        {"shown, hidden, shown",
         [](QWidget *w) {
             w->show();
             w->hide();
             w->show();
         },
         {"shown", "hidden", "shown"}},
        {"close, then the hide says nothing, shown again",
         [](QWidget *w) {
             // Closing also hides the widget, but only "closed" is reported for both. Showing it
             // again afterwards counts as a normal show.
             w->show();
             w->close();
             w->show();
         },
         {"shown", "closed", "shown"}},
        {"window state", [](QWidget *w) { w->setWindowState(Qt::WindowMaximized); }, {"state:2"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        const Handle handle
            = ZrGlobalWindowHandle::GetOrCreateHandle(&window, ZrWindowTypeStandard, {});
        QStringList log;
        QObject context;
        recordHandle(handle.get(), &log, &context);
        c.act(&window);
        // Whether a shown window becomes active is up to the platform, so those entries are left
        // out of the comparison.
        EXPECT_EQ(withoutActivation(log), c.expected);
        // Besides the reports, the handle's own answers have to agree with the widget after each
        // case.
        EXPECT_EQ(handle->isVisible(), window.isVisible());
        EXPECT_EQ(handle->isEnabled(), window.isEnabled());
        EXPECT_EQ(handle->windowTitle(), window.windowTitle());
        EXPECT_EQ(handle->windowState(), window.windowState());
    }
}

// The handle reports the close when the request arrives, before the widget's answer is known. A
// refusal is put right afterwards by a second report.
TEST_F(ZrGlobalWindowHandleTest, ARefusedCloseIsReportedClosedAndThenShownAgain)
{
    RefusingWidget window;
    window.show();
    const Handle handle
        = ZrGlobalWindowHandle::GetOrCreateHandle(&window, ZrWindowTypeStandard, {});
    QStringList log;
    QObject context;
    recordHandle(handle.get(), &log, &context);
    const auto visibility = [&log] { return withoutActivation(log); };
    window.close();
    // For a moment the two disagree: the widget is still visible while its handle already says
    // closed.
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(visibility(), QStringList({"closed"}));
    EXPECT_TRUE(handle->isClosed());
    // The correction comes only once events are processed, so a spy created after close() does not
    // miss it. The wait ends with the first signal, or fails after ten seconds.
    QSignalSpy shown(handle.get(), &ZrGlobalWindowHandle::windowShown);
    ASSERT_TRUE(shown.wait(10000));
    EXPECT_EQ(visibility(), QStringList({"closed", "shown"}));
    EXPECT_TRUE(handle->isVisible());
    EXPECT_FALSE(handle->isClosed());

    window.refuse = false;
    window.close();
    // Processing events gives a wrong correction the chance to appear. After an accepted close, no
    // further "shown" may follow.
    QCoreApplication::processEvents();
    EXPECT_EQ(visibility(), QStringList({"closed", "shown", "closed"}));
    EXPECT_FALSE(handle->isVisible());
}

// These variants do not watch a window. Whoever owns the raw widget or the form emits the signals,
// and the handle turns them into its common ones.
TEST_F(ZrGlobalWindowHandleTest, RawAndFormHandlesReportWhatTheirOwnersEmit)
{
    QWidget widget;
    unsigned int form = 0;
    const Handle rawHandle
        = ZrGlobalWindowHandle::GetOrCreateRawHandle(&widget, {}, ZrWindowTypeStandard);
    const Handle formHandle = ZrGlobalWindowHandle::GetOrCreateHandle(&form, ZrWindowTypeStandard);
    auto *raw = as<ZrGlobalQtRawWindowHandle>(rawHandle);
    auto *delphi = as<ZrGlobalDelpiWindowHandle>(formHandle);
    ASSERT_TRUE(raw && delphi);
    QStringList rawLog;
    QStringList formLog;
    QObject context;
    recordHandle(raw, &rawLog, &context);
    recordHandle(delphi, &formLog, &context);

    // The repeated title is dropped, while both icons are passed on.
    emit raw->widgetEmitWindowTitleChanged("T");
    emit raw->widgetEmitWindowTitleChanged("T");
    emit raw->widgetEmitWindowIconChanged(QIcon());
    emit raw->widgetEmitWindowIconChanged(QIcon());
    emit raw->widgetEmitEnabledStateChanged(false);
    emit raw->widgetEmitShown();
    emit raw->widgetEmitHidden();
    emit raw->widgetEmitClosed();
    emit raw->widgetEmitShown();
    emit raw->widgetEmitClosed();
    // The last three emits add only one pair to the log, active and activated. The visibility
    // signal in particular does not produce another "shown".
    emit raw->widgetEmitActivated();
    emit raw->widgetEmitVisibilityChanged(true);
    emit raw->widgetEmitActiveStateChanged(true);
    EXPECT_EQ(rawLog,
              QStringList({"title:T", "icon", "icon", "disabled", "shown", "hidden", "closed",
                           "shown", "closed", "active", "activated"}));
    EXPECT_FALSE(raw->isActive()) << "a raw handle never answers active";

    emit delphi->formEmitWindowTitleChanged("F");
    emit delphi->formEmitShown();
    // As with the raw handle, the two activation signals together give one pair of entries, but a
    // form handle then also answers that it is active.
    emit delphi->formEmitActivated();
    emit delphi->formEmitActiveStateChanged(true);
    EXPECT_TRUE(delphi->isActive());
    emit delphi->formEmitHidden();
    emit delphi->formEmitClosed();
    EXPECT_EQ(formLog,
              QStringList({"title:F", "shown", "active", "activated", "hidden", "closed"}));
}

// The handles share the active flag between them, so activating one has to take it from the other.
TEST_F(ZrGlobalWindowHandleTest, OnlyOneHandleIsFlaggedActive)
{
    unsigned int formA = 0;
    unsigned int formB = 0;
    auto *a = as<ZrGlobalDelpiWindowHandle>(
        ZrGlobalWindowHandle::GetOrCreateHandle(&formA, ZrWindowTypeStandard));
    auto *b = as<ZrGlobalDelpiWindowHandle>(
        ZrGlobalWindowHandle::GetOrCreateHandle(&formB, ZrWindowTypeStandard));
    QStringList log;
    QObject::connect(a, &ZrGlobalWindowHandle::windowActiveStateChanged,
                     [&](bool v) { log << (v ? "A:true" : "A:false"); });
    QObject::connect(a, &ZrGlobalWindowHandle::windowDeactivated, [&] { log << "A:deactivated"; });
    QObject::connect(b, &ZrGlobalWindowHandle::windowActiveStateChanged,
                     [&](bool v) { log << (v ? "B:true" : "B:false"); });
    QObject::connect(b, &ZrGlobalWindowHandle::windowActivated, [&] { log << "B:activated"; });
    emit a->formEmitActiveStateChanged(true);
    // The entries from activating the first form are dropped, so the log shows only the change
    // from one to the other.
    log.clear();
    emit b->formEmitActiveStateChanged(true);
    // The new handle's state signal comes first, then the old one loses its flag and reports it,
    // and the new one's activated signal comes last. A slot on the state signal is therefore
    // called before the old handle has reported its loss.
    EXPECT_EQ(log, QStringList({"B:true", "A:false", "A:deactivated", "B:activated"}));
    EXPECT_FALSE(a->isActive());
    EXPECT_TRUE(b->isActive());
    log.clear();
    // Activating the handle that is already active is no change and must not emit anything.
    emit b->formEmitActiveStateChanged(true);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(ZrGlobalWindowHandleTest, ADeletedWidgetIsReportedDestroyedOnceAndLeavesTheList)
{
    auto *window = new QWidget;
    window->show();
    // The local share keeps the handle object alive after it has left the list, so that it can
    // still be questioned below.
    const Handle handle = ZrGlobalWindowHandle::GetOrCreateHandle(window, ZrWindowTypeStandard, {});
    const unsigned int id = handle->handleId();
    QStringList log;
    QObject context;
    recordHandle(handle.get(), &log, &context);
    delete window;
    EXPECT_EQ(log.count(QStringLiteral("destroyed")), 1);
    // With the widget gone, the handle must answer without touching it. It still knows that it
    // stood for a Qt widget, but its pointer is null.
    EXPECT_FALSE(handle->isValid());
    EXPECT_FALSE(handle->isVisible());
    EXPECT_FALSE(handle->isEnabled());
    EXPECT_TRUE(handle->isClosed());
    EXPECT_TRUE(handle->isQtWidget());
    EXPECT_EQ(std::get<QWidget *>(handle->internalWindowPointer()), nullptr);
    EXPECT_EQ(ZrGlobalWindowHandle::GetHandle(id), nullptr);
    EXPECT_TRUE(ZrGlobalWindowHandle::GetAllHandles().empty());

    QWidget rawWidget;
    // A raw handle learns of the destruction from its owner's signal. The local share keeps the
    // object in place for the second emit, which must not be reported again.
    auto rawHandle
        = ZrGlobalWindowHandle::GetOrCreateRawHandle(&rawWidget, {}, ZrWindowTypeStandard);
    QSignalSpy destroyed(rawHandle.get(), &ZrGlobalWindowHandle::windowDestroyed);
    emit as<ZrGlobalQtRawWindowHandle>(rawHandle)->widgetEmitDestroyed();
    emit as<ZrGlobalQtRawWindowHandle>(rawHandle)->widgetEmitDestroyed();
    EXPECT_EQ(destroyed.count(), 1);
    EXPECT_FALSE(ZrGlobalWindowHandle::ExistHandle(&rawWidget));
}

// Dropping the last share must not delete the object on the spot, as a slot of that very object
// may still be running.
TEST_F(ZrGlobalWindowHandleTest, TheLastShareGoesThroughDeleteLater)
{
    QWidget window;
    Handle handle = ZrGlobalWindowHandle::GetOrCreateHandle(&window, ZrWindowTypeStandard, {});
    QPointer<ZrGlobalWindowHandle> object(handle.get());
    // After the removal from the list the local variable is the only share left.
    ZrGlobalWindowHandle::RemoveFromHandleList(handle->handleId());
    handle.reset();
    // The object outlives the reset and goes away only once the event loop runs, which the wait
    // below provides.
    EXPECT_FALSE(object.isNull());
    QSignalSpy gone(object.data(), &QObject::destroyed);
    EXPECT_TRUE(gone.wait(10000));
}

// Activation takes one of three ways: a given callback, focus inside the widget, or the handler
// set for a form.
TEST_F(ZrGlobalWindowHandleTest, ActivateRunsTheCallbackOrTheFocusExtension)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *embedded = new QWidget;
    auto *edit = new QLineEdit(embedded);
    layout->addWidget(embedded);
    auto *outside = new QLineEdit;
    layout->addWidget(outside);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The focus starts outside the embedded widget, so a move into it can only come from the
    // activation.
    outside->setFocus();

    int calls = 0;
    QWidget other;
    // With a callback the handle leaves everything to it and does not mark itself active.
    const Handle withCallback
        = ZrGlobalWindowHandle::GetOrCreateHandle(&other, ZrWindowTypeStandard, [&] { ++calls; });
    withCallback->activate();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(withCallback->isActive());

    const Handle handle
        = ZrGlobalWindowHandle::GetOrCreateHandle(embedded, ZrWindowTypeStandard, {});
    QSignalSpy activated(handle.get(), &ZrGlobalWindowHandle::windowActivated);
    // Without a callback the focus goes to the line edit inside the embedded widget. The handle
    // counts as active while the focus is in there and loses that when it moves to the sibling.
    handle->activate();
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_TRUE(handle->isActive());
    EXPECT_EQ(activated.count(), 1);
    outside->setFocus();
    EXPECT_FALSE(handle->isActive());

    unsigned int form = 0;
    auto *delphi = as<ZrGlobalDelpiWindowHandle>(
        ZrGlobalWindowHandle::GetOrCreateHandle(&form, ZrWindowTypeStandard));
    // No handler is set yet, and the call simply has to return.
    delphi->activate();
    // Static variables can be used without a capture, and a lambda that captures nothing can be
    // passed as a plain function pointer.
    static unsigned int s_calledWith = 0;
    static int s_handlerCalls = 0;
    delphi->setActivateDelphiFormHandler([](unsigned int id) {
        s_calledWith = id;
        ++s_handlerCalls;
    });
    delphi->activate();
    EXPECT_EQ(s_handlerCalls, 1);
    EXPECT_EQ(s_calledWith, delphi->handleId());
}

// Whether a handle counts as a window or as tabbed changes with the widget's place, so it is asked
// again after each move.
TEST_F(ZrGlobalWindowHandleTest, DockAndTabFlagsFollowTheParent)
{
    QMainWindow main;
    main.setCentralWidget(new QWidget);
    auto *first = new QDockWidget(QStringLiteral("First"));
    auto *second = new QDockWidget(QStringLiteral("Second"));
    // Created without a parent, the dock widget is a window of its own until the main window takes
    // it in.
    const Handle handle = ZrGlobalWindowHandle::GetOrCreateHandle(first, ZrWindowTypeStandard, {});
    EXPECT_TRUE(handle->isDockWindow());
    EXPECT_TRUE(handle->isWindow());
    main.addDockWidget(Qt::LeftDockWidgetArea, first);
    main.addDockWidget(Qt::LeftDockWidgetArea, second);
    main.tabifyDockWidget(first, second);
    main.show();
    EXPECT_FALSE(handle->isWindow());
    // A floating dock widget is a window again and not tabbed, although it still belongs to the
    // main window.
    first->setFloating(true);
    EXPECT_TRUE(handle->isWindow());
    EXPECT_FALSE(handle->isTabbified());
    // Docking again returns it to the tab group it shared with the second dock widget, so the tab
    // flag comes back.
    first->setFloating(false);
    EXPECT_FALSE(handle->isWindow());
    EXPECT_TRUE(handle->isTabbified());
    first->setFloating(true);
    EXPECT_TRUE(handle->isWindow());
    EXPECT_FALSE(handle->isTabbified());

    QTabWidget tabs;
    // The inner widget is not a tab page itself but lies within one. The flag therefore has to
    // follow the chain of parents and not only look at the direct one.
    auto *page = new QWidget;
    auto *inner = new QWidget;
    const Handle innerHandle
        = ZrGlobalWindowHandle::GetOrCreateHandle(inner, ZrWindowTypeStandard, {});
    EXPECT_FALSE(innerHandle->isTabbified());
    tabs.addTab(page, QStringLiteral("Page"));
    // Gaining a parent is the only change here, and it both sets the tab flag and ends the
    // widget's time as a window.
    inner->setParent(page);
    EXPECT_TRUE(innerHandle->isTabbified());
    EXPECT_FALSE(innerHandle->isWindow());
}
