/*
 * Translates one stored access mode into the yes/no answers a view asks for. Mode 1 answers yes
 * only to canReadOnly, mode 2 to adding, editing and writing, and mode 3 also to removing and
 * critical operations.
 */
#pragma once

#include "ZrBaseExport.h"

#include "ZrSettingsPermissions.h"
#include "ZrUserPermissions.h"

// The permissions of a view from the user's access mode of a guarded window.
class ZRBASE_EXPORT ZrSettingsUserPermissions : public ZrUserPermissions
{
public:
    ZrSettingsUserPermissions(ZrSettingsFrameIds frame, int userId);
    // Takes a mode that is already known and runs no query; explicit keeps a bare mode from
    // converting silently.
    explicit ZrSettingsUserPermissions(ZrSettingsPermission permission);
    ZrSettingsUserPermissions(const ZrSettingsUserPermissions &) = default;
    ZrSettingsUserPermissions(ZrSettingsUserPermissions &&) = default;
    ZrSettingsUserPermissions &operator=(const ZrSettingsUserPermissions &) = default;
    ~ZrSettingsUserPermissions() override;

    bool canAdd() const override { return canWrite(); }
    bool canEdit() const override { return canWrite(); }
    bool canRemove() const override { return canDoCriticalOperations(); }
    bool canReadOnly() const override { return m_permission == ReadOnlyAccess; }
    bool canWrite() const override { return m_permission == WriteAccess || m_permission == FullAccess; }
    bool canDoCriticalOperations() const override { return m_permission == FullAccess; }

private:
    ZrSettingsPermission m_permission;
};
