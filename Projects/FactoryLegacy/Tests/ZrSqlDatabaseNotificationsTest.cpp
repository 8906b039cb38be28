// Change notifications through the SQL layer's registry and its procedures, on a product
// database whose ITEMS triggers record changes; the changes come from a second attachment.

#include "ZrFactoryLegacyFixture.h"
#include "ZrItems.h"
#include "ZrPocoDatabaseCachePrivate.h"
#include "ZrSqlDatabaseNotifications.h"
#include "ZrSqlDatabaseRepository.h"
#include "ZrSqlNotifications.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using N = ZrNotifications;

// What a test keeps of one callback: id is the registration that was called, idRef the key of the
// changed row and type the kind of change.
struct Change
{
    int id;
    int idRef;
    N::Type type;
    bool operator==(const Change &other) const
    {
        return id == other.id && idRef == other.idRef && type == other.type;
    }
};

// Found by GoogleTest when a comparison fails, so that the message shows the three values instead
// of raw bytes.
std::ostream &operator<<(std::ostream &out, const Change &change)
{
    return out << "{" << change.id << ", " << change.idRef << ", " << int(change.type) << "}";
}

class ZrSqlDatabaseNotificationsTest : public ZrFactoryLegacyFixture
{
protected:
    void SetUp() override
    {
        ZrFactoryLegacyFixture::SetUp();
        if (HasFatalFailure())
            return;
        QString error;
        // The product schema goes in before the triggers, because they call sys_events_record,
        // which has to exist when they are created.
        ASSERT_TRUE(ZrTest::runSqlScript(m_path, m_server, ZrTest::productSchemaScript(), &error))
            << qPrintable(error);
        const QString triggers = m_folder.filePath(QStringLiteral("triggers.sql"));
        QFile file(triggers);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The trigger bodies contain semicolons, so the script makes ^ the end of a statement and
        // sets it back in the last line. The delete trigger passes OLD.id, as a deleted row has no
        // NEW.
        file.write("SET TERM ^ ;\n"
                   "CREATE TRIGGER items_ai FOR items AFTER INSERT AS BEGIN "
                   "EXECUTE PROCEDURE sys_events_record('ITEMS', NEW.id, 'C'); END^\n"
                   "CREATE TRIGGER items_au FOR items AFTER UPDATE AS BEGIN "
                   "EXECUTE PROCEDURE sys_events_record('ITEMS', NEW.id, 'U'); END^\n"
                   "CREATE TRIGGER items_bd FOR items BEFORE DELETE AS BEGIN "
                   "EXECUTE PROCEDURE sys_events_record('ITEMS', OLD.id, 'D'); END^\n"
                   "SET TERM ; ^\n");
        // Closing writes out what is still buffered; the script is then read from the disk by its
        // path.
        file.close();
        ASSERT_TRUE(ZrTest::runSqlScript(m_path, m_server, triggers, &error)) << qPrintable(error);
        m_database = threaded();
        m_registry = std::make_unique<ZrSqlNotifications>(m_database.get(), 0);
    }

    void TearDown() override
    {
        // The registry was given a bare pointer to the database, so it has to go first.
        m_registry.reset();
        m_database.reset();
        ZrFactoryLegacyFixture::TearDown();
    }

    // The returned callback writes into the caller's list by reference, so that list has to
    // outlive the registration. The tests declare their lists before the scopes, which are thus
    // destroyed first.
    N::Callback recorder(QList<Change> &changes)
    {
        return [&changes](const N::Result &result) { changes.append({result.id, result.idRef, result.type}); };
    }

    // Changes not yet handed to the registration.
    int pending(int id) { return scalar(QStringLiteral("select count(*) from sys_events_changes where id_event = %1").arg(id)); }

    std::unique_ptr<ZrSqlDatabase> m_database;
    std::unique_ptr<ZrSqlNotifications> m_registry;
};

} // namespace

TEST_F(ZrSqlDatabaseNotificationsTest, ChangedRowsCallBackOncePerRow)
{
    const auto repository = ZrSqlDatabaseRepository::factory(m_database.get(), m_registry.get());
    const QSharedPointer<N> notifications = repository->getNotifications();
    ASSERT_FALSE(notifications.isNull());
    QList<Change> all, createDelete;
    // The returned scope has to be kept in a variable: releasing it ends the registration, and no
    // change would arrive.
    const auto allScope = notifications->add(POCO::ZrItems::info(), N::Types(N::Create) | N::Update | N::Delete,
                                             recorder(all));
    const auto createDeleteScope = notifications->add(POCO::ZrItems::info(), N::Create | N::Delete, recorder(createDelete));
    ASSERT_FALSE(allScope.isNull());
    // add does not return the id, so it is read from the table. The registration made first has
    // the lower one, the second the higher.
    const int allId = scalar(QStringLiteral("select min(id) from SYS_EVENT_REG"));
    const int createDeleteId = scalar(QStringLiteral("select max(id) from SYS_EVENT_REG"));
    ASSERT_NE(allId, createDeleteId);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from SYS_EVENT_REG where table_name = 'ITEMS' and extra = 1 "
                                    "and condition is null")),
              2);

    // Three inserts in one block and one commit. Each registration still has to be called once for
    // each row and not once for the commit.
    run(QStringLiteral("execute block as begin insert into items (id) values (1); insert into items (id) values (2); "
                       "insert into items (id) values (3); end"));
    // The callbacks arrive while waitFor processes events, so the lists can be read without a lock
    // once it returns.
    ASSERT_TRUE(waitFor([&] { return all.size() == 3 && createDelete.size() == 3; }));
    // Sorted by row, so the test does not depend on the order of changes that were committed
    // together.
    std::sort(all.begin(), all.end(), [](const Change &a, const Change &b) { return a.idRef < b.idRef; });
    EXPECT_EQ(all, (QList<Change> {{allId, 1, N::Create}, {allId, 2, N::Create}, {allId, 3, N::Create}}));
    EXPECT_EQ(createDelete.first().id, createDeleteId);

    // Create|Delete ignores the update.
    all.clear();
    createDelete.clear();
    // The update and the delete are committed one after the other, and the comparison below
    // expects them in that order, unsorted.
    run(QStringLiteral("update items set name = 'x' where id = 2"));
    run(QStringLiteral("delete from items where id = 3"));
    ASSERT_TRUE(waitFor([&] { return all.size() == 2 && createDelete.size() == 1; }));
    EXPECT_EQ(all, (QList<Change> {{allId, 2, N::Update}, {allId, 3, N::Delete}}));
    EXPECT_EQ(createDelete, (QList<Change> {{createDeleteId, 3, N::Delete}}));
}

TEST_F(ZrSqlDatabaseNotificationsTest, EndedRegistrationsCallNothing)
{
    QList<Change> released, removed, sentinel;
    auto repository = ZrSqlDatabaseRepository::factory(m_database.get(), m_registry.get());
    // Held in a pointer that is not const, because it is reset further down: this registration
    // ends through its scope, the next one through remove with its id.
    QSharedPointer<N::Scope> releasedScope =
        repository->getNotifications()->add(POCO::ZrItems::info(), N::Create, recorder(released));
    const auto removedScope = repository->getNotifications()->add(POCO::ZrItems::info(), N::Create, recorder(removed));
    const int removedId = scalar(QStringLiteral("select max(id) from SYS_EVENT_REG"));
    // Ends the registration although removedScope is still held, so its table row has to be gone
    // before the scope is.
    repository->getNotifications()->remove(removedId);
    repository->getNotifications()->remove(9999);  // never given out: nothing to forget
    releasedScope.reset();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from SYS_EVENT_REG")), 0);

    // A registration whose repository is gone while its change is on the way.
    auto goneRepository = ZrSqlDatabaseRepository::factory(m_database.get(), m_registry.get());
    QList<Change> gone;
    const auto goneScope = goneRepository->getNotifications()->add(POCO::ZrItems::info(), N::Create, recorder(gone));
    const int goneId = scalar(QStringLiteral("select max(id) from SYS_EVENT_REG"));
    // Made last and on a repository that lives on. Its callback proves that the insert was
    // delivered, so the empty lists mean "not called" and not "not yet called".
    const auto sentinelScope = repository->getNotifications()->add(POCO::ZrItems::info(), N::Create, recorder(sentinel));

    run(QStringLiteral("insert into items (id) values (1)"));
    // Released after the insert was committed and before any events are processed, so the change
    // is recorded for a registration that nobody serves any more.
    goneRepository.reset();
    // The second condition waits until the change for the gone registration has been collected
    // too; without it that list could be empty merely because the change was still waiting.
    ASSERT_TRUE(waitFor([&] { return sentinel.size() == 1 && pending(goneId) == 0; }));
    EXPECT_TRUE(released.isEmpty());
    EXPECT_TRUE(removed.isEmpty());
    EXPECT_TRUE(gone.isEmpty());
}

TEST(ZrPocoDatabaseCachePrivate, StartsEmpty)
{
    ZrPocoDatabaseCachePrivate cache;
    // The class name comes out right only if the class has a meta-object of its own; otherwise
    // that of its base class would answer.
    EXPECT_STREQ(cache.metaObject()->className(), "ZrPocoDatabaseCachePrivate");
    EXPECT_EQ(cache.parent(), nullptr);
    EXPECT_TRUE(cache.repository.isNull());
    EXPECT_TRUE(cache.notifications.isNull());
    // Not loaded but already enabled: the two flags start with opposite values.
    EXPECT_FALSE(cache.loaded);
    EXPECT_TRUE(cache.enabled);
}
