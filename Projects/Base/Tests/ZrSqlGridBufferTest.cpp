/*
 * Tests a grid buffer that a fetch statement fills with row keys, and that reads values, child
 * counts, children and ancestors later through further statements bound to it. The fixture creates
 * a flat table and a tree table; a test binds a buffer with bindFlat or bindTree, usually runs a
 * fetch, and then looks at keys, items and signals. The blocks inside a test build on each other:
 * rows, black list and row limit stay as the block before left them.
 */
#include "ZrGridModelFixture.h"

#include "ZrSqlConnections.h"
#include "ZrSqlGridBuffer.h"
#include "ZrSqlGridBufferExtended.h"
#include "ZrSqlPerfTrace.h"
#include "ZrSqlStatementAsync.h"
#include "ZrSqlTransaction.h"

#include <QSignalSpy>

#include <memory>

namespace {

// grid_rows: ids 1 to 8. tree_rows: 1 { 2 { 3 { 4 } }, 5 }, 6 { 666 { 7 } }, 9; ancestors of a row
// from the top down through tree_ancestors, which fails when it reaches row 666.
const char s_fixture[] =
    "CREATE TABLE grid_rows (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(40));\n"
    "CREATE TABLE tree_rows (id INTEGER NOT NULL PRIMARY KEY, id_parent INTEGER, name VARCHAR(40));\n"
    "COMMIT;\n"
    "SET TERM ^ ;\n"
    "CREATE PROCEDURE tree_ancestors (item INTEGER) RETURNS (id INTEGER) AS\n"
    "DECLARE VARIABLE n INTEGER = 0;\n"
    "DECLARE VARIABLE depth INTEGER;\n"
    "DECLARE VARIABLE parent INTEGER;\n"
    "BEGIN\n"
    "  parent = (SELECT id_parent FROM tree_rows WHERE id = :item);\n"
    "  WHILE (parent IS NOT NULL) DO BEGIN\n"
    "    n = n + 1;\n"
    "    parent = (SELECT id_parent FROM tree_rows WHERE id = :parent);\n"
    "  END\n"
    "  WHILE (n > 0) DO BEGIN\n"
    "    depth = n;\n"
    "    id = item;\n"
    "    WHILE (depth > 0) DO BEGIN\n"
    "      id = (SELECT id_parent FROM tree_rows WHERE id = :id);\n"
    "      depth = depth - 1;\n"
    "    END\n"
    "    IF (id = 666) THEN id = 1 / (id - 666);\n"
    "    SUSPEND;\n"
    "    n = n - 1;\n"
    "  END\n"
    "END^\n"
    "SET TERM ; ^\n"
    "COMMIT;\n"
    "INSERT INTO grid_rows VALUES (1, 'one');\nINSERT INTO grid_rows VALUES (2, 'two');\n"
    "INSERT INTO grid_rows VALUES (3, 'three');\nINSERT INTO grid_rows VALUES (4, 'four');\n"
    "INSERT INTO grid_rows VALUES (5, 'five');\nINSERT INTO grid_rows VALUES (6, 'six');\n"
    "INSERT INTO grid_rows VALUES (7, 'seven');\nINSERT INTO grid_rows VALUES (8, 'eight');\n"
    "INSERT INTO tree_rows VALUES (1, NULL, 'a');\nINSERT INTO tree_rows VALUES (2, 1, 'b');\n"
    "INSERT INTO tree_rows VALUES (3, 2, 'c');\nINSERT INTO tree_rows VALUES (4, 3, 'd');\n"
    "INSERT INTO tree_rows VALUES (5, 1, 'e');\nINSERT INTO tree_rows VALUES (6, NULL, 'f');\n"
    "INSERT INTO tree_rows VALUES (666, 6, 'g');\nINSERT INTO tree_rows VALUES (7, 666, 'h');\n"
    "INSERT INTO tree_rows VALUES (9, NULL, 'i');\n";

// The buffer is handed the statements as references and raw pointers, while the fixture keeps
// them. The last test uses this to delete statements that are still bound.
class ZrSqlGridBufferTest : public ZrGridModelTesting::StatementsFixture
{
protected:
    ZrSqlGridBufferTest()
        : StatementsFixture(s_fixture)
    {
    }

    // A flat buffer over grid_rows.
    void bindFlat(std::shared_ptr<ZrSqlGridBuffer> buffer)
    {
        m_buffer = std::move(buffer);
        // The three null pointers stand in the places of the child, child count and parent
        // statements, which flat rows do not need.
        m_buffer->setStatements(*m_data, *m_fetch, nullptr, nullptr, nullptr);
        // The only placeholder takes a row key, so values are read for one row at a time.
        m_data->prepareWaiting(QStringLiteral("select id, name from grid_rows where id = ?"));
    }

    // A tree buffer over tree_rows: the top-level rows first.
    void bindTree()
    {
        m_buffer = ZrSqlGridBuffer::Create();
        m_buffer->setStatements(*m_data, *m_fetch, m_child.get(), m_childCount.get(), m_parent.get());
        m_data->prepareWaiting(QStringLiteral("select id, name from tree_rows where id = ?"));
        // The order by id fixes the child positions: row 1 has the children 2 and 5, in this
        // order.
        m_child->prepareWaiting(QStringLiteral("select id from tree_rows where id_parent = ? order by id"));
        m_childCount->prepareWaiting(QStringLiteral("select count(*) from tree_rows where id_parent = ?"));
        // The procedure first counts the levels above the item, then climbs from the item once for
        // each result row, with one step less each time. For 4 it counts three levels and returns
        // 1, 2 and 3. It hands out each row before it works out the next.
        m_parent->prepareWaiting(QStringLiteral("select id from tree_ancestors(?)"));
    }

    // Goes by keys only and asks for no values; the first test relies on this when it expects row
    // 1 to be unfetched afterwards.
    QList<int> topKeys() const
    {
        QList<int> keys;
        for (int row = 0; row < m_buffer->rowCount(nullptr); ++row)
            keys << m_buffer->keyAt(row, nullptr);
        return keys;
    }
};

} // namespace

TEST_F(ZrSqlGridBufferTest, IdsFirstValuesOnDemand)
{
    bindFlat(ZrSqlGridBuffer::Create());
    EXPECT_EQ(m_buffer->getDataStatement(), m_data.get());
    EXPECT_EQ(m_buffer->getFetchStatement(), m_fetch.get());
    EXPECT_EQ(m_buffer->getChildStatement(), nullptr);
    EXPECT_EQ(m_buffer->columnCount(), 2);
    // Set before the fetch, so that key 3 is dropped as it arrives: 8 selected rows give 7 keys
    // and 7 signals.
    m_buffer->setEntryBlackList({3});
    QSignalSpy rows(m_buffer.get(), &ZrSqlGridBuffer::rowFetched);
    ASSERT_TRUE(fetch(QStringLiteral("select id, name from grid_rows order by id")));
    EXPECT_TRUE(m_buffer->isFetchFinished());
    EXPECT_EQ(topKeys(), (QList<int> {1, 2, 4, 5, 6, 7, 8}));
    EXPECT_EQ(rows.count(), 7);
    // The last argument false asks for the item without validating it. The fetch selected the name
    // too, but the item still has no values.
    EXPECT_FALSE(m_buffer->rowAt(1, nullptr, false)->isFetched());

    // Validation reads the row once: a later change in the table is not read again.
    const ZrGridItem *two = m_buffer->rowAt(1, nullptr, true);
    ASSERT_TRUE(two->isFetched());
    EXPECT_EQ(two->dataAt(1).asString(), QStringLiteral("two"));
    other(QStringLiteral("update grid_rows set name = 'TWO' where id = 2;"));
    EXPECT_EQ(m_buffer->rowAt(1, nullptr, true)->dataAt(1).asString(), QStringLiteral("two"));

    // A new fetch starts empty.
    ASSERT_TRUE(fetch(QStringLiteral("select id from grid_rows where id > 6 order by id")));
    EXPECT_EQ(topKeys(), (QList<int> {7, 8}));
}

TEST_F(ZrSqlGridBufferTest, RowLimitStopsTheFetchAndReRunsIt)
{
    bindFlat(ZrSqlGridBuffer::Create());
    // The table has 8 rows, so a limit of 5 cuts the result short.
    m_buffer->setMaxRows(5);
    ASSERT_TRUE(fetch(QStringLiteral("select id from grid_rows order by id")));
    EXPECT_EQ(topKeys(), (QList<int> {1, 2, 3, 4, 5}));
    EXPECT_FALSE(m_buffer->isOneMoreRowAllowed());

    // The cases depend on their order: the second and third start with the 8 rows that the re-run
    // of the first left. Only a case with 5 rows before the change sets up its own cut buffer.
    struct Case {
        ZrGridBuffer::RowLimit limit;
        // The limit expected after setRowLimit: 2000 for the default, -1 for none.
        int maxRows;
        int before; // rows in the buffer before the change
        bool reRun;
    } cases[] = {
        // A larger limit over a buffer the old one cut short runs again; without a cut, nothing.
        {ZrGridBuffer::DefaultRowLimit, 2000, 5, true},
        {ZrGridBuffer::DefaultRowLimit, 2000, 8, false},
        // Unlimited runs again, also on a full buffer.
        {ZrGridBuffer::NoRowLimit, -1, 8, true},
    };
    for (const Case &c : cases) {
        if (c.before == 5) {
            m_buffer->setMaxRows(5);
            ASSERT_TRUE(fetch(QStringLiteral("select id from grid_rows order by id")));
        }
        ASSERT_EQ(m_buffer->rowCount(nullptr), c.before);
        // The spies start after the preparing fetch, so they count only what setRowLimit sets off.
        QSignalSpy started(m_buffer.get(), &ZrSqlGridBuffer::fetchStarted);
        QSignalSpy finished(m_buffer.get(), &ZrSqlGridBuffer::fetchFinished);
        m_buffer->setRowLimit(c.limit);
        EXPECT_EQ(m_buffer->maxRows(), c.maxRows);
        if (c.reRun) {
            // The fetch may finish inside setRowLimit or later in the event loop. The wait sees
            // only signals that come after it begins, so an earlier one is found by the count.
            ASSERT_TRUE(finished.wait(20000) || finished.count() > 0) << c.maxRows;
            EXPECT_EQ(m_buffer->rowCount(nullptr), 8);
        } else {
            EXPECT_EQ(m_buffer->rowCount(nullptr), 8);
            // A re-run that was merely queued would start here; without this step the count of 0
            // would prove little.
            QCoreApplication::processEvents();
            EXPECT_EQ(started.count(), 0);
        }
    }
    // A limit the buffer already fills runs again.
    m_buffer->setMaxRows(8);
    QSignalSpy finished(m_buffer.get(), &ZrSqlGridBuffer::fetchFinished);
    // With 8 rows under a limit of 8 the buffer is full, though the table has no ninth row. In the
    // second case above the same 8 rows were under a limit of 2000, and nothing ran.
    m_buffer->setRowLimit(ZrGridBuffer::DefaultRowLimit);
    EXPECT_TRUE(finished.wait(20000) || finished.count() > 0);
}

TEST_F(ZrSqlGridBufferTest, TreeChildrenCountsAndAncestors)
{
    bindTree();
    // Row 5 is a child of 1, so the top-level keys are not affected.
    m_buffer->setEntryBlackList({5});
    QSignalSpy childsFetched(m_buffer.get(), &ZrGridBuffer::childsFetched);
    ASSERT_TRUE(fetch(QStringLiteral("select id from tree_rows where id_parent is null order by id")));
    EXPECT_EQ(topKeys(), (QList<int> {1, 6, 9}));

    // Counts come with validation; a count of 0 announces nothing.
    ZrGridItem *one = m_buffer->rowAt(0, nullptr, true);
    // The count statement knows nothing of the black list: it counts 2 and 5, although 5 will not
    // appear among the children.
    EXPECT_EQ(one->possibleChildCount(), 2);
    ASSERT_EQ(childsFetched.count(), 1);
    EXPECT_EQ(childsFetched.at(0).at(0).value<ZrGridItem *>(), one);
    ZrGridItem *nine = m_buffer->rowAt(2, nullptr, true);
    EXPECT_EQ(nine->possibleChildCount(), 0);
    EXPECT_EQ(childsFetched.count(), 1);

    // Children load with the first child asked for; the black list holds there too.
    const ZrGridItem *two = m_buffer->rowAt(0, one, true);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->key(), 2);
    // One child against a possible count of 2, since 5 is dropped while the children load. Code
    // that walks the children has to use rowCount.
    EXPECT_EQ(m_buffer->rowCount(one), 1);
    EXPECT_EQ(two->dataAt(1).asString(), QStringLiteral("b"));
    // A child query without rows leaves no child list.
    nine->setPossibleChildCount(-1);
    // Validation had set the count to 0; it is overwritten with -1 so that the child statement is
    // really asked.
    EXPECT_EQ(m_buffer->rowAt(0, nine, true), nullptr);
    EXPECT_FALSE(nine->hasChilds());
    EXPECT_EQ(nine->countChilds(), 0);

    // Ancestors of 4 from the top down: 1 is there, 2 and 3 are loaded, fetched and expanded.
    ZrGridItem four(4);
    // The local item only supplies the key 4. Row 4 of the buffer is a different item, which comes
    // in as a child when 3 is expanded.
    m_buffer->loadParentItems(&four);
    ZrGridItem *three = m_buffer->indexByKey(3);
    ASSERT_NE(three, nullptr);
    EXPECT_TRUE(three->isFetched());
    EXPECT_EQ(three->parent()->key(), 2);
    EXPECT_EQ(m_buffer->keyAt(0, three), 4);

    // A chain that fails at its second row keeps what came before and raises nothing.
    ZrGridItem seven(7);
    // For 7 the procedure returns 6 first and then reaches 666, where it divides 1 by 666 - 666
    // and fails.
    m_buffer->loadParentItems(&seven);
    ZrGridItem *six = m_buffer->indexByKey(6);
    EXPECT_TRUE(six->isFetched());
    // 666 is in the buffer because expanding 6 loaded its children. It was not processed as an
    // ancestor itself, so it has no values and its child 7 is missing.
    const ZrGridItem *broken = m_buffer->indexByKey(666);
    ASSERT_NE(broken, nullptr);
    EXPECT_FALSE(broken->isFetched());
    EXPECT_EQ(m_buffer->indexByKey(7), nullptr);

    // Key 0 and negative keys in both lookups.
    m_buffer->insert(0, 0, nullptr);
    // Both inserts go to row 0, so -1 ends up in row 0 and key 0 in row 1.
    m_buffer->insert(0, -1, nullptr);
    // This buffer finds negative keys but not 0; the extended buffer in the last test does the
    // opposite.
    EXPECT_EQ(m_buffer->indexByKey(0), nullptr);
    EXPECT_EQ(m_buffer->indexByKey(-1), m_buffer->rowAt(0, nullptr, false));

    // A black-listed ancestor is skipped: the chain goes on one level up.
    m_buffer->clear();
    m_buffer->setEntryBlackList({1});
    m_buffer->loadParentItems(&four);
    EXPECT_EQ(m_buffer->indexByKey(1), nullptr);
    // The ancestors of 4 are still 1, 2 and 3; with 1 left out, 2 becomes a top-level row and 3
    // hangs below it.
    EXPECT_EQ(topKeys(), QList<int> {2});
    ASSERT_NE(m_buffer->indexByKey(3), nullptr);
    EXPECT_EQ(m_buffer->keyAt(0, m_buffer->indexByKey(3)), 4);
}

TEST_F(ZrSqlGridBufferTest, ExtendedLookupAndStatementsDeletedWhileBound)
{
    bindFlat(ZrSqlGridBufferExtended::Create());
    ASSERT_TRUE(fetch(QStringLiteral("select id from grid_rows where id < 3 order by id")));
    m_buffer->insert(0, 0, nullptr);
    m_buffer->insert(0, -1, nullptr);
    // The rows are now -1, 0, 1 and 2, so key 0 is in row 1.
    EXPECT_EQ(m_buffer->indexByKey(0), m_buffer->rowAt(1, nullptr, false));
    EXPECT_EQ(m_buffer->indexByKey(-1), nullptr);
    EXPECT_EQ(m_buffer->indexByKey(2)->key(), 2);

    // Without the data statement rows stay unfetched and empty.
    m_data.reset();
    // The buffer notices the deletion and returns null instead of a dangling pointer.
    EXPECT_EQ(m_buffer->getDataStatement(), nullptr);
    // Row 2 holds key 1 after the two inserts. Validation is requested, but there is no statement
    // left to read with.
    const ZrGridItem *one = m_buffer->rowAt(2, nullptr, true);
    ASSERT_NE(one, nullptr);
    EXPECT_FALSE(one->isFetched());
    EXPECT_TRUE(one->dataIsEmpty());
    m_fetch.reset();
    EXPECT_EQ(m_buffer->getFetchStatement(), nullptr);
    // No limit asks for a new fetch, as in the limit test. Without a fetch statement the four rows
    // are dropped and none come back.
    m_buffer->setRowLimit(ZrGridBuffer::NoRowLimit);
    EXPECT_EQ(m_buffer->rowCount(nullptr), 0);
}
