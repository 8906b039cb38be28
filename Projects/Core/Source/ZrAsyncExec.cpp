#include "ZrAsyncExec.h"

#include <QCoreApplication>
#include <QEventLoop>

void ZrAsyncExecImpl(QThread &thread)
{
    // Without an application object there is no event dispatcher that could deliver the quit.
    if (!QCoreApplication::instance()) {
        thread.start(QThread::InheritPriority);
        thread.wait();
        return;
    }

    QEventLoop loop;
    // The thread emits finished from itself, so the quit arrives queued and also ends a loop
    // that only starts after the thread has already finished.
    QObject::connect(&thread, &QThread::finished, &loop, &QEventLoop::quit);
    thread.start(QThread::InheritPriority);
    loop.exec(QEventLoop::WaitForMoreEvents);
    // finished is emitted shortly before the thread really ends.
    thread.wait();
}
