#pragma once

#include "ZrCoreExport.h"

#include <QString>

// Where the connection strings of the main and the files database, the database user and
// the stored (encrypted) password come from.
class ZRCORE_EXPORT ZrDatabaseConfigurations
{
public:
    ZrDatabaseConfigurations() = default;
    ZrDatabaseConfigurations(const ZrDatabaseConfigurations &) {}
    ZrDatabaseConfigurations &operator=(const ZrDatabaseConfigurations &) { return *this; }
    virtual ~ZrDatabaseConfigurations();

    virtual QString mainDatabasePath() = 0;
    virtual QString filesDatabasePath() = 0;
    virtual QString databaseUsername() = 0;
    // The password as stored (encrypted), or empty.
    virtual QString databasePassword() = 0;
};
