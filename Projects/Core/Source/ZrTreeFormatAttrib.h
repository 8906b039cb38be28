#pragma once

#include "ZrCoreExport.h"
#include "ZrTreeType.h"

#include <cstdint>
#include <memory>
#include <string>

// A named, typed byte value of a tagged tree tag.
class ZRCORE_EXPORT ZrTreeFormatAttrib
{
public:
    explicit ZrTreeFormatAttrib(const std::string &name);
    // Deep copies: the value bytes are duplicated.
    ZrTreeFormatAttrib(const ZrTreeFormatAttrib &other);
    ZrTreeFormatAttrib &operator=(const ZrTreeFormatAttrib &other);
    ~ZrTreeFormatAttrib();

    const std::string &name() const;
    ZrTreeType type() const;
    void setType(ZrTreeType type);
    uint16_t index() const;
    void setIndex(uint16_t index);
    uint32_t size() const;
    // The value bytes, null when the value is empty.
    const char *buffer() const;

    void setAsBool(bool value);
    void setAsCardinal(uint32_t value);
    void setAsWord(uint16_t value);
    void setAsString(const std::string &value);

    // A value shorter than the type's width reads its missing high bytes as zero.
    bool asBool() const;
    uint32_t asCardinal() const;
    uint16_t asWord() const;
    std::string asString() const;
    // "Yes"/"No", decimal numbers, the string's bytes, "<graphic>" or "Unknown".
    std::string asReadable() const;

private:
    friend class ZrTreeFormatTag;
    void setValue(const char *bytes, uint32_t count);

    class Private;
    std::unique_ptr<Private> d;
};
