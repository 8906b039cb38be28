#include "ZrTestSupport.h"

#include <cstdlib>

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
