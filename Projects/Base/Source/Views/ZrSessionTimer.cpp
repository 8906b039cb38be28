/*
 * Runs from construction on and reports its session id once, when the time is up.
 */
#include "ZrSessionTimer.h"

ZrSessionTimer::ZrSessionTimer(int sessionId)
    : QTimer(nullptr)
    , m_sessionId(sessionId)
{
    connect(this, &QTimer::timeout, this, &ZrSessionTimer::checkTimeout);
    setSingleShot(true);
    start(5000);
}

void ZrSessionTimer::checkTimeout()
{
    emit sessionTimedOut(m_sessionId);
}
