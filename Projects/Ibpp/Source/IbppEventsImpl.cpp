#include "IbppEventsImpl.h"

#include "IbppDatabaseImpl.h"

#include <algorithm>
#include <cstring>

namespace IBPP {

namespace {

constexpr char kEventBlockVersion = 1;

} // namespace

EventsImpl::EventsImpl(Database database)
    : m_database(database)
{
    this->database()->attach(this);
}

EventsImpl::~EventsImpl()
{
    cancel();
    database()->detach(this);
}

DatabaseImpl *EventsImpl::database() const
{
    return static_cast<DatabaseImpl *>(m_database.intf());
}

void EventsImpl::notified(void *self, ISC_USHORT length, const ISC_UCHAR *updated)
{
    auto *events = static_cast<EventsImpl *>(self);
    std::lock_guard<std::mutex> lock(events->m_mutex);
    // A notification without data comes when the request is cancelled or the attachment ends.
    if (!updated || length == 0)
        return;
    // Kept whole: a request cancelled while its notification was on its way may have used up
    // the current one and names other events, so each is read by its names.
    events->m_arrived.emplace_back(reinterpret_cast<const char *>(updated), length);
    events->m_notified.notify_all();
}

void EventsImpl::cancel()
{
    if (m_queued) {
        m_queued = false;
        // A finalised library took its attachments' requests with it.
        if (database()->Connected() && !ClientLibrary::finalised()) {
            ISC_STATUS status[20];
            ClientLibrary::api().isc_cancel_events(status, database()->handle(), &m_id);
        }
    }
    // Waits for a notification that may be running.
    std::lock_guard<std::mutex> lock(m_mutex);
}

void EventsImpl::queue()
{
    cancel();
    if (m_entries.empty())
        return;
    database()->requireConnected("Events::Queue");
    request("Events::Queue");
}

void EventsImpl::request(const char *context)
{
    if (ClientLibrary::finalised())
        throw LogicException(context, "The client library is finalised");
    // A name whose count is not known yet asks for more than zero: its first notification
    // comes at once and tells the server's count.
    std::string block(1, kEventBlockVersion);
    for (const Entry &entry : m_entries) {
        block += static_cast<char>(entry.name.size());
        block += entry.name;
        appendInteger(block, entry.known ? entry.count : 0, 4);
    }
    ISC_STATUS status[20];
    ClientLibrary::api().isc_que_events(status, database()->handle(), &m_id, static_cast<short>(block.size()),
                                        reinterpret_cast<const ISC_UCHAR *>(block.data()), &EventsImpl::notified, this);
    ClientLibrary::check(status, context, "isc_que_events failed");
    m_queued = true;
}

std::vector<std::pair<std::string, int>> EventsImpl::counts(const std::string &buffer)
{
    std::vector<std::pair<std::string, int>> result;
    size_t p = 1;
    while (p < buffer.size()) {
        const size_t length = static_cast<unsigned char>(buffer[p]);
        if (p + 1 + length + 4 > buffer.size())
            break;
        std::string name = buffer.substr(p + 1, length);
        p += 1 + length;
        result.emplace_back(std::move(name), readInteger(buffer.data() + p, 4));
        p += 4;
    }
    return result;
}

void EventsImpl::Add(const std::string &name, EventInterface *handler)
{
    if (name.empty() || name.size() > 127)
        throw LogicException("Events::Add", "An event name has 1 to 127 bytes");
    if (!handler)
        throw LogicException("Events::Add", "No handler");
    database()->requireConnected("Events::Add");
    for (const Entry &entry : m_entries) {
        if (entry.name == name)
            throw LogicException("Events::Add", "Event " + name + " is already added");
    }
    size_t size = 1;
    for (const Entry &entry : m_entries)
        size += 1 + entry.name.size() + 4;
    if (size + 1 + name.size() + 4 > 32000)
        throw LogicException("Events::Add", "Too many events");
    m_entries.push_back({name, handler});
    queue();
    learnStartingCounts(std::chrono::seconds(10));
}

void EventsImpl::learnStartingCounts(std::chrono::milliseconds timeout)
{
    // The server answers a request for a name it has no count for at once. Its count is where the
    // name starts; taken here, before the caller runs anything else, so that a post caused by the
    // caller's next statement is never taken for the start when that answer is delivered late.
    // The answers stay for Dispatch, which finds these names known and raises nothing for them.
    std::unique_lock<std::mutex> lock(m_mutex);
    m_notified.wait_for(lock, timeout, [this] {
        for (const std::string &block : m_arrived) {
            for (const auto &[name, count] : counts(block)) {
                for (Entry &entry : m_entries) {
                    if (!entry.known && entry.name == name) {
                        entry.known = true;
                        entry.count = count;
                    }
                }
            }
        }
        return std::all_of(m_entries.begin(), m_entries.end(), [](const Entry &entry) { return entry.known; });
    });
}

void EventsImpl::Drop(const std::string &name)
{
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry &entry) { return entry.name == name; });
    if (it == m_entries.end())
        return;
    m_entries.erase(it);
    queue();
}

void EventsImpl::List(std::vector<std::string> &names)
{
    names.clear();
    for (const Entry &entry : m_entries)
        names.push_back(entry.name);
}

void EventsImpl::Clear()
{
    m_entries.clear();
    cancel();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_arrived.clear();
}

void EventsImpl::Dispatch()
{
    if (!database()->Connected())
        return;
    if (!m_queued) {
        // Listening stopped with an earlier attachment: resume on this one.
        if (!m_entries.empty())
            queue();
        return;
    }
    std::vector<std::string> arrived;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        arrived.swap(m_arrived);
    }
    if (arrived.empty())
        return;

    // The first count of a name is where it starts; later ones above the last are new posts.
    std::vector<int> raised(m_entries.size(), 0);
    for (const std::string &block : arrived) {
        for (const auto &[name, count] : counts(block)) {
            const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                         [&](const Entry &entry) { return entry.name == name; });
            if (it == m_entries.end())
                continue;
            if (!it->known) {
                it->known = true;
                it->count = count;
            } else if (count > it->count) {
                raised[size_t(it - m_entries.begin())] += count - it->count;
                it->count = count;
            }
        }
    }
    // A notification ends a request, maybe the current one: ask again above the counts now known.
    cancel();
    request("Events::Dispatch");

    // Handlers may add or drop names: work on a copy and keep this object alive.
    Events self(this);
    const std::vector<Entry> entries = m_entries;
    for (size_t i = 0; i < entries.size() && i < raised.size(); ++i) {
        if (raised[i] > 0)
            entries[i].handler->ibppEventHandler(self, entries[i].name, raised[i]);
    }
}

Events EventsFactory(Database database)
{
    databaseImpl(database, "EventsFactory");
    return Events(new EventsImpl(database));
}

} // namespace IBPP
