#pragma once

#include "ZrSqlDatabaseExport.h"

// The symbol and message of the Firebird error with this SQLCODE and GDSCODE ("from_no_match No
// match for first value expression"), or null when the pair is unknown. The text is static.
ZRSQLDATABASE_EXPORT const char *getFirebirdErrorText(int sqlCode, int gdsCode);
