#pragma once

#include "ZrBaseExport.h"
#include "ZrWorkstation.h"

#include <memory>

class ZrSqlEntityResult;
class ZrSqlEntityStructure;

// A workstation over its row of the workstation structure; a null column gives 0, an empty text
// or an invalid time.
class ZRBASE_EXPORT ZrSqlWorkstation : public ZrWorkstation
{
public:
    explicit ZrSqlWorkstation(const std::shared_ptr<const ZrSqlEntityResult> &row);
    ~ZrSqlWorkstation() override;

    int id() const override;
    QString name() const override;
    QString hostId() const override;
    QDateTime creationDate() const override;
    QDateTime lastLogin() const override;

private:
    std::shared_ptr<const ZrSqlEntityResult> m_row;
};

// sys_workstations as an entity: 0 id (sys_workstations_gen), 1 name, 2 hostid, 3 creationdate,
// 4 lastlogin. Built once.
ZRBASE_EXPORT std::shared_ptr<const ZrSqlEntityStructure> SqlWorkstationStructure();
