/*
 * Checks how ZrCreateAndUpdateMetaData records are built, copied and moved, and that they cannot
 * be assigned. Dates are compared by value, users by address and by the use count of their shared
 * pointers, which shows that records share a user object and do not duplicate it.
 */
#include "ZrCreateAndUpdateMetaData.h"
#include "ZrUserWithAliasAndName.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

// Checked while compiling: an assignment operator added later stops the build.
static_assert(!std::is_copy_assignable_v<ZrCreateAndUpdateMetaData>, "built once, never assigned");
static_assert(!std::is_move_assignable_v<ZrCreateAndUpdateMetaData>, "built once, never assigned");

TEST(ZrCreateAndUpdateMetaData, DefaultHasNoUsersAndCurrentDates)
{
    // The two clock readings enclose the construction, so the dates can be checked without a fixed
    // clock.
    const QDateTime before = QDateTime::currentDateTime();
    const ZrCreateAndUpdateMetaData record;
    const QDateTime after = QDateTime::currentDateTime();

    EXPECT_FALSE(record.userCreated.has_value());
    EXPECT_FALSE(record.userLastChanged.has_value());
    EXPECT_LE(before, record.creationDate);
    EXPECT_LE(record.creationDate, record.lastChangeDate);
    EXPECT_LE(record.lastChangeDate, after);
}

TEST(ZrCreateAndUpdateMetaData, UsersAreSharedByEveryRecordAndCopy)
{
    const auto creator = std::make_shared<const ZrUserWithAliasAndName>(1, "ab", "Anna Berg");
    const auto changer = std::make_shared<const ZrUserWithAliasAndName>(2, "cd", "Carl Dahl");
    const QDateTime created(QDate(2023, 1, 2), QTime(3, 4, 5));
    const QDateTime changed(QDate(2024, 6, 7), QTime(8, 9, 10));

    const ZrCreateAndUpdateMetaData record(created, changed, creator, changer);
    // Two owners: the local pointer and the record.
    EXPECT_EQ(creator.use_count(), 2);
    EXPECT_EQ(changer.use_count(), 2);
    EXPECT_EQ(record.userCreated->get(), creator.get());
    EXPECT_EQ(record.userLastChanged->get(), changer.get());
    EXPECT_EQ(record.creationDate, created);
    EXPECT_EQ(record.lastChangeDate, changed);

    {
        // The inner scope ends the copy's life, so the count goes from 2 to 3 and back to 2.
        const ZrCreateAndUpdateMetaData copy(record);
        EXPECT_EQ(creator.use_count(), 3);
        EXPECT_EQ(copy.userCreated->get(), creator.get());
    }
    EXPECT_EQ(creator.use_count(), 2);

    const ZrCreateAndUpdateMetaData withoutUsers(created, changed, std::nullopt, std::nullopt);
    EXPECT_FALSE(withoutUsers.userCreated.has_value());
    EXPECT_FALSE(withoutUsers.userLastChanged.has_value());
}

TEST(ZrCreateAndUpdateMetaData, MovedFromRecordKeepsItsValues)
{
    const auto creator = std::make_shared<const ZrUserWithAliasAndName>(1, "ab", "Anna Berg");
    const QDateTime created(QDate(2023, 1, 2), QTime(3, 4, 5));
    ZrCreateAndUpdateMetaData source(created, created.addDays(1), creator, std::nullopt);

    const ZrCreateAndUpdateMetaData target(std::move(source));
    // Three owners are creator, source and target. Had the pointer been moved out of source, the
    // count would be 2 and the address check on source would fail.
    EXPECT_EQ(creator.use_count(), 3);
    EXPECT_EQ(source.userCreated->get(), creator.get()); // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(source.creationDate, created);
    EXPECT_EQ(source.lastChangeDate, created.addDays(1));
    EXPECT_EQ(target.userCreated->get(), creator.get());
    EXPECT_EQ(target.lastChangeDate, created.addDays(1));
}
