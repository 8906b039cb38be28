#pragma once

#include "ZrCoreExport.h"
#include "ZrDatabaseConfigurations.h"

class ZrCorvellaConfigFile;

// The database paths of a workstation configuration file, taken once. The file holds no
// user or password, so both are always empty and the defaults apply.
class ZRCORE_EXPORT ZrConfigFileDatabaseConfigurations : public ZrDatabaseConfigurations
{
public:
    explicit ZrConfigFileDatabaseConfigurations(const ZrCorvellaConfigFile &configFile);
    ~ZrConfigFileDatabaseConfigurations() override;

    QString mainDatabasePath() override;
    QString filesDatabasePath() override;
    QString databaseUsername() override;
    QString databasePassword() override;

private:
    QString m_mainDatabasePath;
    QString m_filesDatabasePath;
    QString m_databaseUsername;
    QString m_databasePassword;
};
