#include "ZrSessionTimer.h"

#include "ZrSessionListItem.h"

ZrSessionTimer::ZrSessionTimer(ZrSessionListItem &item)
    : QTimer(nullptr)
    , m_item(item)
{
    connect(this, &QTimer::timeout, this, &ZrSessionTimer::checkTimeout);
    setSingleShot(true);
    start(5000);
}

void ZrSessionTimer::checkTimeout()
{
    if (m_item.status == ZrSessionListItem::Waiting) {
        m_item.status = ZrSessionListItem::TimedOut;
        emit sessionTimedOut(m_item.sessionId);
    }
}
