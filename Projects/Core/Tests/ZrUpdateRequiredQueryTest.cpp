/*
 * Runs the update query against a small HTTP server on the loopback interface and checks the
 * request path, the state and the signal that follow. A test points the static server address at
 * its own server, starts a query and then waits in an event loop. Server and query share that one
 * thread, so nothing is answered until the loop runs. The fixture supplies the QCoreApplication
 * this needs and clears the address afterwards.
 */
#include "ZrUpdateRequiredQuery.h"
#include "ZrVersion.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

// Answers every request with one status and remembers the request paths.
class HttpServer : public QTcpServer
{
public:
    explicit HttpServer(int status)
        : m_status(status)
    {
        // No port is given, so the system picks a free one, and address() reads it back through
        // serverPort().
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // A request can arrive in pieces, so they are collected per socket until the
                    // blank line that ends the headers.
                    m_buffer[socket] += socket->readAll();
                    if (!m_buffer[socket].contains("\r\n\r\n"))
                        return;
                    // The request line "GET /check/7/4/9 HTTP/1.1" split at spaces has the path at
                    // index 1.
                    paths << QString::fromLatin1(m_buffer[socket].split(' ').value(1));
                    const QByteArray reason = m_status == 200 ? "OK" : "Not Found";
                    socket->write("HTTP/1.1 " + QByteArray::number(m_status) + " " + reason +
                                  "\r\nContent-Length: 2\r\nConnection: close\r\n\r\nxx");
                    // Pending bytes are still written before the connection closes, and the
                    // disconnected signal then disposes of the socket.
                    socket->disconnectFromHost();
                });
            }
        });
    }

    QString address() const { return QStringLiteral("http://127.0.0.1:%1/check").arg(serverPort()); }

    QStringList paths;

private:
    int m_status;
    QHash<QTcpSocket *, QByteArray> m_buffer;
};

class ZrUpdateRequiredQueryTest : public ::testing::Test
{
protected:
    // The address is static and would otherwise carry over into the next test, pointing at a
    // server that is gone.
    void TearDown() override { ZrUpdateRequiredQuery::setServerAddressForTesting(QString()); }

    // Runs the event loop until the query signals or ten seconds pass.
    static void waitForAnswer(ZrUpdateRequiredQuery *query)
    {
        // The connections are made before the loop starts, so call this right after starting the
        // query, with no event processing in between. A signal sent earlier would be missed and
        // the wait would last the full ten seconds. A timeout is not reported here; the caller's
        // checks on state and signals reveal it.
        QEventLoop loop;
        QObject::connect(query, &ZrUpdateRequiredQuery::versionOutdated, &loop, &QEventLoop::quit);
        QObject::connect(query, &ZrUpdateRequiredQuery::versionUpToDate, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
    }

    // QCoreApplication keeps references to these values, so they are declared before it and
    // therefore outlive it.
    int m_argc = 1;
    char m_name[5] = "test";
    char *m_argv[2] = {m_name, nullptr};
    QCoreApplication m_application{m_argc, m_argv};
};

} // namespace

TEST_F(ZrUpdateRequiredQueryTest, RequestAddressNamesTheVersionAndTheToolkit)
{
    ZrUpdateRequiredQuery::setServerAddressForTesting(QStringLiteral("https://example.test/api"));
    // The third part of the version is left out: 7, 4, 0, 9 becomes 7/4/9. Application type 17
    // adds a further segment, type 1 does not.
    EXPECT_EQ(ZrUpdateRequiredQuery::requestAddress(ZrVersion(7, 4, 0, 9), 1), QStringLiteral("https://example.test/api/7/4/9"));
    EXPECT_EQ(ZrUpdateRequiredQuery::requestAddress(ZrVersion(7, 4, 0, 9), 17),
              QStringLiteral("https://example.test/api/7/4/9/FacturX"));
    ZrUpdateRequiredQuery::setServerAddressForTesting(QString());
    EXPECT_TRUE(ZrUpdateRequiredQuery::requestAddress(ZrVersion(7, 4, 0, 9), 1).startsWith(QLatin1String("https://")));
}

TEST_F(ZrUpdateRequiredQueryTest, ServerStatusDecidesTheSignal)
{
    struct Case
    {
        int status;
        int applicationType;
        int expectedState;
        const char *expectedPath;
    } cases[] = {
        {200, 1, ZrUpdateRequiredQuery::UpToDate, "/check/7/4/9"},
        {404, 1, ZrUpdateRequiredQuery::Outdated, "/check/7/4/9"},
        {500, 17, ZrUpdateRequiredQuery::Outdated, "/check/7/4/9/FacturX"},
    };
    for (const Case &c : cases) {
        HttpServer server(c.status);
        ASSERT_TRUE(server.isListening());
        ZrUpdateRequiredQuery::setServerAddressForTesting(server.address());

        ZrUpdateRequiredQuery query;
        EXPECT_EQ(query.state(), ZrUpdateRequiredQuery::NotStarted);
        QSignalSpy outdated(&query, &ZrUpdateRequiredQuery::versionOutdated);
        QSignalSpy upToDate(&query, &ZrUpdateRequiredQuery::versionUpToDate);
        query.start(ZrVersion(7, 4, 0, 9), c.applicationType, false);
        // The answer cannot have been handled yet, because the event loop has not run since
        // start().
        EXPECT_EQ(query.state(), ZrUpdateRequiredQuery::Sent);
        waitForAnswer(&query);

        EXPECT_EQ(query.state(), c.expectedState) << c.status;
        EXPECT_EQ(outdated.count(), c.expectedState == ZrUpdateRequiredQuery::Outdated ? 1 : 0);
        EXPECT_EQ(upToDate.count(), c.expectedState == ZrUpdateRequiredQuery::Outdated ? 0 : 1);
        // Comparing the whole list also proves that exactly one request was sent.
        EXPECT_EQ(server.paths, QStringList(QString::fromLatin1(c.expectedPath)));
    }
}

TEST_F(ZrUpdateRequiredQueryTest, UnreachableServerCountsAsUpToDate)
{
    // A port that was free a moment ago is taken from a server that closes at the end of the
    // block, so connecting to it should be refused at once.
    quint16 port = 0;
    {
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
        port = closed.serverPort();
    }
    ZrUpdateRequiredQuery::setServerAddressForTesting(QStringLiteral("http://127.0.0.1:%1").arg(port));

    ZrUpdateRequiredQuery query;
    QSignalSpy upToDate(&query, &ZrUpdateRequiredQuery::versionUpToDate);
    query.start(ZrVersion(7, 4, 0, 9), 1, false);
    waitForAnswer(&query);
    // The signal is the same as for a current version; only the state tells that no answer came.
    EXPECT_EQ(query.state(), ZrUpdateRequiredQuery::NoAnswer);
    EXPECT_EQ(upToDate.count(), 1);
}

TEST_F(ZrUpdateRequiredQueryTest, FactoryQueryDeletesItselfAfterItsSignal)
{
    HttpServer server(404);
    ZrUpdateRequiredQuery::setServerAddressForTesting(server.address());

    // QPointer turns null when the object is deleted, which makes the self-deletion visible
    // without touching freed memory.
    QPointer<ZrUpdateRequiredQuery> query = ZrUpdateRequiredQuery::create(ZrVersion::APPLICATION(), 1);
    ASSERT_TRUE(query);
    EXPECT_EQ(query->state(), ZrUpdateRequiredQuery::Sent);
    bool outdated = false;
    // Reads the state while the signal is being delivered, so the query must still be alive and
    // already in its final state at that point.
    QObject::connect(query.data(), &ZrUpdateRequiredQuery::versionOutdated, [&] { outdated = query->state() == 3; });
    waitForAnswer(query.data());
    EXPECT_TRUE(outdated);
    // Deferred deletions are not handled by a plain sendPostedEvents() call, so the event type is
    // named to carry them out now that the loop has ended.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(query.isNull());
}
