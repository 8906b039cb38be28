#pragma once

#include "ZrBaseExport.h"

#include <QObject>
#include <QString>
#include <QVariant>

class ZrSqlDatabase;

// The global parameters of the older product generation: variables of sys_vardef, grouped in
// sys_vargroup, whose values live in the INI-like settings texts of the global row, a user, a
// workstation or a project. A missing variable, group or row gives the caller's default; SQL
// errors throw ZrSqlException.
class ZRBASE_EXPORT ZrParamEngine : public QObject
{
    Q_OBJECT

public:
    ZrParamEngine() = default;
    ~ZrParamEngine() override = default;

    static QVariant readGlobalValue(const int id, ZrSqlDatabase &database, const QVariant &defaultValue);
    // The location's first letter picks the row: O project, S workstation, U user, else global.
    static QVariant readValue(const int id, ZrSqlDatabase &database, int locationId, const QVariant &defaultValue);
    static bool readGlobalBool(int id, ZrSqlDatabase &database, bool defaultValue);
    static int readGlobalInt(int id, ZrSqlDatabase &database, int defaultValue);
    static QString readGlobalString(int id, ZrSqlDatabase &database, QString defaultValue);
};
