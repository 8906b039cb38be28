#pragma once

#include "ZrAverageWage.h"
#include "ZrDropSysValue.h"
#include "ZrSqlPerfTrace.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"
#include "ZrSqlVariantList.h"

#include <QList>
#include <QString>

#include <utility>

// The statements on rate rows of cs_global_values that the average-wage and the
// contribution-margin repositories share; they differ only in the rows' enum. Not exported.
namespace ZrGlobalValueRows {

// Writes value per hour, comment, value per second and user of the row(s) "where v.enum = "
// followed by the row's enum or a parameter.
inline QString rateUpdate(const char *rowEnum)
{
    return QStringLiteral(
               "update cs_global_values v set v.value_per_hour = ? , v.comment_txt = ? , "
               "v.value_per_second = ? , v.USERLASTCHANGED = ? where v.enum = ")
        + QLatin1String(rowEnum);
}

// Clears the old value left by the last update and records the user, as rateUpdate selects rows.
inline QString oldValueClear(const char *rowEnum)
{
    return QStringLiteral("update cs_global_values v set v.old_entry_before_update = null , "
                          "v.USERLASTCHANGED = ? where v.enum = ")
        + QLatin1String(rowEnum);
}

// The rate's parameters 0 to 3 of rateUpdate.
inline void setRateParams(ZrSqlStatement &statement, const ZrAverageWage &rate, int userId)
{
    statement.setParam(0, ZrSqlVariant(rate.getPriceValue()));
    statement.setParam(1, ZrSqlVariant(rate.getComment()));
    statement.setParam(2, ZrSqlVariant(rate.getPriceValue() / 3600));
    statement.setParam(3, ZrSqlVariant(userId));
}

// Prepares the statement in a write transaction of its own, lets run set its parameters and
// execute it (once or more), then commits.
template <typename Run>
void write(ZrSqlDatabase &database, ZrSqlTraceLocation location, const QString &sql, Run run)
{
    ZrSqlTransaction transaction(database, std::move(location), ZrSqlWriteTransaction);
    ZrSqlStatement statement(database, transaction);
    statement.prepareWaiting(sql);
    run(statement);
    transaction.commitWaiting();
}

// The old values of the rows the select gives in column 0, rows without one skipped; typOf
// names each entry's typ from its row. The read transaction is committed once all are read.
template <typename TypOf>
QList<ZrDropSysSpecification> readOldValues(ZrSqlDatabase &database, ZrSqlTraceLocation location,
                                            const QString &sql, TypOf typOf)
{
    QList<ZrDropSysSpecification> list;
    ZrSqlTransaction transaction(database, std::move(location), ZrSqlReadTransaction);
    ZrSqlStatement statement(database, transaction);
    statement.executeWaiting(sql);
    ZrSqlVariantList row;
    while (statement.fetchRow(row)) {
        if (row.at(0).isNull())
            continue;
        ZrDropSysSpecification entry;
        entry.setValue(row.at(0).asString());
        entry.setTyp(typOf(row));
        list.append(entry);
    }
    transaction.commitWaiting();
    return list;
}

} // namespace ZrGlobalValueRows
