#pragma once

#include "ZrOSExport.h"

#include <QString>

#include <filesystem>

namespace ZrOS {

// Exclusive ownership of a named file for the lifetime of the object. The file is removed
// when the owner lets go, and the lock dies with the owning process, so a lock never
// outlives its owner; a file left behind by a killed owner is taken over.
class ZROS_EXPORT ZrLockfile
{
public:
    explicit ZrLockfile(const QString &path);
    explicit ZrLockfile(const std::filesystem::path &path);
    ~ZrLockfile();
    ZrLockfile(const ZrLockfile &) = delete;
    ZrLockfile &operator=(const ZrLockfile &) = delete;

    bool locked() const;
    QString filePath() const;
    // Removes the file and lets go of the lock. When the file cannot be removed, the lock is
    // kept and the failure logged; the destructor then lets go of it all the same.
    void close();

private:
    void lock();
    int release();
    void reportRemovalFailure(const char *function, int errnum) const;

    QString m_path;
    int m_fd = -1;
};

} // namespace ZrOS
