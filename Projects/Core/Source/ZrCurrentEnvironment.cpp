/*
 * Keeps one process-wide lookup behind a mutex.
 */
#include "ZrCurrentEnvironment.h"

#include <mutex>

namespace {

std::mutex s_mutex;
ZrCurrentEnvironment::Lookup &lookup()
{
    static ZrCurrentEnvironment::Lookup s_lookup;
    return s_lookup;
}

} // namespace

void ZrCurrentEnvironment::setLookup(Lookup newLookup)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    lookup() = std::move(newLookup);
}

std::optional<QString> ZrCurrentEnvironment::value(int key)
{
    // Copied under the lock but called outside it, so a lookup may itself call value or setLookup
    // without deadlock.
    Lookup current;
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        current = lookup();
    }
    return current ? current(key) : std::nullopt;
}
