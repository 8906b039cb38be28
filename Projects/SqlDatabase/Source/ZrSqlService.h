#pragma once

// Client of a Firebird server's services manager: backup and restore as server-side tasks whose
// output is read line by line with poll, and shutdown and restart of a database. Works on the
// calling thread; failures are thrown as the client layer's exceptions (IBPP::Exception).

#include "ZrSqlDatabaseExport.h"

#include <QFlags>
#include <QObject>
#include <QString>

class ZrSqlServiceImpl;

class ZRSQLDATABASE_EXPORT ZrSqlService : public QObject
{
    Q_OBJECT

public:
    // The client layer's shutdown modes.
    enum ZrDatabaseShutdownMode { ForceShutdown = 0, DenyTransactions = 1, DenyAttachments = 2 };

    // The client layer's backup and restore flags; other bits of its set pass through as well.
    enum ZrServiceFlag {
        Verbose = 0x1,
        IgnoreChecksums = 0x100,
        IgnoreLimbo = 0x200,
        MetadataOnly = 0x400,
        NoGarbageCollect = 0x800,
        NonTransportable = 0x1000,
        ConvertExtTables = 0x2000,
        Replace = 0x10000,
        DeactivateIndexes = 0x20000,
        NoShadow = 0x40000,
        NoValidity = 0x80000,
        PerTableCommit = 0x100000,
        UseAllSpace = 0x200000
    };
    Q_DECLARE_FLAGS(ZrServiceFlags, ZrServiceFlag)

    // aServer is "host", "host/port" or empty (no server: connect refuses). With aUnloadClient
    // the destructor unloads the Firebird client library.
    ZrSqlService(const QString &aServer, const QString &aUser, const QString &aPassword,
                 bool aUnloadClient);
    ~ZrSqlService() override;

    // Replaces any previous service object; false at once for an empty server.
    bool connect();
    void disconnect();

    void startBackup(const QString &aDatabase, const QString &aBackupFile,
                     QFlags<ZrServiceFlag> aFlags);
    // Restores with a page size of 16384 bytes.
    void startRestore(const QString &aBackupFile, const QString &aDatabase,
                      QFlags<ZrServiceFlag> aFlags);
    // Waits for the running task's next output line; false, aLine unchanged, when it has no more.
    bool poll(QString &aLine);

    void shutdownDatabase(const QString &aDatabase, ZrDatabaseShutdownMode aMode,
                          int aTimeoutSeconds);
    void restartDatabase(const QString &aDatabase);

private:
    ZrSqlServiceImpl *m_impl;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ZrSqlService::ZrServiceFlags)
