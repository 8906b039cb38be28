#pragma once

#include "ZrBaseExport.h"

#include <QTimer>

struct ZrSessionListItem;

// The 5-second time-out of one session's ping: a waiting session becomes timed out.
class ZRBASE_EXPORT ZrSessionTimer : public QTimer
{
    Q_OBJECT

public:
    explicit ZrSessionTimer(ZrSessionListItem &item);

    ZrSessionListItem &sessionItem() const { return m_item; }

signals:
    void sessionTimedOut(int aIdSession);

private slots:
    void checkTimeout();

private:
    ZrSessionListItem &m_item;
};
