// The pool of threaded connections against the fixture's server: attachments as the server's
// monitoring tables count them (the fixture's user is SYSDBA, who sees every attachment).

#include "ZrNeoSqlDatabaseConnection.h"
#include "ZrNeoSqlDatabaseConnectionPool.h"
#include "ZrSqlDatabase.h"
#include "ZrNeoSqlTestDatabase.h"
#include "ZrSqlException.h"
#include "ZrSqlThreadedFixture.h"

#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>

namespace {

class ZrSqlDatabasePool : public ZrSqlThreadedFixture
{
protected:
    void TearDown() override
    {
        ZrSqlDatabase::ShutdownPooledConnections();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    ZrDatabaseConnectionSettings settings(const QString &hostAndPort, const QString &database,
                                          const QString &user, const QString &characterSet) const
    {
        return ZrDatabaseConnectionSettings(hostAndPort, database, user, m_server.password, characterSet, QString(),
                                            QString(), QString());
    }

    ZrDatabaseConnectionSettings settings() const
    {
        return settings(m_server.hostAndPort(), m_path, m_server.user, QStringLiteral("UTF8"));
    }

    // User attachments of the test database other than the monitor's own.
    int attachments()
    {
        if (!m_monitor)
            m_monitor = attach();
        return ZrNeoSqlCountUserAttachments(m_monitor);
    }

    // Runs pending deleteLater calls, then counts until the count settles at expected.
    int attachmentsSettlingAt(int expected)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        int count = attachments();
        for (int i = 0; i < 40 && count != expected; ++i) {
            QThread::msleep(50);
            count = attachments();
        }
        return count;
    }

    IBPP::Database m_monitor;
};

// A TCP listener on the loopback that completes the handshake but never answers: an attach to
// it blocks until the listener goes away.
class SilentServer
{
public:
    SilentServer()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr *>(&address), length) != 0
            || ::listen(m_socket, 8) != 0 || ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
    }
    ~SilentServer() { stop(); }

    quint16 port() const { return m_port; }

    // Accepts one waiting connection within the time; false when none came.
    bool acceptOne(int milliseconds)
    {
        pollfd poller {m_socket, POLLIN, 0};
        if (::poll(&poller, 1, milliseconds) != 1)
            return false;
        const int peer = ::accept(m_socket, nullptr, nullptr);
        if (peer < 0)
            return false;
        m_peers.push_back(peer);
        return true;
    }

    // Closes every connection: the waiting attaches fail.
    void stop()
    {
        for (int peer : m_peers)
            ::close(peer);
        m_peers.clear();
        if (m_socket >= 0)
            ::close(m_socket);
        m_socket = -1;
    }

private:
    int m_socket = -1;
    quint16 m_port = 0;
    std::vector<int> m_peers;
};

TEST_F(ZrSqlDatabasePool, EqualSettingsShareOneConnectionAndAttachOnce)
{
    const std::shared_ptr<ZrSqlDatabase> first = ZrSqlDatabase::GetPooledConnection(settings());
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isOpen());

    const QString upperHost = m_server.hostAndPort().toUpper();
    const QString otherUser =
        m_server.user == m_server.user.toLower() ? m_server.user.toUpper() : m_server.user.toLower();
    struct Case
    {
        const char *name;
        ZrDatabaseConnectionSettings settings;
        bool shared;
    } cases[] = {
        {"same settings", settings(), true},
        {"character set in lower case", settings(m_server.hostAndPort(), m_path, m_server.user, "utf8"), true},
        {"host in upper case", settings(upperHost, m_path, m_server.user, "UTF8"), true},
        {"database path in upper case", settings(m_server.hostAndPort(), m_path.toUpper(), m_server.user, "UTF8"),
         true},
        // User names compare exactly: the server takes the other spelling, the pool does not.
        {"user in other letter case", settings(m_server.hostAndPort(), m_path, otherUser, "UTF8"), false},
    };
    for (const Case &c : cases) {
        const std::shared_ptr<ZrSqlDatabase> again = ZrSqlDatabase::GetPooledConnection(c.settings);
        EXPECT_EQ(again == first, c.shared) << c.name;
    }
    EXPECT_EQ(attachments(), 2);
}

TEST_F(ZrSqlDatabasePool, AddRefusesNullAndSettingsAlreadyPooled)
{
    std::shared_ptr<ZrSqlDatabase> added(connection(false).release());
    std::shared_ptr<ZrSqlDatabase> other(connection(false).release());

    EXPECT_FALSE(ZrSqlDatabase::AddPooledConnection(nullptr, settings()));
    EXPECT_TRUE(ZrSqlDatabase::AddPooledConnection(added, settings()));
    EXPECT_FALSE(ZrSqlDatabase::AddPooledConnection(other, settings()));
    EXPECT_EQ(ZrSqlDatabase::GetPooledConnection(settings()), added);
    EXPECT_EQ(attachments(), 0); // the pool opens nothing it was given
}

TEST_F(ZrSqlDatabasePool, ShutdownOfOneConnectionDropsOnlyThePoolsReference)
{
    const std::shared_ptr<ZrSqlDatabase> pooled = ZrSqlDatabase::GetPooledConnection(settings());
    std::shared_ptr<ZrSqlDatabase> stranger(connection(false).release());

    EXPECT_FALSE(ZrSqlDatabase::ShutdownPooledConnection(nullptr));
    EXPECT_FALSE(ZrSqlDatabase::ShutdownPooledConnection(stranger));
    EXPECT_EQ(ZrSqlDatabase::GetPooledConnection(settings()), pooled);

    EXPECT_TRUE(ZrSqlDatabase::ShutdownPooledConnection(pooled));
    EXPECT_FALSE(ZrSqlDatabase::ShutdownPooledConnection(pooled));
    EXPECT_TRUE(pooled->isOpen()); // still held here

    const std::shared_ptr<ZrSqlDatabase> fresh = ZrSqlDatabase::GetPooledConnection(settings());
    EXPECT_NE(fresh, pooled);
    EXPECT_EQ(attachments(), 2);
}

TEST_F(ZrSqlDatabasePool, ShutdownClosesEveryAttachmentOfBothPoolsOnceUsersLetGo)
{
    // An idle attachment in the synchronous API's pool.
    const ZrNeoSqlDatabaseConnectionSettings neoSettings(m_server.hostAndPort(), m_path, m_server.user,
                                                          m_server.password);
    {
        ZrNeoSqlDatabaseConnection neo(neoSettings);
        ASSERT_TRUE(neo.connectWaiting(true));
        ASSERT_TRUE(neo.disconnectWaiting());
    }
    ASSERT_EQ(ZrNeoSqlDatabaseConnectionPool::IdleConnectionCount(neoSettings), 1);

    std::shared_ptr<ZrSqlDatabase> held = ZrSqlDatabase::GetPooledConnection(settings());
    ZrSqlDatabase::GetPooledConnection(settings(m_server.hostAndPort(), m_path, m_server.user, "NONE"));
    EXPECT_EQ(attachments(), 3);

    ZrSqlDatabase::ShutdownPooledConnections();
    EXPECT_EQ(ZrNeoSqlDatabaseConnectionPool::IdleConnectionCount(neoSettings), 0);
    EXPECT_EQ(attachmentsSettlingAt(1), 1);

    // The user's connection works until the user drops it.
    run(QStringLiteral("create sequence pool_gen"));
    EXPECT_EQ(held->genId(QStringLiteral("pool_gen"), 0), 0);
    EXPECT_TRUE(ZrSqlDatabase::GetPooledConnection(settings()) != held); // the pool starts afresh
    ZrSqlDatabase::ShutdownPooledConnections();
    held.reset();
    EXPECT_EQ(attachmentsSettlingAt(0), 0);

    ZrSqlDatabase::ShutdownPooledConnections(); // harmless on an empty pool
}

TEST_F(ZrSqlDatabasePool, FailedAttachThrowsAndAddsNoEntry)
{
    const ZrDatabaseConnectionSettings missing =
        settings(m_server.hostAndPort(), m_folder.filePath(QStringLiteral("missing.fdb")), m_server.user, "UTF8");
    EXPECT_THROW(ZrSqlDatabase::GetPooledConnection(missing), ZrSqlException);
    std::shared_ptr<ZrSqlDatabase> added(connection(false).release());
    EXPECT_TRUE(ZrSqlDatabase::AddPooledConnection(added, missing));
}

TEST_F(ZrSqlDatabasePool, SlowAttachHoldsUpOnlyCallersForTheSameSettings)
{
    SilentServer silent;
    ASSERT_NE(silent.port(), 0);
    const ZrDatabaseConnectionSettings slow =
        settings(QStringLiteral("127.0.0.1/%1").arg(silent.port()), m_path, m_server.user, "UTF8");

    std::atomic<int> failures {0};
    auto checkout = [&] {
        try {
            ZrSqlDatabase::GetPooledConnection(slow);
        } catch (const ZrSqlException &) {
            ++failures;
        }
    };
    std::unique_ptr<QThread> first(QThread::create(checkout));
    first->start();
    EXPECT_TRUE(silent.acceptOne(20000)); // the attach now waits for an answer

    // A second caller for the same settings joins that attach instead of making its own.
    std::unique_ptr<QThread> second(QThread::create(checkout));
    second->start();
    EXPECT_FALSE(silent.acceptOne(500));

    // Other settings are served meanwhile (on a thread of its own, so that a pool that blocked
    // here shows as a failure rather than a hang).
    std::atomic<bool> served {false};
    std::unique_ptr<QThread> other(QThread::create([&] {
        try {
            const std::shared_ptr<ZrSqlDatabase> connection = ZrSqlDatabase::GetPooledConnection(settings());
            served = connection->isOpen() && ZrSqlDatabase::ShutdownPooledConnection(connection);
        } catch (const ZrSqlException &) {
        }
    }));
    other->start();
    EXPECT_TRUE(other->wait(10000));
    EXPECT_TRUE(served.load());
    EXPECT_FALSE(first->isFinished());

    silent.stop();
    EXPECT_TRUE(first->wait(30000));
    EXPECT_TRUE(second->wait(30000));
    EXPECT_TRUE(other->wait(30000));
    EXPECT_EQ(failures.load(), 2);
}

} // namespace
