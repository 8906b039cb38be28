#pragma once

#include "ZrBaseExport.h"
#include "ZrBusinessYear.h"
#include "ZrDropSysValue.h"

#include <QList>

class ZrSqlDatabase;

// The business year, the single row of cs_businessyear. The database is not owned; each operation
// runs in a transaction of its own and failures leave as ZrSqlException.
class ZRBASE_EXPORT ZrSqlBusinessYearRepository
{
public:
    explicit ZrSqlBusinessYearRepository(ZrSqlDatabase *database);

    // Empty when the row is missing.
    ZrBusinessYear getBusinessYear() const;
    // The old year (BusinessYearYear), then the old change date (BusinessYearChangeDate), each if
    // set.
    QList<ZrDropSysSpecification> getDropSysSpecificationList() const;
    void saveBusinessYear(const ZrBusinessYear &businessYear, int userId);
    void setOldValuesNull(int userId);
    // The current calendar year, changing on 1 January, as a change of the system (user -11).
    void setThisYear();

private:
    ZrSqlDatabase *m_database;
};
