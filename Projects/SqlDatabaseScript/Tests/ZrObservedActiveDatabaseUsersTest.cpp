// The observer of other attachments, polling a database of the fixture's server as SYSDBA.

#include "ZrObservedActiveDatabaseUsers.h"
#include "ZrScriptTestSupport.h"
#include "ZrSqlDatabase.h"
#include "ZrSqlException.h"

#include <QSignalSpy>

#include <memory>

#include <gtest/gtest.h>

namespace {

class ObservedActiveDatabaseUsers : public ZrScriptTest::ApplicationTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_database.isValid()) << m_database.error().toStdString();
        ASSERT_EQ(m_database.server().user.toUpper(), QStringLiteral("SYSDBA"));
    }

    // Waits for the next report of the timer (one interval is 2000 ms).
    static QList<int> reportsAfterWaiting(QSignalSpy &spy, int milliseconds = 10000)
    {
        spy.wait(milliseconds);
        QList<int> amounts;
        for (const QList<QVariant> &arguments : spy)
            amounts << arguments.at(0).toInt();
        spy.clear();
        return amounts;
    }

    ZrScriptTest::ServerDatabase m_database;
};

TEST_F(ObservedActiveDatabaseUsers, ReportsEachChangeOfOtherAttachments)
{
    ZrObservedActiveDatabaseUsers observer(m_database.settings());
    QSignalSpy spy(&observer, &ZrObservedActiveDatabaseUsers::amountUsersChanged);

    // The first poll reports at once, with nobody else attached.
    observer.start();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.takeFirst().at(0).toInt(), 0);

    auto other = std::make_unique<ZrSqlDatabase>(m_database.settings(), false);
    other->openWaiting();
    // Already started: no poll now, the timer brings the change.
    observer.start();
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(reportsAfterWaiting(spy), QList<int>{1});
    // An unchanged number is not reported again.
    EXPECT_EQ(reportsAfterWaiting(spy, 2500), QList<int>{});

    other->closeWaiting();
    other.reset();
    EXPECT_EQ(reportsAfterWaiting(spy), QList<int>{0});

    // Stopped, nothing is polled.
    observer.stop();
    observer.stop();
    other = std::make_unique<ZrSqlDatabase>(m_database.settings(), false);
    other->openWaiting();
    EXPECT_EQ(reportsAfterWaiting(spy, 2500), QList<int>{});
    // The last number survives the stop; the change shows at the next start.
    observer.start();
    EXPECT_EQ(reportsAfterWaiting(spy, 0), QList<int>{1});
    observer.stop();
    other->closeWaiting();
}

TEST_F(ObservedActiveDatabaseUsers, FailingFirstPollReachesTheCallerOfStart)
{
    ZrDatabaseConnectionSettings settings(m_database.server().hostAndPort(),
                                          m_database.settings().database() + QStringLiteral(".missing"),
                                          m_database.server().user, m_database.server().password,
                                          QStringLiteral("UTF8"), QString(), QString(), QString());
    ZrObservedActiveDatabaseUsers observer(settings);
    QSignalSpy spy(&observer, &ZrObservedActiveDatabaseUsers::amountUsersChanged);
    EXPECT_THROW(observer.start(), ZrSqlException);
    // The timer was not started, so a second start polls (and fails) again.
    EXPECT_THROW(observer.start(), ZrSqlException);
    EXPECT_EQ(spy.count(), 0);
}

} // namespace
