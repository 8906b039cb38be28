#include "ZrSqlAverageWageRepository.h"

#include "ZrSqlPerfTrace.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"
#include "ZrSqlVariantList.h"

ZrSqlAverageWageRepository::ZrSqlAverageWageRepository(ZrSqlDatabase *database)
    : m_database(database)
{ }

ZrAverageWage ZrSqlAverageWageRepository::getAverageWage() const
{
    ZrAverageWage wage;
    ZrSqlTransaction transaction(*m_database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    ZrSqlStatement statement(*m_database, transaction);
    statement.executeWaiting(
        QStringLiteral("select v.value_per_hour, case when v.id_currency is null then (select "
                       "c.currency from sys_currency c "
                       "where c.isactive = 'T') else (select c.currency from sys_currency c where "
                       "c.id = v.id_currency) end "
                       ",v.comment_txt from CS_GLOBAL_VALUES v where v.enum = 4"));
    ZrSqlVariantList row;
    if (statement.fetchRow(row)) {
        wage.setPriceValue(row.at(0).asDouble(0.0));
        wage.setCurrency(row.at(1).asString());
        wage.setComment(row.at(2).asString());
    }
    wage.setTimeUnit(ZrTimeUnit::Hour);
    transaction.commitWaiting();
    return wage;
}

QList<ZrDropSysSpecification> ZrSqlAverageWageRepository::getDropSysSpecificationList() const
{
    QList<ZrDropSysSpecification> list;
    ZrSqlTransaction transaction(*m_database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    ZrSqlStatement statement(*m_database, transaction);
    statement.executeWaiting(QStringLiteral(
        "select v.old_entry_before_update from cs_global_values v where v.enum = 4"));
    ZrSqlVariantList row;
    while (statement.fetchRow(row)) {
        if (row.at(0).isNull())
            continue;
        ZrDropSysSpecification entry;
        entry.setValue(row.at(0).asString());
        entry.setTyp(AverageWage);
        list.append(entry);
    }
    return list;
}

void ZrSqlAverageWageRepository::saveAverageWage(const ZrAverageWage &wage, int userId)
{
    ZrSqlTransaction transaction(*m_database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    ZrSqlStatement statement(*m_database, transaction);
    statement.prepareWaiting(
        QStringLiteral("update cs_global_values v set v.value_per_hour = ? , v.comment_txt = ? , "
                       "v.value_per_second = ? , v.USERLASTCHANGED = ? where v.enum = 4"));
    statement.setParam(0, ZrSqlVariant(wage.getPriceValue()));
    statement.setParam(1, ZrSqlVariant(wage.getComment()));
    statement.setParam(2, ZrSqlVariant(wage.getPriceValue() / 3600));
    statement.setParam(3, ZrSqlVariant(userId));
    statement.executeWaiting();
    transaction.commitWaiting();
}

void ZrSqlAverageWageRepository::setOldValuesNull(int userId)
{
    ZrSqlTransaction transaction(*m_database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    ZrSqlStatement statement(*m_database, transaction);
    statement.prepareWaiting(
        QStringLiteral("update cs_global_values v set v.old_entry_before_update = null , "
                       "v.USERLASTCHANGED = ? where v.enum = 4"));
    statement.setParam(0, ZrSqlVariant(userId));
    statement.executeWaiting();
    transaction.commitWaiting();
}
