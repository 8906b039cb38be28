/*
 * Checks a timer that keeps a stack of start points: start pushes one, elapsed reads the newest,
 * and stop removes it and can print the result. Printing goes through Qt's debug output, so the
 * fixture installs a message handler that collects the texts in a global list the tests then
 * inspect. Timing expectations are lower bounds only, because a sleep may last longer than asked
 * but not shorter.
 */
#include "ZrHighResTimer.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <chrono>
#include <thread>

namespace {

// Global because a Qt message handler is a plain function pointer and cannot carry a reference to
// the fixture.
QStringList g_debugMessages;

void recordTimerDebug(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtDebugMsg)
        g_debugMessages.append(text);
}

class ZrHighResTimerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_debugMessages.clear();
        m_previous = qInstallMessageHandler(recordTimerDebug);
    }
    // Restores the earlier handler after each test, also after a failed ASSERT, so later tests
    // don't write into the list.
    void TearDown() override { qInstallMessageHandler(m_previous); }

    QtMessageHandler m_previous = nullptr;
};

void pause(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace

TEST_F(ZrHighResTimerTest, NeverStartedTimerMeasuresNothingAndPrintsNothing)
{
    ZrHighResTimer timer;
    EXPECT_TRUE(timer.ok());
    EXPECT_FALSE(!timer);
    EXPECT_EQ(timer.elapsedMicroseconds(), 0);
    EXPECT_EQ(timer.stopMicroseconds(true), 0);
    EXPECT_EQ(timer.stop(true), 0.0);
    EXPECT_TRUE(g_debugMessages.isEmpty());
}

TEST_F(ZrHighResTimerTest, NestedMeasurementsStopLastInFirstOut)
{
    ZrHighResTimer timer;
    timer.start(std::string("outer"));
    pause(20);
    timer.start();
    pause(5);
    EXPECT_GT(timer.elapsed(), 0.0);
    const int64_t inner = timer.stopMicroseconds(false);
    const int64_t outer = timer.stopMicroseconds(false);
    EXPECT_GE(inner, 5000);
    // The outer span contains the whole inner one plus the 20 ms pause before it, hence the 20000
    // microseconds on top.
    EXPECT_GE(outer, inner + 20000);
    EXPECT_EQ(timer.stopMicroseconds(false), 0) << "the stack is empty now";
    EXPECT_TRUE(g_debugMessages.isEmpty());
}

TEST_F(ZrHighResTimerTest, ElapsedKeepsTheStartPointAndStopRemovesIt)
{
    ZrHighResTimer timer;
    const std::string name = "kept";
    timer.start(name);
    pause(2);
    const int64_t first = timer.elapsedMicroseconds();
    EXPECT_GE(first, 2000);
    EXPECT_GE(timer.elapsedMicroseconds(), first);
    // stop returns milliseconds and the earlier reading is in microseconds, so 2500 has to be
    // compared as 2.5.
    EXPECT_GE(timer.stop(false), first / 1000.0);
    EXPECT_EQ(timer.elapsedMicroseconds(), 0);
}

TEST_F(ZrHighResTimerTest, StopPrintsNameAndMillisecondsInFixedColumns)
{
    ZrHighResTimer timer;
    timer.start(std::string("parse"));
    const double milliseconds = timer.stop(true);
    ASSERT_EQ(g_debugMessages.size(), 1);
    // The debug stream quotes the text; name in 15 columns, blank, number in 10 columns.
    const QString expected = QStringLiteral("\"%1 %2ms\"")
                                 .arg(QStringLiteral("parse"), -15)
                                 .arg(milliseconds, 10, 'f', 3);
    EXPECT_EQ(g_debugMessages.first(), expected);
    // Quote, name padded to 15, blank, number padded to 10, "ms", quote: 30 characters in all.
    EXPECT_EQ(g_debugMessages.first().size(), 1 + 15 + 1 + 10 + 2 + 1);
}

// Uses TEST with its own suite name, since googletest does not allow TEST and TEST_F in one suite
// and no messages are captured here.
TEST(ZrHighResTimer, ElapsedMicrosecondsTruncateTowardZero)
{
    struct Case
    {
        // Elapsed time is ticks * 1000000 / frequency with the fraction dropped. One tick at 3 per
        // second gives 333333; minus one tick gives -333333, where rounding down would give
        // -333334. Five ticks at 1000000000 per second are less than a microsecond and give 0.
        int64_t start, stop, frequency, expected;
    } cases[] = {
        {0, 12345, 1000000, 12345},
        {100, 101, 3, 333333},
        {0, -1, 3, -333333},
        {10, 0, 1000, -10000},
        {0, 5, 1000000000, 0},
        {0, 1000, 0, 0}, // no usable frequency
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZrHighResTimer::GetElapsedMicroseconds(c.start, c.stop, c.frequency), c.expected)
            << c.start << " " << c.stop << " " << c.frequency;
    EXPECT_GT(ZrHighResTimer::GetFrequency(), 0);
    const int64_t first = ZrHighResTimer::GetCounter();
    // Equality is allowed because two readings can fall into the same tick.
    EXPECT_LE(first, ZrHighResTimer::GetCounter());
}
