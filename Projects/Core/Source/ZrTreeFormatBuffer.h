#pragma once

#include "ZrCoreExport.h"

#include <iosfwd>
#include <memory>
#include <string>

class ZrTreeFormatTag;

// Owns one tagged tree (root "root") and reads and writes it as a little-endian image:
// "zro2" plain, "zro3"/"zro4" a zlib-compressed "zro2" image.
class ZRCORE_EXPORT ZrTreeFormatBuffer
{
public:
    ZrTreeFormatBuffer();
    ~ZrTreeFormatBuffer();
    ZrTreeFormatBuffer(const ZrTreeFormatBuffer &) = delete;
    ZrTreeFormatBuffer &operator=(const ZrTreeFormatBuffer &) = delete;

    ZrTreeFormatTag &rootTag();
    const ZrTreeFormatTag &rootTag() const;
    void clear();

    // In writing mode getTag and getAttrib create what is missing instead of throwing.
    void setWriting(bool writing);
    bool writing() const;

    // False when the file cannot be read, the image is not one of the three formats, its
    // root block does not carry number 0, or it is malformed or cut short. A number missing
    // from the dictionary ends reading early but still loads. What was read stays.
    bool loadFromFile(const std::string &path);
    bool loadFromStream(std::istream &in);
    // Writes a "zro2" image (the flag selects version 0 or 1, both written as version 2).
    // False, with nothing written, when the tree does not fit the format's 16-bit fields, and
    // when the file cannot be written.
    bool saveToFile(const std::string &path, bool flag);
    bool saveToStream(std::ostream &out, bool flag);
    // The tree as a "zro3" image; empty when it does not fit the format.
    std::string data();

private:
    class Private;
    std::unique_ptr<Private> d;
};
