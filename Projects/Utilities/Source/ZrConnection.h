#pragma once

#include "ZrUtilitiesExport.h"

#include "ZrByteBuffer.h"
#include "ZrReceivablePacket.h"
#include "ZrSendablePacket.h"

#include <QAbstractSocket>
#include <QEventLoop>
#include <QLocalSocket>
#include <QObject>
#include <QString>

#include <cstdint>
#include <deque>
#include <memory>

class QIODevice;
class QTcpSocket;
class QTimer;
class ZrPacketIdentifier;

// Turns a TCP or local socket into a two-way stream of packets. A frame is a little-endian
// uint16 total size (3 to 65535, counting itself) followed by the body. The connection is a
// QObject child of its socket and runs on the socket's thread, driven by its signals.
class ZRUTILITIES_EXPORT ZrConnection : public QObject
{
    Q_OBJECT

public:
    explicit ZrConnection(QTcpSocket *socket);
    explicit ZrConnection(QLocalSocket *socket);
    ~ZrConnection() override;

    bool isConnected() const;
    bool isConnecting() const;

    void setPacketIdentifier(const std::shared_ptr<ZrPacketIdentifier> &identifier);
    void setPacketIdentifier(std::shared_ptr<ZrPacketIdentifier> &&identifier);
    std::shared_ptr<ZrPacketIdentifier> getPacketIdentifier() const;

    // Queues the packet; it is encoded and written from the event loop.
    void sendPacket(const ZrSendablePacketPtr &packet);
    // True: received packets are only signalled (processReceivablePacket), not run.
    void setNoInternalPacketProcess(bool noInternalProcess);

    // Emits netTimeout every second while nothing was received for longer than ms; 0 = off.
    void setNetTimeout(unsigned int ms);
    int64_t getTimeSinceLastDataReceived() const;
    int64_t getTimeSinceLastDataSend() const;
    int64_t getTimeSinceLastDataTransfer() const;

    uint64_t getConnectionId() const { return m_connectionId; }
    const QString &getHostName() const { return m_hostName; }
    uint16_t getHostPort() const { return m_hostPort; }
    bool isTcpSocket() const { return m_tcp; }
    bool isLocalSocket() const { return !m_tcp; }
    void setAutoDeleteSocket(bool autoDelete) { m_autoDeleteSocket = autoDelete; }
    bool getAutoDeleteSocket() const { return m_autoDeleteSocket; }

    QIODevice *getSocket();
    const QIODevice *getSocket() const;
    QTcpSocket *getTcpSocket();
    const QTcpSocket *getTcpSocket() const;
    QLocalSocket *getLocalSocket();
    const QLocalSocket *getLocalSocket() const;

    virtual QString toString() const;

signals:
    void netConnect();
    void netDisconnect();
    void netTimeout();
    void newPacketInQueue();
    void processReceivablePacket(ZrReceivablePacketPtr aPacket);

public slots:
    // For a local socket the server name is "<host>-<port>".
    bool connectToHost(const QString &aHostName, uint16_t aPort, bool aAutoReconnect = false);
    void disconnectFromHost();
    // A negative time waits without limit.
    bool waitForConnected(int aMsecs = 3000);
    bool waitForDisconnected(int aMsecs = 3000);

private slots:
    void onNetHostFoundInternal();
    void onNetConnectInternal();
    void onNetReadyReadInternal();
    void onNetBytesWrittenInternal(qlonglong aBytes);
    void onNetDisconnectInternal();
    void onNetStateChangedInternal(QLocalSocket::LocalSocketState state);
    void onNetErrorInternal(QLocalSocket::LocalSocketError error);
    void onNetStateChangedInternal(QAbstractSocket::SocketState state);
    void onNetErrorInternal(QAbstractSocket::SocketError error);
    void onNetProcessPacketInternal(ZrReceivablePacketPtr aPacket);
    void processSendablePackets();
    void checkNetTimeout();
    void onConnectTimeout();

private:
    void initialize();
    bool isWritable() const;
    void failReceiving();

    uint64_t m_connectionId;
    bool m_tcp;
    int64_t m_lastDataReceived = 0;
    int64_t m_lastDataSent = 0;
    QTimer *m_netTimeoutTimer = nullptr;
    uint32_t m_netTimeout = 0;
    std::shared_ptr<ZrPacketIdentifier> m_packetIdentifier;
    std::deque<ZrSendablePacketPtr> m_sendQueue;
    ZrByteBuffer m_readBuffer;
    ZrByteBuffer m_writeBuffer;
    ZrByteBuffer m_packetBuffer;
    QEventLoop m_waitLoop;
    QString m_hostName;
    uint16_t m_hostPort = 0;
    bool m_autoReconnect = false;
    bool m_autoDeleteSocket = true;
    QMetaObject::Connection m_internalProcessing;
};
