#include "ZrBaseTestSupport.h"

#include "ZrRecentDataManager.h"
#include "ZrSqlConnections.h"

#include <QSignalSpy>

namespace {

class ZrRecentDataManagerTest : public ZrBaseTest::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        connectData();
    }

    QList<int> groups(const QSignalSpy &spy) const
    {
        QList<int> list;
        for (const QList<QVariant> &arguments : spy)
            list << arguments.at(0).toInt();
        return list;
    }
};

TEST_F(ZrRecentDataManagerTest, EventsHandedOutOneAtATime)
{
    ZrRecentDataManager manager(*GetDatabaseData());
    // Without a session nothing is subscribed.
    EXPECT_FALSE(manager.registerEvent(ZrRecentDataGroup::Protocol));
    EXPECT_TRUE(manager.registeredEvents().isEmpty());

    // The names a session of user 5 subscribes to.
    manager.add(QStringLiteral("recent_data_changed_5_1"));
    manager.add(QStringLiteral("recent_data_changed_5_4"));
    manager.add(QStringLiteral("other_event_9"));
    EXPECT_EQ(manager.registeredEvents(), (QList<int> {1, 4}));
    EXPECT_FALSE(manager.registerEvent(ZrRecentDataGroup::Project)) << "already subscribed";

    QSignalSpy refresh(&manager, &ZrRecentDataManager::refreshEvent);
    other(QStringLiteral("execute procedure recent_data_add(5, 1, 10, 0);"));
    ASSERT_TRUE(refresh.wait(20000));
    EXPECT_EQ(groups(refresh), (QList<int> {1}));
    manager.setRefreshing();
    manager.setRefreshingFinished();
    EXPECT_EQ(groups(refresh), (QList<int> {1, 6}));

    // Raised three times while refreshing: queued once.
    manager.setRefreshing();
    other(QStringLiteral("execute procedure recent_data_add(5, 4, 10, 0);"));
    other(QStringLiteral("execute procedure recent_data_add(5, 4, 11, 0);"));
    other(QStringLiteral("execute procedure recent_data_add(5, 4, 12, 0);"));
    other(QStringLiteral("execute procedure post_db_event('other_event_9');"));
    EXPECT_FALSE(refresh.wait(3000));
    EXPECT_EQ(refresh.size(), 2);
    manager.setRefreshingFinished();
    // The name without the prefix is skipped without a signal.
    EXPECT_EQ(groups(refresh), (QList<int> {1, 6, 4}));
    manager.setRefreshingFinished();
    EXPECT_EQ(groups(refresh), (QList<int> {1, 6, 4}));
}

} // namespace
