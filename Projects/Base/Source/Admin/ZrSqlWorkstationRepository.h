#pragma once

#include "ZrBaseExport.h"
#include "ZrWorkstation.h"

#include <QList>

#include <memory>

class ZrSqlEntityDatabase;

// The workstations of sys_workstations. Database errors throw ZrSqlEntityDatabaseException.
class ZRBASE_EXPORT ZrSqlWorkstationRepository
{
public:
    explicit ZrSqlWorkstationRepository(const std::shared_ptr<ZrSqlEntityDatabase> &database);
    ~ZrSqlWorkstationRepository();

    // Ordered by id.
    QList<std::shared_ptr<ZrWorkstation>> allWorkstations() const;
    // Null when there is no row with the id.
    std::shared_ptr<ZrWorkstation> workstation(int id) const;
    // False when there was no row with the id.
    bool removeWorkstation(int id) const;

private:
    std::shared_ptr<ZrSqlEntityDatabase> m_database;
};
