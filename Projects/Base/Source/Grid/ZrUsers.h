#pragma once

#include "ZrBaseExport.h"

#include <memory>

class ZrUserWithAliasAndName;

// Read access to the users: id, alias (sign) and name of one user.
class ZRBASE_EXPORT ZrUsers
{
public:
    virtual ~ZrUsers() = default;

    // Empty when there is no such user.
    virtual std::shared_ptr<ZrUserWithAliasAndName> oneWithAliasAndName(int aId) const = 0;
};
