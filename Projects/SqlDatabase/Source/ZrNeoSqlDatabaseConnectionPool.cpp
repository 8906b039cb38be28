/*
 * Keeps idle database attachments for reuse, in one queue per distinct settings value, with a
 * single mutex over all of them. GetPooledConnection takes the newest entry or attaches anew, and
 * AddPooledConnection puts one back stamped with the time of return. While an attachment is in use
 * the pool holds no record of it. InitPooledConnections starts a timer that closes entries idle
 * for too long, and ShutdownPooledConnections(true) stops that timer and empties the queues, which
 * has to happen before process exit if attachments are to be closed in order.
 */
#include "ZrNeoSqlDatabaseConnectionPool.h"

#include "ZrIBPPUtils.h"
#include "ZrLogger.h"
#include "ZrSqlException.h"

#include <QDateTime>
#include <QTextCodec>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <deque>
#include <mutex>
#include <unordered_map>

static const ZrLogger s_logger = ZrLogger::create("ZrSqlDatabase", __FILE__);

namespace {

using Queue = std::deque<ZrNeoSqlPooledConnection>;

// The lock guards both the map and the timer pointer. It is not recursive, so code that holds it
// must not call a pool function that locks again.
struct PoolState
{
    std::mutex lock;
    // Keys are never erased: a queue that has run empty stays in the map for its settings.
    std::unordered_map<ZrNeoSqlDatabaseConnectionSettings, Queue, ZrNeoSqlDatabaseConnectionSettingsHash> map;
    // Null while no purge timer exists; InitPooledConnections and TimerRunning both rely on this.
    QTimer *timer = nullptr;
};

// Never destroyed: at process exit the client library may already be gone, so idle
// attachments still pooled then end with the process (ShutdownPooledConnections(true) closes
// them in order before).
PoolState &pool()
{
    static PoolState *state = new PoolState;
    return *state;
}

qint64 realClock()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// Atomic because CreateConnection reads the clock without holding the pool lock, possibly while
// SetClock runs. A replacement must also count milliseconds, as ages are compared with
// MaxIdleMSecs.
std::atomic<ZrNeoSqlDatabaseConnectionPool::Clock> s_clock{&realClock};

qint64 now()
{
    return s_clock.load()();
}

quintptr threadId()
{
    return reinterpret_cast<quintptr>(QThread::currentThreadId());
}

// Looked up once and then shared; null when Qt offers no such codec, which CreateConnection
// checks.
const QTextCodec *utf8Codec()
{
    static const QTextCodec *const codec = QTextCodec::codecForName("UTF-8");
    return codec;
}

bool connected(const IBPP::Database &database)
{
    return database && database->Connected();
}

// Removes the element before closing it, so an attachment whose close fails is not tried
// again by every later purge.
Queue::iterator closeIdle(Queue &queue, Queue::iterator it)
{
    // Erasing destroys the element, so the handle is moved out first and keeps the attachment
    // alive for the Disconnect below. The handle must not be null here.
    IBPP::Database database = std::move(it->database);
    // Erasing from a deque can invalidate every iterator, so the caller has to go on with the
    // returned one.
    it = queue.erase(it);
    if (database->Connected())
        database->Disconnect();
    return it;
}

} // namespace

ZrNeoSqlPooledConnection
ZrNeoSqlDatabaseConnectionPool::CreateConnection(const ZrNeoSqlDatabaseConnectionSettings &settings)
{
    const char *function = "ZrNeoSqlDatabaseConnectionPool::CreateConnection";
    const QString hostAndPort = settings.getHostAndPort();
    const QTextCodec *codec = utf8Codec();
    // Stands before the try block, so this exception is not caught there and wrapped in a second
    // message.
    if (!codec) {
        const QString message = QStringLiteral("Failed to connect database, Codec \"UTF-8\" not available");
        ZR_LOG(s_logger, ZrLogger::Warning, function, message);
        throw ZrSqlException(message);
    }
    try {
        ZrNeoSqlPooledConnection connection;
        connection.codec = codec;
        // The character set given here must agree with the codec stored above, since text on this
        // attachment is converted with that codec. The factory does not attach; Connect does.
        connection.database = ZrIBPPUtils::DatabaseFactory(hostAndPort, settings.getDatabase(), settings.getUser(),
                                                           settings.getPassword(), QString(), u"UTF8", QString());
        connection.database->Connect();
        // Without a live attachment the result carries a null database instead of raising an
        // exception. Callers have to test for it, and AddPooledConnection refuses such an entry.
        if (!connection.database->Connected())
            connection.database.clear();
        // Marks the start of use; AddPooledConnection later subtracts it to log how long the
        // attachment was out.
        connection.timeStamp = now();
        ZR_LOG(s_logger, ZrLogger::Debug, function,
               QStringLiteral("Created connection to DB, Settings: \"%1\", Thread: %2, Time: %3 ms"),
               settings.toString(), threadId(), connection.timeStamp);
        return connection;
    } catch (const std::exception &e) {
        const QString message = QStringLiteral("Failed to connect database, Error: %1").arg(QString::fromLocal8Bit(e.what()));
        ZR_LOG(s_logger, ZrLogger::Warning, function, message);
        throw ZrSqlException(message);
    } catch (...) {
        const QString message = QStringLiteral("Failed to connect database, Error: unknown");
        ZR_LOG(s_logger, ZrLogger::Warning, function, message);
        throw ZrSqlException(message);
    }
}

ZrNeoSqlPooledConnection
ZrNeoSqlDatabaseConnectionPool::GetPooledConnection(const ZrNeoSqlDatabaseConnectionSettings &settings)
{
    const char *function = "ZrNeoSqlDatabaseConnectionPool::GetPooledConnection";
    {
        PoolState &state = pool();
        std::lock_guard<std::mutex> locker(state.lock);
        // Creates an empty queue when these settings are new, so the loop below is simply skipped.
        Queue &queue = state.map[settings];
        // Entries are taken from the back, where the latest return sits. Older ones gather at the
        // front and can age until the purge closes them. Entries no longer connected are dropped
        // on the way, and the search goes on until one fits or the queue is empty.
        while (!queue.empty()) {
            ZrNeoSqlPooledConnection connection = std::move(queue.back());
            queue.pop_back();
            if (connected(connection.database)) {
                ZR_LOG(s_logger, ZrLogger::Debug, function,
                       QStringLiteral("Reusing connection to DB, Settings: \"%1\", Thread: %2"), settings.toString(),
                       threadId());
                // Overwrites the time of return with the time of taking, so the same field
                // measures idle time in the queue and use time outside it.
                connection.timeStamp = now();
                return connection;
            }
            ZR_LOG(s_logger, ZrLogger::Warning, function,
                   QStringLiteral("Lost connection to DB, Settings: \"%1\", Thread: %2"), settings.toString(),
                   threadId());
        }
    }
    // Attaching can take long: other threads keep using the pool meanwhile.
    return CreateConnection(settings);
}

// False means the pool did not keep the attachment, which then remains the caller's to close. The
// limit applies to each settings value separately, not to the pool as a whole.
bool ZrNeoSqlDatabaseConnectionPool::AddPooledConnection(const ZrNeoSqlPooledConnection &connection,
                                                         const ZrNeoSqlDatabaseConnectionSettings &settings)
{
    const char *function = "ZrNeoSqlDatabaseConnectionPool::AddPooledConnection";
    if (!connection.database || !connection.codec)
        return false;
    PoolState &state = pool();
    std::lock_guard<std::mutex> locker(state.lock);
    Queue &queue = state.map[settings];
    if (queue.size() < size_t(MaxIdleConnections)) {
        // Read once for both the log and the new stamp. Taken at 1000 and returned at 1750, an
        // attachment is logged as used for 750 ms, and its idle time counts from 1750.
        const qint64 returned = now();
        ZR_LOG(s_logger, ZrLogger::Debug, function,
               QStringLiteral("Pooling connection to DB, Settings: \"%1\", Thread: %2, Used: %3 ms"),
               settings.toString(), threadId(), returned - connection.timeStamp);
        queue.push_back(connection);
        queue.back().timeStamp = returned;
        return true;
    }
    ZR_LOG(s_logger, ZrLogger::Debug, function,
           QStringLiteral("Destroying connection to DB, Settings: \"%1\", Thread: %2"), settings.toString(),
           threadId());
    return false;
}

void ZrNeoSqlDatabaseConnectionPool::InitPooledConnections()
{
    PoolState &state = pool();
    std::lock_guard<std::mutex> locker(state.lock);
    // A second call changes nothing. After a full shutdown the pointer is null again, so the timer
    // can be started anew.
    if (state.timer)
        return;
    // The timer belongs to the calling thread and fires only while that thread runs an event loop.
    state.timer = new QTimer;
    state.timer->setInterval(PurgeIntervalMSecs);
    QObject::connect(
        state.timer, &QTimer::timeout, state.timer,
        [] {
            // Nobody above the timer could take an exception: log it and purge again next time.
            try {
                ShutdownPooledConnections(false);
            } catch (const std::exception &e) {
                ZR_LOG(s_logger, ZrLogger::Warning, "ZrNeoSqlDatabaseConnectionPool::ShutdownPooledConnections",
                       QStringLiteral("Failed to purge pooled connections, Error: %1"),
                       QString::fromLocal8Bit(e.what()));
            } catch (...) {
                ZR_LOG(s_logger, ZrLogger::Warning, "ZrNeoSqlDatabaseConnectionPool::ShutdownPooledConnections",
                       QStringLiteral("Failed to purge pooled connections, Error: unknown"));
            }
        },
        Qt::DirectConnection);
    // Only schedules: the first timeout comes from the event loop, so the purge does not ask for
    // the lock while it is held here.
    state.timer->start();
}

// An exception while closing ends the pass early, with the remaining entries still pooled; in a
// timed purge the next tick takes them up again. Closing happens under the lock, so other threads
// wait for it.
void ZrNeoSqlDatabaseConnectionPool::ShutdownPooledConnections(bool purgeAll)
{
    const char *function = "ZrNeoSqlDatabaseConnectionPool::ShutdownPooledConnections";
    PoolState &state = pool();
    std::lock_guard<std::mutex> locker(state.lock);
    if (purgeAll && state.timer) {
        // A timer is stopped in its own thread; deleting it there stops it as well.
        if (state.timer->thread() == QThread::currentThread())
            state.timer->stop();
        else
            QMetaObject::invokeMethod(state.timer, &QTimer::stop, Qt::QueuedConnection);
        // Deletion is left to the event loop of the timer's own thread. Clearing the pointer at
        // once lets a new timer be created even before the old one is gone.
        state.timer->deleteLater();
        state.timer = nullptr;
    }
    // One reading serves the whole pass, so all entries are measured against the same moment.
    const qint64 purgeTime = now();
    for (auto &[settings, queue] : state.map) {
        ZR_LOG(s_logger, ZrLogger::Debug, function,
               QStringLiteral("Purging pooled connections, Settings: \"%1\", Thread: %2, PurgeAll: %3"),
               settings.toString(), threadId(), purgeAll ? QStringLiteral("T") : QStringLiteral("F"));
        for (auto it = queue.begin(); it != queue.end();) {
            if (!it->database) {
                it = queue.erase(it);
            } else if (queue.size() > 1 && purgeTime - it->timeStamp > MaxIdleMSecs) {
                // A timed purge leaves at least one entry for each settings value, however old.
                // With three expired entries the size goes from 3 to 2 to 1, and the third stays.
                // In a full purge that last one falls to the next branch.
                it = closeIdle(queue, it);
                ZR_LOG(s_logger, ZrLogger::Debug, function,
                       QStringLiteral("Destroying pooled connection to DB, Settings: \"%1\", Thread: %2"),
                       settings.toString(), threadId());
            } else if (purgeAll) {
                ZR_LOG(s_logger, ZrLogger::Debug, function,
                       QStringLiteral("Destroying pooled connection to DB, Settings: \"%1\", Thread: %2"),
                       settings.toString(), threadId());
                it = closeIdle(queue, it);
            } else {
                ++it;
            }
        }
    }
}

int ZrNeoSqlDatabaseConnectionPool::IdleConnectionCount(const ZrNeoSqlDatabaseConnectionSettings &settings)
{
    PoolState &state = pool();
    std::lock_guard<std::mutex> locker(state.lock);
    // Uses find rather than the index operator, so merely asking does not add a queue for unknown
    // settings.
    const auto it = state.map.find(settings);
    return it == state.map.end() ? 0 : int(it->second.size());
}

void ZrNeoSqlDatabaseConnectionPool::SetClock(Clock clock)
{
    // Null brings back the real clock, so now() never calls a null pointer.
    s_clock.store(clock ? clock : &realClock);
}

bool ZrNeoSqlDatabaseConnectionPool::TimerRunning()
{
    PoolState &state = pool();
    std::lock_guard<std::mutex> locker(state.lock);
    return state.timer != nullptr;
}
