/*
 * Carries packets over a TCP or local socket as frames: a 16-bit size that counts itself, then the
 * payload. Incoming bytes gather in m_readBuffer, are cut into frames, turned into packets by the
 * packet identifier, read at once and run later from the event loop. Outgoing packets wait in
 * m_sendQueue, are written into m_packetBuffer and appended to m_writeBuffer, which goes to the
 * socket as far as it accepts bytes. Between calls both stream buffers stay in the filling state,
 * position behind the waiting bytes. An identifier must be set before the event loop next runs.
 */
#include "ZrConnection.h"

#include "ZrLogger.h"
#include "ZrPacketIdentifier.h"

#include <QDateTime>
#include <QMetaEnum>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

static const ZrLogger s_logger = ZrLogger::create("ZrUtilities", __FILE__);

namespace {

// One byte more than the largest frame. An unfinished frame has at most 65534 bytes, so the read
// buffer keeps room for the rest, and an empty write buffer can take whatever passes the size
// check.
constexpr size_t BufferCapacity = 65536;
constexpr size_t MaxFrameSize = 0xFFFF;

// Connections are made on one thread.
uint64_t s_connectionCounter = 0;

int64_t now()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// Works for enumerations registered with Q_ENUM; the overloads for the local socket are not
// templates and win for their types. valueToKey() returns null for a value without an enumerator.
template <typename Enum>
QString enumeratorName(Enum value)
{
    const char *key = QMetaEnum::fromType<Enum>().valueToKey(static_cast<int>(value));
    return key ? QString::fromLatin1(key) : QStringLiteral("Unknown");
}

// The local socket's enumerations are not registered with the meta-object system.
QString enumeratorName(QLocalSocket::LocalSocketState value)
{
    switch (value) {
    case QLocalSocket::UnconnectedState: return QStringLiteral("UnconnectedState");
    case QLocalSocket::ConnectingState: return QStringLiteral("ConnectingState");
    case QLocalSocket::ConnectedState: return QStringLiteral("ConnectedState");
    case QLocalSocket::ClosingState: return QStringLiteral("ClosingState");
    }
    return QStringLiteral("Unknown");
}

QString enumeratorName(QLocalSocket::LocalSocketError value)
{
    // There is no default label, so a compiler can warn about an enumerator that is not handled;
    // other values reach the return at the end.
    switch (value) {
    case QLocalSocket::ConnectionRefusedError: return QStringLiteral("ConnectionRefusedError");
    case QLocalSocket::PeerClosedError: return QStringLiteral("PeerClosedError");
    case QLocalSocket::ServerNotFoundError: return QStringLiteral("ServerNotFoundError");
    case QLocalSocket::SocketAccessError: return QStringLiteral("SocketAccessError");
    case QLocalSocket::SocketResourceError: return QStringLiteral("SocketResourceError");
    case QLocalSocket::SocketTimeoutError: return QStringLiteral("SocketTimeoutError");
    case QLocalSocket::DatagramTooLargeError: return QStringLiteral("DatagramTooLargeError");
    case QLocalSocket::ConnectionError: return QStringLiteral("ConnectionError");
    case QLocalSocket::UnsupportedSocketOperationError:
        return QStringLiteral("UnsupportedSocketOperationError");
    case QLocalSocket::UnknownSocketError: return QStringLiteral("UnknownSocketError");
    case QLocalSocket::OperationError: return QStringLiteral("OperationError");
    }
    return QStringLiteral("Unknown");
}

QString className(const std::type_info &type)
{
    int status = 0;
    // __cxa_demangle() returns memory from malloc(), hence std::free as the deleter. For a class
    // Foo it turns "3Foo" into "Foo"; if it fails, the mangled name is used.
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return QString::fromLatin1(status == 0 && name ? name.get() : type.name());
}

} // namespace

// The socket becomes the parent and so owns the connection. The getters find it again through
// parent(), so moving the connection to another parent would cut it off from its socket.
ZrConnection::ZrConnection(QTcpSocket *socket)
    : QObject(socket)
    , m_connectionId(++s_connectionCounter)
    , m_tcp(true)
    , m_readBuffer(BufferCapacity, LittleEndian)
    , m_writeBuffer(BufferCapacity, LittleEndian)
    , m_packetBuffer(BufferCapacity, LittleEndian)
{
    initialize();
}

ZrConnection::ZrConnection(QLocalSocket *socket)
    : QObject(socket)
    , m_connectionId(++s_connectionCounter)
    , m_tcp(false)
    , m_readBuffer(BufferCapacity, LittleEndian)
    , m_writeBuffer(BufferCapacity, LittleEndian)
    , m_packetBuffer(BufferCapacity, LittleEndian)
{
    initialize();
}

ZrConnection::~ZrConnection()
{
    // While the socket itself is being destroyed its dynamic type is no longer QIODevice.
    if (m_autoDeleteSocket) {
        // A direct delete here would have the socket delete its children, this half-destroyed
        // object among them. deleteLater() waits until this destructor is done.
        if (auto *device = dynamic_cast<QIODevice *>(parent()))
            device->deleteLater();
    }
}

void ZrConnection::initialize()
{
    // A queued signal stores copies of its arguments in an event, which needs their types
    // registered. processReceivablePacket hands over its packet this way; registering again for
    // each connection does no harm.
    qRegisterMetaType<ZrReceivablePacketPtr>("ZrReceivablePacketPtr");
    qRegisterMetaType<ZrSendablePacketPtr>("ZrSendablePacketPtr");
    qRegisterMetaType<QAbstractSocket::SocketState>("QAbstractSocket::SocketState");
    qRegisterMetaType<QAbstractSocket::SocketError>("QAbstractSocket::SocketError");
    qRegisterMetaType<QLocalSocket::LocalSocketState>("QLocalSocket::LocalSocketState");
    qRegisterMetaType<QLocalSocket::LocalSocketError>("QLocalSocket::LocalSocketError");

    if (QTcpSocket *tcp = getTcpSocket()) {
        connect(tcp, &QTcpSocket::hostFound, this, &ZrConnection::onNetHostFoundInternal);
        connect(tcp, &QTcpSocket::connected, this, &ZrConnection::onNetConnectInternal);
        connect(tcp, &QTcpSocket::disconnected, this, &ZrConnection::onNetDisconnectInternal);
        // Queued, so that frames are parsed from the event loop and not inside the socket's own
        // call. Several queued calls may pile up; the first one drains the socket and the later
        // ones find nothing to read.
        connect(tcp, &QTcpSocket::readyRead, this, &ZrConnection::onNetReadyReadInternal,
                Qt::QueuedConnection);
        connect(tcp, &QTcpSocket::bytesWritten, this, &ZrConnection::onNetBytesWrittenInternal,
                Qt::QueuedConnection);
        // The TCP and local handlers share one name, so qOverload has to pick the one with the
        // matching argument type.
        connect(tcp, &QTcpSocket::stateChanged, this,
                qOverload<QAbstractSocket::SocketState>(&ZrConnection::onNetStateChangedInternal));
        connect(tcp, &QTcpSocket::errorOccurred, this,
                qOverload<QAbstractSocket::SocketError>(&ZrConnection::onNetErrorInternal));
    } else if (QLocalSocket *local = getLocalSocket()) {
        connect(local, &QLocalSocket::connected, this, &ZrConnection::onNetConnectInternal);
        connect(local, &QLocalSocket::disconnected, this, &ZrConnection::onNetDisconnectInternal);
        connect(local, &QLocalSocket::readyRead, this, &ZrConnection::onNetReadyReadInternal,
                Qt::QueuedConnection);
        connect(local, &QLocalSocket::bytesWritten, this,
                &ZrConnection::onNetBytesWrittenInternal, Qt::QueuedConnection);
        connect(local, &QLocalSocket::stateChanged, this,
                qOverload<QLocalSocket::LocalSocketState>(&ZrConnection::onNetStateChangedInternal));
        connect(local, &QLocalSocket::errorOccurred, this,
                qOverload<QLocalSocket::LocalSocketError>(&ZrConnection::onNetErrorInternal));
    }

    // Queued, so sendPacket() returns before anything is written, and packets added in one go
    // leave in a single pass.
    connect(this, &ZrConnection::newPacketInQueue, this, &ZrConnection::processSendablePackets,
            Qt::QueuedConnection);
    setNoInternalPacketProcess(false);

    // Bytes that reached an already connected socket before this object existed.
    QMetaObject::invokeMethod(this, "onNetReadyReadInternal", Qt::QueuedConnection);
}

bool ZrConnection::isConnected() const
{
    if (const QTcpSocket *tcp = getTcpSocket())
        return tcp->state() == QAbstractSocket::ConnectedState;
    if (const QLocalSocket *local = getLocalSocket())
        return local->state() == QLocalSocket::ConnectedState;
    return false;
}

// Wider than isConnected(): a TCP socket that is still looking up its host or connecting counts as
// writable too.
bool ZrConnection::isWritable() const
{
    if (const QTcpSocket *tcp = getTcpSocket())
        return tcp->state() != QAbstractSocket::UnconnectedState
            && tcp->state() != QAbstractSocket::ClosingState;
    if (const QLocalSocket *local = getLocalSocket())
        return local->state() != QLocalSocket::UnconnectedState
            && local->state() != QLocalSocket::ClosingState;
    return false;
}

bool ZrConnection::isConnecting() const
{
    if (const QTcpSocket *tcp = getTcpSocket())
        return tcp->state() == QAbstractSocket::ConnectingState;
    if (const QLocalSocket *local = getLocalSocket())
        return local->state() == QLocalSocket::ConnectingState;
    return false;
}

// Has to happen before control returns to the event loop after construction: initialize() queues a
// first read, and onNetReadyReadInternal() disconnects when it finds no identifier, even if no
// byte has arrived.
void ZrConnection::setPacketIdentifier(const std::shared_ptr<ZrPacketIdentifier> &identifier)
{
    m_packetIdentifier = identifier;
}

void ZrConnection::setPacketIdentifier(std::shared_ptr<ZrPacketIdentifier> &&identifier)
{
    m_packetIdentifier = std::move(identifier);
}

std::shared_ptr<ZrPacketIdentifier> ZrConnection::getPacketIdentifier() const
{
    return m_packetIdentifier;
}

// May be called without a connection: the packet then stays queued, and onNetConnectInternal()
// announces the queue again. A null packet is dropped when its turn comes.
void ZrConnection::sendPacket(const ZrSendablePacketPtr &packet)
{
    m_sendQueue.push_back(packet);
    emit newPacketInQueue();
}

// With true, received packets are still read and announced through processReceivablePacket, but
// run() is left to whoever is connected to that signal.
void ZrConnection::setNoInternalPacketProcess(bool noInternalProcess)
{
    if (noInternalProcess) {
        if (m_internalProcessing) {
            disconnect(m_internalProcessing);
            m_internalProcessing = {};
        }
    } else if (!m_internalProcessing) {
        // Connected once only: a second connection would run every packet twice.
        m_internalProcessing =
            connect(this, &ZrConnection::processReceivablePacket, this,
                    &ZrConnection::onNetProcessPacketInternal, Qt::QueuedConnection);
    }
}

void ZrConnection::setNetTimeout(unsigned int ms)
{
    // A change from one nonzero limit to another keeps the timer running; checkNetTimeout() reads
    // the new limit at its next tick.
    if (ms == m_netTimeout)
        return;
    m_netTimeout = ms;
    if (ms == 0) {
        if (m_netTimeoutTimer) {
            m_netTimeoutTimer->stop();
            // netTimeout is emitted from within this timer's own signal, and a receiver may set
            // the limit to 0 there. Deleting the timer at once would destroy the sender during its
            // emission.
            m_netTimeoutTimer->deleteLater();
            m_netTimeoutTimer = nullptr;
        }
        return;
    }
    if (!m_netTimeoutTimer) {
        m_netTimeoutTimer = new QTimer(this);
        // The tick is fixed at one second whatever the limit, so a timeout is noticed up to about
        // a second late.
        m_netTimeoutTimer->setInterval(1000);
        connect(m_netTimeoutTimer, &QTimer::timeout, this, &ZrConnection::checkNetTimeout);
        m_netTimeoutTimer->start();
    }
}

int64_t ZrConnection::getTimeSinceLastDataReceived() const
{
    // A stamp of 0 stands for no data so far and gives -1, which callers must tell apart from an
    // age in milliseconds.
    return m_lastDataReceived == 0 ? -1 : now() - m_lastDataReceived;
}

int64_t ZrConnection::getTimeSinceLastDataSend() const
{
    return m_lastDataSent == 0 ? -1 : now() - m_lastDataSent;
}

// The smaller age belongs to the later transfer: 300 ms since receiving and 120 ms since sending
// give 120. The -1 cases are handled first because std::min would prefer -1 to a real age.
int64_t ZrConnection::getTimeSinceLastDataTransfer() const
{
    const int64_t received = getTimeSinceLastDataReceived();
    const int64_t sent = getTimeSinceLastDataSend();
    if (received == -1)
        return sent;
    if (sent == -1)
        return received;
    return std::min(received, sent);
}

// Null when the parent is not a QIODevice, also while the socket is being destroyed and only its
// QObject part is left.
QIODevice *ZrConnection::getSocket()
{
    return dynamic_cast<QIODevice *>(parent());
}

const QIODevice *ZrConnection::getSocket() const
{
    return dynamic_cast<const QIODevice *>(parent());
}

QTcpSocket *ZrConnection::getTcpSocket()
{
    return dynamic_cast<QTcpSocket *>(parent());
}

const QTcpSocket *ZrConnection::getTcpSocket() const
{
    return dynamic_cast<const QTcpSocket *>(parent());
}

QLocalSocket *ZrConnection::getLocalSocket()
{
    return dynamic_cast<QLocalSocket *>(parent());
}

const QLocalSocket *ZrConnection::getLocalSocket() const
{
    return dynamic_cast<const QLocalSocket *>(parent());
}

QString ZrConnection::toString() const
{
    return QStringLiteral("ZrConnection[ConnectionId: %1]").arg(m_connectionId);
}

// True means that an attempt was started, not that it succeeded; netConnect reports success.
// m_sendQueue is left alone, so packets waiting there go out over the new connection.
bool ZrConnection::connectToHost(const QString &aHostName, uint16_t aPort, bool aAutoReconnect)
{
    if (isConnected() || isConnecting())
        return false;
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrConnection::connectToHost",
           QStringLiteral("HostName: %1, Port: %2, Connection: %3"), aHostName, aPort, toString());
    // Kept for onNetDisconnectInternal(), which passes them back in when it reconnects.
    m_hostName = aHostName;
    m_hostPort = aPort;
    m_autoReconnect = aAutoReconnect;
    // Bytes left from an earlier connection would be taken for the start of a new frame.
    m_readBuffer.clear();
    m_writeBuffer.clear();

    if (QTcpSocket *tcp = getTcpSocket()) {
        tcp->connectToHost(aHostName, aPort, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    } else if (QLocalSocket *local = getLocalSocket()) {
        // A local server has no port, so the port becomes part of its name: "game" with port 5000
        // gives "game-5000".
        local->connectToServer(QStringLiteral("%1-%2").arg(aHostName).arg(aPort),
                               QIODevice::ReadWrite);
    }
    return true;
}

void ZrConnection::disconnectFromHost()
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrConnection::disconnectFromHost",
           QStringLiteral("Disconnecting from host, Connection: %1"), toString());
    // Must come before the socket calls: they can emit disconnected at once, and
    // onNetDisconnectInternal() would then reconnect a link that was closed on purpose.
    m_autoReconnect = false;
    if (QTcpSocket *tcp = getTcpSocket())
        tcp->disconnectFromHost();
    else if (QLocalSocket *local = getLocalSocket())
        local->disconnectFromServer();
}

// Runs a nested event loop, so other slots, including those of this connection, can run before it
// returns. A negative time sets no limit. The loop is ended by a connect, by onConnectTimeout(),
// or by an error if automatic reconnecting is off.
bool ZrConnection::waitForConnected(int aMsecs)
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrConnection::waitForConnected",
           QStringLiteral("Waiting until connected"));
    if (isConnected())
        return true;
    // A failed attempt may already have reported its error (a local one does so at once):
    // nothing is under way that could still end the wait.
    const QTcpSocket *tcp = getTcpSocket();
    const QLocalSocket *local = getLocalSocket();
    if ((tcp && tcp->state() == QAbstractSocket::UnconnectedState)
        || (local && local->state() == QLocalSocket::UnconnectedState))
        return false;
    // onConnectTimeout() schedules the timer for deletion. QPointer turns null if that has already
    // happened, and the delete below then does nothing.
    QPointer<QTimer> timer;
    if (aMsecs >= 0) {
        timer = new QTimer(this);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, &ZrConnection::onConnectTimeout);
        timer->start(aMsecs);
    }
    m_waitLoop.exec(QEventLoop::ExcludeUserInputEvents);
    // A timer left running would cut a later wait short.
    delete timer.data();
    return isConnected();
}

// Unlike waitForConnected(), this blocks in the socket's own wait function and does not run
// m_waitLoop, so queued slots of this connection stay pending meanwhile.
bool ZrConnection::waitForDisconnected(int aMsecs)
{
    if (!isConnected())
        return true;
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrConnection::waitForDisconnected",
           QStringLiteral("Waiting until disconnected"));
    if (QTcpSocket *tcp = getTcpSocket())
        return tcp->waitForDisconnected(aMsecs);
    if (QLocalSocket *local = getLocalSocket())
        return local->waitForDisconnected(aMsecs);
    return true;
}

void ZrConnection::onNetHostFoundInternal()
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrConnection::onNetHostFoundInternal",
           QStringLiteral("Host found"));
}

void ZrConnection::onNetConnectInternal()
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrConnection::onNetConnectInternal",
           QStringLiteral("Connected"));
    // exit() only marks the loop to end, so the receivers of netConnect below still run before
    // waitForConnected() returns. It has no effect when nobody is waiting.
    m_waitLoop.exit(0);
    // Packets sent by a directly connected receiver here join the queue behind those that were
    // already waiting.
    emit netConnect();
    if (!m_sendQueue.empty())
        emit newPacketInQueue();
}

void ZrConnection::failReceiving()
{
    // The rest of a broken stream must never be parsed as frames.
    m_readBuffer.clear();
    disconnectFromHost();
}

// Reads until the socket has nothing more and parses every complete frame after each read. With
// frames of size 5 and 4 but only 8 bytes received, the first is handled, the position returns to
// 5, and compact() moves the 3 remaining bytes to the front, where the next read continues at
// position 3. initialize() also invokes this by its name as a string, so a rename must change that
// string too.
void ZrConnection::onNetReadyReadInternal()
{
    for (;;) {
        // The copy keeps the identifier alive while it is in use, even if identify() or read()
        // leads to a call of setPacketIdentifier().
        const std::shared_ptr<ZrPacketIdentifier> identifier = m_packetIdentifier;
        if (!identifier) {
            ZR_LOG(s_logger, ZrLogger::Critical, "ZrConnection::onNetReadyReadInternal",
                   QStringLiteral("No packet identifier set, Connection: %1"), toString());
            disconnectFromHost();
            return;
        }
        // In the filling state the remaining bytes are free room. Without room a read could never
        // make progress.
        if (!m_readBuffer.hasRemaining()) {
            ZR_LOG(s_logger, ZrLogger::Critical, "ZrConnection::onNetReadyReadInternal",
                   QStringLiteral("Read buffer is full, Position: %1, Limit: %2, Connection: %3"),
                   m_readBuffer.getPosition(), m_readBuffer.getLimit(), toString());
            failReceiving();
            return;
        }
        QIODevice *socket = getSocket();
        if (!socket || !socket->isReadable())
            return;
        // 0 means that the socket is drained and -1 is an error; both end the loop and leave the
        // buffer ready for filling.
        if (m_readBuffer.read_data_from(*socket) <= 0)
            return;

        m_lastDataReceived = now();
        m_readBuffer.flip();
        // A single byte cannot hold the size field; it stays in the buffer until the next one
        // arrives.
        while (m_readBuffer.getRemaining() >= 2) {
            const size_t p0 = m_readBuffer.getPosition();
            const size_t l0 = m_readBuffer.getLimit();
            const size_t r0 = m_readBuffer.getRemaining();
            uint16_t size = 0;
            m_readBuffer.get_uint16(&size);
            // The size counts its own two bytes, so 2 means an empty payload. get_uint16() has
            // already moved past the field, and parsing goes on directly behind it.
            if (size <= 2) {
                ZR_LOG(s_logger, ZrLogger::Warning, "ZrConnection::onNetReadyReadInternal",
                       QStringLiteral("Invalid packet size, Size: %1, Connection: %2"), size,
                       toString());
                continue;
            }
            // r0 was taken before the size field was read, so both numbers include those two
            // bytes. The position goes back to the field, so that the whole frame is parsed again
            // once it is complete.
            if (size > r0) {
                m_readBuffer.setPosition(p0);
                break;
            }
            const size_t end = p0 + size;
            // Ends the readable part at this frame: a packet that reads too much gets an exception
            // from the buffer and cannot take bytes of the next frame.
            m_readBuffer.setLimit(end);

            ZrReceivablePacketPtr packet;
            try {
                packet = identifier->identify(m_readBuffer, *this);
            } catch (const std::exception &e) {
                ZR_LOG(s_logger, ZrLogger::Critical, "ZrConnection::onNetReadyReadInternal",
                       QStringLiteral("Exception while identifying packet, Error: %1, Connection: %2"),
                       e.what(), toString());
                failReceiving();
                return;
            } catch (...) {
                ZR_LOG(s_logger, ZrLogger::Critical, "ZrConnection::onNetReadyReadInternal",
                       QStringLiteral("Unknown Exception while identifying packet, Connection: %1"),
                       toString());
                failReceiving();
                return;
            }
            // Without a packet type the payload has no known meaning, so an unknown packet closes
            // the connection and is not skipped.
            if (!packet) {
                ZR_LOG(s_logger, ZrLogger::Critical, "ZrConnection::onNetReadyReadInternal",
                       QStringLiteral("Packet not found, Connection: %1"), toString());
                failReceiving();
                return;
            }
            const QString packetName = className(typeid(*packet));
            ZR_LOG(s_logger, ZrLogger::Debug, "ZrConnection::onNetReadyReadInternal",
                   QStringLiteral("Reading packet, Packet: %1, Connection: %2"), packetName,
                   toString());
            packet->setBuffer(&m_readBuffer);
            packet->setConnection(this);
            try {
                packet->read();
            } catch (const std::exception &e) {
                packet->setBuffer(nullptr);
                ZR_LOG(s_logger, ZrLogger::Critical, "ZrConnection::onNetReadyReadInternal",
                       QStringLiteral("Exception while reading packet, Packet: %1, Error: %2, Connection: %3"),
                       packetName, e.what(), toString());
                failReceiving();
                return;
            } catch (...) {
                packet->setBuffer(nullptr);
                ZR_LOG(s_logger, ZrLogger::Critical, "ZrConnection::onNetReadyReadInternal",
                       QStringLiteral("Unknown Exception while reading packet, Packet: %1, Connection: %2"),
                       packetName, toString());
                failReceiving();
                return;
            }
            // The buffer moves on to the next frame while run() comes later, so the packet must
            // have taken all its data in read(). The connection stays set for run().
            packet->setBuffer(nullptr);
            emit processReceivablePacket(packet);
            // Brings the following frames back into reach. Moving to end also skips payload bytes
            // that the packet left unread, so the next size field is found whatever read()
            // consumed.
            m_readBuffer.setLimit(l0);
            m_readBuffer.setPosition(end);
        }
        // Both branches return to the filling state that the next read needs: compact() keeps an
        // unfinished frame at the front, clear() starts empty.
        if (m_readBuffer.hasRemaining())
            m_readBuffer.compact();
        else
            m_readBuffer.clear();
    }
}

// Bytes have left the socket, so this is the moment to offer it what m_writeBuffer still holds and
// to refill from the queue.
void ZrConnection::onNetBytesWrittenInternal(qlonglong aBytes)
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrConnection::onNetBytesWrittenInternal",
           QStringLiteral("Bytes written: %1"), aBytes);
    processSendablePackets();
}

void ZrConnection::onNetDisconnectInternal()
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrConnection::onNetDisconnectInternal",
           QStringLiteral("Disconnected"));
    // Frames that arrived just before the close are still read; the start of a frame that
    // the peer never finished is reported and dropped.
    if (m_packetIdentifier) {
        // Only done with an identifier, since onNetReadyReadInternal() would otherwise just
        // disconnect once more.
        if (QIODevice *socket = getSocket(); socket && socket->bytesAvailable() > 0)
            onNetReadyReadInternal();
    }
    // In the filling state the limit equals the capacity and the position counts the waiting
    // bytes, so a position above 0 means an unfinished frame.
    if (m_readBuffer.getPosition() > 0 && m_readBuffer.getLimit() == m_readBuffer.getCapacity()) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrConnection::onNetDisconnectInternal",
               QStringLiteral("Incomplete packet dropped, Size: %1, Connection: %2"),
               m_readBuffer.getPosition(), toString());
    }
    m_readBuffer.clear();
    // Comes before the reconnect, so a directly connected receiver can still call
    // disconnectFromHost() and thereby prevent it.
    emit netDisconnect();
    if (m_autoReconnect)
        connectToHost(m_hostName, m_hostPort, true);
}

void ZrConnection::onNetStateChangedInternal(QLocalSocket::LocalSocketState state)
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrConnection::onNetStateChangedInternal",
           QStringLiteral("State changed: %1 %2"), int(state), enumeratorName(state));
}

void ZrConnection::onNetErrorInternal(QLocalSocket::LocalSocketError error)
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrConnection::onNetErrorInternal",
           QStringLiteral("Connection error: %1 %2"), int(error), enumeratorName(error));
    // Without this a local wait with no time limit would never end.
    if (!m_autoReconnect)
        m_waitLoop.exit(0);
}

void ZrConnection::onNetStateChangedInternal(QAbstractSocket::SocketState state)
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrConnection::onNetStateChangedInternal",
           QStringLiteral("State changed: %1 %2"), int(state), enumeratorName(state));
}

void ZrConnection::onNetErrorInternal(QAbstractSocket::SocketError error)
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrConnection::onNetErrorInternal",
           QStringLiteral("Connection error: %1 %2"), int(error), enumeratorName(error));
    // With automatic reconnecting on, an error does not end waitForConnected(); only a connect or
    // its timer does.
    if (!m_autoReconnect)
        m_waitLoop.exit(0);
}

// Runs a packet after its frame has been parsed. An exception is only logged and the connection
// stays open, because the frame was read completely and the stream is still in step. It must not
// leave the slot, as Qt's event loop does not support exceptions passing through it.
void ZrConnection::onNetProcessPacketInternal(ZrReceivablePacketPtr aPacket)
{
    if (!aPacket)
        return;
    try {
        aPacket->run();
    } catch (const std::exception &e) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrConnection::onNetProcessPacketInternal",
               QStringLiteral("Exception while running packet, Packet: %1, Error: %2, Connection: %3"),
               className(typeid(*aPacket)), e.what(), toString());
    } catch (...) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrConnection::onNetProcessPacketInternal",
               QStringLiteral("Unknown Exception while running packet, Packet: %1, Connection: %2"),
               className(typeid(*aPacket)), toString());
    }
}

// Moves packets from the queue to m_writeBuffer while there is room, then offers that buffer to
// the socket once. What the socket does not take waits for bytesWritten, which starts the next
// pass.
void ZrConnection::processSendablePackets()
{
    // Packets wait in the queue while there is no connection to take them, and a
    // connection that is closing sends nothing more.
    if (!isWritable())
        return;
    bool writeFailed = false;
    while (!m_sendQueue.empty()) {
        const ZrSendablePacketPtr packet = m_sendQueue.front();
        if (!packet) {
            m_sendQueue.pop_front();
            continue;
        }
        const size_t room = m_writeBuffer.getRemaining();
        // An empty write buffer ignores the estimate, or a packet with a very high one would wait
        // forever. With 65000 bytes waiting the room is 536, so an estimate of 600 ends the loop
        // and the write below makes room first.
        if (room < m_writeBuffer.getCapacity() && room < size_t(packet->getEstimatedSize()) + 2)
            break;
        const QString packetName = className(typeid(*packet));
        ZR_LOG(s_logger, ZrLogger::Debug, "ZrConnection::processSendablePackets",
               QStringLiteral("Writing packet, Packet: %1, Connection: %2"), packetName, toString());

        // Each packet is built apart from m_writeBuffer, so one that fails halfway leaves no
        // partial frame among the bytes to be sent.
        m_packetBuffer.clear();
        // Reserves the size field, whose value is known only after write(). A payload of 10 bytes
        // gives a frame of 12, and 12 is stored here later.
        m_packetBuffer.put_uint16(0);
        packet->setBuffer(&m_packetBuffer);
        packet->setConnection(this);
        try {
            packet->write();
        } catch (const std::exception &e) {
            ZR_LOG(s_logger, ZrLogger::Warning, "ZrConnection::processSendablePackets",
                   QStringLiteral("Exception while writing packet, Error: %1, Connection: %2"),
                   e.what(), toString());
            writeFailed = true;
        } catch (...) {
            ZR_LOG(s_logger, ZrLogger::Warning, "ZrConnection::processSendablePackets",
                   QStringLiteral("Unknown Exception while writing packet, Connection: %1"),
                   toString());
            writeFailed = true;
        }
        // Also reached after an exception, so the packet never keeps a pointer to the shared
        // buffer.
        packet->setBuffer(nullptr);
        packet->setConnection(nullptr);
        if (writeFailed) {
            // Retrying would fail the same way and block the queue; what the peer expects
            // next is unknown, so the connection is closed after the frames before it.
            m_sendQueue.pop_front();
            break;
        }

        m_packetBuffer.flip();
        const size_t frameSize = m_packetBuffer.getRemaining();
        // A frame of 65536 bytes has a size that its uint16 field cannot hold.
        if (frameSize <= 2 || frameSize > MaxFrameSize) {
            ZR_LOG(s_logger, ZrLogger::Warning, "ZrConnection::processSendablePackets",
                   QStringLiteral("Invalid packet size, Size: %1, Connection: %2"), frameSize,
                   toString());
            m_sendQueue.pop_front();
            continue;
        }
        // The estimate can be too low. The packet then stays at the front and is written again in
        // a later pass, so write() may run more than once for the same packet.
        if (m_writeBuffer.getRemaining() < frameSize)
            break;
        // The indexed form leaves the position at 0, where flip() put it, so put() below copies
        // the whole frame including its size.
        m_packetBuffer.put_uint16(static_cast<uint16_t>(frameSize), 0);
        m_writeBuffer.put(&m_packetBuffer);
        m_sendQueue.pop_front();
    }

    // Switches from filling to reading; each path below ends with clear() or compact() to switch
    // back, as the next pass appends again.
    m_writeBuffer.flip();
    if (!m_writeBuffer.hasRemaining()) {
        m_writeBuffer.clear();
    } else if (QIODevice *socket = getSocket()) {
        const qint64 written = m_writeBuffer.write_data_to(*socket);
        if (written < 0) {
            ZR_LOG(s_logger, ZrLogger::Warning, "ZrConnection::processSendablePackets",
                   QStringLiteral("Couldn`t write data, Written: %1, Connection: %2"), written,
                   toString());
            // The unsent bytes are dropped, but packets still in m_sendQueue are kept for a later
            // connection.
            m_writeBuffer.clear();
            disconnectFromHost();
            return;
        }
        if (written > 0)
            m_lastDataSent = now();
        // Also after 0 bytes: the rest moves to the front and new frames go behind it.
        m_writeBuffer.compact();
    } else {
        // Without a socket nothing is lost: the bytes stay at the front.
        m_writeBuffer.compact();
    }
    // Done last, so that the frames before the failed packet have been handed to the socket; Qt
    // sends pending data before it closes a TCP connection.
    if (writeFailed)
        disconnectFromHost();
}

// Only reports the silence and does not disconnect. With a limit of 5000, an age of 5400 emits
// netTimeout, and it is emitted again at every tick until data arrives. Before the first received
// byte there is no age and no timeout.
void ZrConnection::checkNetTimeout()
{
    if (m_netTimeout == 0)
        return;
    const int64_t delta = getTimeSinceLastDataReceived();
    if (delta == -1)
        return;
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrConnection::checkNetTimeout",
           QStringLiteral("Check timeout, Connection: %1, Delta: %2"), toString(), delta);
    if (delta > int64_t(m_netTimeout))
        emit netTimeout();
}

void ZrConnection::onConnectTimeout()
{
    // sender() is the single-shot timer of waitForConnected(); it is valid only because the slot
    // is called through the signal.
    if (QObject *timer = sender())
        timer->deleteLater();
    m_waitLoop.exit(0);
}
