#pragma once

// Opaque handles of a connection's worker-thread objects and the selectors of its information
// requests. A handle points to a small record that holds one counted client-layer object; the
// records are made, used and deleted only on the worker thread (ZrSqlHandles_p.h), other threads
// only copy the pointer value. A null handle means the object was not created.

#include "ZrSqlDatabaseExport.h"
#include "ZrIBPPUtils.h"
#include "ZrSqlException.h"

#include <QMetaType>

struct ZrDatabaseHandle;
struct ZrTransactionHandle;
struct ZrStatementHandle;
struct ZrEventsHandle;

using DatabaseHandle = ZrDatabaseHandle *;
using TransactionHandle = ZrTransactionHandle *;
using StatementHandle = ZrStatementHandle *;
using EventsHandle = ZrEventsHandle *;

// One item of database information: 0 to 6 are texts, 7 to 14 numbers.
enum class DatabaseInfo : int {
    Server = 0,
    Database = 1,
    User = 2,
    Password = 3,
    CharacterSet = 4,
    Role = 5,
    CreateParams = 6,
    Ods = 7,
    OdsMinor = 8,
    PageSize = 9,
    PageAllocated = 10,
    BufferAllocated = 11,
    SweepInterval = 12,
    ForceWrites = 13,
    SpaceReserve = 14
};

// Statement information, the codes the client helpers answer.
using StatementInfo = ZrIBPPUtils::ZrStatementInfo;

// The records stay incomplete outside the worker.
Q_DECLARE_OPAQUE_POINTER(ZrDatabaseHandle *)
Q_DECLARE_OPAQUE_POINTER(ZrTransactionHandle *)
Q_DECLARE_OPAQUE_POINTER(ZrStatementHandle *)
Q_DECLARE_OPAQUE_POINTER(ZrEventsHandle *)
Q_DECLARE_METATYPE(DatabaseHandle)
Q_DECLARE_METATYPE(TransactionHandle)
Q_DECLARE_METATYPE(StatementHandle)
Q_DECLARE_METATYPE(EventsHandle)
Q_DECLARE_METATYPE(DatabaseInfo)
Q_DECLARE_METATYPE(StatementInfo)
// Queued requests carry a null exception pointer.
Q_DECLARE_METATYPE(ZrSqlException *)

// Registers the handle, selector and value metatypes that queued requests carry; runs once per
// process at library load and may be called again at no cost.
ZRSQLDATABASE_EXPORT void zrRegisterSqlMetaTypes();
