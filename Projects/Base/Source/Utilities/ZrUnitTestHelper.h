#pragma once

#include "ZrBaseExport.h"

#include "ZrSqlVariant.h"
#include "ZrSqlVariantList.h"

#include <QString>
#include <QStringList>

class ZrSqlDatabase;

// Brings the product databases of a local installation into a known state for automated runs:
// logs out, optionally puts the sample copies ("Demo" in place of "Data") over the live
// databases, logs in again and runs scripts through isql-fb; plus small statement helpers.
// Failed logins and databases in use throw std::runtime_error; SQL errors pass as ZrSqlException.
class ZRBASE_EXPORT ZrUnitTestHelper
{
public:
    static ZrSqlDatabase *setup(int userId, bool revert, const QStringList &scripts);
    static ZrSqlDatabase *setupWithLogin(bool revert, const QStringList &scripts);
    static void cleanup();

    static void executeInDb(ZrSqlDatabase *database, const QString &sql);
    // Whether "select id from <table> where <condition>" gives a row. Table and column names
    // must be plain identifiers (std::invalid_argument otherwise); conditions are SQL text.
    static bool existsInDb(ZrSqlDatabase *database, const QString &table, const QString &condition);
    static bool existsInDb(ZrSqlDatabase *database, const QString &table, const QString &column,
                           const ZrSqlVariant &value);
    static bool existsInDb(ZrSqlDatabase *database, const QString &table, const QString &condition,
                           const ZrSqlVariantList &parameters);

private:
    ZrUnitTestHelper() = default;

    static void login(int userId);
    static void loginWithLogin();
    static void logout();
    static void revertDatabase(const QStringList &unused);
    static void setupScripts(const QStringList &scripts);
};
