/*
 * Checks a menu that opens the program's windows and lists the ones already open. The menu fills
 * itself when it is about to show, so the tests open and close it before they read its actions.
 * Fakes record which window was opened or activated. One test lists windows across processes: it
 * starts this test program a second time as a server, reads its windows over IPC, activates one
 * from the menu and reads from a file what the other process did.
 */
#include "ZrApplicationIpc.h"
#include "ZrControlsTestSupport.h"
#include "ZrIpcObject.h"
#include "ZrIpcOpenWindows.h"
#include "ZrLocalIpcServer.h"
#include "ZrOpenWindow.h"
#include "ZrOpenWindowActions.h"
#include "ZrOpenWindows.h"
#include "ZrOpenableWindows.h"
#include "ZrProcessWindows.h"
#include "ZrWindowMenu.h"

#include "ZrTestSupport.h"

#include <QActionGroup>
#include <QDeadlineTimer>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <cstring>
#include <functional>

namespace {

// Each override notes its own name in calls, so a test sees which window was asked for, how often
// and in which order.
class RecordingOpenableWindows : public ZrOpenableWindows
{
public:
    void openStartCenter() override { calls << "openStartCenter"; }
    void openProjects() override { calls << "openProjects"; }
    void openAddresses() override { calls << "openAddresses"; }
    void openGlobalHistory() override { calls << "openGlobalHistory"; }
    void openGlobalEvents() override { calls << "openGlobalEvents"; }
    void openGlobalTodos() override { calls << "openGlobalTodos"; }
    void openGlobalEMailInbox() override { calls << "openGlobalEMailInbox"; }
    void openGlobalEMailOutbox() override { calls << "openGlobalEMailOutbox"; }
    void openGlobalEmailsInTransit() override { calls << "openGlobalEmailsInTransit"; }
    void openCalendar() override { calls << "openCalendar"; }
    void openDossier() override { calls << "openDossier"; }
    void openNotifier() override { calls << "openNotifier"; }
    void openCad() override { calls << "openCad"; }
    void openWindowList() override { calls << "openWindowList"; }

    QStringList calls;
};

// A window that exists only as a list entry. isActive() is always false, so a check mark in the
// menu cannot come from there and must come from comparing window ids.
class ListedWindow : public ZrOpenWindow
{
public:
    ListedWindow(QString name, unsigned int id, QStringList *activated)
        : m_name(std::move(name))
        , m_id(id)
        , m_activated(activated)
    {
    }
    QString name() override { return m_name; }
    bool isActive() const override { return false; }
    void activate() override { *m_activated << m_name; }
    unsigned int winId() const override { return m_id; }
    int type() const override { return 0; }

private:
    QString m_name;
    unsigned int m_id;
    // Not owned, and may be null as long as activate() is not called.
    QStringList *m_activated;
};

// Returns whatever a test has put into the public list, in that order.
class ListedWindows : public ZrOpenWindows
{
public:
    QList<std::shared_ptr<ZrOpenWindow>> asList() override { return windows; }
    QList<std::shared_ptr<ZrOpenWindow>> windows;
};

class WindowMenuTest : public ZrWidgetTest
{
protected:
    void TearDown() override
    {
        // A translator is installed for the whole application and would change later tests.
        // Removing one that was not installed does nothing, so tests without it need no special
        // case.
        QCoreApplication::removeTranslator(&german);
        ZrWidgetTest::TearDown();
    }

    // Shows the menu, which updates it, and closes it again.
    static void openAndClose(QMenu &menu)
    {
        // exec() blocks, so the closing is scheduled first and happens inside the menu's own event
        // loop.
        QTimer::singleShot(0, &menu, [&menu] { menu.close(); });
        menu.exec(QPoint(10, 10));
    }

    // Separators appear as "--", which lets a test compare the whole structure as one list.
    static QStringList texts(const QMenu &menu)
    {
        QStringList result;
        for (const QAction *action : menu.actions())
            result << (action->isSeparator() ? QString("--") : action->text());
        return result;
    }

    std::shared_ptr<RecordingOpenableWindows> openable = std::make_shared<RecordingOpenableWindows>();
    std::shared_ptr<ListedWindows> listed = std::make_shared<ListedWindows>();
    QTranslator german;
};

using ActionFactory = std::function<QAction *(const std::shared_ptr<ZrOpenableWindows> &)>;

// Wraps the constructor of one action class in a function, so that a table can hold different
// classes. The action is made without a parent and belongs to the caller.
template <class Action>
ActionFactory factory()
{
    return [](const std::shared_ptr<ZrOpenableWindows> &windows) { return new Action(windows, nullptr); };
}

// The other program of the cross-process case: this test program started again, which serves
// two windows through an IPC object "served" until one of them is activated.
const char kServedOutput[] = "ZR_WINDOW_MENU_SERVED_OUTPUT";
// The servers in both processes are created with this same key.
const char kLoginKey[] = "1-menu";

// The widget pointers are filled in only inside the other program.
struct ServedWindow {
    const char *name;
    int type;
    QWidget *widget;
};
// The types are in reverse of the order the menu must show: Ledger with 7 stands first here but
// sorts after Journal with 3.
ServedWindow g_servedWindows[] = {{"Ledger", 7, nullptr}, {"Journal", 3, nullptr}};

int countServedWindows(int *count)
{
    *count = 2;
    return 0;
}

// Fills the caller's three parallel arrays. At most maxnum entries are written, so 1 gives Ledger
// alone and 0 gives nothing.
int listServedWindows(char **names, int *winIds, int *types, int maxnum)
{
    for (int i = 0; i < std::min(2, maxnum); ++i) {
        // The id is narrowed to int here and in activateServedWindow() alike, so that the two
        // values can be compared.
        winIds[i] = static_cast<int>(GetWindowIdForWidget(g_servedWindows[i].widget));
        types[i] = g_servedWindows[i].type;
        std::strcpy(names[i], g_servedWindows[i].name);
    }
    return 0;
}

// Activates the window with this id and leaves a record such as "42 Ledger" in the file named by
// the environment. The program quits after any call, so an id that matches nothing ends it without
// a file.
int activateServedWindow(int winId)
{
    for (const ServedWindow &window : g_servedWindows) {
        if (static_cast<int>(GetWindowIdForWidget(window.widget)) != winId)
            continue;
        window.widget->activateWindow();
        QFile output(qEnvironmentVariable(kServedOutput));
        if (output.open(QIODevice::WriteOnly))
            output.write(QByteArray::number(winId) + ' ' + window.name);
    }
    // Deferred until the event loop runs again, so that this handler can return its result first.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    return 0;
}

// The object is released through its own deleteObject() instead of delete.
struct IpcObjectDeleter {
    void operator()(ZrIIpcObject *object) const { object->deleteObject(); }
};
using IpcObject = std::unique_ptr<ZrIIpcObject, IpcObjectDeleter>;

using WindowMenuOtherProgram = ZrWidgetTest;

} // namespace

TEST_F(WindowMenuOtherProgram, ServesTwoWindowsUntilOneIsActivated)
{
    // In an ordinary run the variable is not set and this test steps aside. Only the cross-process
    // test starts the program with it.
    if (qEnvironmentVariableIsEmpty(kServedOutput))
        GTEST_SKIP() << "the other program of the cross-process window menu test";
    QWidget ledger;
    QWidget journal;
    // The handlers read these pointers while exec() runs below, when both widgets are still alive.
    g_servedWindows[0].widget = &ledger;
    g_servedWindows[1].widget = &journal;
    ledger.show();
    journal.show();
    ZrLocalIpcServer server({}, ZrAppType::Roradi, QString(), kLoginKey);
    ASSERT_TRUE(server.isMaster());
    ZrApplicationIpc::setServer(&server);
    IpcObject served(ZrIpcObjectCreate());
    served->setName("served", ZrAppType::Roradi, "served");
    served->setCountWindowsHandler(&countServedWindows);
    served->setWindowListHandler(&listServedWindows);
    served->setActivateWindowHandler(&activateServedWindow);
    // The proxy in the other process asks for the object by this name.
    ASSERT_TRUE(server.registerObject(*static_cast<ZrIpcObject *>(served.get()), QStringLiteral("served")));
    // If nobody activates a window within 120 seconds, the loop ends with 3 and the check of
    // exec() fails, so the process does not stay behind.
    QTimer::singleShot(120000, qApp, [] { QCoreApplication::exit(3); });
    // The starting process waits for this line. Output to a pipe is buffered, hence the flush.
    std::fputs("windows-ready\n", stdout);
    std::fflush(stdout);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    // The server is a local object, so the global pointer to it must go first.
    ZrApplicationIpc::setServer(nullptr);
}

TEST_F(WindowMenuTest, EachActionOpensItsWindowOnce)
{
    struct Case {
        ActionFactory make;
        const char *text;
        const char *call;
        const char *shortcut; // under the German translation
        const char *statusTip;
    };
    const Case cases[] = {
        {factory<ZrOpenStartCenterAction>(), "Start-Center", "openStartCenter", "Ctrl+Shift+F3", "Opens the Start-Center"},
        {factory<ZrOpenProjectsAction>(), "Projects", "openProjects", "Ctrl+Shift+P", "Opens the Project window"},
        {factory<ZrOpenAdressesAction>(), "Addresses", "openAddresses", "Ctrl+Shift+A", "Opens the Address window"},
        {factory<ZrOpenGlobalHistoryAction>(), "History", "openGlobalHistory", "Ctrl+Shift+H", "Opens the History window"},
        {factory<ZrOpenGlobalEventsAction>(), "Events", "openGlobalEvents", "Ctrl+Shift+D", "Opens the Event window"},
        {factory<ZrOpenGlobalTodosAction>(), "Todos", "openGlobalTodos", "Ctrl+Shift+T", "Opens the Todo window"},
        {factory<ZrOpenGlobalEmailInboxAction>(), "E-Mail Inbox", "openGlobalEMailInbox", "", ""},
        {factory<ZrOpenGlobalEmailOutboxAction>(), "E-Mail Outbox", "openGlobalEMailOutbox", "", ""},
        {factory<ZrOpenGlobalEmailsInTransitAction>(), "E-Mails in transit", "openGlobalEmailsInTransit", "", ""},
        {factory<ZrOpenCalendarAction>(), "Scheduler", "openCalendar", "Ctrl+Shift+S", "Opens the Scheduler window"},
        {factory<ZrOpenDossierAction>(), "Dossier", "openDossier", "Ctrl+Shift+E", "Opens the dossier window"},
        {factory<ZrOpenNotifierAction>(), "Notifier", "openNotifier", "", "Opens the notifier"},
        {factory<ZrOpenCadAction>(), "Corvella CAD", "openCad", "Ctrl+Shift+C", "Opens the Corvella CAD application"},
        {factory<ZrOpenWindowListAction>(), "List", "openWindowList", "Ctrl+Shift+L", "Opens the window list"},
    };
    // The expected shortcuts hold only with Qt's German translation in place, so it is installed
    // before the first action is made.
    ASSERT_TRUE(german.load("qtbase_de", QLibraryInfo::location(QLibraryInfo::TranslationsPath)));
    QCoreApplication::installTranslator(&german);
    for (const Case &c : cases) {
        openable->calls.clear();
        std::unique_ptr<QAction> action(c.make(openable));
        EXPECT_EQ(action->text(), c.text);
        EXPECT_EQ(action->statusTip(), c.statusTip) << c.text;
        // Portable text gives the English key names whatever the translation, which lets the table
        // use "Ctrl+Shift+P".
        EXPECT_EQ(action->shortcut().toString(QKeySequence::PortableText), c.shortcut) << c.text;
        EXPECT_FALSE(action->icon().isNull()) << c.text;
        EXPECT_FALSE(action->isCheckable()) << c.text;
        // The action keeps no state between triggers: two triggers make two calls.
        action->trigger();
        action->trigger();
        EXPECT_EQ(openable->calls, QStringList({c.call, c.call})) << c.text;
    }
    // Destroying an action gives its share back.
    const long before = openable.use_count();
    // The action holds a share of the windows object while it lives; the count shows that the
    // share is released.
    delete new ZrOpenCadAction(openable, nullptr);
    EXPECT_EQ(openable.use_count(), before);
}

TEST_F(WindowMenuTest, GermanKeyNamesNeedTheGermanTranslation)
{
    // Has to be made before the translator is installed. The second action below differs from it
    // only in that.
    ZrOpenAdressesAction english(openable, nullptr);
    EXPECT_NE(english.shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    ASSERT_TRUE(german.load("qtbase_de", QLibraryInfo::location(QLibraryInfo::TranslationsPath)));
    QCoreApplication::installTranslator(&german);
    ZrOpenAdressesAction translated(openable, nullptr);
    EXPECT_EQ(translated.shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
}

TEST_F(WindowMenuTest, StructureWithoutWindows)
{
    // Uses the hook for extra entries to show where they land: behind the second separator and
    // before "List".
    class CustomMenu : public ZrWindowMenu
    {
    public:
        using ZrWindowMenu::ZrWindowMenu;
        void addCustomActions(QObject *parent) override { addAction(new QAction("Own entry", parent)); }
    };
    CustomMenu menu(std::make_tuple(std::shared_ptr<ZrOpenWindows>(listed), std::shared_ptr<ZrOpenableWindows>(openable)),
                    nullptr);
    EXPECT_EQ(menu.title(), "&Windows");
    // The entries exist only after the menu has been shown once.
    openAndClose(menu);
    EXPECT_EQ(texts(menu), QStringList({"Start-Center", "--", "Projects", "Addresses", "&Entries", "Scheduler", "Dossier",
                                        "Notifier", "Corvella CAD", "--", "Own entry", "List", "--"}));
    // Position 4 counts the separator: Start-Center, separator, Projects, Addresses, Entries.
    QMenu *entries = menu.actions().at(4)->menu();
    ASSERT_NE(entries, nullptr);
    EXPECT_FALSE(entries->icon().isNull());
    EXPECT_EQ(texts(*entries), QStringList({"History", "Events", "Todos", "E-Mail Inbox", "E-Mails in transit",
                                            "E-Mail Outbox"}));
    // Position 4 of the submenu is "E-Mails in transit", which stands between inbox and outbox.
    entries->actions().at(4)->trigger();
    EXPECT_EQ(openable->calls, QStringList({"openGlobalEmailsInTransit"}));
}

TEST_F(WindowMenuTest, TwelveWindowsNumberedAndTheOwnWindowChecked)
{
    QWidget owner;
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    QWidget other;
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    QStringList activated;
    for (int i = 1; i <= 12; ++i) {
        unsigned int id = 0x7ffff000u + i; // numbers no window of this process has
        // Window 5 is the owner of the menu and should be checked. Window 7 belongs to the same
        // process but is not the owner, so it must stay unchecked.
        if (i == 5)
            id = GetWindowIdForWidget(&owner);
        if (i == 7)
            id = GetWindowIdForWidget(&other);
        listed->windows << std::make_shared<ListedWindow>(QString("Window %1").arg(i), id, &activated);
    }
    ZrWindowMenu menu(listed, openable, &owner);
    openAndClose(menu);
    // The second opening must replace the entries: 12 are expected afterwards, not 24.
    openAndClose(menu);

    QList<QAction *> entries;
    for (QAction *action : menu.actions()) {
        // Only the entries for open windows are checkable, which tells them from the fixed
        // actions.
        if (action->isCheckable())
            entries << action;
    }
    ASSERT_EQ(entries.size(), 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(entries[i]->text(), QString("&%1. Window %1").arg(i + 1));
        EXPECT_EQ(entries[i]->statusTip(), QString("Activates the window Window %1").arg(i + 1));
        EXPECT_EQ(entries[i]->isChecked(), i == 4) << i;
    }
    // The first and the last entry share one group.
    EXPECT_EQ(entries[0]->actionGroup(), entries[11]->actionGroup());
    // Index 6 is "Window 7", and only that window may be activated.
    entries[6]->trigger();
    EXPECT_EQ(activated, QStringList({"Window 7"}));
    grab(owner, "ZrWindowMenu-owner");
}

TEST_F(WindowMenuTest, AnOwnerWithoutNativeWindowChecksNothing)
{
    QWidget owner;
    // The null list is fine because this entry is never triggered.
    listed->windows << std::make_shared<ListedWindow>("Only", 1, nullptr);
    ZrWindowMenu menu(listed, openable, &owner);
    // Showing the menu would give the owner a native window: only the update runs here.
    emit menu.aboutToShow();
    // internalWinId() only looks, whereas winId() would create the native window whose absence is
    // being tested.
    EXPECT_EQ(owner.internalWinId(), WId(0));
    int checked = 0;
    for (QAction *action : menu.actions())
        checked += action->isChecked() ? 1 : 0;
    EXPECT_EQ(checked, 0);
    EXPECT_EQ(menu.actions().last()->text(), "&1. Only");
}

TEST_F(WindowMenuTest, ListsTheWindowsOfAnotherProgramAndActivatesOneThere)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Both programs work in this temporary folder, apart from servers of the running session. It
    // must be set before the environment for the other program is copied below.
    ZrTest::ScopedEnvironment runtime("XDG_RUNTIME_DIR", QFile::encodeName(folder.path()));
    const QString served = folder.filePath("activated");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // This variable makes the other program serve its windows instead of skipping the test, and
    // names the file for its record.
    environment.insert(kServedOutput, served);
    QProcess other;
    other.setProcessEnvironment(environment);
    // Error output goes straight through to the console, while standard output is kept for the
    // ready line.
    other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    other.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=WindowMenuOtherProgram.ServesTwoWindowsUntilOneIsActivated"});
    QByteArray said;
    const QDeadlineTimer ready(120000);
    // The ready line can arrive in pieces and among other output, so everything read is collected.
    // The loop also ends when the time is up or the other program has stopped.
    while (!said.contains("windows-ready\n") && !ready.hasExpired() && other.state() != QProcess::NotRunning) {
        other.waitForReadyRead(1000);
        said += other.readAllStandardOutput();
    }
    ASSERT_TRUE(said.contains("windows-ready\n")) << said.constData();

    // Created only once the other program is ready, so that program's server is the first with
    // this key.
    ZrLocalIpcServer server({}, ZrAppType::Cad, QString(), kLoginKey);
    ZrApplicationIpc::setServer(&server);
    IpcObject proxy(ZrIpcObjectCreate());
    // The last argument matches the name under which the other program registered its object.
    proxy->setName("menu", ZrAppType::Roradi, "served");
    ZrIIpcObject *object = proxy.get();
    QWidget owner;
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    // The lambda holds a plain pointer. It stays valid because the menu is declared after the
    // proxy and is therefore destroyed before it.
    ZrWindowMenu menu(std::make_shared<ZrIpcOpenWindows>([object] { return object; }), openable, &owner);
    openAndClose(menu);

    QList<QAction *> entries;
    for (QAction *action : menu.actions()) {
        if (action->isCheckable())
            entries << action;
    }
    ASSERT_EQ(entries.size(), 2);
    // Sorted by type; none of them is a window of this program.
    EXPECT_EQ(entries[0]->text(), "&1. Journal");
    // Type 3 comes before type 7, although the other program lists Ledger first.
    EXPECT_EQ(entries[1]->text(), "&2. Ledger");
    EXPECT_FALSE(entries[0]->isChecked());
    EXPECT_FALSE(entries[1]->isChecked());
    entries[1]->trigger();

    // Activation makes the other program quit, so waiting for its end ensures that the record is
    // complete before it is read.
    ASSERT_TRUE(other.waitForFinished(120000));
    EXPECT_EQ(other.exitCode(), 0);
    QFile activated(served);
    ASSERT_TRUE(activated.open(QIODevice::ReadOnly));
    // The record has the form "id name". Splitting at the blank gives two parts because the window
    // names contain none.
    const QList<QByteArray> record = activated.readAll().split(' ');
    ASSERT_EQ(record.size(), 2);
    EXPECT_NE(record[0].toLongLong(), 0);
    EXPECT_EQ(record[1], "Ledger");
    // Cleared while the local server still exists, so that no pointer to a destroyed server
    // remains.
    ZrApplicationIpc::setServer(nullptr);
}
