/*
 * Sets and reads one atomic flag; nothing here clears it once set.
 */
#include "ZrTaskCancelationToken.h"

ZrTaskCancelationToken::ZrTaskCancelationToken()
    : m_canceled(false)
{
}

void ZrTaskCancelationToken::cancel()
{
    m_canceled.store(true);
}

bool ZrTaskCancelationToken::isCanceled() const
{
    return m_canceled.load();
}
