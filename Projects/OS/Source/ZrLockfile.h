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
    void close();

private:
    void lock();
    int release();

    QString m_path;
    int m_fd = -1;
};

} // namespace ZrOS
