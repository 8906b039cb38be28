#pragma once

#include "ZrSqlDatabaseExport.h"

#include <QString>

// SQL text with the contents of every PASSWORD '...' literal (also x'..', q'..', after comments or
// a character-set introducer) replaced by "***", for texts that leave the process (error messages,
// logs, the SQL trace). An unterminated literal or comment is masked to the end of the text.
ZRSQLDATABASE_EXPORT QString zrMaskSqlPasswords(const QString &aSql);
