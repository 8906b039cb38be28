#pragma once

#include <QByteArray>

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

// The text of the std::exception the call throws, or "<no exception>".
std::string exceptionText(const std::function<void()> &call);

} // namespace ZrTest
