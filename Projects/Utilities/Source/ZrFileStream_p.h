#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <string>

#include <sys/stat.h>

// Opens a file of the file streams: the wide path is UTF-8 on disk. A directory is no file
// to stream, though the C library opens one for reading.
inline FILE *zrOpenStreamFile(const std::wstring &path, const char *mode)
{
    const QByteArray name = QString::fromStdWString(path).toUtf8();
    if (name.isEmpty() || name.contains('\0'))
        return nullptr;
    FILE *file = std::fopen(name.constData(), mode);
    if (!file)
        return nullptr;
    struct stat status {};
    if (fstat(fileno(file), &status) != 0 || S_ISDIR(status.st_mode)) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}
