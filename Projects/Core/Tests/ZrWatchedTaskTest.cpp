/*
 * Checks a task handle built around a shared cancellation token. Destroying a handle cancels the
 * token for all who share it, while assigning to a handle lets its old token go uncancelled. The
 * std::optional lets the test destroy one handle while a copy lives on.
 */
#include "ZrTaskCancelationToken.h"
#include "ZrWatchedTask.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

TEST(ZrWatchedTask, DestroyingAnyHandleCancelsTheSharedToken)
{
    auto token = std::make_shared<ZrTaskCancelationToken>();
    std::optional<ZrWatchedTask> handle(token);
    EXPECT_FALSE(handle->isCanceled());

    const ZrWatchedTask copy(*handle);
    handle.reset();
    EXPECT_TRUE(token->isCanceled());
    EXPECT_TRUE(copy.isCanceled());
}

TEST(ZrWatchedTask, CancelAndAnAlreadyCancelledTokenShowAtOnce)
{
    auto token = std::make_shared<ZrTaskCancelationToken>();
    ZrWatchedTask handle(token);
    handle.cancel();
    handle.cancel();
    EXPECT_TRUE(token->isCanceled());

    auto cancelled = std::make_shared<ZrTaskCancelationToken>();
    cancelled->cancel();
    EXPECT_TRUE(ZrWatchedTask(cancelled).isCanceled());
}

TEST(ZrWatchedTask, AssignmentSharesTheOtherTokenAndReleasesItsOwnUncancelled)
{
    auto own = std::make_shared<ZrTaskCancelationToken>();
    auto other = std::make_shared<ZrTaskCancelationToken>();
    {
        ZrWatchedTask handle(own);
        const ZrWatchedTask source(other);
        handle = source;
        // Only the local pointer is left, so the handle gave up its share at the assignment.
        EXPECT_EQ(own.use_count(), 1);
        EXPECT_FALSE(own->isCanceled());
        handle.cancel();
        EXPECT_TRUE(source.isCanceled());
    }
    // Both handles are gone by now, and their destruction concerned the other token alone.
    EXPECT_FALSE(own->isCanceled());
}

TEST(ZrWatchedTask, NullTokenGetsAFreshOne)
{
    const ZrWatchedTask handle(nullptr);
    EXPECT_FALSE(handle.isCanceled());
}
