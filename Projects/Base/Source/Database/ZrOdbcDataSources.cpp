/*
 * Lists the data source names by walking the ODBC driver manager's enumeration from first to last
 * with a temporary environment handle.
 */
#include "ZrOdbcDataSources.h"

#include <sql.h>
#include <sqlext.h>

QStringList ZrOdbcEnumAvailableDsn()
{
    QStringList names;
    SQLHENV environment = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment)))
        environment = SQL_NULL_HENV;
    // The ODBC version must be declared before the environment is used, or the driver manager
    // refuses the enumeration with an error.
    if (environment != SQL_NULL_HENV)
        SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);

    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    for (;;) {
        SQLCHAR name[256] = {};
        SQLCHAR description[256] = {};
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT descriptionLength = 0;
        // With a null environment this returns SQL_INVALID_HANDLE, so the loop ends at once with
        // an empty list.
        const SQLRETURN result = SQLDataSources(environment, direction, name, sizeof(name), &nameLength, description,
                                                sizeof(description), &descriptionLength);
        // SQL_SUCCESS_WITH_INFO also delivers an entry, for example one whose description was cut
        // to fit the buffer.
        if (result == SQL_SUCCESS || result == SQL_SUCCESS_WITH_INFO)
            names.append(QString::fromLatin1(reinterpret_cast<const char *>(name)));
        if (result == SQL_NO_DATA || result == SQL_ERROR || result == SQL_INVALID_HANDLE)
            break;
        direction = SQL_FETCH_NEXT;
    }
    if (environment != SQL_NULL_HENV)
        SQLFreeHandle(SQL_HANDLE_ENV, environment);
    return names;
}
