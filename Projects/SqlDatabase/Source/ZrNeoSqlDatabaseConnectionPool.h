#pragma once

// The process-wide pool of idle attachments of the synchronous SQL API, keyed by connection
// settings. Internal to the library; exported for its tests.

#include "Ibpp.h"
#include "ZrNeoSqlDatabaseConnectionSettings.h"
#include "ZrSqlDatabaseExport.h"

#include <QtGlobal>

class QTextCodec;

// One attachment with the codec its statements use. While handed out, timeStamp is when it was
// made or taken from the pool; while idle, when it was returned.
struct ZrNeoSqlPooledConnection
{
    IBPP::Database database;
    const QTextCodec *codec = nullptr;
    qint64 timeStamp = 0;
};

class ZRSQLDATABASE_EXPORT ZrNeoSqlDatabaseConnectionPool
{
public:
    static constexpr int MaxIdleConnections = 4;
    static constexpr int PurgeIntervalMSecs = 5000;
    static constexpr qint64 MaxIdleMSecs = 10000;

    // A new connected attachment; ZrSqlException when it cannot be made. Takes no lock.
    static ZrNeoSqlPooledConnection CreateConnection(const ZrNeoSqlDatabaseConnectionSettings &settings);
    // The most recently returned idle attachment of the settings that is still connected, else
    // a new one.
    static ZrNeoSqlPooledConnection GetPooledConnection(const ZrNeoSqlDatabaseConnectionSettings &settings);
    // False when refused (no attachment, or the settings hold 4 idle ones already): the caller
    // closes it then.
    static bool AddPooledConnection(const ZrNeoSqlPooledConnection &connection,
                                    const ZrNeoSqlDatabaseConnectionSettings &settings);
    // Starts the purge timer in the calling thread (once); it purges while that thread runs an
    // event loop.
    static void InitPooledConnections();
    // Closes the idle attachments that waited longer than MaxIdleMSecs, keeping one per
    // settings; with purgeAll closes every idle attachment and ends the timer.
    static void ShutdownPooledConnections(bool purgeAll);

    // Number of idle attachments of the settings.
    static int IdleConnectionCount(const ZrNeoSqlDatabaseConnectionSettings &settings);
    // The pool's clock in milliseconds since the epoch; null restores the real one. For tests
    // of the idle times.
    using Clock = qint64 (*)();
    static void SetClock(Clock clock);
    static bool TimerRunning();
};
