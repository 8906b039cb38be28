/*
 * Tests ZrGridItem, a tree node with a key, cell values and child items, and ZrGridBuffer, which
 * holds such items as rows and reports changes by signals. The fixture points the user path to a
 * temporary directory, so a System.ini written by a test sets the row limit of the buffers made
 * there. The first tests work on bare items; the later ones go through TestBuffer, whose
 * validate() fills a row when rowAt() is asked to validate. Within a test the tree or buffer is
 * carried on from step to step, so an expectation often depends on the calls before it.
 */
#include "ZrBaseTestSupport.h"

#include "ZrCurrentEnvironment.h"
#include "ZrGridBuffer.h"
#include "ZrTestSupport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <stdexcept>

namespace {

// Loads a row by giving it its key times ten as its only value; counts the loads.
class TestBuffer : public ZrGridBuffer
{
public:
    using ZrGridBuffer::ZrGridBuffer;
    // Counts rows that were really filled, not calls of validate(): a row already fetched returns
    // before the increment. A test sets it back to 0 to count from a given point.
    int validations = 0;

private:
    // A null parent means a top-level row. For key 3 the row ends up with the single value 30 and
    // the fetched mark.
    void validate(int row, ZrGridItem *parent) override
    {
        // The lookup passes false because it already runs inside a validation; true would ask for
        // the same validation again.
        ZrGridItem *item = rowAt(row, parent, false);
        // A row that does not exist has nothing to fill, and a fetched one keeps its values. This
        // check makes repeated validating reads load a row once.
        if (!item || item->isFetched())
            return;
        ++validations;
        item->setData(ZrSqlVariantList {ZrSqlVariant(item->key() * 10)});
        // Without this mark the check above would never hold and each validating read would load
        // again. Invalidating the row clears the mark.
        item->setFetched(true);
    }
};

// Collects the keys of the direct children in row order. For the tree of makeTree() the result is
// {2, 4}; the grandchild 3 is left out.
QList<ZrSqlKey> keys(const ZrGridItem &item)
{
    QList<ZrSqlKey> result;
    // The loop needs the number of stored children. countChilds() can also answer an announced
    // number or -1, and childAt() throws for a row that is not there.
    for (int row = 0; row < item.countChildsReal(); ++row)
        result << item.childAt(row).key();
    return result;
}

// Makes the item 1 { 2 { 3 }, 4 }.
void makeTree(ZrGridItem &root)
{
    // The assignment also drops children that root held before, so the tree starts from a bare
    // item 1.
    root = ZrGridItem(1);
    root.appendChild(ZrGridItem(2));
    root.appendChild(ZrGridItem(4));
    // The grandchild is given to the item that the tree stores, reached through childAt(0). Item 4
    // at row 1 stays a leaf.
    root.childAt(0).appendChild(ZrGridItem(3));
}

// gtest builds a new fixture object for each test, so each has a directory of its own and sees no
// System.ini from another.
class ZrGridBufferTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrBaseTest::application();
        const QString user = m_dir.filePath(QStringLiteral("user"));
        // QFile::open() creates a missing file but not a missing directory, so writeSystemIni()
        // relies on this one being there.
        QDir().mkpath(user);
        // The path is captured by value because the lookup is called long after SetUp() has
        // returned. Keys other than UserPath get no value.
        ZrCurrentEnvironment::setLookup([user](int key) -> std::optional<QString> {
            if (key == ZrCurrentEnvironment::UserPath)
                return user;
            return std::nullopt;
        });
    }
    // The lookup is taken back here because its path lies in a directory that is deleted together
    // with the fixture.
    void TearDown() override { ZrCurrentEnvironment::setLookup({}); }

    // Replaces the whole file, so settings of an earlier call do not linger. The text is flushed
    // when the QFile is destroyed at the end, which means a buffer created after the call can read
    // it. A failed open ends this helper, not the test that called it.
    void writeSystemIni(const QByteArray &text)
    {
        QFile file(m_dir.filePath(QStringLiteral("user/System.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    QTemporaryDir m_dir;
};

} // namespace

// countChilds() gives the announced number as long as no child was added, and the real number from
// then on. For item 8 that is 3 when announced, 1 after the append and 0 after the removal; the
// announced 3 does not come back.
TEST_F(ZrGridBufferTest, ItemChildListComesAndGoesWithItsChildren)
{
    ZrGridItem plain(7);
    EXPECT_EQ(plain.countChilds(), 0);
    // A copy gets the possible child count -1 through its setter, and with it an empty list.
    const ZrGridItem copy(plain);
    EXPECT_EQ(copy.countChilds(), -1);
    EXPECT_FALSE(copy.hasChilds());

    ZrGridItem announced(8);
    announced.setPossibleChildCount(3);
    EXPECT_EQ(announced.countChilds(), 3);
    announced.appendChild(ZrGridItem(9));
    EXPECT_EQ(announced.countChilds(), 1);
    EXPECT_EQ(announced.childAt(0).parent(), &announced);
    announced.removeChild(0);
    EXPECT_EQ(announced.countChilds(), 0);
    EXPECT_FALSE(announced.hasChilds());

    ZrGridItem tree;
    makeTree(tree);
    // The search by key covers the whole subtree, as key 3 is a grandchild, and returns the stored
    // item itself, not a copy.
    EXPECT_EQ(tree.childByKey(3), &tree.childAt(0).childAt(0));
    EXPECT_EQ(tree.childByKey(5), nullptr);
    EXPECT_EQ(tree.indexOfChild(&tree.childAt(1)), 1);
    EXPECT_EQ(tree.indexOfChild(&plain), -1);
    // An item that never had children answers -1 here, whereas childAt() would throw.
    EXPECT_EQ(plain.indexOfChild(&tree), -1);

    // Invalidation of direct children only.
    tree.childAt(1).setFetched(true);
    // The fetched mark and the extended data are set so that the invalidation below has something
    // to clear.
    tree.childAt(1).setExtendedData(QStringLiteral("x"));
    // The two invalidations answer differently. By key, the result is the row or -1: key 3 is no
    // direct child, key 4 sits at row 1. By row, the result is the key or 0: row 0 holds key 2,
    // and row 2 does not exist.
    EXPECT_EQ(tree.invalidateChildByKey(3), -1);
    EXPECT_EQ(tree.invalidateChildByKey(4), 1);
    EXPECT_FALSE(tree.childAt(1).isFetched());
    EXPECT_FALSE(tree.childAt(1).extendedData().isValid());
    EXPECT_EQ(tree.invalidateChildByRow(0), 2);
    EXPECT_EQ(tree.invalidateChildByRow(2), 0);
    EXPECT_EQ(plain.invalidateChildByRow(0), 0);
    EXPECT_EQ(plain.invalidateChildByKey(1), -1);
}

// Compares the ways an item can be passed on: the copy constructor leaves the children behind,
// assign() copies them, and the identity calls move them with their addresses unchanged.
TEST_F(ZrGridBufferTest, ItemCopiesAssignAndIdentitySwap)
{
    ZrGridItem tree;
    makeTree(tree);
    tree.setFetched(true);
    tree.setData(ZrSqlVariantList {ZrSqlVariant(QStringLiteral("a"))});
    tree.setUserData(300, 5);
    tree.setExtendedData(QStringLiteral("ext"));

    // A copy keeps key and values but neither parent nor children.
    const ZrGridItem child(tree.childAt(0));
    EXPECT_EQ(child.key(), 2);
    EXPECT_EQ(child.parent(), nullptr);
    EXPECT_EQ(child.countChildsReal(), 0);
    const ZrGridItem copy(tree);
    EXPECT_TRUE(copy.isFetched());
    EXPECT_EQ(copy.dataAt(0).asString(), QStringLiteral("a"));
    EXPECT_EQ(copy.userData(300), QVariant(5));
    EXPECT_EQ(copy.extendedData(), QVariant(QStringLiteral("ext")));
    // Nothing was stored under 301, so the answer is an invalid QVariant and not the value kept
    // under 300.
    EXPECT_FALSE(copy.userData(301).isValid());

    // assign copies the whole subtree, each copy pointing to its new holder.
    ZrGridItem deep(99);
    // The child 100 must vanish: assign() replaces existing children instead of adding to them,
    // which leaves {2, 4}.
    deep.appendChild(ZrGridItem(100));
    deep.assign(tree);
    EXPECT_EQ(deep.key(), 1);
    EXPECT_EQ(keys(deep), (QList<ZrSqlKey> {2, 4}));
    EXPECT_EQ(keys(deep.childAt(0)), QList<ZrSqlKey> {3});
    EXPECT_EQ(deep.childAt(0).childAt(0).parent(), &deep.childAt(0));
    // Different addresses show that the two trees share no child, so a change in one cannot reach
    // the other.
    EXPECT_NE(&deep.childAt(0), &tree.childAt(0));
    // operator= drops the own children and keeps the parent pointer.
    ZrGridItem &inner = deep.childAt(0);
    // The temporary has no parent, but inner must not take that over: it still sits in deep, and a
    // null parent would break the link to its holder.
    inner = ZrGridItem(50);
    EXPECT_EQ(inner.countChildsReal(), 0);
    EXPECT_EQ(inner.parent(), &deep);

    // A swap moves the subtree without copying it.
    const ZrGridItem *grandChild = &tree.childAt(0).childAt(0);
    ZrGridItem other(60);
    // Both sides change: other goes from key 60 to 1 and receives the children, tree goes from 1
    // to 60 and has none. The direct children must then point to other, their new holder.
    other.optainIdentity(tree);
    EXPECT_EQ(other.key(), 1);
    EXPECT_EQ(tree.key(), 60);
    EXPECT_EQ(&other.childAt(0).childAt(0), grandChild);
    EXPECT_EQ(other.childAt(0).parent(), &other);
    EXPECT_EQ(tree.countChildsReal(), 0);

    // Taken children and moved identities.
    ZrGridItem taken = other.takeChild(0);
    EXPECT_EQ(taken.key(), 2);
    EXPECT_EQ(taken.countChildsReal(), 0);
    EXPECT_EQ(keys(other), QList<ZrSqlKey> {4});
    ZrGridItem holder;
    other.moveChildIdentity(0, holder);
    EXPECT_EQ(holder.key(), 4);
    EXPECT_EQ(other.countChilds(), 0);
    ZrGridItem target(70);
    target.appendChild(ZrGridItem(71));
    ZrGridItem moved;
    makeTree(moved);
    // The whole tree lands at row 0 and pushes 71 to row 1. The source is left with key 0, so its
    // old content has one holder.
    target.insertChildIdentity(0, moved);
    EXPECT_EQ(keys(target), (QList<ZrSqlKey> {1, 71}));
    EXPECT_EQ(target.childAt(0).parent(), &target);
    EXPECT_EQ(keys(target.childAt(0)), (QList<ZrSqlKey> {2, 4}));
    EXPECT_EQ(moved.key(), 0);
}

TEST_F(ZrGridBufferTest, ItemCellsReadAsVariantsFollowNewRowData)
{
    // A timestamp cell keeps the QDateTime of its first read: every read must give what the
    // QDateTime built from its parts gives (also in the spring gap and the autumn overlap), a
    // reloaded row its new values and a copy taken before the reload its old ones.
    struct Case
    {
        // In Berlin, 2:30 on 31 March 2024 was skipped by the clock change and 2:30 on 27 October
        // 2024 came twice. 30 February is no date at all and gives an invalid QDateTime.
        int year, month, day, hour, minute;
    } cases[] = {{2024, 3, 5, 7, 4}, {2024, 3, 31, 2, 30}, {2024, 10, 27, 2, 30}, {2024, 2, 30, 12, 0}};
    for (const char *zone : {"UTC", "Europe/Berlin"}) {
        // The zone applies for the run of this loop body. It must be set before the timestamps are
        // built, since they are read as local time.
        const ZrTest::ScopedTimeZone timeZone(zone);
        for (const Case &c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 %2-%3-%4 %5:%6")
                             .arg(QLatin1String(zone))
                             .arg(c.year)
                             .arg(c.month)
                             .arg(c.day)
                             .arg(c.hour)
                             .arg(c.minute)
                             .toStdString());
            ZrSqlVariant parts;
            parts.setTimestamp(c.year, c.month, c.day, c.hour, c.minute, 9, 250);
            // This is the reference value, made by Qt from the same parts. Seconds and
            // milliseconds are nonzero so that losing either would show.
            const QDateTime built(QDate(c.year, c.month, c.day), QTime(c.hour, c.minute, 9, 250), Qt::LocalTime);
            ZrGridItem item(1, ZrSqlVariantList {parts, ZrSqlVariant(QStringLiteral("a")), ZrSqlVariant()});
            // The first round may create the kept QDateTime, the second reads after it exists. The
            // comparisons through dataAt() check that this leaves the cell equal to a variant
            // built from the QDateTime.
            for (int read = 0; read < 2; ++read) {
                EXPECT_EQ(item.variantAt(0), QVariant(built));
                EXPECT_EQ(item.variantAt(0).toDateTime().time(), built.time());
                EXPECT_TRUE(item.dataAt(0) == ZrSqlVariant(built));
                EXPECT_EQ(item.dataAt(0).asString(), ZrSqlVariant(built).asString());
                EXPECT_EQ(item.variantAt(1), QVariant(QStringLiteral("a")));
                EXPECT_FALSE(item.variantAt(2).isValid());
            }
            // The copy is taken after the reads, so it starts from a cell that may already hold
            // its QDateTime. The reload of item must not reach it.
            const ZrGridItem copy(item);
            parts.setTimestamp(2025, 6, 7, 8, 9, 10, 11);
            item.setData(ZrSqlVariantList {parts, ZrSqlVariant(7), ZrSqlVariant()});
            EXPECT_EQ(item.variantAt(0), QVariant(QDateTime(QDate(2025, 6, 7), QTime(8, 9, 10, 11), Qt::LocalTime)));
            // The second cell changes from text to a number, so a leftover of the old row would
            // show up as "a".
            EXPECT_EQ(item.variantAt(1), QVariant(7));
            EXPECT_EQ(copy.dataAt(0).asVariant(), QVariant(built));
        }
    }
}

// The message names the method that failed, so the table pairs each call with its own text. The
// calls run while item has no children.
TEST_F(ZrGridBufferTest, ChildAccessWithoutChildrenThrows)
{
    ZrGridItem item(1);
    // Calling through a const reference selects the const overload of childAt(), which reports
    // itself separately.
    const ZrGridItem &constItem = item;
    struct Case {
        const char *message;
        std::function<void()> call;
    } cases[] = {
        {"ZrGridItem::childAt() was called without children", [&] { item.childAt(0); }},
        {"ZrGridItem::childAt() const was called without children", [&] { constItem.childAt(0); }},
        {"ZrGridItem::takeChild() was called without children", [&] { item.takeChild(0); }},
        {"ZrGridItem::moveChildIdentity() was called without children", [&] { item.moveChildIdentity(0, item); }},
        {"ZrGridItem::removeChild() was called without children", [&] { item.removeChild(0); }},
    };
    for (const Case &c : cases) {
        try {
            c.call();
            // This line is reached when the call did not throw. ADD_FAILURE does not leave the
            // test, so the remaining cases still run.
            ADD_FAILURE() << "no exception: " << c.message;
        } catch (const std::runtime_error &error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
    // Out of range with a child list is the same failure.
    item.appendChild(ZrGridItem(2));
    // With one child, row 0 is the valid one; 1 and -1 test both sides of the range.
    EXPECT_THROW(item.childAt(1), std::runtime_error);
    EXPECT_THROW(item.childAt(-1), std::runtime_error);
}

TEST_F(ZrGridBufferTest, RowLimitFromSystemIni)
{
    struct Case {
        const char *ini; // null: no System.ini at all
        int maxRows;
    } cases[] = {
        {nullptr, 2000},
        {"[GlobalSettings]\r\nOther=1\r\n", 2000},
        {"[GlobalSettings]\r\nRowLimit=5\r\n", 5},
        {"[GlobalSettings]\r\nrowlimit= 250 \r\n", 250},
        {"[Other]\r\nRowLimit=5\r\n", 2000},
        // Not a whole number above 0: as if missing.
        {"[GlobalSettings]\r\nRowLimit=0\r\n", 2000},
        {"[GlobalSettings]\r\nRowLimit=-3\r\n", 2000},
        {"[GlobalSettings]\r\nRowLimit=many\r\n", 2000},
        {"[GlobalSettings]\r\nRowLimit=\r\n", 2000},
    };
    // The case without a file has to stay first: nothing deletes System.ini once a later case has
    // written it.
    for (const Case &c : cases) {
        if (c.ini)
            writeSystemIni(c.ini);
        // A new buffer follows the setting without a call of setRowLimit(), so maxRows() shows
        // directly what was made of the ini text.
        TestBuffer buffer;
        EXPECT_EQ(buffer.maxRows(), c.maxRows) << (c.ini ? c.ini : "no ini");
    }

    writeSystemIni("[GlobalSettings]\r\nRowLimit=3\r\n");
    TestBuffer buffer;
    // The question comes before the append: with 0, 1 and 2 rows another is allowed, with 3 rows
    // the limit of 3 is reached.
    for (int key = 1; key <= 3; ++key) {
        EXPECT_TRUE(buffer.isOneMoreRowAllowed()) << key;
        buffer.append(key);
    }
    EXPECT_FALSE(buffer.isOneMoreRowAllowed());
    // Children do not count.
    buffer.append(9, buffer.rowAt(0, nullptr, false));
    buffer.setRowLimit(ZrGridBuffer::NoRowLimit);
    // -1 stands for no limit, so a further row is allowed although the three from before are still
    // there.
    EXPECT_EQ(buffer.maxRows(), -1);
    EXPECT_TRUE(buffer.isOneMoreRowAllowed());
    buffer.setRowLimit(ZrGridBuffer::DefaultRowLimit);
    // The default is 2000 even while System.ini says 3; SettingsRowLimit below brings back the 3.
    EXPECT_EQ(buffer.maxRows(), 2000);
    // A number outside the enum is treated as no limit.
    buffer.setRowLimit(static_cast<ZrGridBuffer::RowLimit>(7));
    EXPECT_EQ(buffer.maxRows(), -1);
    buffer.setRowLimit(ZrGridBuffer::SettingsRowLimit);
    EXPECT_EQ(buffer.maxRows(), 3);

    // The limit travels through string-based queued connections.
    EXPECT_EQ(QMetaType::type("ZrGridBuffer::RowLimit"), qMetaTypeId<ZrGridBuffer::RowLimit>());
    QMetaObject::invokeMethod(&buffer, "setRowLimit", Qt::QueuedConnection,
                              Q_ARG(ZrGridBuffer::RowLimit, ZrGridBuffer::NoRowLimit));
    // The queued call runs when events are processed, so the result has to be waited for.
    // maxRows() was 3 before, so -1 proves that the argument arrived.
    EXPECT_TRUE(ZrBaseTest::waitFor([&] { return buffer.maxRows() == -1; }, 5000));
}

// identifierFetched is emitted when append() adds an awaited key, and the key is then no longer
// awaited. The counts in fetched run through the whole test: 5, 7, 8 and 9 make four.
TEST_F(ZrGridBufferTest, AwaitedKeysAreAnnouncedOnceByAppend)
{
    TestBuffer buffer;
    QSignalSpy appended(&buffer, SIGNAL(appended(int, ZrGridItem *)));
    QSignalSpy fetched(&buffer, &ZrGridBuffer::identifierFetched);
    buffer.setKeys({5, 7, 0});

    ZrGridItem *first = buffer.append(5);
    ASSERT_EQ(appended.count(), 1);
    EXPECT_EQ(appended.at(0).at(0).toInt(), 0);
    EXPECT_EQ(appended.at(0).at(1).value<ZrGridItem *>(), nullptr);
    ASSERT_EQ(fetched.count(), 1);
    EXPECT_EQ(fetched.at(0).at(0).toInt(), 5);

    buffer.append(5);
    buffer.append(6);
    buffer.insert(0, 7, nullptr);
    buffer.insert(0, ZrGridItem(7), first);
    // Still one: 5 was already announced, 6 is not awaited, and insert() does not announce 7
    // although it is awaited. The appended signal, however, comes for inserts too, which makes
    // five.
    EXPECT_EQ(fetched.count(), 1);
    EXPECT_EQ(appended.count(), 5);
    // An append below a parent announces the key as well. The row is 1 because the inserted 7
    // already holds row 0 of first.
    buffer.append(7, first);
    ASSERT_EQ(fetched.count(), 2);
    EXPECT_EQ(appended.last().at(0).toInt(), 1);
    EXPECT_EQ(appended.last().at(1).value<ZrGridItem *>(), first);

    // setKey replaces the list; key 0 is never awaited.
    buffer.setKey(8);
    buffer.addKey(0);
    buffer.append(0);
    buffer.append(8);
    EXPECT_EQ(fetched.count(), 3);
    buffer.append(8);
    EXPECT_EQ(fetched.count(), 3);

    // Awaited keys survive clear.
    buffer.addKey(9);
    QSignalSpy cleared(&buffer, &ZrGridBuffer::cleared);
    buffer.clear();
    EXPECT_EQ(cleared.count(), 1);
    EXPECT_EQ(buffer.rowCount(nullptr), 0);
    buffer.append(9);
    EXPECT_EQ(fetched.count(), 4);
}

// Receivers run inside the buffer's own calls here, because the connections are direct. Appending
// 5 makes the first receiver append 6; 6 is not awaited, so the chain ends with two rows.
TEST_F(ZrGridBufferTest, ReceiversMayReachTheBufferAgain)
{
    TestBuffer buffer;
    buffer.setKey(5);
    // A direct receiver that appends, loads or removes rows must not deadlock on the buffer.
    QObject::connect(&buffer, &ZrGridBuffer::identifierFetched, &buffer, [&](ZrSqlKey key) { buffer.append(key + 1); },
                     Qt::DirectConnection);
    // Counts the rows that could be read with validation from inside the appended signal, one for
    // 5 and one for 6.
    int loaded = 0;
    QObject::connect(
        &buffer, &ZrGridBuffer::appended, &buffer,
        [&](int row, ZrGridItem *parent) {
            if (buffer.rowAt(row, parent, true))
                ++loaded;
        },
        Qt::DirectConnection);
    QObject::connect(
        &buffer, &ZrGridBuffer::removed, &buffer, [&](int, ZrGridItem *) { buffer.insert(0, 42, nullptr); },
        Qt::DirectConnection);
    buffer.append(5);
    EXPECT_EQ(buffer.rowCount(nullptr), 2);
    EXPECT_EQ(loaded, 2);
    // Removing 6 leaves 5, and the receiver then puts 42 in front while the removal is still being
    // announced. The rows are 42 and 5.
    buffer.removeByKey(6);
    EXPECT_EQ(buffer.keyAt(0, nullptr), 42);
    EXPECT_EQ(buffer.rowCount(nullptr), 2);
}

// The rows are 1, 0 and 3 at the top, and 2 and 3 below 1. Key 3 is stored twice on purpose, to
// show which one a search finds.
TEST_F(ZrGridBufferTest, RowAccessEdgeCases)
{
    TestBuffer buffer;
    ZrGridItem *top = buffer.append(1);
    buffer.append(2, top);
    buffer.append(3, top);
    buffer.insert(1, 0, nullptr);
    buffer.append(3);

    // Key 0 is never found, even when stored; keys are found depth first.
    EXPECT_EQ(buffer.indexByKey(0), nullptr);
    EXPECT_EQ(buffer.keyAt(1, nullptr), 0);
    EXPECT_EQ(buffer.indexByKey(3), &top->childAt(1));
    // The index counts within the item's own parent, so the 3 below top is at 1 and the 3 at top
    // level at 2.
    EXPECT_EQ(buffer.indexOf(&top->childAt(1)), 1);
    EXPECT_EQ(buffer.indexOf(buffer.rowAt(2, nullptr, false)), 2);
    EXPECT_EQ(buffer.indexOf(nullptr), -1);
    // It has the key of two stored items but is neither of them: indexOf() looks for the item, not
    // for its key.
    ZrGridItem stranger(3);
    EXPECT_EQ(buffer.indexOf(&stranger), -1);

    // Covers -1, valid rows and the first row past the end: 3 at top level, 2 below top. Top-level
    // row 1 is left out because its real key 0 could not be told from "no item".
    struct Case {
        int row;
        ZrGridItem *parent;
        ZrSqlKey key; // 0: no item
    } cases[] = {
        {-1, nullptr, 0}, {0, nullptr, 1}, {2, nullptr, 3}, {3, nullptr, 0},
        {-1, top, 0},     {1, top, 3},     {2, top, 0},     {3, top, 0},
    };
    for (const Case &c : cases) {
        for (bool validate : {false, true}) {
            const ZrGridItem *item = buffer.rowAt(c.row, c.parent, validate);
            EXPECT_EQ(item ? item->key() : 0, c.key) << c.row << (c.parent ? " child" : " top") << validate;
        }
    }
    EXPECT_EQ(buffer.keyAt(1, top), 3);
    // Rows made from a key have no child list, unlike copies.
    EXPECT_EQ(buffer.rowCount(&top->childAt(0)), 0);
    EXPECT_EQ(buffer.rowCount(buffer.rowAt(1, nullptr, false)), 0);
    EXPECT_EQ(buffer.keyAt(5, top), 0);
    EXPECT_EQ(buffer.rowCount(top), 2);
    EXPECT_EQ(buffer.rowCount(nullptr), 3);

    // Validation loads a row once.
    buffer.validations = 0;
    // The loop above has already read this row with validation, so its value 30 is there and the
    // counter stays at 0.
    const ZrGridItem *loaded = buffer.rowAt(2, nullptr, true);
    EXPECT_EQ(loaded->dataAt(0).asInt32(0), 30);
    buffer.rowAt(2, nullptr, true);
    EXPECT_EQ(buffer.validations, 0);
    // Key 3 is found depth first, so the item below top is invalidated, not the top-level one.
    // Reading that child again is the single load counted.
    buffer.invalidateByKey(3, false);
    buffer.rowAt(1, top, true);
    EXPECT_EQ(buffer.validations, 1);
}

TEST_F(ZrGridBufferTest, RemovalsInvalidationsAndMoves)
{
    TestBuffer buffer;
    ZrGridItem *top = buffer.append(1);
    buffer.append(2, top);
    buffer.append(3);
    QSignalSpy removed(&buffer, SIGNAL(removed(int, ZrGridItem *)));
    QSignalSpy invalidated(&buffer, &ZrGridBuffer::invalidated);
    QSignalSpy silent(&buffer, &ZrGridBuffer::invalidatedSilent);

    // Unknown keys and rows change nothing and say nothing.
    buffer.removeByKey(99);
    buffer.removeByRow(-1, nullptr);
    buffer.removeByRow(5, nullptr);
    buffer.removeByRow(3, top);
    buffer.removeByRow(0, buffer.rowAt(1, nullptr, false));
    buffer.invalidateByKey(99, false);
    buffer.invalidateByRow(-1, nullptr, false);
    buffer.invalidateByRow(2, nullptr, false);
    buffer.invalidateByRow(1, top, true);
    buffer.invalidateByRow(0, buffer.rowAt(1, nullptr, false), true);
    EXPECT_EQ(removed.count() + invalidated.count() + silent.count(), 0);
    EXPECT_EQ(buffer.rowCount(nullptr), 2);

    buffer.rowAt(0, top, true);
    // Extended data is added to the loaded row so that the test can see the invalidation clear it
    // along with the fetched mark.
    buffer.rowAt(0, top, false)->setExtendedData(1);
    buffer.invalidateByKey(2, true);
    ASSERT_EQ(silent.count(), 1);
    EXPECT_EQ(silent.at(0).at(0).value<ZrGridItem *>(), &top->childAt(0));
    EXPECT_FALSE(top->childAt(0).isFetched());
    EXPECT_FALSE(top->childAt(0).extendedData().isValid());
    // The count of 1 afterwards also shows that the silent invalidation before it did not emit the
    // normal signal.
    buffer.invalidateByRow(1, nullptr, false);
    EXPECT_EQ(invalidated.count(), 1);

    // Removing the last child drops the child list.
    buffer.removeByKey(2);
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(0).toInt(), 0);
    EXPECT_EQ(removed.at(0).at(1).value<ZrGridItem *>(), top);
    EXPECT_EQ(buffer.rowCount(top), 0);

    // Identities carry whole subtrees; takeRow leaves the children behind.
    top->appendChild(ZrGridItem(4));
    top->childAt(0).appendChild(ZrGridItem(5));
    const ZrGridItem *subtree = &top->childAt(0);
    ZrGridItem holder;
    // Row 1 leaves the buffer together with 4 and 5. The test goes on with holder, subtree and
    // later back, as top no longer stands for a row of the buffer.
    buffer.moveIdentity(0, holder);
    EXPECT_EQ(buffer.rowCount(nullptr), 1);
    EXPECT_EQ(&holder.childAt(0), subtree);
    QSignalSpy appended(&buffer, SIGNAL(appended(int, ZrGridItem *)));
    buffer.insertIdentity(1, holder);
    ASSERT_EQ(appended.count(), 1);
    EXPECT_EQ(appended.at(0).at(0).toInt(), 1);
    ZrGridItem *back = buffer.rowAt(1, nullptr, false);
    EXPECT_EQ(back->key(), 1);
    // Top-level rows have no parent item, while the moved child must point to the item now stored
    // in the buffer.
    EXPECT_EQ(back->parent(), nullptr);
    EXPECT_EQ(&back->childAt(0), subtree);
    EXPECT_EQ(subtree->parent(), back);
    EXPECT_EQ(buffer.indexByKey(5), &back->childAt(0).childAt(0));

    const ZrGridItem taken = buffer.takeRow(1, nullptr);
    EXPECT_EQ(taken.key(), 1);
    EXPECT_EQ(taken.countChildsReal(), 0);
    EXPECT_EQ(buffer.rowCount(nullptr), 1);
    // Taking the row by value dropped its children, so key 5 can no longer be found.
    EXPECT_EQ(buffer.indexByKey(5), nullptr);
}
