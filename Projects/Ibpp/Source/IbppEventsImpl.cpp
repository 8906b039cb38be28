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
    const size_t bytes = std::min<size_t>(length, events->m_updated.size());
    std::memcpy(&events->m_updated[0], updated, bytes);
    events->m_notified = true;
}

void EventsImpl::cancel()
{
    if (m_queued) {
        m_queued = false;
        if (database()->Connected()) {
            ISC_STATUS status[20];
            ClientLibrary::api().isc_cancel_events(status, database()->handle(), &m_id);
        }
    }
    // Waits for a notification that may be running.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_notified = false;
}

void EventsImpl::queue()
{
    cancel();
    if (m_entries.empty())
        return;
    database()->requireConnected("Events::Queue");
    // Fresh counts of zero: the first notification tells the server's current counts.
    m_requested.assign(1, kEventBlockVersion);
    for (const Entry &entry : m_entries) {
        m_requested += static_cast<char>(entry.name.size());
        m_requested += entry.name;
        appendInteger(m_requested, 0, 4);
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_updated = m_requested;
        m_notified = false;
    }
    m_baseline = true;
    ISC_STATUS status[20];
    ClientLibrary::api().isc_que_events(status, database()->handle(), &m_id, static_cast<short>(m_requested.size()),
                                        reinterpret_cast<const ISC_UCHAR *>(m_requested.data()), &EventsImpl::notified, this);
    ClientLibrary::check(status, "Events::Queue", "isc_que_events failed");
    m_queued = true;
}

std::vector<int> EventsImpl::counts(const std::string &buffer) const
{
    std::vector<int> result;
    size_t p = 1;
    while (p < buffer.size()) {
        const size_t length = static_cast<unsigned char>(buffer[p]);
        p += 1 + length;
        if (p + 4 > buffer.size())
            break;
        result.push_back(readInteger(buffer.data() + p, 4));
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
    if (m_entries.size() + 1 + name.size() > 32000)
        throw LogicException("Events::Add", "Too many events");
    m_entries.push_back({name, handler});
    queue();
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
    std::string updated;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_notified)
            return;
        m_notified = false;
        updated = m_updated;
    }
    // A notification ends the request; the next one waits for counts above the new ones.
    m_queued = false;
    const std::vector<int> before = counts(m_requested);
    const std::vector<int> after = counts(updated);
    const bool baseline = m_baseline;
    m_baseline = false;
    m_requested = updated;
    ISC_STATUS status[20];
    ClientLibrary::api().isc_que_events(status, database()->handle(), &m_id, static_cast<short>(m_requested.size()),
                                        reinterpret_cast<const ISC_UCHAR *>(m_requested.data()), &EventsImpl::notified, this);
    ClientLibrary::check(status, "Events::Dispatch", "isc_que_events failed");
    m_queued = true;
    if (baseline)
        return;

    // Handlers may add or drop names: work on a copy and keep this object alive.
    Events self(this);
    const std::vector<Entry> entries = m_entries;
    for (size_t i = 0; i < entries.size() && i < before.size() && i < after.size(); ++i) {
        const int count = after[i] - before[i];
        if (count > 0)
            entries[i].handler->ibppEventHandler(self, entries[i].name, count);
    }
}

Events EventsFactory(Database database)
{
    databaseImpl(database, "EventsFactory");
    return Events(new EventsImpl(database));
}

} // namespace IBPP
