#pragma once

#include "ZrBaseExport.h"

#include "ZrUsers.h"

class ZrSqlDatabase;

// The users of sys_users read straight from a database, which must outlive this object.
class ZRBASE_EXPORT ZrSqlUsers : public ZrUsers
{
public:
    explicit ZrSqlUsers(ZrSqlDatabase *aDatabase);
    ZrSqlUsers(const ZrSqlUsers &) = default;
    ZrSqlUsers(ZrSqlUsers &&) = default;
    ZrSqlUsers &operator=(const ZrSqlUsers &) = default;
    ZrSqlUsers &operator=(ZrSqlUsers &&) = default;
    ~ZrSqlUsers() override {}

    // SQL errors throw ZrSqlException.
    std::shared_ptr<ZrUserWithAliasAndName> oneWithAliasAndName(int aId) const override;

private:
    ZrSqlDatabase *m_database;
};
