/*
 * Stores an attribute's value as raw bytes next to a separate type tag. The typed setters encode
 * into little-endian bytes through setValue and then set the tag; the typed getters decode the
 * bytes without looking at the tag, which only asReadable uses to choose a getter.
 */
#include "ZrTreeFormatAttrib.h"

#include <cstring>

class ZrTreeFormatAttrib::Private
{
public:
    std::string name;
    // Null exactly when size is 0; setValue replaces both together to keep it so.
    std::unique_ptr<char[]> value;
    uint32_t size = 0;
    uint16_t index = 0;
    ZrTreeType type = ZrTreeType::Unknown;

    uint32_t littleEndian(uint32_t width) const
    {
        uint32_t result = 0;
        // Bytes 2C 01 give 0x2C + (0x01 << 8) = 300. The cast to unsigned char stops a byte of
        // 0x80 or more from being sign-extended over the higher bits. The width must not exceed 4,
        // the size of the result.
        for (uint32_t i = 0; i < width && i < size; ++i)
            result |= uint32_t(static_cast<unsigned char>(value[i])) << (8 * i);
        return result;
    }
};

ZrTreeFormatAttrib::ZrTreeFormatAttrib(const std::string &name)
    : d(std::make_unique<Private>())
{
    d->name = name;
}

ZrTreeFormatAttrib::ZrTreeFormatAttrib(const ZrTreeFormatAttrib &other)
    : d(std::make_unique<Private>())
{
    *this = other;
}

ZrTreeFormatAttrib &ZrTreeFormatAttrib::operator=(const ZrTreeFormatAttrib &other)
{
    if (this != &other) {
        d->name = other.d->name;
        // Duplicates the bytes but leaves the type alone, so index and type are copied separately.
        setValue(other.d->value.get(), other.d->size);
        d->index = other.d->index;
        d->type = other.d->type;
    }
    return *this;
}

// Defined here because unique_ptr needs the complete Private to delete it.
ZrTreeFormatAttrib::~ZrTreeFormatAttrib() = default;

const std::string &ZrTreeFormatAttrib::name() const
{
    return d->name;
}

ZrTreeType ZrTreeFormatAttrib::type() const
{
    return d->type;
}

void ZrTreeFormatAttrib::setType(ZrTreeType type)
{
    // Changes the tag only; the bytes stay and are merely read differently by asReadable.
    d->type = type;
}

uint16_t ZrTreeFormatAttrib::index() const
{
    return d->index;
}

void ZrTreeFormatAttrib::setIndex(uint16_t index)
{
    d->index = index;
}

uint32_t ZrTreeFormatAttrib::size() const
{
    return d->size;
}

const char *ZrTreeFormatAttrib::buffer() const
{
    return d->value.get();
}

void ZrTreeFormatAttrib::setValue(const char *bytes, uint32_t count)
{
    // Copied before the old value goes, so a value may be set from its own bytes.
    std::unique_ptr<char[]> value;
    // A null pointer with a positive count also yields an empty value.
    if (count > 0 && bytes) {
        value.reset(new char[count]);
        std::memcpy(value.get(), bytes, count);
    } else {
        count = 0;
    }
    d->value = std::move(value);
    d->size = count;
}

void ZrTreeFormatAttrib::setAsBool(bool value)
{
    const char byte = value ? 1 : 0;
    setValue(&byte, 1);
    d->type = ZrTreeType::Bool;
}

void ZrTreeFormatAttrib::setAsCardinal(uint32_t value)
{
    // Shifts fix the byte order whatever the host's own is: 300 is stored as 2C 01 00 00.
    const char bytes[4] = {char(value & 0xff), char((value >> 8) & 0xff), char((value >> 16) & 0xff),
                           char((value >> 24) & 0xff)};
    setValue(bytes, 4);
    d->type = ZrTreeType::Cardinal;
}

void ZrTreeFormatAttrib::setAsWord(uint16_t value)
{
    const char bytes[2] = {char(value & 0xff), char((value >> 8) & 0xff)};
    setValue(bytes, 2);
    d->type = ZrTreeType::Word;
}

void ZrTreeFormatAttrib::setAsString(const std::string &value)
{
    // No terminator is stored and embedded NULs survive; an empty string leaves a null buffer.
    setValue(value.data(), uint32_t(value.size()));
    d->type = ZrTreeType::String;
}

bool ZrTreeFormatAttrib::asBool() const
{
    return d->size > 0 && d->value[0] != 0;
}

uint32_t ZrTreeFormatAttrib::asCardinal() const
{
    return d->littleEndian(4);
}

uint16_t ZrTreeFormatAttrib::asWord() const
{
    return uint16_t(d->littleEndian(2));
}

std::string ZrTreeFormatAttrib::asString() const
{
    // An empty value has no buffer, and a std::string must not be built from a null pointer.
    return d->size > 0 ? std::string(d->value.get(), d->size) : std::string();
}

std::string ZrTreeFormatAttrib::asReadable() const
{
    switch (d->type) {
    case ZrTreeType::Cardinal:
        return std::to_string(asCardinal());
    case ZrTreeType::Word:
        return std::to_string(asWord());
    case ZrTreeType::String:
        return asString();
    case ZrTreeType::Graphic:
        return "<graphic>";
    case ZrTreeType::Bool:
        return asBool() ? "Yes" : "No";
    default:
        return "Unknown";
    }
}
