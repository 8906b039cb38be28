#pragma once

#include "ZrSqlDatabaseExport.h"

#include <QMetaType>
#include <QString>

// One entry of a parsed SQL script: the text as read (without its terminator) and the line it
// was recorded at; for a command, the text after "--!".
struct ZRSQLDATABASE_EXPORT ZrSqlScriptStatement
{
    enum Type : int { Sql = 0, SetTerm = 1, Commit = 2, Command = 3 };

    int type = Sql;
    int line = 0;
    QString sql;
};

Q_DECLARE_METATYPE(ZrSqlScriptStatement)
