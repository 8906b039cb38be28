#pragma once

#include <QString>

class ZrInstallLog;

// Stores an install log under a key name.
class ZrIInstallLogWriter
{
public:
    // True when every value was written.
    virtual bool write(const QString &keyName, const ZrInstallLog &log) = 0;

protected:
    // Not virtual: writers are destroyed through their own type.
    ~ZrIInstallLogWriter() = default;
};
