// The process-wide pool of shared threaded connections, one per connection settings.
//
// The pool's lock only guards the table: a connection is made and attached without it, so a
// slow server holds up only the callers that want that same connection. While an attach runs,
// the settings are marked pending; further callers for them wait for its outcome instead of
// attaching a second time. Connections are released outside the lock too, since a creator's
// deleter may block.

#include "ZrSqlDatabase.h"

#include "ZrNeoSqlDatabaseConnection.h"
#include "ZrSqlException.h"

#include <exception>
#include <future>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>

namespace {

using ConnectionPointer = std::shared_ptr<ZrSqlDatabase>;

struct SettingsHash
{
    size_t operator()(const ZrDatabaseConnectionSettings &settings) const { return settings.hash(); }
};

// An attach in progress, with the thread that runs it.
struct PendingAttach
{
    std::thread::id creator;
    std::shared_future<ConnectionPointer> outcome;
};

struct Pool
{
    std::mutex lock;
    std::unordered_map<ZrDatabaseConnectionSettings, ConnectionPointer, SettingsHash> table;
    std::unordered_map<ZrDatabaseConnectionSettings, std::shared_ptr<PendingAttach>, SettingsHash> pending;
    // Counts the full shutdowns: an attach begun before one does not enter the table after it.
    quint64 generation = 0;
};

// Never destroyed: connections still pooled at exit must not be torn down after Qt and the
// client library have gone.
Pool *const s_pool = new Pool;

void forgetPending(const ZrDatabaseConnectionSettings &settings, const std::shared_ptr<PendingAttach> &attach)
{
    auto found = s_pool->pending.find(settings);
    if (found != s_pool->pending.end() && found->second == attach)
        s_pool->pending.erase(found);
}

} // namespace

bool ZrSqlDatabase::AddPooledConnection(std::shared_ptr<ZrSqlDatabase> connection,
                                        const ZrDatabaseConnectionSettings &settings)
{
    if (!connection)
        return false;
    std::lock_guard<std::mutex> guard(s_pool->lock);
    // try_emplace leaves the pointer alone when the settings are pooled already, so a last
    // reference is released after the lock, not under it.
    return s_pool->table.try_emplace(settings, std::move(connection)).second;
}

std::shared_ptr<ZrSqlDatabase> ZrSqlDatabase::GetPooledConnection(const ZrDatabaseConnectionSettings &settings)
{
    std::promise<ConnectionPointer> promise;
    std::shared_ptr<PendingAttach> attach;
    quint64 generation = 0;
    {
        std::unique_lock<std::mutex> guard(s_pool->lock);
        auto found = s_pool->table.find(settings);
        if (found != s_pool->table.end())
            return found->second;

        auto running = s_pool->pending.find(settings);
        if (running != s_pool->pending.end()) {
            // Waiting for an attach that this very thread runs (re-entered from its event
            // processing) would never end.
            if (running->second->creator == std::this_thread::get_id())
                throw ZrSqlException(QStringLiteral(
                    "ZrSqlDatabase::GetPooledConnection: the connection is still being opened by this thread"));
            std::shared_future<ConnectionPointer> outcome = running->second->outcome;
            guard.unlock();
            return outcome.get(); // rethrows the attach's failure
        }

        attach = std::make_shared<PendingAttach>();
        attach->creator = std::this_thread::get_id();
        attach->outcome = promise.get_future().share();
        s_pool->pending.emplace(settings, attach);
        generation = s_pool->generation;
    }

    ConnectionPointer connection;
    try {
        connection.reset(new ZrSqlDatabase(settings, true), [](ZrSqlDatabase *database) { database->deleteLater(); });
    } catch (...) {
        {
            std::lock_guard<std::mutex> guard(s_pool->lock);
            forgetPending(settings, attach);
        }
        promise.set_exception(std::current_exception());
        throw;
    }

    ConnectionPointer result = connection;
    {
        std::lock_guard<std::mutex> guard(s_pool->lock);
        forgetPending(settings, attach);
        if (generation == s_pool->generation)
            result = s_pool->table.emplace(settings, connection).first->second; // an entry added meanwhile stays
    }
    promise.set_value(result);
    return result;
}

bool ZrSqlDatabase::ShutdownPooledConnection(const std::shared_ptr<ZrSqlDatabase> &connection)
{
    if (!connection)
        return false;
    ConnectionPointer released;
    {
        std::lock_guard<std::mutex> guard(s_pool->lock);
        for (auto entry = s_pool->table.begin(); entry != s_pool->table.end(); ++entry) {
            if (entry->second == connection) {
                released = std::move(entry->second);
                s_pool->table.erase(entry);
                break;
            }
        }
    }
    return released != nullptr;
}

void ZrSqlDatabase::ShutdownPooledConnections()
{
    // Takes the synchronous pool's own lock only; never call it under ours.
    ZrNeoSqlDatabaseConnection::ShutdownPooledConnections(true);

    std::unordered_map<ZrDatabaseConnectionSettings, ConnectionPointer, SettingsHash> released;
    {
        std::lock_guard<std::mutex> guard(s_pool->lock);
        released.swap(s_pool->table);
        // Attaches still running finish for their callers but stay out of the pool.
        s_pool->pending.clear();
        ++s_pool->generation;
    }
}
