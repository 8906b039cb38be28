/*
 * Reads and writes the business year in the row of cs_businessyear with id 1. That row holds the
 * current year, month and day next to the old year and old date kept from an update. Saving
 * touches only the current columns and setOldValuesNull() only the old ones, so a caller that is
 * done with the old values has to clear them separately. The writing methods are plain updates and
 * never insert the row.
 */
#include "ZrSqlBusinessYearRepository.h"

#include "ZrSqlPerfTrace.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"
#include "ZrSqlVariantList.h"

#include <QDate>

ZrSqlBusinessYearRepository::ZrSqlBusinessYearRepository(ZrSqlDatabase *database)
    : m_database(database)
{ }

ZrBusinessYear ZrSqlBusinessYearRepository::getBusinessYear() const
{
    ZrBusinessYear businessYear;
    ZrSqlTransaction transaction(*m_database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    ZrSqlStatement statement(*m_database, transaction);
    statement.executeWaiting(QStringLiteral(
        "select b.value_year, b.value_month, b.value_day from cs_businessyear b where b.id = 1"));
    ZrSqlVariantList row;
    // Without a row the default-constructed business year is returned; the zeros are the fallbacks
    // for the single columns.
    if (statement.fetchRow(row)) {
        businessYear.setBusinessYear(row.at(0).asInt32(0));
        businessYear.setChangeMonth(row.at(1).asInt32(0));
        businessYear.setChangeDay(row.at(2).asInt32(0));
    }
    transaction.commitWaiting();
    return businessYear;
}

// Checks the two old columns independently, so the one row can give no, one or two entries. An old
// year of 2019 with a null old date gives a single entry, "2019" with typ BusinessYearYear.
QList<ZrDropSysSpecification> ZrSqlBusinessYearRepository::getDropSysSpecificationList() const
{
    QList<ZrDropSysSpecification> list;
    ZrSqlTransaction transaction(*m_database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    ZrSqlStatement statement(*m_database, transaction);
    statement.executeWaiting(
        QStringLiteral("select b.old_year_before_update, b.old_date_before_update "
                       "from cs_businessyear b where b.id = 1"));
    ZrSqlVariantList row;
    while (statement.fetchRow(row)) {
        if (!row.at(0).isNull()) {
            ZrDropSysSpecification entry;
            entry.setValue(row.at(0).asString());
            entry.setTyp(BusinessYearYear);
            list.append(entry);
        }
        if (!row.at(1).isNull()) {
            ZrDropSysSpecification entry;
            entry.setValue(row.at(1).asString());
            entry.setTyp(BusinessYearChangeDate);
            list.append(entry);
        }
    }
    return list;
}

// The parameters follow the order of the question marks: year 0, month 1, day 2, user 3. A column
// added to the statement shifts the indexes after it.
void ZrSqlBusinessYearRepository::saveBusinessYear(const ZrBusinessYear &businessYear, int userId)
{
    ZrSqlTransaction transaction(*m_database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    ZrSqlStatement statement(*m_database, transaction);
    statement.prepareWaiting(
        QStringLiteral("update cs_businessyear b set b.value_year = ? , b.value_month = ? , "
                       "b.value_day = ? , b.USERLASTCHANGED = ? where b.id = 1"));
    statement.setParam(0, ZrSqlVariant(businessYear.getBusinessYearInteger()));
    statement.setParam(1, ZrSqlVariant(businessYear.getChangeMonth()));
    statement.setParam(2, ZrSqlVariant(businessYear.getChangeDay()));
    statement.setParam(3, ZrSqlVariant(userId));
    statement.executeWaiting();
    transaction.commitWaiting();
}

// Clears both old columns in one statement, after which getDropSysSpecificationList() returns an
// empty list. The current business year stays as it is.
void ZrSqlBusinessYearRepository::setOldValuesNull(int userId)
{
    ZrSqlTransaction transaction(*m_database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    ZrSqlStatement statement(*m_database, transaction);
    statement.prepareWaiting(
        QStringLiteral("update cs_businessyear b set b.old_year_before_update = null , "
                       "b.old_date_before_update = null , b.USERLASTCHANGED = ? where b.id = 1"));
    statement.setParam(0, ZrSqlVariant(userId));
    statement.executeWaiting();
    transaction.commitWaiting();
}

// Month and day are fixed to 1 in the SQL, so the year is the only parameter. It comes from the
// clock of the computer running the program, not from the database: called on 15 March 2024, it
// stores 2024, 1, 1. The old values are kept.
void ZrSqlBusinessYearRepository::setThisYear()
{
    ZrSqlTransaction transaction(*m_database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    ZrSqlStatement statement(*m_database, transaction);
    statement.prepareWaiting(
        QStringLiteral("update cs_businessyear b set b.value_year = ? , b.value_month = 1 , "
                       "b.value_day = 1 , b.USERLASTCHANGED = -11 where b.id = 1"));
    statement.setParam(0, ZrSqlVariant(QDate::currentDate().year()));
    statement.executeWaiting();
    transaction.commitWaiting();
}
