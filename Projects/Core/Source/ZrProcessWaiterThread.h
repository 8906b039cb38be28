#pragma once

#include "ZrCoreExport.h"

#include <QThread>

// Watches a process that this program started: the thread ends when the process ends or when
// the watch is stopped (by destroying the waiter), whichever comes first.
class ZRCORE_EXPORT ZrProcessWaiterThread : public QThread
{
    Q_OBJECT

public:
    ZrProcessWaiterThread();
    ~ZrProcessWaiterThread() override;

    void watchProcess(qint64 processId);

protected:
    void run() override;

private:
    qint64 m_processId = 0;
    // Read end and write end of the stop signal; writing a byte releases the waiting thread.
    int m_stop[2] = {-1, -1};
};
