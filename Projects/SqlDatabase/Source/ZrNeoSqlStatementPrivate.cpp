/*
 * Keeps the state that copies of one statement share: handles on its connection and transaction,
 * plus the client statement built from the two. Construction starts the transaction, creates the
 * client statement and registers as a user of the connection; destruction releases the last two.
 */
#include "ZrNeoSqlStatementPrivate.h"

#include "ZrLogger.h"
#include "ZrNeoSqlDatabaseConnectionPrivate.h"
#include "ZrNeoSqlLogged.h"
#include "ZrNeoSqlTransactionPrivate.h"

static const ZrLogger s_logger = ZrLogger::create("ZrSqlDatabase", __FILE__);

ZrNeoSqlStatementPrivate::ZrNeoSqlStatementPrivate(const ZrNeoSqlDatabaseConnection &aConnection,
                                                   const ZrSqlTraceLocation &aLocation,
                                                   const ZrNeoSqlTransaction &aTransaction)
    : connection(aConnection)
    , transaction(aTransaction)
    , location(aLocation)
{
    // This throws when the transaction has no client object, before the connection has counted a
    // user.
    if (!transaction.getIsStarted())
        transaction.startWaiting();
    zrNeoSqlLogged(s_logger, "ZrNeoSqlStatementPrivate::ZrNeoSqlStatementPrivate",
                   "Failed to create statement, Error: %1", [&] {
                       const IBPP::Database &db = database();
                       // Without a connected database the statement stays null and construction
                       // still succeeds.
                       if (db && db->Connected())
                           statement = IBPP::StatementFactory(db, clientTransaction());
                   });
    // Counted last: a constructor that throws runs no destructor, so an earlier count would never
    // be given back.
    connection.privateConnection().addUser();
}

ZrNeoSqlStatementPrivate::~ZrNeoSqlStatementPrivate()
{
    statement.clear();
    sql.clear();
    connection.privateConnection().removeUser();
    // The members go in reverse order: the transaction (which may end now), then the connection.
}

const IBPP::Database &ZrNeoSqlStatementPrivate::database() const
{
    return connection.privateConnection().connection.database;
}

const IBPP::Transaction &ZrNeoSqlStatementPrivate::clientTransaction() const
{
    return transaction.privateTransaction().transaction;
}

const QTextCodec *ZrNeoSqlStatementPrivate::codec() const
{
    return connection.privateConnection().connection.codec;
}
