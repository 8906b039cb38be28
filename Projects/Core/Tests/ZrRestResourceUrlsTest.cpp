/*
 * Checks the text of resource URLs and the debug messages of scoped timers. The URL test compares
 * whole strings, for an object and for its copy. The timer tests route Qt's messages into one
 * shared list for the length of a test, let timers end at chosen points, and read from the list
 * what was reported.
 */
#include "ZrRestResourceUrls.h"
#include "ZrScopedTimer.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QThread>

#include <memory>

TEST(ZrRestResourceUrls, UrlIsHttpAddressPortPathAndToken)
{
    struct Case
    {
        ZrRestResourceUrls::Protocol protocol;
        QString path;
        QString expected;
    } cases[] = {
        {ZrRestResourceUrls::Protocol::Http, "api/items", "http://srv:8080/api/items?token=t0k"},
        {ZrRestResourceUrls::Protocol::Http, "/api/items", "http://srv:8080/api/items?token=t0k"},
        {ZrRestResourceUrls::Protocol::Http, "", "http://srv:8080/?token=t0k"},
        {ZrRestResourceUrls::Protocol::Https, "a b/ä", "http://srv:8080/a b/ä?token=t0k"},
    };
    for (const Case &c : cases) {
        const ZrRestResourceUrls urls(c.protocol, "srv", "8080", "t0k");
        const ZrRestResourceUrls copy(urls);
        EXPECT_EQ(urls.resourceAsUrl(c.path), c.expected) << c.path.toStdString();
        EXPECT_EQ(copy.resourceAsUrl(c.path), c.expected);
    }
}

namespace {

QStringList s_messages;

// qInstallMessageHandler takes a plain function pointer, so the handler cannot capture the fixture
// and writes to the file-level list instead. Other message types are dropped while it is
// installed.
void collect(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtDebugMsg)
        s_messages.append(message);
}

class ZrScopedTimerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_messages.clear();
        m_previous = qInstallMessageHandler(collect);
    }
    // Puts back the handler that SetUp replaced, or collect would go on swallowing the messages of
    // later tests.
    void TearDown() override { qInstallMessageHandler(m_previous); }

    QtMessageHandler m_previous = nullptr;
};

} // namespace

TEST_F(ZrScopedTimerTest, ReportsOnlyWhenThresholdReached)
{
    {
        ZrScopedTimer quiet("quiet", 1000);
        QThread::msleep(10);
    }
    EXPECT_TRUE(s_messages.isEmpty());
    {
        ZrScopedTimer loud("load", 20);
        QThread::msleep(30);
    }
    ASSERT_EQ(s_messages.size(), 1);
    const QStringList parts = s_messages.first().split(' ');
    ASSERT_EQ(parts.size(), 3) << s_messages.first().toStdString();
    EXPECT_EQ(parts[0], "load");
    EXPECT_GE(parts[1].toInt(), 20);
    EXPECT_EQ(parts[2], "ms");
}

TEST_F(ZrScopedTimerTest, PlainFunctionTimerAlwaysReports)
{
    DestroyScopedTimer(CreateScopedTimer("host step"));
    DestroyScopedTimer(nullptr);
    ASSERT_EQ(s_messages.size(), 1);
    EXPECT_TRUE(s_messages.first().startsWith("host step ")) << s_messages.first().toStdString();
    EXPECT_TRUE(s_messages.first().endsWith(" ms"));
}

TEST_F(ZrScopedTimerTest, CopyKeepsStartAndThreshold)
{
    // Held by pointer so that the test picks the moment the original ends. The copy lives only an
    // instant, so its message shows that it took over the old start: 30 ms have passed against a
    // threshold of 25.
    auto original = std::make_unique<ZrScopedTimer>("copied", 25);
    QThread::msleep(30);
    {
        ZrScopedTimer copy(*original);
    }
    EXPECT_EQ(s_messages.size(), 1);
    original.reset();
    EXPECT_EQ(s_messages.size(), 2);
}
