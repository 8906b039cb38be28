/*
 * Supplies database paths and credentials by reading attributes of the environment given at
 * construction. Each getter only picks a key and hands it to value(), so the lookup itself lives
 * in one place.
 */
#include "ZrEnvironmentDatabaseConfigurations.h"

#include "ZrIEnvironment.h"
#include "ZrString.h"

ZrEnvironmentDatabaseConfigurations::ZrEnvironmentDatabaseConfigurations(const ZrIEnvironment *environment)
    : m_environment(environment)
{
}

ZrEnvironmentDatabaseConfigurations::~ZrEnvironmentDatabaseConfigurations() = default;

QString ZrEnvironmentDatabaseConfigurations::value(int key) const
{
    ZrString text;
    // With a null environment the text stays empty, and so does the result of every getter.
    if (m_environment)
        m_environment->attribute(ZrEnvironmentInfo(key), text);
    return text;
}

QString ZrEnvironmentDatabaseConfigurations::mainDatabasePath()
{
    return value(eiMainDatabase);
}

QString ZrEnvironmentDatabaseConfigurations::filesDatabasePath()
{
    return value(eiFilesDatabase);
}

QString ZrEnvironmentDatabaseConfigurations::databaseUsername()
{
    return value(eiDatabaseUserName);
}

QString ZrEnvironmentDatabaseConfigurations::databasePassword()
{
    return value(eiDatabasePassword);
}
