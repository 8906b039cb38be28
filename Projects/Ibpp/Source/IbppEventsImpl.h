#pragma once

#include "Ibpp.h"
#include "IbppRefCounted.h"

#include <mutex>
#include <vector>

namespace IBPP {

class DatabaseImpl;

// Events queued with the client library, whose notification arrives on a thread of the
// library; Dispatch hands the counts to the handlers on the caller's thread.
class EventsImpl : public RefCounted<IEvents>
{
public:
    explicit EventsImpl(Database database);
    ~EventsImpl() override;

    void Add(const std::string &name, EventInterface *handler) override;
    void Drop(const std::string &name) override;
    void List(std::vector<std::string> &names) override;
    void Clear() override;
    void Dispatch() override;
    Database DatabasePtr() const override { return m_database; }

    // Stops listening (the attachment is going or the names change).
    void cancel();

private:
    struct Entry
    {
        std::string name;
        EventInterface *handler;
    };

    static void notified(void *self, ISC_USHORT length, const ISC_UCHAR *updated);
    DatabaseImpl *database() const;
    void queue();
    std::vector<int> counts(const std::string &buffer) const;

    Database m_database;
    std::vector<Entry> m_entries;
    std::string m_requested; // the counts the server is asked to exceed
    ISC_LONG m_id = 0;
    bool m_queued = false;
    bool m_baseline = false;

    std::mutex m_mutex; // guards the two below, written by the library's thread
    std::string m_updated;
    bool m_notified = false;
};

} // namespace IBPP
