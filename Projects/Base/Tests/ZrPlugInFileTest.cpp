/*
 * Checks the binary format of ZrPlugInFile from two sides: bytes written through it must equal
 * what the peer produces for the same JSON description, and the bytes must read back to the same
 * values. The helpers pass data through files in a QTemporaryDir, one for written bytes and one
 * for bytes to be read, and each use overwrites the previous content. Single values come first,
 * then nulls and damaged lengths, then the scrambled header block and the key field. The last test
 * joins these pieces into a whole file, where counts and offsets are filled in after the data they
 * describe.
 */
#include "ZrPlugInTestSupport.h"

#include "ZrPlugInFile.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>

using ZrPlugInTest::peer;

namespace {

// The bytes a ZrPlugInFile writes through the given calls.
QByteArray written(const QTemporaryDir &dir, const std::function<void(ZrPlugInFile &)> &write)
{
    // The inner scope destroys the file object before readAll opens the same path, so buffered
    // bytes are on disk by then.
    const QString path = dir.filePath(QStringLiteral("written.bin"));
    {
        ZrPlugInFile file(path);
        // EXPECT rather than ASSERT, because a fatal gtest assertion returns without a value and
        // does not compile in a function that returns QByteArray.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        write(file);
    }
    return ZrPlugInTest::readAll(path);
}

// A file holding the bytes, open for reading.
struct ReadFile
{
    // The member is constructed with its path but not opened, so a second handle can fill the file
    // first. That handle must be closed before the member opens, or the reader could miss buffered
    // bytes.
    ReadFile(const QTemporaryDir &dir, const QByteArray &bytes) : file(dir.filePath(QStringLiteral("read.bin")))
    {
        QFile out(file.fileName());
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        out.write(bytes);
        out.close();
        file.open(QIODevice::ReadOnly);
    }
    ZrPlugInFile file;
};

QByteArray block(std::initializer_list<QByteArray> parts)
{
    QByteArray out;
    for (const QByteArray &part : parts)
        out += part;
    return out;
}

// Builds a header string by hand: a four-byte count in host byte order, then the text bytes. The
// tests compare it with little-endian data, so they assume a little-endian host. fromRawData only
// points at the local n, but the concatenation copies its bytes before the function returns.
QByteArray hdrString(const QByteArray &text)
{
    const int n = text.size();
    return QByteArray::fromRawData(reinterpret_cast<const char *>(&n), 4) + text;
}

} // namespace

// Each value is written by us and by the peer; the bytes must match and read back unchanged.
TEST(ZrPlugInFile, ValuesAreByteEqualToThePeersAndReadBack)
{
    QTemporaryDir dir;
    // One value in three forms: kind and value go to the peer as JSON, write produces our bytes,
    // and check reads them back and compares.
    struct Case
    {
        const char *kind;
        QJsonValue value;
        std::function<void(ZrPlugInFile &)> write;
        std::function<void(ZrPlugInFile &)> check;
        int payload; // bytes after the marker, -1 unchecked
    };
    auto integer = [](qint64 v) {
        // The number goes to the peer as a string because a JSON number held as a double is exact
        // only up to 2^53, and the cases include 2^56 and the smallest qint64.
        return Case {"integer", QJsonValue(QString::number(v)), [v](ZrPlugInFile &f) { f.writeVarInt(quint64(v), false); },
                     [v](ZrPlugInFile &f) {
                         // Starts as true so that the check below fails if the reader leaves the
                         // flag untouched.
                         bool isNull = true;
                         EXPECT_EQ(f.readVarInt(&isNull), v);
                         EXPECT_FALSE(isNull);
                     },
                     -1};
    };
    auto timestamp = [](int day, int time) {
        return Case {"timestamp", QJsonArray {day, time},
                     [=](ZrPlugInFile &f) {
                         ZrPlugInTimestamp t;
                         // A failed ASSERT leaves just this lambda; the test itself goes on and
                         // compares whatever was written.
                         ASSERT_TRUE(t.setFileDay(day));
                         t.SetTime(time);
                         f.writeTimestamp(t, false);
                     },
                     [=](ZrPlugInFile &f) {
                         ZrPlugInTimestamp t;
                         bool isNull = true;
                         EXPECT_EQ(f.readTimestamp(t, &isNull), 8);
                         EXPECT_FALSE(isNull);
                         EXPECT_EQ(t.fileDay(), day);
                         // Day -693595 stands for the empty date, and the day after it is the
                         // first real one. An empty date is still not null, and its time part has
                         // to survive.
                         EXPECT_EQ(t.isEmptyDate(), day == -693595);
                         EXPECT_EQ(t.GetTime(), time);
                     },
                     8};
    };
    // The payload sizes pin the integer encoding at its limits. Eight bytes carry seven bits each,
    // so 2^56 - 1 is the largest value that fits in eight; 2^56 needs a ninth, which carries eight
    // full bits to reach 64. Negative numbers are written as unsigned, so -1 takes all nine. Time
    // 863999999 is the last unit of a day, at 10000 units per second.
    Case cases[] = {
        [&] { auto c = integer(127); c.payload = 1; return c; }(),
        [&] { auto c = integer(128); c.payload = 2; return c; }(),
        [&] { auto c = integer((qint64(1) << 56) - 1); c.payload = 8; return c; }(),
        [&] { auto c = integer(qint64(1) << 56); c.payload = 9; return c; }(),
        [&] { auto c = integer(-1); c.payload = 9; return c; }(),
        integer(0),
        integer(std::numeric_limits<qint64>::min()),
        {"double", -2.5e-300, [](ZrPlugInFile &f) { f.writeDouble(-2.5e-300, false); },
         [](ZrPlugInFile &f) {
             bool isNull = true;
             EXPECT_EQ(f.readDouble(&isNull), -2.5e-300);
         },
         8},
        timestamp(-693594, 0),
        timestamp(-693595, 123),
        timestamp(2958464, 863999999),
        timestamp(45000, 360000000),
        {"string", QStringLiteral("Grüße €"), [](ZrPlugInFile &f) { f.writeString(QStringLiteral("Grüße €"), false); },
         [](ZrPlugInFile &f) {
             bool isNull = true;
             // The seven characters take seven bytes plus one for the count, hence the payload of
             // 8. In UTF-8 the text alone would need 11 bytes.
             EXPECT_EQ(f.readString(&isNull), QStringLiteral("Grüße €"));
             EXPECT_FALSE(isNull);
         },
         8},
        {"blob", QJsonObject {{"hex", "00ff10"}}, [](ZrPlugInFile &f) { f.writeBlob(QByteArray("\0\xff\x10", 3), false); },
         [](ZrPlugInFile &f) {
             QByteArray b;
             bool isNull = true;
             EXPECT_EQ(f.readBlob(b, &isNull), 1);
             // The length has to be given because the data starts with a zero byte, which would
             // otherwise end the literal. The payload of 4 is one count byte and three data bytes.
             EXPECT_EQ(b, QByteArray("\0\xff\x10", 3));
         },
         4},
        {"blob", QJsonObject {{"hex", ""}}, [](ZrPlugInFile &f) { f.writeBlob(QByteArray(""), false); },
         [](ZrPlugInFile &f) {
             // Starts with content, so a reader that leaves the array alone for an empty blob is
             // caught. Empty but not null is written as a marker and a zero count, hence the
             // payload of 1.
             QByteArray b("x");
             bool isNull = true;
             EXPECT_EQ(f.readBlob(b, &isNull), 0);
             EXPECT_TRUE(b.isEmpty());
             EXPECT_FALSE(isNull);
         },
         1},
    };
    QJsonArray prims;
    for (const Case &c : cases)
        prims.append(QJsonArray {QString::fromLatin1(c.kind), c.value});
    bool ok = false;
    // One call handles all cases. The peer answers with one line of hex per entry in the order
    // sent, so line i belongs to cases[i], and the array must keep that order.
    const QList<QByteArray> expected = peer({QStringLiteral("prim")}, QJsonDocument(prims).toJson(), &ok).split('\n');
    ASSERT_TRUE(ok) << expected.value(0).constData();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QString::fromLatin1(c.kind),
                                                 QString::fromUtf8(QJsonDocument(QJsonArray {c.value}).toJson(QJsonDocument::Compact)))
                         .toStdString());
        const QByteArray bytes = written(dir, c.write);
        EXPECT_EQ(bytes.toHex(), expected.value(int(i)));
        if (c.payload >= 0) {
            EXPECT_EQ(bytes.size(), 1 + c.payload);
        }
        // toString() gives an empty string for values that are not strings, so this picks out just
        // the integer 128. Its high group comes first: 0x81 is the continuation bit plus 1, then
        // 0x00, giving 1 * 128 + 0. mid(1) skips the marker.
        if (c.value.toString() == QLatin1String("128")) {
            EXPECT_EQ(bytes.mid(1).toHex(), "8100");
        }
        ReadFile in(dir, bytes);
        c.check(in.file);
        // The reader must stop exactly at the end of the value, otherwise the next value in a real
        // file would be read from the wrong place.
        EXPECT_EQ(in.file.pos(), bytes.size());
        EXPECT_FALSE(in.file.readError());
    }
}

// Nulls take a single 0xff marker with no payload. An empty string and a default-constructed
// QByteArray are written as null even when the null argument is false, so an empty string does not
// survive a round trip, whereas the empty but non-null blob of the test above does.
TEST(ZrPlugInFile, NullsEmptyStringsAndBooleans)
{
    QTemporaryDir dir;
    const QByteArray bytes = written(dir, [](ZrPlugInFile &f) {
        f.writeString(QString(""), false);
        f.writeString(QStringLiteral("x"), true);
        f.writeBlob(QByteArray(), false);
        f.writeVarInt(5, true);
        f.writeString(QString(), false); // a null boolean
        f.writeString(QStringLiteral("t"), false);
        f.writeString(QStringLiteral("T"), false);
    });
    EXPECT_EQ(bytes.left(5), QByteArray(5, '\xff'));

    ReadFile in(dir, bytes);
    bool isNull = false;
    EXPECT_TRUE(in.file.readString(&isNull).isNull());
    EXPECT_TRUE(isNull);
    // Reset because the previous read set it to true and would hide a reader that no longer sets
    // it.
    isNull = false;
    EXPECT_TRUE(in.file.readString(&isNull).isNull());
    EXPECT_TRUE(isNull);
    QByteArray blob("x");
    EXPECT_EQ(in.file.readBlob(blob, &isNull), 0);
    EXPECT_TRUE(blob.isEmpty());
    EXPECT_TRUE(isNull);
    EXPECT_EQ(in.file.readVarInt(&isNull), 0);
    EXPECT_TRUE(isNull);
    // The fifth null marker and the two strings are read as booleans. A null gives false without
    // setting isNull, and only the capital "T" is true; "t" gives false.
    for (bool expected : {false, false, true}) {
        isNull = true;
        EXPECT_EQ(in.file.readBool(&isNull), expected);
        EXPECT_FALSE(isNull);
    }
    // Past the end a value reads as null without a read error; a fixed-width read sets it.
    EXPECT_TRUE(in.file.readString(&isNull).isNull());
    EXPECT_TRUE(isNull);
    EXPECT_FALSE(in.file.readError());
    EXPECT_EQ(in.file.readInt16(), 0);
    EXPECT_TRUE(in.file.readError());
}

// Each input claims more data than it holds, or a negative amount. The reader has to set its error
// flag and return an empty or null result instead of allocating or reading by the claimed length.
TEST(ZrPlugInFile, LengthsLongerThanTheFileAreRefusedBeforeReading)
{
    QTemporaryDir dir;
    struct Case
    {
        const char *name;
        QByteArray bytes;
        std::function<void(ZrPlugInFile &)> read;
    };
    // The string count decodes to 0xffffffffffffff7f, which is -129 when signed, with a single
    // byte behind it; the blob count is -1. In the cut integer both bytes have the continuation
    // bit set, so a third is expected. The cut timestamp has three of its eight bytes. The block
    // lengths are little-endian: 2147483647 with two bytes following, and -2.
    const Case cases[] = {
        {"string count", QByteArray::fromHex("00ffffffffffffffff7f41"),
         [](ZrPlugInFile &f) {
             bool isNull = false;
             EXPECT_TRUE(f.readString(&isNull).isNull());
             EXPECT_TRUE(isNull);
         }},
        {"negative blob count", QByteArray::fromHex("00ffffffffffffffffff"),
         [](ZrPlugInFile &f) {
             QByteArray b;
             bool isNull = false;
             EXPECT_EQ(f.readBlob(b, &isNull), 0);
             EXPECT_TRUE(isNull);
         }},
        {"varint cut", QByteArray::fromHex("008181"), [](ZrPlugInFile &f) { f.readVarInt(nullptr); }},
        {"timestamp cut", QByteArray::fromHex("00010203"),
         [](ZrPlugInFile &f) {
             ZrPlugInTimestamp t;
             f.readTimestamp(t, nullptr);
         }},
        {"block length", QByteArray::fromHex("ffffff7f0000"), [](ZrPlugInFile &f) { EXPECT_FALSE(f.readHeader(QString())); }},
        {"negative block length", QByteArray::fromHex("feffffff"),
         [](ZrPlugInFile &f) { EXPECT_FALSE(f.readHeader(QString())); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ReadFile in(dir, c.bytes);
        c.read(in.file);
        EXPECT_TRUE(in.file.readError());
    }
}

// Block strings, integers and lists as the header block holds them, and both scramblers
// byte-equal to the peer's.
TEST(ZrPlugInFile, HeaderBlockReadsAndScramblesLikeThePeer)
{
    QTemporaryDir dir;
    const QByteArray plain = block({hdrString("Md_Parts"), QByteArray("\x07\x00", 2),
                                    hdrString(" a , b,, ,c,"), hdrString(",x"), QByteArray("\x10\x00\x00\x00", 4),
                                    QByteArray("\xbb\xbb", 2), QByteArray("\x01", 1)});
    for (const QString &key : {QString(), QStringLiteral("Schlüssel"), QStringLiteral("ABCDEFGHIJKLMNOP")}) {
        SCOPED_TRACE(key.toStdString());
        QByteArray ours = plain;
        // Scrambles in place, so plain is kept for the comparisons below.
        ZrPlugInFile::scramble(ours, key);
        bool ok = false;
        const QByteArray theirs = peer({QStringLiteral("prim")},
                                       QJsonDocument(QJsonArray {QJsonArray {QStringLiteral("scramble"),
                                                                             QJsonArray {key, QString::fromLatin1(plain.toHex())}}})
                                           .toJson(),
                                       &ok)
                                      .trimmed();
        ASSERT_TRUE(ok) << theirs.constData();
        EXPECT_EQ(ours.toHex(), theirs);
        // Rules out a match that would hold merely because neither side changed the bytes.
        EXPECT_NE(ours, plain);

        const QByteArray bytes = written(dir, [&](ZrPlugInFile &f) {
            f.clearHeader();
            f.writeHdrString(QStringLiteral("Md_Parts"));
            f.writeHdrInt16(7);
            f.writeHdrString(QStringLiteral(" a , b,, ,c,"));
            f.writeHdrString(QStringLiteral(",x"));
            f.writeHeader(key);
        });
        // The last seven bytes of plain (a count of 16, two bytes 0xbb and one 0x01) exist just
        // for the reader checks and are not written above. That leaves 43 - 7 = 36 bytes, so the
        // length field is 24000000 in hex. From here to the end of the loop body this name hides
        // the helper function written().
        const int written = plain.size() - 7;
        EXPECT_EQ(bytes.left(4), QByteArray::fromHex(QByteArray::number(written, 16).rightJustified(2, '0') + "000000"));
        QByteArray prefix = plain.left(written);
        ZrPlugInFile::scramble(prefix, key);
        // The length field stays readable and only the block behind it is scrambled, on its own
        // from its first byte.
        EXPECT_EQ(bytes.mid(4), prefix);

        // The reader unscrambles; the over-long string (count 16, 3 bytes left) reads empty and
        // the next read starts right after its count.
        QByteArray file = QByteArray::fromRawData("\0\0\0\0", 4);
        // Fills just the low byte of the little-endian length, which is enough for the 43 bytes
        // here but not for a block of 256 or more. The non-const access makes the array copy the
        // literal before it is changed.
        file[0] = char(ours.size());
        ReadFile in(dir, file + ours);
        ASSERT_TRUE(in.file.readHeader(key));
        EXPECT_EQ(in.file.readHdrString(), QStringLiteral("Md_Parts"));
        EXPECT_EQ(in.file.readHdrInt16(), 7);
        // List entries come back trimmed and in upper case, unlike the plain string above, which
        // keeps its case. Pieces without any character disappear, but the piece holding one blank
        // stays as an empty entry. That is why six pieces give four entries and ",x" gives one.
        EXPECT_EQ(in.file.readHdrList(), (QStringList {QStringLiteral("A"), QStringLiteral("B"), QString(),
                                                        QStringLiteral("C")}));
        EXPECT_EQ(in.file.readHdrList(), QStringList {QStringLiteral("X")});
        EXPECT_TRUE(in.file.readHdrString().isEmpty());
        // The value is read as signed, so the bytes give -17477; without the cast the comparison
        // would be with 48059.
        EXPECT_EQ(in.file.readHdrInt16(), short(0xbbbb));
        EXPECT_EQ(in.file.readHdrInt16(), 0); // one byte left
        EXPECT_TRUE(in.file.readHdrString().isEmpty());
    }
    // A negative count is treated differently from one that is too long. The block of four bytes
    // holds a count of -2: readHeader accepts it, since its own length is right, and the exception
    // comes only from readHdrString.
    ReadFile raw(dir, [] {
        QByteArray b = QByteArray::fromHex("feffffff");
        ZrPlugInFile::scramble(b, QString());
        return QByteArray::fromHex("04000000") + b;
    }());
    ASSERT_TRUE(raw.file.readHeader(QString()));
    try {
        raw.file.readHdrString();
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error &error) {
        EXPECT_STREQ(error.what(), "Corrupted data");
    }
}

// The key field is always 16 bytes: shorter keys are padded with blanks on the left, longer ones
// keep their first 16 characters. Each umlaut takes one byte, as in Latin-1, so "äöü" gets 13
// blanks rather than 10.
TEST(ZrPlugInFile, HeaderKeyFieldIsRightAlignedAndCut)
{
    const struct
    {
        QString key;
        QByteArray field;
    } cases[] = {
        {QString(), QByteArray(16, ' ')},
        {QStringLiteral("abc"), QByteArray(13, ' ') + "abc"},
        {QStringLiteral("ABCDEFGHIJKLMNOP"), "ABCDEFGHIJKLMNOP"},
        {QStringLiteral("ABCDEFGHIJKLMNOPQ"), "ABCDEFGHIJKLMNOP"},
        {QStringLiteral("äöü"), QByteArray(13, ' ') + "\xe4\xf6\xfc"},
    };
    QJsonArray prims;
    for (const auto &c : cases)
        prims.append(QJsonArray {QStringLiteral("keyfield"), c.key});
    bool ok = false;
    const QList<QByteArray> theirs = peer({QStringLiteral("prim")}, QJsonDocument(prims).toJson(), &ok).split('\n');
    ASSERT_TRUE(ok);
    int i = 0;
    for (const auto &c : cases) {
        EXPECT_EQ(ZrPlugInFile::headerKeyField(c.key), c.field) << c.key.toStdString();
        // value() returns an empty array when the peer sent too few lines, so a short answer shows
        // up as a mismatch and not as an access out of range.
        EXPECT_EQ(c.field.toHex(), theirs.value(i++)) << c.key.toStdString();
    }
}

// A whole file written with the primitives in the exporter's order decodes in the peer, and the
// peer's re-encoding is the same bytes; the peer's file reads back through ZrPlugInFile.
TEST(ZrPlugInFile, WholeFileRoundTripsThroughThePeer)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ours.pli"));
    {
        ZrPlugInFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The fixed part is 52 bytes long, and the offsets used further down depend on this order:
        // 2 + 14 + 1 + 1 puts the key at 18, the 16-byte key puts the 64-bit offset at 34, and 8 +
        // 2 more bytes put the record count at 44. A change in any of these writes moves the later
        // ones.
        f.writeInt16(0);
        f.write("ZRPLUGIN070400", 14);
        f.writeInt8(1);
        f.writeInt8(0);
        f.write(ZrPlugInFile::headerKeyField(QStringLiteral("Key")).constData(), 16);
        f.writeInt64(0);
        f.writeInt16(1);
        f.writeInt32(0);
        f.writeInt32(0);
        f.clearHeader();
        f.writeHdrString(QStringLiteral("MD_PARTS"));
        f.writeHdrString(QStringLiteral("PARTNO"));
        // Counts stand before their groups: 1 for the single reference made of the five strings
        // below, then 4 for the four fields.
        f.writeHdrInt16(1);
        for (const char *part : {"MD_PARTS", "ID", "MD_PARTS", "ID_PARENT", ""})
            f.writeHdrString(QString::fromLatin1(part));
        f.writeHdrInt16(4);
        const std::pair<const char *, short> fields[] = {{"ID", 496}, {"PARTNO", 452}, {"CREATED", 510}, {"FLAG", 1024}};
        for (const auto &field : fields) {
            f.writeHdrString(QString::fromLatin1(field.first));
            f.writeHdrInt16(field.second);
            f.writeHdrInt16(8);
            f.writeHdrString(QString());
        }
        f.writeHeader(QStringLiteral("Key"));
        for (int i = 1; i <= 2; ++i) {
            // Each record starts with 0, followed by its values in the order of the fields
            // declared in the header: ID, PARTNO, CREATED, FLAG. The flag is a boolean stored as
            // the string "T".
            f.writeInt16(0);
            f.writeVarInt(quint64(i), false);
            f.writeString(QStringLiteral("P-%1").arg(i), false);
            ZrPlugInTimestamp t(IBPP::Timestamp(2024, 2, 29, 13, 30, 15));
            // The second record gets a null timestamp, which the decoded document must show as a
            // JSON null.
            f.writeTimestamp(t, i == 2);
            f.writeString(QStringLiteral("T"), false);
        }
        // Takes the place of the next record's leading 0 and ends the list.
        f.writeInt16(-1);
        // Remembers where the strings will begin. The record count and this position were written
        // as zeros, since neither is known until the records are done.
        qint64 p = f.pos();
        f.seek(44);
        f.writeInt32(2);
        f.seek(p);
        f.seek(34);
        f.writeInt64(p);
        // Goes back to the end before more is appended; from position 42, where the last write
        // stopped, the strings would overwrite the header.
        f.seek(p);
        f.writeString(QStringLiteral("NAME"), false);
        f.writeString(QStringLiteral("Beispiel"), false);
        f.writeString(QStringLiteral("SWITCHABLE"), false);
        f.writeString(QStringLiteral("false"), false);
    }
    QString error;
    const QJsonDocument doc = ZrPlugInTest::decodeFile(path, &error);
    ASSERT_FALSE(doc.isNull()) << error.toStdString();
    const QJsonObject o = doc.object();
    EXPECT_EQ(o.value("key").toString(), QStringLiteral("Key"));
    EXPECT_EQ(o.value("tables").toArray().at(0).toObject().value("references").toArray().at(0).toArray().at(3).toString(),
              QStringLiteral("ID_PARENT"));
    const QJsonArray first = o.value("records").toArray().at(0).toArray().at(1).toArray();
    // 29 February 2024 is day 45350 of the file.
    EXPECT_EQ(first.at(2).toArray(), (QJsonArray {45350, (13 * 3600 + 30 * 60 + 15) * 10000}));
    EXPECT_TRUE(o.value("records").toArray().at(1).toArray().at(1).toArray().at(2).isNull());
    // The trailing strings decode into name and value pairs, so entry 1 is SWITCHABLE with the
    // value "false".
    EXPECT_EQ(o.value("strings").toArray().at(1).toArray().at(1).toString(), QStringLiteral("false"));

    const QString again = dir.filePath(QStringLiteral("theirs.pli"));
    ASSERT_TRUE(ZrPlugInTest::encodeFile(again, doc, &error)) << error.toStdString();
    EXPECT_EQ(ZrPlugInTest::readAll(again).toHex(), ZrPlugInTest::readAll(path).toHex());

    ZrPlugInFile in(again);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    ASSERT_TRUE(in.seek(18));
    char key[16];
    ASSERT_EQ(in.readRaw(key, 16), 16);
    // Trimming removes the 13 blanks that pad the key on the left.
    EXPECT_EQ(QByteArray(key, 16).trimmed(), "Key");
    // Reading the key has moved the position from 18 to 34, where the offset lies. Following it
    // skips header and records and lands on the first trailing string.
    const qint64 offset = in.readInt64();
    ASSERT_TRUE(in.seek(offset));
    bool isNull = true;
    EXPECT_EQ(in.readString(&isNull), QStringLiteral("NAME"));
    EXPECT_EQ(in.readString(&isNull), QStringLiteral("Beispiel"));
}
