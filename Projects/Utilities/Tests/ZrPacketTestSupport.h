/*
 * Lets tests run their own functions inside real packets and connections. A scripted sendable
 * calls its function when the connection asks it to write; for incoming data the scripted
 * identifier calls the test's factory, which usually returns a scripted receivable whose functions
 * run on read() and run(). The pair factories supply connected sockets for the two ends, and
 * MessageCapture records what is logged meanwhile. Waiting is done by processing events on the
 * calling thread, so ensureApplication() has to run before any pair is made.
 */
#pragma once

// Packets, an identifier and socket pairs on real local and TCP sockets for the packet and
// connection tests.

#include "ZrByteBuffer.h"
#include "ZrConnection.h"
#include "ZrPacketIdentifier.h"
#include "ZrReceivablePacket.h"
#include "ZrSendablePacket.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMutex>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <functional>
#include <memory>
#include <ostream>

// Readable failure output for QString and QStringList comparisons.
static inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// gtest finds this by argument-dependent lookup, so it has to stay in the global namespace where
// Qt's types live.
static inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '[' << list.join(QStringLiteral("; ")).toStdString() << ']';
}

namespace ZrPacketTest {

// The event loop the connection runs on; made once per process, as an application would.
inline void ensureApplication()
{
    // QCoreApplication keeps a reference to argc and the argv pointer, so these must live as long
    // as it does. The application is not deleted and lasts until the process ends.
    static int argc = 1;
    static char name[] = "ZrUtilitiesTests";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

// Processes events between checks, so sockets and connections make progress while a test waits.
// The condition is called repeatedly and may gather data as it goes; the result is false if it
// still doesn't hold after ms milliseconds.
inline bool waitFor(const std::function<bool()> &condition, int ms = 10000)
{
    return QTest::qWaitFor(condition, ms);
}

// Opens the protected field readers and writers to the test's scripts.
class ScriptedSendable : public ZrSendablePacket
{
public:
    // The function is stored in the packet and runs only in write(), so whatever it captures by
    // reference must live until then.
    explicit ScriptedSendable(std::function<void(ScriptedSendable &)> body)
        : m_body(std::move(body))
    {
    }
    void write() override { m_body(*this); }

    using ZrSendablePacket::writeDouble;
    using ZrSendablePacket::writeFloat;
    using ZrSendablePacket::writeInt16;
    using ZrSendablePacket::writeInt32;
    using ZrSendablePacket::writeInt64;
    using ZrSendablePacket::writeInt8;
    using ZrSendablePacket::writeQByteArray;
    using ZrSendablePacket::writeStringsUtf16;
    using ZrSendablePacket::writeStringsUtf8;
    using ZrSendablePacket::writeStringUtf16;
    using ZrSendablePacket::writeStringUtf8;
    using ZrSendablePacket::writeUint16;
    using ZrSendablePacket::writeUint32;
    using ZrSendablePacket::writeUint64;
    using ZrSendablePacket::writeUint8;
    using ZrSendablePacket::write_bool;
    using ZrSendablePacket::write_data;
    using ZrSendablePacket::write_double;
    using ZrSendablePacket::write_float;
    using ZrSendablePacket::write_int16;
    using ZrSendablePacket::write_int32;
    using ZrSendablePacket::write_int64;
    using ZrSendablePacket::write_int8;
    using ZrSendablePacket::write_string_utf16;
    using ZrSendablePacket::write_string_utf8;
    using ZrSendablePacket::write_strings_utf16;
    using ZrSendablePacket::write_strings_utf8;
    using ZrSendablePacket::write_uint16;
    using ZrSendablePacket::write_uint32;
    using ZrSendablePacket::write_uint64;
    using ZrSendablePacket::write_uint8;

private:
    std::function<void(ScriptedSendable &)> m_body;
};

// Both functions are set after construction, normally by the identifier's factory, and either may
// be left empty.
class ScriptedReceivable : public ZrReceivablePacket
{
public:
    std::function<void(ScriptedReceivable &)> reader;
    std::function<void(ScriptedReceivable &)> runner;

    void read() override
    {
        // Calling an empty std::function would throw, so a packet without a reader leaves its body
        // unread.
        if (reader)
            reader(*this);
    }
    void run() override
    {
        if (runner)
            runner(*this);
    }

    using ZrReceivablePacket::getConnection;
    using ZrReceivablePacket::readDouble;
    using ZrReceivablePacket::readFloat;
    using ZrReceivablePacket::readInt16;
    using ZrReceivablePacket::readInt32;
    using ZrReceivablePacket::readInt64;
    using ZrReceivablePacket::readInt8;
    using ZrReceivablePacket::readQByteArray;
    using ZrReceivablePacket::readQStringsUtf16;
    using ZrReceivablePacket::readQStringsUtf8;
    using ZrReceivablePacket::readQStringUtf16;
    using ZrReceivablePacket::readQStringUtf8;
    using ZrReceivablePacket::readUint16;
    using ZrReceivablePacket::readUint32;
    using ZrReceivablePacket::readUint64;
    using ZrReceivablePacket::readUint8;
    using ZrReceivablePacket::read_bool;
    using ZrReceivablePacket::read_data;
    using ZrReceivablePacket::read_double;
    using ZrReceivablePacket::read_float;
    using ZrReceivablePacket::read_int16;
    using ZrReceivablePacket::read_int32;
    using ZrReceivablePacket::read_int64;
    using ZrReceivablePacket::read_int8;
    using ZrReceivablePacket::read_string_utf16;
    using ZrReceivablePacket::read_string_utf8;
    using ZrReceivablePacket::read_strings_utf16;
    using ZrReceivablePacket::read_strings_utf8;
    using ZrReceivablePacket::read_uint16;
    using ZrReceivablePacket::read_uint32;
    using ZrReceivablePacket::read_uint64;
    using ZrReceivablePacket::read_uint8;
};

// Makes every frame a ScriptedReceivable set up by the test's function.
class ScriptedIdentifier : public ZrPacketIdentifier
{
public:
    using Factory = std::function<ZrReceivablePacketPtr(ZrByteBuffer &, ZrConnection &)>;
    explicit ScriptedIdentifier(Factory factory)
        : m_factory(std::move(factory))
    {
    }
    // The factory gets the connection's own buffer by reference, so what it reads there is
    // consumed before the packet's read().
    ZrReceivablePacketPtr identify(ZrByteBuffer &buffer, ZrConnection &connection) override
    {
        return m_factory(buffer, connection);
    }

private:
    Factory m_factory;
};

// Two connected sockets of one kind; first is the client side, second the accepted one.
template <typename Socket>
struct SocketPair
{
    // A QPointer becomes null when its socket is deleted elsewhere, so a test can delete through
    // it or see that the socket is gone.
    QPointer<Socket> client;
    QPointer<Socket> accepted;
};

// Local server names have the form the connection makes of a host and a port.
inline QString localHostName()
{
    // The process id keeps test processes that run at the same time from taking each other's
    // server names.
    return QStringLiteral("zr-packet-test-%1").arg(QCoreApplication::applicationPid());
}

inline quint16 nextLocalPort()
{
    // Numbers start at 1 and are shared by all factories of the process, so two live factories
    // don't listen under one name.
    static quint16 port = 0;
    return ++port;
}

// Sockets are parentless: a test deletes them (or lets its connection's auto delete).
class LocalPairFactory
{
public:
    using Socket = QLocalSocket;

    // The first call starts the server, and later calls make more pairs on the same name and port.
    // Check the pointers where it matters: if no connection arrives in time, accepted stays null,
    // and a client that fails to connect is returned all the same.
    SocketPair<QLocalSocket> make()
    {
        if (!m_server.isListening()) {
            // Has to come before listen(), as the option applies when the server's socket is
            // created.
            m_server.setSocketOptions(QLocalServer::UserAccessOption);
            m_port = nextLocalPort();
            const QString name = QStringLiteral("%1-%2").arg(localHostName()).arg(m_port);
            QLocalServer::removeServer(name); // a stale file of an earlier process
            m_server.listen(name);
        }
        SocketPair<QLocalSocket> pair;
        pair.client = new QLocalSocket;
        pair.client->connectToServer(m_server.serverName());
        if (waitFor([&] { return m_server.hasPendingConnections(); })) {
            pair.accepted = m_server.nextPendingConnection();
            // A pending connection is a child of the server and would be deleted with it; without
            // a parent it can outlive the factory.
            pair.accepted->setParent(nullptr);
        }
        waitFor([&] { return pair.client->state() == QLocalSocket::ConnectedState; });
        return pair;
    }

    QString host() const { return localHostName(); }
    // Zero until make() has run. Host and port joined by a hyphen give the server's name.
    quint16 port() const { return m_port; }
    QLocalServer &server() { return m_server; }

private:
    QLocalServer m_server;
    quint16 m_port = 0;
};

class TcpPairFactory
{
public:
    using Socket = QTcpSocket;

    SocketPair<QTcpSocket> make()
    {
        // Port 0 lets the system pick a free one, which serverPort() then reports to the client
        // and to port().
        if (!m_server.isListening())
            m_server.listen(QHostAddress::LocalHost, 0);
        SocketPair<QTcpSocket> pair;
        pair.client = new QTcpSocket;
        pair.client->connectToHost(QHostAddress::LocalHost, m_server.serverPort());
        if (waitFor([&] { return m_server.hasPendingConnections(); })) {
            pair.accepted = m_server.nextPendingConnection();
            // Taken from the server for the same reason as in the local factory.
            pair.accepted->setParent(nullptr);
        }
        waitFor([&] { return pair.client->state() == QAbstractSocket::ConnectedState; });
        return pair;
    }

    // The address form of QHostAddress::LocalHost, on which make() listens.
    QString host() const { return QStringLiteral("127.0.0.1"); }
    quint16 port() const { return m_server.serverPort(); }
    QTcpServer &server() { return m_server; }

private:
    QTcpServer m_server;
};

// Collects the messages that reach Qt's message handler (the logger mirrors into it).
class MessageCapture
{
public:
    // s_current is set before the handler is installed, so the first message already finds its
    // capture. Keep one capture alive at a time: they share this pointer, and the destructor sets
    // it to null.
    MessageCapture()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&MessageCapture::handler);
    }
    ~MessageCapture()
    {
        // The old handler goes back first, so that new messages no longer come here when the
        // pointer is cleared.
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    MessageCapture(const MessageCapture &) = delete;
    MessageCapture &operator=(const MessageCapture &) = delete;

    int count(const QString &part) const
    {
        // Counts messages that contain the part anywhere, with case respected. Messages can come
        // from other threads, hence the lock.
        QMutexLocker lock(&m_mutex);
        return m_messages.filter(part).size();
    }
    QStringList messages() const
    {
        QMutexLocker lock(&m_mutex);
        return m_messages;
    }

private:
    // Qt takes a plain function pointer, so this is static and finds its object through s_current.
    // Messages are stored and not passed to the previous handler, so they don't appear in the test
    // output meanwhile.
    static void handler(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        if (MessageCapture *capture = s_current) {
            QMutexLocker lock(&capture->m_mutex);
            capture->m_messages << message;
        }
    }

    static inline MessageCapture *s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    // Mutable so that the const getters can lock it.
    mutable QMutex m_mutex;
    QStringList m_messages;
};

} // namespace ZrPacketTest
