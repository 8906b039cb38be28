/*
 * Reads keys and values out of ZrRegistryStore and turns raw data into typed values. A
 * ZrRegistryKey owns its handle, enumerates subkeys or values on the first request and then
 * answers from its cache. Failures are thrown as registry_exception with the name of the matching
 * Windows function and the status; openRegistryKey returns null instead, and a failed count of
 * values reads as no values.
 */
#include "ZrRegistryReader.h"

#include <QString>

#include <algorithm>

namespace {

// The status that ends an enumeration normally; the counting loops take any other nonzero status
// as a failure.
constexpr uint32_t kNoMoreItems = 259;

// The key of a code point in UTF-16 code-unit order: a supplementary character sorts by its
// surrogates, below U+E000.
uint64_t utf16Key(wchar_t c)
{
    const auto code = static_cast<uint32_t>(c);
    // Shifted into the upper half so that single units and surrogate pairs compare on one scale.
    if (code < 0x10000)
        return uint64_t(code) << 16;
    // U+10000 becomes D800 DC00, key 0xD800DC00, and so sorts before U+E000 with key 0xE0000000,
    // although its code point is larger.
    const uint32_t offset = code - 0x10000;
    return (uint64_t(0xD800 + (offset >> 10)) << 16) | (0xDC00 + (offset & 0x3FF));
}

std::wstring toWide(const QString &text)
{
    return text.toStdWString();
}

// The counts that RegQueryInfoKeyW gives, by enumerating to the end.
uint32_t countSubKeys(HKEY key, uint32_t *count)
{
    // The first index without an entry is the count: entries 0, 1 and 2 exist, index 3 ends the
    // loop, the count is 3. On failure *count is left untouched.
    uint32_t index = 0;
    for (;; ++index) {
        const uint32_t status = ZrRegistryStore::enumKey(key, index, nullptr);
        if (status == kNoMoreItems)
            break;
        if (status != 0)
            return status;
    }
    *count = index;
    return 0;
}

uint32_t countValues(HKEY key, uint32_t *count)
{
    uint32_t index = 0;
    for (;; ++index) {
        const uint32_t status = ZrRegistryStore::enumValue(key, index, nullptr, nullptr, nullptr);
        if (status == kNoMoreItems)
            break;
        if (status != 0)
            return status;
    }
    *count = index;
    return 0;
}

// The length is in 16-bit units, not bytes.
QString utf16Text(const QByteArray &data, int units)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(data.constData()), units);
}

// Picks the C++ type by the registry type. Numbers with too few bytes and types not listed are
// kept as raw bytes, so no data is lost.
ZrRegistryValue convert(uint32_t type, const QByteArray &data)
{
    const auto bytes = [&data] { return std::vector<uint8_t>(data.begin(), data.end()); };
    switch (type) {
    case ZrRegistryStore::String:
    case ZrRegistryStore::ExpandString: {
        // The code units less one trailing NUL; an odd last byte is ignored.
        int units = data.size() / 2;
        // The bytes 41 00 00 00 are two units, the last one NUL, which leaves "A". The check for
        // zero units keeps the count from going negative, which fromUtf16 would read as
        // NUL-terminated.
        if (units > 0) {
            const auto *text = reinterpret_cast<const uchar *>(data.constData());
            if (text[2 * units - 2] == 0 && text[2 * units - 1] == 0)
                --units;
        }
        return toWide(utf16Text(data, units));
    }
    case ZrRegistryStore::Dword:
        if (data.size() < 4)
            return bytes();
        // Lowest byte first: 10 27 00 00 gives 0x2710, 10000. The uchar casts stop bytes from 0x80
        // up from being sign-extended.
        return uint32_t(uchar(data[0])) | uint32_t(uchar(data[1])) << 8 | uint32_t(uchar(data[2])) << 16 |
               uint32_t(uchar(data[3])) << 24;
    case ZrRegistryStore::Qword: {
        if (data.size() < 8)
            return bytes();
        uint64_t number = 0;
        // Runs from the highest byte down, as the data is stored lowest byte first.
        for (int i = 7; i >= 0; --i)
            number = number << 8 | uchar(data[i]);
        return number;
    }
    case ZrRegistryStore::MultiString: {
        std::vector<std::wstring> strings;
        const int units = data.size() / 2;
        const auto *text = reinterpret_cast<const char16_t *>(data.constData());
        int start = 0;
        // Stops at an empty string or at the end of the data: the units a, NUL, b, NUL, NUL give
        // "a" and "b". A last string without its NUL is kept as well.
        while (start < units) {
            int end = start;
            while (end < units && text[end] != 0)
                ++end;
            if (end == start)
                break;
            strings.push_back(toWide(QString::fromUtf16(text + start, end - start)));
            start = end + 1;
        }
        return strings;
    }
    default:
        return bytes();
    }
}

} // namespace

registry_exception::registry_exception(const char *function, int32_t code)
    : std::runtime_error(function)
    , errorCode(code)
{
}

// Orders by UTF-16 code units even where wchar_t has 32 bits. Case counts, and a prefix comes
// before the longer string.
bool ZrUtf16Less::operator()(std::wstring_view a, std::wstring_view b) const
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](wchar_t x, wchar_t y) { return utf16Key(x) < utf16Key(y); });
}

// Takes ownership of the handle, which the destructor closes; callers must not close it
// themselves.
ZrRegistryKey::ZrRegistryKey(HKEY key)
    : key(key)
{
    if (!key)
        throw std::runtime_error("ZrRegistryKey::ZrRegistryKey called with nullptr key");
}

ZrRegistryKey::ZrRegistryKey(HKEY parent, const wchar_t *subKey, REGSAM access)
    : key(0)
{
    // A null subKey is passed on as an empty name. If opening fails, the constructor throws and
    // the destructor does not run, so nothing is closed.
    const uint32_t status = ZrRegistryStore::openKey(parent, subKey ? QString::fromWCharArray(subKey) : QString(), 0,
                                                     access, &key);
    if (status != 0)
        throw registry_exception("RegOpenKeyExW", int32_t(status));
}

ZrRegistryKey::~ZrRegistryKey()
{
    if (key)
        ZrRegistryStore::closeKey(key);
}

// Later calls return the same set without asking the store, so keys added since then do not show
// up.
const ZrRegistryKey::Names &ZrRegistryKey::subKeyNames()
{
    if (m_subKeyNames)
        return *m_subKeyNames;
    uint32_t count = 0;
    if (const uint32_t status = countSubKeys(key, &count))
        throw registry_exception("RegQueryInfoKeyW", int32_t(status));
    Names names;
    names.reserve(count);
    for (uint32_t index = 0; index < count; ++index) {
        QString name;
        if (const uint32_t status = ZrRegistryStore::enumKey(key, index, &name))
            throw registry_exception("RegEnumKeyExW", int32_t(status));
        names.insert(toWide(name));
    }
    // Stored only after the whole loop has succeeded; after an exception the next call starts
    // afresh.
    m_subKeyNames = std::move(names);
    return *m_subKeyNames;
}

const ZrRegistryKey::Values &ZrRegistryKey::values()
{
    if (m_values)
        return *m_values;
    // A failed query leaves the count at 0: an empty map.
    uint32_t count = 0;
    countValues(key, &count);
    Values values;
    values.reserve(count);
    for (uint32_t index = 0; index < count; ++index) {
        QString name;
        uint32_t type = 0;
        QByteArray data;
        if (const uint32_t status = ZrRegistryStore::enumValue(key, index, &name, &type, &data))
            throw registry_exception("RegEnumValueW", int32_t(status));
        // The name ends at its first NUL, as the enumeration's buffer does.
        const int nul = name.indexOf(QChar(0));
        // A name of "ab", NUL, "cd" is stored as "ab".
        values.emplace(toWide(nul < 0 ? name : name.left(nul)), convert(type, data));
    }
    m_values = std::move(values);
    return *m_values;
}

// Null means there is no such value. The pointer leads into the cache and is valid no longer than
// this object. The first call may throw, as it fills the cache.
const ZrRegistryValue *ZrRegistryKey::value(std::wstring_view name)
{
    const Values &all = values();
    const auto found = all.find(name);
    return found == all.end() ? nullptr : &found->second;
}

// For callers to whom a missing key is no error: any failure to open gives null and the status is
// dropped. On success the new object takes over the handle and closes it.
std::unique_ptr<ZrRegistryKey> openRegistryKey(HKEY parent, const wchar_t *subKey, REGSAM access)
{
    HKEY key = 0;
    if (ZrRegistryStore::openKey(parent, subKey ? QString::fromWCharArray(subKey) : QString(), 0, access, &key) != 0)
        return nullptr;
    return std::make_unique<ZrRegistryKey>(key);
}
