#pragma once

#include "CorvellaInstallerLibExport.h"

#include <QByteArray>
#include <QString>

// Replaces PATH for its lifetime and restores the earlier bytes (or the variable's absence)
// when it ends. Guards nest; they end in the reverse order of their creation.
class CORVELLAINSTALLERLIB_EXPORT ZrPathEnvironmentGuard
{
public:
    explicit ZrPathEnvironmentGuard(const QString &path);
    ~ZrPathEnvironmentGuard();
    ZrPathEnvironmentGuard(const ZrPathEnvironmentGuard &) = delete;
    ZrPathEnvironmentGuard &operator=(const ZrPathEnvironmentGuard &) = delete;

private:
    QByteArray m_saved;
    bool m_wasSet;
};
