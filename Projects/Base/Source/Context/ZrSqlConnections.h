#pragma once

#include "ZrBaseExport.h"

#include "ZrDatabaseConnectionSettings.h"
#include "ZrSqlDatabase.h"
#include "ZrSqlException.h"

#include <QString>

#include <memory>
#include <optional>

class ZrSqlEvents;

// The data connection: registers this program's login row in sys_logins when it opens, answers
// "SessionPing_<id>" with "SessionPong_<id>" and deletes its own row when it goes.
class ZRBASE_EXPORT ZrCorvellaDatabase : public ZrSqlDatabase
{
    Q_OBJECT

public:
    ZrCorvellaDatabase(int sessionId, int userId, const ZrDatabaseConnectionSettings &settings);
    ~ZrCorvellaDatabase() override;

    int sessionId() const { return m_sessionId; }
    int userId() const { return m_userId; }
    bool sessionOwned() const { return m_sessionOwned; }

    // The error of registering the session while the connection opened, if there was one; taking
    // it clears it.
    std::optional<ZrSqlException> takeSessionError();

private slots:
    void createSession();
    void respondPing(QString aEventName, int aCount);
    void dispatchEvents();

private:
    void registerSession();
    bool seesEveryAttachment();

    int m_sessionId;
    int m_userId;
    bool m_sessionOwned = false;
    ZrSqlEvents *m_pingListener = nullptr;
    std::optional<ZrSqlException> m_sessionError;
};

// Connects the data connection; sessionId 0 makes a new login row, otherwise that row is reused.
// False with the layer's detailed error text when the open fails.
ZRBASE_EXPORT bool ConnectDatabaseData(int &sessionId, int userId, const ZrDatabaseConnectionSettings &settings,
                                       QString &error);
// The same with a new session; throws ZrSqlException with the error text on failure.
ZRBASE_EXPORT void ConnectDatabaseData(int userId, const ZrDatabaseConnectionSettings &settings);
ZRBASE_EXPORT bool ConnectDatabaseFiles(const ZrDatabaseConnectionSettings &settings, QString &error);
// With the files settings of the application's environment; warns when no connection results.
ZRBASE_EXPORT bool ConnectDatabaseFiles();
ZRBASE_EXPORT void DisconnectDatabaseData();
ZRBASE_EXPORT void DisconnectDatabaseFiles();
ZRBASE_EXPORT ZrSqlDatabase *GetDatabaseData();
ZRBASE_EXPORT ZrSqlDatabase *GetDatabaseFiles();
// The id of this computer's sys_workstations row (host id compared ignoring case); 0 when there
// is none. Throws ZrSqlException.
ZRBASE_EXPORT int FindWorkstationId(ZrSqlDatabase &database);

// The SQL trace file of a data connection: "<dir>/SqlTrace/PID_<pid>-U_<user>-W_<ws>-S_<session>.csv".
ZRBASE_EXPORT QString SqlTraceFileName(const QString &appDataDirectory, qint64 processId, int userId,
                                       int workstationId, int sessionId);

// Opens the files connection for the scope when none is held, and closes it at the end only then.
class ZRBASE_EXPORT ZrScopedFilesConnection
{
public:
    ZrScopedFilesConnection();
    ~ZrScopedFilesConnection();
    ZrScopedFilesConnection(const ZrScopedFilesConnection &) = delete;
    ZrScopedFilesConnection &operator=(const ZrScopedFilesConnection &) = delete;

    ZrSqlDatabase &get() const;
    bool connected() const;
    bool connectedHere() const { return m_connected; }
    operator ZrSqlDatabase *() const { return GetDatabaseFiles(); }
    explicit operator bool() const { return connected(); }

private:
    bool m_connected = false;
};
