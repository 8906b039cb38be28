/*
 * Drives the event log store through its public calls: an event goes in through a handle
 * registered for a source and comes back through readEvents for that source. Between writing and
 * reading, several tests look at the log folder on disk or put lines and files there themselves,
 * to pin down which of them the reader accepts. The fixture points ZR_PLATFORM_ROOT at a fresh
 * temporary directory, so tests do not see one another's events. The last two tests need root,
 * because they fork children that act as the user nobody and then compare what root reads with
 * what those children left behind.
 */
#include "ZrEventLogStore.h"

#include "ZrChildProcess.h"
#include "ZrStateStore.h"
#include "ZrTestSupport.h"
#include "ZrWindowsError.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class ZrEventLogStoreTest : public ::testing::Test
{
protected:
    // Must stand before m_root, whose initializer reads this path. Members are destroyed in
    // reverse order, so the directory outlives the environment setting that names it.
    QTemporaryDir m_dir;
    ZrTest::ScopedEnvironment m_root{"ZR_PLATFORM_ROOT", QFile::encodeName(m_dir.path())};
};

// A record with numbers in range and a closing newline, so that when it is missing from the
// results, the cause is the file it stands in and not the form of the line.
const std::string_view kForged = R"({"time":"2000-01-01T00:00:00.000Z","type":1,"eventId":666,"strings":["forged"]})" "\n";

// Asked for anew on each call, since the answer has to follow the root that the fixture set for
// the running test.
QString machineFolder()
{
    return ZrStateStore::directory(ZrStateStore::Machine) + QStringLiteral("/eventlog");
}

// Takes one event through register, report and deregister, and is true only if all three succeed.
// The category is fixed at 3, which the read-back test relies on.
bool report(const QString &source, uint16_t type, uint32_t id, const QStringList &strings, const QByteArray &data = {})
{
    const ZrEventLogStore::Handle handle = ZrEventLogStore::registerEventSource(source);
    if (!handle)
        return false;
    // The result is kept and not returned at once, so the handle is given back even when reporting
    // failed.
    const bool reported = ZrEventLogStore::reportEvent(handle, type, 3, id, strings, data);
    // Deregistering stands first because && would skip it after a failed report.
    return ZrEventLogStore::deregisterEventSource(handle) && reported;
}

} // namespace

TEST_F(ZrEventLogStoreTest, ReportedEventsReadBackInOrder)
{
    // A millisecond of slack, so that a stamp rounded down by one does not count as earlier than
    // this reading.
    const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-1);
    // Records are stored one to a line, so the line break in the string has to survive without
    // splitting the record. The data starts with a zero byte and therefore needs its length, 3,
    // given explicitly.
    ASSERT_TRUE(report(QStringLiteral("Corvella"), ZrEventLogStore::Error, 1000,
                       {QStringLiteral("first\nline two \"quoted\"")}, QByteArray("\0\1\2", 3)));
    ASSERT_TRUE(report(QStringLiteral("Corvella"), ZrEventLogStore::Information, 2, {}));
    ASSERT_TRUE(report(QStringLiteral("Other"), ZrEventLogStore::Warning, 3, {QStringLiteral("x")}));

    // Three events were reported, but the one from the source Other must not show up here, which
    // leaves 2.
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
    // A source without any events reads as an empty list. Nobody is just an unused source name
    // here.
    EXPECT_TRUE(ZrEventLogStore::readEvents(QStringLiteral("Nobody")).isEmpty());
}

TEST_F(ZrEventLogStoreTest, SourceNamesStayInsideTheLogFolder)
{
    // Names that would climb out of the folder, hide the file or name a subfolder if used as they
    // are, and one with a space and letters outside ASCII.
    const QString sources[] = {QStringLiteral("../../escape"), QStringLiteral(".hidden"), QStringLiteral("a/b"),
                               QStringLiteral("Grüße Dienst")};
    for (const QString &source : sources) {
        ASSERT_TRUE(report(source, ZrEventLogStore::Warning, 1, {source})) << source.toStdString();
        const QList<ZrEventLogRecord> events = ZrEventLogStore::readEvents(source);
        ASSERT_EQ(events.size(), 1) << source.toStdString();
        EXPECT_EQ(events[0].strings, QStringList{source});
    }
    const QDir folder(machineFolder());
    // Four sources must give exactly four files: fewer would mean that two names share a file or
    // that one left the folder. Hidden files are counted too, so a leading dot cannot keep a file
    // out of the sum.
    EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden).size(), int(std::size(sources)));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 0);
}

TEST_F(ZrEventLogStoreTest, BadSourceOrHandleFails)
{
    // Zero is the failure value of registerEventSource, which is also what report() tests for.
    EXPECT_EQ(ZrEventLogStore::registerEventSource(QString()), 0u);
    EXPECT_EQ(ZrWindowsError::getLastError(), uint32_t(ZrWindowsError::InvalidParameter));
    EXPECT_FALSE(ZrEventLogStore::reportEvent(0x4711, ZrEventLogStore::Error, 0, 1, {}, {}));
    // Read before the next call, which fails as well and could set an error of its own.
    EXPECT_EQ(ZrWindowsError::getLastError(), uint32_t(ZrWindowsError::InvalidHandle));
    EXPECT_FALSE(ZrEventLogStore::deregisterEventSource(0x4711));
}

TEST_F(ZrEventLogStoreTest, RecordsWithNumbersOutOfRangeArePassedOver)
{
    // A real event comes first so that the store creates its file. The test then learns the file's
    // name from the folder instead of assuming how it is built.
    ASSERT_TRUE(report(QStringLiteral("Numbers"), ZrEventLogStore::Information, 1, {QStringLiteral("reported")}));
    const QStringList files = QDir(machineFolder()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    struct Case
    {
        const char *line;
        bool read;
    };
    // The first line holds the top values that are accepted: 65535 is 2^16 - 1, 4294967295 is 2^32
    // - 1 and 9007199254740992 is 2^53, up to which a double holds every whole number exactly. The
    // refused lines go one step past a limit (65536, 4294967296, -1), far past it, or give a
    // fraction or a string where a whole number belongs.
    const Case cases[] = {
        {R"({"type":4,"category":65535,"eventId":4294967295,"processId":9007199254740992,"strings":["largest"]})", true},
        {R"({"type":4,"eventId":1e300,"strings":["x"]})", false},
        {R"({"type":4,"eventId":4294967296,"strings":["x"]})", false},
        {R"({"type":4,"eventId":-1,"strings":["x"]})", false},
        {R"({"type":4,"category":65536,"strings":["x"]})", false},
        {R"({"type":1.5,"strings":["x"]})", false},
        {R"({"type":4,"eventId":"7","strings":["x"]})", false},
        {R"({"type":4,"processId":-1e300,"strings":["x"]})", false},
        {R"({"type":2,"strings":["missing numbers read as 0"]})", true},
    };
    QFile file(machineFolder() + QLatin1Char('/') + files[0]);
    ASSERT_TRUE(file.open(QIODevice::Append));
    for (const Case &c : cases)
        file.write(QByteArray(c.line) + '\n');
    // Closing writes out what QFile still buffers; without it readEvents could miss the last
    // lines.
    file.close();

    const QList<ZrEventLogRecord> events = ZrEventLogStore::readEvents(QStringLiteral("Numbers"));
    QStringList read;
    for (const ZrEventLogRecord &event : events)
        read += event.strings;
    // The appended lines carry no time and come out ahead of the reported event, although they
    // follow it in the file. Between themselves they keep their order.
    EXPECT_EQ(read, (QStringList{QStringLiteral("largest"), QStringLiteral("missing numbers read as 0"),
                                 QStringLiteral("reported")}));
    // Being listed is not enough for the record with the top values: they must also come back
    // without wrapping or rounding.
    for (const ZrEventLogRecord &event : events) {
        if (event.strings == QStringList{QStringLiteral("largest")}) {
            EXPECT_EQ(event.category, 65535u);
            EXPECT_EQ(event.eventId, 4294967295u);
            EXPECT_EQ(event.processId, 9007199254740992LL);
        }
    }
}

TEST_F(ZrEventLogStoreTest, AnotherUserCannotChangeRootsRecords)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run a child as another user";
    // QTemporaryDir makes its directory accessible to the owner alone, so nobody could not even
    // reach the log folder without this.
    ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0);
    ASSERT_TRUE(report(QStringLiteral("Shared"), ZrEventLogStore::Information, 1, {QStringLiteral("root")}));
    const QStringList rootFiles = QDir(machineFolder()).entryList(QDir::Files);
    ASSERT_EQ(rootFiles.size(), 1);
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(machineFolder() + QLatin1Char('/') + rootFiles[0]).constData(), &st), 0);
    // Others may read root's file, but writing is left to its owner.
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    ASSERT_EQ(::stat(QFile::encodeName(machineFolder()).constData(), &st), 0);
    // The mask 07777 takes in the sticky bit. With it, everyone may create files in the folder,
    // but an ordinary user cannot remove those of others, which is why the unlink below has to
    // fail.
    EXPECT_EQ(st.st_mode & 07777, 01777u);

    // The user nobody can neither truncate, append to nor remove root's file; a file of its
    // own that claims to be another user's is never read; its own events are.
    const int result = ZrTest::runInChild(
        [&] {
            // The child reports by exit code: 1 if it could tamper with root's file, 2 if it could
            // not plant its own, 3 if its proper events were refused.
            const QByteArray root = QFile::encodeName(machineFolder() + QLatin1Char('/') + rootFiles[0]);
            if (::open(root.constData(), O_WRONLY | O_TRUNC) >= 0 || ::open(root.constData(), O_WRONLY | O_APPEND) >= 0
                || ::unlink(root.constData()) == 0)
                return 1;
            const QByteArray claim = QFile::encodeName(machineFolder() + QStringLiteral("/Shared.1.log"));
            // O_EXCL makes sure that the file is new and so belongs to nobody.
            const int fd = ::open(claim.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            if (fd < 0 || ::write(fd, kForged.data(), kForged.size()) != ssize_t(kForged.size()))
                return 2;
            ::close(fd);
            return report(QStringLiteral("Shared"), ZrEventLogStore::Warning, 2, {QStringLiteral("nobody")})
                           && report(QStringLiteral("New"), ZrEventLogStore::Warning, 3, {})
                       ? 0
                       : 3;
        },
        ZrTest::kNobody);
    EXPECT_EQ(result, 0);
    const QList<ZrEventLogRecord> events = ZrEventLogStore::readEvents(QStringLiteral("Shared"));
    // Root's event and then nobody's; the forged one would make it 3.
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0].strings, QStringList{QStringLiteral("root")});
    EXPECT_EQ(events[1].strings, QStringList{QStringLiteral("nobody")});
    EXPECT_EQ(ZrEventLogStore::readEvents(QStringLiteral("New")).size(), 1);
}

// Another user puts a FIFO or a file of its own at the name root's events of a source go to,
// learnt from the file of another source. Root's writer and reader refuse it at once: the
// event goes to root's own folder; with that name taken too, the source cannot be registered.
TEST_F(ZrEventLogStoreTest, SquattedNamesAreRefusedAtOnce)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run a child as another user";
    ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0);
    // The file of this source shows how names are built, so the names for other sources can be
    // worked out before root has used them.
    ASSERT_TRUE(report(QStringLiteral("Probe"), ZrEventLogStore::Information, 1, {}));
    const QStringList probe = QDir(machineFolder()).entryList(QDir::Files);
    ASSERT_EQ(probe.size(), 1);
    const QString userFolder = ZrStateStore::directory(ZrStateStore::User) + QStringLiteral("/eventlog");

    // Makes a FIFO or a regular file with the forged record at path. The chown matters when root
    // is the caller, since the file then has to pass to nobody; a FIFO returns earlier and stays
    // with its maker.
    const auto plant = [](bool fifo, const QString &path) {
        const QByteArray native = QFile::encodeName(path);
        if (fifo)
            return ::mkfifo(native.constData(), 0666) == 0;
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        const bool written = fd >= 0 && ::write(fd, kForged.data(), kForged.size()) == ssize_t(kForged.size());
        // Closing comes first, so the descriptor is released even after a short write. If the open
        // failed, close(-1) fails too and so does the whole.
        return ::close(fd) == 0 && written && ::chown(native.constData(), ZrTest::kNobody, ZrTest::kNobody) == 0;
    };
    // Reports and reads back as root in a child, because opening a FIFO can block for good. The
    // alarm then ends the child by SIGALRM, number 14, so runInChild gives 128 + 14 = 142 long
    // before its own deadline. Success needs exactly one event, root's.
    const auto rootReports = [](const QString &source) {
        return ZrTest::runInChild([&] {
            ::alarm(10);
            const bool reported = report(source, ZrEventLogStore::Error, 7, {QStringLiteral("root")});
            const QList<ZrEventLogRecord> events = ZrEventLogStore::readEvents(source);
            return reported && events.size() == 1 && events[0].strings == QStringList{QStringLiteral("root")} ? 0 : 1;
        });
    };
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "FIFO" : "foreign file");
        const QString source = fifo ? QStringLiteral("Fifo") : QStringLiteral("Foreign");
        const QString name = QString(probe[0]).replace(QStringLiteral("Probe"), source);
        ASSERT_EQ(ZrTest::runInChild([&] { return plant(fifo, machineFolder() + QLatin1Char('/') + name) ? 0 : 1; },
                                     ZrTest::kNobody),
                  0);

        EXPECT_EQ(rootReports(source), 0) << "142: the writer or the reader hung";
        QFile squatted(machineFolder() + QLatin1Char('/') + name);
        // The forged record must stand there alone, with nothing of root's added. The FIFO is left
        // out, as opening it for reading would wait for a writer.
        if (!fifo) {
            ASSERT_TRUE(squatted.open(QIODevice::ReadOnly));
            EXPECT_EQ(squatted.readAll(), QByteArray(kForged.data(), int(kForged.size())));
        }

        // That the removal succeeds proves the event went to root's own folder under the same
        // name. Planting there next leaves the writer with neither place.
        ASSERT_TRUE(QFile::remove(userFolder + QLatin1Char('/') + name));
        ASSERT_TRUE(plant(fifo, userFolder + QLatin1Char('/') + name));
        const int result = ZrTest::runInChild([&] {
            ::alarm(10);
            if (ZrEventLogStore::registerEventSource(source) != 0)
                return 1;
            return ZrWindowsError::getLastError() == ZrWindowsError::AccessDenied ? 0 : 2;
        });
        EXPECT_EQ(result, 0) << "142: the writer hung";
    }
}
