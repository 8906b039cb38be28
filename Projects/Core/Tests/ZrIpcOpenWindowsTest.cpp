/*
 * Checks the merged window list and the window-opening commands against IPC objects living in the
 * test process, and the CAD program's behaviour against a probe started as its own process.
 * Handlers on the served objects answer from two global records and note there what reached them,
 * so a test fills a record, acts through a proxy and reads the record back. The proxies find the
 * served objects through the server the fixture installs, which has to be in place before a proxy
 * is used. Lists and activations complete within the call, while commands arrive once events run.
 */
#include "ZrIpcOpenWindows.h"
#include "ZrIpcOpenableWindows.h"

#include "ZrApplicationIpc.h"
#include "ZrIpcObject.h"
#include "ZrLocalIpcServer.h"
#include "ZrTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The windows one served object lists, and what reached it.
struct ServedWindows
{
    struct Window
    {
        int id;
        int type;
        std::string name;
    };
    std::vector<Window> windows;
    int count = -1; // the count to answer; -1 answers the number of windows
    // Set below the real number of windows, this makes an answer whose count promises more entries
    // than the list delivers.
    int listed = -1; // how many entries the list fills; -1 fills all it is asked for
    int activated = 0;
    std::string executed;
};
// The handlers are plain functions with no context argument, so each record is a global bound to
// its handlers as a template argument. A reference template argument needs an object with static
// storage duration, which rules out a fixture member.
ServedWindows g_roradiSide;
ServedWindows g_cadSide;

template<ServedWindows &side>
int countServed(int *count)
{
    *count = side.count >= 0 ? side.count : static_cast<int>(side.windows.size());
    return 0;
}

template<ServedWindows &side>
int listServed(char **names, int *winIds, int *types, int maxnum)
{
    // With three windows, listed = 1 and maxnum = 3, one entry is written and the other two stay
    // as the caller prepared them.
    const int fill = side.listed >= 0 ? side.listed : maxnum;
    // The smallest of the three limits wins, so neither the caller's arrays nor the record is
    // overrun when the announced count is larger than the number of windows.
    for (int i = 0; i < std::min({fill, maxnum, static_cast<int>(side.windows.size())}); ++i) {
        winIds[i] = side.windows[static_cast<size_t>(i)].id;
        types[i] = side.windows[static_cast<size_t>(i)].type;
        const std::string &name = side.windows[static_cast<size_t>(i)].name;
        // The extra byte carries the terminating NUL along.
        std::memcpy(names[i], name.c_str(), name.size() + 1);
    }
    // A short list still reports 0, so the caller can tell it only from the entries left unfilled.
    return 0;
}

template<ServedWindows &side>
int activateServed(int winId)
{
    side.activated = winId;
    return 0;
}

template<ServedWindows &side>
int executeServed(const char *name, int intParam, const char *strParam)
{
    // Joins the call into one comparable string: "EditAddress" with 0 and an empty string becomes
    // "EditAddress/0/".
    side.executed = std::string(name) + "/" + std::to_string(intParam) + "/" + strParam;
    return 0;
}

// Objects from ZrIpcObjectCreate are released through their own deleteObject() instead of a delete
// expression in the test.
struct OpenWindowsObjectDeleter
{
    void operator()(ZrIIpcObject *object) const { object->deleteObject(); }
};
using OpenWindowsObject = std::unique_ptr<ZrIIpcObject, OpenWindowsObjectDeleter>;

template<ServedWindows &side>
void serve(ZrIIpcObject *object, const char *name)
{
    // A served object carries the same text as first and third argument. The proxies in SetUp
    // differ there: their third argument is the name of the served object they talk to.
    object->setName(name, ZrAppType::Roradi, name);
    object->setCountWindowsHandler(&countServed<side>);
    object->setWindowListHandler(&listServed<side>);
    object->setActivateWindowHandler(&activateServed<side>);
    object->setExecuteFunctionHandler(&executeServed<side>);
}

// "roradi" and "cad" objects served by a master in this process; the proxies reach them through
// the same dispatch as calls from another program.
class ZrIpcOpenWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The records are globals and outlive a fixture, so what an earlier test left in them is
        // dropped before the handlers are installed.
        g_roradiSide = ServedWindows();
        g_cadSide = ServedWindows();
        serve<g_roradiSide>(m_roradi.get(), "roradi");
        serve<g_cadSide>(m_cad.get(), "cad");
        // registerObject takes the concrete class, while the factory hands out the interface,
        // hence the downcast.
        ASSERT_TRUE(m_server.registerObject(*static_cast<ZrIpcObject *>(m_roradi.get()),
                                            QStringLiteral("roradi")));
        ASSERT_TRUE(m_server.registerObject(*static_cast<ZrIpcObject *>(m_cad.get()),
                                            QStringLiteral("cad")));
        m_roradiProxy->setName("roradiProxy", ZrAppType::Roradi, "roradi");
        m_cadProxy->setName("cadProxy", ZrAppType::Roradi, "cad");
        ZrApplicationIpc::setServer(&m_server);
    }

    // Runs before the fixture's members are destroyed, so the installed pointer does not outlast
    // m_server.
    void TearDown() override { ZrApplicationIpc::setServer(nullptr); }

    // The factory hands out a borrowed pointer; the fixture keeps ownership, so a list or window
    // built from it must not be used after the test body.
    ZrIpcObjectFactory roradi()
    {
        return [this] { return m_roradiProxy.get(); };
    }
    ZrIpcObjectFactory cad()
    {
        return [this] { return m_cadProxy.get(); };
    }

    // The order of these members matters. QApplication keeps referring to argc and argv, so they
    // come first; the runtime folder must exist before the environment names it, and the
    // environment must be set before the server picks its socket folder. Destruction runs
    // backwards, so the objects go before the server and the folder goes after it.
    int m_argc = 1;
    char m_name[5] = "test";
    char *m_argv[2] = {m_name, nullptr};
    QApplication m_application{m_argc, m_argv};
    QTemporaryDir m_runtime;
    ZrTest::ScopedEnvironment m_environment{"XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path())};
    ZrLocalIpcServer m_server{{}, ZrAppType::Roradi, QString(), QStringLiteral("1-open")};
    OpenWindowsObject m_roradi{ZrIpcObjectCreate()};
    OpenWindowsObject m_cad{ZrIpcObjectCreate()};
    OpenWindowsObject m_roradiProxy{ZrIpcObjectCreate()};
    OpenWindowsObject m_cadProxy{ZrIpcObjectCreate()};
};

// Gives one "type:id:name" string per window in list order, such as "12:100000:Addresses", so one
// comparison covers content and order.
QStringList describe(const QList<std::shared_ptr<ZrOpenWindow>> &windows)
{
    QStringList result;
    for (const auto &window : windows)
        result << QStringLiteral("%1:%2:%3")
                      .arg(window->type())
                      .arg(window->winId())
                      .arg(window->name());
    return result;
}

} // namespace

// The ids tell the programs apart: 100000 and up for roradi, 200000 for cad. Types sort as
// numbers, 3, 5, 12, whichever program listed them; sorted as text, "12" would come first.
TEST_F(ZrIpcOpenWindowsTest, BothProgramsWindowsComeTogetherByTypeAndActivateWhereTheyWereListed)
{
    g_roradiSide.windows = {{100000, 12, "Addresses"}, {100001, 3, "Projects"}};
    g_cadSide.windows = {{200000, 5, "Drawing"}};
    ZrIpcOpenWindows open(roradi());
    open.addIpcCallback(cad());
    const auto windows = open.asList();
    EXPECT_EQ(describe(windows),
              QStringList({"3:100001:Projects", "5:200000:Drawing", "12:100000:Addresses"}));
    // An assertion that stops the test, since the lines below index into the list.
    ASSERT_EQ(windows.size(), 3);
    EXPECT_FALSE(windows[1]->isActive());
    // The middle entry came from cad, so its id must reach the cad record and leave the roradi one
    // at 0.
    windows[1]->activate();
    EXPECT_EQ(g_cadSide.activated, 200000);
    EXPECT_EQ(g_roradiSide.activated, 0);
    windows[2]->activate();
    EXPECT_EQ(g_roradiSide.activated, 100000);
}

// Three windows are present in each case of the table; what varies is the count announced and the
// number of entries filled. A count of 32 or 40 yields nothing although three windows could be
// listed, and entries left unfilled are dropped instead of showing up with id 0.
TEST_F(ZrIpcOpenWindowsTest, UnfilledOrRefusedListsAndMissingObjectsGiveNoWindows)
{
    struct Case
    {
        const char *name;
        int count;
        int listed;
        int windows;
    };
    const Case cases[] = {
        {"all filled", -1, -1, 3},         {"a short answer", -1, 1, 1},
        {"an empty answer", -1, 0, 0},     {"32 windows counted", 32, -1, 0},
        {"40 windows counted", 40, -1, 0}, {"none counted", 0, -1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        g_roradiSide.windows = {{100000, 12, "A"}, {100001, 12, "B"}, {100002, 12, "C"}};
        g_roradiSide.count = c.count;
        g_roradiSide.listed = c.listed;
        // The temporary list object is gone after this statement; the windows stay valid through
        // their shared pointers.
        const auto windows = ZrIpcOpenWindows(roradi()).asList();
        EXPECT_EQ(windows.size(), c.windows);
        for (const auto &window : windows)
            EXPECT_NE(window->winId(), 0u);
    }
    // Clears the count and fill limit left by the last case, which would otherwise hide the window
    // below.
    g_roradiSide = ServedWindows();
    g_roradiSide.windows = {{100000, 12, "A"}};
    // A factory that yields null is skipped, and the callback added after it still contributes its
    // window.
    ZrIpcOpenWindows withNull([] { return static_cast<ZrIIpcObject *>(nullptr); });
    withNull.addIpcCallback(roradi());
    EXPECT_EQ(describe(withNull.asList()), QStringList({"12:100000:A"}));
    // The object may have vanished between listing and activating; activate() then has to return
    // quietly.
    ZrIpcOpenWindow(5, 12, QStringLiteral("Gone"), [] {
        return static_cast<ZrIIpcObject *>(nullptr);
    }).activate();
    // An empty factory differs from one returning null: constructing with it is accepted, and the
    // exception comes when asList() calls it.
    ZrIpcOpenWindows empty{ZrIpcObjectFactory()};
    EXPECT_THROW(empty.asList(), std::bad_function_call);
}

// The count is another program's word: past what a list holds, no list is asked for, so no
// buffers are made for it.
TEST(ZrIpcOpenWindowsCount, ACountPastTheLongestListAsksForNoList)
{
    // Overrides the two calls directly, so no server or dispatch takes part and the requested list
    // size can be seen.
    struct Answering : ZrIpcObject
    {
        int counted = 0;
        // Stays 0 when no list is requested, which is what the oversized cases check.
        int askedFor = 0;
        int CallCountWindows(int *count) override
        {
            *count = counted;
            return 0;
        }
        int CallWindowList(char **names, int *winIds, int *types, int maxnum) override
        {
            // One entry is filled whatever size is requested, so a count of kMaxWindows still ends
            // in one window.
            askedFor = maxnum;
            winIds[0] = 100000;
            types[0] = 12;
            std::strcpy(names[0], "A");
            return 0;
        }
    };
    struct Case
    {
        int counted;
        int askedFor;
        int windows;
    };
    // Both sides of the limit are covered: kMaxWindows is still asked for in full, one more is not
    // asked for at all, and neither is 1 << 20, that is 1048576.
    const Case cases[] = {{1, 1, 1}, {ZrIIpcObject::kMaxWindows, ZrIIpcObject::kMaxWindows, 1},
                          {ZrIIpcObject::kMaxWindows + 1, 0, 0}, {1 << 20, 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.counted);
        Answering object;
        object.counted = c.counted;
        const auto windows = ZrIpcOpenWindows([&object] { return &object; }).asList();
        EXPECT_EQ(object.askedFor, c.askedFor);
        EXPECT_EQ(windows.size(), c.windows);
    }
}

TEST_F(ZrIpcOpenWindowsTest, EachOpenOperationSendsItsCommand)
{
    ZrIpcOpenableWindows openable(roradi());
    struct Case
    {
        // A member pointer lets one loop run the operations; each is expected to send its command
        // with 0 and an empty string.
        void (ZrIpcOpenableWindows::*open)();
        const char *command;
    };
    const Case cases[] = {
        {&ZrIpcOpenableWindows::openStartCenter, "ShowStartCenter"},
        {&ZrIpcOpenableWindows::openProjects, "EditProject"},
        {&ZrIpcOpenableWindows::openAddresses, "EditAddress"},
        {&ZrIpcOpenableWindows::openGlobalHistory, "EditProtocol"},
        {&ZrIpcOpenableWindows::openGlobalEvents, "EditEvents"},
        {&ZrIpcOpenableWindows::openGlobalTodos, "EditTodos"},
        {&ZrIpcOpenableWindows::openGlobalEMailInbox, "ShowEmailsInbound"},
        {&ZrIpcOpenableWindows::openGlobalEMailOutbox, "ShowEmailsOutbound"},
        {&ZrIpcOpenableWindows::openGlobalEmailsInTransit, "ShowEmailsInTransit"},
        {&ZrIpcOpenableWindows::openCalendar, "EditScheduler"},
        {&ZrIpcOpenableWindows::openDossier, "EditDossier"},
        {&ZrIpcOpenableWindows::openNotifier, "ShowNotifier"},
        {&ZrIpcOpenableWindows::openWindowList, "EditWindowList"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        // Without this the wait below would end at once on the previous command.
        g_roradiSide.executed.clear();
        (openable.*c.open)();
        // Sent without waiting for an answer: the served side sees it once events run.
        const std::string expected = std::string(c.command) + "/0/";
        ZrTest::waitUntil([] { return !g_roradiSide.executed.empty(); }, 10000);
        EXPECT_EQ(g_roradiSide.executed, expected);
    }
    // With a null object the two calls merely have to return; an empty factory throws, as it does
    // for the window list.
    ZrIpcOpenableWindows nothing([] { return static_cast<ZrIIpcObject *>(nullptr); });
    nothing.openAddresses();
    nothing.openCad();
    EXPECT_THROW(ZrIpcOpenableWindows(ZrIpcObjectFactory()).openAddresses(),
                 std::bad_function_call);
}

TEST_F(ZrIpcOpenWindowsTest, OpenCadOutsideTheCadProgramPostsControlShiftC)
{
    struct KeyCatcher : QObject
    {
        // Holds copies, because Qt deletes a posted event after delivering it.
        QList<QKeyEvent> presses;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            // A filter on the application sees events for other objects too; the check keeps those
            // addressed to the application itself.
            if (watched == QCoreApplication::instance() && event->type() == QEvent::KeyPress)
                presses.append(*static_cast<QKeyEvent *>(event));
            // Returning false lets the event travel on, so watching does not change the outcome.
            return false;
        }
    } catcher;
    m_application.installEventFilter(&catcher);
    ZrIpcOpenableWindows(cad()).openCad();
    EXPECT_TRUE(catcher.presses.isEmpty()) << "posted, not sent";
    // Delivers the posted event. The list was empty before this and must hold exactly one press
    // afterwards.
    QCoreApplication::processEvents();
    ASSERT_EQ(catcher.presses.size(), 1);
    const QKeyEvent &press = catcher.presses.first();
    EXPECT_EQ(press.key(), Qt::Key_C);
    EXPECT_EQ(press.modifiers(), Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(press.text().isEmpty());
    EXPECT_FALSE(press.isAutoRepeat());
    EXPECT_EQ(press.count(), 1);
    // The shortcut replaces the IPC command: the cad object was reachable, yet nothing was
    // executed on it.
    EXPECT_TRUE(g_cadSide.executed.empty());
}

namespace {

// A program folder in the temporary folder holding the core probe as CorvellaProbe and, when
// asked, as further programs, with its workstation file; the environment runs the probe there.
QProcessEnvironment probeProgramFolder(const QTemporaryDir &folder, const QStringList &copies)
{
    // QFile::copy does not create folders, so this comes first. Copy results are not reported
    // here; the callers check that the programs they need exist.
    QDir().mkpath(folder.filePath(QStringLiteral("Program")));
    for (const QString &name : QStringList{QStringLiteral("CorvellaProbe")} + copies)
        QFile::copy(QString::fromUtf8(ZR_CORE_APPLICATION_PROBE),
                    folder.filePath(QStringLiteral("Program/") + name));
    QFile ini(folder.filePath(QStringLiteral("Program/Workstation.ini")));
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[Directories]\r\nDocuments=dbhost/3051:/data/main.fdb\r\nAppData="
                  + QFile::encodeName(folder.filePath(QStringLiteral("AppData"))) + "\r\n");
    // Starts from the current environment and redirects the runtime, data and platform folders
    // into the temporary one, which keeps the probe away from the user's own files and running
    // servers.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZR_PLATFORM_ROOT"),
                       folder.filePath(QStringLiteral("platform")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                       folder.filePath(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), folder.filePath(QStringLiteral("data")));
    // Lets the probe create windows without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Turns off leak detection in an AddressSanitizer build, where a leak report would alter the
    // exit code the tests compare with 0.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    return environment;
}

} // namespace

TEST(ZrIpcOpenableWindowsInCad, OpenCadBringsTheMainWindowForwardWithoutAKeyPress)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString program = folder.filePath(QStringLiteral("Program/CorvellaProbe"));
    QProcessEnvironment environment = probeProgramFolder(folder, {});
    ASSERT_TRUE(QFile::exists(program));
    environment.insert(QStringLiteral("ZR_PROBE_MODE"), QStringLiteral("opencad"));
    environment.insert(QStringLiteral("ZR_PROBE_TYPE"), QStringLiteral("2"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, QStringList());
    ASSERT_TRUE(process.waitForFinished(60000));
    const QByteArray output = process.readAllStandardOutput();
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    // The newline belongs to the match, so a value such as 10 does not pass for 1.
    EXPECT_TRUE(output.contains("mainVisible=1\n")) << output.constData();
    EXPECT_TRUE(output.contains("plainVisible=0\n")) << output.constData();
    EXPECT_TRUE(output.contains("keyPresses=0\n")) << output.constData();
}

// The CAD program asks for the addresses while no roradi program runs: the roradi program of its
// folder is started with a ticket and, once it has published "roradi", receives the command.
TEST(ZrIpcOpenableWindowsStart, OpenAddressesStartsAMissingRoradiProgramThatThenGetsTheCommand)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QProcessEnvironment environment
        = probeProgramFolder(folder, {QStringLiteral("CorvellaRoradi")});
    // The program to be started is this copy of the probe; without it the test could not tell a
    // failed copy from a failed start.
    ASSERT_TRUE(QFile::exists(folder.filePath(QStringLiteral("Program/CorvellaRoradi"))));
    // The record returns through a file, as the program that writes it is not the process this
    // test starts.
    const QString served = folder.filePath(QStringLiteral("served"));
    environment.insert(QStringLiteral("ZR_PROBE_MODE"), QStringLiteral("openaddresses"));
    environment.insert(QStringLiteral("ZR_PROBE_TYPE"), QStringLiteral("2"));
    environment.insert(QStringLiteral("ZR_PROBE_OUTPUT"), served);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(folder.filePath(QStringLiteral("Program/CorvellaProbe")), QStringList());
    ASSERT_TRUE(process.waitForFinished(120000));
    const QByteArray output = process.readAllStandardOutput();
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    EXPECT_TRUE(output.contains("opened=1\n")) << output.constData();

    // The started program runs detached; it writes what it executed and ends.
    QElapsedTimer elapsed;
    elapsed.start();
    QByteArray record;
    // Polls every 50 ms for up to a minute and stops at the first non-empty read. Opening fails
    // until the file exists, which simply means another round.
    while (elapsed.elapsed() < 60000) {
        QFile file(served);
        if (file.open(QIODevice::ReadOnly))
            record = file.readAll();
        if (!record.isEmpty())
            break;
        QThread::msleep(50);
    }
    // Three lines without a final newline: the command, then the two arguments the program was
    // started with. A trailing newline would make a fourth, empty entry.
    const QStringList lines = QString::fromUtf8(record).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3) << record.constData();
    EXPECT_EQ(lines[0], QStringLiteral("EditAddress/0/"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("/P="))) << record.constData();
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("/IpcTicket="))) << record.constData();
    // The ticket ends with the object's name and 1, after the name of the server that issued it.
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral(":roradi:1"))) << record.constData();
}
