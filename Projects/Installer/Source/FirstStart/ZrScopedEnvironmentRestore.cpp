/*
 * Copies an environment on entry and assigns it back on exit; a null pointer skips both.
 */
#include "ZrScopedEnvironmentRestore.h"

ZrScopedEnvironmentRestore::ZrScopedEnvironmentRestore(ZrEnvironment *environment)
    : m_environment(environment)
{
    if (m_environment)
        m_saved = *m_environment;
}

ZrScopedEnvironmentRestore::~ZrScopedEnvironmentRestore()
{
    if (m_environment)
        *m_environment = m_saved;
}
