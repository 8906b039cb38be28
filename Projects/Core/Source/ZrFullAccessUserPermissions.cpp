/*
 * Answers yes to each permission question without looking at a user, a role or a stored setting,
 * so the result does not vary between calls.
 */
#include "ZrFullAccessUserPermissions.h"

bool ZrFullAccessUserPermissions::canAdd() const
{
    return true;
}

bool ZrFullAccessUserPermissions::canEdit() const
{
    return true;
}

bool ZrFullAccessUserPermissions::canRemove() const
{
    return true;
}

bool ZrFullAccessUserPermissions::canReadOnly() const
{
    return true;
}

bool ZrFullAccessUserPermissions::canWrite() const
{
    return true;
}

bool ZrFullAccessUserPermissions::canDoCriticalOperations() const
{
    return true;
}
