/*
 * Checks compression and decompression in the zlib and gzip formats, mostly by round trips and by
 * comparison with the real gzip program, which must be installed. Helpers at the top make
 * repeatable input, run the tool and move bytes to and from files in a temporary directory. Data
 * goes both ways: the tool reads streams made here, and streams made by the tool are read back
 * here. Further tests cover joined, cut and damaged streams and the size trailer, and the last one
 * covers zcompress and zdecompress, which work within a fixed output limit.
 */
#include "ZrZLib.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <random>

namespace {

// Gives data that hardly compresses. The generator's sequence is fixed by the C++ standard, so a
// size and seed give the same bytes on each run and a failure can be repeated.
QByteArray pseudoRandom(int size, unsigned seed = 7)
{
    std::mt19937 generator(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(generator() & 0xff);
    return bytes;
}

// Gives highly compressible data of exactly the wanted size. The line has 55 bytes, so for size
// 100 two lines make 110 bytes, which are then cut to 100.
QByteArray repeatedText(int size)
{
    const QByteArray line = "The quick brown fox jumps over the lazy dog 0123456789\n";
    QByteArray text;
    text.reserve(size);
    while (text.size() < size)
        text.append(line);
    text.truncate(size);
    return text;
}

// An exit code of -1 with no output stands for a tool that did not start, crashed or ran out of
// time.
struct ToolResult
{
    int exitCode = -1;
    QByteArray output;
};

ToolResult runTool(const QString &program, const QStringList &arguments, const QString &workingDirectory = QString())
{
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    process.start(program, arguments);
    // Closes the tool's standard input, so a program that tries to read from it gets end of file
    // instead of waiting until the timeout.
    process.closeWriteChannel();
    // The limit is 60 seconds. Failing here returns the default result, whose -1 fails a check for
    // 0 but satisfies a check for any non-zero code.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAllStandardOutput()};
}

// A short write counts as failure too. The file is closed when the function returns, so a tool
// started afterwards sees the whole content.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened looks the same as an empty one, so callers that need content must
// check for an empty result.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Compresses a file with the real gzip and returns the .gz file's bytes.
QByteArray gzipWithTool(const QTemporaryDir &dir, const QString &name, const QByteArray &content,
                        const QStringList &options)
{
    const QString path = dir.filePath(name);
    if (!writeBytes(path, content))
        return {};
    // The modification time can be set only on an open file. It is fixed before gzip runs, because
    // gzip stores it with -N and a test compares it with this very moment.
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)
        || !file.setFileTime(QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7), Qt::UTC), QFileDevice::FileModificationTime))
        return {};
    file.close();
    // gzip replaces the input with name.gz, which is why the input is written anew on each call.
    // With -f it overwrites the .gz left by an earlier call with the same name, as happens when a
    // test loops over options.
    const ToolResult result = runTool("gzip", QStringList(options) << "-f" << name, dir.path());
    if (result.exitCode != 0)
        return {};
    return readBytes(path + ".gz");
}

} // namespace

// The sizes lie on both sides of 1 MiB, for input and for output: 1,500,000 random bytes stay
// above it when compressed, while 20 MiB of text shrink to far less.
TEST(ZrZLib, CompressAndUncompressRoundTripBothWrappers)
{
    struct Case
    {
        const char *label;
        QByteArray data;
    } cases[] = {
        {"one byte", "a"},
        {"short text", "hello, hello, hello"},
        {"text", repeatedText(300000)},
        {"random over 1 MiB", pseudoRandom(1500000)},
        {"compressible over 1 MiB of input", repeatedText(20 * 1048576)},
    };
    for (const Case &c : cases) {
        const QByteArray zlib = ZrZLib::compress(c.data);
        const QByteArray gzip = ZrZLib::compressGzip(c.data);
        // Must stop the test on failure, since the next line reads the first byte. That byte is
        // 0x78 in a zlib header for deflate with a 32 KiB window, and 1f 8b opens every gzip
        // stream.
        ASSERT_FALSE(zlib.isEmpty()) << c.label;
        EXPECT_EQ(uchar(zlib[0]), 0x78) << c.label;
        EXPECT_TRUE(gzip.startsWith("\x1f\x8b")) << c.label;
        // The same function takes both formats without being told which, so it has to recognise
        // the wrapper from the data.
        EXPECT_EQ(ZrZLib::uncompress(zlib), c.data) << c.label;
        EXPECT_EQ(ZrZLib::uncompress(gzip), c.data) << c.label;
    }
}

TEST(ZrZLib, EmptyInputGivesEmptyOutputAndSuccess)
{
    // The old content proves that the output is cleared, not merely left alone. Empty input gives
    // no bytes at all, not even a header, and uncompress accepts that as success in turn.
    QByteArray output = "stale";
    EXPECT_TRUE(ZrZLib::compress(QByteArray(), output));
    EXPECT_TRUE(output.isEmpty());
    output = "stale";
    EXPECT_TRUE(ZrZLib::compressGzip(QByteArray(), output));
    EXPECT_TRUE(output.isEmpty());
    output = "stale";
    EXPECT_TRUE(ZrZLib::uncompress(QByteArray(), output));
    EXPECT_TRUE(output.isEmpty());
}

TEST(ZrZLib, GzipMetadataComesBackAndZlibLeavesItReset)
{
    ZrZLib::ZrGzipMetadata written;
    written.fileName = "report.txt";
    written.comment = "monthly figures";
    // Two hours ahead of UTC with half a second on top. The gzip header holds whole seconds in
    // UTC, so 09:10:11.500 comes back as 07:10:11.
    written.modificationTime = QDateTime(QDate(2023, 7, 8), QTime(9, 10, 11, 500), Qt::OffsetFromUTC, 7200);
    QByteArray gzip;
    ASSERT_TRUE(ZrZLib::compressGzip("content", gzip, written));

    ZrZLib::ZrGzipMetadata read;
    QByteArray output;
    ASSERT_TRUE(ZrZLib::uncompress(gzip, output, &read));
    EXPECT_EQ(output, QByteArray("content"));
    EXPECT_EQ(read.fileName, written.fileName);
    EXPECT_EQ(read.comment, written.comment);
    EXPECT_EQ(read.modificationTime, QDateTime(QDate(2023, 7, 8), QTime(7, 10, 11), Qt::UTC));
    // Checked separately, because QDateTime compares moments in time and would also call an equal
    // moment in another zone equal.
    EXPECT_EQ(read.modificationTime.timeSpec(), Qt::UTC);

    // The metadata object still holds the values from the gzip stream, so this shows that a zlib
    // stream, which has no such fields, resets them.
    ASSERT_TRUE(ZrZLib::uncompress(ZrZLib::compress("content"), output, &read));
    EXPECT_TRUE(read.fileName.isEmpty());
    EXPECT_TRUE(read.comment.isEmpty());
    EXPECT_FALSE(read.modificationTime.isValid());
}

TEST(ZrZLib, OurGzipIsReadByTheGzipTool)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray data = repeatedText(200000);
    ZrZLib::ZrGzipMetadata metadata;
    metadata.fileName = "stored-name.txt";
    metadata.modificationTime = QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::UTC);
    QByteArray gzip;
    ASSERT_TRUE(ZrZLib::compressGzip(data, gzip, metadata));
    ASSERT_TRUE(writeBytes(dir.filePath("ours.gz"), gzip));
    // A second file without metadata, so that the tool also reads the header written when no name
    // or time is given.
    ASSERT_TRUE(writeBytes(dir.filePath("plain.gz"), ZrZLib::compressGzip(data)));

    for (const char *name : {"ours.gz", "plain.gz"}) {
        const ToolResult decompressed = runTool("gzip", {"-dc", dir.filePath(name)});
        EXPECT_EQ(decompressed.exitCode, 0) << name;
        EXPECT_EQ(decompressed.output, data) << name;
    }
    // Here -l lists instead of unpacking, -v adds the method and checksum columns, and -N shows
    // the name stored in the header instead of one derived from the file's own name.
    const ToolResult listing = runTool("gzip", {"-lvN", dir.filePath("ours.gz")});
    ASSERT_EQ(listing.exitCode, 0);
    const QList<QByteArray> lines = listing.output.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2) << listing.output.constData();
    // method crc month day time compressed uncompressed ratio name
    const QList<QByteArray> fields = lines[1].simplified().split(' ');
    // The checks below use the sixth and seventh fields, so a shorter line has to stop the test
    // first.
    ASSERT_GE(fields.size(), 9) << lines[1].constData();
    EXPECT_EQ(fields[0], QByteArray("defla"));
    EXPECT_EQ(fields[5].toLongLong(), gzip.size());
    EXPECT_EQ(fields[6].toLongLong(), data.size());
    // The tool may print a directory in front of the name, so only the last part is compared.
    EXPECT_EQ(QFileInfo(QString::fromUtf8(fields.last())).fileName(), QLatin1String("stored-name.txt"));
}

TEST(ZrZLib, ReadsFilesMadeByTheGzipTool)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // With -N the tool stores name and time, with -n neither, which must come back as an empty
    // name and an invalid time. The levels -9 and -1 must make no difference to the result.
    struct Case
    {
        QStringList options;
        QByteArray expectedName;
        QDateTime expectedTime;
    } cases[] = {
        {{"-N"}, "payload.txt", QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7), Qt::UTC)},
        {{"-n"}, "", QDateTime()},
        {{"-N", "-9"}, "payload.txt", QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7), Qt::UTC)},
        {{"-n", "-1"}, "", QDateTime()},
    };
    // The odd 17 bytes keep the size, 3,145,745, from being a multiple of a round block size.
    const QByteArray content = repeatedText(3 * 1048576 + 17);
    for (const Case &c : cases) {
        const QByteArray gzip = gzipWithTool(dir, "payload.txt", content, c.options);
        ASSERT_FALSE(gzip.isEmpty()) << c.options.join(' ').toStdString();
        ZrZLib::ZrGzipMetadata metadata;
        QByteArray output;
        ASSERT_TRUE(ZrZLib::uncompress(gzip, output, &metadata)) << c.options.join(' ').toStdString();
        EXPECT_EQ(output, content);
        EXPECT_EQ(metadata.fileName, c.expectedName);
        EXPECT_EQ(metadata.modificationTime, c.expectedTime);
        EXPECT_TRUE(metadata.comment.isEmpty());
    }
}

// A gzip stream may consist of several members, and their contents are joined in order. An empty
// member in between adds nothing and must not end the reading.
TEST(ZrZLib, ReadsConcatenatedMembersWholeAsGzipDoes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray first = repeatedText(100000);
    const QByteArray second = pseudoRandom(70000);
    const QByteArray firstGz = gzipWithTool(dir, "first.txt", first, {"-N"});
    const QByteArray emptyGz = gzipWithTool(dir, "empty.txt", QByteArray(), {"-n"});
    const QByteArray secondGz = ZrZLib::compressGzip(second);
    ASSERT_FALSE(firstGz.isEmpty());
    ASSERT_FALSE(emptyGz.isEmpty());

    struct Case
    {
        // In the last case the final trailer states 1 byte, while the whole output has 70,000 +
        // 100,000 + 1 = 170,001.
        const char *label;
        QByteArray stream;
        QByteArray expected;
    } cases[] = {
        {"two members", firstGz + secondGz, first + second},
        {"with an empty member", firstGz + emptyGz + secondGz + firstGz, first + second + first},
        // The last trailer speaks only of the last member, so it must not bound the output.
        {"small member last", secondGz + firstGz + ZrZLib::compressGzip("x"), second + first + "x"},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(writeBytes(dir.filePath("joined.gz"), c.stream));
        // The tool is asked first, so the expected bytes are shown to be what gzip itself produces
        // before the library is held to them.
        const ToolResult tool = runTool("gzip", {"-dc", dir.filePath("joined.gz")});
        ASSERT_EQ(tool.exitCode, 0) << c.label;
        ASSERT_EQ(tool.output, c.expected) << c.label;

        ZrZLib::ZrGzipMetadata metadata;
        QByteArray output;
        EXPECT_TRUE(ZrZLib::uncompress(c.stream, output, &metadata)) << c.label;
        EXPECT_EQ(output, c.expected) << c.label;
    }
    ZrZLib::ZrGzipMetadata metadata;
    QByteArray output;
    ASSERT_TRUE(ZrZLib::uncompress(firstGz + secondGz, output, &metadata));
    // The metadata comes from the first member. The second was written without a name, so taking
    // the last one would give an empty name here.
    EXPECT_EQ(metadata.fileName, QByteArray("first.txt"));
}

TEST(ZrZLib, TruncatedAndDamagedStreamsAreRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray content = repeatedText(400000) + pseudoRandom(5000);
    const QByteArray gzip = gzipWithTool(dir, "data.txt", content, {"-N"});
    const QByteArray zlib = ZrZLib::compress(content);
    // Guards the cuts and offsets below, and also catches a failed run of the tool, which gives an
    // empty array.
    ASSERT_GT(gzip.size(), 100);
    QByteArray flipped = gzip;
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x55);
    // A gzip member ends with four bytes of CRC and four of size, so the eighth byte from the end
    // is the first CRC byte. The compressed data stays intact and only the checksum is wrong.
    QByteArray badCrc = gzip;
    badCrc[badCrc.size() - 8] = char(badCrc[badCrc.size() - 8] ^ 1);

    // The cuts fall in the header, the data and the trailer. In the cases with a second member the
    // first one is complete, yet the call still fails and its content is not handed out.
    struct Case
    {
        const char *label;
        QByteArray stream;
    } cases[] = {
        {"gzip header only", gzip.left(10)},
        {"gzip cut in the middle", gzip.left(gzip.size() / 2)},
        {"gzip without trailer", gzip.left(gzip.size() - 8)},
        {"gzip missing its last byte", gzip.left(gzip.size() - 1)},
        {"second member cut", gzip + gzip.left(gzip.size() - 3)},
        {"second member only its magic", gzip + QByteArray("\x1f\x8b")},
        {"zlib cut in the middle", zlib.left(zlib.size() / 2)},
        {"zlib missing its checksum byte", zlib.left(zlib.size() - 1)},
        {"damaged data", flipped},
        {"damaged crc", badCrc},
        {"not compressed at all", "plain text that is no stream"},
    };
    for (const Case &c : cases) {
        QByteArray output = "stale";
        EXPECT_FALSE(ZrZLib::uncompress(c.stream, output)) << c.label;
        EXPECT_TRUE(output.isEmpty()) << c.label;

        // The real tool agrees that these are broken.
        ASSERT_TRUE(writeBytes(dir.filePath("broken.gz"), c.stream));
        // Only streams that open like gzip go to the tool; it is no judge of the zlib streams and
        // the plain text.
        if (c.stream.startsWith("\x1f\x8b")) {
            EXPECT_NE(runTool("gzip", {"-t", dir.filePath("broken.gz")}).exitCode, 0) << c.label;
        }
    }
}

TEST(ZrZLib, SizeTrailerIsCheckedAndNeverTrustedForHugeAllocations)
{
    const QByteArray content = repeatedText(50000);
    const QByteArray gzip = ZrZLib::compressGzip(content);
    // Returns a copy with the last four bytes replaced, lowest byte first as gzip stores the size.
    // For 50,001, which is 0xc351, these are 51 c3 00 00. The CRC is left correct, so only the
    // size can cause the refusal.
    const auto withTrailer = [&gzip](quint32 size) {
        QByteArray changed = gzip;
        for (int i = 0; i < 4; ++i)
            changed[changed.size() - 4 + i] = char((size >> (8 * i)) & 0xff);
        return changed;
    };
    // zlib checks the trailer against the content, as gzip -d does: a wrong size is damage.
    struct Case
    {
        const char *label;
        quint32 trailer;
    } cases[] = {
        {"one too many", quint32(content.size() + 1)},
        {"one too few", quint32(content.size() - 1)},
        {"zero", 0},
        {"claims 2 GiB", 0x7fffffffu},
        {"claims 4 GiB", 0xffffffffu},
    };
    for (const Case &c : cases) {
        QByteArray output;
        EXPECT_FALSE(ZrZLib::uncompress(withTrailer(c.trailer), output)) << c.label;
        // No partial output is left, although the data itself inflates without damage.
        EXPECT_TRUE(output.isEmpty()) << c.label;
    }
}

TEST(ZrZLib, InflatesDataLargerThanThePresizeCap)
{
    // Beyond 64 MiB the trailer is not used to presize; the output grows as it inflates.
    const QByteArray content = repeatedText(70 * 1048576);
    const QByteArray gzip = ZrZLib::compressGzip(content);
    ASSERT_FALSE(gzip.isEmpty());
    QByteArray output;
    ASSERT_TRUE(ZrZLib::uncompress(gzip, output));
    // Compared inside EXPECT_TRUE, so that a failure does not print 70 MiB of text.
    EXPECT_TRUE(output == content);
}

// Whether bytes after a member matter depends on how they begin. These tails lack the gzip magic
// and are ignored, while the lone 1f 8b in the damaged streams counts as a second member that is
// cut short, and is refused.
TEST(ZrZLib, TrailingBytesAfterTheLastMemberAreIgnoredAsGzipDoes)
{
    const QByteArray gzip = ZrZLib::compressGzip("payload");
    for (const QByteArray &tail : {QByteArray(8, '\0'), QByteArray("garbage after the stream")}) {
        QByteArray output;
        EXPECT_TRUE(ZrZLib::uncompress(gzip + tail, output));
        EXPECT_EQ(output, QByteArray("payload"));
    }
}

// Unlike ZrZLib::uncompress, these functions hand out what they have even when they return false,
// so callers must look at both the result and the output.
TEST(ZrZLib, ZCompressAndZDecompressStayWithin65535Bytes)
{
    std::string packed;
    std::string plain;
    ASSERT_TRUE(zcompress("tagged tree image", packed));
    EXPECT_TRUE(zdecompress(packed, plain));
    EXPECT_EQ(plain, "tagged tree image");

    // Incompressible data whose stream cannot fit: false, and the output is the first part.
    const QByteArray noise = pseudoRandom(100000);
    EXPECT_FALSE(zcompress(std::string(noise.constData(), size_t(noise.size())), packed));
    EXPECT_EQ(packed.size(), 65535u);

    // A stream that inflates beyond the buffer: the first 65,535 bytes, reported as incomplete.
    const std::string big(70000, 'z');
    // 70,000 equal bytes pack into a tiny stream, so packing succeeds and the limit is met only
    // when unpacking, where the last 4,465 bytes are left out.
    ASSERT_TRUE(zcompress(big, packed));
    EXPECT_FALSE(zdecompress(packed, plain));
    EXPECT_EQ(plain, big.substr(0, 65535));

    // A cut or damaged stream still hands out what inflated.
    ASSERT_TRUE(zcompress("tagged tree image", packed));
    // The four bytes cut off carry no text, so the whole text comes out although the stream is
    // reported as incomplete.
    EXPECT_FALSE(zdecompress(packed.substr(0, packed.size() - 4), plain));
    EXPECT_EQ(plain, "tagged tree image");
    EXPECT_FALSE(zdecompress("not a stream", plain));
    // The string still held the text of the call before, so this shows that it is emptied when
    // nothing inflates.
    EXPECT_TRUE(plain.empty());
}
