#pragma once

#include "ZrSqlDatabaseScriptExport.h"

#include "ZrQueriableFileSystemDirectory.h"

#include <memory>

// A directory listing held in memory; only the entries' file names are used, never the disk.
class ZRSQLDATABASESCRIPT_EXPORT ZrFakeQueriableFileSystemDirectory : public ZrQueriableFileSystemDirectory
{
public:
    explicit ZrFakeQueriableFileSystemDirectory(const QList<QFileInfo> &entries);
    ZrFakeQueriableFileSystemDirectory(const ZrFakeQueriableFileSystemDirectory &other);
    ZrFakeQueriableFileSystemDirectory(ZrFakeQueriableFileSystemDirectory &&other) noexcept;
    ZrFakeQueriableFileSystemDirectory &operator=(const ZrFakeQueriableFileSystemDirectory &other);
    ZrFakeQueriableFileSystemDirectory &operator=(ZrFakeQueriableFileSystemDirectory &&other) noexcept;
    ~ZrFakeQueriableFileSystemDirectory() override;

    static std::shared_ptr<ZrQueriableFileSystemDirectory> New(const QList<QFileInfo> &entries);

    // The entries whose whole name matches a wildcard filter (any letter case), in the kept
    // order; sorted by name (case-sensitive) when the sort flags are exactly QDir::Name.
    QList<QFileInfo> files(const QStringList &nameFilters, QDir::SortFlags sort) const override;

private:
    QList<QFileInfo> m_entries;
};
