/*
 * Answers each permission question with a constant, so the result depends on no user, record or
 * other state; canEdit alone says yes.
 */
#include "ZrEditOnlyUserPermissions.h"

bool ZrEditOnlyUserPermissions::canAdd() const
{
    return false;
}

bool ZrEditOnlyUserPermissions::canEdit() const
{
    return true;
}

bool ZrEditOnlyUserPermissions::canRemove() const
{
    return false;
}

bool ZrEditOnlyUserPermissions::canReadOnly() const
{
    return false;
}

bool ZrEditOnlyUserPermissions::canWrite() const
{
    return false;
}

bool ZrEditOnlyUserPermissions::canDoCriticalOperations() const
{
    return false;
}
