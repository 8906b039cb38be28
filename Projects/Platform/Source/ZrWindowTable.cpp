#include "ZrWindowTable.h"

#include "ZrWindowEndpoint_p.h"
#include "ZrWindowsError.h"

#include <QMutex>
#include <QMutexLocker>
#include <QObject>

#include <algorithm>
#include <unistd.h>
#include <vector>

namespace {

struct Entry
{
    HWND window = nullptr;
    QObject *object = nullptr;
    QHash<QString, intptr_t> properties;
};

// A handle's lower half, the window's number, is unique among the processes of the machine as
// a native handle is: code hands it to other programs (window lists over IPC) and compares it
// with its own. It is the process id (below 2^22 on Linux) times 1024 plus a slot of 1..1023
// free in this process; with all slots taken no further handle is made.
constexpr uint32_t kSlotsPerProcess = 1024;

struct Table
{
    QMutex mutex;
    std::vector<Entry> entries;
    uint32_t nextSlot = 1;
};

Table &table()
{
    static Table instance;
    return instance;
}

DWORD ownProcessId()
{
    return static_cast<DWORD>(getpid());
}

HWND makeHandle(DWORD processId, uint32_t number)
{
    return reinterpret_cast<HWND>((static_cast<uintptr_t>(processId) << 32) | number);
}

// Called with the table locked.
std::vector<Entry>::iterator findEntry(Table &t, HWND window)
{
    return std::find_if(t.entries.begin(), t.entries.end(),
                        [window](const Entry &e) { return e.window == window; });
}

void removeEntry(HWND window)
{
    Table &t = table();
    QMutexLocker locker(&t.mutex);
    const auto it = findEntry(t, window);
    if (it != t.entries.end())
        t.entries.erase(it);
}

// Called with the table locked; 0 when every slot is taken.
uint32_t freeNumber(Table &t)
{
    const uint32_t base = ownProcessId() * kSlotsPerProcess;
    for (uint32_t tried = 1; tried < kSlotsPerProcess; ++tried) {
        const uint32_t slot = t.nextSlot;
        t.nextSlot = slot + 1 == kSlotsPerProcess ? 1 : slot + 1;
        if (findEntry(t, makeHandle(ownProcessId(), base + slot)) == t.entries.end())
            return base + slot;
    }
    return 0;
}

} // namespace

HWND ZrWindowTable::handleFor(QObject *window)
{
    if (!window) {
        ZrWindowsError::setLastError(ZrWindowsError::InvalidParameter);
        return nullptr;
    }
    Table &t = table();
    QMutexLocker locker(&t.mutex);
    const auto it = std::find_if(t.entries.cbegin(), t.entries.cend(),
                                 [window](const Entry &e) { return e.object == window; });
    if (it != t.entries.cend())
        return it->window;
    const uint32_t number = freeNumber(t);
    if (number == 0) {
        ZrWindowsError::setLastError(ZrWindowsError::NotEnoughMemory);
        return nullptr;
    }
    const HWND handle = makeHandle(ownProcessId(), number);
    t.entries.push_back(Entry{handle, window, {}});
    // The connection goes with the object, so the entry leaves the table before the address
    // can be reused.
    QObject::connect(window, &QObject::destroyed, [handle] { removeEntry(handle); });
    return handle;
}

QObject *ZrWindowTable::object(HWND window)
{
    if (!window || processId(window) != ownProcessId())
        return nullptr;
    Table &t = table();
    QMutexLocker locker(&t.mutex);
    const auto it = findEntry(t, window);
    return it == t.entries.end() ? nullptr : it->object;
}

DWORD ZrWindowTable::processId(HWND window)
{
    return static_cast<DWORD>(reinterpret_cast<uintptr_t>(window) >> 32);
}

QVector<ZrWindowTable::ZrWindowEntry> ZrWindowTable::windows(DWORD processId)
{
    QVector<ZrWindowEntry> result;
    if (processId == 0) {
        ZrWindowsError::setLastError(ZrWindowsError::InvalidParameter);
        return result;
    }
    if (processId != ownProcessId())
        return ZrWindowEndpoint::remoteWindows(processId).value_or(result);
    Table &t = table();
    QMutexLocker locker(&t.mutex);
    for (const Entry &e : t.entries)
        result.append(ZrWindowEntry{e.window, e.properties});
    return result;
}

bool ZrWindowTable::isWindow(HWND window)
{
    if (!window)
        return false;
    if (processId(window) == ownProcessId())
        return object(window) != nullptr;
    const QVector<ZrWindowEntry> all = windows(processId(window));
    return std::any_of(all.cbegin(), all.cend(),
                       [window](const ZrWindowEntry &e) { return e.window == window; });
}

bool ZrWindowTable::setProperty(HWND window, const QString &name, intptr_t value)
{
    if (window && processId(window) != ownProcessId()) {
        ZrWindowsError::setLastError(ZrWindowsError::AccessDenied);
        return false;
    }
    Table &t = table();
    QMutexLocker locker(&t.mutex);
    const auto it = window ? findEntry(t, window) : t.entries.end();
    if (it == t.entries.end()) {
        ZrWindowsError::setLastError(ZrWindowEndpoint::kInvalidWindowHandle);
        return false;
    }
    it->properties.insert(name, value);
    return true;
}

intptr_t ZrWindowTable::property(HWND window, const QString &name)
{
    if (!window)
        return 0;
    if (processId(window) == ownProcessId()) {
        Table &t = table();
        QMutexLocker locker(&t.mutex);
        const auto it = findEntry(t, window);
        return it == t.entries.end() ? 0 : it->properties.value(name, 0);
    }
    for (const ZrWindowEntry &e : windows(processId(window))) {
        if (e.window == window)
            return e.properties.value(name, 0);
    }
    return 0;
}
