#pragma once

#include "ZrSqlDatabaseScriptExport.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QStringList>

// The one question the script sources ask of a directory.
class ZRSQLDATABASESCRIPT_EXPORT ZrQueriableFileSystemDirectory
{
public:
    ZrQueriableFileSystemDirectory() = default;
    ZrQueriableFileSystemDirectory(const ZrQueriableFileSystemDirectory &) = default;
    ZrQueriableFileSystemDirectory &operator=(const ZrQueriableFileSystemDirectory &) = default;
    virtual ~ZrQueriableFileSystemDirectory();

    // The files that match one of the wildcard name filters, in the given order.
    virtual QList<QFileInfo> files(const QStringList &nameFilters, QDir::SortFlags sort) const = 0;
};
