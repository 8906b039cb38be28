#pragma once

#include "ZrBaseExport.h"

#include "ZrUserWithAliasAndName.h"

#include <QVariant>

#include <memory>
#include <optional>

class ZrSqlEntityResult;
class ZrSqlEntityStructure;

// A user read through the entity mapper with the structure of SqlUserWithAliasAndNameStructure.
class ZRBASE_EXPORT ZrSqlUserWithAliasAndName : public ZrUserWithAliasAndName
{
public:
    explicit ZrSqlUserWithAliasAndName(const std::shared_ptr<const ZrSqlEntityResult> &aResult);

    // The user's id, or 1 for no user: an absent user is stored as user 1, never as NULL.
    static QVariant OptionalUserToId(const std::optional<std::shared_ptr<const ZrUserWithAliasAndName>> &aUser);
};

// sys_users as an entity: field 0 the id (never generated), 1 "u_us", 2 "name". Built once.
ZRBASE_EXPORT std::shared_ptr<const ZrSqlEntityStructure> SqlUserWithAliasAndNameStructure();
