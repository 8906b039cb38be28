#pragma once

#include "ZrBaseExport.h"

#include "ZrClassInfo.h"
#include "ZrILockObject.h"
#include "ZrLockObject.h"

// ZrILockObject over one ZrLockObject of type LockNone until a type is set.
class ZRBASE_EXPORT ZrLockObjectContainer : public ZrILockObject
{
    ZR_DECLARE_CLASSINFO(ZrLockObjectContainer)

public:
    ZrLockObjectContainer();

    // The information reaches only a ZrLockInfoContainer; other objects are left untouched.
    bool isLocked(int refId, ZrILockInfo *info) override;
    bool isLockedNotify(int refId, ZrILockInfo *info) override;
    int lock(int refId) override { return m_object.lock(refId); }
    void unlock() override { m_object.unlock(); }
    int refId() override { return m_object.refId(); }
    int lockId() override { return m_object.lockId(); }
    void setLockType(int16_t type) override { m_object.setLockType(static_cast<ZrLockTypes>(type)); }
    void setIgnoreSelfLock(int flag) override { m_object.setIgnoreSelfLock(flag != 0); }

private:
    ZrLockObject m_object;
};
