/*
 * Lets callers that know only ZrILockInfo read a lock row: code that has the row stores it through
 * info(), and the getters then report its fields as plain integers.
 */
#pragma once

#include "ZrBaseExport.h"

#include "ZrClassInfo.h"
#include "ZrILockInfo.h"
#include "ZrLockInfo.h"

// ZrILockInfo over one ZrLockInfo held by value.
class ZRBASE_EXPORT ZrLockInfoContainer : public ZrILockInfo
{
    ZR_DECLARE_CLASSINFO(ZrLockInfoContainer)

public:
    int id() override { return m_info.id; }
    int loginId() override { return m_info.loginId; }
    int userId() override { return m_info.userId; }
    int refId() override { return m_info.refId; }
    int16_t lockType() override { return m_info.lockType; }
    int64_t lockTime() override;

    // Writing through this reference changes what the getters return, and it must not outlive the
    // container.
    ZrLockInfo &info() { return m_info; }

private:
    ZrLockInfo m_info;
};
