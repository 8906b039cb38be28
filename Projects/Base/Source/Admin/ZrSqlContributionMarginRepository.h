#pragma once

#include "ZrAverageWage.h"
#include "ZrBaseExport.h"
#include "ZrDropSysValue.h"

#include <QList>

class ZrSqlDatabase;

// The three contribution margins, rows 1 to 3 of cs_global_values. The database is not owned;
// each operation runs in a transaction of its own and failures leave as ZrSqlException.
class ZRBASE_EXPORT ZrSqlContributionMarginRepository
{
public:
    explicit ZrSqlContributionMarginRepository(ZrSqlDatabase *database);

    // Rows 1, 2, 3 in this order, each with its enum as id.
    QList<ZrAverageWage> getContributionMargins() const;
    // One entry per row with an old value; the typ is the row's enum.
    QList<ZrDropSysSpecification> getDropSysSpecificationList() const;
    // Writes each record at the row of its id, all in one transaction: a failure keeps every row.
    void saveContributionMargins(const QList<ZrAverageWage> &margins, int userId);
    void setOldValuesNull(ZrDropSysSpecificationTyp typ, int userId);

private:
    ZrSqlDatabase *m_database;
};
