/*
 * Takes over Qt's message handler and passes each message to the registered sinks. The previous
 * output survives only as a sink of its own, so installMessageHandler has to come before
 * addDefaultQtMessageSink.
 */
#include "ZrMessageSinkManager.h"

template class ZrSingleton<ZrMessageSinkManager>;

namespace {

void forwardToMessageSinks(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    ZrMessageSinkManager::instance()->forwardMessage(type, context, message);
}

} // namespace

ZrMessageSinkManager::ZrMessageSinkManager() = default;

ZrMessageSinkManager::~ZrMessageSinkManager() = default;

void ZrMessageSinkManager::installMessageHandler()
{
    // A second call without a reset between would keep the fan-out itself as the previous handler.
    m_previousHandler = qInstallMessageHandler(forwardToMessageSinks);
}

void ZrMessageSinkManager::addDefaultQtMessageSink()
{
    // Captured by value, so a later install does not change this sink. Without a previous handler
    // the callback stays empty and the sink drops its messages.
    const QtMessageHandler previous = m_previousHandler;
    ZrCallbackMessageSink::Callback callback;
    if (previous)
        callback = [previous](QtMsgType type, const QMessageLogContext &context, const QString &message) {
            previous(type, context, message);
        };
    // Owned by nobody and kept for the life of the process.
    static QList<ZrMessageSink *> *const defaultSinks = new QList<ZrMessageSink *>;
    auto *sink = new ZrCallbackMessageSink(std::move(callback));
    defaultSinks->append(sink);
    add(sink);
}

void ZrMessageSinkManager::resetMessageHandler()
{
    qInstallMessageHandler(nullptr);
}

void ZrMessageSinkManager::add(ZrMessageSink *sink)
{
    QWriteLocker locker(&m_lock);
    if (!m_sinks.contains(sink))
        m_sinks.append(sink);
}

void ZrMessageSinkManager::remove(ZrMessageSink *sink)
{
    // Waits for running deliveries, so none is inside the sink on return. A sink must not call
    // this from handleMessage, where its own thread holds the read lock.
    QWriteLocker locker(&m_lock);
    m_sinks.removeAll(sink);
}

void ZrMessageSinkManager::forwardMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    QReadLocker locker(&m_lock);
    for (ZrMessageSink *sink : qAsConst(m_sinks))
        sink->handleMessage(type, context, message);
}
