/*
 * Helpers that tests share for bounded waiting, temporary process state, a lock between builds and
 * the environment of child processes. waitUntil does the waiting, and processEventsFor is built on
 * it. ScopedTimeZone wraps a ScopedEnvironment for TZ and adds the C library's reread. Environment
 * and time zone belong to the whole process, so nested scopes must end in reverse order to restore
 * the right values.
 */
#include "ZrTestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

#include <cstdlib>
#include <ctime>
#include <exception>

// Keeps the name pointer itself, so the text must outlive the object, as a literal does.
ZrTest::ScopedEnvironment::ScopedEnvironment(const char *name, const QByteArray &value)
    : m_name(name)
{
    // Copied before setenv, which may invalidate what getenv returned. An unset variable leaves
    // m_previous without a value, so the destructor can tell it from an empty one.
    if (const char *previous = std::getenv(name))
        m_previous = QByteArray(previous);
    setenv(name, value.constData(), 1);
}

ZrTest::ScopedEnvironment::~ScopedEnvironment()
{
    if (m_previous)
        setenv(m_name, m_previous->constData(), 1);
    else
        unsetenv(m_name);
}

ZrTest::ScopedTimeZone::ScopedTimeZone(const char *zone)
{
    m_zone.emplace("TZ", QByteArray(zone));
    tzset();
}

ZrTest::ScopedTimeZone::~ScopedTimeZone()
{
    // Restores TZ before the reread; left to the member's own destruction, it would come back only
    // after tzset.
    m_zone.reset();
    tzset();
}

bool ZrTest::waitUntil(const std::function<bool()> &done, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    // Wakes the blocking pass below when no event comes.
    QTimer tick;
    tick.start(5);
    while (!done()) {
        // Checked after done(), so a condition that already holds succeeds even with a time of 0.
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void ZrTest::processEventsFor(int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    // The extra second keeps waitUntil's own limit behind this deadline, so the condition is what
    // ends the wait.
    waitUntil([&] { return deadline.hasExpired(); }, milliseconds + 1000);
}

QString ZrTest::python3()
{
    static const QString path = [] {
        const QString system = QStringLiteral("/usr/bin/python3");
        if (QFileInfo(system).isExecutable())
            return system;
        const QString found = QStandardPaths::findExecutable(QStringLiteral("python3"));
        return found.isEmpty() ? QStringLiteral("python3") : found;
    }();
    return path;
}

ZrTest::MachineLock::MachineLock(const QString &name, const QString &what, int timeoutMs)
    : m_name(name)
    , m_what(what)
    , m_lock(path(name))
{
    // Zero turns off expiry by age, so a slow but living holder keeps its lock. It has to be set
    // before tryLock.
    m_lock.setStaleLockTime(0);
    m_locked = m_lock.tryLock(timeoutMs);
}

QString ZrTest::MachineLock::failure() const
{
    return m_locked ? QString()
                    : QStringLiteral("%1 stayed taken by another build's tests (lock file %2)").arg(m_what, path(m_name));
}

QString ZrTest::MachineLock::path(const QString &name)
{
    return QDir::tempPath() + QStringLiteral("/zr-%1.lock").arg(name);
}

std::string ZrTest::exceptionText(const std::function<void()> &call)
{
    try {
        // Only std::exception and its subclasses are caught; anything else passes on to the
        // caller.
        call();
    } catch (const std::exception &e) {
        return e.what();
    }
    return "<no exception>";
}

QProcessEnvironment ZrTest::xcbChildEnvironment(const QString &display)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.remove(QStringLiteral("XAUTHORITY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
    // Appended last because a later option overrides an earlier one: "detect_leaks=1" becomes
    // "detect_leaks=1:strict_string_checks=0:detect_leaks=0".
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       (asan.isEmpty() ? QString() : asan + QLatin1Char(':'))
                           + QStringLiteral("strict_string_checks=0:detect_leaks=0"));
    return environment;
}
