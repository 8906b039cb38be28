/*
 * Swaps PATH for a scope; the extra flag tells an unset PATH from an empty one.
 */
#include "ZrPathEnvironmentGuard.h"



ZrPathEnvironmentGuard::ZrPathEnvironmentGuard(const QString &path)
    : m_saved(qgetenv("PATH"))
    , m_wasSet(qEnvironmentVariableIsSet("PATH"))
{
    qputenv("PATH", path.toLocal8Bit());
}

ZrPathEnvironmentGuard::~ZrPathEnvironmentGuard()
{
    if (m_wasSet)
        qputenv("PATH", m_saved);
    else
        qunsetenv("PATH");
}
