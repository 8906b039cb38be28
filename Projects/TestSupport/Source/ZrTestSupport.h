#pragma once

#include <QByteArray>
#include <QLockFile>
#include <QProcessEnvironment>
#include <QString>

#include <functional>
#include <optional>
#include <string>

namespace ZrTest {

// Sets an environment variable for the lifetime of the object and restores it afterwards.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char *name, const QByteArray &value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment &) = delete;
    ScopedEnvironment &operator=(const ScopedEnvironment &) = delete;

private:
    const char *m_name;
    std::optional<QByteArray> m_previous;
};

// Sets the process's time zone (TZ) for the lifetime of the object and restores it afterwards;
// the C library reads it again both times.
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char *zone);
    ~ScopedTimeZone();
    ScopedTimeZone(const ScopedTimeZone &) = delete;
    ScopedTimeZone &operator=(const ScopedTimeZone &) = delete;

private:
    std::optional<ScopedEnvironment> m_zone;
};

// Runs this thread's events until done() holds or the time is up; whether done() held. Between
// events the thread sleeps (woken at least every few milliseconds to ask done() again), so a wait
// leaves the processor to the programs it waits for. QCoreApplication::processEvents with a time
// returns at once when no event is pending and so spins in a loop.
bool waitUntil(const std::function<bool()> &done, int milliseconds);

// Runs this thread's events for the given time, sleeping between them.
void processEventsFor(int milliseconds);

// The python3 that the test command installs (Debian's, with its modules), else the first in
// PATH. A python3 earlier in PATH may be a version manager's wrapper script that costs a second
// at every start.
QString python3();

// A resource of the machine, not of one build (a fixed port): tests of every build and clone on
// the machine take turns on it through a lock file in the temporary folder, taken over when its
// holder died.
class MachineLock
{
public:
    // Waits up to the timeout for the lock "zr-<name>.lock"; `what` names the resource.
    MachineLock(const QString &name, const QString &what, int timeoutMs = 10 * 60 * 1000);
    MachineLock(const MachineLock &) = delete;
    MachineLock &operator=(const MachineLock &) = delete;
    // Why the lock was not had; empty when it is held.
    QString failure() const;
    static QString path(const QString &name);

private:
    QString m_name;
    QString m_what;
    QLockFile m_lock;
    bool m_locked = false;
};

// The text of the std::exception the call throws, or "<no exception>".
std::string exceptionText(const std::function<void()> &call);

// This process's environment for a child that runs on the X server `display` (":N") through
// the xcb platform. Xvfb's keymap reaches libxkbcommon-x11 as strings without a terminating
// zero, which strndup reads within bounds but strict_string_checks reports, and the xcb
// platform keeps allocations until exit: leaks are the offscreen tests' business.
QProcessEnvironment xcbChildEnvironment(const QString &display);

} // namespace ZrTest
