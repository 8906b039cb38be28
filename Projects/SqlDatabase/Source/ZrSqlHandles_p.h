#pragma once

// The records behind the worker-thread handles; only the worker thread touches them.

#include "Ibpp.h"
#include "ZrSqlHandles.h"

struct ZrDatabaseHandle {
    IBPP::Database database;
};

struct ZrTransactionHandle {
    IBPP::Transaction transaction;
};

struct ZrStatementHandle {
    IBPP::Statement statement;
};

struct ZrEventsHandle {
    IBPP::Events events;
};
