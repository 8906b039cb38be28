/*
 * Reads and writes the average wage in the row of cs_global_values with enum 4. The wage and the
 * old value kept from an update sit in different columns of that row, so saving the one does not
 * clear the other; setOldValuesNull() does that. Apart from getAverageWage(), the methods only
 * supply the SQL and parameters, and ZrGlobalValueRows runs the transaction.
 */
#include "ZrSqlAverageWageRepository.h"

#include "ZrGlobalValueRows.h"

ZrSqlAverageWageRepository::ZrSqlAverageWageRepository(ZrSqlDatabase *database)
    : m_database(database)
{ }

ZrAverageWage ZrSqlAverageWageRepository::getAverageWage() const
{
    ZrAverageWage wage;
    ZrSqlTransaction transaction(*m_database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    ZrSqlStatement statement(*m_database, transaction);
    // The subquery for a null id_currency has to give a single value, so it relies on at most one
    // currency being active.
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
    // Set outside the branch, so a wage without a row also counts per hour.
    wage.setTimeUnit(ZrTimeUnit::Hour);
    transaction.commitWaiting();
    return wage;
}

QList<ZrDropSysSpecification> ZrSqlAverageWageRepository::getDropSysSpecificationList() const
{
    return ZrGlobalValueRows::readOldValues(
        *m_database, ZR_SQL_TRACE_LOCATION,
        QStringLiteral("select v.old_entry_before_update from cs_global_values v where v.enum = 4"),
        [](const ZrSqlVariantList &) { return AverageWage; });
}

// Writes the rate, the comment and the user, but not the currency of wage. The value per second is
// derived from the hourly one: 36.0 per hour is stored as 0.01 per second.
void ZrSqlAverageWageRepository::saveAverageWage(const ZrAverageWage &wage, int userId)
{
    ZrGlobalValueRows::write(*m_database, ZR_SQL_TRACE_LOCATION, ZrGlobalValueRows::rateUpdate("4"),
                             [&](ZrSqlStatement &statement) {
                                 ZrGlobalValueRows::setRateParams(statement, wage, userId);
                                 statement.executeWaiting();
                             });
}

void ZrSqlAverageWageRepository::setOldValuesNull(int userId)
{
    // The enum is part of the SQL text here, which leaves the user as the only parameter.
    ZrGlobalValueRows::write(*m_database, ZR_SQL_TRACE_LOCATION,
                             ZrGlobalValueRows::oldValueClear("4"), [&](ZrSqlStatement &statement) {
                                 statement.setParam(0, ZrSqlVariant(userId));
                                 statement.executeWaiting();
                             });
}
