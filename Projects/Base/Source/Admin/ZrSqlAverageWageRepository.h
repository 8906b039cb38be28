#pragma once

#include "ZrAverageWage.h"
#include "ZrBaseExport.h"
#include "ZrDropSysValue.h"

#include <QList>

class ZrSqlDatabase;

// The average wage, row 4 of cs_global_values. The database is not owned; each operation runs in
// a transaction of its own and failures leave as ZrSqlException.
class ZRBASE_EXPORT ZrSqlAverageWageRepository
{
public:
    explicit ZrSqlAverageWageRepository(ZrSqlDatabase *database);

    // Rate per hour, currency (the active one when the row names none) and comment.
    ZrAverageWage getAverageWage() const;
    // The old value left by the last update, if any (typ AverageWage).
    QList<ZrDropSysSpecification> getDropSysSpecificationList() const;
    void saveAverageWage(const ZrAverageWage &wage, int userId);
    void setOldValuesNull(int userId);

private:
    ZrSqlDatabase *m_database;
};
