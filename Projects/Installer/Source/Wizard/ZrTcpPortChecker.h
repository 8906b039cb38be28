#pragma once

#include "CorvellaInstallerLibExport.h"

#include <QHostAddress>
#include <QObject>

class QThread;
class ZrTcpServer;

// Checks on a worker thread whether a TCP port can be listened on. The thread runs while
// checks are pending; the destructor ends it and waits for it.
class CORVELLAINSTALLERLIB_EXPORT ZrTcpPortChecker : public QObject
{
    Q_OBJECT

public:
    explicit ZrTcpPortChecker(QObject *parent = nullptr);
    ~ZrTcpPortChecker() override;

    void startCheck(int port, const QHostAddress &address);

signals:
    void finishedCheckPort(bool aAvailable);
    void startedCheckPort(const QHostAddress &aAddress = QHostAddress::Any, quint16 aPort = 0);

private slots:
    void serverFinished(bool aAvailable);

private:
    QThread *m_thread;
    ZrTcpServer *m_server;
    int m_pending = 0;
};
