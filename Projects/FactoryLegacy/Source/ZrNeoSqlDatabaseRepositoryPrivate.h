#pragma once

#include "ZrNeoSqlDatabaseConnection.h"
#include "ZrNeoSqlTransaction.h"
#include "ZrSqlTransactionMode.h"

#include <memory>

class ZrNeoSqlDatabaseRepositoryPrivate
{
public:
    ZrNeoSqlDatabaseConnection connection;
    // A copy of the caller's transaction, or none: then each execute makes one in mode.
    std::unique_ptr<ZrNeoSqlTransaction> transaction;
    ZrSqlTransactionMode mode = ZrSqlWriteTransaction;
    bool autoCommit = false;
    bool autoRollback = true;
};
