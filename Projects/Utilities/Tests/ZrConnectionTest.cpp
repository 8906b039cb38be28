/*
 * Runs ZrConnection over real local and TCP sockets and checks framing, packet processing,
 * connecting, reconnecting, timeouts and socket ownership. In most framing tests one end of a
 * socket pair carries the connection while the other is a raw socket sending hand-made bytes; the
 * exchange test puts a connection on both ends. Scripted identifiers and packets note what was
 * read and run, and the tests inspect these notes after waiting for events. The application object
 * has to exist before the sockets are made, hence the calls to ensureApplication.
 */
#include "ZrPacketTestSupport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>

#include <stdexcept>
#include <vector>

using namespace ZrPacketTest;

namespace {

// Puts the size in front as two bytes, low byte first, and counts those two bytes in it: a body of
// 5 bytes starts with 07 00. The largest size is 65535, so a body may have at most 65533 bytes;
// one more and the size field would wrap to 0.
QByteArray frame(const QByteArray &body)
{
    const int size = body.size() + 2;
    QByteArray bytes;
    bytes += char(size & 0xff);
    bytes += char((size >> 8) & 0xff);
    return bytes + body;
}

// Byte i is the low byte of seed * 7 + i, so seed 1 gives 07 08 09. Seeds below 256 start with
// different bytes, which exposes mixed-up frames.
QByteArray pattern(uint32_t seed, size_t size)
{
    QByteArray bytes(static_cast<int>(size), '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[static_cast<int>(i)] = char((seed * 7 + i) & 0xff);
    return bytes;
}

// What a connection delivered: each frame's bytes as its packet read them, and the runs.
struct Recorder
{
    QStringList read;
    QStringList ran;
    int identified = 0;
};

// Makes an identifier whose packets log themselves into the recorder, which is held by reference
// and must outlive their use. The length is fixed at identification, from what remains in the
// buffer. Reader and runner share the body through a shared_ptr, so the run can report what the
// read stored. A small readAtMost leaves part of the frame unread.
std::shared_ptr<ZrPacketIdentifier> recordingIdentifier(Recorder &recorder,
                                                         size_t readAtMost = SIZE_MAX)
{
    return std::make_shared<ScriptedIdentifier>(
        [&recorder, readAtMost](ZrByteBuffer &buffer, ZrConnection &) -> ZrReceivablePacketPtr {
            ++recorder.identified;
            const size_t n = std::min(buffer.getRemaining(), readAtMost);
            auto body = std::make_shared<QByteArray>();
            auto packet = std::make_shared<ScriptedReceivable>();
            packet->reader = [&recorder, n, body](ScriptedReceivable &p) {
                body->resize(static_cast<int>(n));
                p.read_data(body->data(), static_cast<unsigned>(n), static_cast<unsigned>(n));
                recorder.read << QString::fromLatin1(*body);
            };
            packet->runner = [&recorder, body](ScriptedReceivable &) {
                recorder.ran << QString::fromLatin1(*body);
            };
            return packet;
        });
}

// An empty body writes nothing at all, so the resulting packet consists of its size field alone.
ZrSendablePacketPtr bytesPacket(const QByteArray &body)
{
    return std::make_shared<ScriptedSendable>([body](ScriptedSendable &p) {
        if (!body.isEmpty())
            p.write_data(body.constData(), static_cast<unsigned>(body.size()));
    });
}

// One name for both socket kinds lets the typed tests close either; the flush pushes out written
// bytes before the disconnect.
void closeGracefully(QLocalSocket *socket)
{
    socket->flush();
    socket->disconnectFromServer();
}

void closeGracefully(QTcpSocket *socket)
{
    socket->flush();
    socket->disconnectFromHost();
}

// Returns null when no connection arrives in time, so callers must check. Qt makes an accepted
// socket a child of its server; clearing the parent hands it to the caller, who has to delete it.
template <typename Server>
auto *acceptNext(Server &server)
{
    waitFor([&] { return server.hasPendingConnections(); });
    auto *socket = server.nextPendingConnection();
    if (socket)
        socket->setParent(nullptr);
    return socket;
}

template <typename Factory>
class ZrConnectionOverSocket : public ::testing::Test
{
protected:
    // A failed fatal assertion here keeps the test body from running with null sockets.
    void SetUp() override
    {
        ensureApplication();
        pair = factory.make();
        ASSERT_TRUE(pair.client && pair.accepted);
    }
    void TearDown() override
    {
        delete pair.accepted.data();
        delete pair.client.data();
    }

    Factory factory;
    SocketPair<typename Factory::Socket> pair;
};

using SocketKinds = ::testing::Types<LocalPairFactory, TcpPairFactory>;
TYPED_TEST_SUITE(ZrConnectionOverSocket, SocketKinds);

// A local socket pair with a connection on the client end and the raw socket on the other.
struct LocalPeer
{
    // Declared before the pair, which is made through it, and therefore destroyed after it.
    LocalPairFactory factory;
    SocketPair<QLocalSocket> pair;
    ZrConnection *connection = nullptr;

    LocalPeer()
    {
        ensureApplication();
        pair = factory.make();
        connection = new ZrConnection(pair.client);
    }
    ~LocalPeer()
    {
        delete pair.accepted.data();
        delete pair.client.data();
    }
    // The flush hands the bytes to the system now instead of at the next event loop run.
    void send(const QByteArray &bytes)
    {
        pair.accepted->write(bytes);
        pair.accepted->flush();
    }
};

} // namespace

// Both ends send 200 frames at once. A body is a 4-byte sequence number followed by the pattern
// for that number, so the receiver can rebuild the expected data alone. Sequence 0 has 4 bytes and
// no pattern, sequence 38 has 42 bytes, sequence 39 has 65533.
TYPED_TEST(ZrConnectionOverSocket, ExchangesManySmallAndMaximalFramesBothWays)
{
    constexpr uint32_t count = 200;
    // Every tenth body is the largest a frame can carry.
    auto bodySize = [](uint32_t seq) -> size_t { return seq % 10 == 9 ? 65533 : 4 + seq % 40; };

    struct Side
    {
        std::vector<uint32_t> seqs;
        int corrupt = 0;
    } atClient, atServer;
    auto identifier = [&](Side &side) {
        return std::make_shared<ScriptedIdentifier>(
            [&side](ZrByteBuffer &buffer, ZrConnection &) -> ZrReceivablePacketPtr {
                const size_t n = buffer.getRemaining();
                auto packet = std::make_shared<ScriptedReceivable>();
                packet->reader = [&side, n](ScriptedReceivable &p) {
                    const uint32_t seq = p.readUint32();
                    QByteArray data(static_cast<int>(n - 4), '\0');
                    p.read_data(data.data(), n - 4, n - 4);
                    if (data != pattern(seq, n - 4))
                        ++side.corrupt;
                    side.seqs.push_back(seq);
                };
                return packet;
            });
    };
    auto *client = new ZrConnection(this->pair.client.data());
    auto *server = new ZrConnection(this->pair.accepted.data());
    client->setPacketIdentifier(identifier(atClient));
    server->setPacketIdentifier(identifier(atServer));

    // Both ends are filled before the test waits, so large transfers cross in both directions.
    // Capturing by copy keeps each packet independent of the loop.
    for (uint32_t seq = 0; seq < count; ++seq) {
        for (ZrConnection *connection : {client, server}) {
            connection->sendPacket(std::make_shared<ScriptedSendable>([=](ScriptedSendable &p) {
                p.write_uint32(seq);
                const QByteArray data = pattern(seq, bodySize(seq) - 4);
                p.write_data(data.constData(), static_cast<unsigned>(data.size()));
            }));
        }
    }
    ASSERT_TRUE(waitFor(
        [&] { return atClient.seqs.size() == count && atServer.seqs.size() == count; }, 60000))
        << atClient.seqs.size() << " " << atServer.seqs.size();
    for (const Side *side : {&atClient, &atServer}) {
        EXPECT_EQ(side->corrupt, 0);
        // Comparing each number with its index proves the order and rules out gaps and duplicates.
        for (uint32_t seq = 0; seq < count; ++seq)
            ASSERT_EQ(side->seqs[seq], seq);
    }
    EXPECT_TRUE(client->isConnected());
    EXPECT_GE(client->getTimeSinceLastDataReceived(), 0);
    EXPECT_GE(server->getTimeSinceLastDataSend(), 0);
}

// The peer sends one whole frame and the first 5 bytes of another, 2 of size and 3 of body, then
// closes. The whole frame must still be processed, the rest dropped with a message.
TYPED_TEST(ZrConnectionOverSocket, PeerClosingMidFrameIsReportedAndTheNextConnectionStartsClean)
{
    Recorder recorder;
    auto *connection = new ZrConnection(this->pair.client.data());
    connection->setPacketIdentifier(recordingIdentifier(recorder));
    QSignalSpy disconnected(connection, &ZrConnection::netDisconnect);
    MessageCapture messages;

    this->pair.accepted->write(frame("complete") + frame(QByteArray(100, 'x')).left(5));
    closeGracefully(this->pair.accepted.data());
    ASSERT_TRUE(waitFor([&] { return disconnected.count() == 1; }));
    EXPECT_FALSE(connection->isConnected());
    EXPECT_TRUE(connection->waitForDisconnected(1000));
    // Waited for separately, since the disconnect may be seen before the packet has run.
    ASSERT_TRUE(waitFor([&] { return recorder.ran.size() == 1; }));
    EXPECT_EQ(recorder.read, QStringList{"complete"});
    EXPECT_EQ(messages.count(QStringLiteral("Incomplete packet dropped, Size: 5")), 1)
        << messages.messages().join('\n').toStdString();

    // The three bytes of the dropped frame must not be taken for the start of the next one.
    ASSERT_TRUE(connection->connectToHost(this->factory.host(), this->factory.port()));
    ASSERT_TRUE(connection->waitForConnected(5000));
    auto *next = acceptNext(this->factory.server());
    ASSERT_NE(next, nullptr);
    next->write(frame("next"));
    ASSERT_TRUE(waitFor([&] { return recorder.read.size() == 2; }));
    EXPECT_EQ(recorder.read[1], "next");
    delete next;
}

// Each case sends raw chunks and lists the bodies expected back. The split frame is 07 00 followed
// by "split", cut into 07, then 00 with "sp", then "lit", so even the size field arrives in
// pieces. Sizes below 3 have no body: they are skipped with one warning each and never reach the
// identifier.
TEST(ZrConnection, CutsTheReceivedStreamIntoFrames)
{
    const QByteArray split = frame("split");
    const struct Case
    {
        const char *name;
        std::vector<QByteArray> chunks;
        size_t readAtMost;
        QStringList read;
        int invalidSizeWarnings;
    } cases[] = {
        {"two frames in one read", {frame("one") + frame("two")}, SIZE_MAX, {"one", "two"}, 0},
        {"one frame over three reads", {split.left(1), split.mid(1, 3), split.mid(4)}, SIZE_MAX, {"split"}, 0},
        {"size 2 is skipped", {QByteArray::fromHex("0200") + frame("after")}, SIZE_MAX, {"after"}, 1},
        {"sizes 0 and 1 are skipped", {QByteArray::fromHex("00000100") + frame("z")}, SIZE_MAX, {"z"}, 2},
        {"an incomplete frame waits", {frame(QByteArray(100, 'w')).left(50)}, SIZE_MAX, {}, 0},
        {"unread bytes are skipped", {frame("abc") + frame("def")}, 1, {"a", "d"}, 0},
        {"a maximal frame", {frame(QByteArray(65533, 'm'))}, 2, {"mm"}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LocalPeer peer;
        Recorder recorder;
        peer.connection->setPacketIdentifier(recordingIdentifier(recorder, c.readAtMost));
        MessageCapture messages;
        for (const QByteArray &chunk : c.chunks) {
            peer.send(chunk);
            // Lets the connection handle each chunk before the next one is sent, otherwise they
            // could arrive as one read.
            QTest::qWait(30);
        }
        // Returns at once when no frame is expected; the pause after it gives surplus frames time
        // to show up before the comparisons.
        waitFor([&] { return recorder.ran.size() == c.read.size(); }, 3000);
        QTest::qWait(30);
        EXPECT_EQ(recorder.read, c.read);
        EXPECT_EQ(recorder.ran, c.read); // run in the order read
        EXPECT_EQ(recorder.identified, c.read.size());
        EXPECT_EQ(messages.count(QStringLiteral("Invalid packet size")), c.invalidSizeWarnings);
        EXPECT_TRUE(peer.connection->isConnected());
    }
}

// A connection that cannot turn data into packets closes itself and logs one message with the
// cause. The first case sends nothing: a missing identifier alone is enough to end the connection.
TEST(ZrConnection, UnusableFramesDisconnect)
{
    const struct Case
    {
        const char *name;
        std::shared_ptr<ZrPacketIdentifier> identifier;
        QByteArray data;
        // Ends before the connection id, because the id changes from one connection to the next.
        QString message;
    } cases[] = {
        {"no identifier, no data", nullptr, QByteArray(), "No packet identifier set, Connection: ZrConnection[ConnectionId: "},
        {"unknown frame",
         std::make_shared<ScriptedIdentifier>([](ZrByteBuffer &, ZrConnection &) { return nullptr; }),
         frame("?"), "Packet not found, Connection: ZrConnection[ConnectionId: "},
        {"identifier throws",
         std::make_shared<ScriptedIdentifier>([](ZrByteBuffer &, ZrConnection &) -> ZrReceivablePacketPtr {
             throw std::runtime_error("bad type");
         }),
         frame("?"), "Exception while identifying packet, Error: bad type, Connection: "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MessageCapture messages;
        LocalPeer peer;
        peer.connection->setPacketIdentifier(c.identifier);
        if (!c.data.isEmpty())
            peer.send(c.data);
        EXPECT_TRUE(waitFor([&] { return !peer.connection->isConnected(); }));
        EXPECT_EQ(messages.count(c.message), 1) << messages.messages().join('\n').toStdString();
    }
}

// Packets with an invalid size are skipped and sending goes on: an empty one has size 2, and 65534
// body bytes make 65536. A packet that throws while writing ends the connection; its partial data
// and the packet queued behind it must not reach the peer.
TEST(ZrConnection, UnsendablePacketsAreDroppedAndAThrowingOneClosesTheConnection)
{
    LocalPeer peer;
    Recorder recorder;
    peer.connection->setPacketIdentifier(recordingIdentifier(recorder));
    MessageCapture messages;

    peer.connection->sendPacket(bytesPacket("first"));
    peer.connection->sendPacket(bytesPacket(QByteArray()));       // writes nothing
    peer.connection->sendPacket(bytesPacket(QByteArray(65534, 'o'))); // frame of 65536 bytes
    peer.connection->sendPacket(bytesPacket("second"));
    peer.connection->sendPacket(std::make_shared<ScriptedSendable>([](ScriptedSendable &p) {
        p.write_data("half", 4);
        throw std::runtime_error("encoder broke");
    }));
    peer.connection->sendPacket(bytesPacket("never"));

    QByteArray received;
    ASSERT_TRUE(waitFor([&] {
        received += peer.pair.accepted->readAll();
        return peer.pair.accepted->state() == QLocalSocket::UnconnectedState;
    }));
    // Collects bytes that arrived between the last read and the state check in the wait above.
    received += peer.pair.accepted->readAll();
    EXPECT_EQ(received, frame("first") + frame("second"));
    EXPECT_EQ(messages.count(QStringLiteral("Invalid packet size, Size: 2,")), 1);
    EXPECT_EQ(messages.count(QStringLiteral("Invalid packet size, Size: 65536,")), 1);
    EXPECT_EQ(messages.count(QStringLiteral("Exception while writing packet, Error: encoder broke")), 1);
}

// The signal is emitted for both packets whatever the switch says; the switch decides whether the
// connection also runs them. Switching on repeatedly must not double the work: two packets would
// then run four times.
TEST(ZrConnection, InternalProcessingRunsEachPacketOnce)
{
    const struct Case
    {
        const char *name;
        std::vector<bool> switches; // setNoInternalPacketProcess calls
        int runs;
    } cases[] = {
        {"default", {}, 2},
        {"switched off", {true}, 0},
        {"switched on twice", {false, false}, 2},
        {"off, then on twice", {true, false, false}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LocalPeer peer;
        Recorder recorder;
        peer.connection->setPacketIdentifier(recordingIdentifier(recorder));
        QSignalSpy signalled(peer.connection, &ZrConnection::processReceivablePacket);
        for (bool noInternal : c.switches)
            peer.connection->setNoInternalPacketProcess(noInternal);
        peer.send(frame("p1") + frame("p2"));
        ASSERT_TRUE(waitFor([&] { return signalled.count() == 2; }));
        QTest::qWait(50);
        EXPECT_EQ(recorder.ran.size(), c.runs);
    }
}

// The local server name joins host and port with a hyphen, so host "a" and port 1 would give
// "a-1". A refused second connect must leave the stored host and port unchanged.
TEST(ZrConnection, ConnectingLocallyUsesHostHyphenPortAndRefusesASecondConnect)
{
    LocalPeer peer; // only for its server
    auto *socket = new QLocalSocket;
    auto *connection = new ZrConnection(socket);
    connection->setPacketIdentifier(std::make_shared<ScriptedIdentifier>(
        [](ZrByteBuffer &, ZrConnection &) { return nullptr; }));
    EXPECT_TRUE(connection->connectToHost(peer.factory.host(), peer.factory.port()));
    EXPECT_TRUE(connection->waitForConnected());
    EXPECT_EQ(socket->serverName(),
              QStringLiteral("%1-%2").arg(peer.factory.host()).arg(peer.factory.port()));

    EXPECT_FALSE(connection->connectToHost(QStringLiteral("other"), 1, true));
    EXPECT_EQ(connection->getHostName(), peer.factory.host());
    EXPECT_EQ(connection->getHostPort(), peer.factory.port());
    EXPECT_TRUE(connection->isLocalSocket());
    EXPECT_EQ(connection->getTcpSocket(), nullptr);
    EXPECT_EQ(connection->getLocalSocket(), socket);
    delete socket;
}

// connectToHost returns true although both attempts fail later; the failure shows in
// waitForConnected. It must end on the error, well before the 3000 ms limit or without any limit.
TEST(ZrConnection, WaitForConnectedEndsWhenConnectingFails)
{
    ensureApplication();
    quint16 closedPort = 0;
    {
        // Port 0 lets the system pick a free port; leaving the scope closes the server, so
        // connecting there is refused.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        closedPort = probe.serverPort();
    }
    struct Case
    {
        const char *name;
        QObject *socket;
        ZrConnection *connection;
        QString host;
        quint16 port;
        int wait;
    };
    auto *tcp = new QTcpSocket;
    auto *local = new QLocalSocket;
    const Case cases[] = {
        {"refused TCP", tcp, new ZrConnection(tcp), QStringLiteral("127.0.0.1"), closedPort, 3000},
        // Without a limit such a wait never ended before local errors ended it.
        {"missing local server", local, new ZrConnection(local), QStringLiteral("zr-no-such-server"), 1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.connection->setPacketIdentifier(std::make_shared<ScriptedIdentifier>(
            [](ZrByteBuffer &, ZrConnection &) { return nullptr; }));
        QElapsedTimer timer;
        timer.start();
        EXPECT_TRUE(c.connection->connectToHost(c.host, c.port));
        EXPECT_FALSE(c.connection->waitForConnected(c.wait));
        EXPECT_LT(timer.elapsed(), 2000);
        delete c.socket;
    }
}

// The first pair just starts the server and is thrown away. Deleting the accepted socket then
// drops the connection from the peer's side, and a second pending connection proves the reconnect.
// After disconnectFromHost, 200 ms must pass without another attempt.
TEST(ZrConnection, AutoReconnectFollowsADisconnectUntilTheApplicationDisconnects)
{
    ensureApplication();
    TcpPairFactory factory;
    {
        SocketPair<QTcpSocket> pair = factory.make(); // starts the server
        delete pair.client.data();
        delete pair.accepted.data();
    }
    auto *socket = new QTcpSocket;
    auto *connection = new ZrConnection(socket);
    connection->setPacketIdentifier(std::make_shared<ScriptedIdentifier>(
        [](ZrByteBuffer &, ZrConnection &) { return nullptr; }));
    QSignalSpy disconnected(connection, &ZrConnection::netDisconnect);
    ASSERT_TRUE(connection->connectToHost(factory.host(), factory.port(), true));
    ASSERT_TRUE(connection->waitForConnected());

    QTcpSocket *first = acceptNext(factory.server());
    ASSERT_NE(first, nullptr);
    delete first;
    QTcpSocket *second = acceptNext(factory.server());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(disconnected.count(), 1);
    ASSERT_TRUE(connection->waitForConnected());

    connection->disconnectFromHost();
    ASSERT_TRUE(waitFor([&] { return !connection->isConnected(); }));
    QTest::qWait(200);
    EXPECT_FALSE(factory.server().hasPendingConnections());
    delete second;
    delete socket;
}

// The QPointer turns null when its socket is destroyed, so it shows directly whether deleting the
// connection took the socket along.
TEST(ZrConnection, DeletingTheConnectionDeletesTheSocketOnlyWhenAsked)
{
    ensureApplication();
    for (const bool autoDelete : {true, false}) {
        SCOPED_TRACE(autoDelete);
        QPointer<QLocalSocket> socket = new QLocalSocket;
        auto *connection = new ZrConnection(socket.data());
        EXPECT_TRUE(connection->getAutoDeleteSocket());
        connection->setAutoDeleteSocket(autoDelete);
        delete connection;
        // No event loop runs here, so a deletion requested with deleteLater would stay pending
        // without this call.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(socket.isNull(), autoDelete);
        delete socket.data();
    }
}

// Times are -1 until data has moved. With a limit of 100 ms, waiting 1200 ms after a send raises
// no timeout, because the count starts with the first data received.
TEST(ZrConnection, NetTimeoutCountsOnlyReceivedData)
{
    LocalPeer peer;
    Recorder recorder;
    peer.connection->setPacketIdentifier(recordingIdentifier(recorder));
    QSignalSpy timeouts(peer.connection, &ZrConnection::netTimeout);
    EXPECT_EQ(peer.connection->getTimeSinceLastDataReceived(), -1);
    EXPECT_EQ(peer.connection->getTimeSinceLastDataTransfer(), -1);

    peer.connection->setNetTimeout(100);
    peer.connection->sendPacket(bytesPacket("out"));
    ASSERT_TRUE(waitFor([&] { return peer.connection->getTimeSinceLastDataSend() >= 0; }));
    EXPECT_GE(peer.connection->getTimeSinceLastDataTransfer(), 0);
    QTest::qWait(1200);
    EXPECT_EQ(timeouts.count(), 0); // sending does not count, nothing received yet

    peer.send(frame("in"));
    ASSERT_TRUE(waitFor([&] { return recorder.read.size() == 1; }));
    EXPECT_TRUE(waitFor([&] { return timeouts.count() >= 1; }, 3000));

    peer.connection->setNetTimeout(0);
    // Several timeouts may have fired by now; after setting 0 the number must simply stop growing.
    const int seen = timeouts.count();
    QTest::qWait(1200);
    EXPECT_EQ(timeouts.count(), seen);
}

// The ids differ by exactly one because no other connection is made in between. A connection that
// was never opened already counts as disconnected.
TEST(ZrConnection, IdsCountUpAndNameTheConnection)
{
    ensureApplication();
    auto *first = new QLocalSocket;
    auto *second = new QTcpSocket;
    auto *a = new ZrConnection(first);
    auto *b = new ZrConnection(second);
    EXPECT_EQ(b->getConnectionId(), a->getConnectionId() + 1);
    EXPECT_EQ(b->toString(), QStringLiteral("ZrConnection[ConnectionId: %1]").arg(b->getConnectionId()));
    EXPECT_TRUE(b->isTcpSocket());
    EXPECT_EQ(b->getSocket(), second);
    EXPECT_FALSE(b->isConnected());
    EXPECT_FALSE(b->isConnecting());
    EXPECT_TRUE(b->waitForDisconnected());
    delete first;
    delete second;
}
