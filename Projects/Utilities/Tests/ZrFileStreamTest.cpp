/*
 * Runs the file-backed input and output streams, and the scoped file that deletes its path when it
 * ends, against real files in a temporary directory. Typed values are written through a stream and
 * checked with QFile, or laid down with QFile and read through a stream, so that an error shared
 * by both stream classes can't cancel itself out. A stream is built closed, must be opened before
 * use and can be opened again after a close. Failure tests look at the message text and at the
 * state or position left behind.
 */
#include "ZrFileInputStream.h"
#include "ZrFileOutputStream.h"
#include "ZrScopedFile.h"
#include "ZrStreamTestCases.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <cstdint>
#include <limits>

using ZrStreamTest::expectThrowWithMessage;
using ZrStreamTest::TypedCase;

namespace {

// Uses EXPECT because ASSERT_TRUE can't return from a function with a result. The QFile destructor
// flushes and closes, so the content is complete on disk when the path is returned.
QString writeStreamFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return path;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

QByteArray hundredBytes()
{
    QByteArray bytes;
    // The byte at offset i has the value i, so a byte read also tells where it was read: 95 comes
    // from offset 95.
    for (int i = 0; i < 100; ++i)
        bytes.append(char(i));
    return bytes;
}

} // namespace

TEST(ZrFileOutputStream, TypedWritesAreNativeInEveryByteOrder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const TypedCase &c : ZrStreamTest::typedCases()) {
        for (ZrByteOrder order : {LittleEndian, BigEndian}) {
            const QString path = dir.filePath(QStringLiteral("typed.bin"));
            ZrFileOutputStream stream(path, order);
            stream.open();
            c.write(stream);
            stream.close();
            // Both orders are compared with the little-endian bytes: the output stream ignores its
            // byte order and writes the host's layout. The expectation therefore holds on
            // little-endian hosts only.
            EXPECT_EQ(readFile(path).toHex(), c.little.toHex()) << c.name << " order " << order;
        }
    }
}

TEST(ZrFileInputStream, TypedReadsConvertEveryValueFromTheByteOrder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const TypedCase &c : ZrStreamTest::typedCases()) {
        for (ZrByteOrder order : {LittleEndian, BigEndian}) {
            // The file is laid out in the order the stream is told to expect, so both passes must
            // decode to the same values.
            const QString path = writeStreamFile(dir, QStringLiteral("typed.bin"), order == LittleEndian ? c.little : c.big);
            ZrFileInputStream stream(path, order);
            stream.open();
            c.readAndExpect(stream);
            // Nothing left over means that the typed read took exactly as many bytes as the case
            // holds.
            EXPECT_EQ(stream.remaining(), 0u) << c.name;
        }
    }
}

TEST(ZrFileStream, BigEndianOutputIsReadBackSwapped)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("swapped.bin"));
    ZrFileOutputStream out(path, BigEndian);
    out.open();
    out.writeUInt32(1).writeWChar(u'A');
    out.close();
    // 1 is stored as 01 00 00 00 and 'A' (0x0041) as 41 00, although BigEndian was asked for.
    EXPECT_EQ(readFile(path).toHex(), "010000004100");

    ZrFileInputStream in(path.toStdWString(), BigEndian);
    in.open();
    // Read as big-endian, 01 00 00 00 is 0x01000000 = 16777216. Output written with BigEndian thus
    // doesn't survive a round trip through a BigEndian reader.
    EXPECT_EQ(in.readUInt32(), 16777216u);
    EXPECT_EQ(in.readWChar(), char16_t(0x4100));
}

TEST(ZrFileStream, NewStreamsAreClosed)
{
    QTemporaryDir dir;
    ZrFileInputStream in(writeStreamFile(dir, QStringLiteral("a.bin"), "abc"), LittleEndian);
    ZrFileOutputStream out(dir.filePath(QStringLiteral("b.bin")), LittleEndian);
    EXPECT_TRUE(in.isClosed());
    EXPECT_TRUE(out.isClosed());
    char buffer[4];
    // A read of zero bytes passes even on a closed stream, which is why the failing case below
    // asks for one byte.
    in.read(buffer, 0);
    struct Case
    {
        std::function<void()> call;
        const char *message;
    } cases[] = {
        {[&] { in.read(buffer, 1); }, "ZrFileInputStream::read(void*, size_t) Stream not open"},
        {[&] { in.seek(0, ZrStream::Begin); }, "ZrFileInputStream::seek(int64_t, ZrOrigin) Stream not open"},
        {[&] { in.skip(1); }, "ZrFileInputStream::skip(uint64_t) Stream not open"},
        {[&] { in.tell(); }, "ZrFileInputStream::tell() Stream not open"},
        {[&] { in.remaining(); }, "ZrFileInputStream::remaining(void) Stream not open"},
        {[&] { in.isEof(); }, "ZrFileInputStream::isEof(void) Stream not open"},
        {[&] { in.readUInt16(); }, "ZrFileInputStream::read(void*, size_t) Stream not open"},
        {[&] { out.write("a", 1); }, "ZrFileOutputStream::write(void*, size_t) Stream not open"},
        {[&] { out.seek(0, ZrStream::Begin); }, "ZrFileOutputStream::seek(int64_t, ZrOrigin) Stream not open"},
        {[&] { out.skip(1); }, "ZrFileOutputStream::skip(uint64_t) Stream not open"},
        {[&] { out.tell(); }, "ZrFileOutputStream::tell() Stream not open"},
        {[&] { out.isEof(); }, "ZrFileOutputStream::isEof(void) Stream not open"},
    };
    for (const Case &c : cases)
        expectThrowWithMessage<ZrIOException>(c.call, c.message);
    // Typed writes wrap the low-level failure and keep it as the cause, whereas readUInt16 in the
    // table lets the message of read through unchanged.
    const std::string cause = expectThrowWithMessage<ZrIOException>(
        [&] { out.writeFloat(1.0f); }, "ZrFileOutputStream::writeFloat(float) Write failed");
    EXPECT_EQ(cause, "ZrFileOutputStream::write(void*, size_t) Stream not open");
    // Building an output stream and failing to write to it leaves no file behind; it takes open to
    // create one.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("b.bin"))));
}

TEST(ZrFileStream, OpenFailuresAndReopening)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.bin"));
    ZrFileInputStream in(missing, LittleEndian);
    expectThrowWithMessage<ZrFileNotFoundException>(
        [&] { in.open(); }, "ZrFileInputStream::open(void) File not found: \"" + missing.toStdString() + "\"");
    EXPECT_TRUE(in.isClosed());

    // On Linux a directory can be opened for reading and fails only at the first read, so the
    // stream has to turn it down in open itself.
    ZrFileInputStream directory(dir.path(), LittleEndian);
    EXPECT_THROW(directory.open(), ZrFileNotFoundException);
    EXPECT_TRUE(directory.isClosed());

    // Opening for output creates the file but not the folders above it.
    const QString nowhere = dir.filePath(QStringLiteral("no/such/dir.bin"));
    ZrFileOutputStream out(nowhere, LittleEndian);
    expectThrowWithMessage<ZrFileNotFoundException>(
        [&] { out.open(); }, "ZrFileOutputStream::open(void) File not found: \"" + nowhere.toStdString() + "\"");
    EXPECT_TRUE(out.isClosed());

    // UTF-8 on disk; the message shows the Latin-1 form of the name.
    const QString umlaut = dir.filePath(QStringLiteral("gr\u00fc\u00dfe.bin"));
    ZrFileOutputStream named(umlaut, LittleEndian);
    named.open();
    named.write("abc", 3);
    // The refused second open must not disturb the running one: the stream stays open and "abc"
    // still reaches the disk.
    expectThrowWithMessage<ZrIOException>([&] { named.open(); }, "ZrFileOutputStream::open(void) Stream already open");
    EXPECT_TRUE(named.isOpen());
    named.close();
    // Closing a closed stream is allowed and does nothing.
    named.close();
    EXPECT_EQ(readFile(umlaut), "abc");

    ZrFileInputStream reader(umlaut, LittleEndian);
    reader.open();
    expectThrowWithMessage<ZrIOException>([&] { reader.open(); }, "ZrFileInputStream::open(void) Stream already open");
    EXPECT_TRUE(reader.isOpen());
    EXPECT_EQ(reader.readSrict(std::nullopt), "abc");
    reader.close();
    reader.open();
    // Reopening starts again at offset 0, although the read before had consumed the whole file.
    EXPECT_EQ(reader.readChar(), 'a');

    // Opening for output truncates.
    named.open();
    // The size is already 0 while the stream is open and nothing has been written, so the old
    // content is lost at open, not at the first write.
    EXPECT_EQ(QFileInfo(umlaut).size(), 0);
    named.close();
}

TEST(ZrFileInputStream, ReadsRemainingAndEndOfFile)
{
    QTemporaryDir dir;
    ZrFileInputStream stream(writeStreamFile(dir, QStringLiteral("h.bin"), hundredBytes()), LittleEndian);
    stream.open();
    stream.seek(30, ZrStream::Begin);
    EXPECT_EQ(stream.remaining(), 70u);
    EXPECT_EQ(stream.tell(), 30u);
    stream.seek(-4, ZrStream::End);
    EXPECT_EQ(stream.tell(), 96u);
    // Seeking beyond the end is allowed. remaining() then gives 0 instead of the unsigned wrap of
    // 100 - 120, and the position is really 120, as the step back by 30 to 90 shows.
    stream.seek(120, ZrStream::Begin);
    EXPECT_EQ(stream.remaining(), 0u);
    stream.seek(-30, ZrStream::Current);
    EXPECT_EQ(stream.tell(), 90u);
    stream.skip(5);
    EXPECT_EQ(stream.tell(), 95u);

    char buffer[8];
    stream.read(buffer, 5);
    // The read ended exactly at offset 100. End of file is reported only once a read has tried to
    // go past it.
    EXPECT_FALSE(stream.isEof());
    stream.seek(-5, ZrStream::End);
    // Five bytes are left and eight are asked for. The message still counts 0, and the position
    // moves to the end: a failed read isn't rolled back.
    expectThrowWithMessage<ZrIOException>([&] { stream.read(buffer, 8); },
                                          "ZrFileInputStream::read(void*, size_t) Incomplete read (0/8)");
    EXPECT_TRUE(stream.isEof());
    EXPECT_EQ(stream.tell(), 100u);

    expectThrowWithMessage<ZrIOException>([&] { stream.seek(-1, ZrStream::Begin); },
                                          "ZrFileInputStream::seek(int64_t, ZrOrigin) Seek failed, Offset: -1, Origin: 0");
    // A signed 64-bit offset ends at 2^63 - 1, so this count must be refused. Converted unchecked
    // it would become -1 and step back one byte.
    expectThrowWithMessage<ZrIOException>(
        [&] { stream.skip(std::numeric_limits<uint64_t>::max()); },
        "ZrFileInputStream::skip(uint64_t) Incomplete skip (-1:18446744073709551615)");
    EXPECT_EQ(stream.tell(), 100u);
}

TEST(ZrFileInputStream, SizedReadsAndGenericPeek)
{
    QTemporaryDir dir;
    const QByteArray content = hundredBytes();
    ZrFileInputStream stream(writeStreamFile(dir, QStringLiteral("h.bin"), content), LittleEndian);
    stream.open();
    stream.seek(90, ZrStream::Begin);
    // Only ten bytes follow offset 90. The sized read compares with the remaining size first, so
    // unlike the raw read it fails without moving the position.
    expectThrowWithMessage<ZrIOException>(
        [&] { stream.readSrict(11); },
        "ZrInputStream::read(const std::optional<size_t>&) Incomplete read: Remaining < destinationSize");
    EXPECT_EQ(stream.tell(), 90u);
    EXPECT_EQ(stream.peekRelaxed(3), content.mid(90, 3));
    EXPECT_EQ(stream.tell(), 90u);
    EXPECT_EQ(stream.readSrict(std::nullopt), content.mid(90));

    stream.seek(95, ZrStream::Begin);
    char buffer[8];
    // Handlers are tried in order, so the one for ZrIOException stands first: a bare read failure
    // ends there, while the wrapping exception reaches the second with the read failure as its
    // parent.
    try {
        stream.peek(buffer, 8);
        ADD_FAILURE() << "peek past the end succeeded";
    } catch (const ZrIOException &) {
        ADD_FAILURE() << "the read failure was not wrapped";
    } catch (const ZrException &e) {
        EXPECT_EQ(e.getFunction(), "ZrInputStream::peek");
        EXPECT_EQ(e.getMessage(), "Failed to peek, original position: 95, destination size: 8");
        ASSERT_NE(e.getParent(), nullptr);
        EXPECT_EQ(e.getParent()->getMessage(), "ZrFileInputStream::read(void*, size_t) Incomplete read (0/8)");
    }
    // peek puts the position back even when its read fails; the next read gets byte 95.
    EXPECT_EQ(stream.tell(), 95u);
    EXPECT_EQ(stream.readUInt8(), 95);
}

TEST(ZrFileStream, SixtyFourBitOffsetsOnASparseFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sparse.bin"));
    // 5 * 2^30 = 5368709120 lies above 2^32. Cut to 32 bits it would become 2^30, so a narrow
    // offset anywhere on the way shows up as a wrong position or size.
    const int64_t far = int64_t(5) << 30;
    ZrFileOutputStream out(path, LittleEndian);
    out.open();
    // Skipping past the end writes nothing; the later write leaves a hole, which takes hardly any
    // disk space where the file system supports it.
    out.skip(uint64_t(far));
    EXPECT_EQ(out.tell(), uint64_t(far));
    out.writeUInt32(0xA1B2C3D4);
    out.close();
    ASSERT_EQ(QFileInfo(path).size(), far + 4);

    ZrFileInputStream in(path, BigEndian);
    in.open();
    EXPECT_EQ(in.remaining(), uint64_t(far + 4));
    in.seek(-4, ZrStream::End);
    EXPECT_EQ(in.tell(), uint64_t(far));
    // The four bytes lie on disk as D4 C3 B2 A1, which a big-endian read puts together in that
    // order.
    EXPECT_EQ(in.readUInt32(), 0xD4C3B2A1u);
    // The last two bytes of the hole read as zeros.
    in.seek(far - 2, ZrStream::Begin);
    EXPECT_EQ(in.readUInt16(), 0u);
}

TEST(ZrFileOutputStream, FailedWritesAndFlushesAreReported)
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    // 1 MiB is far more than a usual stdio buffer, so the device's error comes up within write and
    // not only at close.
    const QByteArray big(1 << 20, 'x');
    ZrFileOutputStream stream(QStringLiteral("/dev/full"), LittleEndian);
    stream.open();
    try {
        stream.write(big);
        ADD_FAILURE() << "writing to a full device succeeded";
    } catch (const ZrIOException &e) {
        // Only the start is compared, since the count that follows depends on buffering.
        EXPECT_TRUE(QString::fromStdString(e.getMessage())
                        .startsWith(QStringLiteral("ZrFileOutputStream::write(void*, size_t) Incomplete write (")))
            << e.getMessage();
    }
    stream.close();

    // A short write stays in the buffer until close, which must not pass as success.
    stream.open();
    stream.writeUInt64(1);
    EXPECT_THROW(stream.close(), ZrIOException);
    // The stream counts as closed even though its close threw, so it isn't left half open.
    EXPECT_TRUE(stream.isClosed());
}

TEST(ZrScopedFile, RemovesItsFileUnlessReleased)
{
    QTemporaryDir dir;
    const QString readOnly = writeStreamFile(dir, QStringLiteral("ro.txt"), "x");
    // On Linux, deleting needs write permission on the folder, not on the file, so a read-only
    // file must go as well.
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadUser));
    {
        ZrScopedFile scoped(readOnly);
        ZrScopedFile copy(scoped);
        EXPECT_EQ(copy.getFilePath(), readOnly);
    }
    EXPECT_FALSE(QFile::exists(readOnly));

    const QString kept = writeStreamFile(dir, QStringLiteral("kept.txt"), "x");
    {
        ZrScopedFile scoped(kept);
        // release hands the path over and leaves the object empty, so its destructor has nothing
        // to delete.
        EXPECT_EQ(scoped.release(), kept);
        EXPECT_TRUE(scoped.getFilePath().isEmpty());
    }
    EXPECT_TRUE(QFile::exists(kept));

    { ZrScopedFile missing(dir.filePath(QStringLiteral("missing.txt"))); }

    // A link goes, its target and the target's permissions stay.
    ASSERT_TRUE(QFile::setPermissions(kept, QFileDevice::ReadOwner | QFileDevice::ReadUser));
    const QString link = dir.filePath(QStringLiteral("link.txt"));
    ASSERT_TRUE(QFile::link(kept, link));
    { ZrScopedFile scoped(link); }
    // QFile::exists would follow the link and answer for the target; isSymLink looks at the link
    // itself.
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFile::exists(kept));
    // Write permission was taken from the target above. Had the removal made the file writable
    // through the link first, the bit would be back here.
    EXPECT_EQ(QFile::permissions(kept) & QFileDevice::WriteOwner, 0);
}
