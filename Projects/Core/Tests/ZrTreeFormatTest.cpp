/*
 * Tests the binary form of a tag tree from two sides: trees built through ZrTreeFormatBuffer are
 * saved and loaded back, and images put together by hand are compared with the writer's output or
 * fed to the reader. The byte helpers nest: definition() goes into node(), entry() into block(),
 * and image() joins a dictionary and a root block behind the magic. dump() turns a tree into text,
 * so one string comparison covers names, indexes, types and values. Saving renumbers the tags and
 * attributes of the saved tree itself, so the order of saving and inspecting matters.
 */
#include "ZrTreeFormatBuffer.h"
#include "ZrTreeFormatTag.h"
#include "ZrUnkownTreeTag.h"
#include "ZrZLib.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <random>
#include <sstream>

namespace {

// Hand-made images: every length is computed here, independently of the writer.
std::string le16(uint32_t value)
{
    // Low byte first: 513 becomes 01 02. Higher bits are cut off, so lengths have to stay below
    // 65536.
    return std::string {char(value & 0xff), char((value >> 8) & 0xff)};
}

std::string join(const std::vector<std::string> &parts)
{
    std::string result;
    for (const std::string &part : parts)
        result += part;
    return result;
}

// One attribute in the dictionary. The length counts its own two bytes, the number and the type,
// six in sum, plus the name: "title" gives 11.
std::string definition(uint32_t number, uint32_t type, const std::string &name)
{
    return le16(uint32_t(name.size()) + 6) + le16(number) + le16(type) + name;
}

// One tag name in the dictionary. Both the node length and the table length include their own two
// bytes, so an empty table has length 2. The children follow without a count; the node length
// alone tells where they end. An empty "root" takes 2 + 2 + 2 + 4 + 2 = 12 bytes.
std::string node(uint32_t number, const std::string &name, const std::vector<std::string> &definitions,
                 const std::vector<std::string> &children = {})
{
    const std::string table = join(definitions);
    const std::string body = le16(number) + le16(uint32_t(name.size())) + name + le16(uint32_t(table.size()) + 2) + table
        + join(children);
    return le16(uint32_t(body.size()) + 2) + body;
}

// One attribute value. The mask is XORed over the value bytes but not over length and number, and
// 0 leaves the value as it is.
std::string entry(uint32_t number, const std::string &value, uint8_t mask = 0)
{
    std::string masked = value;
    for (char &byte : masked)
        byte = char(uint8_t(byte) ^ mask);
    return le16(uint32_t(value.size()) + 4) + le16(number) + masked;
}

// One tag with its values, at least 2 + 2 + 1 + 2 = 7 bytes. The mask is merely stored here, so
// the caller must pass the same mask to the entries. It covers this block alone; child blocks
// carry their own.
std::string block(uint32_t number, uint8_t mask, const std::vector<std::string> &entries,
                  const std::vector<std::string> &children = {})
{
    const std::string table = join(entries);
    const std::string body = le16(number) + char(mask) + le16(uint32_t(table.size()) + 2) + table + join(children);
    return le16(uint32_t(body.size()) + 2) + body;
}

// The header takes eight bytes: the magic, the offset of the root block and a 16-bit 1. The
// dictionary starts right behind it, so the root block lies at 8 plus the dictionary size.
std::string image(const std::string &dictionary, const std::string &rootBlock)
{
    return "zro2" + le16(uint32_t(8 + dictionary.size())) + le16(1) + dictionary + rootBlock;
}

// The magic stays outside the packed bytes. The plain text may be a compressed image again, which
// one of the load cases uses.
std::string compressed(const char *magic, const std::string &plain)
{
    std::string packed;
    EXPECT_TRUE(zcompress(plain, packed));
    return magic + packed;
}

// The whole tree as text: name[index]{attrib#index:type=value ...}(children).
std::string dump(const ZrTreeFormatTag &tag)
{
    std::string text = tag.name() + "[" + std::to_string(tag.index()) + "]{";
    for (auto attrib = tag.attribsBegin(); attrib != tag.attribsEnd(); ++attrib) {
        text += attrib->name() + "#" + std::to_string(attrib->index()) + ":" + std::to_string(int(attrib->type())) + "="
            + attrib->asReadable() + ";";
    }
    text += "}(";
    for (auto child = tag.tagsBegin(); child != tag.tagsEnd(); ++child)
        text += dump(**child);
    return text + ")";
}

// Passing false asks for the plain form, which can be compared byte by byte. The buffer is not
// const because saving renumbers its tags.
std::string saved(ZrTreeFormatBuffer &buffer)
{
    std::ostringstream out;
    EXPECT_TRUE(buffer.saveToStream(out, false));
    return out.str();
}

// A false result does not mean an empty tree: what was read before the error may remain in the
// buffer.
bool loads(ZrTreeFormatBuffer &buffer, const std::string &bytes)
{
    std::istringstream in(bytes);
    return buffer.loadFromStream(in);
}

// A tree with every attribute type, repeated and nested tags.
void fillSample(ZrTreeFormatBuffer &buffer)
{
    // Outside writing mode getAttrib() throws for a name that does not exist yet, so the tree is
    // built between these two calls.
    buffer.setWriting(true);
    ZrTreeFormatTag &root = buffer.rootTag();
    root.getAttrib("title").setAsString("Sample \xe4\xf6\xfc");
    root.addTag("a").getAttrib("n").setAsCardinal(0xdeadbeef);
    root.addTag("a").getAttrib("w").setAsWord(513);
    ZrTreeFormatTag &b = root.addTag("b");
    b.getAttrib("flag").setAsBool(true);
    // The length is given explicitly because the value starts with a zero byte, which would end a
    // C string.
    ZrTreeFormatAttrib &picture = b.addTag("c").setAttrib("picture", "\x00\x01\x02", 3);
    picture.setType(ZrTreeType::Graphic);
    root.addTag("b").getAttrib("empty").setAsString("");
    buffer.setWriting(false);
}

} // namespace

TEST(ZrTreeFormat, EmptyBufferIsTwentySevenBytes)
{
    ZrTreeFormatBuffer buffer;
    const std::string bytes = saved(buffer);
    const std::string expected = image(node(0, "root", {}), block(0, 0, {}));
    EXPECT_EQ(bytes, expected);
    // The parts are 8 bytes of header, 12 of dictionary and 7 of root block. The offset 0x14 is 8
    // + 12 = 20. The explicit length 27 keeps the zero bytes in the string.
    EXPECT_EQ(bytes, std::string("zro2\x14\x00\x01\x00"
                                 "\x0c\x00\x00\x00\x04\x00root\x02\x00"
                                 "\x07\x00\x00\x00\x00\x02\x00",
                                 27));
}

TEST(ZrTreeFormat, SavedTreeLoadsBackFromFileStreamAndCompressedData)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ZrTreeFormatBuffer original;
    fillSample(original);
    const std::string path = dir.filePath("tree.zro").toStdString();
    ASSERT_TRUE(original.saveToFile(path, true));
    // Saving renumbered the tags and attributes by the dictionary.
    const std::string expected = "root[0]{title#0:3=Sample \xe4\xf6\xfc;}(a[0]{n#0:1=3735928559;}()a[0]{w#1:2=513;}()"
                                 "b[1]{flag#0:5=Yes;}(c[0]{picture#0:4=<graphic>;}())b[1]{empty#1:3=;}())";
    EXPECT_EQ(dump(original.rootTag()), expected);
    // Loading creates the tags by the creation rule: the second name's tags get index 2.
    const std::string loaded = "root[0]{title#0:3=Sample \xe4\xf6\xfc;}(a[0]{n#0:1=3735928559;}()a[0]{w#1:2=513;}()"
                               "b[2]{flag#0:5=Yes;}(c[0]{picture#0:4=<graphic>;}())b[2]{empty#1:3=;}())";

    ZrTreeFormatBuffer fromFile;
    ASSERT_TRUE(fromFile.loadFromFile(path));
    EXPECT_EQ(dump(fromFile.rootTag()), loaded);
    // The zero byte at the start must survive the round trip, so the comparison uses a string with
    // an explicit length.
    EXPECT_EQ(fromFile.rootTag().searchTag("b")->searchTag("c")->searchAttrib("picture")->asString(),
              std::string("\x00\x01\x02", 3));
    // Child 3 is the second "b". An empty value is stored without memory: size 0 and a null
    // buffer.
    EXPECT_EQ(fromFile.rootTag().tagsBegin()[3]->searchAttrib("empty")->size(), 0u);
    EXPECT_EQ(fromFile.rootTag().tagsBegin()[3]->searchAttrib("empty")->buffer(), nullptr);

    ZrTreeFormatBuffer fromStream;
    ASSERT_TRUE(loads(fromStream, saved(original)));
    EXPECT_EQ(dump(fromStream.rootTag()), loaded);

    // data() gives the packed form, known by its magic zro3; the same loader accepts it.
    const std::string data = original.data();
    ASSERT_EQ(data.substr(0, 4), "zro3");
    ZrTreeFormatBuffer fromData;
    ASSERT_TRUE(loads(fromData, data));
    EXPECT_EQ(dump(fromData.rootTag()), loaded);

    // A load starts from an empty tree.
    ASSERT_TRUE(fromData.loadFromFile(path));
    EXPECT_EQ(dump(fromData.rootTag()), loaded);
}

TEST(ZrTreeFormat, RepeatedNamesShareOneDictionaryNodeAndNumber)
{
    ZrTreeFormatBuffer buffer;
    fillSample(buffer);
    // Has to come before the indexes are read, because saving is what changes the index of "b"
    // from 2 to 1.
    const std::string bytes = saved(buffer);
    std::vector<std::pair<std::string, int>> children;
    for (auto child = buffer.rootTag().tagsBegin(); child != buffer.rootTag().tagsEnd(); ++child)
        children.emplace_back((*child)->name(), (*child)->index());
    const std::vector<std::pair<std::string, int>> expected {{"a", 0}, {"a", 0}, {"b", 1}, {"b", 1}};
    EXPECT_EQ(children, expected);

    // Four child tags collapse into two nodes. Each node gathers the attributes of its tags in
    // order of first appearance, so n and w stand together under "a" though no tag has both.
    const std::string dictionary = node(0, "root", {definition(0, 3, "title")},
                                        {node(0, "a", {definition(0, 1, "n"), definition(1, 2, "w")}),
                                         node(1, "b", {definition(0, 5, "flag"), definition(1, 3, "empty")},
                                              {node(0, "c", {definition(0, 4, "picture")})})});
    EXPECT_EQ(bytes.substr(8, dictionary.size()), dictionary);
    EXPECT_EQ(bytes.substr(4, 2), le16(uint32_t(8 + dictionary.size())));
}

// The dictionary keeps one type for each attribute name of a path, here String from the second
// tag. The value of the first tag keeps its bytes: the word 7 was stored as 07 00 and now reads as
// a string of two characters.
TEST(ZrTreeFormat, LastTypeOfAnAttributeNameWinsForAllTagsOfThatPath)
{
    ZrTreeFormatBuffer buffer;
    buffer.setWriting(true);
    buffer.rootTag().addTag("t").getAttrib("x").setAsWord(7);
    buffer.rootTag().addTag("t").getAttrib("x").setAsString("seven");
    ZrTreeFormatBuffer loaded;
    ASSERT_TRUE(loads(loaded, saved(buffer)));
    std::vector<std::string> values;
    for (auto tag = loaded.rootTag().tagsBegin(); tag != loaded.rootTag().tagsEnd(); ++tag) {
        EXPECT_EQ((*tag)->searchAttrib("x")->type(), ZrTreeType::String);
        values.push_back((*tag)->searchAttrib("x")->asString());
    }
    EXPECT_EQ(values, (std::vector<std::string> {std::string("\x07\x00", 2), "seven"}));
}

TEST(ZrTreeFormat, HandMadeImagesLoadAsTheFormatSays)
{
    // Root attributes v (String) and e (Bool); child node c with w (Word) and d with z.
    const std::string dictionary = node(0, "root", {definition(0, 3, "v"), definition(1, 5, "e")},
                                        {node(0, "c", {definition(0, 2, "w")}, {node(0, "d", {definition(0, 3, "z")})})});
    // The word 0x1234 is stored low byte first and masked with 0x21, while the block inside it
    // uses mask 0. A reader that applied the mask of the parent to the child would spoil "deep".
    const std::string child = block(0, 0x21, {entry(0, std::string("\x34\x12", 2), 0x21)},
                                    {block(0, 0, {entry(0, "deep")})});
    const std::string full = image(dictionary, block(0, 0x5a, {entry(0, "abc", 0x5a), entry(1, "")}, {child}));
    const std::string fullDump = "root[0]{v#0:3=abc;e#1:5=No;}(c[0]{w#0:2=4660;}(d[0]{z#0:3=deep;}()))";

    // Two outcomes are told apart. A number missing from the dictionary ends the reading quietly:
    // the load succeeds with what came before, and later attributes, children and siblings are
    // left out. A length that is below its header or beyond its surroundings makes the load fail,
    // though attributes already read can remain, as "v" does in the row with the child block that
    // is too long.
    struct Case
    {
        const char *label;
        std::string bytes;
        bool loads;
        std::string tree;
    } cases[] = {
        {"plain with masks", full, true, fullDump},
        {"zro4", compressed("zro4", full), true, fullDump},
        {"zro3", compressed("zro3", full), true, fullDump},
        {"zro3 holding zro4", compressed("zro3", compressed("zro4", full)), true, fullDump},
        {"unknown attribute number stops reading",
         image(dictionary, block(0, 0, {entry(0, "abc"), entry(7, "x"), entry(1, "")}, {child})), true,
         "root[0]{v#0:3=abc;}()"},
        {"unknown child number stops reading",
         image(dictionary, block(0, 0, {entry(0, "abc")}, {block(0, 0, {}, {block(3, 0, {})}), child})), true,
         "root[0]{v#0:3=abc;}(c[0]{}())"},
        {"root number other than 0", image(dictionary, block(1, 0, {})), false, "root[0]{}()"},
        {"unknown magic", "zro5" + full.substr(4), false, "root[0]{}()"},
        {"too short for a magic", "zr", false, "root[0]{}()"},
        {"empty", "", false, "root[0]{}()"},
        {"compressed garbage", "zro3 this is not a zlib stream", false, "root[0]{}()"},
        {"block entry shorter than its header",
         image(dictionary, block(0, 0, {le16(3) + le16(0) + "abc"})), false, "root[0]{}()"},
        {"block entry beyond its table",
         image(dictionary, block(0, 0, {le16(40) + le16(0) + "abc"})), false, "root[0]{}()"},
        {"dictionary entry shorter than its header",
         image(node(0, "root", {le16(5) + le16(0) + le16(3) + "v"}), block(0, 0, {})), false, "root[0]{}()"},
        {"node length below its header", image(le16(4) + node(0, "root", {}).substr(2), block(0, 0, {})), false,
         "root[0]{}()"},
        {"child node longer than its parent",
         image(node(0, "root", {}, {le16(900) + node(0, "c", {}).substr(2)}), block(0, 0, {})), false, "root[0]{}()"},
        {"child block longer than its parent",
         image(dictionary, block(0, 0, {entry(0, "abc")}, {le16(900) + block(0, 0, {}).substr(2)})), false,
         "root[0]{v#0:3=abc;}()"},
        {"block length below its header", image(dictionary, le16(3) + block(0, 0, {}).substr(2)), false,
         "root[0]{}()"},
    };
    for (const Case &c : cases) {
        ZrTreeFormatBuffer buffer;
        // Leaves an attribute from an earlier use in the buffer. It is absent from all expected
        // trees, so a load has to clear the buffer even when it fails.
        buffer.setWriting(true);
        buffer.rootTag().getAttrib("left over").setAsBool(true);
        EXPECT_EQ(loads(buffer, c.bytes), c.loads) << c.label;
        EXPECT_EQ(dump(buffer.rootTag()), c.tree) << c.label;
    }
}

TEST(ZrTreeFormat, CutImagesFailAndDamagedImagesNeverCrash)
{
    ZrTreeFormatBuffer sample;
    fillSample(sample);
    const std::string plain = saved(sample);
    const std::string packed = sample.data();
    // A plain image is refused at every shorter length, including 0, because some length field
    // then points past the end.
    for (size_t length = 0; length < plain.size(); ++length) {
        ZrTreeFormatBuffer buffer;
        EXPECT_FALSE(loads(buffer, plain.substr(0, length))) << length;
    }
    // For the packed form, failure is required for cuts within the first half; later cuts are not
    // pinned down here.
    for (size_t length = 0; length < packed.size() / 2; ++length) {
        ZrTreeFormatBuffer buffer;
        EXPECT_FALSE(loads(buffer, packed.substr(0, length))) << length;
    }
    // Random damage: whatever the outcome, the load ends and the sanitizers stay quiet.
    std::mt19937 generator(42);
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = round % 2 ? plain : packed;
        const int changes = 1 + int(generator() % 4);
        // Changes one to four bytes but spares the magic in the first four. Otherwise many rounds
        // would be refused at once and never reach the code behind it.
        for (int i = 0; i < changes; ++i)
            bytes[4 + generator() % (bytes.size() - 4)] = char(generator() & 0xff);
        ZrTreeFormatBuffer buffer;
        loads(buffer, bytes);
    }
}

TEST(ZrTreeFormat, NestingIsBoundedWhenReadingAndWriting)
{
    // A chain of tags with empty names, each one level deeper: every dictionary node takes
    // 8 bytes and every block 7, plus those of the levels below.
    const auto chain = [](int depth) {
        // Each length covers the node itself and the levels below it, so lengths shrink towards
        // the inside. With depth 2 the dictionary nodes have lengths 16 and 8, the blocks 14 and
        // 7.
        std::string dictionary;
        std::string rootBlock;
        for (int level = 0; level < depth; ++level) {
            dictionary += le16(uint32_t(8 * (depth - level))) + le16(0) + le16(0) + le16(2);
            rootBlock += le16(uint32_t(7 * (depth - level))) + le16(0) + char(0) + le16(2);
        }
        return image(dictionary, rootBlock);
    };
    // Follows the first child down and counts the steps, so the root itself is not counted: 1024
    // levels give 1023.
    const auto levels = [](const ZrTreeFormatBuffer &buffer) {
        int count = 0;
        for (const ZrTreeFormatTag *tag = &buffer.rootTag(); tag->tagsBegin() != tag->tagsEnd();
             tag = *tag->tagsBegin())
            ++count;
        return count;
    };
    ZrTreeFormatBuffer buffer;
    ASSERT_TRUE(loads(buffer, chain(1024)));
    EXPECT_EQ(levels(buffer), 1023);
    ZrTreeFormatBuffer copy;
    ASSERT_TRUE(loads(copy, saved(buffer)));
    EXPECT_EQ(levels(copy), 1023);

    // Deeper images (up to 8191 levels would fit the 16-bit lengths) are refused.
    for (int depth : {1025, 8191}) {
        // The buffer is reused after the good load. A refused image may leave some levels behind,
        // but not more than the limit.
        EXPECT_FALSE(loads(buffer, chain(depth))) << depth;
        EXPECT_LE(levels(buffer), 1024) << depth;
    }
    buffer.setWriting(true);
    buffer.clear();
    ZrTreeFormatTag *tag = &buffer.rootTag();
    // Building 1100 levels in memory is allowed; the limit applies when saving, which must fail
    // before a byte reaches the stream.
    for (int level = 0; level < 1100; ++level)
        tag = &tag->addTag("");
    std::ostringstream out;
    EXPECT_FALSE(buffer.saveToStream(out, false));
    EXPECT_TRUE(out.str().empty());
}

TEST(ZrTreeFormat, TreesBeyondTheFormatLimitsAreNotWritten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("kept.zro");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("previous content");
    }

    ZrTreeFormatBuffer big;
    big.setWriting(true);
    // 70000 bytes do not fit a 16-bit length. The write must be refused before the target file is
    // opened for writing, or the previous content would be lost.
    big.rootTag().getAttrib("blob").setAsString(std::string(70000, 'x'));
    EXPECT_FALSE(big.saveToFile(path.toStdString(), false));
    std::ostringstream out;
    EXPECT_FALSE(big.saveToStream(out, false));
    EXPECT_TRUE(out.str().empty());
    EXPECT_TRUE(big.data().empty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("previous content"));

    // Many children whose blocks together pass 64 KiB.
    ZrTreeFormatBuffer wide;
    wide.setWriting(true);
    // Each block takes 7 + 4 + 400 = 411 bytes and is fine alone, but 200 of them make 82200, too
    // long for the length of the root block.
    for (int i = 0; i < 200; ++i)
        wide.rootTag().addTag("item").getAttrib("text").setAsString(std::string(400, char('a' + i % 26)));
    EXPECT_FALSE(wide.saveToStream(out, false));

    // Each field fits, but the whole image would not decompress into 65,535 bytes.
    ZrTreeFormatBuffer names;
    names.setWriting(true);
    // Each name has 14 characters, so the definitions take 3000 * 20 = 60000 bytes and the entries
    // 3000 * 6 = 18000. Both stay below 64 KiB, but the image as a whole does not. Plain saving
    // therefore works while data() returns an empty string.
    for (int i = 0; i < 3000; ++i)
        names.rootTag().getAttrib("attribute" + std::to_string(10000 + i)).setAsWord(uint16_t(i));
    const std::string plain = saved(names);
    EXPECT_GT(plain.size(), 65535u);
    EXPECT_TRUE(names.data().empty());
    ZrTreeFormatBuffer loaded;
    ASSERT_TRUE(loads(loaded, plain));
    EXPECT_EQ(loaded.rootTag().getAttrib("attribute12999").asWord(), 2999);

    // A folder that does not exist makes the save fail by its return value, as a missing file does
    // for the load.
    EXPECT_FALSE(names.saveToFile(dir.filePath("missing/folder/tree.zro").toStdString(), false));
    EXPECT_FALSE(loaded.loadFromFile(dir.filePath("missing.zro").toStdString()));
}

TEST(ZrTreeFormat, TagOperationsInReadingAndWritingMode)
{
    ZrTreeFormatBuffer buffer;
    ZrTreeFormatTag &root = buffer.rootTag();
    EXPECT_EQ(root.searchTag("x"), nullptr);
    // Written as try and catch, not EXPECT_THROW, because the message is checked as well. A new
    // buffer starts in reading mode, where getTag() and getAttrib() throw for missing names while
    // the search methods return null.
    try {
        root.getTag("x");
        ADD_FAILURE() << "getTag did not throw";
    } catch (const ZrUnkownTreeTag &error) {
        EXPECT_STREQ(error.what(), "Tag \"x\" does not exist");
    }
    EXPECT_THROW(root.getAttrib("size"), ZrUnkownTreeTag);
    EXPECT_EQ(root.searchAttrib("size"), nullptr);

    buffer.setWriting(true);
    // Searching does not create a tag in writing mode either; getTag() does, and a second call
    // returns the same tag.
    EXPECT_EQ(root.searchTag("x"), nullptr);
    ZrTreeFormatTag &x = root.getTag("x");
    EXPECT_EQ(&root.getTag("x"), &x);
    EXPECT_EQ(x.parent(), &root);
    ZrTreeFormatAttrib &size = root.getAttrib("size");
    EXPECT_EQ(size.type(), ZrTreeType::Unknown);
    EXPECT_EQ(size.size(), 0u);

    // Index rule: a sibling of the same name lends its index, otherwise the child count.
    root.addTag("y");
    EXPECT_EQ(root.addTag("x").index(), 0);
    // x, y and the second x make three children, so z gets 3 although just two different names
    // came before it.
    EXPECT_EQ(root.openTag("z")->index(), 3);
    EXPECT_EQ(root.openTag("y")->index(), 1);

    // setAttrib twice keeps one attribute with the second value and the first index.
    root.setAttrib("k", "one", 3);
    ZrTreeFormatAttrib &k = root.setAttrib("k", "second", 6);
    // "size" already holds index 0, so k got 1, and replacing its value leaves that index alone.
    EXPECT_EQ(k.index(), 1);
    EXPECT_EQ(k.asString(), "second");
    EXPECT_EQ(std::distance(root.attribsBegin(), root.attribsEnd()), 2);
    EXPECT_EQ(&size, root.searchAttrib("size")); // references stay valid as attributes are added

    ZrTreeFormatAttrib source("k");
    source.setAsCardinal(9);
    source.setIndex(40);
    // Takes over type and bytes from the source but not its index 40: the attribute keeps its
    // place in this tag.
    root.setAttrib(source);
    EXPECT_EQ(k.type(), ZrTreeType::Cardinal);
    EXPECT_EQ(k.asCardinal(), 9u);
    EXPECT_EQ(k.index(), 1);
    // The bytes must not be released before they are copied, since source and target are the same
    // object here.
    root.setAttrib(k); // from its own bytes
    EXPECT_EQ(k.asCardinal(), 9u);

    // The copy owns its bytes, so a later change of k must not show in it.
    ZrTreeFormatAttrib copy(k);
    k.setAsString("changed");
    EXPECT_EQ(copy.asCardinal(), 9u);
    EXPECT_NE(copy.buffer(), k.buffer());

    x.setAttrib("a", "1", 1);
    x.clear();
    // Clearing resets the name as well: x was called "x" and is now "root", even though it is not
    // the root of the buffer.
    EXPECT_EQ(x.name(), "root");
    EXPECT_EQ(x.searchAttrib("a"), nullptr);
    buffer.clear();
    // The reference was taken before the clear, so clear() has to empty the root tag in place and
    // may not replace it.
    EXPECT_TRUE(root.tagsBegin() == root.tagsEnd());
    EXPECT_TRUE(root.attribsBegin() == root.attribsEnd());
}

TEST(ZrTreeFormat, AttributeValuesAndReadableForms)
{
    // The stored bytes are read the same way whatever the type says. Numbers take the low byte
    // first and missing bytes count as zero: "GIF" is 47 49 46 and gives 0x464947, and its word is
    // the low half, 0x4947. The flag is false in the rows whose bytes are zero or absent. The type
    // decides the readable form alone, and an unlisted type reads as "Unknown".
    struct Case
    {
        const char *label;
        ZrTreeType type;
        std::string bytes;
        std::string readable;
        uint32_t cardinal;
        uint16_t word;
        bool flag;
    } cases[] = {
        {"cardinal", ZrTreeType::Cardinal, std::string("\x78\x56\x34\x12", 4), "305419896", 0x12345678u, 0x5678, true},
        {"word", ZrTreeType::Word, std::string("\xff\xff", 2), "65535", 0xffffu, 0xffff, true},
        {"string", ZrTreeType::String, "text", "text", 0x74786574u, 0x6574, true},
        {"graphic", ZrTreeType::Graphic, "GIF", "<graphic>", 0x464947u, 0x4947, true},
        {"bool no", ZrTreeType::Bool, std::string("\0", 1), "No", 0, 0, false},
        {"bool yes", ZrTreeType::Bool, "\x01", "Yes", 1, 1, true},
        {"no type", ZrTreeType::Unknown, "x", "Unknown", 0x78, 0x78, true},
        {"type from a newer writer", ZrTreeType(9), "x", "Unknown", 0x78, 0x78, true},
        {"short cardinal", ZrTreeType::Cardinal, "\x05", "5", 5, 5, true},
        {"empty cardinal", ZrTreeType::Cardinal, "", "0", 0, 0, false},
    };
    for (const Case &c : cases) {
        ZrTreeFormatBuffer buffer;
        // setAttrib() creates the attribute although the buffer is still in reading mode, unlike
        // getAttrib().
        ZrTreeFormatAttrib &attrib = buffer.rootTag().setAttrib("a", c.bytes.data(), uint32_t(c.bytes.size()));
        attrib.setType(c.type);
        EXPECT_EQ(attrib.asReadable(), c.readable) << c.label;
        EXPECT_EQ(attrib.asCardinal(), c.cardinal) << c.label;
        EXPECT_EQ(attrib.asWord(), c.word) << c.label;
        EXPECT_EQ(attrib.asBool(), c.flag) << c.label;
        EXPECT_EQ(attrib.asString(), c.bytes) << c.label;
    }
    ZrTreeFormatAttrib attrib("v");
    attrib.setAsWord(0x1234);
    // Compares the raw bytes, which fixes the stored order and the width: two bytes for a word,
    // one for a flag.
    EXPECT_EQ(std::string(attrib.buffer(), attrib.size()), std::string("\x34\x12", 2));
    attrib.setAsBool(true);
    EXPECT_EQ(std::string(attrib.buffer(), attrib.size()), std::string("\x01", 1));
    attrib.setAsString("");
    // Setting an empty string releases the former byte and leaves a null buffer, so code using
    // buffer() must check size() first. The type still changes to String.
    EXPECT_EQ(attrib.buffer(), nullptr);
    EXPECT_EQ(attrib.type(), ZrTreeType::String);
}
