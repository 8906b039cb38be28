#pragma once

#include "ZrCoreExport.h"

// What the current user may do with the records a view or window shows.
class ZRCORE_EXPORT ZrUserPermissions
{
public:
    ZrUserPermissions() = default;
    ZrUserPermissions(const ZrUserPermissions &) = default;
    ZrUserPermissions &operator=(const ZrUserPermissions &) = default;
    virtual ~ZrUserPermissions();

    virtual bool canAdd() const = 0;
    virtual bool canEdit() const = 0;
    virtual bool canRemove() const = 0;
    virtual bool canReadOnly() const = 0;
    virtual bool canWrite() const = 0;
    virtual bool canDoCriticalOperations() const = 0;
};
