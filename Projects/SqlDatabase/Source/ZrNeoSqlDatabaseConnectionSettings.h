#pragma once

#include "ZrSqlDatabaseExport.h"

#include <QString>

#include <cstdint>
#include <functional>

class ZrDatabaseConnectionSettings;
class ZrIEnvironment;

// The product databases the synchronous API can be asked for by id.
enum ZrNeoSqlDatabase : int {
    ZrNeoSqlDataDatabase = 0,
    ZrNeoSqlFilesDatabase = 1
};

// Where the synchronous SQL API connects: host, port, database, user and password. A plain
// value; besides it a process-wide registry says where the settings of each product database
// come from. Registrations are made before other threads build settings from an id.
class ZRSQLDATABASE_EXPORT ZrNeoSqlDatabaseConnectionSettings
{
public:
    using GetSqlEnvironmentFunction = std::function<void(ZrNeoSqlDatabase database, QString &host,
                                                         unsigned short &port, QString &databasePath,
                                                         QString &user, QString &password)>;

    // The settings of a product database from its registered source; empty with port 0 when
    // none is registered. Throws std::runtime_error "Unknown database" for other ids.
    ZrNeoSqlDatabaseConnectionSettings(ZrNeoSqlDatabase database = ZrNeoSqlDataDatabase);
    // host and port from "host/port"; text that does not split leaves host empty and port 0.
    ZrNeoSqlDatabaseConnectionSettings(const QString &hostAndPort, const QString &database, const QString &user,
                                       const QString &password);
    ZrNeoSqlDatabaseConnectionSettings(const ZrDatabaseConnectionSettings &settings);
    ZrNeoSqlDatabaseConnectionSettings(const ZrNeoSqlDatabaseConnectionSettings &other);
    ZrNeoSqlDatabaseConnectionSettings &operator=(const ZrNeoSqlDatabaseConnectionSettings &other);
    ~ZrNeoSqlDatabaseConnectionSettings();

    // An empty function empties the slot.
    static void SetGetSqlEnvironmentFunction(ZrNeoSqlDatabase database, const GetSqlEnvironmentFunction &function);
    // Hands out a copy of the settings taken now.
    static void SetGetSqlEnvironmentFunction(ZrNeoSqlDatabase database, const ZrDatabaseConnectionSettings &settings);
    // Reads the environment's configuration again for every construction; the environment is
    // not owned and must outlive the registration.
    static void SetGetSqlEnvironmentFunction(ZrNeoSqlDatabase database, const ZrIEnvironment *environment);

    // On false the outputs are left as they were.
    static bool SplitHostAndPort(const QString &text, QString &host, unsigned short &port);
    static bool SplitHostAndPortAndDatabasePath(const QString &text, QString &host, unsigned short &port,
                                                QString &databasePath);

    const QString &getHost() const { return m_host; }
    unsigned short getPort() const { return m_port; }
    const QString &getDatabase() const { return m_database; }
    const QString &getUser() const { return m_user; }
    const QString &getPassword() const { return m_password; }
    // "host/port"
    QString getHostAndPort() const;
    // "host/port:database"
    QString getHostPortAndDatabase() const;
    // Every field but the password, which shows as "***".
    QString toString() const;

    // Agrees with operator==: host and database without regard to case.
    uint32_t hash() const;
    bool operator==(const ZrNeoSqlDatabaseConnectionSettings &other) const;
    bool operator!=(const ZrNeoSqlDatabaseConnectionSettings &other) const;
    void swap(ZrNeoSqlDatabaseConnectionSettings &other) noexcept;

private:
    QString m_host;
    unsigned short m_port = 0;
    QString m_database;
    QString m_user;
    QString m_password;
};

struct ZrNeoSqlDatabaseConnectionSettingsHash
{
    size_t operator()(const ZrNeoSqlDatabaseConnectionSettings &settings) const { return settings.hash(); }
};
