#pragma once

#include "ZrSqlDatabaseScriptExport.h"

#include "ZrVersion.h"

#include <QList>

#include <optional>

// The schema versions recorded in a database. Each is a row (major, minor, build) of the
// table db_version and stands for the version major.minor.0.build.
class ZRSQLDATABASESCRIPT_EXPORT ZrSqlDatabaseVersions
{
public:
    ZrSqlDatabaseVersions() = default;
    ZrSqlDatabaseVersions(const ZrSqlDatabaseVersions &) = default;
    ZrSqlDatabaseVersions &operator=(const ZrSqlDatabaseVersions &) = default;
    virtual ~ZrSqlDatabaseVersions();

    // Ascending, duplicates included.
    virtual QList<ZrVersion> all() const = 0;
    // Empty when nothing is recorded.
    virtual std::optional<ZrVersion> newest() const = 0;
    // From lower to upper, both included, ascending; empty when lower is above upper.
    virtual QList<ZrVersion> between(const ZrVersion &lower, const ZrVersion &upper) const = 0;
    // The build major part (always 0 in the table) is not compared.
    virtual bool exists(const ZrVersion &version) const = 0;
};
