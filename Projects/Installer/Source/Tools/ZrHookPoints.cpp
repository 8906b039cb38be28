#include "ZrHookPoints.h"

#include <QHash>

#include <atomic>
#include <mutex>

namespace {

struct Registry
{
    std::mutex mutex;
    QHash<QString, ZrHookPoints::Callback> callbacks;
    // Lets reach() return without the lock while nothing is set, as in every production run.
    std::atomic<int> count{0};
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

} // namespace

namespace ZrHookPoints {

void set(const QString &name, Callback callback)
{
    Registry &r = registry();
    const std::lock_guard<std::mutex> lock(r.mutex);
    if (callback)
        r.callbacks.insert(name, std::move(callback));
    else
        r.callbacks.remove(name);
    r.count = r.callbacks.size();
}

void clearAll()
{
    Registry &r = registry();
    const std::lock_guard<std::mutex> lock(r.mutex);
    r.callbacks.clear();
    r.count = 0;
}

void reach(const char *name, qint64 count)
{
    Registry &r = registry();
    if (r.count.load() == 0)
        return;
    Callback callback;
    const QString key = QString::fromLatin1(name);
    {
        const std::lock_guard<std::mutex> lock(r.mutex);
        callback = r.callbacks.value(key);
    }
    // Called without the lock: the callback may set points itself.
    if (callback)
        callback(key, count);
}

} // namespace ZrHookPoints
