#include "ZrTcpPortChecker.h"

#include "ZrTcpServer.h"

#include <QThread>

ZrTcpPortChecker::ZrTcpPortChecker(QObject *parent)
    : QObject(parent)
    , m_thread(new QThread(this))
    , m_server(new ZrTcpServer)
{
    connect(m_server, &ZrTcpServer::finishedCheckPort, this, &ZrTcpPortChecker::serverFinished);
    connect(this, &ZrTcpPortChecker::startedCheckPort, m_server, &ZrTcpServer::checkAvailablePort);
    m_server->moveToThread(m_thread);
}

ZrTcpPortChecker::~ZrTcpPortChecker()
{
    // A running check finishes before its server goes away.
    m_thread->quit();
    m_thread->wait();
    delete m_server;
}

void ZrTcpPortChecker::startCheck(int port, const QHostAddress &address)
{
    // A thread told to stop may still be leaving its event loop; a request posted then would
    // wait for the next check, so it is let go first.
    if (m_pending == 0)
        m_thread->wait();
    ++m_pending;
    m_thread->start(QThread::InheritPriority);
    emit startedCheckPort(address, static_cast<quint16>(port));
}

void ZrTcpPortChecker::serverFinished(bool aAvailable)
{
    if (--m_pending == 0)
        m_thread->quit();
    emit finishedCheckPort(aAvailable);
}
