#include "ZrIniFile.h"

#include "ZrLogger.h"

#include <cerrno>
#include <cstring>
#include <string>

static const ZrLogger s_logger = ZrLogger::create("ZrCore", __FILE__);

namespace {

const ZrQueryXTable s_interfaces[] = {{&ZrIIniFile::Id, 0}, {&ZrIIniFile::Id, 0}, {nullptr, 0}};

constexpr size_t HeaderSize = 256;
constexpr int LineSize = 512;

// Printable ASCII and the Western letters and quotation marks the suite's ini files use.
bool keepsByte(unsigned char c)
{
    if (c >= 0x20 && c <= 0x7F)
        return true;
    switch (c) {
    case 0xAB: // «
    case 0xBB: // »
    case 0xC4: // Ä
    case 0xD6: // Ö
    case 0xDC: // Ü
    case 0xDF: // ß
    case 0xE4: // ä
    case 0xF6: // ö
    case 0xFC: // ü
        return true;
    default:
        return false;
    }
}

// ASCII letters compared without case, independent of the C locale.
bool equalsIgnoringAsciiCase(const std::string &a, const char *b)
{
    const size_t length = std::strlen(b);
    if (a.size() != length)
        return false;
    for (size_t i = 0; i < length; ++i) {
        auto lower
            = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c); };
        if (lower(static_cast<unsigned char>(a[i])) != lower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// The line as the search sees it: comment cut, unwanted bytes dropped, text after a header's
// "]" dropped, trailing blanks and tabs removed.
std::string filterLine(const char *line)
{
    std::string work;
    for (const char *p = line; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c == ';')
            break;
        if (keepsByte(c))
            work.push_back(*p);
    }
    if (!work.empty() && work.front() == '[') {
        const size_t close = work.find(']');
        if (close != std::string::npos)
            work.erase(close + 1);
    }
    const size_t last = work.find_last_not_of(" \t");
    work.erase(last == std::string::npos ? 0 : last + 1);
    return work;
}

} // namespace

ZrIIniFile::~ZrIIniFile() = default;

ZrIniFile::ZrIniFile() = default;

ZrIniFile::~ZrIniFile()
{
    if (m_file)
        std::fclose(m_file);
}

int ZrIniFile::queryX(const ZrID &id, void **result)
{
    return ZrQueryXImpl(this, s_interfaces, id, result);
}

int ZrIniFile::open(const char *fileName)
{
    close();
    if (!fileName)
        return 0;
    m_file = std::fopen(fileName, "r");
    return m_file ? 1 : 0;
}

int ZrIniFile::close()
{
    if (!m_file)
        return 0;
    const int result = std::fclose(m_file);
    m_file = nullptr;
    return result;
}

int ZrIniFile::getValue(const char *section, const char *key, char *buffer, size_t size)
{
    if (!m_file || !section || !key)
        return 0;
    std::rewind(m_file);

    char header[HeaderSize];
    const int headerLength = std::snprintf(header, sizeof header, "[%s]", section);
    // A longer name cannot be a header this reader knows; a cut one could match another section.
    if (headerLength < 0 || size_t(headerLength) >= sizeof header)
        return 0;

    bool inside = false;
    char line[LineSize];
    while (std::fgets(line, sizeof line, m_file)) {
        const std::string work = filterLine(line);
        if (!work.empty() && work.front() == '[') {
            inside = equalsIgnoringAsciiCase(work, header);
            continue;
        }
        const size_t equals = work.find('=');
        if (!inside || equals == std::string::npos)
            continue;
        // Leading blanks stay part of the key.
        std::string lineKey = work.substr(0, equals);
        const size_t keyEnd = lineKey.find_last_not_of(' ');
        lineKey.erase(keyEnd == std::string::npos ? 0 : keyEnd + 1);
        if (!equalsIgnoringAsciiCase(lineKey, key))
            continue;
        const size_t valueStart = work.find_first_not_of(' ', equals + 1);
        const std::string value
            = valueStart == std::string::npos ? std::string() : work.substr(valueStart);
        if (!buffer || value.size() >= size) {
            // A shortened value would pass for the real one: refuse it and leave an empty text.
            if (buffer && size > 0)
                buffer[0] = '\0';
            ZR_LOG(s_logger, ZrLogger::Warning, "ZrIniFile::getValue",
                   "Value too long for the buffer. Section: %1, Key: %2, Length: %3, Size: %4",
                   section, key, value.size(), size);
            return 0;
        }
        std::memcpy(buffer, value.c_str(), value.size() + 1);
        return 1;
    }
    if (std::ferror(m_file)) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrIniFile::getValue", "Reading failed. Error: %1",
               std::strerror(errno));
    }
    return 0;
}

ZrSmartPtr<ZrIIniFile> ZrIniFileCreate()
{
    return ZrSmartPtr<ZrIIniFile>(new ZrIniFile);
}
