#pragma once

#include <QMetaType>

// Mode of a transaction: 0 reads (read-only, read committed with record versions), any other
// value writes (read-write, concurrency).
enum ZrSqlTransactionMode : int {
    ZrSqlReadTransaction = 0,
    ZrSqlWriteTransaction = 1
};

Q_DECLARE_METATYPE(ZrSqlTransactionMode)
