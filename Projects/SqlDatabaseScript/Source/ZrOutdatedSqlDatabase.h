#pragma once

#include "ZrSqlDatabaseScriptExport.h"

#include "ZrSqlScriptFile.h"

#include <QList>

#include <memory>

class ZrSqlDatabaseVersions;
class ZrSqlScriptFiles;
class ZrVersion;

// Which update scripts a database still lacks: those of the source up to a target version
// whose version db_version does not record. The versions object reads through its own
// connection, which must stay open while missingScriptFiles runs.
class ZRSQLDATABASESCRIPT_EXPORT ZrOutdatedSqlDatabase
{
public:
    ZrOutdatedSqlDatabase(const std::shared_ptr<ZrSqlScriptFiles> &scripts,
                          const std::shared_ptr<ZrSqlDatabaseVersions> &versions);
    ZrOutdatedSqlDatabase(const ZrOutdatedSqlDatabase &other);
    ZrOutdatedSqlDatabase(ZrOutdatedSqlDatabase &&other) noexcept;
    ZrOutdatedSqlDatabase &operator=(const ZrOutdatedSqlDatabase &other);
    ZrOutdatedSqlDatabase &operator=(ZrOutdatedSqlDatabase &&other) noexcept;
    ~ZrOutdatedSqlDatabase();

    static std::shared_ptr<ZrOutdatedSqlDatabase> New(const std::shared_ptr<ZrSqlScriptFiles> &scripts,
                                                      const std::shared_ptr<ZrSqlDatabaseVersions> &versions);

    // The missing scripts in ascending version order, the order in which they must run;
    // scripts of equal version keep the source's order. Without a candidate up to the target
    // the database is not read. Failures of the versions object pass through.
    QList<ZrSqlScriptFile> missingScriptFiles(const ZrVersion &target) const;

private:
    std::shared_ptr<ZrSqlScriptFiles> m_scripts;
    std::shared_ptr<ZrSqlDatabaseVersions> m_versions;
};
