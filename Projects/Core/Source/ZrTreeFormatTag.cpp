/*
 * Keeps a tree of named tags with attributes and converts it from and to nested, length-prefixed
 * binary blocks. Reading needs two calls in order: readHeader fills a ZrTreeReadTag dictionary
 * that gives numbers their names and types, then readData walks the data blocks and looks each
 * number up there. Writing emits data blocks only, so names and types have to reach the image by
 * another way. Reading reports damage through the stream's failbit, while writing collects
 * overflow in the Writer and leaves the output alone if anything did not fit.
 */
#include "ZrTreeFormatTag.h"

#include "ZrTreeFormatBuffer.h"
#include "ZrTreeFormatIo_p.h"
#include "ZrTreeReadTag.h"
#include "ZrUnkownTreeTag.h"

#include <algorithm>
#include <ostream>

using namespace ZrTreeFormatIo;

class ZrTreeFormatTag::Private
{
public:
    ZrTreeFormatTag *q = nullptr;
    std::string name;
    uint16_t index = 0;
    AttribList attribs;
    TagList children;
    ZrTreeFormatBuffer *buffer = nullptr;
    ZrTreeFormatTag *parent = nullptr;

    bool writing() const { return buffer && buffer->writing(); }

    // The list is swapped out first, so this tag already has no children while their destructors
    // run.
    void deleteChildren()
    {
        TagList children;
        children.swap(this->children);
        for (ZrTreeFormatTag *child : children)
            delete child;
    }
};

namespace {

// Stopped is an unknown number on an intact stream; Malformed goes with the stream's failbit.
enum class ReadResult { Complete, Stopped, Malformed };

// Reads length, number, name length, name, attribute table and child nodes, and returns the bytes
// taken. The length counts the whole node, its own field included: a node named "ab" without
// attributes or children takes 6 + 2 + 2 = 10 bytes. limit is what the parent has left.
uint32_t readNode(std::istream &in, ZrTreeReadTag &node, uint32_t limit, int depth)
{
    uint16_t nodeLength = 0;
    uint16_t number = 0;
    uint16_t nameLength = 0;
    if (!readU16(in, nodeLength) || !readU16(in, number) || !readU16(in, nameLength))
        return 0;
    node.index = number;
    if (nodeLength > limit || depth >= kMaxLevels || !readBytes(in, nameLength, node.name)) {
        malformed(in);
        return 6;
    }
    uint16_t tableLength = 0;
    if (!readU16(in, tableLength))
        return 6;
    // The table length includes its own two bytes, so counting starts at 2 and a length of 0 or 2
    // means no entries.
    uint32_t counter = 2;
    while (counter < tableLength) {
        uint16_t entryLength = 0;
        uint16_t attribNumber = 0;
        uint16_t type = 0;
        if (!readU16(in, entryLength) || !readU16(in, attribNumber) || !readU16(in, type))
            return counter;
        // Three 16-bit fields make 6 bytes the smallest entry; a lower length would wrap around in
        // the subtraction for the name below.
        if (entryLength < 6 || counter + entryLength > tableLength) {
            malformed(in);
            return counter;
        }
        ZrTreeReadTag::AttribDefinition definition;
        definition.index = attribNumber;
        definition.type = type;
        if (!readBytes(in, entryLength - 6u, definition.name))
            return counter;
        node.attribs.push_back(std::move(definition));
        counter += entryLength;
    }
    // Adds the name and the three leading fields, so that counter now measures from the start of
    // the node.
    counter += nameLength + 6u;
    if (counter > nodeLength) {
        malformed(in);
        return counter;
    }
    // Each child must fit into what is left of this node.
    while (counter < nodeLength) {
        node.children.push_back(std::make_unique<ZrTreeReadTag>());
        // A node read without error took at least 8 bytes and at most the limit, so the loop
        // advances and ends exactly at nodeLength. A failed child may return 0, which is why the
        // stream is checked after each one.
        counter += readNode(in, *node.children.back(), nodeLength - counter, depth + 1);
        if (in.fail())
            break;
    }
    return counter;
}

// Expects the block's length and number to be consumed already; blockLength still includes those
// four bytes. What was read before a stop or an error stays in tag.
ReadResult readBlock(std::istream &in, ZrTreeFormatTag &tag, const ZrTreeReadTag &node, uint32_t blockLength,
                     int depth)
{
    uint8_t mask = 0;
    uint16_t tableLength = 0;
    if (!readU8(in, mask) || !readU16(in, tableLength))
        return ReadResult::Malformed;
    uint32_t counter = 2;
    std::string value;
    while (counter < tableLength) {
        uint16_t entryLength = 0;
        uint16_t number = 0;
        if (!readU16(in, entryLength) || !readU16(in, number))
            return ReadResult::Malformed;
        if (entryLength < 4 || counter + entryLength > tableLength) {
            malformed(in);
            return ReadResult::Malformed;
        }
        const ZrTreeReadTag::AttribDefinition *definition = node.attribByIndex(number);
        // The rest of the block is left unread, so the stream is no longer at a block boundary and
        // every outer level must stop too.
        if (!definition)
            return ReadResult::Stopped;
        if (!readBytes(in, entryLength - 4u, value))
            return ReadResult::Malformed;
        // The mask covers only the value bytes, not lengths or numbers. With mask 0x0f a stored
        // 0x4e becomes 0x41.
        if (mask != 0) {
            for (char &byte : value)
                byte = char(uint8_t(byte) ^ mask);
        }
        // Attributes are matched by name, so a repeated one overwrites the earlier value. Type and
        // number come from the dictionary, not from the block.
        ZrTreeFormatAttrib &attrib = tag.setAttrib(definition->name, value.data(), uint32_t(value.size()));
        attrib.setType(ZrTreeType(definition->type));
        attrib.setIndex(uint16_t(definition->index));
        counter += entryLength;
    }
    // Length, number and mask of this block, then its attribute table.
    uint32_t accounted = 5 + counter;
    // One attribute with a 4-byte value gives an entry of 8, a counter of 10 and 15 bytes
    // accounted for.
    if (accounted > blockLength) {
        malformed(in);
        return ReadResult::Malformed;
    }
    // A child's length and number alone take four bytes, so a smaller remainder cannot hold one. A
    // complete child has at least 7: length, number, mask and an empty table.
    while (blockLength - accounted > 4) {
        uint16_t childLength = 0;
        uint16_t childNumber = 0;
        if (!readU16(in, childLength) || !readU16(in, childNumber))
            return ReadResult::Malformed;
        // A child block must fit into what is left of this one.
        if (childLength < 7 || childLength > blockLength - accounted || depth + 1 >= kMaxLevels) {
            malformed(in);
            return ReadResult::Malformed;
        }
        // Numbers are looked up among this node's children only; the same number may mean another
        // tag elsewhere in the tree.
        const ZrTreeReadTag *childNode = node.childByIndex(childNumber);
        if (!childNode)
            return ReadResult::Stopped;
        // openTag appends even when the name exists, which keeps repeated siblings apart and in
        // file order.
        ZrTreeFormatTag *child = tag.openTag(childNode->name);
        const ReadResult result = readBlock(in, *child, *childNode, childLength, depth + 1);
        if (result != ReadResult::Complete)
            return result;
        accounted += childLength;
    }
    // Up to four bytes too few for another child: skip them to stay in step with the lengths.
    if (accounted < blockLength) {
        const auto slack = std::streamsize(blockLength - accounted);
        // ignore() reaching the end of the stream sets only eofbit, so the count is what reveals a
        // block cut short.
        if (in.ignore(slack).gcount() != slack) {
            malformed(in);
            return ReadResult::Malformed;
        }
    }
    return ReadResult::Complete;
}

// Lengths are written as zero and patched once their content is known. Both count their own field,
// as readBlock expects: a tag without attributes or children gives table length 2 and block length
// 7.
void writeBlock(Writer &writer, const ZrTreeFormatTag &tag, int depth)
{
    // The same bound as in reading, so a tree too deep to be loaded again is not written.
    if (depth >= kMaxLevels) {
        writer.fail();
        return;
    }
    const size_t blockStart = writer.position();
    writer.u16(0);
    writer.u16(tag.index());
    // Mask 0: the values follow unchanged.
    writer.u8(0);
    const size_t tableStart = writer.position();
    writer.u16(0);
    // The sum with 4ull is done in 64 bits, so a size near the 32-bit limit cannot wrap and slip
    // past the check.
    for (auto attrib = tag.attribsBegin(); attrib != tag.attribsEnd(); ++attrib) {
        // Checked before the bytes are copied, so an oversized tree costs no memory.
        if (attrib->size() + 4ull > kMaxField || writer.position() - tableStart + attrib->size() + 4 > kMaxField) {
            writer.fail();
            return;
        }
        writer.u16(attrib->size() + 4);
        writer.u16(attrib->index());
        writer.bytes(attrib->buffer(), attrib->size());
    }
    writer.patchLength(tableStart);
    for (auto child = tag.tagsBegin(); child != tag.tagsEnd(); ++child) {
        writeBlock(writer, **child, depth + 1);
        // Checking after each child ends the work at the first overflow instead of building the
        // whole oversized image.
        if (!writer.ok() || writer.position() - blockStart > kMaxField) {
            writer.fail();
            return;
        }
    }
    writer.patchLength(blockStart);
}

} // namespace

// A tag with a parent is deleted by that parent, so it must be created with new. Equal names share
// a number: children a, b, a, c get 0, 1, 0, 3. The search runs before push_back, so the new tag
// cannot find itself.
ZrTreeFormatTag::ZrTreeFormatTag(ZrTreeFormatBuffer *buffer, ZrTreeFormatTag *parent, const std::string &name)
    : d(std::make_unique<Private>())
{
    d->q = this;
    d->name = name;
    d->buffer = buffer;
    d->parent = parent;
    if (parent) {
        TagList &siblings = parent->d->children;
        const auto same = std::find_if(siblings.begin(), siblings.end(),
                                       [&name](const ZrTreeFormatTag *sibling) { return sibling->name() == name; });
        d->index = same != siblings.end() ? (*same)->index() : uint16_t(siblings.size());
        siblings.push_back(this);
    }
}

// Does not take the tag out of its parent's list, so a child must be destroyed through the parent.
ZrTreeFormatTag::~ZrTreeFormatTag()
{
    d->deleteChildren();
}

const std::string &ZrTreeFormatTag::name() const
{
    return d->name;
}

uint16_t ZrTreeFormatTag::index() const
{
    return d->index;
}

void ZrTreeFormatTag::setIndex(uint16_t index)
{
    d->index = index;
}

ZrTreeFormatTag *ZrTreeFormatTag::parent() const
{
    return d->parent;
}

// The constructor enters the new tag in this tag's children, which own it from then on.
ZrTreeFormatTag &ZrTreeFormatTag::addTag(const std::string &name)
{
    return *new ZrTreeFormatTag(d->buffer, this, name);
}

ZrTreeFormatTag *ZrTreeFormatTag::openTag(const std::string &name)
{
    return new ZrTreeFormatTag(d->buffer, this, name);
}

// A tag without a buffer counts as not writing, so a missing name throws there as well.
ZrTreeFormatTag &ZrTreeFormatTag::getTag(const std::string &name)
{
    if (ZrTreeFormatTag *tag = searchTag(name))
        return *tag;
    if (!d->writing())
        throw ZrUnkownTreeTag(name);
    return addTag(name);
}

ZrTreeFormatTag *ZrTreeFormatTag::searchTag(const std::string &name)
{
    for (ZrTreeFormatTag *child : d->children) {
        if (child->name() == name)
            return child;
    }
    return nullptr;
}

// The non-const search changes nothing; the cast only spares a second loop.
const ZrTreeFormatTag *ZrTreeFormatTag::searchTag(const std::string &name) const
{
    return const_cast<ZrTreeFormatTag *>(this)->searchTag(name);
}

ZrTreeFormatAttrib &ZrTreeFormatTag::getAttrib(const std::string &name)
{
    if (ZrTreeFormatAttrib *attrib = searchAttrib(name))
        return *attrib;
    if (!d->writing())
        throw ZrUnkownTreeTag(name);
    return setAttrib(name, nullptr, 0);
}

ZrTreeFormatAttrib *ZrTreeFormatTag::searchAttrib(const std::string &name)
{
    for (ZrTreeFormatAttrib &attrib : d->attribs) {
        if (attrib.name() == name)
            return &attrib;
    }
    return nullptr;
}

const ZrTreeFormatAttrib *ZrTreeFormatTag::searchAttrib(const std::string &name) const
{
    return const_cast<ZrTreeFormatTag *>(this)->searchAttrib(name);
}

// A new attribute is numbered by its position, taken before it is appended. Appending to a deque
// leaves references to the existing elements valid, which a vector would not.
ZrTreeFormatAttrib &ZrTreeFormatTag::setAttrib(const std::string &name, const char *bytes, uint32_t count)
{
    ZrTreeFormatAttrib *attrib = searchAttrib(name);
    if (!attrib) {
        const auto index = uint16_t(d->attribs.size());
        attrib = &d->attribs.emplace_back(name);
        attrib->setIndex(index);
    }
    attrib->setValue(bytes, count);
    return *attrib;
}

ZrTreeFormatAttrib &ZrTreeFormatTag::setAttrib(const ZrTreeFormatAttrib &attrib)
{
    const ZrTreeType type = attrib.type();
    ZrTreeFormatAttrib &result = setAttrib(attrib.name(), attrib.buffer(), attrib.size());
    result.setType(type);
    return result;
}

ZrTreeFormatTag::TagList::iterator ZrTreeFormatTag::tagsBegin()
{
    return d->children.begin();
}

ZrTreeFormatTag::TagList::iterator ZrTreeFormatTag::tagsEnd()
{
    return d->children.end();
}

ZrTreeFormatTag::TagList::const_iterator ZrTreeFormatTag::tagsBegin() const
{
    return d->children.cbegin();
}

ZrTreeFormatTag::TagList::const_iterator ZrTreeFormatTag::tagsEnd() const
{
    return d->children.cend();
}

ZrTreeFormatTag::AttribList::iterator ZrTreeFormatTag::attribsBegin()
{
    return d->attribs.begin();
}

ZrTreeFormatTag::AttribList::iterator ZrTreeFormatTag::attribsEnd()
{
    return d->attribs.end();
}

ZrTreeFormatTag::AttribList::const_iterator ZrTreeFormatTag::attribsBegin() const
{
    return d->attribs.cbegin();
}

ZrTreeFormatTag::AttribList::const_iterator ZrTreeFormatTag::attribsEnd() const
{
    return d->attribs.cend();
}

// Parent link and buffer are kept, and the tag stays in its parent's list.
void ZrTreeFormatTag::clear()
{
    d->deleteChildren();
    d->attribs.clear();
    d->index = 0;
    d->name = "root";
}

// The root has no parent to bound it, so the limit is the largest value a 16-bit length can have.
uint32_t ZrTreeFormatTag::readHeader(std::istream &in, ZrTreeReadTag &node)
{
    return readNode(in, node, kMaxField, 0);
}

// This tag's own name is neither compared with node's nor replaced by it.
bool ZrTreeFormatTag::readData(std::istream &in, const ZrTreeReadTag &node, uint16_t blockLength)
{
    const ReadResult result = readBlock(in, *this, node, blockLength, 0);
    if (result == ReadResult::Malformed)
        malformed(in);
    return result == ReadResult::Complete;
}

// The block is built in memory first: lengths are patched backwards, which out need not support,
// and a failure leaves out untouched.
bool ZrTreeFormatTag::writeData(std::ostream &out) const
{
    Writer writer;
    writeBlock(writer, *this, 0);
    if (!writer.ok())
        return false;
    out.write(writer.data().data(), std::streamsize(writer.data().size()));
    return bool(out);
}
