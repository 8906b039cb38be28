#pragma once

// Client-layer callback of a threaded event listener: runs on the connection's worker thread
// during a dispatch and forwards each posting to the listener's own thread.

#include "Ibpp.h"

#include <string>

class QObject;

class ZrSqlEventReceiver : public IBPP::EventInterface
{
public:
    // aOwner must have a signal eventRaised(QString, int).
    explicit ZrSqlEventReceiver(QObject *aOwner) : m_owner(aOwner) {}

    void ibppEventHandler(IBPP::Events aEvents, const std::string &aName, int aCount) override;

private:
    QObject *m_owner;
};
