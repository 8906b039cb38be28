#pragma once

#include "ZrBaseExport.h"

class ZrSqlDatabase;

// Recognises the sample database: its db_info row of type 1 holds "demo".
class ZRBASE_EXPORT ZrIsDemoDatabaseQuery
{
public:
    explicit ZrIsDemoDatabaseQuery(ZrSqlDatabase *database);
    virtual ~ZrIsDemoDatabaseQuery();

    // Errors of the SQL layer reach the caller.
    bool execute();

private:
    ZrSqlDatabase *m_database;
};
