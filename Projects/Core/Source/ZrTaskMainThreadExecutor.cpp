/*
 * Posts a task to the main thread by wrapping it in a forwarding object that is moved there and
 * called through the event loop.
 */
#include "ZrTaskMainThreadExecutor.h"

#include "ZrLogger.h"
#include "ZrTaskCancelationToken.h"
#include "ZrTaskToEventLoopForwardingObject.h"

#include <QCoreApplication>
#include <QMetaObject>

static const ZrLogger s_logger = ZrLogger::create("ZrCore", __FILE__);

ZrTaskMainThreadExecutor::ZrTaskMainThreadExecutor(
    const std::shared_ptr<ZrTaskCancelationToken> &token)
    : m_token(token)
{
}

// Hands out the shared token itself, so cancelling it also stops queued tasks that have not begun.
std::shared_ptr<ZrTaskCancelationToken> ZrTaskMainThreadExecutor::operator()() const
{
    return m_token;
}

void ZrTaskMainThreadExecutor::bindToMainThread(
    ZrUniqueTask &&task, const std::shared_ptr<ZrTaskCancelationToken> &token)
{
    QCoreApplication *application = QCoreApplication::instance();
    // The caller gets no error here; only the log shows the loss.
    if (!application) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrTaskMainThreadExecutor::bindToMainThread",
               "No application object: the task is dropped");
        return;
    }
    auto *forwarder = new ZrTaskToEventLoopForwardingObject(std::move(task), token);
    // Must precede the queued call, which runs in the thread the forwarder lives in.
    forwarder->moveToThread(application->thread());
    // A posted call needs no event loop on the calling thread, unlike a timer.
    QMetaObject::invokeMethod(forwarder, &ZrTaskToEventLoopForwardingObject::execute,
                              Qt::QueuedConnection);
}
