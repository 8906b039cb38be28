/*
 * Lists the files of one folder on disk, reading it anew on each call; a relative path follows the
 * process's current directory at that time.
 */
#include "ZrStandardQueriableFileSystemDirectory.h"

ZrStandardQueriableFileSystemDirectory::ZrStandardQueriableFileSystemDirectory(const QString &path)
    : m_path(path)
{
}

ZrStandardQueriableFileSystemDirectory::~ZrStandardQueriableFileSystemDirectory() = default;

QList<QFileInfo> ZrStandardQueriableFileSystemDirectory::files(const QStringList &nameFilters,
                                                               QDir::SortFlags sort) const
{
    return QDir(m_path).entryInfoList(nameFilters, QDir::Files, sort);
}
