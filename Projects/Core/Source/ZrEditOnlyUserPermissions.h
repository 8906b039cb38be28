#pragma once

#include "ZrCoreExport.h"
#include "ZrUserPermissions.h"

// Existing records may be edited; nothing else is allowed, writing included.
class ZRCORE_EXPORT ZrEditOnlyUserPermissions : public ZrUserPermissions
{
public:
    bool canAdd() const override;
    bool canEdit() const override;
    bool canRemove() const override;
    bool canReadOnly() const override;
    bool canWrite() const override;
    bool canDoCriticalOperations() const override;
};
