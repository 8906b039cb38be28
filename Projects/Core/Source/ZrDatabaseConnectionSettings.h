#pragma once

#include "ZrCoreExport.h"

#include <QString>

// How to reach one Firebird database. Equality and hash ignore case except for user and
// password, so settings serve as keys of connection caches.
class ZRCORE_EXPORT ZrDatabaseConnectionSettings
{
public:
    ZrDatabaseConnectionSettings();
    ZrDatabaseConnectionSettings(const QString &hostAndPort, const QString &database, const QString &user,
                                 const QString &password, const QString &characterSet, const QString &role,
                                 const QString &createParams, const QString &libPath);
    ZrDatabaseConnectionSettings(const ZrDatabaseConnectionSettings &other);
    ZrDatabaseConnectionSettings &operator=(const ZrDatabaseConnectionSettings &other);
    ~ZrDatabaseConnectionSettings();

    QString hostAndPort() { return m_hostAndPort; }
    QString database() { return m_database; }
    QString user() { return m_user; }
    QString password() { return m_password; }
    QString characterSet() { return m_characterSet; }
    QString role() { return m_role; }
    QString createParams() { return m_createParams; }
    QString libPath() { return m_libPath; }

    // hostAndPort up to its first '/'.
    QString host();
    // The part after the last '/' of hostAndPort; 0 when it is not a port number.
    unsigned short port() const;
    // hostAndPort with its host resolved to an address.
    QString ipAndPort();
    QString hostPortAndDatabase();
    QString ipPortAndDatabase();
    // Host, database, user and password are all given.
    bool isLoaded() const;

    bool operator==(const ZrDatabaseConnectionSettings &other) const;
    bool operator!=(const ZrDatabaseConnectionSettings &other) const;
    unsigned int hash() const;
    // Every field, the password masked.
    QString toString();

private:
    QString m_hostAndPort;
    QString m_database;
    QString m_user;
    QString m_password;
    QString m_characterSet;
    QString m_role;
    QString m_createParams;
    QString m_libPath;
};

// For QHash and QSet.
inline unsigned int qHash(const ZrDatabaseConnectionSettings &settings, unsigned int seed = 0)
{
    return settings.hash() ^ seed;
}
