#pragma once

#include "ZrBaseExport.h"

#include "ZrMessageSink.h"
#include "ZrSingleton.h"

#include <QList>
#include <QReadWriteLock>
#include <QtGlobal>

class ZrMessageSinkManager;
extern template class ZRBASE_EXPORT ZrSingleton<ZrMessageSinkManager>;

// Fans Qt's messages out to the registered sinks, in registration order. Delivery holds a
// recursive read lock on the list (a sink that logs goes through again), add and remove the
// write lock. The manager owns no sink.
class ZRBASE_EXPORT ZrMessageSinkManager : public ZrSingleton<ZrMessageSinkManager>
{
    friend class ZrSingleton<ZrMessageSinkManager>;

public:
    ~ZrMessageSinkManager() override;

    // Installs the fan-out as Qt's handler and keeps the handler it replaced.
    void installMessageHandler();
    // Registers a sink (owned by nobody) that calls the handler kept by installMessageHandler.
    void addDefaultQtMessageSink();
    // Qt's built-in output becomes the handler again; the sinks stay registered.
    void resetMessageHandler();

    void add(ZrMessageSink *sink);
    void remove(ZrMessageSink *sink);
    void forwardMessage(QtMsgType type, const QMessageLogContext &context, const QString &message);

    QtMessageHandler previousHandler() const { return m_previousHandler; }

private:
    ZrMessageSinkManager();

    QList<ZrMessageSink *> m_sinks;
    QtMessageHandler m_previousHandler = nullptr;
    QReadWriteLock m_lock {QReadWriteLock::Recursive};
};
