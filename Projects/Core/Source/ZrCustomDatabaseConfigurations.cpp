/*
 * Answers the four configuration queries from values fixed at construction, so repeated calls
 * agree until the object is assigned to.
 */
#include "ZrCustomDatabaseConfigurations.h"

ZrCustomDatabaseConfigurations::ZrCustomDatabaseConfigurations(const ZrHostAndDatabaseConnectionString &main,
                                                               const ZrHostAndDatabaseConnectionString &files,
                                                               const QString &userName, const QString &password)
    : m_main(main)
    , m_files(files)
    , m_userName(userName)
    , m_password(password)
{
}

ZrCustomDatabaseConfigurations::~ZrCustomDatabaseConfigurations() = default;

// Joins host, port and database into one string, the form that ZrDatabaseEnvironment parses again.
QString ZrCustomDatabaseConfigurations::mainDatabasePath()
{
    return m_main.hostPortAndDatabase();
}

QString ZrCustomDatabaseConfigurations::filesDatabasePath()
{
    return m_files.hostPortAndDatabase();
}

QString ZrCustomDatabaseConfigurations::databaseUsername()
{
    return m_userName;
}

// Handed out still encrypted; ZrDatabaseEnvironment does the decrypting.
QString ZrCustomDatabaseConfigurations::databasePassword()
{
    return m_password;
}
