#pragma once

// QtTest's QTRY_* forms wait and then check with QVERIFY/QCOMPARE, which outside a QtTest run only
// return from the function: a wait that timed out would leave a GoogleTest test passing. These
// forms fail the test instead. Every test source that waits with QTRY_* includes this header
// directly (a check in the test suite holds to that), so the QtTest forms never come back through
// an include order.

#include <gtest/gtest.h>

#include <QDebug>
#include <QTest>

#include <string>

namespace ZrQtTestWaits {

// A value as QDebug writes it, for the failure message.
template <typename T>
std::string text(const T &value)
{
    QString out;
    QDebug(&out).nospace() << value;
    return out.toStdString();
}

} // namespace ZrQtTestWaits

#undef QTRY_VERIFY_WITH_TIMEOUT
#undef QTRY_VERIFY
#undef QTRY_VERIFY2_WITH_TIMEOUT
#undef QTRY_VERIFY2
#undef QTRY_COMPARE_WITH_TIMEOUT
#undef QTRY_COMPARE

// Waits until the condition holds; a timeout fails the test and returns from the function.
#define QTRY_VERIFY_WITH_TIMEOUT(expr, timeout)                                                   \
    ASSERT_TRUE(QTest::qWaitFor([&]() { return static_cast<bool>(expr); }, (timeout)))            \
        << "waited " << (timeout) << " ms for: " #expr

#define QTRY_VERIFY2_WITH_TIMEOUT(expr, message, timeout)                                         \
    ASSERT_TRUE(QTest::qWaitFor([&]() { return static_cast<bool>(expr); }, (timeout)))            \
        << "waited " << (timeout) << " ms for: " #expr << ": " << (message)

// Waits until both sides compare equal; a timeout reports both values as they stand then.
#define QTRY_COMPARE_WITH_TIMEOUT(actual, expected, timeout)                                      \
    do {                                                                                          \
        if (!QTest::qWaitFor([&]() { return (actual) == (expected); }, (timeout))) {              \
            ASSERT_TRUE((actual) == (expected))                                                   \
                << "waited " << (timeout) << " ms for " #actual " == " #expected ": "             \
                << ZrQtTestWaits::text(actual) << " vs " << ZrQtTestWaits::text(expected);        \
        }                                                                                         \
    } while (false)

// QtTest's default deadline, doubled for the loaded machines the suites run on: a wait that
// succeeds ends as soon as its condition holds.
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, 10000)
#define QTRY_VERIFY2(expr, message) QTRY_VERIFY2_WITH_TIMEOUT(expr, message, 10000)
#define QTRY_COMPARE(actual, expected) QTRY_COMPARE_WITH_TIMEOUT(actual, expected, 10000)
