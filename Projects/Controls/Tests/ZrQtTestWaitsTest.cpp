/*
 * Checks that the QTRY wait macros report through googletest: a wait that runs out is a fatal
 * failure with a telling message, and a condition that turns true while events are processed
 * passes.
 */
#include "ZrControlsTestSupport.h"
#include "ZrQtTestWaits.h"

#include <gtest/gtest-spi.h>

#include <QPoint>
#include <QTimer>

namespace {

class ZrQtTestWaitsTest : public ZrWidgetTest
{
};

// Free functions, because the statement given to EXPECT_FATAL_FAILURE can't use a test's local
// variables or its this pointer.
void verifyNever() { QTRY_VERIFY_WITH_TIMEOUT(false, 20); }
void verifyNeverWithMessage() { QTRY_VERIFY2_WITH_TIMEOUT(false, "the reason", 20); }
void compareNever() { QTRY_COMPARE_WITH_TIMEOUT(QPoint(1, 2), QPoint(3, 4), 20); }

} // namespace

TEST_F(ZrQtTestWaitsTest, TimeoutsFailTheTest)
{
    EXPECT_FATAL_FAILURE(verifyNever(), "waited 20 ms for: false");
    EXPECT_FATAL_FAILURE(verifyNeverWithMessage(), "the reason");
    EXPECT_FATAL_FAILURE(compareNever(), "QPoint(1,2) vs QPoint(3,4)");
}

TEST_F(ZrQtTestWaitsTest, ConditionsMetWhileWaitingPass)
{
    int value = 0;
    QTimer::singleShot(0, [&value] { value = 7; });
    QTRY_COMPARE(value, 7);
    QTimer::singleShot(0, [&value] { value = 8; });
    QTRY_VERIFY(value == 8);
}
