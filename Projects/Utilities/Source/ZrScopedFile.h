#pragma once

#include "ZrUtilitiesExport.h"

#include <QString>

// Owns a file by its path and removes it when it goes out of scope, read-only or not.
// Copies own the same file.
class ZRUTILITIES_EXPORT ZrScopedFile
{
public:
    explicit ZrScopedFile(const QString &filePath);
    ZrScopedFile(const ZrScopedFile &) = default;
    ZrScopedFile &operator=(const ZrScopedFile &) = default;
    ~ZrScopedFile();

    const QString &getFilePath() const { return m_filePath; }
    // Gives up ownership: the file stays.
    QString release();

private:
    QString m_filePath;
};
