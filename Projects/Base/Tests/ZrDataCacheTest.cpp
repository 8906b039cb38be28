/*
 * Runs ZrDataCache against a live test database and counts its work through a sequence that the
 * cached statement itself advances. The fixture creates the table, triggers and two rows through
 * other(), then opens the data connection on which the tests build their caches. Later writes
 * through other() fire the triggers, and the posted events come back to a cache as dataChanged
 * with a key and the value it held. The last test makes the commit behind a lookup fail to see
 * what the cache keeps.
 */
#include "ZrBaseTestSupport.h"

#include "ZrDataCache.h"
#include "ZrSqlConnections.h"
#include "ZrSqlException.h"

#include <QSignalSpy>

namespace {

// A table whose name holds "_", its triggers posting "<table>_<kind>_<id>", and a sequence that
// counts the cache's reads.
class ZrDataCacheTest : public ZrBaseTest::DatabaseTest
{
protected:
    void SetUp() override
    {
        ZrBaseTest::application();
        DatabaseTest::SetUp();
        // A fatal assertion ends just the function it stands in, so a failed base SetUp() still
        // returns here and has to be checked for.
        if (HasFatalFailure())
            return;
        // "set term" lets the trigger bodies contain ";" without ending the statement. The commit
        // has to come before the inserts, since the new table can be used by them only once its
        // creation is committed.
        other(QStringLiteral(
            "create table zr_cache_items (id integer not null primary key, name varchar(40));\n"
            "create sequence zr_cache_reads;\n"
            "set term ^ ;\n"
            "create trigger zr_cache_items_ai for zr_cache_items after insert as\n"
            "begin post_event 'zr_cache_items_inserted_' || new.id; end^\n"
            "create trigger zr_cache_items_au for zr_cache_items after update as\n"
            "begin post_event 'zr_cache_items_updated_' || old.id; end^\n"
            "create trigger zr_cache_items_ad for zr_cache_items after delete as\n"
            "begin post_event 'zr_cache_items_deleted_' || old.id; end^\n"
            "set term ; ^\n"
            "commit;\n"
            "insert into zr_cache_items values (5, 'Five');\n"
            "insert into zr_cache_items values (7, 'Seven');\n"));
        if (!HasFatalFailure())
            connectData();
    }

    // A step of 0 returns the sequence's value without advancing it. Sequences stand outside
    // transaction control, so the count survives a rollback.
    int reads() const
    {
        return m_databases.value(QStringLiteral("select gen_id(zr_cache_reads, 0) from rdb$database;")).trimmed().toInt();
    }

    // gen_id runs once for a row returned, so a lookup that finds no row leaves reads() as it was.
    const QString sql = QStringLiteral("select name, gen_id(zr_cache_reads, 1) from zr_cache_items where id = ?");
};

} // namespace

TEST_F(ZrDataCacheTest, KeysMatchedByTextAreReadOnce)
{
    ZrDataCache cache(*GetDatabaseData(), sql, QStringLiteral("zr_cache_items"), true);
    EXPECT_EQ(cache.get(ZrSqlVariant(5)).asString(), QStringLiteral("Five"));
    EXPECT_EQ(cache.get(ZrSqlVariant(5)).asString(), QStringLiteral("Five"));
    // The text "5" finds the entry made for the integer 5, so the count below stays at 1.
    EXPECT_EQ(cache.get(ZrSqlVariant(QStringLiteral("5"))).asString(), QStringLiteral("Five"));
    EXPECT_EQ(reads(), 1);
    // A key without a row stays null and is not read again.
    EXPECT_TRUE(cache.get(ZrSqlVariant(9)).isNull());
    EXPECT_TRUE(cache.get(ZrSqlVariant(9)).isNull());
    EXPECT_EQ(cache.get(ZrSqlVariant(7)).asString(), QStringLiteral("Seven"));
    // One row for 5 and one for 7 make 2; key 9 returns no row and adds nothing.
    EXPECT_EQ(reads(), 2);
}

TEST_F(ZrDataCacheTest, AnUpdateByAnotherProgramForgetsTheEntry)
{
    ZrDataCache cache(*GetDatabaseData(), sql, QStringLiteral("zr_cache_items"), true);
    // Without a table name nothing is registered, so nothing is forgotten.
    ZrDataCache silent(*GetDatabaseData(), sql, QString(), true);
    QSignalSpy changed(&cache, &ZrDataCache::dataChanged);
    QSignalSpy silentChanged(&silent, &ZrDataCache::dataChanged);
    EXPECT_EQ(cache.get(ZrSqlVariant(5)).asString(), QStringLiteral("Five"));
    EXPECT_EQ(silent.get(ZrSqlVariant(5)).asString(), QStringLiteral("Five"));
    // Loads 7 as well, to show below that an event for 5 leaves the other entries alone, and so
    // that the later delete has an entry to drop.
    cache.get(ZrSqlVariant(7));

    other(QStringLiteral("update zr_cache_items set name = 'Fuenf' where id = 5;"));
    // wait() sees only signals emitted while it runs, so the count covers one that came earlier.
    ASSERT_TRUE(changed.wait(10000) || changed.count() > 0);
    ASSERT_EQ(changed.count(), 1);
    // The first argument is the key, the second the value held before the change; the new name
    // appears only at the next get().
    EXPECT_EQ(changed.at(0).at(0).value<ZrSqlVariant>().asString(), QStringLiteral("5"));
    EXPECT_EQ(changed.at(0).at(1).value<ZrSqlVariant>().asString(), QStringLiteral("Five"));
    EXPECT_EQ(cache.get(ZrSqlVariant(5)).asString(), QStringLiteral("Fuenf"));
    EXPECT_EQ(silent.get(ZrSqlVariant(5)).asString(), QStringLiteral("Five"));
    EXPECT_EQ(silentChanged.count(), 0);
    EXPECT_EQ(cache.get(ZrSqlVariant(7)).asString(), QStringLiteral("Seven"));
    // cache read 5, silent read 5, cache read 7, and cache read 5 again after the event: 4. The
    // repeated lookups of silent 5 and cache 7 came from memory.
    EXPECT_EQ(reads(), 4);

    // The names stay registered after the entry went: a second event finds no entry.
    other(QStringLiteral("delete from zr_cache_items where id = 7;"));
    ASSERT_TRUE(ZrBaseTest::waitFor([&] { return changed.count() == 2; }, 10000));
    other(QStringLiteral("update zr_cache_items set name = 'Sieben' where id = 7;\n"
                         "insert into zr_cache_items values (7, 'Seven again');"));
    ASSERT_TRUE(ZrBaseTest::waitFor([&] { return changed.count() == 3; }, 10000));
    // The update matches no row, because 7 is deleted, and fires no trigger; the insert posts the
    // one event. With no entry left to name, the key is null and the second argument carries the
    // id from the event name as text.
    EXPECT_TRUE(changed.at(2).at(0).value<ZrSqlVariant>().isNull());
    EXPECT_EQ(changed.at(2).at(1).value<ZrSqlVariant>().asString(), QStringLiteral("7"));
}

TEST_F(ZrDataCacheTest, AKeyWhoseCommitFailsIsNotKeptAndIsReadAgain)
{
    // The statement marks its transaction; the commit of a marked transaction is refused.
    other(QStringLiteral("create exception zr_commit_refused 'commit refused';\n"
                         "set term ^ ;\n"
                         "create trigger zr_refuse_marked_commit on transaction commit as\n"
                         "begin\n"
                         "  if (rdb$get_context('USER_TRANSACTION', 'zr_refuse') is not null) then\n"
                         "    exception zr_commit_refused;\n"
                         "end^\n"
                         "set term ; ^\n"
                         "commit;\n"));
    ASSERT_FALSE(HasFatalFailure());
    // An attachment reads the database's triggers when it connects.
    DisconnectDatabaseData();
    connectData();
    ASSERT_NE(GetDatabaseData(), nullptr);
    // The mark lives in the context of the transaction that ran this select, so transactions that
    // never run it still commit normally.
    ZrDataCache cache(*GetDatabaseData(),
                      QStringLiteral("select name, gen_id(zr_cache_reads, 1), rdb$set_context('USER_TRANSACTION', "
                                     "'zr_refuse', 1) from zr_cache_items where id = ?"),
                      QString(), true);
    EXPECT_THROW(cache.get(ZrSqlVariant(5)), ZrSqlException);
    // The count has moved although get() threw: the statement did fetch its row, and the failure
    // came at the commit.
    EXPECT_EQ(reads(), 1);
    // Not kept: the next lookup runs the statement again and meets the same refusal.
    EXPECT_THROW(cache.get(ZrSqlVariant(5)), ZrSqlException);
    EXPECT_EQ(reads(), 2);
}
