#pragma once

#include "ZrBaseExport.h"

#include <QDateTime>
#include <QString>

// One row of sys_logins as the session list shows it.
struct ZRBASE_EXPORT ZrSessionListItem
{
    // The program answered, a ping is under way, the ping timed out.
    enum Status : int { Alive = 0, Waiting = 1, TimedOut = 2 };

    int sessionId = 0;
    int userId = 0;
    int workstationId = 0;
    QString userName;
    QString workstationName;
    QString networkAddress;
    QString program;
    int port = 0;
    QDateTime loginTime;
    int status = Waiting;
};
