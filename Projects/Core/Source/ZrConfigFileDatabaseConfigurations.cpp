/*
 * Copies both database paths out of the configuration object while constructing, so that object
 * need not outlive this one and later changes to it do not show here. The getters just return the
 * stored strings.
 */
#include "ZrConfigFileDatabaseConfigurations.h"

#include "ZrCorvellaConfigFile.h"

ZrConfigFileDatabaseConfigurations::ZrConfigFileDatabaseConfigurations(const ZrCorvellaConfigFile &configFile)
    : m_mainDatabasePath(configFile.mainDbPath())
    , m_filesDatabasePath(configFile.filesDbPath())
{
}

ZrConfigFileDatabaseConfigurations::~ZrConfigFileDatabaseConfigurations() = default;

QString ZrConfigFileDatabaseConfigurations::mainDatabasePath()
{
    return m_mainDatabasePath;
}

QString ZrConfigFileDatabaseConfigurations::filesDatabasePath()
{
    return m_filesDatabasePath;
}

QString ZrConfigFileDatabaseConfigurations::databaseUsername()
{
    return m_databaseUsername;
}

QString ZrConfigFileDatabaseConfigurations::databasePassword()
{
    return m_databasePassword;
}
