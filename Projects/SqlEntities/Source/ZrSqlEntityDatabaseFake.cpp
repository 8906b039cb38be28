/*
 * Replaces the database with one fixed query: prepared ignores the SQL and returns that same
 * object every time, so successive statements share it.
 */
#include "ZrSqlEntityDatabaseFake.h"

#include "ZrSqlEntityDatabaseQueryFake.h"

ZrSqlEntityDatabaseFake::ZrSqlEntityDatabaseFake()
    : query(std::make_shared<ZrSqlEntityDatabaseQueryFake>())
{
}

ZrSqlEntityDatabaseFake::ZrSqlEntityDatabaseFake(const std::shared_ptr<ZrSqlEntityDatabaseQuery> &aQuery)
    : query(aQuery)
{
}

ZrSqlEntityDatabaseFake::~ZrSqlEntityDatabaseFake() = default;

std::shared_ptr<ZrSqlEntityDatabaseQuery> ZrSqlEntityDatabaseFake::prepared(const QString &) const
{
    return query;
}

std::shared_ptr<ZrSqlEntityDatabase> ZrSqlEntityDatabaseFake::withNewTransaction() const
{
    // Passes the same query on, so whoever holds it also sees what is done through the new
    // database.
    return std::make_shared<ZrSqlEntityDatabaseFake>(query);
}
