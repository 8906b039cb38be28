/*
 * Supplies database configurations from memory instead of a file or environment. The two
 * connection strings are kept as parsed objects and turned back into text by the path getters,
 * while user and password are returned as stored.
 */
#pragma once

#include "ZrCoreExport.h"
#include "ZrDatabaseConfigurations.h"
#include "ZrHostAndDatabaseConnectionString.h"

// Database configurations given explicitly.
class ZRCORE_EXPORT ZrCustomDatabaseConfigurations : public ZrDatabaseConfigurations
{
public:
    // password is the stored (encrypted) form.
    ZrCustomDatabaseConfigurations(const ZrHostAndDatabaseConnectionString &main,
                                   const ZrHostAndDatabaseConnectionString &files, const QString &userName,
                                   const QString &password);
    ZrCustomDatabaseConfigurations(const ZrCustomDatabaseConfigurations &other) = default;
    // Declared because the destructor would otherwise suppress the implicit moves and a move would
    // copy.
    ZrCustomDatabaseConfigurations(ZrCustomDatabaseConfigurations &&other) = default;
    ZrCustomDatabaseConfigurations &operator=(const ZrCustomDatabaseConfigurations &other) = default;
    ZrCustomDatabaseConfigurations &operator=(ZrCustomDatabaseConfigurations &&other) = default;
    ~ZrCustomDatabaseConfigurations() override;

    QString mainDatabasePath() override;
    QString filesDatabasePath() override;
    QString databaseUsername() override;
    QString databasePassword() override;

private:
    // The base class copies nothing, so all the state lies in these members.
    ZrHostAndDatabaseConnectionString m_main;
    ZrHostAndDatabaseConnectionString m_files;
    QString m_userName;
    QString m_password;
};
