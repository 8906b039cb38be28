/*
 * Writes events through ZrWinEventLog and reads them back with ZrEventLogStore under the same
 * source name, comparing type, id, strings and data. ZR_PLATFORM_ROOT points into a temporary
 * folder of each test, so the tests see only their own events. Both the wide string and the Qt
 * form of logEvent are used, and events are expected in the order of their writing.
 */
#include "ZrWinEventLog.h"

#include "ZrEventLogStore.h"
#include "ZrTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

class ZrWinEventLogTest : public ::testing::Test
{
protected:
    // Must stand before m_root, which takes its path from it.
    QTemporaryDir m_dir;
    ZrTest::ScopedEnvironment m_root{"ZR_PLATFORM_ROOT", QFile::encodeName(m_dir.path())};
};

} // namespace

TEST_F(ZrWinEventLogTest, EventsReadBackWithStringsAndDataAsGiven)
{
    const char bytes[] = "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a";
    // The size decides how much data is stored: 3 takes the first three of the ten bytes. A null
    // pointer with size 10 and a valid pointer with size 0 both store nothing. An empty message
    // gives an empty list, not a list with one empty string.
    struct Case
    {
        const char *label;
        ZrWinEventLog::ZrEventLogLevel level;
        std::wstring message;
        unsigned int size;
        const void *data;
        QStringList strings;
        QByteArray expectedData;
    } cases[] = {
        {"message and data", ZrWinEventLog::Error, L"Dienst gestoppt: ä", 3, bytes, {QStringLiteral("Dienst gestoppt: ä")},
         QByteArray(bytes, 3)},
        {"empty message", ZrWinEventLog::Warning, L"", 0, nullptr, {}, {}},
        {"null data with size", ZrWinEventLog::Information, L"m", 10, nullptr, {QStringLiteral("m")}, {}},
        {"data of size 0", ZrWinEventLog::AuditFailure, L"m", 0, bytes, {QStringLiteral("m")}, {}},
    };
    ZrWinEventLog log(std::wstring(L"CorvellaService"));
    uint32_t id = 100;
    for (const Case &c : cases)
        ASSERT_TRUE(log.logEvent(c.level, id++, c.message, c.size, c.data)) << c.label;

    const QList<ZrEventLogRecord> events = ZrEventLogStore::readEvents(QStringLiteral("CorvellaService"));
    // The loop uses the event's index for the table too, so a wrong count has to stop the test
    // here.
    ASSERT_EQ(events.size(), int(std::size(cases)));
    id = 100;
    for (int i = 0; i < events.size(); ++i) {
        const Case &c = cases[i];
        EXPECT_EQ(events[i].type, uint16_t(c.level)) << c.label;
        EXPECT_EQ(events[i].eventId, id++) << c.label;
        EXPECT_EQ(events[i].category, 0) << c.label;
        EXPECT_EQ(events[i].strings, c.strings) << c.label;
        EXPECT_EQ(events[i].data, c.expectedData) << c.label;
    }
}

TEST_F(ZrWinEventLogTest, QtFormAndCopiesWriteUnderTheSameSource)
{
    ZrWinEventLog log(QStringLiteral("Corvella Installer"));
    // Copied before the move, so the name survives in both objects whatever the move leaves in
    // log.
    const ZrWinEventLog copy = log;
    ZrWinEventLog moved = std::move(log);
    ASSERT_TRUE(moved.logEvent(ZrWinEventLog::Success, 7, QStringLiteral("installed"), QByteArray("ab")));
    // Starts without a source name, so the write below can only succeed if the assignment carries
    // the name over.
    ZrWinEventLog assigned;
    assigned = copy;
    ASSERT_TRUE(assigned.logEvent(ZrWinEventLog::Information, 8, QString(), QByteArray()));

    const QList<ZrEventLogRecord> events = ZrEventLogStore::readEvents(QStringLiteral("Corvella Installer"));
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0].strings, QStringList{QStringLiteral("installed")});
    EXPECT_EQ(events[0].data, QByteArray("ab"));
    EXPECT_TRUE(events[1].strings.isEmpty());
    EXPECT_TRUE(events[1].data.isEmpty());
}

TEST_F(ZrWinEventLogTest, EmptySourceNameReportsNothing)
{
    // With no source there is nothing to file the event under, and the call reports failure.
    ZrWinEventLog log;
    EXPECT_FALSE(log.logEvent(ZrWinEventLog::Error, 1, QStringLiteral("lost"), QByteArray()));
}
