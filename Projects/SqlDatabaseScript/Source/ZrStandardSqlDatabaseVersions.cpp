/*
 * Reads the table db_version and turns its rows into versions. Each query uses its own read
 * transaction and statement, which end with the call, and no result is cached. The methods all(),
 * newest() and between() differ in their statement and share VersionsFromDatabase(); exists()
 * needs no list and asks only whether a row comes back. A statement that the server rejects
 * surfaces as ZrSqlExecutionException.
 */
#include "ZrStandardSqlDatabaseVersions.h"

#include "ZrSqlDatabase.h"
#include "ZrSqlException.h"
#include "ZrSqlExecutionException.h"
#include "ZrSqlPerfTrace.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"
#include "ZrSqlVariantList.h"

namespace {

// Sorted downwards by major, then minor, then build, so the single row kept is the highest
// version.
const char *const kNewestStatement = "SELECT first 1 vermajor, verminor, verbuild FROM db_version order by vermajor "
                                     "desc, verminor desc, verbuild desc";
const char *const kExistsStatement = "SELECT vermajor, verminor, verbuild FROM db_version where vermajor = %1 and "
                                     "verminor = %2 and verbuild = %3";
const char *const kAllStatement = "SELECT vermajor, verminor, verbuild FROM db_version order by vermajor, verminor, "
                                  "verbuild";
const char *const kBetweenStatement =
    "select VERMAJOR, VERMINOR, VERBUILD from DB_VERSION where (vermajor > %1 or (vermajor = %1 and verminor > %2) "
    "or (vermajor = %1 and verminor = %2 and verbuild >= %3)) and   (vermajor < %4 or (vermajor = %4 and verminor "
    "< %5) or (vermajor = %4 and verminor = %5 and verbuild <= %6)) order by VERMAJOR, VERMINOR, VERBUILD";

// The numbers are the program's own integers, never outside text, so they go into the text.
QString fill(const char *statement, const ZrVersion &version)
{
    // Each arg() replaces the lowest marker left, so the calls must keep the order major, minor,
    // build.
    return QString::fromLatin1(statement)
        .arg(version.getReleaseMajor())
        .arg(version.getReleaseMinor())
        .arg(version.getBuildMinor());
}

void executeRejectedAsExecutionException(ZrSqlStatement &statement, const QString &sql)
{
    try {
        statement.executeWaiting(sql);
    } catch (const ZrSqlException &e) {
        // Replaces the SQL layer's exception type, so callers can catch a rejected statement
        // without knowing that layer.
        throw ZrSqlExecutionException(e.detailedMessage());
    }
}

// Relies on the statements above selecting major, minor and build in this order.
ZrVersion versionOfRow(const ZrSqlVariantList &row)
{
    return ZrVersion(row[0].asInt32(0), row[1].asInt32(0), row[2].asInt32(0));
}

QList<ZrVersion> VersionsFromDatabase(ZrSqlDatabase &database, const QString &sql)
{
    ZrSqlTransaction transaction(database, ZrSqlTraceLocation(__FILE__, __LINE__, Q_FUNC_INFO),
                                 ZrSqlReadTransaction);
    // Declared after the transaction it runs in, so it is destroyed first.
    ZrSqlStatement statement(database, transaction);
    executeRejectedAsExecutionException(statement, sql);
    QList<ZrVersion> versions;
    ZrSqlVariantList row;
    while (statement.fetchRow(row))
        versions.append(versionOfRow(row));
    return versions;
}

} // namespace

// Keeps the pointer without owning it: the database must outlive this object and its copies.
ZrStandardSqlDatabaseVersions::ZrStandardSqlDatabaseVersions(ZrSqlDatabase *database)
    : m_database(database)
{
}

ZrStandardSqlDatabaseVersions::ZrStandardSqlDatabaseVersions(const ZrStandardSqlDatabaseVersions &other) = default;
ZrStandardSqlDatabaseVersions::ZrStandardSqlDatabaseVersions(ZrStandardSqlDatabaseVersions &&other) noexcept =
    default;
ZrStandardSqlDatabaseVersions &
ZrStandardSqlDatabaseVersions::operator=(const ZrStandardSqlDatabaseVersions &other) = default;
ZrStandardSqlDatabaseVersions &
ZrStandardSqlDatabaseVersions::operator=(ZrStandardSqlDatabaseVersions &&other) noexcept = default;
ZrStandardSqlDatabaseVersions::~ZrStandardSqlDatabaseVersions() = default;

std::shared_ptr<ZrSqlDatabaseVersions> ZrStandardSqlDatabaseVersions::New(ZrSqlDatabase *database)
{
    return std::make_shared<ZrStandardSqlDatabaseVersions>(database);
}

QList<ZrVersion> ZrStandardSqlDatabaseVersions::all() const
{
    return VersionsFromDatabase(*m_database, QString::fromLatin1(kAllStatement));
}

std::optional<ZrVersion> ZrStandardSqlDatabaseVersions::newest() const
{
    const QList<ZrVersion> versions = VersionsFromDatabase(*m_database, QString::fromLatin1(kNewestStatement));
    if (versions.isEmpty())
        return std::nullopt;
    return versions.first();
}

QList<ZrVersion> ZrStandardSqlDatabaseVersions::between(const ZrVersion &lower, const ZrVersion &upper) const
{
    // One arg() fills every place that has its marker, so six values fill all twelve places. The
    // lower bound comes first because it owns the markers 1 to 3.
    const QString sql = QString::fromLatin1(kBetweenStatement)
                            .arg(lower.getReleaseMajor())
                            .arg(lower.getReleaseMinor())
                            .arg(lower.getBuildMinor())
                            .arg(upper.getReleaseMajor())
                            .arg(upper.getReleaseMinor())
                            .arg(upper.getBuildMinor());
    return VersionsFromDatabase(*m_database, sql);
}

bool ZrStandardSqlDatabaseVersions::exists(const ZrVersion &version) const
{
    ZrSqlTransaction transaction(*m_database, ZrSqlTraceLocation(__FILE__, __LINE__, Q_FUNC_INFO),
                                 ZrSqlReadTransaction);
    ZrSqlStatement statement(*m_database, transaction);
    executeRejectedAsExecutionException(statement, fill(kExistsStatement, version));
    ZrSqlVariantList row;
    // One row is enough, so duplicates don't matter; no row gives false.
    return statement.fetchRow(row);
}
