#pragma once

// Little-endian reading and writing of tagged tree images. Internal to ZrCore.

#include <cstdint>
#include <istream>
#include <string>

namespace ZrTreeFormatIo {

// Every length and number of the format is 16 bits wide.
constexpr uint32_t kMaxField = 0xffff;
// Levels of tags, the root included. The lengths alone would allow about 8,000; reading,
// writing and destroying a tree recurse once per level, so the depth is bounded well below
// what a thread's stack holds.
constexpr int kMaxLevels = 1024;

inline bool readU8(std::istream &in, uint8_t &value)
{
    char byte = 0;
    if (!in.read(&byte, 1))
        return false;
    value = uint8_t(byte);
    return true;
}

inline bool readU16(std::istream &in, uint16_t &value)
{
    char bytes[2] = {};
    if (!in.read(bytes, 2))
        return false;
    value = uint16_t(uint8_t(bytes[0]) | uint8_t(bytes[1]) << 8);
    return true;
}

// Reads exactly count bytes; the string grows only with what the stream really holds.
inline bool readBytes(std::istream &in, uint32_t count, std::string &bytes)
{
    bytes.resize(count);
    if (count == 0)
        return true;
    return bool(in.read(&bytes[0], std::streamsize(count)));
}

inline void malformed(std::istream &in)
{
    in.setstate(std::ios::failbit);
}

// Builds an image in memory; a value that does not fit its 16-bit field marks the image as
// unwritable instead of wrapping.
class Writer
{
public:
    void u8(uint8_t value) { m_data.push_back(char(value)); }
    void u16(uint32_t value)
    {
        if (value > kMaxField)
            m_overflow = true;
        m_data.push_back(char(value & 0xff));
        m_data.push_back(char((value >> 8) & 0xff));
    }
    void bytes(const char *data, size_t size)
    {
        if (size > 0)
            m_data.append(data, size);
    }
    void bytes(const std::string &text) { m_data.append(text); }
    size_t position() const { return m_data.size(); }
    // Writes the byte count from at up to the current end into the 16-bit field at at.
    void patchLength(size_t at)
    {
        const size_t length = m_data.size() - at;
        if (length > kMaxField)
            m_overflow = true;
        m_data[at] = char(length & 0xff);
        m_data[at + 1] = char((length >> 8) & 0xff);
    }
    void patchU16(size_t at, size_t value)
    {
        if (value > kMaxField)
            m_overflow = true;
        m_data[at] = char(value & 0xff);
        m_data[at + 1] = char((value >> 8) & 0xff);
    }
    void fail() { m_overflow = true; }
    bool ok() const { return !m_overflow; }
    const std::string &data() const { return m_data; }
    std::string take() { return std::move(m_data); }

private:
    std::string m_data;
    bool m_overflow = false;
};

} // namespace ZrTreeFormatIo
