/*
 * Reads one parameter by its id straight from the database on every call and keeps nothing in
 * between. readSettingsText follows the id to the variable name, the group name and then the
 * settings text of one row; valueOf picks the entry out of that text. The typed readers call
 * readGlobalValue with a null default, so a missing row and a missing section look the same to
 * them and both lead to the caller's default.
 */
#include "ZrParamEngine.h"

#include "ZrSettingsBuffer.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"
#include "ZrSqlVariantList.h"

namespace {

// Reads the variable's group and name, then the settings text of the chosen row; false when any
// of them is missing.
bool readSettingsText(const int id, ZrSqlDatabase &database, bool withLocation, int locationId, QString &text,
                      QString &group, QString &name)
{
    ZrSqlTransaction transaction(database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    ZrSqlStatement statement(database, transaction);
    ZrSqlVariantList row;
    statement.executeWaiting(withLocation
                                 ? QStringLiteral("select id_group, variablename, location, defaultvalue from sys_vardef where id=?")
                                 : QStringLiteral("select id_group, variablename, defaultvalue from sys_vardef where id=?"),
                             ZrSqlVariantList() << ZrSqlVariant(id));
    if (!statement.fetchRow(row))
        return false;
    const int groupId = row.at(0).asInt32(0);
    name = row.at(1).asString();
    // Just the first letter counts, in either case: "user" gives "U". Without withLocation the
    // text stays empty, so the last branch below reads the global row and locationId is not used.
    const QString location = withLocation ? row.at(2).asString().left(1).toUpper() : QString();

    // This reuses both statement and row, so the group id and name have to be copied out of the
    // row beforehand.
    statement.executeWaiting(QStringLiteral("select groupname from sys_vargroup where id=?"),
                             ZrSqlVariantList() << ZrSqlVariant(groupId));
    if (!statement.fetchRow(row))
        return false;
    group = row.at(0).asString();

    // A table name cannot be a bound parameter, so it is put into the SQL text. Only the fixed
    // names below are passed in; the id is bound.
    const auto rowOf = [&](const char *table) {
        statement.executeWaiting(QStringLiteral("select settings from %1 where id=?").arg(QLatin1String(table)),
                                 ZrSqlVariantList() << ZrSqlVariant(locationId));
    };
    if (location == QLatin1String("O"))
        rowOf("pj_project");
    else if (location == QLatin1String("S"))
        rowOf("sys_workstations");
    else if (location == QLatin1String("U"))
        rowOf("sys_users");
    else
        statement.executeWaiting(QStringLiteral("select settings from sys_settings where id=1"));
    if (!statement.fetchRow(row))
        return false;
    text = row.at(0).asString();
    return true;
}

// A text without the group's section gives null, not the default.
QVariant valueOf(const QString &text, const QString &group, const QString &name, const QVariant &defaultValue)
{
    if (ZrSettingsBuffer::headerPosition(text, group) < 0)
        return QVariant();
    return ZrSettingsBuffer::readValue(text, group, name, defaultValue);
}

} // namespace

QVariant ZrParamEngine::readGlobalValue(const int id, ZrSqlDatabase &database, const QVariant &defaultValue)
{
    QString text;
    QString group;
    QString name;
    if (!readSettingsText(id, database, false, 0, text, group, name))
        return defaultValue;
    return valueOf(text, group, name, defaultValue);
}

QVariant ZrParamEngine::readValue(const int id, ZrSqlDatabase &database, int locationId, const QVariant &defaultValue)
{
    QString text;
    QString group;
    QString name;
    if (!readSettingsText(id, database, true, locationId, text, group, name))
        return defaultValue;
    return valueOf(text, group, name, defaultValue);
}

bool ZrParamEngine::readGlobalBool(int id, ZrSqlDatabase &database, bool defaultValue)
{
    const QVariant value = readGlobalValue(id, database, QVariant());
    if (value.isNull())
        return defaultValue;
    // Only the word "true", in any case, counts as true; a stored "1" or "T" gives false, not the
    // default.
    return value.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

int ZrParamEngine::readGlobalInt(int id, ZrSqlDatabase &database, int defaultValue)
{
    const QVariant value = readGlobalValue(id, database, QVariant());
    if (value.isNull())
        return defaultValue;
    // The default covers null values only: a stored text that is not a number gives 0.
    return value.toInt();
}

QString ZrParamEngine::readGlobalString(int id, ZrSqlDatabase &database, QString defaultValue)
{
    const QVariant value = readGlobalValue(id, database, QVariant());
    if (value.isNull())
        return defaultValue;
    return value.toString();
}
