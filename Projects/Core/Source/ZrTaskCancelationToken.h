#pragma once

#include "ZrCoreExport.h"

#include <atomic>

// The cancellation flag shared by the parts of one asynchronous task; safe across threads.
class ZRCORE_EXPORT ZrTaskCancelationToken
{
public:
    ZrTaskCancelationToken();

    void cancel();
    bool isCanceled() const;

private:
    std::atomic<bool> m_canceled;
};
