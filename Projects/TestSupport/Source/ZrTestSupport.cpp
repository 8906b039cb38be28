#include "ZrTestSupport.h"

#include <cstdlib>
#include <exception>

ZrTest::ScopedEnvironment::ScopedEnvironment(const char *name, const QByteArray &value)
    : m_name(name)
{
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

std::string ZrTest::exceptionText(const std::function<void()> &call)
{
    try {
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
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       (asan.isEmpty() ? QString() : asan + QLatin1Char(':'))
                           + QStringLiteral("strict_string_checks=0:detect_leaks=0"));
    return environment;
}
