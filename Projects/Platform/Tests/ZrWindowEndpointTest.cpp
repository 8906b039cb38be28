/*
 * Tests how a process gives its objects window handles and serves them to other processes through
 * a Unix socket named after its process id. The fixture publishes the endpoint in the test
 * process, and runClient forks a child that talks to it. The child reports through its exit code,
 * since expectations failing there would not reach the parent; what the copy data handler
 * collected in m_received is checked in the parent afterwards. Two tests need root, because they
 * act as a second user.
 */
#include "ZrWindowEndpoint.h"
#include "ZrWindowTable.h"
#include "ZrWindowsError.h"

#include "ZrChildProcess.h"
#include "ZrTestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>
#include <memory>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace {

const QString kMark = QStringLiteral("Mark");

// An application object, a private runtime folder and one published window with a property.
class ZrWindowEndpointTest : public ::testing::Test
{
protected:
    // The window and its property exist before the endpoint is published, so a client finds them
    // from its first request on.
    void SetUp() override
    {
        ASSERT_TRUE(m_runtime.isValid());
        m_window = ZrWindowTable::handleFor(&m_windowObject);
        ASSERT_TRUE(ZrWindowTable::setProperty(m_window, kMark, 7));
        ASSERT_TRUE(ZrWindowEndpoint::publish());
        // Answers the data size plus 1000, so a client can tell that the result came from here:
        // five bytes give 1005, none give 1000.
        ZrWindowEndpoint::setCopyDataHandler([this](const MSG &message, LRESULT *result) {
            const auto *data = reinterpret_cast<const COPYDATASTRUCT *>(message.lParam);
            // The bytes are copied out of the message. A null pointer is noted separately, because
            // an empty QByteArray alone would not show it.
            m_received.append({message.hwnd, message.message, data->dwData,
                               data->lpData ? QByteArray(static_cast<const char *>(data->lpData),
                                                         static_cast<int>(data->cbData))
                                            : QByteArray(),
                               data->lpData == nullptr});
            *result = static_cast<LRESULT>(data->cbData) + 1000;
            return true;
        });
    }

    void TearDown() override
    {
        // The handler captures this, so it is taken away before the fixture is destroyed.
        ZrWindowEndpoint::setCopyDataHandler({});
        ZrWindowEndpoint::withdraw();
    }

    // Runs body in a forked child while this process serves its endpoint; the child's exit code.
    int runClient(const std::function<int()> &body, uid_t user = uid_t(-1))
    {
        const pid_t pid = ::fork();
        // The child leaves through _exit. Returning would run the destructors of its copies of the
        // fixture and delete the parent's temporary folder.
        if (pid == 0) {
            // Groups and group id change before the user id, because after setuid gives up root
            // the other two would be refused. The default of -1 keeps the current user.
            if (user != uid_t(-1) && (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0))
                ::_exit(125);
            ::_exit(body());
        }
        if (pid < 0)
            return -1;
        const QDeadlineTimer deadline(20000);
        int status = 0;
        // With WNOHANG waitpid gives 0 while the child still runs, so the wait ends once the child
        // is reaped or the call fails.
        if (!ZrTest::waitUntil([&] { return ::waitpid(pid, &status, WNOHANG) != 0; }, int(deadline.remainingTime()))) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            // Timeout, told apart from the -1 of a failed fork. The killed child has been reaped
            // by now.
            return -2;
        }
        // A child ended by a signal shows as 128 plus the signal number, so signal 11 gives 139.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    QString endpointPath() const
    {
        return m_runtime.path() + QStringLiteral("/zr-windows/") + QString::number(getpid());
    }

    struct Received
    {
        HWND window;
        UINT message;
        ULONG_PTR identifier;
        QByteArray data;
        bool nullData;
    };

    // Declaration order matters from here on: the folder exists before the variable names it, and
    // both exist before the application. Destruction runs the other way round, so the window
    // object goes before the application.
    QTemporaryDir m_runtime;
    ZrTest::ScopedEnvironment m_environment {"XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path())};
    // QCoreApplication takes argc by reference and goes on using it and argv, so both are members
    // declared ahead of it.
    int m_argc = 1;
    char m_name[5] = "test";
    char *m_argv[2] = {m_name, nullptr};
    QCoreApplication m_application {m_argc, m_argv};
    QObject m_windowObject;
    HWND m_window = nullptr;
    QVector<Received> m_received;
};

// Connects to a socket path and answers the descriptor, or -1.
int connectTo(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // Copies no terminator; the zeroed address supplies it. The encoded path must therefore be
    // shorter than sun_path.
    std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether the server closes the connection without a byte of answer.
bool closedWithoutAnswer(int fd)
{
    // After ten seconds recv fails with a different error than a reset, so a server that merely
    // stays silent counts as not closed.
    timeval timeout{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    char byte;
    const ssize_t n = ::recv(fd, &byte, 1, 0);
    ::close(fd);
    // A plain close reads as 0. A reset comes instead when the server closes with request bytes
    // still unread.
    return n == 0 || (n < 0 && errno == ECONNRESET);
}

} // namespace

// A window's number (the handle's lower half, what other programs are told) is unique among
// processes: it carries the process id. A process holds at most 1023 handles at once.
TEST(ZrWindowTable, NumbersCarryTheProcessAndRunOutAfter1023Windows)
{
    // Keeps every object alive, since a destroyed one would give its number back and the limit
    // would not be reached.
    std::vector<std::unique_ptr<QObject>> objects;
    HWND window = nullptr;
    do {
        objects.push_back(std::make_unique<QObject>());
        window = ZrWindowTable::handleFor(objects.back().get());
        if (window) {
            const uint32_t number = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window));
            // A number is the process id times 1024 plus a slot from 1 to 1023: process 5000 has
            // 5120001 to 5121023.
            ASSERT_EQ(number / 1024, uint32_t(getpid()));
            // Slot 0 is not handed out, which is why 1023 handles fit and not 1024.
            ASSERT_NE(number % 1024, 0u);
        }
    } while (window && objects.size() <= 1024);
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(ZrWindowsError::getLastError(), DWORD(ZrWindowsError::NotEnoughMemory));
    // At most 1023 objects with a handle plus the one that was refused. The bound on the loop ends
    // it even if no handle is ever refused.
    EXPECT_LE(objects.size(), 1024u);

    // A window gone frees its number for the next one.
    const HWND freed = ZrWindowTable::handleFor(objects.front().get());
    // Destroys the first object. The last one, refused above, then asks again and gets exactly the
    // number set free.
    objects.erase(objects.begin());
    EXPECT_EQ(ZrWindowTable::handleFor(objects.back().get()), freed);
}

TEST(ZrWindowTable, HandlesBelongToThisProcessAndLeaveWithTheirObject)
{
    auto object = std::make_unique<QObject>();
    const HWND window = ZrWindowTable::handleFor(object.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(ZrWindowTable::handleFor(object.get()), window);
    EXPECT_EQ(ZrWindowTable::processId(window), DWORD(getpid()));
    EXPECT_EQ(ZrWindowTable::object(window), object.get());
    EXPECT_TRUE(ZrWindowTable::isWindow(window));
    // A property that was not set reads as 0, the same as one of a window that is gone.
    EXPECT_EQ(ZrWindowTable::property(window, kMark), 0);
    EXPECT_TRUE(ZrWindowTable::setProperty(window, kMark, 1));
    EXPECT_EQ(ZrWindowTable::property(window, kMark), 1);

    QObject other;
    EXPECT_NE(ZrWindowTable::handleFor(&other), window);

    // Destroying the object is enough to end its handle; there is no separate release step.
    object.reset();
    EXPECT_FALSE(ZrWindowTable::isWindow(window));
    EXPECT_EQ(ZrWindowTable::object(window), nullptr);
    EXPECT_EQ(ZrWindowTable::property(window, kMark), 0);
    EXPECT_FALSE(ZrWindowTable::setProperty(window, kMark, 1));
    EXPECT_EQ(ZrWindowsError::getLastError(), 1400u);

    EXPECT_EQ(ZrWindowTable::handleFor(nullptr), nullptr);
    // The upper half of a handle is the process id. This one carries the next id, so it belongs to
    // a different process, and the error differs from that of a dead handle.
    const HWND foreign = reinterpret_cast<HWND>((uintptr_t(getpid()) + 1) << 32 | 1);
    EXPECT_FALSE(ZrWindowTable::setProperty(foreign, kMark, 1));
    EXPECT_EQ(ZrWindowsError::getLastError(), DWORD(ZrWindowsError::AccessDenied));
}

TEST(ZrWindowEndpoint, FolderOpenToOthersOrALinkGivesWayToThePrivateCacheFolder)
{
    QTemporaryDir runtime;
    QTemporaryDir cache;
    ZrTest::ScopedEnvironment runtimeEnvironment("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    // The folder c is not made here, so that the test can watch it being created.
    ZrTest::ScopedEnvironment cacheEnvironment("XDG_CACHE_HOME", QFile::encodeName(cache.path() + QStringLiteral("/c")));
    const QString folder = runtime.path() + QStringLiteral("/zr-windows");
    const QString fallback = cache.path() + QStringLiteral("/c/zr-windows");
    const QByteArray encoded = QFile::encodeName(folder);
    const auto current = [] {
        const auto made = ZrWindowEndpoint::folder();
        return made ? made->toStdString() : std::string("<none>");
    };
    // lstat does not follow links, so a link shows its own mode. The 01 for a failed call equals
    // none of the expected modes.
    const auto mode = [](const QString &path) {
        struct stat info{};
        return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 01;
    };
    EXPECT_EQ(current(), folder.toStdString());
    EXPECT_EQ(mode(folder), 0700u);

    // The owner is still right, but others may now read and enter, and that alone rules the folder
    // out.
    ASSERT_EQ(::chmod(encoded.constData(), 0755), 0);
    EXPECT_EQ(current(), fallback.toStdString());
    EXPECT_EQ(mode(fallback), 0700u);
    EXPECT_EQ(mode(cache.path() + QStringLiteral("/c")), 0700u); // a missing cache folder is made private

    ASSERT_EQ(::rmdir(encoded.constData()), 0);
    QTemporaryDir elsewhere;
    // The target belongs to the same user, so it is the link itself that is turned down.
    ASSERT_TRUE(QFile::link(elsewhere.path(), folder));
    EXPECT_EQ(current(), fallback.toStdString());

    // Neither folder serves.
    ASSERT_EQ(::rmdir(QFile::encodeName(fallback).constData()), 0);
    ASSERT_TRUE(QFile::link(elsewhere.path(), fallback));
    EXPECT_EQ(current(), "<none>");
    EXPECT_EQ(ZrWindowsError::getLastError(), DWORD(ZrWindowsError::AccessDenied));
}

TEST(ZrWindowEndpoint, PublishingNeedsTheApplicationThread)
{
    // The fixture builds and destroys its application with each test, so none is left over here.
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    EXPECT_FALSE(ZrWindowEndpoint::publish());
    EXPECT_FALSE(ZrWindowEndpoint::isPublished());
}

TEST_F(ZrWindowEndpointTest, AnotherProcessListsTheWindowsAndSendsThemData)
{
    // Taken before the fork, because getpid in the child would answer the child's own id.
    const DWORD server = DWORD(getpid());
    const HWND window = m_window;
    // The given length keeps the bytes behind the embedded null, and the last two are not ASCII,
    // so a text conversion on the way would show.
    const QByteArray payload("a\0b\xc3\xa4", 5);
    // Each step has its own exit code, so a failure names the step that went wrong.
    const int rc = runClient([=] {
        const QVector<ZrWindowTable::ZrWindowEntry> windows = ZrWindowTable::windows(server);
        if (windows.size() != 1 || windows[0].window != window || windows[0].properties.value(kMark) != 7)
            return 1;
        if (ZrWindowTable::property(window, kMark) != 7 || !ZrWindowTable::isWindow(window))
            return 2;
        LRESULT result = 0;
        if (!ZrWindowEndpoint::sendCopyData(window, 1135, payload, &result) || result != 1005)
            return 3;
        if (!ZrWindowEndpoint::sendCopyData(window, 7, QByteArray(), &result) || result != 1000)
            return 4;
        // A window the process does not have.
        const HWND missing = reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(window) + 1000);
        // Adding 1000 leaves the process id in the upper half alone, so the handle still names the
        // server, which has no such window.
        if (ZrWindowEndpoint::sendCopyData(missing, 1135, payload) || ZrWindowsError::getLastError() != 1400)
            return 5;
        return 0;
    });
    EXPECT_EQ(rc, 0);
    // Two, not three: the message to the missing window did not reach the handler. Stops here
    // because the entries are indexed next.
    ASSERT_EQ(m_received.size(), 2);
    EXPECT_EQ(m_received[0].window, m_window);
    EXPECT_EQ(m_received[0].message, WM_COPYDATA);
    EXPECT_EQ(m_received[0].identifier, 1135u);
    EXPECT_EQ(m_received[0].data, payload);
    EXPECT_EQ(m_received[1].identifier, 7u);
    EXPECT_TRUE(m_received[1].nullData);
}

TEST_F(ZrWindowEndpointTest, ProcessWithoutEndpointHasNoWindows)
{
    const pid_t child = ::fork();
    // The child just sleeps, which provides a live process id with no endpoint behind it.
    if (child == 0) {
        ::pause();
        ::_exit(0);
    }
    ASSERT_GT(child, 0);
    const HWND window = reinterpret_cast<HWND>(uintptr_t(child) << 32 | 1);
    EXPECT_TRUE(ZrWindowTable::windows(DWORD(child)).isEmpty());
    EXPECT_FALSE(ZrWindowTable::isWindow(window));
    EXPECT_FALSE(ZrWindowEndpoint::sendCopyData(window, 1135, "x"));
    EXPECT_EQ(ZrWindowsError::getLastError(), 1400u);

    // A socket under that process's name that another process listens on is not believed.
    const QString path = m_runtime.path() + QStringLiteral("/zr-windows/") + QString::number(child);
    // The socket is opened by the test process, while its path names the child. A client that went
    // by the path alone would accept it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, QFile::encodeName(path).constData());
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    // Nobody accepts on this socket, but the backlog lets a connect succeed, so the refusal below
    // cannot come from a failed connection.
    ASSERT_EQ(::listen(fd, 4), 0);
    EXPECT_TRUE(ZrWindowTable::windows(DWORD(child)).isEmpty());
    EXPECT_EQ(ZrWindowsError::getLastError(), DWORD(ZrWindowsError::AccessDenied));
    ::close(fd);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

TEST_F(ZrWindowEndpointTest, OversizedOrMalformedRequestIsDroppedAndServingGoesOn)
{
    const QString path = endpointPath();
    const HWND window = m_window;
    // A frame starts with its length in four bytes, low byte first: 03 00 00 00 announces three
    // bytes, and three follow. The first case announces 16777217. The explicit sizes keep the null
    // bytes in the arrays.
    struct Case
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"over the frame limit", QByteArray("\x01\x00\x00\x01", 4)},
        {"empty frame", QByteArray(4, '\0')},
        {"unknown request", QByteArray("\x01\x00\x00\x00\x09", 5)},
        {"copy data without its header", QByteArray("\x03\x00\x00\x00\x02\x01\x02", 7)},
        {"bytes after the frame", QByteArray("\x01\x00\x00\x00\x01\x01", 6)},
    };
    for (const Case &c : cases) {
        const QByteArray bytes = c.bytes;
        const int rc = runClient([=] {
            const int fd = connectTo(path);
            if (fd < 0)
                return 1;
            // The server may already have closed the connection. MSG_NOSIGNAL turns that into an
            // error code instead of a signal that ends the child.
            if (::send(fd, bytes.constData(), static_cast<size_t>(bytes.size()), MSG_NOSIGNAL) != bytes.size())
                return 2;
            return closedWithoutAnswer(fd) ? 0 : 3;
        });
        EXPECT_EQ(rc, 0) << c.name;
    }
    // A well-formed client after the bad ones shows that the endpoint still serves; two bytes give
    // 1002.
    const int rc = runClient([=] {
        LRESULT result = 0;
        return ZrWindowEndpoint::sendCopyData(window, 1135, "ok", &result) && result == 1002 ? 0 : 1;
    });
    EXPECT_EQ(rc, 0);
    // Just the good request arrived, so none of the malformed ones got as far as the handler.
    EXPECT_EQ(m_received.size(), 1);
}

TEST_F(ZrWindowEndpointTest, PeerOfAnotherUserIsRefused)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to run a client as another user";
    // Let the other user reach the socket, so that only the endpoint's own check stands.
    const QByteArray folder = QFile::encodeName(m_runtime.path() + QStringLiteral("/zr-windows"));
    const QByteArray socketPath = QFile::encodeName(endpointPath());
    // Mode 0711 lets other users pass through a folder without listing it, which is enough to
    // reach a known path.
    ASSERT_EQ(::chmod(QFile::encodeName(m_runtime.path()).constData(), 0711), 0);
    ASSERT_EQ(::chmod(folder.constData(), 0711), 0);
    ASSERT_EQ(::chmod(socketPath.constData(), 0777), 0);
    const QString path = endpointPath();
    const int rc = runClient(
        [=] {
            const int fd = connectTo(path);
            if (fd < 0)
                return 1;
            // The same frame as in the last malformed case, less its trailing byte, so the refusal
            // is due to the user and not to the form.
            const QByteArray request("\x01\x00\x00\x00\x01", 5);
            ::send(fd, request.constData(), static_cast<size_t>(request.size()), MSG_NOSIGNAL);
            return closedWithoutAnswer(fd) ? 0 : 3;
        },
        ZrTest::kNobody);
    ::chmod(folder.constData(), 0700);
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(m_received.isEmpty());
}

namespace {

// Global because a Qt message handler is a plain function and cannot capture the fixture.
QStringList g_warnings;

void recordWarning(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg)
        g_warnings.append(message);
}

// Without a runtime folder the endpoints live in a fixed folder of the shared temporary
// folder, which another user made first.
class ZrWindowEndpointSquattedTest : public ZrWindowEndpointTest
{
protected:
    void SetUp() override
    {
        // Skipping returns from SetUp, but TearDown still runs. The previous handler is null then,
        // which tells it that nothing was installed.
        if (geteuid() != 0)
            GTEST_SKIP() << "needs root to make the folder as another user";
        ASSERT_TRUE(m_shared.isValid() && m_cache.isValid());
        // Set up like the usual shared temporary folder: everyone may create entries, and the
        // sticky bit keeps ordinary users from removing those of others.
        ASSERT_EQ(::chmod(QFile::encodeName(m_shared.path()).constData(), 01777), 0);
        const QByteArray squatted = QFile::encodeName(squattedFolder());
        // Made in a child, so that the test process itself stays root.
        ASSERT_EQ(ZrTest::runInChild([&] { return ::mkdir(squatted.constData(), 0700) == 0 ? 0 : 1; }, ZrTest::kNobody), 0);
        g_warnings.clear();
        // Installed before the base SetUp, because publishing there is what brings up the warning.
        m_previousHandler = qInstallMessageHandler(recordWarning);
        ZrWindowEndpointTest::SetUp();
    }

    void TearDown() override
    {
        if (m_previousHandler)
            qInstallMessageHandler(m_previousHandler);
        ZrWindowEndpointTest::TearDown();
    }

    // The 0 at the end matches the effective user id, as the test goes on only as root.
    QString squattedFolder() const { return m_shared.path() + QStringLiteral("/zr-windows-0"); }

    QTemporaryDir m_shared;
    QTemporaryDir m_cache;
    // The base members are built first, so this replaces the runtime folder they set. The
    // variables are all in place before SetUp publishes.
    ZrTest::ScopedEnvironment m_noRuntime{"XDG_RUNTIME_DIR", QByteArray()};
    ZrTest::ScopedEnvironment m_temporary{"TMPDIR", QFile::encodeName(m_shared.path())};
    ZrTest::ScopedEnvironment m_cacheHome{"XDG_CACHE_HOME", QFile::encodeName(m_cache.path())};
    QtMessageHandler m_previousHandler = nullptr;
};

} // namespace

TEST_F(ZrWindowEndpointSquattedTest, HandOverGoesThroughTheUsersCacheFolder)
{
    const QString endpoint = m_cache.path() + QStringLiteral("/zr-windows/") + QString::number(getpid());
    struct stat info{};
    // The socket itself is looked up in the cache folder, which proves where the endpoint was
    // made.
    EXPECT_EQ(::lstat(QFile::encodeName(endpoint).constData(), &info), 0);
    ASSERT_EQ(g_warnings.size(), 1);
    EXPECT_TRUE(g_warnings[0].contains(squattedFolder())) << g_warnings[0].toStdString();
    // The number is the user the folder was made as, so the warning says who holds it.
    EXPECT_TRUE(g_warnings[0].contains(QStringLiteral("owned by uid 65534"))) << g_warnings[0].toStdString();

    const HWND window = m_window;
    const int rc = runClient([=] {
        // runClient forks directly from the server, so the parent's id is the one to ask about.
        if (ZrWindowTable::windows(DWORD(getppid())).size() != 1)
            return 1;
        LRESULT result = 0;
        return ZrWindowEndpoint::sendCopyData(window, 1135, "abc", &result) && result == 1003 ? 0 : 2;
    });
    EXPECT_EQ(rc, 0);
    ASSERT_EQ(m_received.size(), 1);
    EXPECT_EQ(m_received[0].data, QByteArray("abc"));
    // Asked again, the folder is not reported again.
    EXPECT_TRUE(ZrWindowEndpoint::folder().has_value());
    EXPECT_EQ(g_warnings.size(), 1);
}
