#pragma once

#include "ZrCoreExport.h"
#include "ZrTreeFormatAttrib.h"

#include <cstdint>
#include <deque>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class ZrTreeFormatBuffer;
class ZrTreeReadTag;

// A node of a tagged tree: a name, ordered child tags (names may repeat) and ordered
// attributes with unique names. A tag owns its children; references and pointers handed out
// stay valid until the tag is cleared or destroyed.
class ZRCORE_EXPORT ZrTreeFormatTag
{
public:
    using TagList = std::vector<ZrTreeFormatTag *>;
    using AttribList = std::deque<ZrTreeFormatAttrib>;

    // Appends the new tag to the parent's children. Its index is that of the parent's first
    // child of the same name, else the number of children the parent had.
    ZrTreeFormatTag(ZrTreeFormatBuffer *buffer, ZrTreeFormatTag *parent, const std::string &name);
    ~ZrTreeFormatTag();
    ZrTreeFormatTag(const ZrTreeFormatTag &) = delete;
    ZrTreeFormatTag &operator=(const ZrTreeFormatTag &) = delete;

    const std::string &name() const;
    uint16_t index() const;
    void setIndex(uint16_t index);
    ZrTreeFormatTag *parent() const;

    ZrTreeFormatTag &addTag(const std::string &name);
    // Always a new child, also when one of that name exists.
    ZrTreeFormatTag *openTag(const std::string &name);
    // The first child of that name; missing, a new one in writing mode, else ZrUnkownTreeTag.
    ZrTreeFormatTag &getTag(const std::string &name);
    ZrTreeFormatTag *searchTag(const std::string &name);
    const ZrTreeFormatTag *searchTag(const std::string &name) const;

    // Missing, a new attribute without value and type in writing mode, else ZrUnkownTreeTag.
    ZrTreeFormatAttrib &getAttrib(const std::string &name);
    ZrTreeFormatAttrib *searchAttrib(const std::string &name);
    const ZrTreeFormatAttrib *searchAttrib(const std::string &name) const;
    // An existing attribute gets the bytes (type and index kept); else one is appended.
    ZrTreeFormatAttrib &setAttrib(const std::string &name, const char *bytes, uint32_t count);
    // As above with the attribute's name and value, then its type; not its index.
    ZrTreeFormatAttrib &setAttrib(const ZrTreeFormatAttrib &attrib);

    TagList::iterator tagsBegin();
    TagList::iterator tagsEnd();
    TagList::const_iterator tagsBegin() const;
    TagList::const_iterator tagsEnd() const;
    AttribList::iterator attribsBegin();
    AttribList::iterator attribsEnd();
    AttribList::const_iterator attribsBegin() const;
    AttribList::const_iterator attribsEnd() const;

    // Deletes children and attributes; the tag becomes "root" with index 0.
    void clear();

    // Reads one dictionary node into node and returns the bytes it took. A malformed or
    // short node sets the stream's failbit.
    uint32_t readHeader(std::istream &in, ZrTreeReadTag &node);
    // Reads the rest of a tag block whose length and number were read already. False when
    // reading stopped early: at a number missing from the dictionary (the stream stays good)
    // or at a malformed or short block (the stream's failbit is set). What was read stays.
    bool readData(std::istream &in, const ZrTreeReadTag &node, uint16_t blockLength);
    // Writes this tag's block; false, and nothing written, when it does not fit the format.
    bool writeData(std::ostream &out) const;

private:
    class Private;
    std::unique_ptr<Private> d;
};
