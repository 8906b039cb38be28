#pragma once

#include "ZrSqlDatabaseScriptExport.h"

#include "ZrSqlScriptFiles.h"

#include <QString>

#include <memory>

class ZrQueriableFileSystemDirectory;

// The "*.sql" files of a directory, in name order; every call lists the directory again.
class ZRSQLDATABASESCRIPT_EXPORT ZrFileSystemSqlScriptFiles : public ZrSqlScriptFiles
{
public:
    explicit ZrFileSystemSqlScriptFiles(const QString &directoryPath);
    explicit ZrFileSystemSqlScriptFiles(const std::shared_ptr<ZrQueriableFileSystemDirectory> &directory);
    ZrFileSystemSqlScriptFiles(const ZrFileSystemSqlScriptFiles &other);
    ZrFileSystemSqlScriptFiles(ZrFileSystemSqlScriptFiles &&other) noexcept;
    ZrFileSystemSqlScriptFiles &operator=(const ZrFileSystemSqlScriptFiles &other);
    ZrFileSystemSqlScriptFiles &operator=(ZrFileSystemSqlScriptFiles &&other) noexcept;
    ~ZrFileSystemSqlScriptFiles() override;

    static std::shared_ptr<ZrSqlScriptFiles> New(const QString &directoryPath);
    static std::shared_ptr<ZrSqlScriptFiles> New(const std::shared_ptr<ZrQueriableFileSystemDirectory> &directory);

    // Every "*.sql" file (any letter case), whatever its name, in case-sensitive name order.
    QList<ZrSqlScriptFile> all() const override;
    // The files of all() whose name carries a version up to the limit, still in name order;
    // files with other names are left out.
    QList<ZrSqlScriptFile> upTo(const ZrVersion &limit) const override;

private:
    std::shared_ptr<ZrQueriableFileSystemDirectory> m_directory;
};
