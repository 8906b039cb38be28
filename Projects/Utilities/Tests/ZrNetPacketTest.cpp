/*
 * Runs packet field writers and readers over a real local socket pair and checks the raw bytes,
 * then checks the text of hex dumps. RawPeer puts a ZrConnection on the client end and leaves the
 * accepted end as a plain socket, so no packet code sits on the side that is checked. For writing,
 * the connection sends scripted packets and the plain socket collects the frames; for reading, the
 * plain socket sends frames and the identifier's function supplies a scripted packet for them.
 * Tests are tables of cases matched by position, so the order of sending, identifying and
 * recording results must stay the same.
 */
#include "ZrException.h"
#include "ZrNetUtil.h"
#include "ZrPacketTestSupport.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <typeinfo>
#include <vector>

using namespace ZrPacketTest;

namespace {

QByteArray packetHex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Default for tests that only send: the raw end writes nothing to the connection, so there is no
// frame to make a packet of.
ZrReceivablePacketPtr noPacket(ZrByteBuffer &, ZrConnection &)
{
    return nullptr;
}

// A connection on one end of a local socket pair, the raw socket on the other.
struct RawPeer
{
    LocalPairFactory factory;
    SocketPair<QLocalSocket> pair;
    ZrConnection *connection = nullptr;

    // The application comes before make(), whose waits need an event loop. The identifier is set
    // before the raw end can write, so no frame meets a connection without one.
    explicit RawPeer(ScriptedIdentifier::Factory identify = noPacket)
    {
        ensureApplication();
        pair = factory.make();
        connection = new ZrConnection(pair.client);
        connection->setPacketIdentifier(std::make_shared<ScriptedIdentifier>(std::move(identify)));
    }
    // The pair holds QPointers, so a socket that has already been deleted elsewhere reads as null
    // here and the delete does nothing.
    ~RawPeer()
    {
        delete pair.accepted;
        delete pair.client;
    }

    QByteArray receive(int size)
    {
        QByteArray received;
        // A stream may deliver the bytes in pieces, so each poll adds what has arrived. On a
        // timeout the short result is returned for the caller's comparison to show, and a last
        // read may bring more than size bytes.
        waitFor([&] {
            received += pair.accepted->readAll();
            return received.size() >= size;
        });
        return received;
    }
};

// One exception chain as "Class: message" lines, outermost first.
QStringList chain(const ZrException &e)
{
    QStringList lines;
    // Walks from the outermost exception to its cause. Applying typeid to the dereferenced pointer
    // gives the thrown class and not just ZrException.
    for (const ZrException *x = &e; x; x = x->getParent())
        lines << QStringLiteral("%1: %2").arg(QString::fromLatin1(typeid(*x).name()),
                                              QString::fromStdString(x->getMessage()));
    return lines;
}

// type_info names differ between compilers, so expected texts are built from the same source as
// chain() and not from literals.
QString name(const std::type_info &type)
{
    return QString::fromLatin1(type.name());
}

} // namespace

TEST(ZrNetPacket, FieldsGoOnTheWireAsSizedFramesOfLittleEndianValues)
{
    RawPeer peer;
    const char16_t units[] = {u'a', u'\u00e4'};
    const struct Case
    {
        const char *name;
        std::function<void(ScriptedSendable &)> body;
        // The whole frame in hex, size included. The three-string list, for example, is 2 bytes of
        // size, 2 of list count, then 3 + 2 + 3 for "a", "" and "b", which makes 12 or 0c00.
        const char *frame;
    } cases[] = {
        {"int8", [](ScriptedSendable &p) { p.write_int8(-2); }, "0300fe"},
        {"uint8", [](ScriptedSendable &p) { p.writeUint8(0xab); }, "0300ab"},
        {"int16", [](ScriptedSendable &p) { p.writeInt16(-2); }, "0400feff"},
        {"uint16", [](ScriptedSendable &p) { p.write_uint16(258); }, "04000201"},
        {"int32", [](ScriptedSendable &p) { p.writeInt32(-2); }, "0600feffffff"},
        {"uint32", [](ScriptedSendable &p) { p.write_uint32(0x01020304); }, "060004030201"},
        {"int64", [](ScriptedSendable &p) { p.write_int64(-2); }, "0a00feffffffffffffff"},
        {"uint64", [](ScriptedSendable &p) { p.writeUint64(0x0102030405060708ull); }, "0a000807060504030201"},
        {"float", [](ScriptedSendable &p) { p.writeFloat(1.0f); }, "06000000803f"},
        {"double", [](ScriptedSendable &p) { p.write_double(1.0); }, "0a00000000000000f03f"},
        {"bools", [](ScriptedSendable &p) { p.write_bool(true); p.write_bool(false); }, "04000100"},
        {"raw data", [](ScriptedSendable &p) { p.write_data("abc", 3); }, "0500616263"},
        {"byte array", [](ScriptedSendable &p) { p.writeQByteArray("xy"); }, "060002007879"},
        {"empty byte array", [](ScriptedSendable &p) { p.writeQByteArray(QByteArray()); }, "04000000"},
        {"utf8", [](ScriptedSendable &p) { p.writeStringUtf8(QStringLiteral("a\u00e4")); }, "0700030061c3a4"},
        {"utf8 data", [](ScriptedSendable &p) { p.write_string_utf8("ab", 2); }, "060002006162"},
        {"empty utf8", [](ScriptedSendable &p) { p.write_string_utf8(QString()); }, "04000000"},
        {"utf16", [](ScriptedSendable &p) { p.writeStringUtf16(QStringLiteral("a\u00e4")); }, "080002006100e400"},
        {"utf16 units", [&](ScriptedSendable &p) { p.write_string_utf16(units, 2); }, "080002006100e400"},
        {"empty utf16", [](ScriptedSendable &p) { p.write_string_utf16(QString()); }, "04000000"},
        {"utf8 list", [](ScriptedSendable &p) { p.writeStringsUtf8({"a", "", "b"}); }, "0c00030001006100000100" "62"},
        {"utf16 list", [](ScriptedSendable &p) { p.write_strings_utf16({"a"}); }, "0800010001006100"},
        {"empty list", [](ScriptedSendable &p) { p.write_strings_utf8({}); }, "04000000"},
    };
    QByteArray expected;
    for (const Case &c : cases) {
        peer.connection->sendPacket(std::make_shared<ScriptedSendable>(c.body));
        expected += packetHex(c.frame);
    }
    // Waits for the sum of all expected frames, since the stream itself has no boundaries between
    // them.
    const QByteArray received = peer.receive(expected.size());
    int offset = 0;
    for (const Case &c : cases) {
        const QByteArray frame = packetHex(c.frame);
        EXPECT_EQ(received.mid(offset, frame.size()).toHex().toStdString(), frame.toHex().toStdString())
            << c.name;
        // Advances by the expected length, so one frame of the wrong length also fails the cases
        // after it; the first name reported is the one to look at.
        offset += frame.size();
    }
    // Catches surplus bytes after the last frame, which the slices above would not show.
    EXPECT_EQ(received.size(), expected.size());
}

// Tries lengths just over what a 16-bit count can hold, 65536 against 65535, and compares the
// whole exception chain. A marker byte written after the refusal proves that neither the count nor
// part of the data had already gone into the packet.
TEST(ZrNetPacket, OversizeFieldsAreRefusedBeforeAnythingIsWritten)
{
    RawPeer peer;
    const QString io = name(typeid(ZrIOException));
    const struct Case
    {
        const char *name;
        std::function<void(ScriptedSendable &)> write;
        // Outermost first, as chain() lists them. The limit holds for encoded bytes: 32768
        // characters of two UTF-8 bytes each reach 65536 and are refused, with one more "Failed
        // writing" around the cause than the overload taking data directly. In the body overflow
        // the position is 2 because the frame's size comes before the body.
        QStringList chain;
    } cases[] = {
        {"utf16 string", [](ScriptedSendable &p) { p.write_string_utf16(QString(65536, QChar('x'))); },
         {io + ": Failed writing",
          io + ": ZrSendablePacket::write_string_utf16(QString) String size exceed UINT16_MAX, Size: 65536"}},
        {"utf8 data", [](ScriptedSendable &p) { p.write_string_utf8(QByteArray(65536, 'x').constData(), 65536); },
         {io + ": Failed writing",
          io + ": ZrSendablePacket::write_string_utf8(QString) String size exceed UINT16_MAX, Size: 65536"}},
        {"utf8 string", [](ScriptedSendable &p) { p.writeStringUtf8(QString(32768, QChar(0xe4))); },
         {io + ": Failed writing", io + ": Failed writing",
          io + ": ZrSendablePacket::write_string_utf8(QString) String size exceed UINT16_MAX, Size: 65536"}},
        {"utf16 units", [](ScriptedSendable &p) { std::u16string s(65536, u'x'); p.write_string_utf16(s.data(), 65536); },
         {io + ": Failed writing",
          io + ": ZrSendablePacket::write_string_utf16(const char16_t*, unsigned int) String size exceed UINT16_MAX, Size: 65536"}},
        {"utf8 list", [](ScriptedSendable &p) { p.write_strings_utf8(std::vector<QString>(65536)); },
         {io + ": Failed writing",
          io + ": ZrSendablePacket::write_strings_utf8(std::vector<QString>) List size exceed UINT16_MAX, Size: 65536"}},
        // Unwrapped, but refused rather than sent with a truncated length.
        {"byte array", [](ScriptedSendable &p) { p.writeQByteArray(QByteArray(65536, 'x')); },
         {name(typeid(ZrBufferOverflowException)) +
          ": ZrSendablePacket::writeQByteArray(QByteArray) Array size exceed UINT16_MAX, Size: 65536"}},
        // Within the frame a body of 65533 bytes is the most there is room for.
        {"body overflow", [](ScriptedSendable &p) { p.write_data(QByteArray(65535, 'x').constData(), 65535); },
         {io + ": Failed writing",
          name(typeid(ZrBufferOverflowException)) +
              ": ZrByteBuffer::put_data(void *, size_t) Remaining capacity < bytes to write | Position: 2, Limit: 65536, NumBytes: 65535"}},
    };
    std::vector<QStringList> chains;
    for (const Case &c : cases) {
        // Capturing c by reference is sound because it is bound to an element of cases, not to a
        // loop copy, and so stays valid after the loop has moved on.
        peer.connection->sendPacket(std::make_shared<ScriptedSendable>([&](ScriptedSendable &p) {
            // Caught within the script so that the packet is still completed and sent with its
            // marker byte.
            try {
                c.write(p);
                // Recorded even when nothing is thrown, which keeps chains in step with cases.
                chains.push_back({QStringLiteral("no exception")});
            } catch (const ZrException &e) {
                chains.push_back(chain(e));
            }
            p.write_uint8(1); // nothing of the refused field went before this byte
        }));
    }
    // One frame of 03 00 01 per case. Any leftover of a refused field would make a frame longer
    // and change its size.
    const QByteArray expected = packetHex("030001").repeated(int(std::size(cases)));
    EXPECT_EQ(peer.receive(expected.size()).toHex().toStdString(), expected.toHex().toStdString());
    // Must stop the test on a mismatch, since the loop below uses one index for both.
    ASSERT_EQ(chains.size(), std::size(cases));
    for (size_t i = 0; i < chains.size(); ++i)
        EXPECT_EQ(chains[i], cases[i].chain) << cases[i].name;
}

// Sends every body in a single write, so the connection has to split the stream into frames
// itself. Each reader turns its value into text, which lets all field types share one table and
// one comparison.
TEST(ZrNetPacket, FieldsAreReadBackFromReceivedFrames)
{
    using Reader = std::function<QString(ScriptedReceivable &)>;
    const struct Case
    {
        // Only the body; the test puts the size in front when it builds the wire data.
        const char *body;
        Reader read;
        QString expected;
    } cases[] = {
        {"fe", [](ScriptedReceivable &p) { return QString::number(p.readInt8()); }, "-2"},
        {"ab", [](ScriptedReceivable &p) { unsigned char v; p.read_uint8(&v); return QString::number(v); }, "171"},
        {"feff", [](ScriptedReceivable &p) { return QString::number(p.readInt16()); }, "-2"},
        {"0201", [](ScriptedReceivable &p) { unsigned short v; p.read_uint16(&v); return QString::number(v); }, "258"},
        {"feffffff", [](ScriptedReceivable &p) { int v; p.read_int32(&v); return QString::number(v); }, "-2"},
        {"04030201", [](ScriptedReceivable &p) { return QString::number(p.readUint32()); }, "16909060"},
        {"feffffffffffffff", [](ScriptedReceivable &p) { return QString::number(p.readInt64()); }, "-2"},
        {"0807060504030201", [](ScriptedReceivable &p) { uint64_t v; p.read_uint64(&v); return QString::number(v, 16); }, "102030405060708"},
        {"0000803f", [](ScriptedReceivable &p) { float v; p.read_float(&v); return QString::number(v); }, "1"},
        {"000000000000f03f", [](ScriptedReceivable &p) { return QString::number(p.readDouble()); }, "1"},
        {"020001", [](ScriptedReceivable &p) {
             // The bytes 02 00 01 give 101, so a nonzero byte other than 1 also reads as true.
             bool a, b, c;
             p.read_bool(&a); p.read_bool(&b); p.read_bool(&c);
             return QStringLiteral("%1%2%3").arg(a).arg(b).arg(c);
         }, "101"},
        {"616263", [](ScriptedReceivable &p) { char d[3]; p.read_data(d, 3, 3); return QString::fromLatin1(d, 3); }, "abc"},
        {"02007879", [](ScriptedReceivable &p) { return QString::fromLatin1(p.readQByteArray()); }, "xy"},
        {"030061c3a4", [](ScriptedReceivable &p) { return p.readQStringUtf8(); }, QStringLiteral("a\u00e4")},
        {"02006100e400", [](ScriptedReceivable &p) { QString s; p.read_string_utf16(&s); return s; }, QStringLiteral("a\u00e4")},
        {"0000", [](ScriptedReceivable &p) { QString s = "x"; return p.read_string_utf8(&s) + s; }, ""},
        {"0000", [](ScriptedReceivable &p) { return p.readQStringUtf16(); }, ""},
        {"03000100610000010062",
         [](ScriptedReceivable &p) {
             // Joining with a bar makes the empty middle string visible: count 3, then "a", "" and
             // "b" come out as a||b.
             const std::vector<QString> v = p.readQStringsUtf8();
             return QStringList(v.begin(), v.end()).join('|');
         },
         "a||b"},
        // Appending readers keep what the vector held.
        {"03000100610000010062",
         [](ScriptedReceivable &p) {
             // Starts with two elements, so a reader that cleared or overwrote the vector would
             // not give x|y|a||b.
             std::vector<QString> v{"x", "y"};
             p.read_strings_utf8(v);
             return QStringList(v.begin(), v.end()).join('|');
         },
         "x|y|a||b"},
        {"02000100610001006200",
         [](ScriptedReceivable &p) {
             std::vector<QString> v{"x"};
             p.read_strings_utf16(v);
             return QStringList(v.begin(), v.end()).join('|');
         },
         "x|a|b"},
    };
    // results and next are declared before the peer, so they are destroyed after the connection
    // whose callbacks refer to them.
    std::vector<QString> results;
    size_t next = 0;
    RawPeer peer([&](ZrByteBuffer &, ZrConnection &) -> ZrReceivablePacketPtr {
        auto packet = std::make_shared<ScriptedReceivable>();
        // Advances once per identified frame, so the frames must arrive in table order. The reader
        // is copied into the packet and does not depend on next when it runs.
        const Reader read = cases[next++].read;
        packet->reader = [&results, read](ScriptedReceivable &p) {
            try {
                results.push_back(read(p));
            } catch (const ZrIOException &) {
                // A placeholder keeps later results at their own index and lets the remaining
                // frames be read.
                results.push_back(QStringLiteral("read failed"));
            }
        };
        return packet;
    });
    QByteArray wire;
    for (const Case &c : cases) {
        const QByteArray body = packetHex(c.body);
        // The size counts its own two bytes, so the one-byte body fe goes out as 03 00 fe, low
        // byte first.
        const uint16_t size = uint16_t(body.size() + 2);
        wire += char(size & 0xff);
        wire += char(size >> 8);
        wire += body;
    }
    peer.pair.accepted->write(wire);
    ASSERT_TRUE(waitFor([&] { return results.size() == std::size(cases); }));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(results[i], cases[i].expected) << cases[i].body;
}

// Three frames promise more than they hold: two bytes for an int32, one byte for a UTF-8 count of
// 3, and one byte for two UTF-16 units. The last frame does hold its three bytes, but the
// destination takes only two. Each must give a read failure caused by an underflow, after which
// the connection logs once and closes.
TEST(ZrNetPacket, ReadingPastTheFrameFailsWithTheUnderflowAsCause)
{
    const struct Case
    {
        const char *frame;
        std::function<void(ScriptedReceivable &)> read;
    } cases[] = {
        {"0400ffff", [](ScriptedReceivable &p) { p.readInt32(); }},
        {"0500030061", [](ScriptedReceivable &p) { p.readQStringUtf8(); }},
        {"0500020061", [](ScriptedReceivable &p) { p.readQStringUtf16(); }},
        {"0500616263", [](ScriptedReceivable &p) { char d[2]; p.read_data(d, 2, 3); }},
    };
    for (const Case &c : cases) {
        std::vector<QStringList> chains;
        // A new peer for each case, because the failed read ends the connection.
        RawPeer peer([&](ZrByteBuffer &, ZrConnection &) -> ZrReceivablePacketPtr {
            auto packet = std::make_shared<ScriptedReceivable>();
            packet->reader = [&](ScriptedReceivable &p) {
                try {
                    c.read(p);
                } catch (const ZrException &e) {
                    chains.push_back(chain(e));
                    // Passed on so that the connection sees the failure; its message and its
                    // disconnect are checked below.
                    throw;
                }
            };
            return packet;
        });
        // Starts before the frame is written and ends with this turn of the loop, so the count of
        // one covers this case alone.
        MessageCapture messages;
        peer.pair.accepted->write(packetHex(c.frame));
        ASSERT_TRUE(waitFor([&] { return !peer.connection->isConnected(); })) << c.frame;
        ASSERT_EQ(chains.size(), 1u) << c.frame;
        // Exactly the wrapper and its cause, which also guards the two index accesses that follow.
        ASSERT_EQ(chains[0].size(), 2) << c.frame;
        EXPECT_EQ(chains[0][0], name(typeid(ZrIOException)) + ": Failed reading");
        // Only the class is compared, as the rest of the text differs from case to case.
        EXPECT_TRUE(chains[0][1].startsWith(name(typeid(ZrBufferUnderflowException)))) << chains[0][1].toStdString();
        EXPECT_EQ(messages.count(QStringLiteral("Exception while reading packet")), 1);
    }
}

// Short lines are padded so that the text column stays aligned: three spaces for each missing byte
// plus three more as a gap. With one byte on the line that is 15 * 3 + 3 = 48 spaces, written as
// 16 * 3. The text column shows bytes as Latin-1, with dots for 00, 1f, 7f, 9f and ad, while a0
// stays a no-break space.
TEST(ZrNetUtil, DumpDataShowsSixteenBytesALine)
{
    QByteArray sixteen;
    for (int i = 0; i < 16; ++i)
        sixteen += char(0x40 + i);
    const QString fullLine = QStringLiteral(
        "0x0000: 40 41 42 43 44 45 46 47 48 49 4a 4b 4c 4d 4e 4f    @ABCDEFGHIJKLMNO\n");
    const struct
    {
        QByteArray data;
        QString text;
    } cases[] = {
        {QByteArray(), QString()},
        {sixteen, fullLine},
        {sixteen + "P", fullLine + "0x0010: 50 " + QString(16 * 3, ' ') + "P\n"},
        {packetHex("001f7f9fad41a0"), "0x0000: 00 1f 7f 9f ad 41 a0 " + QString(10 * 3, ' ') + QStringLiteral(".....A\u00a0\n")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ZrNetUtil::dumpData(c.data), c.text) << c.data.toHex().constData();

    QByteArray storage("0123456789");
    ZrByteBuffer buffer = ZrByteBuffer::wrap(storage, LittleEndian);
    // The dump of a buffer starts at its position, so bytes 4 to 9 appear, and the printed offset
    // still begins at 0x0000.
    buffer.setPosition(4);
    EXPECT_EQ(ZrNetUtil::dumpData(buffer),
              "0x0000: 34 35 36 37 38 39 " + QString(11 * 3, ' ') + "456789\n");
    // Offset 8 and length 2 end exactly at the tenth byte; here too the printed offset counts from
    // the first byte shown.
    EXPECT_EQ(ZrNetUtil::dumpData(storage.constData(), 8, 2),
              "0x0000: 38 39 " + QString(15 * 3, ' ') + "89\n");
}
