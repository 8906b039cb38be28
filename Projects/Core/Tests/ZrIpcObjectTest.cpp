/*
 * Checks how window lists, counts and commands travel from a ZrIIpcObject proxy through
 * ZrLocalIpcServer to the handlers of a served object, within one process. The fixture publishes
 * the served object as "roradi" and a hand-written one as "three", aims the proxy at the first and
 * sets the server for ZrApplicationIpc. The plain function handlers take their answers from
 * g_handlers and record there what they were called with. The tests then compare return codes,
 * output buffers and recorded calls, with sentinel values showing what was left alone.
 */
#include "ZrIpcObject.h"

#include "ZrApplicationIpc.h"
#include "ZrLocalIpcServer.h"
#include "ZrString.h"
#include "ZrTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Created on the first call and shared by the tests of this fixture. argc and argv are static
// because QCoreApplication keeps references to them.
QCoreApplication *application()
{
    static int argc = 1;
    static char name[] = "ZrCoreTests";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    return QCoreApplication::instance();
}

// What the handlers saw and answer, shared by the plain function handlers.
struct Handlers
{
    int count = 0;
    int countResult = 0;
    int listResult = 0;
    int listCalls = 0;
    std::string longName;
    int activated = 0;
    std::string executed;
};
// The handlers are plain functions with no context argument, so they share this global; SetUp
// resets it for each test.
Handlers g_handlers;

int countWindows(int *count)
{
    *count = g_handlers.count;
    // The count is written even when the result reports a failure, which lets a test check that
    // such a count is discarded.
    return g_handlers.countResult;
}

int windowList(char **names, int *winIds, int *types, int maxnum)
{
    ++g_handlers.listCalls;
    for (int i = 0; i < maxnum; ++i) {
        winIds[i] = 100000 + i;
        types[i] = 12;
        const std::string name = i == 0 ? g_handlers.longName : "Window " + std::to_string(i);
        // Copies the name with its zero and without a bound, so a buffer must hold size() + 1
        // bytes: 256 for the 255-character name used below.
        std::memcpy(names[i], name.c_str(), name.size() + 1);
    }
    return g_handlers.listResult;
}

int activateWindow(int winId)
{
    g_handlers.activated = winId;
    return 0;
}

int executeFunction(const char *name, int intParam, const char *strParam)
{
    g_handlers.executed = std::string(name) + "/" + std::to_string(intParam) + "/" + strParam;
    return 0;
}

// Answers a window list of three triples whatever is asked, the first name 300 bytes long.
class ThreeWindows : public QObject
{
    Q_OBJECT

public slots:
    // A window takes three strings in a row: id, name and type.
    QStringList slotGetWindowList(int)
    {
        return {QStringLiteral("1"), QString(300, QLatin1Char('n')), QStringLiteral("12"),
                QStringLiteral("2"), QStringLiteral("two"), QStringLiteral("13"),
                QStringLiteral("3"), QStringLiteral("three"), QStringLiteral("14")};
    }
};

struct IpcObjectDeleter
{
    // The objects are given back through deleteObject() rather than with delete.
    void operator()(ZrIIpcObject *object) const { object->deleteObject(); }
};
using IpcObjectPtr = std::unique_ptr<ZrIIpcObject, IpcObjectDeleter>;

// A master of the roradi group in this process publishes a served object as "roradi"; proxies
// of the same kind reach it in the process, through the same dispatch as remote calls.
class ZrIpcObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_handlers = Handlers();
        m_served->setName("served", ZrAppType::Roradi, "roradi");
        m_served->setCountWindowsHandler(&countWindows);
        m_served->setWindowListHandler(&windowList);
        m_served->setActivateWindowHandler(&activateWindow);
        m_served->setExecuteFunctionHandler(&executeFunction);
        ASSERT_TRUE(m_server.registerObject(*static_cast<ZrIpcObject *>(m_served.get()), QStringLiteral("roradi")));
        ASSERT_TRUE(m_server.registerObject(m_three, QStringLiteral("three")));
        m_proxy->setName("proxy", ZrAppType::Roradi, "roradi");
        ZrApplicationIpc::setServer(&m_server);
    }

    // Takes the server away before the fixture's members, the server among them, are destroyed.
    void TearDown() override { ZrApplicationIpc::setServer(nullptr); }

    // The order of the members matters. The runtime folder and the variable that names it exist
    // before the server is built, and on destruction the published objects go before the server
    // does.
    QCoreApplication *m_application = application();
    QTemporaryDir m_runtime;
    ZrTest::ScopedEnvironment m_environment {"XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path())};
    ZrLocalIpcServer m_server {{}, ZrAppType::Roradi, QString(), QStringLiteral("1-ipc")};
    IpcObjectPtr m_served {ZrIpcObjectCreate()};
    IpcObjectPtr m_proxy {ZrIpcObjectCreate()};
    ThreeWindows m_three;
};

} // namespace

TEST_F(ZrIpcObjectTest, CreatedThroughItsClassDescription)
{
    ASSERT_NE(m_served, nullptr);
    ZrString name;
    m_served->name(name);
    EXPECT_EQ(name, QStringLiteral("served"));
    ZrIpcObject *object = ZrIpcObject::createObject();
    ASSERT_NE(object, nullptr);
    object->deleteObject();
}

TEST_F(ZrIpcObjectTest, CallOperationsNeedAnIpcServer)
{
    ZrApplicationIpc::setServer(nullptr);
    // The starting values must survive: without a server each call answers 1 and writes nothing to
    // its outputs.
    int count = 7;
    char buffer[ZrIIpcObject::kNameBufferSize] = "kept";
    char *names[] = {buffer};
    int ids[] = {5};
    int types[] = {6};
    EXPECT_EQ(m_proxy->CallActivateWindow(1), 1);
    EXPECT_EQ(m_proxy->CallCountWindows(&count), 1);
    EXPECT_EQ(m_proxy->CallWindowList(names, ids, types, 1), 1);
    EXPECT_EQ(m_proxy->CallCloseWindow(1), 1);
    EXPECT_EQ(m_proxy->CallExecuteFunction("f", 1, "s"), 1);
    EXPECT_EQ(m_proxy->CallRefreshFunction("f", 1, "s"), 1);
    EXPECT_EQ(count, 7);
    EXPECT_STREQ(buffer, "kept");
    EXPECT_EQ(g_handlers.activated, 0);
}

TEST_F(ZrIpcObjectTest, CountsAndCommandsReachTheHandlers)
{
    struct Case
    {
        int count;
        int result;
        int expected;
    } cases[] = {{5, 0, 5}, {5, 1, 0}, {0, 0, 0}};
    // With {5, 1, 0} the handler writes 5 but reports a failure: the caller gets a count of 0,
    // while the call itself still answers 0. Starting at -1 proves that a 0 was really written.
    for (const Case &c : cases) {
        g_handlers.count = c.count;
        g_handlers.countResult = c.result;
        int count = -1;
        EXPECT_EQ(m_proxy->CallCountWindows(&count), 0);
        EXPECT_EQ(count, c.expected);
    }
    EXPECT_EQ(m_proxy->CallActivateWindow(100004), 0);
    EXPECT_EQ(g_handlers.activated, 100004);
    EXPECT_EQ(m_proxy->CallExecuteFunction("open", 3, "text"), 0);
    EXPECT_EQ(g_handlers.executed, "open/3/text");
    // No refresh handler: nothing happens, and the call still answers 0.
    EXPECT_EQ(m_proxy->CallRefreshFunction("open", 4, "x"), 0);
    EXPECT_EQ(g_handlers.executed, "open/3/text");
    // An unreachable target: 0 and a count of 0.
    m_proxy->setName("proxy", ZrAppType::Cad, "cad");
    int count = -1;
    EXPECT_EQ(m_proxy->CallCountWindows(&count), 0);
    EXPECT_EQ(count, 0);
}

TEST_F(ZrIpcObjectTest, WindowListServesOneToThirtyOneWindows)
{
    g_handlers.longName = std::string(255, 'x');
    struct Case
    {
        int maxnum;
        int handlerResult;
        int triples;
    } cases[] = {{0, 0, 0}, {32, 0, 0}, {-1, 0, 0}, {1, 0, 1}, {31, 0, 31}, {3, 1, 0}};
    for (const Case &c : cases) {
        g_handlers.listResult = c.handlerResult;
        // Asks the server directly, without the proxy, so the raw list can be counted: 31 windows
        // give 93 strings.
        const QStringList list =
            m_server.call(ZrAppType::Roradi, QStringLiteral("roradi"), QStringLiteral("slotGetWindowList(int)"),
                          {c.maxnum}, true, false)
                .toStringList();
        EXPECT_EQ(list.size(), 3 * c.triples) << c.maxnum;
        if (c.triples > 0) {
            EXPECT_EQ(list.at(0), QStringLiteral("100000"));
            EXPECT_EQ(list.at(1), QString(255, QLatin1Char('x')));
            EXPECT_EQ(list.at(2), QStringLiteral("12"));
        }
    }
    // The handler ran for 1, 31 and 3 windows. The sizes 0, 32 and -1 were turned down before
    // reaching it, and the failing call for 3 gave an empty list.
    EXPECT_EQ(g_handlers.listCalls, 3);

    // Through the proxy: a 255-byte name arrives whole, its zero in the 256th byte.
    g_handlers.listResult = 0;
    // Filled with '#', so a zero at index 255 must have been written by the call.
    std::vector<std::vector<char>> buffers(2, std::vector<char>(ZrIIpcObject::kNameBufferSize, '#'));
    char *names[] = {buffers[0].data(), buffers[1].data()};
    int ids[2] = {};
    int types[2] = {};
    ASSERT_EQ(m_proxy->CallWindowList(names, ids, types, 2), 0);
    EXPECT_EQ(std::string(names[0]), g_handlers.longName);
    EXPECT_EQ(buffers[0][255], '\0');
    EXPECT_STREQ(names[1], "Window 1");
    EXPECT_EQ(ids[1], 100001);
    EXPECT_EQ(types[1], 12);
}

TEST_F(ZrIpcObjectTest, WindowListFillsAtMostMaxnumAndBoundsForeignNames)
{
    // Aims the proxy at the object that answers three windows whatever number it is asked for.
    m_proxy->setName("proxy", ZrAppType::Roradi, "three");
    std::vector<std::vector<char>> buffers(3, std::vector<char>(ZrIIpcObject::kNameBufferSize, '#'));
    char *names[] = {buffers[0].data(), buffers[1].data(), buffers[2].data()};
    // The third entries are sentinels: three windows come back, but maxnum is 2, so 99 and '#'
    // must stay.
    int ids[3] = {0, 0, 99};
    int types[3] = {0, 0, 99};
    ASSERT_EQ(m_proxy->CallWindowList(names, ids, types, 2), 0);
    // The 300-byte name is cut to fit its buffer.
    EXPECT_EQ(std::string(names[0]), std::string(255, 'n'));
    EXPECT_STREQ(names[1], "two");
    EXPECT_EQ(ids[0], 1);
    EXPECT_EQ(types[1], 13);
    EXPECT_EQ(ids[2], 99);
    EXPECT_EQ(types[2], 99);
    EXPECT_EQ(buffers[2][0], '#');
}

#include "ZrIpcObjectTest.moc"
