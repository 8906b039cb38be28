// Generated table classes of made-up catalogue entries (Tests/Catalogue).

#include "ZrColumn.h"
#include "ZrEntityColumns.h"
#include "ZrEntityInfo.h"
#include "ZrEntityRow.h"
#include "ZrItems.h"
#include "ZrTestFiles.h"
#include "ZrTestMain.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using POCO::ZrItems;
using POCO::ZrTestFiles;
using POCO::ZrTestMain;

// Checks the list that the generated class hands out: order, key flag, type and display name. The
// positions used below count from zero in this same order, so 8 is ID, 0 is FILES$ID_FILE, 4 is
// NOTE and 2 is TYPE; a column put in the middle shifts them.
TEST(ZrPocoPattern, ColumnsFollowTheCatalogue)
{
    const auto columns = ZrTestFiles::getColumnDefinition();
    QStringList names;
    for (auto it = columns->constBegin(); it != columns->constEnd(); ++it)
        names << (*it)->getName();
    EXPECT_EQ(names, (QStringList {"FILES$ID_FILE", "PRIVATE", "TYPE", "TYPEID", "NOTE", "DATA", "CREATED", "AMOUNT",
                                   "ID"}));
    EXPECT_TRUE(columns->columnAt(8)->isPrimaryKey());
    EXPECT_FALSE(columns->columnAt(0)->isPrimaryKey());
    EXPECT_EQ(columns->columnAt(4)->getType(), ZrSqlType::Blob);
    EXPECT_EQ(columns->columnAt(2)->getType(), ZrSqlType::Smallint);
    EXPECT_EQ(columns->columnAt(2)->getDisplayName(), QStringLiteral("TYPE"));

    // A lower-case name is used as written; a table without a key has no flag.
    EXPECT_EQ(ZrTestMain::info()->getTableName(), QStringLiteral("test_Main"));
    // The name has to agree by both roads: the static info above and the entity of a
    // default-constructed object.
    EXPECT_EQ(ZrTestMain().entity()->getTableName(), QStringLiteral("test_Main"));
    EXPECT_FALSE(ZrTestMain::getColumnDefinition()->columnAt(0)->isPrimaryKey());
}

TEST(ZrPocoPattern, StaticsAreMadeOnceAndShared)
{
    // Eight threads ask for the info at once. Each writes only its own slot, so no lock is needed,
    // and the vector has its full size beforehand because growing it would move the slots the
    // threads hold by reference.
    std::vector<std::shared_ptr<ZrEntityInfo>> infos(8);
    std::vector<std::thread> threads;
    for (auto &info : infos)
        threads.emplace_back([&info] { info = ZrItems::info(); });
    // Joining makes the threads' writes visible before the slots are read; a std::thread destroyed
    // while still joinable would end the program.
    for (auto &thread : threads)
        thread.join();
    for (const auto &info : infos)
        EXPECT_EQ(info, infos.front());
    EXPECT_EQ(infos.front()->getColumns(), ZrItems::getColumnDefinition());
    EXPECT_EQ(infos.front()->getTableName(), QStringLiteral("ITEMS"));

    const auto item = ZrItems::create(nullptr);
    // The object wraps the shared column list in an entity of its own: columns and table name
    // agree with the static info, but the pointers differ.
    EXPECT_EQ(item->entity()->getColumns(), ZrItems::getColumnDefinition());
    EXPECT_NE(item->entity(), ZrItems::info());
    EXPECT_EQ(item->entity()->getTableName(), QStringLiteral("ITEMS"));
}

TEST(ZrPocoPattern, AccessorsReadAndWriteTheRow)
{
    ZrTestFiles files;
    // Nothing set: the null results.
    EXPECT_EQ(files.getId(), 0);
    EXPECT_EQ(files.getType_(), 0);
    EXPECT_EQ(files.getAmount(), 0.0);
    EXPECT_TRUE(files.getPrivate_().isEmpty());
    EXPECT_FALSE(files.getCreated().isValid());
    EXPECT_TRUE(files.getData().isEmpty());
    // The getters give 0 or an empty text for an unset column, so the has functions are what shows
    // that nothing is there.
    EXPECT_FALSE(files.hasId() || files.hasPrivate_() || files.hasNote() || files.hasFiles_id_file());

    const QDateTime created(QDate(2024, 2, 29), QTime(23, 59, 58));
    files.setFiles_id_file(12);
    files.setPrivate_(QStringLiteral("Y"));
    files.setType_(3);
    files.setTypeid(4);
    files.setNote(QStringLiteral("Grüße"));
    // The length is passed because the data starts with a zero byte, where a QByteArray made from
    // the bare pointer would end.
    files.setData(QByteArray("\x00\x01", 2));
    files.setCreated(created);
    files.setAmount(2.5);
    files.setId(99);
    EXPECT_EQ(files.getFiles_id_file(), 12);
    EXPECT_EQ(files.row()->valueForKey(QStringLiteral("FILES$ID_FILE")), ZrSqlVariant(12));
    EXPECT_EQ(files.getPrivate_(), QStringLiteral("Y"));
    EXPECT_EQ(files.getType_(), 3);
    EXPECT_EQ(files.getTypeid(), 4);
    EXPECT_EQ(files.getNote(), QStringLiteral("Grüße"));
    // The text went in as a QString, yet the row holds it as a Blob, the type of the NOTE column.
    EXPECT_EQ(files.row()->valueForKey(QStringLiteral("NOTE")).getType(), ZrSqlType::Blob);
    EXPECT_EQ(files.getData(), QByteArray("\x00\x01", 2));
    EXPECT_EQ(files.getCreated(), created);
    EXPECT_EQ(files.getAmount(), 2.5);
    EXPECT_EQ(files.getId(), 99);
    EXPECT_TRUE(files.hasId());

    // A null QString takes the value away again: the column held "Y" until here.
    files.setPrivate_(QString());
    EXPECT_FALSE(files.hasPrivate_());
    EXPECT_TRUE(files.getPrivate_().isEmpty());

    // A copy shares the row.
    ZrTestFiles copy(files);
    copy.setId(100);
    EXPECT_EQ(files.getId(), 100);

    // Without a row the accessors read null and write nothing.
    copy.setRow(nullptr);
    copy.setId(5);
    EXPECT_EQ(copy.getId(), 0);
    EXPECT_FALSE(copy.hasId());
}

TEST(ZrPocoPattern, OtherColumnsKeepTheTableName)
{
    const auto columns = ZrEntityColumns::create();
    // The list has ID alone, so NAME is unknown to this object. The table name is still ITEMS,
    // because it comes from the class and not from the columns.
    columns->append(ZrColumn::create(QStringLiteral("ID"), ZrSqlType::Integer, true));
    ZrItems item(columns);
    EXPECT_EQ(item.entity()->getTableName(), QStringLiteral("ITEMS"));
    item.setName(QStringLiteral("Box"));
    // The write to NAME above raised no error and left no value behind, whereas ID, which is in
    // the list, keeps its 1.
    EXPECT_FALSE(item.hasName());
    EXPECT_TRUE(item.getName().isEmpty());
    item.setId(1);
    EXPECT_EQ(item.getId(), 1);

    // With a null column list the class takes its own full list, and the 1 under ID comes over
    // from the given row.
    ZrItems fromRow(*item.row(), nullptr);
    EXPECT_EQ(fromRow.entity()->getColumns(), ZrItems::getColumnDefinition());
    EXPECT_EQ(fromRow.getId(), 1);
}

TEST(ZrPocoPattern, CopyEmptyIsOfTheSameClassWithoutValues)
{
    auto item = ZrItems::create(nullptr);
    item->setId(7);
    item->setName(QStringLiteral("Box"));
    const std::shared_ptr<ZrPoco> empty = item->copyEmpty();
    // copyEmpty returns a base pointer, so the cast is what proves the class. It is asserted
    // because the lines below dereference the result.
    const auto typed = std::dynamic_pointer_cast<ZrItems>(empty);
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->entity()->getTableName(), QStringLiteral("ITEMS"));
    EXPECT_EQ(typed->entity()->getColumns(), item->entity()->getColumns());
    EXPECT_TRUE(typed->row()->values().isEmpty());
    // Writing 8 to the empty copy has to leave the 7 in the source, which shows that the two have
    // separate rows.
    typed->setId(8);
    EXPECT_EQ(item->getId(), 7);
}
