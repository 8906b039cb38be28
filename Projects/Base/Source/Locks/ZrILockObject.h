#pragma once

#include "ZrBaseExport.h"

#include "ZrObject.h"

#include <cstdint>

class ZrILockInfo;

// A record lock object for callers outside Qt: integers, booleans and interface pointers only.
class ZRBASE_EXPORT ZrILockObject : public ZrObject
{
public:
    ~ZrILockObject() override;

    virtual bool isLocked(int refId, ZrILockInfo *info) = 0;
    virtual bool isLockedNotify(int refId, ZrILockInfo *info) = 0;
    virtual int lock(int refId) = 0;
    virtual void unlock() = 0;
    virtual int refId() = 0;
    virtual int lockId() = 0;
    virtual void setLockType(int16_t type) = 0;
    // Any value but 0 means true.
    virtual void setIgnoreSelfLock(int flag) = 0;
};

class ZrObject;

extern "C" {
// New objects that the caller frees with deleteObject.
ZRBASE_EXPORT ZrObject *ZrLockInfoContainerCreate();
ZRBASE_EXPORT ZrObject *ZrLockObjectContainerCreate();
}
