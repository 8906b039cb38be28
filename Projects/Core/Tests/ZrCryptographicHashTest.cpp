#include "ZrCryptographicHash.h"
#include "ZrTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

// The signals of one hash object, in the order they arrived, as "started:3", "end:1" and so on;
// the last error message as it stood when each of errorMessage and calcHashEnd arrived.
struct Recorder
{
    explicit Recorder(ZrCryptographicHash &hash)
    {
        QObject::connect(&hash, &ZrCryptographicHash::calcHashStarted, [this](int size) {
            events.push_back(QStringLiteral("started:%1").arg(size));
        });
        QObject::connect(&hash, &ZrCryptographicHash::calcHashProgress, [this](int position) {
            progress.push_back(position);
        });
        QObject::connect(&hash, &ZrCryptographicHash::calcHashEnd, [this, &hash](bool success) {
            events.push_back(QStringLiteral("end:%1").arg(int(success)));
            lastErrorAtEnd = hash.lastErrorMessage();
            ++ends;
        });
        QObject::connect(&hash, &ZrCryptographicHash::errorMessage, [this, &hash](const QString &message) {
            events.push_back(QStringLiteral("error:") + message);
            lastErrorAtErrorMessage = hash.lastErrorMessage();
        });
    }

    QStringList events;
    std::vector<int> progress;
    int ends = 0;
    QString lastErrorAtEnd;
    QString lastErrorAtErrorMessage;
};

class ZrCryptographicHashTest : public ::testing::Test
{
protected:
    static bool processUntil(const std::function<bool()> &condition, int timeoutMs = 60000)
    {
        return ZrTest::waitUntil(condition, timeoutMs);
    }

    static void processPendingEvents()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    QString writeFile(const QString &name, const QByteArray &content) const
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(content), content.size());
        return path;
    }

    // A file of the given size without data blocks: large inputs that cost no disk and read fast.
    QString sparseFile(const QString &name, qint64 size) const
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_TRUE(file.resize(size));
        return path;
    }

    // The first word of the tool's output: the digest.
    static QByteArray coreutilsDigest(const QString &tool, const QString &path)
    {
        QProcess process;
        process.start(tool, {path});
        EXPECT_TRUE(process.waitForFinished(60000)) << tool.toStdString();
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return process.readAllStandardOutput().split(' ').value(0);
    }

    int m_argc = 1;
    char m_name[16] = "hashtest";
    char *m_argv[2] = {m_name, nullptr};
    QCoreApplication m_application {m_argc, m_argv};
    QTemporaryDir m_dir;
};

// Whether this process has the file open and has read past its start: a hash of it then knows
// its size and is in its read loop.
bool readingPastStart(const QString &path)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString &descriptor : descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        if (QFileInfo(descriptors.filePath(descriptor)).symLinkTarget() != target)
            continue;
        QFile info(QStringLiteral("/proc/self/fdinfo/") + descriptor);
        if (!info.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : info.readAll().split('\n')) {
            if (line.startsWith("pos:") && line.mid(4).trimmed().toLongLong() > 0)
                return true;
        }
    }
    return false;
}

QByteArray randomBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(20240613);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(generator.bounded(256));
    return bytes;
}

} // namespace

TEST_F(ZrCryptographicHashTest, FileDigestsMatchCoreutilsSyncAndAsync)
{
    struct Algorithm
    {
        ZrCryptographicHash::ZrHashAlgorithm algorithm;
        const char *tool;
        int hexLength;
    };
    const Algorithm algorithms[] = {
        {ZrCryptographicHash::Md5, "md5sum", 32},       {ZrCryptographicHash::Sha1, "sha1sum", 40},
        {ZrCryptographicHash::Sha224, "sha224sum", 56}, {ZrCryptographicHash::Sha256, "sha256sum", 64},
        {ZrCryptographicHash::Sha384, "sha384sum", 96}, {ZrCryptographicHash::Sha512, "sha512sum", 128},
    };
    struct File
    {
        const char *name;
        QByteArray content;
        int syncChunk;
        int asyncChunk;
    };
    const File files[] = {
        {"empty", QByteArray(), 4096, 4096},
        {"three bytes", QByteArray("abc"), 1, 4096},
        // Chunk sizes that do not divide the size, and 0 for the default chunk size.
        {"multi-megabyte", randomBytes(5 * 1024 * 1024 + 17), 4096, 0},
        {"multi-megabyte odd chunks", randomBytes(3 * 1024 * 1024 + 1), 65537, 7919},
    };

    for (const File &file : files) {
        const QString path = writeFile(QString::fromLatin1(file.name), file.content);
        for (const Algorithm &algorithm : algorithms) {
            SCOPED_TRACE(std::string(file.name) + " " + algorithm.tool);
            const QByteArray expected = coreutilsDigest(QString::fromLatin1(algorithm.tool), path);
            ASSERT_EQ(expected.size(), algorithm.hexLength);

            ZrCryptographicHash hash(algorithm.algorithm);
            Recorder recorder(hash);
            EXPECT_EQ(hash.hashFileSync(path, file.syncChunk), expected);
            ASSERT_TRUE(processUntil([&] { return recorder.ends == 1; }));

            hash.hashFileAsync(path, file.asyncChunk);
            ASSERT_TRUE(processUntil([&] { return recorder.ends == 2; }));
            EXPECT_EQ(hash.resultAsHex(), expected);
            const QString started = QStringLiteral("started:%1").arg(file.content.size());
            EXPECT_EQ(recorder.events, QStringList({started, "end:1", started, "end:1"}));
        }
    }
}

TEST_F(ZrCryptographicHashTest, SmallFileAsyncReportsStartAndEndWithoutProgress)
{
    const QString path = writeFile("small", "abc");
    ZrCryptographicHash hash; // MD5 by default
    Recorder recorder(hash);
    hash.hashFileAsync(path, 4096);
    ASSERT_TRUE(processUntil([&] { return recorder.ends == 1; }));
    processPendingEvents();
    EXPECT_EQ(recorder.events, QStringList({"started:3", "end:1"}));
    EXPECT_TRUE(recorder.progress.empty());
    EXPECT_EQ(hash.resultAsHex(), QByteArray("900150983cd24fb0d6963f7d28e17f72"));
}

TEST_F(ZrCryptographicHashTest, BinaryDigestsAndNullArrayFailure)
{
    ZrCryptographicHash hash(ZrCryptographicHash::Sha1);
    Recorder recorder(hash);
    EXPECT_EQ(hash.hashBinarySync("abc"), QByteArray("a9993e364706816aba3e25717850c26c9cd0d89d"));
    // Empty but not null is valid input.
    EXPECT_EQ(hash.hashBinarySync(QByteArray("")), QByteArray("da39a3ee5e6b4b0d3255bfef95601890afd80709"));
    ASSERT_TRUE(processUntil([&] { return recorder.ends == 2; }));
    EXPECT_EQ(recorder.events, QStringList({"started:3", "end:1", "started:0", "end:1"}));
    EXPECT_TRUE(hash.lastErrorMessage().isEmpty());

    // A failure is an empty result, never a digest; the report follows through the event loop.
    recorder.events.clear();
    EXPECT_EQ(hash.hashBinarySync(QByteArray()), QByteArray());
    EXPECT_TRUE(recorder.events.isEmpty());
    ASSERT_TRUE(processUntil([&] { return recorder.ends == 3; }));
    EXPECT_EQ(recorder.events, QStringList({"started:0", "error:Buffer is not valid!", "end:0"}));
    EXPECT_EQ(hash.lastErrorMessage(), QStringLiteral("Buffer is not valid!"));

    hash.hashBinaryAsync(QByteArray(100000, 'x'));
    ASSERT_TRUE(processUntil([&] { return recorder.ends == 4; }));
    EXPECT_EQ(hash.resultAsHex(), QCryptographicHash::hash(QByteArray(100000, 'x'), QCryptographicHash::Sha1).toHex());
    // A success leaves the last error in place.
    EXPECT_EQ(hash.lastErrorMessage(), QStringLiteral("Buffer is not valid!"));
}

TEST_F(ZrCryptographicHashTest, FailuresReportTheirMessageThenEndFalse)
{
    const QString missing = m_dir.filePath("missing.dat");
    const QString directory = m_dir.filePath("folder");
    ASSERT_TRUE(QDir().mkpath(directory));
    struct Case
    {
        QString path;
        QString message;
    };
    const Case cases[] = {
        {missing, QStringLiteral("File '%1' doesn\u0060t exist.").arg(missing)},
        {directory, QStringLiteral("Can't read file '%1'.").arg(directory)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        ZrCryptographicHash hash;
        Recorder recorder(hash);
        hash.hashFileAsync(c.path, 4096);
        ASSERT_TRUE(processUntil([&] { return recorder.ends == 1; }));
        EXPECT_EQ(recorder.events, QStringList({"error:" + c.message, "end:0"}));
        // The handler of errorMessage still sees the previous message, the end the new one.
        EXPECT_TRUE(recorder.lastErrorAtErrorMessage.isEmpty());
        EXPECT_EQ(recorder.lastErrorAtEnd, c.message);

        EXPECT_EQ(hash.hashFileSync(c.path, 4096), QByteArray());
        ASSERT_TRUE(processUntil([&] { return recorder.ends == 2; }));
        EXPECT_EQ(hash.lastErrorMessage(), c.message);
    }
}

TEST_F(ZrCryptographicHashTest, FileThatShrinksWhileReadFailsWithShortRead)
{
    // 4 GiB and 3 bytes: the size travels as its low 32 bits.
    const QString path = sparseFile("shrinking", (qint64(1) << 32) + 3);
    ZrCryptographicHash hash;
    Recorder recorder(hash);
    QObject::connect(&hash, &ZrCryptographicHash::calcHashStarted, [&] { QFile::resize(path, 0); });
    hash.hashFileAsync(path, 1024 * 1024);
    ASSERT_TRUE(processUntil([&] { return recorder.ends == 1; }));
    EXPECT_EQ(recorder.events,
              QStringList({"started:3", QStringLiteral("error:Can't read complete file '%1'.").arg(path), "end:0"}));

    // The synchronous form returns no digest of the part it read. The file shrinks once the hash
    // reads it (or at the deadline, so that the hash ends in any case).
    const QString large = sparseFile("shrinking-sync", qint64(64) << 30);
    std::atomic<bool> sawReading {false};
    std::thread shrinker([&] {
        QElapsedTimer clock;
        clock.start();
        while (!readingPastStart(large) && clock.elapsed() < 60000)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        sawReading = readingPastStart(large);
        QFile::resize(large, 0);
    });
    const QByteArray result = hash.hashFileSync(large, 1024 * 1024);
    shrinker.join();
    EXPECT_TRUE(sawReading) << "the synchronous hash was not seen reading the file within 60 s";
    EXPECT_EQ(result, QByteArray());
    ASSERT_TRUE(processUntil([&] { return recorder.ends == 2; }));
    EXPECT_EQ(hash.lastErrorMessage(), QStringLiteral("Can't read complete file '%1'.").arg(large));
}

TEST_F(ZrCryptographicHashTest, LongHashReportsRisingProgressAtMostEveryHalfSecond)
{
    const QString path = sparseFile("long", qint64(64) << 30);
    ZrCryptographicHash hash(ZrCryptographicHash::Sha512);
    Recorder recorder(hash);
    QElapsedTimer running;
    running.start();
    hash.hashFileAsync(path, 1024 * 1024);
    ASSERT_TRUE(processUntil([&] { return recorder.progress.size() >= 3; }));
    // Ends the hash early: the rest of the file is gone.
    ASSERT_TRUE(QFile::resize(path, 0));
    ASSERT_TRUE(processUntil([&] { return recorder.ends == 1; }));
    const qint64 elapsedMs = running.elapsed();

    ASSERT_GE(recorder.progress.size(), 3u);
    EXPECT_GT(recorder.progress.front(), 0);
    for (size_t i = 1; i < recorder.progress.size(); ++i)
        EXPECT_GT(recorder.progress[i], recorder.progress[i - 1]);
    // Reports queued while this thread was busy arrive together, so their spacing on arrival
    // proves nothing; their number does: n reports take more than (n - 1) half seconds.
    EXPECT_LE(qint64(recorder.progress.size()), elapsedMs / 500 + 1);
}

TEST_F(ZrCryptographicHashTest, RequestDuringARunningHashWaitsForIt)
{
    const QString path = sparseFile("zeros", 64 * 1024 * 1024);
    const QByteArray expected = coreutilsDigest("md5sum", path);
    ZrCryptographicHash hash;
    Recorder recorder(hash);
    hash.hashFileAsync(path, 4096);
    hash.hashFileAsync(path, 65536);
    ASSERT_TRUE(processUntil([&] { return recorder.ends == 2; }));
    const QString started = QStringLiteral("started:%1").arg(64 * 1024 * 1024);
    EXPECT_EQ(recorder.events, QStringList({started, "end:1", started, "end:1"}));
    // One hash state serves both requests: the first end is delivered when the second request
    // already runs, so only the digest after the last end is defined.
    EXPECT_EQ(hash.resultAsHex(), expected);
    EXPECT_EQ(hash.hashBinarySync("abc"), QByteArray("900150983cd24fb0d6963f7d28e17f72"));
}

TEST_F(ZrCryptographicHashTest, DestroyingWhileHashingWaitsForTheWorker)
{
    // Too large to be hashed before the object goes, however slow this thread is: the start is
    // the only report delivered. The rest of the file goes while the object is destroyed (should
    // it go before, the worker ends just the same), so that the worker ends soon.
    const QString path = sparseFile("destroyed", qint64(64) << 30);
    int reports = 0;
    {
        auto hash = std::make_unique<ZrCryptographicHash>(ZrCryptographicHash::Sha256);
        QObject::connect(hash.get(), &ZrCryptographicHash::calcHashStarted, [&] { ++reports; });
        QObject::connect(hash.get(), &ZrCryptographicHash::calcHashEnd, [&] { ++reports; });
        hash->hashFileAsync(path, 4096);
        ASSERT_TRUE(processUntil([&] { return reports == 1; }));
        std::thread shrinker([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            QFile::resize(path, 0);
        });
        hash.reset();
        shrinker.join();
    }
    // Undelivered reports went with the object.
    processPendingEvents();
    EXPECT_EQ(reports, 1);
}
