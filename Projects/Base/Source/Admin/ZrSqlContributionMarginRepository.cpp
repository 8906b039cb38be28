/*
 * Reads and writes the three contribution margins, kept in the rows of cs_global_values with enum
 * 1 to 3. The enum links everything: it is the id of each record read, picks the row when a record
 * is saved, and doubles as the typ of an old value. Margins therefore have to keep the id they
 * were read with until they are saved.
 */
#include "ZrSqlContributionMarginRepository.h"

#include "ZrGlobalValueRows.h"

ZrSqlContributionMarginRepository::ZrSqlContributionMarginRepository(ZrSqlDatabase *database)
    : m_database(database)
{ }

QList<ZrAverageWage> ZrSqlContributionMarginRepository::getContributionMargins() const
{
    QList<ZrAverageWage> margins;
    ZrSqlTransaction transaction(*m_database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    ZrSqlStatement statement(*m_database, transaction);
    // A margin whose id_currency is null takes the active currency, so at most one currency may be
    // active for the subquery to give a single value.
    statement.executeWaiting(QStringLiteral(
        "select v.value_per_hour, case when v.id_currency is null then (select c.currency from "
        "sys_currency c "
        "where c.isactive = 'T') else (select c.currency from sys_currency c where c.id = "
        "v.id_currency) end , "
        "v.comment_txt , v.enum from CS_GLOBAL_VALUES v where v.enum in (1,2,3) order by v.enum"));
    ZrSqlVariantList row;
    while (statement.fetchRow(row)) {
        ZrAverageWage margin;
        margin.setPriceValue(row.at(0).asDouble(0.0));
        margin.setCurrency(row.at(1).asString());
        margin.setComment(row.at(2).asString());
        margin.setTimeUnit(ZrTimeUnit::Hour);
        margin.setId(row.at(3).asInt32(0));
        margins.append(margin);
    }
    transaction.commitWaiting();
    return margins;
}

QList<ZrDropSysSpecification> ZrSqlContributionMarginRepository::getDropSysSpecificationList() const
{
    return ZrGlobalValueRows::readOldValues(
        *m_database, ZR_SQL_TRACE_LOCATION,
        QStringLiteral("select v.old_entry_before_update, v.enum from cs_global_values v "
                       "where v.enum in(1,2,3) order by v.enum"),
        [](const ZrSqlVariantList &row) {
            // Works as a plain cast because ContributionMargin1 to ContributionMargin3 have the
            // values 1 to 3, the same as the rows' enum.
            return static_cast<ZrDropSysSpecificationTyp>(row.at(1).asInt32(0));
        });
}

void ZrSqlContributionMarginRepository::saveContributionMargins(const QList<ZrAverageWage> &margins,
                                                                int userId)
{
    // The "?" makes the row's enum a parameter, so one prepared statement serves all margins. It
    // comes after the four rate parameters and so has index 4.
    ZrGlobalValueRows::write(*m_database, ZR_SQL_TRACE_LOCATION, ZrGlobalValueRows::rateUpdate("?"),
                             [&](ZrSqlStatement &statement) {
                                 // Every pass sets all five parameters again, so nothing carries
                                 // over from the margin before. With an empty list nothing is
                                 // executed and the transaction just commits.
                                 for (const ZrAverageWage &margin : margins) {
                                     ZrGlobalValueRows::setRateParams(statement, margin, userId);
                                     statement.setParam(4, ZrSqlVariant(margin.getId()));
                                     statement.executeWaiting();
                                 }
                             });
}

// Clears the old value of one margin only, so three old values take three calls. The number of typ
// is used as the row's enum and is not checked here; it has to be one of ContributionMargin1 to
// ContributionMargin3.
void ZrSqlContributionMarginRepository::setOldValuesNull(ZrDropSysSpecificationTyp typ, int userId)
{
    ZrGlobalValueRows::write(*m_database, ZR_SQL_TRACE_LOCATION,
                             ZrGlobalValueRows::oldValueClear("?"), [&](ZrSqlStatement &statement) {
                                 statement.setParam(0, ZrSqlVariant(userId));
                                 statement.setParam(1, ZrSqlVariant(static_cast<int>(typ)));
                                 statement.executeWaiting();
                             });
}
