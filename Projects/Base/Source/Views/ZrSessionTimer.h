#pragma once

#include "ZrBaseExport.h"

#include <QTimer>

// The 5-second time-out of one session's ping. It names the session by id: the model marks the
// row, which stays valid however the model's rows are copied or moved.
class ZRBASE_EXPORT ZrSessionTimer : public QTimer
{
    Q_OBJECT

public:
    explicit ZrSessionTimer(int sessionId);

    int sessionId() const { return m_sessionId; }

signals:
    void sessionTimedOut(int aIdSession);

private slots:
    void checkTimeout();

private:
    int m_sessionId;
};
