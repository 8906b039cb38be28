#include "ZrGuiThread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <exception>

bool ZrGuiThreadDetail::isGuiThread()
{
    const QCoreApplication *application = QCoreApplication::instance();
    return !application || application->thread() == QThread::currentThread();
}

void ZrGuiThreadDetail::runQueuedAndWait(const std::function<void()> &call)
{
    QEventLoop loop;
    std::exception_ptr failure;
    // The functor only refers to the loop, the call and the failure: this frame stays until
    // the quit it queues has arrived.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
            try {
                call();
            } catch (...) {
                failure = std::current_exception();
            }
            QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    loop.exec(QEventLoop::WaitForMoreEvents);
    if (failure)
        std::rethrow_exception(failure);
}
