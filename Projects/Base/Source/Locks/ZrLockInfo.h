#pragma once

#include "ZrBaseExport.h"

#include "ZrDateTime.h"
#include "ZrLockTypes.h"

// One row of sys_rowlocks with its holder's user.
struct ZRBASE_EXPORT ZrLockInfo
{
    int id = 0;
    int loginId = 0;
    // 0 when the holder's login row is missing.
    int userId = 0;
    int refId = 0;
    ZrLockTypes lockType = LockNone;
    ZrDateTime lockTime;
};
