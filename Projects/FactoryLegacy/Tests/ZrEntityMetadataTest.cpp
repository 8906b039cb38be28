// Columns, column lists and table descriptions: lookup ignoring case, sharing between holders.

#include "ZrColumn.h"
#include "ZrEntityColumns.h"
#include "ZrEntityInfo.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(ZrEntityColumns, LookupIgnoresCaseAndFindsTheFirstMatch)
{
    ZrEntityColumns columns;
    // The result of append is the index of the new column.
    EXPECT_EQ(columns.append(ZrColumn::create(QStringLiteral("ID_USER"), ZrSqlType::Integer, true)), 0);
    EXPECT_EQ(columns.append(ZrColumn::create(QStringLiteral("Name"), ZrSqlType::String, false)), 1);
    EXPECT_EQ(columns.append(ZrColumn::create(QStringLiteral("NAME"), ZrSqlType::Blob, false)), 2);

    EXPECT_EQ(columns.columnByKey(u"id_user"), columns.columnAt(0));
    EXPECT_EQ(columns.indexByKey(u"id_user"), 0);
    // The third column is spelled exactly like this, but the second matches when case is ignored
    // and comes first, so index 1 wins.
    EXPECT_EQ(columns.columnByKey(u"NAME"), columns.columnAt(1));
    EXPECT_EQ(columns.indexByKey(u"name"), 1);
    EXPECT_EQ(columns.columnByKey(u"missing"), nullptr);
    EXPECT_EQ(columns.indexByKey(u"missing"), -1);

    // A column listed twice answers with its first place.
    columns.append(columns.columnAt(0));
    // Before this the order is ID_USER, Name, NAME, ID_USER. Removing the first place leaves the
    // repeated entry at index 2, and the same column is found there.
    columns.remove(0);
    EXPECT_EQ(columns.indexByKey(u"ID_USER"), 2);
    columns.insert(ZrColumn::create(QStringLiteral("FIRST"), ZrSqlType::Date, false), 0);
    EXPECT_EQ(columns.columnAt(0)->getName(), QStringLiteral("FIRST"));
    EXPECT_EQ(columns.count(), 4);
    EXPECT_EQ(columns.constEnd() - columns.constBegin(), 4);
}

// With one column, reading and removing accept just index 0, while insert also accepts 1, the
// place behind the last column; 2 would leave a gap and throws.
TEST(ZrEntityColumns, IndexesOutsideTheirRangeThrow)
{
    ZrEntityColumns columns;
    columns.append(ZrColumn::create(QStringLiteral("ID"), ZrSqlType::Integer, true));
    EXPECT_THROW(columns.columnAt(1), std::out_of_range);
    EXPECT_THROW(columns[-1], std::out_of_range);
    EXPECT_THROW(columns.remove(1), std::out_of_range);
    EXPECT_THROW(columns.insert(ZrColumn::create(QStringLiteral("X"), ZrSqlType::String, false), 2),
                 std::out_of_range);
    // Inserting at the count works as an append.
    columns.insert(ZrColumn::create(QStringLiteral("LAST"), ZrSqlType::String, false), 1);
    EXPECT_EQ(columns[1]->getName(), QStringLiteral("LAST"));
}

TEST(ZrEntityColumns, CopyHasItsOwnSequenceOverTheSameColumns)
{
    const auto original = ZrEntityColumns::create();
    original->append(ZrColumn::create(QStringLiteral("ID"), ZrSqlType::Integer, true));
    const auto copy = ZrEntityColumns::create(original);
    copy->append(ZrColumn::create(QStringLiteral("NAME"), ZrSqlType::String, false));
    EXPECT_EQ(original->count(), 1);
    EXPECT_EQ(copy->count(), 2);
    // Both lists point to the same column object, so a change made through the copy shows in the
    // original, although the column added to the copy does not.
    copy->columnAt(0)->setDisplayName(QStringLiteral("Number"));
    EXPECT_EQ(original->columnAt(0)->getDisplayName(), QStringLiteral("Number"));
    EXPECT_EQ(original->columnAt(0)->getName(), QStringLiteral("ID"));
}

TEST(ZrColumn, CreateSetsEveryField)
{
    const auto column = ZrColumn::create(QStringLiteral("ID_USER"), ZrSqlType::Integer, true);
    EXPECT_EQ(column->getName(), QStringLiteral("ID_USER"));
    // The display name starts out equal to the name until it is set separately.
    EXPECT_EQ(column->getDisplayName(), QStringLiteral("ID_USER"));
    EXPECT_EQ(column->getType(), ZrSqlType::Integer);
    EXPECT_TRUE(column->isPrimaryKey());
    const ZrColumn empty;
    EXPECT_TRUE(empty.getName().isEmpty());
    EXPECT_EQ(empty.getType(), ZrSqlType::Null);
    EXPECT_FALSE(empty.isPrimaryKey());
}

// A description without a given list still has one, never a null pointer, and two such
// descriptions do not share theirs.
TEST(ZrEntityInfo, SharesAGivenListAndMakesItsOwnOtherwise)
{
    const ZrEntityInfo plain;
    const auto made = ZrEntityInfo::create();
    ASSERT_NE(plain.getColumns(), nullptr);
    ASSERT_NE(made->getColumns(), nullptr);
    EXPECT_NE(plain.getColumns(), made->getColumns());
    EXPECT_TRUE(made->getTableName().isEmpty());

    const auto columns = ZrEntityColumns::create();
    ZrEntityInfo info(columns);
    info.setTableName(QStringLiteral("ITEMS"));
    // The column goes into the list handed in, so the holder outside sees it too.
    info.addColum(ZrColumn::create(QStringLiteral("ID"), ZrSqlType::Integer, true));
    EXPECT_EQ(columns->count(), 1);

    // Copying duplicates the table name but shares the column list: renaming the copy leaves ITEMS
    // in place, whereas adding NAME through the copy raises the original's count to 2.
    ZrEntityInfo copy(info);
    copy.setTableName(QStringLiteral("OTHER"));
    EXPECT_EQ(info.getTableName(), QStringLiteral("ITEMS"));
    EXPECT_EQ(copy.getColumns(), columns);
    copy.addColum(ZrColumn::create(QStringLiteral("NAME"), ZrSqlType::String, false));
    EXPECT_EQ(info.getColumns()->count(), 2);
}
