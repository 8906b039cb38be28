/*
 * Passes cancel, query and destruction on to one shared token, so even a temporary copy cancels
 * the task when it is destroyed.
 */
#include "ZrWatchedTask.h"

#include "ZrTaskCancelationToken.h"

ZrWatchedTask::ZrWatchedTask(const std::shared_ptr<ZrTaskCancelationToken> &token)
    : m_token(token ? token : std::make_shared<ZrTaskCancelationToken>())
{
}

// Declaring the copy suppresses moving, so m_token never becomes null.
ZrWatchedTask::ZrWatchedTask(const ZrWatchedTask &other) = default;

ZrWatchedTask &ZrWatchedTask::operator=(const ZrWatchedTask &other) = default;

ZrWatchedTask::~ZrWatchedTask()
{
    m_token->cancel();
}

void ZrWatchedTask::cancel()
{
    m_token->cancel();
}

bool ZrWatchedTask::isCanceled() const
{
    return m_token->isCanceled();
}
