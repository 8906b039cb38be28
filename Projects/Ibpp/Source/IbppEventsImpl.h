#pragma once

#include "Ibpp.h"
#include "IbppRefCounted.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <utility>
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
        int count = 0;      // the server's count last seen
        bool known = false; // whether a notification has told it yet
    };

    static void notified(void *self, ISC_USHORT length, const ISC_UCHAR *updated);
    DatabaseImpl *database() const;
    void queue();
    // Asks the server for counts above those known.
    void request(const char *context);
    static std::vector<std::pair<std::string, int>> counts(const std::string &buffer);
    // Waits for the answer that tells the starting count of names not known yet.
    void learnStartingCounts(std::chrono::milliseconds timeout);

    Database m_database;
    std::vector<Entry> m_entries;
    ISC_LONG m_id = 0;
    bool m_queued = false;

    std::mutex m_mutex; // guards the notifications, which arrive on the library's thread
    std::vector<std::string> m_arrived;
    std::condition_variable m_notified;
};

} // namespace IBPP
