/*
 * Carries one client transaction through its life: create, start, commit or roll back, and
 * release, with databases attached or detached on the way. The connection list drives the
 * bookkeeping, as each entry stands for one user counted on that connection. Client calls run
 * inside a logging wrapper, and those that change the transaction also inside a trace scope.
 * Start, commit and roll back first ask whether the transaction is started, which makes repeated
 * calls harmless.
 */
#include "ZrNeoSqlTransactionPrivate.h"

#include "ZrIBPPUtils.h"
#include "ZrLogger.h"
#include "ZrNeoSqlDatabaseConnectionPrivate.h"
#include "ZrNeoSqlLogged.h"
#include "ZrNeoSqlTrace.h"
#include "ZrSqlException.h"

#include <algorithm>
#include <stdexcept>

static const ZrLogger s_logger = ZrLogger::create("ZrSqlDatabase", __FILE__);

namespace {

const IBPP::Database &databaseOf(const ZrNeoSqlDatabaseConnection &connection)
{
    return connection.privateConnection().connection.database;
}

} // namespace

ZrNeoSqlTransactionPrivate::ZrNeoSqlTransactionPrivate(const ZrNeoSqlDatabaseConnection &connection,
                                                       const ZrSqlTraceLocation &aLocation, ZrSqlTransactionMode aMode)
    : connections{connection}
    , mode(aMode)
    , location(aLocation)
{
    IBPP::TAM access;
    IBPP::TIL isolation;
    // The mode is translated into the client's access and isolation values; attach does the same,
    // so further databases join with the settings of the first.
    ZrIBPPUtils::GetTransactionModeParameters(mode, access, isolation);
    zrNeoSqlLogged(s_logger, "ZrNeoSqlTransactionPrivate::ZrNeoSqlTransactionPrivate",
                   "Failed to create transaction, Error: %1", [&] {
                       // A failed connect throws before the user is counted below, which matters
                       // because no destructor runs after a throwing constructor.
                       if (!connection.connectWaiting(true))
                           throw ZrSqlException(QStringLiteral("Failed to connect"));
                       const IBPP::Database &database = databaseOf(connection);
                       // If this does not hold, the transaction stays null: startWaiting then
                       // throws, while commit and roll back do nothing.
                       if (database && database->Connected()) {
                           ZrNeoSqlTraceScope scope(ZrSqlTraceEvent::TransactionCreate, this);
                           transaction = IBPP::TransactionFactory(database, access, isolation, IBPP::lrWait);
                       }
                   });
    connection.privateConnection().addUser();
}

ZrNeoSqlTransactionPrivate::~ZrNeoSqlTransactionPrivate()
{
    const char *function = "ZrNeoSqlTransactionPrivate::~ZrNeoSqlTransactionPrivate";
    // The failing operation has logged already; a destructor does not throw on.
    try {
        // The check is inside the try as well, since it calls the client and can throw.
        if (getIsStarted()) {
            if (mode == ZrSqlReadTransaction) {
                ZR_LOG(s_logger, ZrLogger::Debug, function, QStringLiteral("Automatically comming reading transaction"));
                commitWaiting();
            } else {
                ZR_LOG(s_logger, ZrLogger::Debug, function,
                       QStringLiteral("Automatically rolling back writing transaction"));
                rollBackWaiting();
            }
        }
    } catch (...) {
    }
    {
        // The block ends the scope before the loop below, so its record is written while the
        // connections still count this transaction as a user. The client transaction is also
        // released before they lose that user.
        ZrNeoSqlTraceScope scope(ZrSqlTraceEvent::TransactionDestroy, this);
        transaction.clear();
    }
    // One removal per entry matches the addUser of the constructor and of each attach; detached
    // connections have left the list and were released there.
    for (const ZrNeoSqlDatabaseConnection &connection : connections)
        connection.privateConnection().removeUser();
}

bool ZrNeoSqlTransactionPrivate::getIsStarted() const
{
    // A null transaction counts as not started, so callers that get true may dereference it.
    return zrNeoSqlLogged(s_logger, "ZrNeoSqlTransactionPrivate::getIsStarted",
                          "Failed to check transaction started, Error: %1",
                          [&] { return transaction && transaction->Started(); });
}

void ZrNeoSqlTransactionPrivate::startWaiting()
{
    zrNeoSqlLogged(s_logger, "ZrNeoSqlTransactionPrivate::startWaiting", "Failed to start transaction, Error: %1", [&] {
        // Making a statement also starts the transaction, so an explicit start before or after
        // that must do no harm.
        if (getIsStarted())
            return;
        if (!transaction)
            throw ZrSqlException(QStringLiteral("Transaction was not created, the database is not connected"));
        // Opened after the checks, so a call that has nothing to start writes no record, and the
        // time covers the client's start alone.
        ZrNeoSqlTraceScope scope(ZrSqlTraceEvent::TransactionStart, this);
        transaction->Start();
    });
}

void ZrNeoSqlTransactionPrivate::commitWaiting()
{
    zrNeoSqlLogged(s_logger, "ZrNeoSqlTransactionPrivate::commitWaiting", "Failed to commit transaction, Error: %1",
                   [&] {
                       // This also covers a null transaction, which the commit below could not be
                       // called on.
                       if (!getIsStarted())
                           return;
                       ZrNeoSqlTraceScope scope(ZrSqlTraceEvent::TransactionCommit, this);
                       transaction->Commit();
                   });
}

void ZrNeoSqlTransactionPrivate::rollBackWaiting()
{
    zrNeoSqlLogged(s_logger, "ZrNeoSqlTransactionPrivate::rollBackWaiting",
                   "Failed to rollback transaction, Error: %1", [&] {
                       if (!getIsStarted())
                           return;
                       ZrNeoSqlTraceScope scope(ZrSqlTraceEvent::TransactionRollback, this);
                       transaction->Rollback();
                   });
}

bool ZrNeoSqlTransactionPrivate::getIsAttached(const ZrNeoSqlDatabaseConnection &connection) const
{
    return std::find(connections.begin(), connections.end(), connection) != connections.end();
}

void ZrNeoSqlTransactionPrivate::attach(const ZrNeoSqlDatabaseConnection &connection)
{
    zrNeoSqlLogged(s_logger, "ZrNeoSqlTransactionPrivate::attach", "Failed to attach database, Error: %1", [&] {
        // A second entry for the same connection would count a second user, while detach removes
        // only one entry and one user.
        if (getIsAttached(connection))
            return;
        if (!connection.connectWaiting(true))
            throw std::runtime_error("Failed to connect");
        const IBPP::Database &database = databaseOf(connection);
        if (!database)
            throw std::runtime_error("database is null");
        if (!database->Connected())
            throw std::runtime_error("database not connected");
        if (!transaction)
            throw std::runtime_error("transaction is null");
        IBPP::TAM access;
        IBPP::TIL isolation;
        ZrIBPPUtils::GetTransactionModeParameters(mode, access, isolation);
        {
            ZrNeoSqlTraceScope scope(ZrSqlTraceEvent::TransactionAttachDatabase, this);
            transaction->AttachDatabase(database, access, isolation, IBPP::lrWait);
        }
        // Listed and counted only after the client has accepted the database, so a refused attach
        // leaves the list and the count as they were.
        connections.push_back(connection);
        connection.privateConnection().addUser();
    });
}

void ZrNeoSqlTransactionPrivate::detach(const ZrNeoSqlDatabaseConnection &connection)
{
    zrNeoSqlLogged(s_logger, "ZrNeoSqlTransactionPrivate::detach", "Failed to detach database, Error: %1", [&] {
        const auto it = std::find(connections.begin(), connections.end(), connection);
        // Detaching a connection that is not attached is no error.
        if (it == connections.end())
            return;
        const IBPP::Database &database = databaseOf(connection);
        // With a null database handle the entry and its user count stay, and the destructor gives
        // the user back.
        if (!database)
            return;
        if (!transaction)
            throw std::runtime_error("transaction is null");
        {
            ZrNeoSqlTraceScope scope(ZrSqlTraceEvent::TransactionDetachDatabase, this);
            transaction->DetachDatabase(database);
        }
        // The caller may have passed the list's own element: release it before it moves or goes.
        it->privateConnection().removeUser();
        // Later entries move up: detaching A from A, B leaves B first, and getConnection then
        // returns B. If the caller passed the list's own element, its reference must not be used
        // after this.
        connections.erase(it);
    });
}
