/*
 * Declares a permission set that overrides six checks of ZrUserPermissions with fixed answers and
 * adds no state of its own.
 */
#pragma once

#include "ZrCoreExport.h"
#include "ZrUserPermissions.h"

// Everything is allowed.
class ZRCORE_EXPORT ZrFullAccessUserPermissions : public ZrUserPermissions
{
public:
    bool canAdd() const override;
    bool canEdit() const override;
    bool canRemove() const override;
    bool canReadOnly() const override;
    bool canWrite() const override;
    bool canDoCriticalOperations() const override;
};
