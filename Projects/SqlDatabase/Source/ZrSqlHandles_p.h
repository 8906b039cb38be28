#pragma once

// The records behind the worker-thread handles; only the worker thread touches them.

#include "Ibpp.h"
#include "ZrSqlHandles.h"

#include <memory>

struct ZrSqlReadAhead;

struct ZrDatabaseHandle {
    IBPP::Database database;
};

struct ZrTransactionHandle {
    IBPP::Transaction transaction;
    bool readOnly = false;
};

struct ZrStatementHandle {
    IBPP::Statement statement;
    // Made on a read-only transaction: nothing on it can change what the cursor reads next.
    bool readOnly = false;
    // The rows being read ahead for the statement's caller; null while none are.
    std::shared_ptr<ZrSqlReadAhead> readAhead;
};

struct ZrEventsHandle {
    IBPP::Events events;
};
