/*
 * Tests a port by listening on it, closes it again at once and signals the outcome.
 */
#include "ZrTcpServer.h"

ZrTcpServer::ZrTcpServer(QObject *parent)
    : QTcpServer(parent)
{
    // Queued signals between threads can carry an address only if its type is registered.
    qRegisterMetaType<QHostAddress>("QHostAddress");
}

void ZrTcpServer::checkAvailablePort(const QHostAddress &aAddress, quint16 aPort)
{
    const bool success = listen(aAddress, aPort);
    close();
    emit finishedCheckPort(success);
}
