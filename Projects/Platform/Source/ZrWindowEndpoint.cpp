/*
 * Serves and makes one-shot requests between processes of one user over Unix sockets: listing a
 * process's windows and handing one of them a data message. On the serving side, a socket notifier
 * on the application thread collects a frame per connection, turns it into an answer, sends it and
 * closes. On the asking side, the calling thread connects, sends its frame and blocks until the
 * answer is whole or a deadline passes. Both sides share the little-endian helpers and the
 * bounds-checked reader, so a change of layout must touch writer and reader together. The server
 * and the message handler are process-wide, each behind its own mutex.
 */
#include "ZrWindowEndpoint.h"

#include "ZrWindowEndpoint_p.h"
#include "ZrSystemInfo.h"
#include "ZrWindowsError.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QtGlobal>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// Wire format, little-endian, one request and one answer per connection, each a frame of a
// 32-bit length and that many bytes:
//   list windows:  u8 1                                   -> u32 n, n x (u64 window, u32 m,
//                                                             m x (u32 size, UTF-8 name, i64 value))
//   copy data:     u8 2, u64 window, u64 identifier, data -> u8 delivered, i64 result

namespace {

constexpr uint8_t kListWindows = 1;
constexpr uint8_t kCopyData = 2;
constexpr int kListTimeoutMs = 5000;
// Counts only connections still waiting for their request; one whose request is complete leaves
// the table before it is answered.
constexpr size_t kMaxConnections = 64;
constexpr uint32_t kBrokenPipe = 109;

void appendU8(QByteArray &out, uint8_t v)
{
    out.append(static_cast<char>(v));
}

// Lowest byte first, whatever the host's byte order: 17 becomes 11 00 00 00 in hex.
void appendU32(QByteArray &out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<char>((v >> (8 * i)) & 0xff));
}

void appendU64(QByteArray &out, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        out.append(static_cast<char>((v >> (8 * i)) & 0xff));
}

// The caller must guarantee four readable bytes. The step through uint8_t matters where char is
// signed: a byte of 0xff would otherwise widen to 0xffffffff and overwrite the higher bytes.
uint32_t readU32(const char *p)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(static_cast<uint8_t>(p[i])) << (8 * i);
    return v;
}

// Reads a frame body with bounds checks; a read past the end clears ok and answers 0.
class Reader
{
public:
    // Keeps a reference, not a copy, so the byte array must outlive the reader and stay unchanged
    // while it is read.
    explicit Reader(const QByteArray &data)
        : m_data(data)
    {
    }

    // The flag never returns to true, so a caller can read several fields in a row and check once
    // at the end; after the first failure every later read gives 0 or nothing.
    bool ok() const { return m_ok; }
    bool atEnd() const { return m_pos == m_data.size(); }
    int remaining() const { return m_data.size() - m_pos; }

    // Reads a little-endian number of 1 to 8 bytes; a larger size would shift past the 64-bit
    // result. A failed read leaves the position where it was.
    uint64_t number(int size)
    {
        if (!m_ok || remaining() < size) {
            m_ok = false;
            return 0;
        }
        uint64_t v = 0;
        for (int i = 0; i < size; ++i)
            v |= static_cast<uint64_t>(static_cast<uint8_t>(m_data[m_pos + i])) << (8 * i);
        m_pos += size;
        return v;
    }

    QByteArray bytes(uint64_t size)
    {
        // Compared as 64-bit values before the cast to int: a size of 0xffffffff from the wire is
        // refused here, where a cast first would make it -1.
        if (!m_ok || size > static_cast<uint64_t>(remaining())) {
            m_ok = false;
            return {};
        }
        const QByteArray result = m_data.mid(m_pos, static_cast<int>(size));
        m_pos += static_cast<int>(size);
        return result;
    }

private:
    const QByteArray &m_data;
    int m_pos = 0;
    bool m_ok = true;
};

HWND toHandle(uint64_t v)
{
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(v));
}

uint64_t fromHandle(HWND window)
{
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(window));
}

DWORD ownProcessId()
{
    return static_cast<DWORD>(getpid());
}

// Milliseconds of the monotonic clock, so changes of the wall clock do not disturb it: 12 s and
// 345678901 ns give 12345. The cast keeps the low 32 bits, so the value starts again at 0 after
// about 49.7 days.
DWORD messageTime()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<DWORD>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

// Asks the kernel for the credentials of the other end, which the peer cannot choose by what it
// sends. The process id is stored even when the user differs, so the return value must be checked
// first.
bool peerIsSameUser(int fd, pid_t *peerPid = nullptr)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    if (peerPid)
        *peerPid = credentials.pid;
    return credentials.uid == geteuid();
}

std::optional<sockaddr_un> socketAddress(const QString &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(path);
    // An exact fit is refused too, since one byte must remain for the terminating zero that the
    // zeroed structure supplies. With Linux's 108-byte sun_path, 107 bytes pass and 108 fail.
    if (encoded.size() >= static_cast<int>(sizeof address.sun_path)) {
        ZrWindowsError::setLastError(ZrWindowsError::fromErrno(ENAMETOOLONG));
        return std::nullopt;
    }
    std::memcpy(address.sun_path, encoded.constData(), static_cast<size_t>(encoded.size()));
    return address;
}

QString endpointPath(const QString &folder, DWORD processId)
{
    return folder + QLatin1Char('/') + QString::number(processId);
}

// The WM_COPYDATA handler, shared by every thread.
QMutex g_handlerMutex;
ZrWindowEndpoint::CopyDataHandler g_handler;

// Hands a message to the handler; the answer of an unhandled message is 0.
LRESULT deliver(HWND window, ULONG_PTR identifier, const QByteArray &data)
{
    ZrWindowEndpoint::CopyDataHandler handler;
    {
        // The handler is copied under the lock and called outside it, so it may itself replace the
        // handler or deliver another message without a deadlock on this non-recursive mutex.
        QMutexLocker locker(&g_handlerMutex);
        handler = g_handler;
    }
    COPYDATASTRUCT copyData;
    copyData.dwData = identifier;
    copyData.cbData = static_cast<DWORD>(data.size());
    // Points straight into the caller's bytes, so the handler must only read them and must not
    // keep the pointer after it returns.
    copyData.lpData = data.isEmpty() ? nullptr : const_cast<char *>(data.constData());
    MSG message;
    message.hwnd = window;
    message.message = WM_COPYDATA;
    message.lParam = reinterpret_cast<LPARAM>(&copyData);
    message.time = messageTime();
    LRESULT result = 0;
    if (!handler)
        return 0;
    try {
        // Discards whatever the handler wrote to the result before it declined the message, so an
        // unhandled message yields 0 in every case.
        if (!handler(message, &result))
            result = 0;
    } catch (const std::exception &e) {
        // An exception must not unwind through the event loop; the sender sees "not handled".
        qWarning("ZrWindowEndpoint: the WM_COPYDATA handler failed: %s", e.what());
        result = 0;
    }
    return result;
}

// Writes the list in the layout that remoteWindows reads back. One window with a single property
// named "A" takes 29 bytes: 4 for the count, 8 for the window, 4 for the number of properties,
// then 4 + 1 + 8. No windows still gives 4 bytes, so the answer is never empty and never mistaken
// for a refusal.
QByteArray answerListWindows()
{
    QByteArray answer;
    const QVector<ZrWindowTable::ZrWindowEntry> all = ZrWindowTable::windows(ownProcessId());
    appendU32(answer, static_cast<uint32_t>(all.size()));
    for (const ZrWindowTable::ZrWindowEntry &entry : all) {
        appendU64(answer, fromHandle(entry.window));
        appendU32(answer, static_cast<uint32_t>(entry.properties.size()));
        for (auto it = entry.properties.cbegin(); it != entry.properties.cend(); ++it) {
            const QByteArray name = it.key().toUtf8();
            appendU32(answer, static_cast<uint32_t>(name.size()));
            answer.append(name);
            appendU64(answer, static_cast<uint64_t>(it.value()));
        }
    }
    return answer;
}

// Answers one request; an empty answer closes the connection without one.
QByteArray answer(const QByteArray &request)
{
    Reader reader(request);
    const auto kind = static_cast<uint8_t>(reader.number(1));
    // A list request is exactly one byte. With anything behind it, it falls through to the next
    // check and is refused like an unknown kind.
    if (kind == kListWindows && reader.atEnd())
        return answerListWindows();
    if (kind != kCopyData)
        return {};
    const HWND window = toHandle(reader.number(8));
    const ULONG_PTR identifier = reader.number(8);
    // Checked once for the kind and both numbers: a copy-data request needs at least 1 + 8 + 8 =
    // 17 bytes, and exactly 17 means a message without data.
    if (!reader.ok())
        return {};
    QByteArray result;
    // The window may have gone since the sender looked it up. That is a regular answer with
    // delivered 0, which the sender turns into an invalid window handle, not a broken connection.
    if (ZrWindowTable::processId(window) != ownProcessId() || !ZrWindowTable::object(window)) {
        appendU8(result, 0);
        appendU64(result, 0);
        return result;
    }
    const LRESULT value = deliver(window, identifier, request.mid(1 + 8 + 8));
    // Delivered means that the window existed and the message was handed over; it stays 1 when no
    // handler is set or the handler declined.
    appendU8(result, 1);
    appendU64(result, static_cast<uint64_t>(value));
    return result;
}

// Waits until the descriptor is ready or the deadline passes. The remaining time is computed anew
// on each round, so interrupting signals cannot stretch the wait. A deadline without end reports
// -1, which poll takes as no limit.
bool waitFor(int fd, short events, const QDeadlineTimer &deadline)
{
    for (;;) {
        const qint64 remaining = deadline.remainingTime();
        if (remaining == 0) {
            ZrWindowsError::setLastError(ZrWindowsError::Timeout);
            return false;
        }
        pollfd entry{fd, events, 0};
        const int rc = poll(&entry, 1, remaining < 0 ? -1 : static_cast<int>(remaining));
        if (rc < 0 && errno == EINTR)
            continue;
        if (rc < 0) {
            ZrWindowsError::setLastError(ZrWindowsError::fromErrno(errno));
            return false;
        }
        if (rc == 0) {
            ZrWindowsError::setLastError(ZrWindowsError::Timeout);
            return false;
        }
        // Also reached when poll reports only an error or a hang-up; the caller's next send or
        // recv then finds out the actual cause.
        return true;
    }
}

// Tries to send first and waits only when the socket buffer is full, so a small frame goes out
// without a poll. MSG_NOSIGNAL turns a closed peer into an error code; without it SIGPIPE would
// end the process by default.
bool sendAll(int fd, const QByteArray &data, const QDeadlineTimer &deadline)
{
    int sent = 0;
    while (sent < data.size()) {
        const ssize_t n = send(fd, data.constData() + sent, static_cast<size_t>(data.size() - sent),
                               MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += static_cast<int>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitFor(fd, POLLOUT, deadline))
                return false;
        } else {
            ZrWindowsError::setLastError(ZrWindowsError::fromErrno(errno));
            return false;
        }
    }
    return true;
}

// Fills the whole buffer or fails. A size of 0 succeeds at once without touching the socket.
bool receiveExactly(int fd, char *buffer, int size, const QDeadlineTimer &deadline)
{
    int received = 0;
    while (received < size) {
        const ssize_t n = recv(fd, buffer + received, static_cast<size_t>(size - received), MSG_DONTWAIT);
        if (n > 0) {
            received += static_cast<int>(n);
        } else if (n == 0) {
            // The peer closed before the expected bytes came. This is also what a sender sees when
            // the endpoint refuses its request, since a refusal is a close without an answer.
            ZrWindowsError::setLastError(kBrokenPipe);
            return false;
        } else if (errno == EINTR) {
            continue;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (!waitFor(fd, POLLIN, deadline))
                return false;
        } else {
            ZrWindowsError::setLastError(ZrWindowsError::fromErrno(errno));
            return false;
        }
    }
    return true;
}

QByteArray frame(const QByteArray &body)
{
    QByteArray out;
    appendU32(out, static_cast<uint32_t>(body.size()));
    return out + body;
}

// Closes the descriptor on each of the early returns in exchange; it has to stay uncopied, as two
// owners would close the same number twice.
struct ScopedFd
{
    int fd = -1;
    ~ScopedFd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// One request to the endpoint of another process of this user, and its answer.
std::optional<QByteArray> exchange(DWORD processId, const QByteArray &request, int timeoutMs)
{
    // One deadline covers sending the request and receiving both parts of the answer, so a slow
    // step leaves less time for the next.
    const QDeadlineTimer deadline(timeoutMs);
    const auto dir = ZrWindowEndpoint::folder();
    if (!dir)
        return std::nullopt;
    const auto address = socketAddress(endpointPath(*dir, processId));
    if (!address)
        return std::nullopt;
    ScopedFd socket{::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)};
    if (socket.fd < 0) {
        ZrWindowsError::setLastError(ZrWindowsError::fromErrno(errno));
        return std::nullopt;
    }
    int rc;
    do {
        rc = ::connect(socket.fd, reinterpret_cast<const sockaddr *>(&*address), sizeof *address);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // No endpoint, or a socket left by a process that is gone: the window does not exist.
        const bool gone = errno == ENOENT || errno == ECONNREFUSED;
        ZrWindowsError::setLastError(gone ? ZrWindowEndpoint::kInvalidWindowHandle
                                          : ZrWindowsError::fromErrno(errno));
        return std::nullopt;
    }
    // The listener must be that process and of this user, not whoever took the name.
    pid_t peer = 0;
    if (!peerIsSameUser(socket.fd, &peer) || peer != static_cast<pid_t>(processId)) {
        ZrWindowsError::setLastError(ZrWindowsError::AccessDenied);
        return std::nullopt;
    }
    if (!sendAll(socket.fd, frame(request), deadline))
        return std::nullopt;
    char header[4];
    if (!receiveExactly(socket.fd, header, 4, deadline))
        return std::nullopt;
    const uint32_t size = readU32(header);
    // Checked before the allocation, so a length from the wire cannot ask for more than the frame
    // limit. The bound also keeps the cast to int below in range.
    if (size > static_cast<uint32_t>(ZrWindowEndpoint::kMaxFrameSize)) {
        ZrWindowsError::setLastError(ZrWindowsError::InvalidData);
        return std::nullopt;
    }
    QByteArray body(static_cast<int>(size), Qt::Uninitialized);
    if (!receiveExactly(socket.fd, body.data(), body.size(), deadline))
        return std::nullopt;
    return body;
}

// The listening socket of this process and its open connections; lives on the application
// object's thread.
class Server : public QObject
{
public:
    Server(int listenFd, const QByteArray &path)
        : m_listenFd(listenFd)
        , m_path(path)
        , m_notifier(listenFd, QSocketNotifier::Read)
    {
        connect(&m_notifier, &QSocketNotifier::activated, this, [this] { acceptAll(); });
    }

    // The notifiers are switched off or deleted before their descriptors are closed, because a
    // notifier must not watch a closed number that the system may hand out again.
    ~Server() override
    {
        m_notifier.setEnabled(false);
        for (auto &entry : m_connections) {
            entry.second->notifier.reset();
            ::close(entry.second->fd);
        }
        ::close(m_listenFd);
        ::unlink(m_path.constData());
    }

private:
    struct Connection
    {
        // Owned by the connection, but the struct has no destructor: it is closed in finish or in
        // the server's destructor, and a new path that removes an entry must close it too.
        int fd = -1;
        std::unique_ptr<QSocketNotifier> notifier;
        // The frame as received so far, its four length bytes included.
        QByteArray buffer;
    };

    void acceptAll()
    {
        // Accepts until the queue is empty, since several peers may be waiting behind one
        // activation. The listening socket is non-blocking, so the last accept4 fails instead of
        // stalling the event loop.
        for (;;) {
            const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) {
                if (errno == EINTR || errno == ECONNABORTED)
                    continue;
                return;
            }
            if (!peerIsSameUser(fd) || m_connections.size() >= kMaxConnections) {
                ::close(fd);
                continue;
            }
            // Ids are counted up and not reused, unlike descriptors. A timer or signal that fires
            // late therefore finds no entry and does nothing, where a descriptor as key could hit
            // a newer connection.
            const quint64 id = ++m_lastId;
            auto connection = std::make_unique<Connection>();
            connection->fd = fd;
            connection->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
            connect(connection->notifier.get(), &QSocketNotifier::activated, this,
                    [this, id] { readFrom(id); });
            m_connections.emplace(id, std::move(connection));
            // A peer that never finishes its request does not keep its slot.
            QTimer::singleShot(ZrWindowEndpoint::kSendTimeoutMs, this, [this, id] { drop(id); });
        }
    }

    void drop(quint64 id)
    {
        const auto it = m_connections.find(id);
        if (it == m_connections.end())
            return;
        finish(std::move(it->second));
        m_connections.erase(it);
    }

    // Static because readFrom calls it after the handler has run, when the server object may
    // already be deleted; it must use nothing but the connection passed in.
    static void finish(std::unique_ptr<Connection> connection)
    {
        connection->notifier->setEnabled(false);
        ::close(connection->fd);
        // The notifier may be the one whose signal runs now.
        connection->notifier.release()->deleteLater();
    }

    // Collects the request across as many activations as it takes, then answers it. A request
    // split into pieces stays in the connection's buffer between calls.
    void readFrom(quint64 id)
    {
        const auto it = m_connections.find(id);
        if (it == m_connections.end())
            return;
        Connection &c = *it->second;
        char chunk[65536];
        for (;;) {
            const ssize_t n = ::recv(c.fd, chunk, sizeof chunk, MSG_DONTWAIT);
            if (n < 0 && errno == EINTR)
                continue;
            // Nothing more for now: the partial frame is kept, and the notifier calls again when
            // further bytes arrive.
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;
            if (n <= 0) {
                drop(id);
                return;
            }
            c.buffer.append(chunk, static_cast<int>(n));
            if (c.buffer.size() < 4)
                continue;
            const uint32_t size = readU32(c.buffer.constData());
            // One connection carries one frame, so an empty body and bytes beyond the announced
            // length both end it. For a length of 17 the buffer may hold up to 21 bytes; with 22
            // the connection is dropped. Checking after each chunk also keeps the buffer from
            // growing much past the frame limit.
            if (size == 0 || size > static_cast<uint32_t>(ZrWindowEndpoint::kMaxFrameSize)
                || static_cast<uint32_t>(c.buffer.size() - 4) > size) {
                drop(id);
                return;
            }
            if (static_cast<uint32_t>(c.buffer.size() - 4) == size)
                break;
        }
        // The connection leaves the table before the handler runs: the handler may spin an
        // event loop, in which this endpoint may even be withdrawn.
        std::unique_ptr<Connection> connection = std::move(it->second);
        m_connections.erase(it);
        // Switched off before the handler runs; otherwise an event loop inside the handler would
        // keep signalling this socket, for instance once the peer closes it.
        connection->notifier->setEnabled(false);
        const QByteArray reply = answer(connection->buffer.mid(4));
        // From here on only local variables may be used, as the server may be gone. The wait is
        // limited to one second because it blocks the application's thread; the outcome is
        // ignored, since a sender that has left has nobody to tell.
        if (!reply.isEmpty())
            sendAll(connection->fd, frame(reply), QDeadlineTimer(1000));
        finish(std::move(connection));
    }

    int m_listenFd;
    QByteArray m_path;
    QSocketNotifier m_notifier;
    // Connections whose request is incomplete, by id. Used only on the server's thread, so no
    // mutex guards it.
    std::map<quint64, std::unique_ptr<Connection>> m_connections;
    quint64 m_lastId = 0;
};

// Guards the pointer below, not the server's inner state.
QMutex g_serverMutex;
std::unique_ptr<Server> g_server;

} // namespace

std::optional<QString> ZrWindowEndpoint::folder()
{
    return ZrSystemInfo::privateRuntimeFolder(QStringLiteral("zr-windows"));
}

bool ZrWindowEndpoint::publish()
{
    QMutexLocker locker(&g_serverMutex);
    // Comes before the thread check, so a call from another thread also succeeds once the endpoint
    // exists.
    if (g_server)
        return true;
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread()) {
        ZrWindowsError::setLastError(ZrWindowsError::InvalidFunction);
        return false;
    }
    const auto dir = folder();
    if (!dir)
        return false;
    const QString path = endpointPath(*dir, ownProcessId());
    const QString temporary = path + QStringLiteral(".new");
    // Checking the length of the temporary name is enough, as the final name is four characters
    // shorter.
    const auto address = socketAddress(temporary);
    if (!address)
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        ZrWindowsError::setLastError(ZrWindowsError::fromErrno(errno));
        return false;
    }
    // Bound and listening under a temporary name first, so the endpoint appears ready and
    // replaces a socket left by an earlier process with this id in one step.
    const QByteArray temporaryName = QFile::encodeName(temporary);
    const QByteArray finalName = QFile::encodeName(path);
    ::unlink(temporaryName.constData());
    // The order matters: listening before the rename means that a peer that finds the final name
    // can connect at once. The rename moves only the file name; the socket stays bound and
    // reachable under the new one.
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&*address), sizeof *address) != 0
        || ::listen(fd, 16) != 0 || ::rename(temporaryName.constData(), finalName.constData()) != 0) {
        // Saved first, because the clean-up calls below may overwrite errno.
        const int error = errno;
        ::close(fd);
        ::unlink(temporaryName.constData());
        ZrWindowsError::setLastError(ZrWindowsError::fromErrno(error));
        return false;
    }
    g_server = std::make_unique<Server>(fd, finalName);
    // Post routines run while the application object still has its event dispatcher.
    qAddPostRoutine(&ZrWindowEndpoint::withdraw);
    return true;
}

bool ZrWindowEndpoint::isPublished()
{
    QMutexLocker locker(&g_serverMutex);
    return g_server != nullptr;
}

void ZrWindowEndpoint::withdraw()
{
    // Declared outside the locked block, so the server is destroyed after the mutex is released
    // and its destructor runs without the lock. A second call finds the pointer empty and does
    // nothing.
    std::unique_ptr<Server> server;
    {
        QMutexLocker locker(&g_serverMutex);
        server = std::move(g_server);
    }
    // Without this, publishing again after a withdrawal would register the routine a second time.
    if (server)
        qRemovePostRoutine(&ZrWindowEndpoint::withdraw);
}

void ZrWindowEndpoint::setCopyDataHandler(CopyDataHandler handler)
{
    QMutexLocker locker(&g_handlerMutex);
    g_handler = std::move(handler);
}

// Returns true when the message reached an existing window, handled or not; an unhandled one gives
// the result 0. The result is written only on success, so a caller's value survives a failure.
bool ZrWindowEndpoint::sendCopyData(HWND window, ULONG_PTR identifier, const QByteArray &data,
                                    LRESULT *result)
{
    const DWORD processId = ZrWindowTable::processId(window);
    if (!window || processId == 0) {
        ZrWindowsError::setLastError(kInvalidWindowHandle);
        return false;
    }
    if (processId == ownProcessId()) {
        if (!ZrWindowTable::object(window)) {
            ZrWindowsError::setLastError(kInvalidWindowHandle);
            return false;
        }
        // No frame is built for a window of this process, so the size limit below does not apply
        // here.
        const LRESULT value = deliver(window, identifier, data);
        if (result)
            *result = value;
        return true;
    }
    // The 17 bytes are the kind, the window and the identifier in front of the data. With the
    // limit of 16777216, up to 16777199 bytes of data pass. Checking here gives a clear error,
    // where the receiver would just close the connection.
    if (data.size() > kMaxFrameSize - 17) {
        ZrWindowsError::setLastError(ZrWindowsError::InvalidParameter);
        return false;
    }
    QByteArray request;
    appendU8(request, kCopyData);
    appendU64(request, fromHandle(window));
    appendU64(request, identifier);
    request.append(data);
    const auto reply = exchange(processId, request, kSendTimeoutMs);
    if (!reply)
        return false;
    Reader reader(*reply);
    const auto delivered = reader.number(1);
    const auto value = static_cast<LRESULT>(reader.number(8));
    // The answer must be exactly nine bytes; both a shorter and a longer one count as invalid
    // data.
    if (!reader.ok() || !reader.atEnd()) {
        ZrWindowsError::setLastError(ZrWindowsError::InvalidData);
        return false;
    }
    if (delivered != 1) {
        ZrWindowsError::setLastError(kInvalidWindowHandle);
        return false;
    }
    if (result)
        *result = value;
    return true;
}

// Asks the process for its windows and decodes the list. An empty list means that it answered and
// has none, while no value means that the request or the decoding failed.
std::optional<QVector<ZrWindowTable::ZrWindowEntry>> ZrWindowEndpoint::remoteWindows(DWORD processId)
{
    QByteArray request;
    appendU8(request, kListWindows);
    const auto reply = exchange(processId, request, kListTimeoutMs);
    if (!reply)
        return std::nullopt;
    Reader reader(*reply);
    const uint64_t count = reader.number(4);
    QVector<ZrWindowTable::ZrWindowEntry> result;
    // The counts come from the wire and are not trusted to end the loops: a count of four billion
    // in a short answer stops at the first read past the end. Entries built from such zeros do no
    // harm, since the whole result is thrown away below.
    for (uint64_t i = 0; i < count && reader.ok(); ++i) {
        ZrWindowTable::ZrWindowEntry entry;
        entry.window = toHandle(reader.number(8));
        const uint64_t properties = reader.number(4);
        for (uint64_t j = 0; j < properties && reader.ok(); ++j) {
            const QByteArray name = reader.bytes(reader.number(4));
            const auto value = static_cast<intptr_t>(reader.number(8));
            entry.properties.insert(QString::fromUtf8(name), value);
        }
        // Only windows of that process count, whatever the answer says.
        if (ZrWindowTable::processId(entry.window) == processId)
            result.append(entry);
    }
    if (!reader.ok() || !reader.atEnd()) {
        ZrWindowsError::setLastError(ZrWindowsError::InvalidData);
        return std::nullopt;
    }
    return result;
}
