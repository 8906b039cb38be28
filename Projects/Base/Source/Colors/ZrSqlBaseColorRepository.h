#pragma once

#include "ZrBaseColors.h"
#include "ZrBaseExport.h"

#include <memory>

class ZrSqlEntityDatabase;
class ZrSqlEntityStructure;

// A user's base colours from sys_basecolors, ordered by colorid.
class ZRBASE_EXPORT ZrSqlBaseColorRepository : public ZrBaseColors
{
public:
    ZrSqlBaseColorRepository(const std::shared_ptr<ZrSqlEntityDatabase> &aDatabase, int aUserId);
    ZrSqlBaseColorRepository(const ZrSqlBaseColorRepository &) = default;
    ZrSqlBaseColorRepository(ZrSqlBaseColorRepository &&) = default;
    ~ZrSqlBaseColorRepository() override;

    QList<QColor> asList() const override;

private:
    std::shared_ptr<ZrSqlEntityDatabase> database;
    int userId;
};

// sys_basecolors as an entity: 0 id, 1 userid, 2 colorid, 3 colorval. Built once.
ZRBASE_EXPORT std::shared_ptr<const ZrSqlEntityStructure> SqlBaseColorStructure();
