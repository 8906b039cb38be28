#pragma once

#include "ZrSqlDatabaseScriptExport.h"

#include "ZrSqlDatabaseVersions.h"

#include <memory>

class ZrSqlDatabase;

// The versions of db_version, read through an open connection of the threaded SQL API that
// the caller keeps open while this object is used. Every call blocks until the connection's
// worker has answered. A statement the server rejects (no table db_version, for one) throws
// ZrSqlExecutionException; other failures of the SQL layer pass as ZrSqlException. A NULL
// column reads as 0.
class ZRSQLDATABASESCRIPT_EXPORT ZrStandardSqlDatabaseVersions : public ZrSqlDatabaseVersions
{
public:
    explicit ZrStandardSqlDatabaseVersions(ZrSqlDatabase *database);
    ZrStandardSqlDatabaseVersions(const ZrStandardSqlDatabaseVersions &other);
    ZrStandardSqlDatabaseVersions(ZrStandardSqlDatabaseVersions &&other) noexcept;
    ZrStandardSqlDatabaseVersions &operator=(const ZrStandardSqlDatabaseVersions &other);
    ZrStandardSqlDatabaseVersions &operator=(ZrStandardSqlDatabaseVersions &&other) noexcept;
    ~ZrStandardSqlDatabaseVersions() override;

    static std::shared_ptr<ZrSqlDatabaseVersions> New(ZrSqlDatabase *database);

    QList<ZrVersion> all() const override;
    std::optional<ZrVersion> newest() const override;
    QList<ZrVersion> between(const ZrVersion &lower, const ZrVersion &upper) const override;
    bool exists(const ZrVersion &version) const override;

private:
    ZrSqlDatabase *m_database;
};
