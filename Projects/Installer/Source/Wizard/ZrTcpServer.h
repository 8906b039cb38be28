#pragma once

#include "CorvellaInstallerLibExport.h"

#include <QHostAddress>
#include <QTcpServer>

// Tries whether a TCP port can be listened on; lives on a port checker's worker thread.
class CORVELLAINSTALLERLIB_EXPORT ZrTcpServer : public QTcpServer
{
    Q_OBJECT

public:
    explicit ZrTcpServer(QObject *parent = nullptr);

signals:
    void finishedCheckPort(bool aSuccess);

public slots:
    void checkAvailablePort(const QHostAddress &aAddress = QHostAddress::Any, quint16 aPort = 0);
};
