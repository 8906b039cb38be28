/*
 * Connects the entity layer to the SQL layer: prepared makes a statement in the held transaction
 * and wraps it in a query. The commitWhenDone flag travels with the statement through the query
 * and the executed query to the result, whose release ends the transaction. Both Create overloads
 * end in the one constructor.
 */
#include "ZrSqlDatabaseForEntities.h"

#include "ZrSqlDatabaseQueryForEntities.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"

std::shared_ptr<ZrSqlDatabaseForEntities> ZrSqlDatabaseForEntities::Create(ZrSqlDatabase *aDatabase)
{
    // aDatabase is dereferenced here, so it must not be null.
    const auto transaction = std::make_shared<ZrSqlTransaction>(*aDatabase, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    return Create(aDatabase, transaction, false);
}

std::shared_ptr<ZrSqlDatabaseForEntities>
ZrSqlDatabaseForEntities::Create(ZrSqlDatabase *aDatabase, const std::shared_ptr<ZrSqlTransaction> &aTransaction,
                                 bool aCommitWhenDone)
{
    // make_shared needs a public constructor; the Private argument, which outside code cannot
    // name, keeps callers on Create.
    return std::make_shared<ZrSqlDatabaseForEntities>(aDatabase, aTransaction, aCommitWhenDone, Private());
}

ZrSqlDatabaseForEntities::ZrSqlDatabaseForEntities(ZrSqlDatabase *aDatabase,
                                                   const std::shared_ptr<ZrSqlTransaction> &aTransaction,
                                                   bool aCommitWhenDone, Private)
    : database(aDatabase), transaction(aTransaction), commitWhenDone(aCommitWhenDone)
{
}

// Copies the members rather than moving them, so the source object keeps its transaction and stays
// usable.
ZrSqlDatabaseForEntities::ZrSqlDatabaseForEntities(ZrSqlDatabaseForEntities &&other)
    : ZrSqlEntityDatabase(other)
    , database(other.database)
    , transaction(other.transaction)
    , commitWhenDone(other.commitWhenDone)
{
}

ZrSqlDatabaseForEntities::~ZrSqlDatabaseForEntities() = default;

std::shared_ptr<ZrSqlEntityDatabaseQuery> ZrSqlDatabaseForEntities::prepared(const QString &aSql) const
{
    const auto statement = std::make_shared<ZrSqlStatement>(*database, *transaction);
    statement->prepareWaiting(aSql);
    // The query receives the statement and the flag but no share in the transaction, which is why
    // this object has to be kept while the query is in use.
    return std::make_shared<ZrSqlDatabaseQueryForEntities>(statement, commitWhenDone);
}

std::shared_ptr<ZrSqlEntityDatabase> ZrSqlDatabaseForEntities::withNewTransaction() const
{
    // Keeps the mode and the commit flag of the current transaction, so a database made by the
    // read-only Create yields another read-only one that is never committed here.
    const auto newTransaction =
        std::make_shared<ZrSqlTransaction>(*database, ZR_SQL_TRACE_LOCATION, transaction->mode());
    return Create(database, newTransaction, commitWhenDone);
}
