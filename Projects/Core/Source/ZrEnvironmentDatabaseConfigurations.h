#pragma once

#include "ZrCoreExport.h"
#include "ZrDatabaseConfigurations.h"

class ZrIEnvironment;

// Asks an environment on every call; the environment is not owned and must outlive this.
class ZRCORE_EXPORT ZrEnvironmentDatabaseConfigurations : public ZrDatabaseConfigurations
{
public:
    explicit ZrEnvironmentDatabaseConfigurations(const ZrIEnvironment *environment);
    ~ZrEnvironmentDatabaseConfigurations() override;

    QString mainDatabasePath() override;
    QString filesDatabasePath() override;
    QString databaseUsername() override;
    QString databasePassword() override;

private:
    QString value(int key) const;

    const ZrIEnvironment *m_environment;
};
