#include "ZrHookPoints.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace {

class ZrHookPointsTest : public ::testing::Test
{
protected:
    void TearDown() override { ZrHookPoints::clearAll(); }
};

} // namespace

// A point calls only its own callback, with the count, until it is cleared; an exception of
// the callback reaches the caller of reach().
TEST_F(ZrHookPointsTest, PointsCallTheirOwnCallbackUntilCleared)
{
    QStringList calls;
    const auto record = [&](const QString &name, qint64 count) { calls << QStringLiteral("%1=%2").arg(name).arg(count); };
    ZrHookPoints::reach("one", 1);
    EXPECT_TRUE(calls.isEmpty());

    ZrHookPoints::set("one", record);
    ZrHookPoints::reach("one", 7);
    ZrHookPoints::reach("two", 8);
    ZrHookPoints::reach("one");
    EXPECT_EQ(calls, QStringList({"one=7", "one=0"}));

    {
        const ZrHookPoints::ScopedHook two("two", record);
        ZrHookPoints::reach("two", 3);
    }
    ZrHookPoints::reach("two", 4);
    ZrHookPoints::set("one", {});
    ZrHookPoints::reach("one", 5);
    EXPECT_EQ(calls, QStringList({"one=7", "one=0", "two=3"}));

    ZrHookPoints::set("fails", [](const QString &, qint64) { throw std::runtime_error("stop here"); });
    EXPECT_THROW(ZrHookPoints::reach("fails"), std::runtime_error);
}

// Worker threads reach points while a test sets and clears them; a callback may clear itself.
TEST_F(ZrHookPointsTest, ReachFromOtherThreadsAndFromInsideACallback)
{
    std::atomic<int> hits{0};
    ZrHookPoints::set("worker", [&](const QString &name, qint64) {
        ++hits;
        ZrHookPoints::set(name, {});
    });
    std::atomic<bool> done{false};
    std::thread worker([&done] {
        for (int i = 0; i < 1000; ++i)
            ZrHookPoints::reach("worker", i);
        done = true;
    });
    for (int i = 0; i < 100; ++i)
        ZrHookPoints::set("other", [](const QString &, qint64) {});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!done) {
        // The worker is stuck in a hook point: it cannot be joined, and the test cannot go on.
        ADD_FAILURE() << "the worker did not reach its 1000 points within 30 s";
        std::fflush(nullptr);
        std::abort();
    }
    worker.join();
    EXPECT_EQ(hits.load(), 1);
}
