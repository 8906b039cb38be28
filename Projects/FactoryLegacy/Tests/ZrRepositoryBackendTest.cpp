// The three back-ends on the fixture's server: the same POCO road through each, and who commits,
// rolls back and keeps which transaction, checked from a second attachment.

#include "ZrFactoryLegacyFixture.h"
#include "ZrEntityRow.h"
#include "ZrIbppRepository.h"
#include "ZrItems.h"
#include "ZrNeoSqlDatabaseRepository.h"
#include "ZrNeoSqlTransaction.h"
#include "ZrSqlDatabaseRepository.h"
#include "ZrSqlTransaction.h"
#include "ZrTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

class ZrRepositoryBackends : public ZrFactoryLegacyFixture
{
protected:
    void SetUp() override
    {
        ZrFactoryLegacyFixture::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function. Without this question the
        // lines below would try to attach although the server or the database file is missing.
        if (HasFatalFailure())
            return;
        m_database = threaded();
        m_ibpp = attach();
    }

    void TearDown() override
    {
        // Both attachments are let go before the base class shuts down the pooled connections, and
        // before the temporary folder with the database file is removed along with the fixture.
        m_ibpp = nullptr;
        m_database.reset();
        ZrFactoryLegacyFixture::TearDown();
    }

    // Pairs the name, used in messages and to pick out special cases, with a function that makes
    // the repository. Being a function, it runs only when the loop reaches that back-end, after
    // the table has been emptied.
    struct Backend
    {
        const char *name;
        // A repository that commits each execute.
        std::function<QSharedPointer<ZrDatabaseRepository>()> committing;
    };

    // The functions capture this, so an entry may not outlive the fixture. Each wraps its own
    // repository type in the common base pointer, which lets one test body serve all three.
    QList<Backend> backends()
    {
        return {
            {"threaded", [this] { return QSharedPointer<ZrDatabaseRepository>(ZrSqlDatabaseRepository::factoryAutoCommit(m_database.get())); }},
            {"pooled", [this] { return ZrNeoSqlDatabaseRepository::factory(settings(), ZrSqlWriteTransaction); }},
            {"client layer", [this] {
                 // Here committing is switched on by a setter of the derived class, so the
                 // repository is kept under its own type until that is done.
                 const auto repository = ZrIbppRepository::factory(m_ibpp);
                 repository->setAutoCommit(true);
                 return QSharedPointer<ZrDatabaseRepository>(repository);
             }},
        };
    }

    // A select that inserts the item 50 before its first row: what a stopped fetch leaves.
    static QString insertingSelect()
    {
        // The insert runs before the first suspend, and the second suspend leaves a row unfetched
        // when the callback stops at the first. No select from a table could show afterwards
        // whether its transaction was committed.
        return QStringLiteral("execute block returns (n integer) as begin "
                              "insert into items (id, name) values (50, 'stopped'); "
                              "n = 1; suspend; n = 2; suspend; end");
    }

    std::unique_ptr<ZrSqlDatabase> m_database;
    IBPP::Database m_ibpp;
};

std::shared_ptr<POCO::ZrItems> newItem(int id, const QString &name, double price)
{
    // With a null column list the item gets the full list of its class, so all three setters find
    // their column.
    auto made = POCO::ZrItems::create(nullptr);
    made->setId(id);
    made->setName(name);
    made->setPrice(price);
    return made;
}

} // namespace

TEST_F(ZrRepositoryBackends, PocosTravelThroughEveryBackend)
{
    for (const Backend &backend : backends()) {
        // run commits, so each back-end starts with an empty table whatever the one before it left
        // there.
        run(QStringLiteral("delete from items"));
        const auto repository = backend.committing();
        EXPECT_FALSE(repository->hasSharedTransaction()) << backend.name;
        // The client layer's generator needs a started transaction (its own test).
        int id = 10;
        // The client layer keeps the fixed 10. The others draw the id, and only the step of one is
        // checked, because deleting the rows does not set the generator back between back-ends.
        if (QByteArray(backend.name) != "client layer") {
            id = repository->genId(QStringLiteral("gen_items_id"));
            EXPECT_EQ(repository->genId(QStringLiteral("gen_items_id")), id + 1) << backend.name;
        }

        repository->create(newItem(id, QStringLiteral("Grüße"), 2.5));
        // The offset keeps the second id apart from the first whatever number was drawn: 10 gives
        // 110.
        repository->create(newItem(id + 100, QStringLiteral("Crate"), 3));
        repository->commit();  // nothing left to commit
        // Counted from a second attachment, which sees committed rows only, so the 2 shows that
        // each create was committed by itself.
        EXPECT_EQ(committedItems(), 2) << backend.name;

        const auto rows = repository->filter(POCO::ZrItems::create(nullptr), QStringLiteral("where ID = ?"), {id});
        // Asserted and not merely expected, because rows[0] is read next.
        ASSERT_EQ(rows.size(), 1) << backend.name;
        POCO::ZrItems read(*rows[0], nullptr);
        EXPECT_EQ(read.getName(), QStringLiteral("Grüße")) << backend.name;
        EXPECT_EQ(read.getPrice(), 2.5) << backend.name;
        EXPECT_EQ(read.row()->valueForKey(QStringLiteral("ID")).getType(), ZrSqlType::Integer) << backend.name;

        auto changed = newItem(id, QStringLiteral("Box"), 4.5);
        repository->update(changed);
        // Both new values have to stand in one committed row, seen from outside the repository.
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from items where name = 'Box' and price = 4.5")), 1)
            << backend.name;
        repository->drop(changed);
        // drop removes the row with this id and leaves the other one, Crate, which the free query
        // below relies on.
        EXPECT_EQ(committedItems(), 1) << backend.name;

        // A free query; an empty callback fetches nothing.
        const auto pocos = repository->filter(QStringLiteral("select id, name from items"), {});
        ASSERT_EQ(pocos.size(), 1) << backend.name;
        // A free query has no class to name its columns, so the values lie under their position
        // counted from zero: "0" is id and "1" is name.
        EXPECT_EQ(pocos[0]->row()->valueForKey(QStringLiteral("1")), ZrSqlVariant(QStringLiteral("Crate")));
        repository->execute(QStringLiteral("select id from items"), {});

        // A callback that stops at once is called once.
        int calls = 0;
        // One row is left, and the union doubles it to two. At the first call 1 > 5 is false,
        // which stops the fetch, so a count of 2 would mean that the result was ignored.
        repository->execute(QStringLiteral("select id from items union all select id from items"), {},
                            [&](const ZrSqlVariantList &) { return ++calls > 5; });
        EXPECT_EQ(calls, 1) << backend.name;
    }
}

TEST_F(ZrRepositoryBackends, AStoppedFetchCommitsOnlyInTheClientLayerWithAutoCommit)
{
    for (const Backend &backend : backends()) {
        run(QStringLiteral("delete from items"));
        const auto repository = backend.committing();
        int calls = 0;
        repository->execute(insertingSelect(), {}, [&](const ZrSqlVariantList &) {
            ++calls;
            return false;
        });
        EXPECT_EQ(calls, 1) << backend.name;
        const bool clientLayer = QByteArray(backend.name) == "client layer";
        // By now the item 50 has been inserted in all three cases. The client layer commits after
        // the stopped fetch, giving 1; in the other two the insert does not survive, giving 0.
        EXPECT_EQ(committedItems(), clientLayer ? 1 : 0) << backend.name;
    }
}

TEST_F(ZrRepositoryBackends, AnOwnedThreadedTransactionIsRolledBackAtRelease)
{
    // The repository takes over the transaction made with new: nothing here deletes it, and it
    // ends when the repository is released.
    auto repository = ZrSqlDatabaseRepository::factory(
        m_database.get(), new ZrSqlTransaction(*m_database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction));
    EXPECT_TRUE(repository->hasSharedTransaction());
    EXPECT_TRUE(repository->getNotifications().isNull());
    repository->create(newItem(1, QStringLiteral("a"), 1));
    repository->create(newItem(2, QStringLiteral("b"), 1));
    EXPECT_EQ(committedItems(), 0);
    repository.reset();
    EXPECT_EQ(committedItems(), 0);
    // The transaction went with the repository: the table is not locked by it.
    run(QStringLiteral("insert into items (id) values (1)"));

    // With commit the work stays.
    repository = ZrSqlDatabaseRepository::factory(
        m_database.get(), new ZrSqlTransaction(*m_database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction));
    repository->create(newItem(3, QStringLiteral("c"), 1));
    repository->commit();
    repository.reset();
    // The two are the row that run inserted and item 3; items 1 and 2 of the first repository were
    // rolled back.
    EXPECT_EQ(committedItems(), 2);
}

TEST_F(ZrRepositoryBackends, TheClientLayerKeepsItsTransactionStarted)
{
    // Its own transaction: genId needs it started, and it is rolled back at release.
    auto own = ZrIbppRepository::factory(m_ibpp);
    EXPECT_FALSE(own->hasSharedTransaction());
    // Nothing has been executed yet, so the transaction is not started and the generator cannot be
    // asked. The create below starts it, after which the same call works.
    EXPECT_THROW(own->genId(QStringLiteral("gen_items_id")), IBPP::LogicException);
    own->create(newItem(1, QStringLiteral("a"), 1));
    // The refused call above drew no number, so the generator's first value is still 1.
    EXPECT_EQ(own->genId(QStringLiteral("gen_items_id")), 1);
    EXPECT_EQ(own->genId(QStringLiteral("gen_items_id")), 2);
    EXPECT_EQ(committedItems(), 0);
    // The other back-ends return a null pointer when they have no notifications; this one throws,
    // so a caller that works with any back-end has to expect both.
    EXPECT_THROW(own->getNotifications(), std::logic_error);
    own.reset();
    EXPECT_EQ(committedItems(), 0);

    // The caller's transaction stays started at release, and the caller commits the work.
    IBPP::Transaction transaction = IBPP::TransactionFactory(m_ibpp);
    // The caller starts the transaction before handing it over and remains its owner; the
    // repository only works in it.
    transaction->Start();
    auto shared = ZrIbppRepository::factory(m_ibpp, transaction);
    EXPECT_TRUE(shared->hasSharedTransaction());
    shared->create(newItem(2, QStringLiteral("b"), 1));
    shared.reset();
    EXPECT_TRUE(transaction->Started());
    EXPECT_EQ(committedItems(), 0);
    transaction->Commit();
    // Only item 2 is there, as item 1 went when the first repository was released.
    EXPECT_EQ(committedItems(), 1);

    // After a committing execute the transaction is no longer started.
    auto committing = ZrIbppRepository::factory(m_ibpp);
    committing->setAutoCommit(true);
    // A select with an empty callback is enough: it starts the transaction and commits it again,
    // which leaves genId without a started one.
    committing->execute(QStringLiteral("select id from items"), {});
    EXPECT_THROW(committing->genId(QStringLiteral("gen_items_id")), IBPP::LogicException);
    EXPECT_EQ(ZrTest::exceptionText([&] { committing->getNotifications(); }),
              "ZrIbppRepository does not support notifications");
}

TEST_F(ZrRepositoryBackends, ThePooledRepositoryWorksInTheCallersTransaction)
{
    // Declared outside both blocks, so that each transaction ends at the close of its block while
    // the connection still exists.
    const ZrNeoSqlDatabaseConnection connection(settings());
    {
        ZrNeoSqlTransaction transaction(connection, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
        transaction.startWaiting();
        auto repository = ZrNeoSqlDatabaseRepository::factoryNoAutoRollback(connection, transaction);
        EXPECT_TRUE(repository->hasSharedTransaction());
        EXPECT_TRUE(repository->getNotifications().isNull());
        repository->create(newItem(1, QStringLiteral("a"), 1));
        repository->create(newItem(2, QStringLiteral("b"), 1));
        repository.reset();
        // Releasing the repository neither commits nor rolls back here. The two rows stay hidden
        // from the second attachment until the caller's commitWaiting.
        EXPECT_TRUE(transaction.getIsStarted());
        EXPECT_EQ(committedItems(), 0);
        transaction.commitWaiting();
        EXPECT_EQ(committedItems(), 2);
    }
    {
        // Rolled back by the caller; commit through the repository when asked.
        ZrNeoSqlTransaction transaction(connection, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
        // This transaction is not started by hand as in the first block. The create below works
        // all the same, and so does the one after the rollback.
        auto repository = ZrNeoSqlDatabaseRepository::factoryNoAutoRollback(connection, transaction);
        repository->create(newItem(3, QStringLiteral("c"), 1));
        repository->rollback();
        EXPECT_FALSE(transaction.getIsStarted());
        repository->create(newItem(4, QStringLiteral("d"), 1));
        repository->commit();
        // Items 1 and 2 come from the first block and item 4 from this one; item 3 went with the
        // rollback, as the next line confirms.
        EXPECT_EQ(committedItems(), 3);
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from items where id = 3")), 0);
    }
}
