#include "ZrEventLogStore.h"

#include "ZrChildProcess.h"
#include "ZrStateStore.h"
#include "ZrTestSupport.h"
#include "ZrWindowsError.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

class ZrEventLogStoreTest : public ::testing::Test
{
protected:
    QTemporaryDir m_dir;
    ZrTest::ScopedEnvironment m_root{"ZR_PLATFORM_ROOT", QFile::encodeName(m_dir.path())};
};

bool report(const QString &source, uint16_t type, uint32_t id, const QStringList &strings, const QByteArray &data = {})
{
    const ZrEventLogStore::Handle handle = ZrEventLogStore::registerEventSource(source);
    if (!handle)
        return false;
    const bool reported = ZrEventLogStore::reportEvent(handle, type, 3, id, strings, data);
    return ZrEventLogStore::deregisterEventSource(handle) && reported;
}

} // namespace

TEST_F(ZrEventLogStoreTest, ReportedEventsReadBackInOrder)
{
    const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-1);
    ASSERT_TRUE(report(QStringLiteral("Corvella"), ZrEventLogStore::Error, 1000,
                       {QStringLiteral("first\nline two \"quoted\"")}, QByteArray("\0\1\2", 3)));
    ASSERT_TRUE(report(QStringLiteral("Corvella"), ZrEventLogStore::Information, 2, {}));
    ASSERT_TRUE(report(QStringLiteral("Other"), ZrEventLogStore::Warning, 3, {QStringLiteral("x")}));

    const QList<ZrEventLogRecord> events = ZrEventLogStore::readEvents(QStringLiteral("Corvella"));
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0].type, ZrEventLogStore::Error);
    EXPECT_EQ(events[0].category, 3);
    EXPECT_EQ(events[0].eventId, 1000u);
    EXPECT_EQ(events[0].strings, QStringList{QStringLiteral("first\nline two \"quoted\"")});
    EXPECT_EQ(events[0].data, QByteArray("\0\1\2", 3));
    EXPECT_EQ(events[0].processId, qint64(::getpid()));
    EXPECT_GE(events[0].time, before);
    EXPECT_LE(events[0].time, QDateTime::currentDateTimeUtc());
    EXPECT_EQ(events[1].type, ZrEventLogStore::Information);
    EXPECT_TRUE(events[1].strings.isEmpty());
    EXPECT_TRUE(events[1].data.isEmpty());
    EXPECT_EQ(ZrEventLogStore::readEvents(QStringLiteral("Other")).size(), 1);
    EXPECT_TRUE(ZrEventLogStore::readEvents(QStringLiteral("Nobody")).isEmpty());
}

TEST_F(ZrEventLogStoreTest, SourceNamesStayInsideTheLogFolder)
{
    const QString sources[] = {QStringLiteral("../../escape"), QStringLiteral(".hidden"), QStringLiteral("a/b"),
                               QStringLiteral("Grüße Dienst")};
    for (const QString &source : sources) {
        ASSERT_TRUE(report(source, ZrEventLogStore::Warning, 1, {source})) << source.toStdString();
        const QList<ZrEventLogRecord> events = ZrEventLogStore::readEvents(source);
        ASSERT_EQ(events.size(), 1) << source.toStdString();
        EXPECT_EQ(events[0].strings, QStringList{source});
    }
    const QDir folder(ZrStateStore::directory(ZrStateStore::Machine) + QStringLiteral("/eventlog"));
    EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden).size(), int(std::size(sources)));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 0);
}

TEST_F(ZrEventLogStoreTest, BadSourceOrHandleFails)
{
    EXPECT_EQ(ZrEventLogStore::registerEventSource(QString()), 0u);
    EXPECT_EQ(ZrWindowsError::getLastError(), uint32_t(ZrWindowsError::InvalidParameter));
    EXPECT_FALSE(ZrEventLogStore::reportEvent(0x4711, ZrEventLogStore::Error, 0, 1, {}, {}));
    EXPECT_EQ(ZrWindowsError::getLastError(), uint32_t(ZrWindowsError::InvalidHandle));
    EXPECT_FALSE(ZrEventLogStore::deregisterEventSource(0x4711));
}

TEST_F(ZrEventLogStoreTest, EveryUserAppendsToTheMachineLog)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run a child as another user";
    ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0);
    ASSERT_TRUE(report(QStringLiteral("Shared"), ZrEventLogStore::Information, 1, {QStringLiteral("root")}));
    const QString file = ZrStateStore::directory(ZrStateStore::Machine) + QStringLiteral("/eventlog/Shared.log");
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666u);
    ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(file).path()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 01777u);

    const int result = ZrTest::runInChild(
        [] {
            return report(QStringLiteral("Shared"), ZrEventLogStore::Warning, 2, {QStringLiteral("nobody")})
                           && report(QStringLiteral("New"), ZrEventLogStore::Warning, 3, {})
                       ? 0
                       : 1;
        },
        ZrTest::kNobody);
    EXPECT_EQ(result, 0);
    const QList<ZrEventLogRecord> events = ZrEventLogStore::readEvents(QStringLiteral("Shared"));
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[1].strings, QStringList{QStringLiteral("nobody")});
    EXPECT_EQ(ZrEventLogStore::readEvents(QStringLiteral("New")).size(), 1);
}
