#pragma once

#include "ZrCoreExport.h"

#include <memory>

class ZrTaskCancelationToken;

// The caller's handle of a running asynchronous task: when any copy of the handle goes away,
// the task is asked to stop through the token it shares.
class ZRCORE_EXPORT ZrWatchedTask
{
public:
    // A null token is replaced by a fresh one, so the handle always has a token.
    explicit ZrWatchedTask(const std::shared_ptr<ZrTaskCancelationToken> &token);
    ZrWatchedTask(const ZrWatchedTask &other);
    // Shares the other's token; the token released is not cancelled.
    ZrWatchedTask &operator=(const ZrWatchedTask &other);
    ~ZrWatchedTask();

    void cancel();
    bool isCanceled() const;

private:
    std::shared_ptr<ZrTaskCancelationToken> m_token;
};
