/*
 * Checks that web requests follow the system's proxy settings while sockets and servers bypass
 * them. HttpProxyEnvironment sets up those settings through environment variables, so it has to
 * exist before a query is made. Two tests ask the factory directly; the last one installs it for
 * the whole application and watches real connections on the local machine.
 */
#include "ZrNetworkProxyFactory.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdlib>

namespace {

// Points http_proxy at the given port for the life of the object.
class HttpProxyEnvironment
{
public:
    // Clears all four variables first, since an inherited no_proxy could exempt the hosts used in
    // the tests. The values are copied before unsetenv(), after which the pointer from getenv()
    // may no longer be valid.
    explicit HttpProxyEnvironment(quint16 port)
    {
        for (const char *name : {"http_proxy", "HTTP_PROXY", "no_proxy", "NO_PROXY"}) {
            if (const char *value = std::getenv(name))
                m_saved.append(qMakePair(QByteArray(name), QByteArray(value)));
            unsetenv(name);
        }
        setenv("http_proxy", QByteArray("http://127.0.0.1:" + QByteArray::number(port)).constData(),
               1);
    }
    ~HttpProxyEnvironment()
    {
        // Removed first, so that http_proxy ends up unset if it wasn't set before.
        unsetenv("http_proxy");
        for (const auto &entry : m_saved)
            setenv(entry.first.constData(), entry.second.constData(), 1);
    }

private:
    QList<QPair<QByteArray, QByteArray>> m_saved;
};

} // namespace

TEST(ZrNetworkProxyFactory, SocketsAndServersNeverUseAProxy)
{
    HttpProxyEnvironment proxy(3128);
    ZrNetworkProxyFactory factory;
    const QNetworkProxyQuery queries[] = {
        QNetworkProxyQuery("example.org", 80, QString(), QNetworkProxyQuery::TcpSocket),
        QNetworkProxyQuery("example.org", 53, QString(), QNetworkProxyQuery::UdpSocket),
        QNetworkProxyQuery(quint16(8080), QString(), QNetworkProxyQuery::TcpServer),
        QNetworkProxyQuery("example.org", 80, QString(), QNetworkProxyQuery::SctpSocket),
    };
    for (const QNetworkProxyQuery &query : queries) {
        const QList<QNetworkProxy> proxies = factory.queryProxy(query);
        // Stops the test here on an empty list, because first() below needs an entry.
        ASSERT_EQ(proxies.size(), 1) << query.queryType();
        EXPECT_EQ(proxies.first().type(), QNetworkProxy::NoProxy);
        EXPECT_TRUE(proxies.first().hostName().isEmpty());
        EXPECT_EQ(proxies.first().port(), 0);
        EXPECT_TRUE(proxies.first().user().isEmpty());
        EXPECT_TRUE(proxies.first().password().isEmpty());
    }
}

TEST(ZrNetworkProxyFactory, UrlRequestsFollowTheSystemSettings)
{
    HttpProxyEnvironment proxy(3128);
    ZrNetworkProxyFactory factory;
    const QNetworkProxyQuery query(QUrl("http://example.org/updates"));
    EXPECT_EQ(factory.queryProxy(query), QNetworkProxyFactory::systemProxyForQuery(query));
    // value(0) gives a default proxy for an empty list, so the checks below would fail instead of
    // reading past the end.
    const QNetworkProxy first = factory.queryProxy(query).value(0);
    EXPECT_EQ(first.type(), QNetworkProxy::HttpProxy);
    EXPECT_EQ(first.hostName(), "127.0.0.1");
    EXPECT_EQ(first.port(), 3128);
}

// Installed application-wide: a web request reaches the proxy named by http_proxy, while a
// plain socket connects straight to its peer although that proxy is configured.
TEST(ZrNetworkProxyFactory, InstalledFactoryRoutesRequestsThroughHttpProxyOnly)
{
    int argc = 1;
    char name[] = "test";
    char *argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);

    QTcpServer proxyServer;
    proxyServer.setProxy(QNetworkProxy::NoProxy);
    // No port is given, so the system picks a free one. Listening has to come before the
    // environment is set up, which needs that port.
    ASSERT_TRUE(proxyServer.listen(QHostAddress::LocalHost));
    QByteArray requestSeen;
    QObject::connect(&proxyServer, &QTcpServer::newConnection, [&] {
        QTcpSocket *socket = proxyServer.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, [&requestSeen, socket] {
            requestSeen += socket->readAll();
            // A request may arrive in several pieces. The answer waits for the blank line that
            // ends the headers.
            if (requestSeen.contains("\r\n\r\n")) {
                socket->write(
                    "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
                socket->disconnectFromHost();
            }
        });
    });
    HttpProxyEnvironment proxy(proxyServer.serverPort());
    // Qt takes ownership of the factory and deletes it when another one, or null, is set.
    QNetworkProxyFactory::setApplicationProxyFactory(new ZrNetworkProxyFactory);

    QNetworkAccessManager manager;
    // Names under .invalid never resolve, so this request can only succeed if the proxy takes it
    // without a lookup here.
    std::unique_ptr<QNetworkReply> reply(
        manager.get(QNetworkRequest(QUrl("http://updates.invalid/check"))));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    EXPECT_TRUE(finished.wait(10000));
    EXPECT_EQ(reply->error(), QNetworkReply::NoError) << reply->errorString().toStdString();
    EXPECT_EQ(reply->readAll(), "ok");
    // A full URL in the request line is the form used towards a proxy; a server contacted directly
    // would get just the path.
    EXPECT_TRUE(requestSeen.startsWith("GET http://updates.invalid/check HTTP/1.1"))
        << requestSeen.constData();

    QTcpServer peer;
    ASSERT_TRUE(peer.listen(QHostAddress::LocalHost));
    // QTcpServer makes each accepted socket its child, so a further connection to the proxy would
    // raise this count.
    const int connectionsToProxy = proxyServer.children().size();
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, peer.serverPort());
    EXPECT_TRUE(socket.waitForConnected(5000));
    EXPECT_TRUE(peer.waitForNewConnection(5000));
    EXPECT_EQ(proxyServer.children().size(), connectionsToProxy);

    // Removes the factory from the application so that later tests don't run with it.
    QNetworkProxyFactory::setApplicationProxyFactory(nullptr);
}
