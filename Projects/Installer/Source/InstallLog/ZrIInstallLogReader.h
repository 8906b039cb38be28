#pragma once

#include <QString>

class ZrInstallLog;

// Fills an install log from what is stored under a key name.
class ZrIInstallLogReader
{
public:
    // False when nothing is stored under the name or it cannot be opened.
    virtual bool read(const QString &keyName, ZrInstallLog &log) = 0;

protected:
    // Not virtual: readers are destroyed through their own type.
    ~ZrIInstallLogReader() = default;
};
