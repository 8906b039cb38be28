#pragma once

#include "ZrBaseExport.h"

#include "ZrObject.h"

#include <cstdint>

// One lock row for callers outside Qt: plain integers only.
class ZRBASE_EXPORT ZrILockInfo : public ZrObject
{
public:
    ~ZrILockInfo() override;

    virtual int id() = 0;
    virtual int loginId() = 0;
    virtual int userId() = 0;
    virtual int refId() = 0;
    virtual int16_t lockType() = 0;
    // ZrDateTime::packedValue of the lock time.
    virtual int64_t lockTime() = 0;
};
