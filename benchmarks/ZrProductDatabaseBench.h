#pragma once

// A product database over the loopback server, shared by the benchmarks of the application base:
// made by isql-fb with the product schema (ZR_ISQL and ZR_PRODUCT_SCHEMA come from the target),
// optionally connected as the application's data database.

#include "ZrDatabaseConnectionSettings.h"
#include "ZrFirebirdBench.h"
#include "ZrNeoSqlDatabaseConnection.h"
#include "ZrSqlConnections.h"
#include "ZrSqlDatabase.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <optional>

namespace ZrFirebirdBench {

struct ProductDatabase
{
    Server server;
    QString path;

    ZrDatabaseConnectionSettings settings() const
    {
        return ZrDatabaseConnectionSettings(server.hostAndPort, path, server.user, server.password,
                                            QStringLiteral("UTF8"), QString(), QString(), QString());
    }
};

// Creates fileName in folder with the product schema, then runs extraSql (statements each ended
// by ";") and commits; nothing without a server or when isql-fb failed.
inline std::optional<ProductDatabase> createProductDatabase(const QTemporaryDir &folder, const QString &fileName,
                                                            const QString &extraSql = QString())
{
    const std::optional<Server> server = loopbackServer();
    if (!server)
        return std::nullopt;
    ensureApplication();
    ProductDatabase database {*server, folder.filePath(fileName)};
    const QString script = server->createDatabase(database.path)
        + QStringLiteral(" DEFAULT CHARACTER SET UTF8;\nINPUT %1;\n").arg(sqlLiteral(QString::fromUtf8(ZR_PRODUCT_SCHEMA)))
        + extraSql + QStringLiteral("COMMIT;\n");
    if (!runIsql(QStringLiteral(ZR_ISQL), script).isEmpty())
        return std::nullopt;
    return database;
}

// Connects the database as the application's data database.
inline bool connectAsData(const ProductDatabase &database)
{
    int sessionId = 0;
    QString error;
    return ConnectDatabaseData(sessionId, 1, database.settings(), error);
}

// Ends the data connection and the pooled connections, as the end of a run does.
inline void disconnectData()
{
    DisconnectDatabaseData();
    ZrSqlDatabase::ShutdownPooledConnections();
    ZrNeoSqlDatabaseConnection::ShutdownPooledConnections(true);
}

// False, and the benchmark skipped, when its database could not be made.
inline bool readyOrSkipped(bool ready, benchmark::State &state)
{
    if (!ready)
        state.SkipWithError("no loopback server (ZR_BENCH_FIREBIRD_SERVER); make bench starts one");
    return ready;
}

} // namespace ZrFirebirdBench
