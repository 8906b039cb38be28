#pragma once

#include "ZrQueriableFileSystemDirectory.h"

#include <QString>

// A real directory; internal to the library. The path is kept as given.
class ZrStandardQueriableFileSystemDirectory : public ZrQueriableFileSystemDirectory
{
public:
    explicit ZrStandardQueriableFileSystemDirectory(const QString &path);
    ~ZrStandardQueriableFileSystemDirectory() override;

    // Files only: no directories, no hidden files. A missing directory gives an empty list.
    QList<QFileInfo> files(const QStringList &nameFilters, QDir::SortFlags sort) const override;

private:
    QString m_path;
};
