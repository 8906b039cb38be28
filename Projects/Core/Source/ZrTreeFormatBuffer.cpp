/*
 * Converts a tag tree to a binary image and back. Saving first merges the tree into a dictionary
 * of SaveNodes, giving the tags and attributes their index in it, then writes the dictionary
 * followed by the root's data block, and optionally compresses the whole. Loading empties the
 * tree, unwraps compressed layers, reads the dictionary and then the data with its help. Since
 * saving sets indexes in the tree, it is not a read-only operation.
 */
#include "ZrTreeFormatBuffer.h"

#include "ZrTreeFormatIo_p.h"
#include "ZrTreeFormatTag.h"
#include "ZrTreeReadTag.h"
#include "ZrZLib.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <unordered_map>

using namespace ZrTreeFormatIo;

namespace {

// A compressed image must decompress into zdecompress's 65,535 bytes.
constexpr size_t kMaxCompressedImage = 0xffff;

// One dictionary node of an image being saved: the union of all tags reached from the root
// by the same path of names.
struct SaveNode
{
    struct Definition
    {
        std::string name;
        uint32_t index = 0;
        uint32_t type = 0;
    };

    std::string name;
    // Position in the parent's children, in order of first appearance.
    uint32_t index = 0;
    std::vector<std::unique_ptr<SaveNode>> children;
    std::unordered_map<std::string, size_t> childByName;
    std::vector<Definition> definitions;
    std::unordered_map<std::string, size_t> definitionByName;

    SaveNode &child(const std::string &childName)
    {
        // emplace leaves an existing entry alone, so tags named a, b, a receive the indexes 0, 1,
        // 0.
        const auto [it, added] = childByName.emplace(childName, children.size());
        if (added) {
            children.push_back(std::make_unique<SaveNode>());
            children.back()->name = childName;
            children.back()->index = uint32_t(children.size() - 1);
        }
        return *children[it->second];
    }

    Definition &definition(const std::string &attribName)
    {
        // The returned reference holds only until the next new definition, since the vector may
        // move its elements when it grows.
        const auto [it, added] = definitionByName.emplace(attribName, definitions.size());
        if (added)
            definitions.push_back({attribName, uint32_t(definitions.size()), 0});
        return definitions[it->second];
    }
};

// Builds the dictionary and renumbers the tree's tags and attributes by it.
bool buildNode(ZrTreeFormatTag &tag, SaveNode &node, int depth)
{
    // The root has depth 0, so a tree may have at most kMaxLevels levels, root included.
    if (depth >= kMaxLevels)
        return false;
    for (auto child = tag.tagsBegin(); child != tag.tagsEnd(); ++child) {
        // Tags of the same name under one parent path are merged into the same node, which thus
        // collects the children and attributes of them all.
        if (!buildNode(**child, node.child((*child)->name()), depth + 1))
            return false;
    }
    // Indexes start at 0, so kMaxField + 1 entries still end at index kMaxField. Checked before
    // the casts to 16 bits below.
    if (node.children.size() > kMaxField + 1)
        return false;
    for (auto child = tag.tagsBegin(); child != tag.tagsEnd(); ++child)
        (*child)->setIndex(uint16_t(node.child((*child)->name()).index));
    for (auto attrib = tag.attribsBegin(); attrib != tag.attribsEnd(); ++attrib) {
        const auto type = uint32_t(attrib->type());
        if (type > kMaxField)
            return false;
        // Attributes of the same name share one definition within a node.
        node.definition(attrib->name()).type = type;
    }
    if (node.definitions.size() > kMaxField + 1)
        return false;
    for (auto attrib = tag.attribsBegin(); attrib != tag.attribsEnd(); ++attrib)
        attrib->setIndex(uint16_t(node.definition(attrib->name()).index));
    return true;
}

void writeNode(Writer &writer, const SaveNode &node, const std::string &name)
{
    const size_t nodeStart = writer.position();
    // Placeholder for the node's length, which is known only after its definitions and children
    // are written.
    writer.u16(0);
    writer.u16(node.index);
    if (name.size() > kMaxField) {
        writer.fail();
        return;
    }
    writer.u16(uint32_t(name.size()));
    writer.bytes(name);
    const size_t tableStart = writer.position();
    writer.u16(0);
    for (const SaveNode::Definition &definition : node.definitions) {
        // Both the entry's length and the table's length go into fields limited to kMaxField.
        if (definition.name.size() + 6 > kMaxField || writer.position() - tableStart > kMaxField) {
            writer.fail();
            return;
        }
        // The entry length counts its own three 16-bit fields: a name of 4 bytes gives 10.
        writer.u16(uint32_t(definition.name.size() + 6));
        writer.u16(definition.index);
        writer.u16(definition.type);
        writer.bytes(definition.name);
    }
    writer.patchLength(tableStart);
    for (const std::unique_ptr<SaveNode> &child : node.children) {
        writeNode(writer, *child, child->name);
        // Stops at the first child that makes this node too long; the failed writer then ends the
        // loops of the enclosing nodes as well.
        if (!writer.ok() || writer.position() - nodeStart > kMaxField) {
            writer.fail();
            return;
        }
    }
    writer.patchLength(nodeStart);
}

} // namespace

class ZrTreeFormatBuffer::Private
{
public:
    explicit Private(ZrTreeFormatBuffer *buffer)
        : q(buffer)
        , root(buffer, nullptr, "root")
    {
    }

    // The whole image in memory, so that nothing is written when the tree does not fit.
    bool image(int version, std::string &result)
    {
        // The compressed versions wrap a complete plain image, including its own magic, behind a
        // four-byte magic of their own.
        if (version >= 3) {
            std::string plain;
            std::string packed;
            if (!image(0, plain) || plain.size() > kMaxCompressedImage || !zcompress(plain, packed))
                return false;
            result = (version == 3 ? "zro3" : "zro4") + packed;
            return true;
        }
        SaveNode dictionary;
        // Must come before the data is written, as it gives the tags their dictionary indexes.
        if (!buildNode(root, dictionary, 0))
            return false;
        Writer writer;
        writer.bytes("zro2", 4);
        const size_t dataOffsetAt = writer.position();
        // Placeholder for the offset of the data block, patched below once the dictionary's end is
        // known.
        writer.u16(0);
        writer.u16(1);
        // The name is passed in because only child() names a node, and the top node is not created
        // by it.
        writeNode(writer, dictionary, "root");
        writer.patchU16(dataOffsetAt, writer.position());
        std::ostringstream block;
        // Writer errors are not checked step by step but once here, before anything is put
        // together.
        if (!writer.ok() || !root.writeData(block))
            return false;
        result = writer.take() + block.str();
        return true;
    }

    bool save(std::ostream &out, int version)
    {
        std::string bytes;
        if (!image(version, bytes))
            return false;
        out.write(bytes.data(), std::streamsize(bytes.size()));
        return bool(out);
    }

    bool load(std::istream &stream)
    {
        // The old content is gone even when loading then fails, and a failure further on may leave
        // a partly filled tree.
        root.clear();
        std::istream *in = &stream;
        // Owns the unpacked image while the plain pointer above refers to it.
        std::unique_ptr<std::istringstream> inner;
        char magic[4] = {};
        // A compressed image holds another image whose own magic decides again.
        for (;;) {
            if (!in->read(magic, 4))
                return false;
            const std::string kind(magic, 4);
            if (kind != "zro3" && kind != "zro4")
                break;
            // Takes the rest of the stream, so nothing can follow a compressed image in it.
            const std::string packed {std::istreambuf_iterator<char>(*in), std::istreambuf_iterator<char>()};
            std::string plain;
            // A damaged stream still yields what inflated; the image checks below judge it.
            zdecompress(packed, plain);
            inner = std::make_unique<std::istringstream>(std::move(plain));
            in = inner.get();
        }
        if (std::string(magic, 4) != "zro2")
            return false;
        uint16_t dataOffset = 0;
        uint16_t revision = 0;
        if (!readU16(*in, dataOffset) || !readU16(*in, revision))
            return false;
        ZrTreeReadTag dictionary;
        root.readHeader(*in, dictionary);
        uint16_t blockLength = 0;
        uint16_t number = 0;
        // readHeader reports through the stream state, hence the test before reading on. The data
        // block starts with its length and a number that must be 0 for the root.
        if (in->fail() || !readU16(*in, blockLength) || !readU16(*in, number) || number != 0)
            return false;
        root.readData(*in, dictionary, blockLength);
        return !in->fail();
    }

    ZrTreeFormatBuffer *q;
    ZrTreeFormatTag root;
    bool writing = false;
};

ZrTreeFormatBuffer::ZrTreeFormatBuffer()
    : d(std::make_unique<Private>(this))
{
}

// Defined here, where Private is complete and can be deleted.
ZrTreeFormatBuffer::~ZrTreeFormatBuffer() = default;

ZrTreeFormatTag &ZrTreeFormatBuffer::rootTag()
{
    return d->root;
}

const ZrTreeFormatTag &ZrTreeFormatBuffer::rootTag() const
{
    return d->root;
}

void ZrTreeFormatBuffer::clear()
{
    d->root.clear();
}

void ZrTreeFormatBuffer::setWriting(bool writing)
{
    d->writing = writing;
}

bool ZrTreeFormatBuffer::writing() const
{
    return d->writing;
}

bool ZrTreeFormatBuffer::loadFromFile(const std::string &path)
{
    // Binary mode keeps Windows from translating line-break bytes inside the image.
    std::ifstream in(path, std::ios::in | std::ios::binary);
    if (!in.is_open())
        return false;
    return d->load(in);
}

bool ZrTreeFormatBuffer::loadFromStream(std::istream &in)
{
    return d->load(in);
}

bool ZrTreeFormatBuffer::saveToFile(const std::string &path, bool flag)
{
    std::string bytes;
    // The image is built before the file is opened, because opening truncates it: a tree that does
    // not fit leaves an existing file untouched.
    if (!d->image(flag ? 1 : 0, bytes))
        return false;
    std::ofstream out(path, std::ios::out | std::ios::binary | std::ios::trunc);
    if (!out.is_open())
        return false;
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // Closing flushes buffered bytes, so a write error may show only now; the state is therefore
    // tested afterwards.
    out.close();
    return !out.fail();
}

bool ZrTreeFormatBuffer::saveToStream(std::ostream &out, bool flag)
{
    return d->save(out, flag ? 1 : 0);
}

std::string ZrTreeFormatBuffer::data()
{
    std::string bytes;
    // An empty string means failure; a successful image has at least its four-byte magic.
    if (!d->image(3, bytes))
        return std::string();
    return bytes;
}
