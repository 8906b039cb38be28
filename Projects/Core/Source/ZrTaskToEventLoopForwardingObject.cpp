#include "ZrTaskToEventLoopForwardingObject.h"

#include "ZrTaskCancelationToken.h"

ZrTaskToEventLoopForwardingObject::ZrTaskToEventLoopForwardingObject(
    ZrUniqueTask &&task, const std::shared_ptr<ZrTaskCancelationToken> &token)
    : m_token(token)
    , m_task(std::move(task))
{
}

ZrTaskToEventLoopForwardingObject::~ZrTaskToEventLoopForwardingObject() = default;

void ZrTaskToEventLoopForwardingObject::execute()
{
    // Deletion is deferred, so a task that throws still leaves no object behind.
    deleteLater();
    if ((!m_token || !m_token->isCanceled()) && m_task)
        m_task();
}
