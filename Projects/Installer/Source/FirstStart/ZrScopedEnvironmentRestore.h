#pragma once

#include "CorvellaInstallerLibExport.h"

#include "ZrEnvironment.h"

// Keeps a copy of an environment's values and assigns it back when the scope ends, however
// it ends.
class CORVELLAINSTALLERLIB_EXPORT ZrScopedEnvironmentRestore
{
public:
    explicit ZrScopedEnvironmentRestore(ZrEnvironment *environment);
    ~ZrScopedEnvironmentRestore();
    ZrScopedEnvironmentRestore(const ZrScopedEnvironmentRestore &) = delete;
    ZrScopedEnvironmentRestore &operator=(const ZrScopedEnvironmentRestore &) = delete;

private:
    ZrEnvironment *m_environment;
    ZrEnvironment m_saved;
};
