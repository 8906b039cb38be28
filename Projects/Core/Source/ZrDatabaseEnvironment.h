#pragma once

#include "ZrCoreExport.h"
#include "ZrDatabaseConnectionSettings.h"

#include <QString>

#include <memory>

class ZrCorvellaConfigFile;
class ZrDatabaseConfigurations;
class ZrIEnvironment;

// Turns a configuration source, a client library path and a character set into connection
// settings, with the suite's defaults for user, password and character set and the stored
// password decrypted. The source is asked again on every call; copies share it.
class ZRCORE_EXPORT ZrDatabaseEnvironment
{
public:
    ZrDatabaseEnvironment(const ZrCorvellaConfigFile &configFile, const QString &libPath,
                          const QString &characterSet);
    // The environment is not owned and must outlive this object and its copies.
    ZrDatabaseEnvironment(const ZrIEnvironment *environment, const QString &libPath, const QString &characterSet);
    ZrDatabaseEnvironment(std::shared_ptr<ZrDatabaseConfigurations> configurations, const QString &libPath,
                          const QString &characterSet);
    ZrDatabaseEnvironment(const ZrDatabaseEnvironment &other);
    ZrDatabaseEnvironment(ZrDatabaseEnvironment &&other) noexcept;
    ZrDatabaseEnvironment &operator=(const ZrDatabaseEnvironment &other);
    ZrDatabaseEnvironment &operator=(ZrDatabaseEnvironment &&other) noexcept;
    ~ZrDatabaseEnvironment();

    ZrDatabaseConnectionSettings dataConnectionSettings();
    ZrDatabaseConnectionSettings filesConnectionSettings();
    // Settings for a connection string "host/port:path"; host and database stay empty when
    // it does not parse.
    ZrDatabaseConnectionSettings databaseConnectionSettings(const QString &connectionString);

    // The password used when none is stored: the process environment variable
    // ZR_DEFAULT_DATABASE_PASSWORD when it is set and not empty, else the suite's default.
    static QString defaultPassword();

private:
    QString userName();
    QString password();
    QString charset();

    std::shared_ptr<ZrDatabaseConfigurations> m_configurations;
    QString m_libPath;
    QString m_characterSet;
};
